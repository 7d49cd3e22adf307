// The F472 family and the multi-font editions of F172 and F472 as an application reaches them,
// each a process of its own: PrinterServiceB.so registered with regsvr, the logical devices
// "F17IIMF" ("QV-F17II_MltFontB" on devsim's QV-F17IIB), "F47IIMF" ("QV-F47II_MltFontB" on
// QV-F47IIB) and "F47II" ("QV-F47IIB") imported with reg, devsim on loopback with a person at its
// input, and oposctl driving the device: the UTF-8 receipt (the editions put the printer in UTF-8
// and the font priorities in front of the text), page mode and a turned block; F472's battery, its
// missing paper layout and its setup sheet.
#include "posprinter2/tests/family/FamilyModuleFixture.h"

#include "platform/testing/RegistryRootTest.h"

#include <filesystem>

using namespace plat::opos;
using plat::testing::OposctlExit;
using plat::testing::OposctlRun;
using namespace posprinter2_family;

namespace {

const std::string kModule = kBin + "/PrinterServiceB.so";

// The receipt: a line of ASCII, then hiragana A and the ideograph one (each three UTF-8 bytes,
// given to oposctl as the characters of those bytes) before " TOTAL 12.34".
const std::string kUtf8Receipt = "Receipt line 1\\n\\xE3\\x81\\x82\\xE4\\xB8\\x80 TOTAL 12.34\\n";
// What the editions send in front of the data: the font priorities for a character set without
// its own (command 120 (4, 0)), then the receipt's font (F172's font 0: ESC M 0 with FS ( A 0).
const std::string kFontPriorities = "FS ( C 03 00 3C 00 00\n-- font priority 0: 0\nFS ( C 03 00 3C 01 0B\n"
                                    "-- font priority 1: 11\n";
const std::string kF172Font = "ESC M 00\nFS ( A 02 00 30 00\n";

class F47IIProcess : public plat::testing::RegistryRootTest {
protected:
    void install(const std::string& model, const std::string& device, const std::string& name)
    {
        ASSERT_TRUE(devsim.startTyped(model, at("devsim")));
        registerAndImport(kModule, device,
                          plat::format("\"DeviceName\"=\"%s\"\r\n"
                                       "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                                       "\"InternalVersion\"=dword:001e8480\r\n"
                                       "\"StandAlone\"=dword:00000001\r\n",
                                       name.c_str(), devsim.port),
                          at("devices.reg"));
    }
    std::string commandsSince(size_t& before) const
    {
        const std::string all = plat::readFile(at("devsim") + "/commands.log").value_or("");
        std::string run = all.substr(before);
        before = all.size();
        return run;
    }
    std::optional<devsim::Bitmap> page(int number) const
    {
        return devsim::readPng(at("devsim") + plat::format("/page-%04d.png", number));
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The receipt on an edition: the printer switched to UTF-8 in the initialisation, the font
    // priorities and `font` (the receipt's font selection) in front of the data, and on the page
    // the second line beginning with two wide cells (ink in the second half of each) before
    // " TOTAL 12.34". devsim's font A has 12 x 24 cells (the wide ones 24 x 24), font B 9 x 17
    // (18 x 17). F472 has no cutter (its CutPaper is 106/10009): the page ends with devsim.
    enum class Cutter { Yes, No };
    enum class DevsimFont { A, B };
    void printUtf8Receipt(const char* device, const std::string& font, DevsimFont cells, Cutter cutter);
    // devsim ended as a person ends it: the page it holds is written.
    void endDevsim()
    {
        ::kill(static_cast<pid_t>(plat::processId(devsim.process)), SIGTERM);
        ASSERT_EQ(WaitForSingleObject(devsim.process, 20000), WAIT_OBJECT_0);
        CloseHandle(devsim.process);
        devsim.process = nullptr;
    }
    DevsimProgram devsim;
};

// Whether the page holds dots in the columns [from, to) of the rows [top, top + rows).
bool inkIn(const devsim::Bitmap& page, int top, int rows, int from, int to)
{
    for (int y = std::max(top, 0); y < std::min(top + rows, page.height); ++y)
        for (int x = from; x < std::min(to, page.width); ++x)
            if (page.at(x, y)) return true;
    return false;
}

void F47IIProcess::printUtf8Receipt(const char* device, const std::string& font, DevsimFont cells, Cutter cutter)
{
    const bool fontB = cells == DevsimFont::B;
    size_t before = 0;
    std::vector<std::string> args = {"POSPrinter", device, "claim", "1000", "enable", "call", "PrintNormal", "2",
                                     kUtf8Receipt};
    if (cutter == Cutter::Yes) args.insert(args.end(), {"call", "CutPaper", "90"});
    args.insert(args.end(), {"release", "close"});
    const OposctlRun run = plat::testing::runOposctl(kBin, args, 240000);
    if (cutter == Cutter::No) endDevsim();
    const std::string log = commandsSince(before);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    EXPECT_TRUE(has(run.lines, "call PrintNormal rc=0 ext=0")) << run.text();
    const std::vector<std::string> wanted = {
        "ESC @\nFS ( C 02 00 30 02\n-- UTF-8 text\n", kFontPriorities + font,
        "TEXT \"Receipt line 1\"\nLF\nTEXT \"\\xE3\\x81\\x82\\xE4\\xB8\\x80 TOTAL 12.34\"\nLF\n"};
    EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
    const std::optional<devsim::Bitmap> picture = page(1);
    ASSERT_TRUE(picture) << log;
    const int first = pageRowOf(*picture,
                                devsim::renderTextLine("Receipt line 1", 1, 1, devsim::Emphasis::Off,
                                                       fontB ? devsim::TextFont::B : devsim::TextFont::A));
    ASSERT_GE(first, 0) << log;
    const int narrow = fontB ? 9 : 12, rows = fontB ? 17 : 24;
    const int second = pageRowOf(*picture,
                                 devsim::renderTextLine(" TOTAL 12.34", 1, 1, devsim::Emphasis::Off,
                                                        fontB ? devsim::TextFont::B : devsim::TextFont::A),
                                 4 * narrow, first + 1);
    ASSERT_GT(second, first) << "\" TOTAL 12.34\" after two wide cells";
    EXPECT_TRUE(inkIn(*picture, second, rows, narrow, 2 * narrow)) << "the first wide cell";
    EXPECT_TRUE(inkIn(*picture, second, rows, 3 * narrow, 4 * narrow)) << "the second wide cell";
}

TEST_F(F47IIProcess, F172EditionPrintsTheUtf8Receipt)
{
    install("QV-F17IIB", "F17IIMF", "QV-F17II_MltFontB");
    printUtf8Receipt("F17IIMF", kF172Font, DevsimFont::A, Cutter::Yes);
}

TEST_F(F47IIProcess, F472EditionPrintsTheUtf8Receipt)
{
    install("QV-F47IIB", "F47IIMF", "QV-F47II_MltFontB");
    // 42 characters a line on the 384 dots: the receipt's font 2, ESC M 1 (devsim's font B).
    printUtf8Receipt("F47IIMF", "ESC M 01\nFS ( A 02 00 30 00\n", DevsimFont::B, Cutter::No);
}

// Page mode and a turned block on the F172 edition: in the 576-dot page area 50 narrow characters
// break after 48; a block turned a quarter to the right holds the UTF-8 line.
TEST_F(F47IIProcess, F172EditionPageModeAndATurnedBlock)
{
    install("QV-F17IIB", "F17IIMF", "QV-F17II_MltFontB");
    const std::string fifty = "01234567890123456789012345678901234567890123456789";
    size_t before = 0;
    const OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "F17IIMF", "claim", "1000", "enable", "set", "PageModeStation", "2", "set",
         "PageModePrintArea", "0,0,576,200", "call", "PageModePrint", "1", "call", "PrintNormal", "2", fifty + "\\n",
         "call", "PageModePrint", "3", "call", "CutPaper", "90", "call", "RotatePrint", "2", "257", "call",
         "PrintNormal", "2", "\\xE3\\x81\\x82 AB\\n", "call", "RotatePrint", "2", "1", "call", "CutPaper", "90",
         "release", "close"},
        240000);
    const std::string log = commandsSince(before);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    const std::optional<devsim::Bitmap> paged = page(1), turned = page(2);
    ASSERT_TRUE(paged && turned) << log;
    const int first = pageRowOf(*paged, devsim::renderTextLine(fifty.substr(0, 48)));
    ASSERT_GE(first, 0) << log;
    EXPECT_GT(pageRowOf(*paged, devsim::renderTextLine(fifty.substr(48)), 0, first + 1), first) << log;
    // Turned, the line runs down the page: the hiragana's 24-dot cell, the blank, then "AB".
    int left = turned->width, right = -1, bottom = -1;
    for (int y = 0; y < turned->height; ++y)
        for (int x = 0; x < turned->width; ++x)
            if (turned->at(x, y)) left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
    ASSERT_GE(right, 0) << log;
    EXPECT_LE(right - left, 24) << "one line across";
    EXPECT_GE(bottom, 48) << "four cells along";
    EXPECT_TRUE(inkIn(*turned, 12, 12, 0, turned->width)) << "the wide cell's second half";
    EXPECT_FALSE(inkIn(*turned, 25, 10, 0, turned->width)) << "the blank after it";
}

// F472 itself: the claim writes switch 8 and initialises the printer again after the restart
// (no GS P, no printer ID asked); the receipt; the battery (level 2 off the charger: 0x100 + 0x20);
// no paper layout (700 106/10006, nothing sent) and no cutter (CutPaper 106/10009).
TEST_F(F47IIProcess, F472ReceiptBatteryAndNoLayout)
{
    install("QV-F47IIB", "F47II", "QV-F47IIB");
    ASSERT_TRUE(devsim.type("battery 2 0", "devsim battery"));
    size_t before = 0;
    const OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "F47II", "claim", "1000", "enable", "call", "PrintNormal", "2", "Receipt line 1\\nTOTAL 12.34\\n",
         "call", "DirectIO", "1100", "@0", "@s:", "call", "DirectIO", "700", "@0", "@s:51,3000,400,0,0,0,8000", "call",
         "CutPaper", "90", "release", "close"},
        240000);
    endDevsim();
    const std::string log = commandsSince(before);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::StepFailed)) << run.text() << log;
    for (const char* line : {"claim rc=0 ext=0", "enable rc=0 ext=0", "call PrintNormal rc=0 ext=0",
                             "call DirectIO rc=0 ext=0 arg2=288 arg3=\"\"",
                             "call DirectIO rc=106 (OPOS_E_ILLEGAL) ext=10006 (OPOS_EX_NOT_SUPPORTED) arg2=0 "
                             "arg3=\"51,3000,400,0,0,0,8000\"",
                             "call CutPaper rc=106 (OPOS_E_ILLEGAL) ext=10009 (OPOS_EX_NO_CAPABILITY)", "close rc=0 ext=0"})
        EXPECT_TRUE(has(run.lines, line)) << line << "\n" << run.text();
    // The initialisation (ESC @ while the printer is ready) before the write and after the restart.
    const std::vector<std::string> wanted = {"ESC = 01\nDLE ENQ 02\nESC @\nGS a FF\n", "DLE DC4 07 05\n",
                                             "GS ( E 0A 00 03 08 32 32 32 32 32 32 32 31\n", "-- back after restart",
                                             "ESC = 01\nDLE ENQ 02\nGS a FF\n", "DLE DC4 07 05\n",
                                             "TEXT \"Receipt line 1\"", "TEXT \"TOTAL 12.34\"", "DLE DC4 07 05\n"};
    EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
    EXPECT_EQ(log.find("GS P"), std::string::npos) << log;
    EXPECT_EQ(log.find("GS I 70"), std::string::npos) << log;
    EXPECT_EQ(log.find("FS ( L"), std::string::npos) << "the layout is not sent: " << log;
    const std::optional<devsim::Bitmap> picture = page(1);
    ASSERT_TRUE(picture) << log;
    const bool fontB = true;   // 42 characters a line on the 384 dots
    const int first = pageRowOf(*picture,
                                devsim::renderTextLine("Receipt line 1", 1, 1, devsim::Emphasis::Off,
                                                       fontB ? devsim::TextFont::B : devsim::TextFont::A));
    EXPECT_GE(first, 0) << log;
    EXPECT_GT(pageRowOf(*picture,
                        devsim::renderTextLine("TOTAL 12.34", 1, 1, devsim::Emphasis::Off,
                                               fontB ? devsim::TextFont::B : devsim::TextFont::A),
                        0, first + 1),
              first);
}

// DirectIO -88127 offscreen pictures the setup sheet, F472's Printing Properties page among its
// tabs (copied to POSSUITE_SCREENSHOT_DIR when set).
TEST_F(F47IIProcess, F472SetupSheetPictured)
{
    install("QV-F47IIB", "F47II", "QV-F47IIB");
    const std::string shots = at("shots");
    ASSERT_TRUE(plat::createDirectories(shots));
    const OposctlRun run = plat::testing::runOposctl(
        kBin, {"POSPrinter", "F47II", "claim", "1000", "enable", "call", "DirectIO", "-88127", "@1", "@s:", "release", "close"},
        240000, {"POSSUITE_SCREENSHOT_DIR=" + shots, "QT_QPA_PLATFORM=offscreen", "POSSUITE_QUIT_AFTER_SHOT=1"});
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        names.push_back(entry.path().filename().string());
        if (const char* asked = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            std::filesystem::copy_file(entry.path(), std::string(asked) + "/posprinter2-f472-" + names.back(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(names, std::vector<std::string>{"Device_Specific_Settings-001.png"}) << run.text();
    EXPECT_TRUE(has(run.lines, "call DirectIO rc=0 ext=0 arg2=1 arg3=\"\"")) << run.text();
}

}   // namespace
