// The operation-check page's pieces without a host: the column keys of test printing, the device
// test list, the key classes of the buzzer and customer display, and what the print testers ask of
// the printer-test engine and of the picture library.
#include "pages/OpCheckPage/OperationCheckView.h"
#include "pages/OpCheckPage/ScannerTester.h"
#include "pages/common/DeviceKeys.h"

#include <gtest/gtest.h>

namespace {

using namespace opcheck;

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
    for (const Row& r : rows)
        EXPECT_EQ(ColumnKey(r.paper, r.emulation, r.resolution, r.defaultWidth, r.dpiMultiple), r.key)
            << r.paper;
}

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
    EXPECT_EQ(select.FromText("valid"), -1);
    select.ToText(3, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(display.FromText("Connected"), 1);
    EXPECT_EQ(display.FromText("Other"), 0);
    display.ToText(2, text);
    EXPECT_EQ(text, "");
    display.GetDefaultText(text);
    EXPECT_EQ(text, "NotConnected");
}

TEST(OpCheckScanner, StatusBitsAndReceivedText)
{
    EXPECT_TRUE(ScannerConnected(0x43) && ScannerDataReady(0x43));
    EXPECT_TRUE(ScannerConnected(0x42) && !ScannerDataReady(0x42));
    EXPECT_FALSE(ScannerConnected(0x40) || ScannerDataReady(0x40));
    EXPECT_EQ(ScannedText({'A', 'B', 0x0D, 'C', 'D'}), u"AB\r\nCD");
    EXPECT_EQ(ScannedText({'A', 0x00, 'B'}), u"A");
    EXPECT_EQ(ScannedText({'A', 0xFF}), u"A\uFFFD");
}

}   // namespace
