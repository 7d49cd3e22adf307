// The first receipt on the wide printers, as a person prints it: the production module registered
// with regsvr, the logical devices imported with reg, the simulated QV-C13, QV-C13II or QV-C13KP
// started as the devsim program, and oposctl printing two lines and an EAN-13 symbol and cutting. The first
// claim finds the power-on notification (memory switch 1) off, switches it on and waits for the
// printer's restart, and puts the paper width and paper type right; a second run writes nothing.
#include "posprinter/tests/DevsimInstallation.h"

#include <sstream>
#include <string>

namespace {

using namespace posprinter::testing;

const std::string kReader = "/usr/bin/ZXingReader";

class WideFirstReceipt : public posprinter::testing::DevsimInstallation {
protected:
    // The logical device name on the devsim printer, with the extra registry lines.
    void Install(const std::string& name, const std::string& deviceName, int port, const std::string& extra = "")
    {
        ASSERT_TRUE(suitetest::registerModule(kModule));
        ImportDevice(name, deviceName, TcpPort(port) + extra);
    }
    // The symbol's width: the widest it may be on the paper.
    static std::vector<std::string> Receipt(const std::string& name, const std::string& width)
    {
        return {"POSPrinter", name, "claim", "1000", "enable", "get", "RecLineWidth", "call", "PrintNormal", "2",
                "Receipt line 1\\nTOTAL 12.34\\n", "call", "PrintBarCode", "2", "4901234567894", "104", "162",
                width, "-2", "-13", "call", "CutPaper", "90", "release", "close"};
    }
    // The oposctl lines that carry a result; every one rc=0.
    static void ExpectSuccess(const std::vector<std::string>& lines, size_t calls)
    {
        size_t results = 0;
        for (const std::string& l : lines) {
            if (l.find(" rc=") == std::string::npos) continue;
            ++results;
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }
        EXPECT_EQ(results, calls) << joined(lines);
    }
    static std::string LineWidth(const std::vector<std::string>& lines)
    {
        for (const std::string& l : lines)
            if (l.find("RecLineWidth") != std::string::npos) return l;
        return "";
    }
    // What ZXingReader reads of the page: the texts it finds.
    static std::vector<std::string> Read(const std::string& png)
    {
        std::string out;
        plat::ProcessOptions options;
        options.captureOutput = true;
        plat::runProcess(kReader, {png}, 30000, &out, options);
        std::vector<std::string> found;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.starts_with("Text:")) continue;
            const size_t a = line.find('"'), b = line.rfind('"');
            if (a != std::string::npos && b > a) found.push_back(line.substr(a + 1, b - a - 1));
        }
        return found;
    }
};

TEST_F(WideFirstReceipt, TwoLinesASymbolAndACutOnTheQvC13)
{
    struct Row {
        const char* device;
        const char* model;
        const char* extra;
        size_t restartsFirstRun;   // notification, width, paper type
        const char* lineWidth;
        const char* symbolWidth;
        const char* source;
    };
    const Row rows[] = {
        {"C13", "QV-C13", "", 2, "512", "400", "the notification and the paper type (116 := 1) written, width kept"},
        {"C13", "QV-C13", "\"OptionPaperIndex\"=dword:00000001\r\n", 3, "384", "380",
         "OptionPaperIndex 1: customized value 3 := 3 as well"},
        {"C132", "QV-C13II", "", 1, "360", "360", "the C132 reads the narrow paper and never writes the width"},
        {"C13KP", "QV-C13KP", "", 1, "512", "400", "the C13KP: its own barcode builder and text part, the notification written"},
    };
    const bool reader = plat::fileExists(kReader);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        plat::testing::TempFolder out(std::string("wide-first-receipt-") + row.model);
        DevsimProgram devsim;
        ASSERT_TRUE(devsim.start(row.model, out.path()));
        Install(row.device, row.model, devsim.port, row.extra);
        const std::string log = out.path() + "/commands.log";
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(::testing::Message() << "run " << run);
            std::vector<std::string> lines;
            ASSERT_TRUE(oposctl(Receipt(row.device, row.symbolWidth), lines, OposctlExit::Success, 120000));
            ExpectSuccess(lines, 8);
            EXPECT_NE(LineWidth(lines).find(row.lineWidth), std::string::npos) << LineWidth(lines);
            const std::string commands = plat::readFile(log).value_or("");
            EXPECT_EQ(occurrences(commands, "-- restart"), row.restartsFirstRun) << "first run only\n" << commands;
            const auto page = devsim::readPng(out.path() + plat::format("/page-%04d.png", run));
            ASSERT_TRUE(page) << "one page per cut\n" << commands;
            EXPECT_EQ(page->width, std::stoi(row.lineWidth)) << "the page at the width of the paper loaded";
            if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
                devsim::writePng(*page, plat::format("%s/wide-first-receipt-%s-%d-run%d.png", dir, row.model,
                                                     static_cast<int>(&row - rows), run));
            EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("Receipt line 1")), 0) << commands;
            EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("TOTAL 12.34")), 0) << commands;
            if (reader) {
                const auto found = Read(out.path() + plat::format("/page-%04d.png", run));
                EXPECT_NE(std::find(found.begin(), found.end(), "4901234567894"), found.end()) << commands;
            }
        }
    }
}

TEST_F(WideFirstReceipt, TheC13KPSoundsItsBuzzerAndCutsOnTheEscape)
{
    plat::testing::TempFolder out("wide-first-receipt-QV-C13KP");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("QV-C13KP", out.path()));
    // Pattern 1 of the buzzer sounds 500 ms.
    Install("C13KP", "QV-C13KP", devsim.port,
            "\"OptionSoundMelody\"=dword:00000001\r\n\"OptionSoundPatternCount\"=dword:00000001\r\n"
            "\"OptionSoundPatternLengthList\"=\"500\"\r\n\"OptionSoundPatternIDList\"=\"1\"\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "C13KP", "claim", "1000", "enable", "call", "DirectIO", "1500", "@1", "@s:1,100",
                         "call", "PrintNormal", "2", "Receipt line 1\\n\\e|100rP", "release", "close"},
                        lines, OposctlExit::Success, 120000));
    ExpectSuccess(lines, 7);
    const std::string commands = plat::readFile(out.path() + "/commands.log").value_or("");
    EXPECT_EQ(occurrences(commands, "GS V"), 1u) << "the cut escape's full cut\n" << commands;
    const auto page = devsim::readPng(out.path() + "/page-0001.png");
    ASSERT_TRUE(page) << "the escape cut the page\n" << commands;
    EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("Receipt line 1")), 0) << commands;
}

}   // namespace
