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
        ASSERT_TRUE(devsim.start(at("devsim"), model));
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
    // priorities and the font in front of the data, and on the page the second line beginning with
    // two 24-dot cells (ink past the first 12 dots of each) before " TOTAL 12.34".
    // F472 has no cutter (its CutPaper is 106/10009): the page ends with devsim.
    enum class Cutter { Yes, No };
    // font: what selects the receipt's font in front of the data; fontB: devsim's font B (9 x 17
    // cells, the wide ones 18 x 17) rather than font A (12 x 24, the wide ones 24 x 24).
    void printUtf8Receipt(const char* device, const std::string& font, bool fontB, Cutter cutter);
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

void F47IIProcess::printUtf8Receipt(const char* device, const std::string& font, bool fontB, Cutter cutter)
{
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
    const int first = pageRowOf(*picture, devsim::renderTextLine("Receipt line 1", 1, 1, false, fontB));
    ASSERT_GE(first, 0) << log;
    const int narrow = fontB ? 9 : 12, rows = fontB ? 17 : 24;
    const int second =
        pageRowOf(*picture, devsim::renderTextLine(" TOTAL 12.34", 1, 1, false, fontB), 4 * narrow, first + 1);
    ASSERT_GT(second, first) << "\" TOTAL 12.34\" after two wide cells";
    EXPECT_TRUE(inkIn(*picture, second, rows, narrow, 2 * narrow)) << "the first wide cell";
    EXPECT_TRUE(inkIn(*picture, second, rows, 3 * narrow, 4 * narrow)) << "the second wide cell";
}

TEST_F(F47IIProcess, F172EditionPrintsTheUtf8Receipt)
{
    install("QV-F17IIB", "F17IIMF", "QV-F17II_MltFontB");
    printUtf8Receipt("F17IIMF", kF172Font, false, Cutter::Yes);
}

TEST_F(F47IIProcess, F472EditionPrintsTheUtf8Receipt)
{
    install("QV-F47IIB", "F47IIMF", "QV-F47II_MltFontB");
    // 42 characters a line on the 384 dots: the receipt's font 2, ESC M 1 (devsim's font B).
    printUtf8Receipt("F47IIMF", "ESC M 01\nFS ( A 02 00 30 00\n", true, Cutter::No);
}

}   // namespace
