// PosUtility as a person starts it on the devsim program (port WVNPRT1, its UDP agent on a
// loopback address of its own), both as processes, on the offscreen presentation: the menu tree of
// the normal run mode names the pages of the printer's services and devices (its traced items), the
// start reads every page without a warning, the tree lists the interface page under the general
// settings and shows it, the network
// pages folded under their heading, as the picture of the main frame shows; the headings opened
// one at a time, as a person opens them, show the network pages and the printer control's page. On devsim's RC-58M
// reached through a Bluetooth port (its pseudo-terminal) it starts the same way, and the settings
// file it saves in the settings-file run mode holds no passkey. On its serial line listed as a
// spooler queue's port the printer control lists the electronic-journal page as well.
#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "pagekit/tests/Pictures.h"
#include "utility/frame/tests/UtilityOnDevsim.h"

#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "testing/DevsimProgram.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using pvtest::darkPixels;

// The devsim program until the test ends, stopped as a person stops it.
struct DevsimProcess : suitetest::DevsimProgram {
    bool start(const std::string& out, const std::string& udp)
    {
        extra = {"--udp", udp};
        return DevsimProgram::start("RC80T", out);
    }
    // The printer of `model` on a pseudo-terminal as well, as a Bluetooth serial line is reached.
    bool startOnTerminal(const std::string& out, const std::string& model)
    {
        return DevsimProgram::startOnTerminal(model, out) && !terminal.empty();
    }
};

// One item of the menu tree as the frame traces it: "T menu item LEVEL \"NAME\" MODULE".
struct MenuItem {
    int level = 0;
    std::string name, module;
};

std::vector<MenuItem> menuItems(const std::string& out)
{
    std::vector<MenuItem> items;
    const std::string marker = "T menu item ";
    for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + 1)) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at + marker.size(), end == std::string::npos ? std::string::npos
                                                                                        : end - at - marker.size());
        const size_t open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close <= open) continue;
        MenuItem item;
        item.level = std::atoi(line.c_str());
        item.name = line.substr(open + 1, close - open - 1);
        item.module = close + 2 <= line.size() ? line.substr(close + 2) : std::string();
        items.push_back(item);
    }
    return items;
}

TEST(UtilityListsPages, TheMenuTreeNamesTheInterfacePageAndTheNetworkHeading)
{
    frametest::UtilityOnDevsim run("utilitylistspages");
    const unsigned pid = static_cast<unsigned>(getpid());
    const std::string udp =
        "127." + std::to_string(30 + pid % 200) + "." + std::to_string((pid / 200) % 250) + ".77";
    std::filesystem::create_directories(run.base + "/devsim");
    DevsimProcess devsim;
    ASSERT_TRUE(devsim.start(run.base + "/devsim", udp)) << plat::processOutput(devsim.process);
    std::ofstream(run.root + "/ProgramData/PortCommLib/ports.ini")
        << "[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" << devsim.port << "\n";
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/pWVNPRT1"}, out, true, {"POSSUITE_TRACE=1"}));
    // The menu tree's items by name, in tree order (the frame traces each item it inserts): the
    // headings and the pages of the printer's services and of its devices.
    const std::vector<MenuItem> items = menuItems(out);
    std::string listed;
    for (const MenuItem& item : items) listed += std::to_string(item.level) + " " + item.name + " " + item.module + "\n";
    const std::pair<const char*, const char*> pages[] = {
        // The printer's service pages.
        {"Interface", "InterfacePage.dll"}, {"Print Forwarding", "ForwardingPage.dll"},
        {"Server-Fetch Printing", "ServerPullPage.dll"}, {"Status Notification", "StatusNotifyPage.dll"},
        {"Vexa-Print", "VexaPrintPage.dll"}, {"Vexa-Device", "VexaDevicePage.dll"}, {"Cloud", "CloudPage.dll"},
        {"Network Printer", "NetPrinterPage.dll"}, {"Key-Input Devices", "KeyInputPage.dll"},
        // Its device and utility pages.
        {"Printer Information", "PrinterInfoPage.dll"}, {"Font", "FontPage.dll"},
        {"Customer Display", "CustDisplayPage.dll"}, {"Paper Saving", "PaperSavePage.dll"}, {"Buzzer", "BuzzerPage.dll"},
        {"Operation Check", "OpCheckPage.dll"}};
    for (const auto& page : pages)
        EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                [&](const MenuItem& i) {
                                    return i.level == 1 && i.name == page.first && i.module == page.second;
                                }))
            << page.first << " (" << page.second << ") not in the menu tree:\n" << listed;
    for (const char* heading : {"General Settings", "Network Settings", "Printer Control"})
        EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                [&](const MenuItem& i) { return i.level == 0 && i.name == heading && i.module.empty(); }))
            << heading << "\n" << listed;
    ASSERT_FALSE(items.empty()) << out;
    // The start reads every page's values and says nothing: the network-printer page's read leaves
    // the setting mode, the printer restarts, and the pages read after it wait for its return.
    EXPECT_EQ(out.find("Some settings could not be read from the printer."), std::string::npos) << out;
    EXPECT_EQ(out.find("RC-80T Utility:"), std::string::npos) << out;
    const std::string log = plat::readFile(run.base + "/devsim/commands.log").value_or("");
    const size_t back = log.find("-- back after restart");
    ASSERT_NE(back, std::string::npos) << log;
    EXPECT_NE(log.find("GS ( E 02 00 04", back), std::string::npos) << "no page read after the restart\n" << log;

    // The frame as it starts, then with each folded heading opened by a person, one at a time.
    const std::vector<std::string> frames = pvtest::picturesIn(run.shots, "RC-80T_Utility_Ver.1.00-");
    ASSERT_GE(frames.size(), 3u) << "no pictures of the main frame with its headings opened\n" << out;
    const std::string picture = frames.front();
    pvtest::keepPicture(picture, "utility-lists-pages.png");
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    // The menu tree (left, below the status pane, rows of 28 pixels from y 66): the general
    // settings' heading, and the interface page's line below it on the selected bar (another colour
    // than the plain row below it); the page pane shows that page. The printer-information, font,
    // buzzer, customer-display and paper-saving pages' lines follow, then the network settings' and
    // the printer control's headings, their pages folded under them.
    auto rowText = [&](int row) { return darkPixels(*pic, 20, 70 + 28 * row, 198, 90 + 28 * row); };
    EXPECT_GT(rowText(0), 300) << picture;
    EXPECT_GT(rowText(1), 150) << picture;
    EXPECT_NE(pic->pixel(150, 108), pic->pixel(150, 136)) << picture;
    EXPECT_GT(darkPixels(*pic, 220, 90, 640, 260), 400) << picture;
    for (int row : {2, 3, 4, 5, 6}) EXPECT_GT(rowText(row), 50) << row << " " << picture;
    EXPECT_GT(rowText(7), 300) << picture;
    EXPECT_GT(rowText(8), 300) << picture;
    EXPECT_EQ(rowText(9), 0) << picture;

    // Opened, the network heading shows its pages below it as far as the tree reaches, and the
    // printer control's heading its operation-check page, the other heading folded meanwhile.
    std::string networkOpen, controlOpen, seen;
    for (const std::string& frame : frames) {
        auto p = plat::gdi::loadPng(frame);
        ASSERT_TRUE(p) << frame;
        auto row = [&](int r) { return darkPixels(*p, 20, 70 + 28 * r, 198, 90 + 28 * r); };
        bool pagesBelow = true;
        for (int r = 8; r <= 16; ++r) pagesBelow = pagesBelow && row(r) > 50;
        if (row(7) > 300 && pagesBelow) networkOpen = frame;
        if (row(7) > 300 && row(8) > 300 && row(9) > 50 && row(10) == 0) controlOpen = frame;
        // What each picture's tree rows hold, for a failure's message.
        seen += std::filesystem::path(frame).filename().string() + ":";
        for (int r = 0; r <= 16; ++r) seen += " " + std::to_string(row(r));
        seen += "\n";
    }
    EXPECT_FALSE(networkOpen.empty()) << "no picture with the network pages\n" << seen << out;
    EXPECT_FALSE(controlOpen.empty()) << "no picture with the printer control's page\n" << seen << out;
    if (!networkOpen.empty()) pvtest::keepPicture(networkOpen, "utility-lists-network-pages.png");
    if (!controlOpen.empty()) pvtest::keepPicture(controlOpen, "utility-lists-control-pages.png");
}

// The RC-58M reached through a Bluetooth port (its serial line, devsim's pseudo-terminal, listed
// as WVNPRT1 of kind "BT"): the utility starts on it as on any printer, reads every page it lists
// without a warning (the font and paper-saving pages among them), its main frame naming the
// printer, the interface page listed and shown first.
TEST(UtilityListsPages, StartsOnABluetoothPort)
{
    frametest::UtilityOnDevsim run("utilityonbluetooth");
    std::filesystem::create_directories(run.base + "/devsim");
    DevsimProcess devsim;
    ASSERT_TRUE(devsim.startOnTerminal(run.base + "/devsim", "RC58M")) << plat::processOutput(devsim.process);
    std::ofstream(run.root + "/ProgramData/PortCommLib/ports.ini")
        << "[WVNPRT1]\nKind=BT\nTarget=" << devsim.terminal << "\n";
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/pWVNPRT1"}, out));
    EXPECT_EQ(out.find("Cannot communicate with the printer."), std::string::npos) << out;
    EXPECT_EQ(out.find("Some settings could not be read from the printer."), std::string::npos) << out;
    EXPECT_EQ(out.find("RC-80T Utility:"), std::string::npos) << out;

    const std::string picture = pvtest::newestPictureIn(run.shots, "RC-80T_Utility_Ver.1.00-");
    ASSERT_FALSE(picture.empty()) << "no picture of the main frame\n" << out;
    pvtest::keepPicture(picture, "utility-on-bluetooth.png");
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    // The main frame, not the printer selection: the status lines above the menu tree, whose
    // heading and the interface page's line follow.
    EXPECT_GT(pic->width, 800) << picture;
    EXPECT_GT(darkPixels(*pic, 10, 2, 200, 58), 300) << picture;
    auto rowText = [&](int row) { return darkPixels(*pic, 20, 70 + 28 * row, 198, 90 + 28 * row); };
    EXPECT_GT(rowText(0), 300) << picture;
    EXPECT_GT(rowText(1), 150) << picture;
    EXPECT_GT(darkPixels(*pic, 220, 90, 640, 340), 400) << picture;
}

// The RC-58M reached through the port connector: its serial line (devsim's pseudo-terminal) listed
// as the "COM" port of a print spooler queue. The printer control's heading, opened, shows the
// electronic-journal page above the operation-check page; on a "tcp://" port (the first test) it
// has the operation-check page alone.
TEST(UtilityListsPages, TheJournalPageIsListedOnASpoolerQueuesPort)
{
    frametest::UtilityOnDevsim run("utilityjournal");
    std::filesystem::create_directories(run.base + "/devsim");
    DevsimProcess devsim;
    ASSERT_TRUE(devsim.startOnTerminal(run.base + "/devsim", "RC58M")) << plat::processOutput(devsim.process);
    std::ofstream(run.root + "/ProgramData/PortCommLib/ports.ini")
        << "[WVNPRT1]\nKind=COM\nTarget=" << devsim.terminal << "\nSpoolerQueue=1\n";
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/pWVNPRT1"}, out, true));
    EXPECT_EQ(out.find("Cannot communicate with the printer."), std::string::npos) << out;

    const std::vector<std::string> frames = pvtest::picturesIn(run.shots, "RC-80T_Utility_Ver.1.00-");
    ASSERT_GE(frames.size(), 3u) << "no pictures of the main frame with its headings opened\n" << out;
    // The frame with the printer control's heading opened (row 7, below the six general pages; the
    // printer has no network heading): the electronic journal's line, then the operation check's,
    // nothing below them.
    std::string controlOpen;
    for (const std::string& frame : frames) {
        auto p = plat::gdi::loadPng(frame);
        ASSERT_TRUE(p) << frame;
        auto row = [&](int r) { return darkPixels(*p, 20, 70 + 28 * r, 198, 90 + 28 * r); };
        if (row(7) > 300 && row(8) > 50 && row(9) > 50 && row(10) == 0) controlOpen = frame;
    }
    ASSERT_FALSE(controlOpen.empty()) << "no picture with the printer control's two pages\n" << out;
    pvtest::keepPicture(controlOpen, "utility-lists-journal-page.png");
}

// The settings file of the RC-58M, saved in the settings-file run mode on its Bluetooth port,
// holds the Bluetooth settings but never the passkey.
TEST(UtilityListsPages, SettingsFileOfTheBluetoothPrinterHoldsNoPasskey)
{
    frametest::UtilityOnDevsim run("settingsfilebluetooth");
    std::filesystem::create_directories(run.base + "/devsim");
    DevsimProcess devsim;
    ASSERT_TRUE(devsim.startOnTerminal(run.base + "/devsim", "RC58M")) << plat::processOutput(devsim.process);
    std::ofstream(run.root + "/ProgramData/PortCommLib/ports.ini")
        << "[WVNPRT1]\nKind=BT\nTarget=" << devsim.terminal << "\n";
    const std::string file = run.base + "/settings.json";
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/pWVNPRT1", "/mF" + file}, out));

    auto text = plat::readFile(file);
    ASSERT_TRUE(text) << "no settings file\n" << out;
    EXPECT_NE(text->find("RC-58M_3B5C"), std::string::npos) << *text;
    EXPECT_EQ(text->find("Passkey"), std::string::npos) << *text;
    EXPECT_EQ(text->find("\"1234\""), std::string::npos) << *text;
}

}   // namespace
