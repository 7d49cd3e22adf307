// The operation-check page's pieces without a host: the column keys of test printing, the device
// test list, the key classes of the buzzer and customer display, and what the print testers ask of
// the printer-test engine and of the picture library.
#include "pages/OpCheckPage/OperationCheckView.h"
#include "pages/common/testing/PageHost.h"
#include "pages/OpCheckPage/ScannerTester.h"
#include "pages/common/DeviceKeys.h"

#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IQVComm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

using namespace opcheck;

// The paper code selects the width name, 6 giving 80mm and 4 giving 69_5mm, while code 0 falls
// back on the default width or on none. The resolution is added only where dpiMultiple is true, so
// the 203 row has no suffix. Slip paper keeps its own name even with a default width of 80mm.
TEST(OpCheckColumnKey, FollowsPaperEmulationAndResolution)
{
    struct Row {
        int paper, emulation, resolution;
        const char* defaultWidth;
        bool dpiMultiple;
        const char* key;
    } rows[] = {
        {6, 0, 180, "", true, "PaperWidth/80mm_180/Standard/Column"},
        {4, 1, 203, "", false, "PaperWidth/69_5mm/Emulation/Column"},
        {0, 0, 180, "80mm", false, "PaperWidth/80mm/Standard/Column"},
        {0, 0, 180, "", false, "PaperWidth/Standard/Column"},
        {0, 0, 180, "", true, "PaperWidth_180/Standard/Column"},
        {100, 0, 180, "80mm", false, "PaperWidth/Slip/Standard/Column"},
        {102, 1, 180, "", false, "PaperWidth/Endorsement/Emulation/Column"},
    };
    // The paper code is added to the failure message because the rows share one assertion.
    for (const Row& r : rows)
        EXPECT_EQ(ColumnKey(r.paper, r.emulation, r.resolution, r.defaultWidth, r.dpiMultiple), r.key)
            << r.paper;
}

// Pins the key paths and the mapping between texts and numbers. The two keys treat unknown text
// differently: the buzzer gives -1, the display gives 0.
TEST(OpCheckKeys, BuzzerSelectAndDisplayConnection)
{
    JSONKey::Setting::Buzzer::Select select;
    JSONKey::Setting::CustomerDisplay::KDConnection display;
    std::string text;
    select.GetKeyPath(text);
    EXPECT_EQ(text, "Setting/Buzzer/Select");
    display.GetKeyPath(text);
    EXPECT_EQ(text, "Setting/CustomerDisplay/KDConnection");
    EXPECT_EQ(select.FromText("Invalid"), 0);
    EXPECT_EQ(select.FromText("Valid"), 1);
    EXPECT_EQ(select.FromText("InternalBuzzer"), 2);
    // The match is case-sensitive, so the lower-case form counts as unknown.
    EXPECT_EQ(select.FromText("valid"), -1);
    // text still holds the display's key path here, so the empty result shows that ToText
    // overwrites it for a number without a text.
    select.ToText(3, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(display.FromText("Connected"), 1);
    EXPECT_EQ(display.FromText("Other"), 0);
    display.ToText(2, text);
    EXPECT_EQ(text, "");
    display.GetDefaultText(text);
    EXPECT_EQ(text, "NotConnected");
}

// Both masks contain 0x40 and add one bit of their own, 0x02 for connected and 0x01 for data. 0x43
// therefore satisfies both, 0x42 the first alone, and 0x40 neither.
TEST(OpCheckScanner, StatusBitsAndReceivedText)
{
    EXPECT_TRUE(ScannerConnected(0x43) && ScannerDataReady(0x43));
    EXPECT_TRUE(ScannerConnected(0x42) && !ScannerDataReady(0x42));
    EXPECT_FALSE(ScannerConnected(0x40) || ScannerDataReady(0x40));
    EXPECT_EQ(ScannedText({'A', 'B', 0x0D, 'C', 'D'}), u"AB\r\nCD");
    EXPECT_EQ(ScannedText({'A', 0x00, 'B'}), u"A");
    // 0xFF cannot occur in UTF-8, so it is decoded to the replacement character instead of being
    // dropped.
    EXPECT_EQ(ScannedText({'A', 0xFF}), u"A\uFFFD");
}

// The printer-test engine as the tester calls it: one word per call.
class RecordingTest final : public IPrinterTestManager {
public:
    // The order matters: the tests compare the whole list, so an extra, missing or swapped call
    // fails.
    std::vector<std::string> calls;
    void ClearBuffer() override { calls.push_back("clear"); }
    // Returns 1, the value of kDone, so that the tester under test sees a successful print.
    int PrintBuffer(int trailer) override
    {
        calls.push_back("print " + std::to_string(trailer));
        return 1;
    }
    // Leaves no entry in calls, so a test that compares the list does not notice this call;
    // AddCharacterTable is silent too.
    void AppendBytes(const BYTE*, DWORD) override {}
    void AddDateTime(int, int) override { calls.push_back("datetime"); }
    void AddRollingPattern(int font, int columns, int lines) override
    {
        calls.push_back("font " + std::to_string(font) + " " + std::to_string(columns) + "x" +
                        std::to_string(lines));
    }
    void AddCharacterTable(int) override {}
    // Records the width and drops the second argument, so the tests say nothing about the height.
    void AddGraphicPattern(int width, int) override { calls.push_back("pattern " + std::to_string(width)); }
    void AddBarcodeSample() override { calls.push_back("barcode"); }
    void AddSwitchCommand(int on) override { calls.push_back("control " + std::to_string(on)); }
    int SendTestPrint(int, int) override { return 1; }
    int PrintCharacterTest(int, int) override { return 1; }
    int KickDrawer(int) override { return 1; }
    int SoundBuzzer(int, int) override { return 1; }
    int ResetStep(int) override { return 1; }
};

// The model database: texts by path and numbers by entry.
using TableModel = pagehost::ModelTable;

// The receipt gets the graphic pattern, five lines per font and a barcode; slip and endorsement
// get two lines per font and neither extra. The endorsement also has a control call before its
// fonts.
TEST(OpCheckBasicPrint, ReceiptSlipAndEndorsement)
{
    TableModel model;
    // The slip has no FontB entry and the endorsement has no entry at all, hence the 0 columns
    // expected for them below.
    model.keys = {{"PaperWidth/80mm/Standard/Column/FontA", "48"},
                   {"PaperWidth/80mm/Standard/Column/FontB", "64"},
                   {"PaperWidth/Slip/Standard/Column/FontA", "60"}};
    // This number comes back as the pattern width in the receipt row.
    model.numbers = {{0x106, 576}};
    struct Row {
        int station, paper;
        std::vector<std::string> calls;
    } rows[] = {
        {kStationReceipt,
         6,
         {"clear", "pattern 576", "datetime", "font 0 48x5", "font 1 64x5", "barcode", "print 1"}},
        {kStationSlip, 100, {"clear", "datetime", "font 0 60x2", "font 1 0x2", "print 1"}},
        {kStationEndorsement, 102, {"clear", "datetime", "control 0", "font 0 0x2", "font 1 0x2", "print 1"}},
    };
    for (const Row& r : rows) {
        // A fresh engine for each row starts with an empty call list, so the rows cannot affect
        // each other.
        RecordingTest engine;
        CBasicPrintTester tester;
        tester.SetPrinterTest(&engine);
        tester.SetModelInfo(&model);
        const PrintTestParameters p{r.station, r.paper, 0, 180};
        ASSERT_EQ(tester.SetParameters(&p), 1);
        EXPECT_EQ(tester.Run(), 1);
        EXPECT_EQ(engine.calls, r.calls) << r.station;
    }
    // With no engine or model set, Run must report the missing manager instead of using a null
    // pointer.
    CBasicPrintTester none;
    EXPECT_EQ(none.Run(), kNoManager);
}

// A port that takes every byte and keeps them.
class KeepingPort final : public IQVComm {
public:
    // Collects the output of successive writes in order, so a test can check the exact byte
    // stream.
    std::vector<BYTE> bytes;
    DWORD Read(BYTE*, DWORD, DWORD* got, DWORD) override
    {
        *got = 0;
        return 0;
    }
    DWORD Write(const BYTE* b, DWORD n, DWORD* put, DWORD) override
    {
        // Takes the full length and reports it through put, so the sender never sees a partial
        // write.
        bytes.insert(bytes.end(), b, b + n);
        *put = n;
        return 0;
    }
    DWORD Purge() override { return 0; }
    DWORD SetFlowCtrlForced(DWORD) override { return 0; }
    DWORD RecoverySending() override { return 0; }
};

// Loads the picture library from the build's binary folder and checks the bytes it sends to the
// port.
TEST(OpCheckLogoManager, PrintsEachLogoAndRefusesALibraryWithoutEveryEntryPoint)
{
    KeepingPort port;
    CPrintLogoManager slip(&port, POS_BIN_DIR, nullptr, nullptr, kStationSlip);
    ASSERT_TRUE(slip.Load());
    // An entry takes 16 bytes and begins with its two key characters; the rest stays zero. The
    // second entry therefore starts at offset 16.
    BYTE keys[2 * CPrintLogoManager::kEntrySize] = {'A', '1'};
    keys[CPrintLogoManager::kEntrySize] = 'B';
    keys[CPrintLogoManager::kEntrySize + 1] = '2';
    // A count of 0 is refused before anything is sent; the exact size checked below would
    // otherwise be larger.
    EXPECT_EQ(slip.PrintLogos(keys, 0, false), kNoObject);
    EXPECT_EQ(slip.PrintLogos(keys, 2, false), 1);
    // The blank graphic (264 bytes), then each logo followed by a form feed; no cut.
    ASSERT_EQ(port.bytes.size(), 264u + 2 * 12u);
    // The size was asserted first, so stepping 264 bytes in stays within the data. What remains is
    // 24 bytes, 12 per logo: eleven with the key characters inside, then the form feed 0x0C.
    const std::vector<BYTE> tail(port.bytes.begin() + 264, port.bytes.end());
    EXPECT_EQ(tail, (std::vector<BYTE>{0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 'A', '1', 1, 1, 0x0C,
                                       0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 'B', '2', 1, 1, 0x0C}));
    // After unloading, the same valid call must answer that no library is loaded.
    slip.Unload();
    EXPECT_EQ(slip.PrintLogos(keys, 2, false), kNoManager);

    // Uses a separate manager with another folder, so the earlier successful load has no influence
    // on this refusal.
    CPrintLogoManager lacking(&port, std::string(POS_BIN_DIR) + "/tests/picture-nosheet", nullptr, nullptr,
                              kStationReceipt);
    EXPECT_FALSE(lacking.Load());
}

}   // namespace
