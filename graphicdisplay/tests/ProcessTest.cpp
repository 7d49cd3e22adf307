// The graphic display service as an installation uses it: registered with regsvr, its logical
// device and the host printer's key set up with reg import, driven by oposctl against the devsim
// program with its graphic display on loopback (each a process).
#include "outside/devsim/Printer.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/DevsimProgram.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kZXingReader = "/usr/bin/ZXingReader";

// devsim's RC-80T with its graphic display until the test ends, stopped as a person stops it.
struct Devsim : suitetest::DevsimProgram {
    std::string out;
    // frames: every picture of the glass kept as well (--display-frames); model: another printer,
    // with its character display only.
    bool start(const std::string& folder, bool frames = false, const std::string& model = "")
    {
        out = folder;
        extra.clear();
        if (model.empty()) extra = {"--display", "graphic"};
        if (frames) extra.push_back("--display-frames");
        return DevsimProgram::start(model.empty() ? "RC80T" : model, folder);
    }
    std::string log() const { return plat::readFile(out + "/commands.log").value_or(""); }
};

std::string dword(unsigned v)
{
    char text[16];
    std::snprintf(text, sizeof text, "dword:%08x", v);
    return text;
}

class DisplayProcess : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        std::string out;
        ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {kBin + "/GraphicDisplayServiceB.so"}, 20000, &out),
                  std::optional<DWORD>(0))
            << out;
        ASSERT_TRUE(m_devsim.start(at("out")));
    }
    void TearDown() override
    {
        m_devsim.stop();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // "GD1" as the README sets it up: hung on the RC-80T's logical printer, owning the connection.
    void importDisplay(unsigned portOwner = 1)
    {
        std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\RC80T]\r\n"
                           "\"CapASB\"=" + dword(1) + "\r\n\r\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\GD1]\r\n"
                           "@=\"SoTALVO.LiquidCrystalGraphicDisplay.200\"\r\n"
                           "\"Port\"=\"TCP:127.0.0.1:" + std::to_string(m_devsim.port) + "\"\r\n"
                           "\"MasterDevice\"=\"POSPrinter\\\\RC80T\"\r\n"
                           "\"CharacterSetList\"=\"437,932,997\"\r\n"
                           "\"CustomGlyphList\"=\"E0-FF\"\r\n"
                           "\"DeviceName\"=\"RC-80T graphic display unit\"\r\n";
        const std::pair<const char*, unsigned> numbers[] = {
            {"PortOwner", portOwner}, {"CapBlink", 1},          {"CapBlinkRate", 1},
            {"CapBrightness", 1},     {"CapCharacterSet", 997}, {"CapCursorType", 0},
            {"CapCustomGlyph", 1},    {"CapDescriptors", 0},    {"CapICharWait", 1},
            {"CapHMarquee", 1},       {"CapReadBack", 1},       {"CapReverse", 1},
            {"CapVMarquee", 1},       {"DeviceWindows", 4},     {"DeviceRows", 10},
            {"DeviceColumns", 33},    {"GlyphHeight", 24},      {"GlyphWidth", 8},
            {"OptionDefaultDeviceLayout", 20}, {"OptionDefaultCharacterSet", 437}, {"MaxDefCnt", 32},
            {"CapStatisticsReporting", 1},     {"CapUpdateStatistics", 1}};
        for (const auto& [name, value] : numbers) text += "\"" + std::string(name) + "\"=" + dword(value) + "\r\n";
        const std::string file = at("gd1.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, text));
        std::string out;
        ASSERT_EQ(plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out), std::optional<DWORD>(0)) << out;
        plat::resetRegistry();
    }
    // The cells of layout 20 (10 x 33, 24 x 48 dots each) with a lit dot in display.png.
    std::set<std::pair<int, int>> litCells() const
    {
        std::set<std::pair<int, int>> out;
        const auto png = devsim::readPng(m_devsim.out + "/display.png");
        if (!png) return out;
        for (int y = 0; y < png->height; ++y)
            for (int x = 0; x < png->width; ++x)
                if (!png->at(x, y)) out.insert({y / 48, x / 24});   // light: lit
        return out;
    }

    Devsim m_devsim;
};

TEST_F(DisplayProcess, TextThroughOposctl)
{
    importDisplay();
    const auto run = plat::testing::runOposctl(kBin,
                                               {"LineDisplay", "GD1", "claim", "1000", "enable", "call", "DisplayText",
                                                "HELLO", "0", "call", "DisplayTextAt", "1", "0", "TOTAL 12.34", "0",
                                                "call", "DirectIO", "13", "@41", "@s:ABC-123", "call", "DirectIO",
                                                "14", "@41", "@s:400,200,6", "release", "close"},
                                               60000);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
    for (const std::string& line : run.lines) {
        if (line.find(" rc=") != std::string::npos) {
            EXPECT_NE(line.find(" rc=0 "), std::string::npos) << line;
        }
    }

    // The text's ink, and the symbol's below and right of (400, 200): from cell (4, 16) on.
    std::set<std::pair<int, int>> expected;
    for (int c = 0; c <= 4; ++c) expected.insert({0, c});
    for (int c = 0; c <= 10; ++c)
        if (c != 5) expected.insert({1, c});   // "TOTAL 12.34": the blank draws nothing
    auto textCells = [&] {
        std::set<std::pair<int, int>> text;
        for (const auto& cell : litCells())
            if (cell.first < 4 || cell.second < 16) text.insert(cell);
        return text;
    };
    // devsim draws what it took on its own thread: the picture may follow the program's end.
    plat::testing::eventually([&] { return textCells() == expected; }, 30000);
    EXPECT_EQ(textCells(), expected);
    if (plat::fileExists(kZXingReader)) {
        std::string read;
        plat::ProcessOptions options;
        options.captureOutput = true;
        plat::runProcess(kZXingReader, {m_devsim.out + "/display.png"}, 30000, &read, options);
        EXPECT_NE(read.find("Text:       \"ABC-123\""), std::string::npos) << read;
    }

    // In order: the wake-up's status request, status back, the start sequence (nothing of it left
    // untaken), brightness 100 at the enable, each window block followed by its process id.
    const std::string log = m_devsim.log();
    const size_t wake = log.find("ESC = 01\nDLE EOT 01\n");
    const size_t asb = log.find("GS a FF\n", wake);
    const size_t layout = log.find("DISPLAY layout 20 (10 x 33)\n", asb);
    const size_t bright = log.find("DISPLAY brightness 4\n", layout);
    const size_t hello = log.find("DISPLAY 0 \"HELLO\"\nGS ( H 06 00 30 30 4B 44 30 30\n", bright);
    const size_t total = log.find("DISPLAY 1 \"TOTAL 12.34\"\nGS ( H 06 00 30 30 4B 44 30 30\n", hello);
    EXPECT_NE(wake, std::string::npos) << log;
    EXPECT_NE(asb, std::string::npos);
    EXPECT_NE(layout, std::string::npos);
    EXPECT_NE(bright, std::string::npos);
    EXPECT_NE(hello, std::string::npos);
    EXPECT_NE(total, std::string::npos);
    EXPECT_EQ(log.find("not simulated"), std::string::npos) << log;
}

// A printer whose customer display is a character display takes the claim, but the enable is
// refused: the display does not answer the graphic display's own process id.
TEST_F(DisplayProcess, AnEnableOnAPrinterWithoutTheGraphicDisplayIsRefused)
{
    struct Row {
        const char* model;   // empty: the RC-80T with its graphic display
        const char* enable;
        const char* from;
    };
    const Row rows[] = {
        /* 0 */ {"QV-C47II",
                 "enable rc=107 (OPOS_E_NOHARDWARE) ext=0 reason=\"the customer display behind the printer",
                 "its two-line character display"},
        /* 1 */
        {"RC80T", "enable rc=107 (OPOS_E_NOHARDWARE) ext=0 reason=\"the customer display behind the printer",
         "the RC-80T with the character display, devsim's default"},
        /* 2 */ {"", "enable rc=0 ext=0", "the graphic display answers"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(std::string("row ") + std::to_string(i) + ": " + rows[i].from);
        m_devsim.stop();
        ASSERT_TRUE(m_devsim.start(at("out" + std::to_string(i)), false, rows[i].model));
        importDisplay();
        const auto run = plat::testing::runOposctl(
            kBin, {"LineDisplay", "GD1", "claim", "1000", "enable", "release", "close"}, 60000);
        EXPECT_NE(run.text().find("claim rc=0 ext=0\n"), std::string::npos) << run.text();
        EXPECT_NE(run.text().find(rows[i].enable), std::string::npos) << run.text();
        EXPECT_EQ(m_devsim.log().find("not simulated"), std::string::npos) << m_devsim.log();
    }
}

// Texts pass BinaryConversion before they reach the window (OPOS: 1 two characters 0x30 to 0x3F a
// byte, high nibble first; 2 three decimal digits a byte): each row one call, in one run; a text
// that is not of the form fails the call and shows nothing.
TEST_F(DisplayProcess, TextsPassBinaryConversion)
{
    importDisplay();
    const std::string good = "rc=0 ext=0", bad1 = "rc=106 (OPOS_E_ILLEGAL) ext=300001",
                      bad3 = "rc=106 (OPOS_E_ILLEGAL) ext=300003";
    struct Row {
        LONG conversion;
        std::vector<std::string> call;
        std::string answer;   // the start of the call's line after "call NAME "
        const char* from;
    };
    const Row rows[] = {
        /* 0 */ {1, {"DisplayText", "s:5:59", "0"}, good, "5: is 0x5A (Z), 59 is Y"},
        /* 1 */ {1, {"DisplayText", "s:4G", "0"}, bad1, "G is no nibble: the data, argument 1"},
        /* 2 */ {1, {"DisplayTextAt", "1", "0", "s:4:4;", "0"}, good, "J and K"},
        /* 3 */ {1, {"DisplayTextAt", "2", "0", "s:4", "0"}, bad3, "half a byte: the data, argument 3"},
        /* 4 */ {2, {"DisplayTextAt", "3", "0", "s:065066", "0"}, good, "A and B in decimal"},
        /* 5 */ {2, {"DisplayTextAt", "4", "0", "s:65", "0"}, bad3, "two digits"},
        /* 6 */ {0, {"DisplayTextAt", "5", "0", "s:5:59", "0"}, good, "0: the text as it is"},
        /* 7 */ {1, {"DirectIO", "13", "@41", "@s:4G"}, bad1, "DirectIO's texts fail with 300001"},
    };
    std::vector<std::string> args = {"LineDisplay", "GD1", "claim", "1000", "enable"};
    LONG conversion = 0;
    for (const Row& r : rows) {
        if (r.conversion != conversion) {
            conversion = r.conversion;
            args.insert(args.end(), {"set", "BinaryConversion", std::to_string(conversion)});
        }
        args.push_back("call");
        args.insert(args.end(), r.call.begin(), r.call.end());
    }
    args.insert(args.end(), {"release", "close"});
    const auto run = plat::testing::runOposctl(kBin, args, 60000);
    ASSERT_NE(run.status, -1) << run.text();
    std::vector<std::string> calls;
    for (const std::string& line : run.lines)
        if (line.rfind("call ", 0) == 0) calls.push_back(line);
    ASSERT_EQ(calls.size(), std::size(rows)) << run.text();
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_TRUE(calls[i].starts_with("call " + rows[i].call[0] + " " + rows[i].answer))
            << "row " << i << " (" << rows[i].from << "): " << calls[i];

    // Rows 0, 1, 3 and 5 of the glass as the converted texts left them; nothing of a refused one.
    const char* shown[] = {"DISPLAY 0 \"ZY\"\n", "DISPLAY 1 \"JK\"\n", "DISPLAY 3 \"AB\"\n",
                           "DISPLAY 5 \"5:59\"\n"};
    const auto allShown = [&] {
        const std::string log = m_devsim.log();
        return std::all_of(std::begin(shown), std::end(shown),
                           [&](const char* line) { return log.find(line) != std::string::npos; });
    };
    // devsim logs what it took on its own thread: the log may follow the program's end.
    plat::testing::eventually(allShown, 30000);
    EXPECT_TRUE(allShown()) << m_devsim.log();
    for (const char* refused : {"DISPLAY 2 ", "DISPLAY 4 ", "4G", "DISPLAY 0 \"ZY4"})
        EXPECT_EQ(m_devsim.log().find(refused), std::string::npos) << refused;
}

}   // namespace

namespace {

// DirectIO 13 stores the symbol's data, 14 draws it at 400, 200 of the text area with 6-dot
// modules; the reader finds it in display.png.
TEST_F(DisplayProcess, QrCodeThroughDirectIO)
{
    const std::string reader = kZXingReader;
    if (!plat::fileExists(reader)) GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
    importDisplay();
    const auto run = plat::testing::runOposctl(kBin,
                                               {"LineDisplay", "GD1", "claim", "1000", "enable", "call", "DirectIO",
                                                "13", "@41", "@s:ABC-123", "call", "DirectIO", "14", "@41",
                                                "@s:400,200,6", "release", "close"},
                                               60000);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
    std::string read;
    plat::ProcessOptions options;
    options.captureOutput = true;
    plat::runProcess(reader, {m_devsim.out + "/display.png"}, 30000, &read, options);
    EXPECT_NE(read.find("Text:       \"ABC-123\""), std::string::npos) << read;
    EXPECT_NE(read.find("QRCode"), std::string::npos) << read;
    EXPECT_EQ(m_devsim.log().find("not simulated"), std::string::npos);
}

}   // namespace

namespace {

// CheckHealth through oposctl: the external level shows its test text; the interactive dialog is
// pictured on the offscreen presentation and closed through its close box, and headless it is
// cancelled at once and said; either way the check reports itself cancelled. The settings dialog
// likewise.
TEST_F(DisplayProcess, CheckHealthLevelsAndTheDialog)
{
    importDisplay();
    const std::string shots = at("shots");
    ASSERT_TRUE(plat::createDirectories(shots, 0700));
    const auto pictured = plat::testing::runOposctl(
        kBin,
        {"LineDisplay", "GD1", "claim", "1000", "enable", "call", "CheckHealth", "2", "get", "CheckHealthText",
         "call", "CheckHealth", "3", "get", "CheckHealthText", "call", "DirectIO", "-88127", "@1", "@s:", "release",
         "close"},
        60000, {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1"});
    ASSERT_TRUE(plat::testing::endedWith(pictured, plat::testing::OposctlExit::Success));
    std::string all;
    for (const auto& l : pictured.lines) all += l + "\n";
    for (const char* line :
         {"call CheckHealth rc=0 ext=0", "get CheckHealthText value=\"External HCheck: Complete\"",
          "get CheckHealthText value=\"Interactive HCheck: Canceled\"", "call DirectIO rc=0 ext=0 arg2=1 arg3=\"\"",
          "release rc=0 ext=0"})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
    bool health = false, settings = false;
    for (const auto& n : plat::listDirectory(shots)) {
        health = health || n.rfind("LineDisplay_CheckHealthInteractive-", 0) == 0;
        settings = settings || n.rfind("Device_Specific_Settings-", 0) == 0;
    }
    EXPECT_TRUE(health);
    EXPECT_TRUE(settings);
    EXPECT_NE(m_devsim.log().find("External HCheck!!"), std::string::npos) << m_devsim.log();
    // The device's name from its key after "DeviceName=", the line cut to the 33 columns.
    EXPECT_NE(m_devsim.log().find("DeviceName=RC-80T graphic display"), std::string::npos) << m_devsim.log();
    EXPECT_EQ(m_devsim.log().find("graphic display u"), std::string::npos) << m_devsim.log();

    const auto headless = plat::testing::runOposctl(
        kBin, {"LineDisplay", "GD1", "claim", "1000", "enable", "call", "CheckHealth", "3", "get", "CheckHealthText",
               "call", "DirectIO", "-88127", "@1", "@s:", "release", "close"},
        60000, {"POSSUITE_UI=headless"});
    ASSERT_TRUE(plat::testing::endedWith(headless, plat::testing::OposctlExit::Success));
    all.clear();
    for (const auto& l : headless.lines) all += l + "\n";
    for (const char* line :
         {"dialog \"LineDisplay CheckHealthInteractive\" cancelled", "call CheckHealth rc=0 ext=0",
          "dialog \"Device Specific Settings\" cancelled",
          "get CheckHealthText value=\"Interactive HCheck: Canceled\""})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
}

}   // namespace

#include "platform/gdi/Picture.h"

namespace {

// DirectIO 16 downloads a 1000 x 300 PNG (cut to 800 x 300), 17 shows it at 0, 0: the glass
// holds its left 800 columns pixel for pixel.
TEST_F(DisplayProcess, PictureThroughDirectIO)
{
    importDisplay();
    plat::gdi::Dib wide = *plat::gdi::makeDib(1000, 300, 24, true);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 1000; ++x) wide.setPixel(x, y, RGB(x & 0xFF, y & 0xFF, 0x80 | (x >> 8)));
    const std::vector<BYTE> png = plat::gdi::encodePng(wide);
    const std::string file = at("wide.png");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(png.begin(), png.end())));
    const auto run = plat::testing::runOposctl(kBin,
                                               {"LineDisplay", "GD1", "claim", "1000", "enable", "call", "DirectIO",
                                                "16", "@1", "@s:" + file, "call", "DirectIO", "17", "@1",
                                                "@s:0,0,800,300", "release", "close"},
                                               60000);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
    for (const std::string& line : run.lines) {
        if (line.find(" rc=") != std::string::npos) {
            EXPECT_NE(line.find(" rc=0 "), std::string::npos) << line;
        }
    }
    auto same = [&] {
        const auto shown = plat::gdi::loadPng(m_devsim.out + "/display.png");
        if (!shown || shown->width != 800 || shown->height != 480) return false;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                const COLORREF want = y < 300 ? wide.pixel(x, y) : RGB(0, 0, 0);
                if ((shown->pixel(x, y) & 0xFFFFFF) != want) return false;
            }
        return true;
    };
    // devsim draws what it took on its own thread: the picture may follow the program's end.
    plat::testing::eventually(same, 30000);
    EXPECT_TRUE(same());
    EXPECT_NE(m_devsim.log().find("DISPLAY picture 00 800 x 300 PNG"), std::string::npos) << m_devsim.log();
    EXPECT_EQ(m_devsim.log().find("not simulated"), std::string::npos);
}

}   // namespace

namespace {

// PortOwner 0: the display does not drive the connection; its first enable makes it ready through
// device core B's preparation, and the text is shown as before.
TEST_F(DisplayProcess, TextWithoutOwningThePort)
{
    importDisplay(0);
    const auto run = plat::testing::runOposctl(kBin,
                                               {"LineDisplay", "GD1", "claim", "1000", "enable", "call", "DisplayText",
                                                "HELLO", "0", "release", "close"},
                                               90000);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
    std::set<std::pair<int, int>> expected;
    for (int c = 0; c <= 4; ++c) expected.insert({0, c});
    plat::testing::eventually([&] { return litCells() == expected; }, 30000);
    EXPECT_EQ(litCells(), expected);
    // The preparation's start sequence, then the enable's brightness and the text with its id.
    const std::string log = m_devsim.log();
    const size_t layout = log.find("DISPLAY layout 20 (10 x 33)\n");
    const size_t bright = log.find("DISPLAY brightness 4\n", layout);
    const size_t hello = log.find("DISPLAY 0 \"HELLO\"\nGS ( H 06 00 30 30 4B 44 30 30\n", bright);
    EXPECT_NE(layout, std::string::npos) << log;
    EXPECT_NE(bright, std::string::npos) << log;
    EXPECT_NE(hello, std::string::npos) << log;
    EXPECT_EQ(log.find("not simulated"), std::string::npos) << log;
}

}   // namespace

namespace {

// DefineGlyph of code 0xE0 (a frame of 8 x 24 dots), then the character between A and B: its dots
// stand in its cell, from the cell's top-left corner. The text is narrowed through code page 1252,
// so that \xE0 is the one byte 0xE0.
TEST_F(DisplayProcess, DefinedGlyphInItsCell)
{
    importDisplay();
    std::string frame = "s:\\xff";
    for (int row = 1; row < 23; ++row) frame += "\\x81";
    frame += "\\xff";
    const auto run = plat::testing::runOposctl(
        kBin,
        {"LineDisplay", "GD1", "claim", "1000", "enable", "call", "DefineGlyph", "224", frame, "call", "DisplayText",
         "s:A\\xe0B", "0", "release", "close"},
        60000, {"POSSUITE_ACP=1252"});
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
    auto framed = [&] {
        const auto shown = plat::gdi::loadPng(m_devsim.out + "/display.png");
        if (!shown || shown->width != 800) return false;
        for (int y = 0; y < 48; ++y)
            for (int x = 24; x < 48; ++x) {
                const bool edge = (y == 0 || y == 23) ? x < 32 : (y < 23 && (x == 24 || x == 31));
                if (((shown->pixel(x, y) & 0xFFFFFF) != 0) != edge) return false;
            }
        return true;
    };
    plat::testing::eventually(framed, 30000);
    EXPECT_TRUE(framed());
    const std::set<std::pair<int, int>> textCells = {{0, 0}, {0, 1}, {0, 2}};
    EXPECT_EQ(litCells(), textCells);
}

}   // namespace

namespace {

// A window twice as wide as its viewport, its text stored by MarqueeType 5 and walked left by 3:
// devsim's frames show the text one column further left each step. The walk goes on until the
// frames show three steps; then the test ends oposctl's wait and the device is released.
TEST_F(DisplayProcess, MarqueeFramesStepLeft)
{
    m_devsim.stop();
    ASSERT_TRUE(m_devsim.start(at("frames"), true));
    importDisplay();
    plat::testing::OposctlProcess app(
        kBin, {"LineDisplay", "GD1", "claim", "1000", "enable", "call", "CreateWindow", "0", "0", "2", "33", "2",
               "66", "set", "MarqueeType", "5", "call", "DisplayText", "s:MARQUEE TEXT", "0", "set",
               "MarqueeUnitWait", "300", "set", "MarqueeType", "3", "wait-signal", "120000", "release", "close"});
    ASSERT_TRUE(app.started());
    // The leftmost lit cell of row 0 in each frame, in order, each value once; frames are read in
    // their order up to the first one devsim is still writing.
    std::vector<int> lefts;
    size_t read = 0;
    const auto readFrames = [&] {
        std::vector<std::string> frames;
        for (const std::string& f : plat::listDirectory(m_devsim.out))
            if (f.rfind("display-", 0) == 0) frames.push_back(f);
        std::sort(frames.begin(), frames.end());
        for (; read < frames.size(); ++read) {
            const auto png = devsim::readPng(m_devsim.out + "/" + frames[read]);
            if (!png) break;
            int left = -1;
            for (int x = 0; x < png->width && left < 0; ++x)
                for (int y = 0; y < 48 && left < 0; ++y)
                    if (!png->at(x, y)) left = x / 24;
            if (left >= 0 && (lefts.empty() || lefts.back() != left)) lefts.push_back(left);
        }
        return lefts.size() >= 3;
    };
    EXPECT_TRUE(plat::testing::eventually(readFrames, 120000)) << read << " frames";
    ASSERT_TRUE(app.signal(SIGUSR1));
    const plat::testing::OposctlRun run = app.finish(60000);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
    EXPECT_NE(run.text().find("wait-signal signalled\n"), std::string::npos) << run.text();
    readFrames();
    ASSERT_GE(lefts.size(), 3u) << read << " frames";
    EXPECT_EQ(lefts.front(), 32);   // the first step: the text's first column at the viewport's last
    for (size_t i = 1; i < lefts.size(); ++i) EXPECT_EQ(lefts[i], lefts[i - 1] - 1) << i;
}

}   // namespace
