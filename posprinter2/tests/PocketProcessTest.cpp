// The compact families Pocket1 (with its 42-column mode), Pocket2, Pocket3 and Pocket98 as an
// application reaches them, each a process of its own: PrinterServiceB.so registered with regsvr,
// the logical device imported with reg, devsim's model on loopback with a person at its input, and
// oposctl driving the device: the receipt on every family, the setting written once with the
// model byte 1 and the printer's restart, nothing written by a second run; Pocket2's motion units
// with "OptionPaperIndex" 1, Pocket3's cut escape and Pocket98's sensor status.
#include "posprinter2/tests/CompactProcessFixture.h"

using namespace plat::opos;
using plat::testing::OposctlExit;
using plat::testing::OposctlRun;
using namespace posprinter2_family;

namespace {

// Pocket2 cuts as its cutter option says: bits 0 and 1, GS V.
const std::string kCutterByGsV = "\"OptionCutterCmdType\"=dword:00000003\r\n";

using PocketProcess = CompactProcess;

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
    receiptTwice(row.device, 1, row.record, row.fontB);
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

// A Pocket2 device whose key has no DeviceID cannot tell its printer from another: the enabling
// is refused with 10003 and a reason naming the missing value, not an enable that answers 0
// followed by prints that answer 10019.
TEST_F(PocketProcess, Pocket2WithoutDeviceIdIsRefusedAtTheEnabling)
{
    installValues("QV-q72", "Q72NoId", "\"DeviceName\"=\"QV-q72\"\r\n" + kCutterByGsV);
    expectWrongPrinter("Q72NoId", false, "the logical device has no DeviceID; the printer reports model id 161");
}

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
    const std::optional<devsim::Bitmap> picture = page(1);
    ASSERT_TRUE(picture) << "the cut ends the page: " << log;
    EXPECT_GE(pageRowOf(*picture, devsim::renderTextLine("Receipt line 1")), 0) << log;
}

// Pocket98's DirectIO 2100: 0 with both sensors off, 1 once sensor 2 is on, -1 once sensor 3 is.
TEST_F(PocketProcess, Pocket98SensorStatus)
{
    install("QV-q98M", "Q98M", "QV-q98M", 167);
    expectSensorStatus("Q98M");
}

}   // namespace
