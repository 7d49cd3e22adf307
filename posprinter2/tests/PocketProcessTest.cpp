// The compact families Pocket1 (with its 42-column mode), Pocket2, Pocket3 and Pocket98 as an
// application reaches them, each a process of its own: PrinterServiceB.so registered with regsvr,
// the logical device imported with reg, devsim's model on loopback with a person at its input, and
// oposctl driving the device: the receipt on every family, the setting written once with the
// model byte 1 and the printer's restart, nothing written by a second run; Pocket2's motion units
// with "OptionPaperIndex" 1, Pocket3's cut escape and Pocket98's sensor status.
#include "posprinter2/tests/family/FamilyModuleFixture.h"

#include "platform/testing/RegistryRootTest.h"

#include <algorithm>

using namespace plat::opos;
using plat::testing::OposctlExit;
using plat::testing::OposctlRun;
using namespace posprinter2_family;

namespace {

const std::string kModule = kBin + "/PrinterServiceB.so";

// The setting mode entered with the model byte 1, the paper-width record ('B' 80 mm, 'C' 58 mm),
// the mode left: the printer restarts.
const std::string kSettingEnter = "FS | 7F 01 01 FE 80 00 00\n";
const std::string kSettingRecord = "GS ( C 06 00 00 01 80 23 34 ";
const std::string kSettingLeave = "FS | 7F 01 02 FD 01 00 00\n";
// Pocket2 cuts as its cutter option says: bits 0 and 1, GS V.
const std::string kCutterByGsV = "\"OptionCutterCmdType\"=dword:00000003\r\n";

class PocketProcess : public plat::testing::RegistryRootTest {
protected:
    // devsim's model and the logical device `device` for the device name, its DeviceID the
    // model's id, with further value lines.
    void install(const std::string& model, const std::string& device, const std::string& name, int modelId,
                 const std::string& moreValues = "")
    {
        ASSERT_TRUE(devsim.start(at("devsim"), model));
        registerAndImport(kModule, device,
                          plat::format("\"DeviceName\"=\"%s\"\r\n"
                                       "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                                       "\"DeviceID\"=dword:%08x\r\n"
                                       "\"InternalVersion\"=dword:001e8480\r\n"
                                       "\"StandAlone\"=dword:00000001\r\n%s",
                                       name.c_str(), devsim.port, modelId, moreValues.c_str()),
                          at("devices.reg"));
    }
    // oposctl run to its end, and what devsim logged meanwhile.
    OposctlRun runLogged(const std::vector<std::string>& args, std::string& log)
    {
        OposctlRun run = plat::testing::runOposctl(kBin, args, 240000);
        const std::string all = plat::readFile(at("devsim") + "/commands.log").value_or("");
        log = all.substr(std::min(logged, all.size()));
        logged = all.size();
        return run;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The receipt twice: both runs rc=0 throughout with the two lines on their page; the first
    // asks the setting and the paper width (GS I q, GS I p), writes the setting with the model
    // byte 1 and the paper's record byte, and waits for the one restart; the second writes nothing.
    void receiptTwice(const std::string& device, char record, bool fontB);
    DevsimProgram devsim;
    size_t logged = 0;
};

std::vector<std::string> receiptRun(const std::string& device)
{
    return {"POSPrinter",  device,     "claim",
            "1000",        "enable",   "call",
            "PrintNormal", "2",        "Receipt line 1\\nTOTAL 12.34\\n",
            "call",        "CutPaper", "90",
            "release",     "close"};
}

void PocketProcess::receiptTwice(const std::string& device, char record, bool fontB)
{
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        std::string log;
        const OposctlRun r = runLogged(receiptRun(device), log);
        ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text() << log;
        for (const char* line : {"claim rc=0 ext=0", "enable rc=0 ext=0", "call PrintNormal rc=0 ext=0",
                                 "call CutPaper rc=0 ext=0", "release rc=0 ext=0", "close rc=0 ext=0"})
            EXPECT_TRUE(has(r.lines, line)) << line << "\n" << r.text();
        const std::optional<devsim::Bitmap> page =
            devsim::readPng(at("devsim") + plat::format("/page-%04d.png", run));
        ASSERT_TRUE(page) << log;
        const int first = pageRowOf(*page, devsim::renderTextLine("Receipt line 1", 1, 1, false, fontB));
        ASSERT_GE(first, 0) << log;
        EXPECT_GT(pageRowOf(*page, devsim::renderTextLine("TOTAL 12.34", 1, 1, false, fontB), 0, first + 1),
                  first)
            << log;
        if (run == 1) {
            // Value 113 (GS I q) tells whether the setting is made; value 112 (GS I p) is asked for the
            // paper's record in front of the write (the families that read the paper width asked it
            // first as well).
            const std::vector<std::string> wanted = {
                "GS I 71\n",   "GS I 70\n",
                kSettingEnter, kSettingRecord + plat::format("%02X\n", record) + kSettingLeave,
                "-- restart",  "TEXT \"Receipt line 1\""};
            EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
            EXPECT_EQ(occurrences(log, "-- restart"), 1u) << log;
        } else {
            EXPECT_EQ(log.find("FS | 7F"), std::string::npos) << "nothing written: " << log;
            EXPECT_EQ(log.find("-- restart"), std::string::npos) << log;
        }
    }
}

// One family a row, each on its devsim model; Pocket1 and its 42-column mode on the 58 mm QV-q35
// (Pocket1's receipt in the printer's font B, the 42-column mode's in font A).
struct ReceiptRow {
    const char* model;   // devsim's model file
    const char* device;
    const char* name;   // DeviceName
    int modelId;
    char record;   // the paper's record byte written: 'B' 80 mm, 'C' 58 mm
    bool fontB;
    const char* moreValues;
};

class PocketReceipt : public PocketProcess, public ::testing::WithParamInterface<ReceiptRow> {};

TEST_P(PocketReceipt, TwoRunsWriteTheSettingOnce)
{
    const ReceiptRow& row = GetParam();
    install(row.model, row.device, row.name, row.modelId, row.moreValues);
    receiptTwice(row.device, row.record, row.fontB);
}

INSTANTIATE_TEST_SUITE_P(
    Families, PocketReceipt,
    ::testing::Values(ReceiptRow{"QV-q72", "Q72", "QV-q72", 161, 'B', false, kCutterByGsV.c_str()},
                      ReceiptRow{"QV-q35", "Q64", "QV-q64", 154, 'C', true, ""},
                      ReceiptRow{"QV-q35", "Q64-42C", "QV-q64II-42CU", 154, 'C', false, ""},
                      ReceiptRow{"QV-q64III", "Q64III", "QV-q64III", 155, 'B', false, ""},
                      ReceiptRow{"QV-q98M", "Q98M", "QV-q98M", 167, 'B', false, ""}),
    [](const ::testing::TestParamInfo<ReceiptRow>& info) {
        std::string name = info.param.device;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Pocket2 with "OptionPaperIndex" 1: GS P 180 180 after each initialisation (the claim's two,
// around the restart); a block turned a half has the vertical position 20 after its frame.
TEST_F(PocketProcess, Pocket2MotionUnitsAndATurnedBlock)
{
    install("QV-q72", "Q72", "QV-q72", 161, kCutterByGsV + "\"OptionPaperIndex\"=dword:00000001\r\n");
    std::string log;
    const OposctlRun run =
        runLogged({"POSPrinter", "Q72",  "claim",       "1000", "enable",         "call", "RotatePrint", "2",
                   "257",        "call", "PrintNormal", "2",    "Turned line\\n", "call", "RotatePrint", "2",
                   "1",          "call", "CutPaper",    "90",   "release",        "close"},
                  log);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    const std::vector<std::string> wanted = {"ESC @\n",      "GS P B4 B4\n",        "-- restart",
                                             "GS P B4 B4\n", "ESC L\nESC W ",       "ESC T ",
                                             "GS $ 14 00\n", "TEXT \"Turned line\""};
    EXPECT_EQ(occurrences(log, "GS P B4 B4\n"), 2u) << log;
    EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
}

// Pocket3's cut escape in the data: ESC|100rP is the full cut GS ( V 0x33 0.
TEST_F(PocketProcess, Pocket3CutEscape)
{
    install("QV-q64III", "Q64III", "QV-q64III", 155);
    std::string log;
    const OposctlRun run = runLogged({"POSPrinter", "Q64III", "claim", "1000", "enable", "call",
                                      "PrintNormal", "2", "Receipt line 1\\n\\x1B|100rP", "release", "close"},
                                     log);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    EXPECT_NE(log.find("GS ( V 03 00 33 00 00\n"), std::string::npos) << log;
    const std::optional<devsim::Bitmap> page = devsim::readPng(at("devsim") + "/page-0001.png");
    ASSERT_TRUE(page) << "the cut ends the page: " << log;
    EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("Receipt line 1")), 0) << log;
}

// Pocket98's DirectIO 2100: 0 with both sensors off, 1 once sensor 2 is on, -1 once sensor 3 is.
TEST_F(PocketProcess, Pocket98SensorStatus)
{
    install("QV-q98M", "Q98M", "QV-q98M", 167);
    const auto status = [&] {
        std::string log;
        const OposctlRun run = runLogged({"POSPrinter", "Q98M", "claim", "1000", "enable", "call", "DirectIO",
                                          "2100", "@0", "@s:", "release", "close"},
                                         log);
        EXPECT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
        for (const std::string& line : run.lines)
            if (line.rfind("call DirectIO ", 0) == 0) return line;
        return run.text();
    };
    EXPECT_EQ(status(), "call DirectIO rc=0 ext=0 arg2=0 arg3=\"\"");
    ASSERT_TRUE(devsim.type("sensor 2 on", "devsim sensor 2 on"));
    EXPECT_EQ(status(), "call DirectIO rc=0 ext=0 arg2=1 arg3=\"\"");
    ASSERT_TRUE(devsim.type("sensor 3 on", "devsim sensor 3 on"));
    EXPECT_EQ(status(), "call DirectIO rc=0 ext=0 arg2=-1 arg3=\"\"");
}

}   // namespace
