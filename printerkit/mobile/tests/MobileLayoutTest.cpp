// The mobile families' layout helpers of both services: number lists read strictly, the unit
// conversions and their rounding, the layout list of the set-layout DirectIO, the receipt layout
// rules of each family, the layout command, the layout reply, the battery tables and the ruled-line
// fitting, each as a table of cases.
#include "printerkit/mobile/MobileLayout.h"
#include "printerkit/parts/CPtrMisc.h"

#include <gtest/gtest.h>

#include <vector>

namespace printerkit::mobile {
namespace {

CStringEx bytesOf(const std::string& s)
{
    CStringEx out;
    for (char c : s) out.push_back(static_cast<BYTE>(c));
    return out;
}

TEST(MobileLayoutTest, SplitNumberListCountsStoresAndRefusesWhatIsNoNumber)
{
    struct Row {
        int line;
        const char* text;
        LONG capacity;
        LONG result;
        std::vector<LONG> stored;   // empty: nothing stored
    };
    const Row rows[] = {
        {__LINE__, "1,2,3", 3, 4, {}},                                 // too small: the count only
        {__LINE__, "1,2,3", 4, 4, {1, 2, 3, 0}},                       // the terminating 0
        {__LINE__, "-5,+7,2147483647,-2147483648", 5, 5, {-5, 7, 2147483647, -2147483647 - 1, 0}},
        {__LINE__, "abc", 8, 0, {}},                                   // no longer read as 0
        {__LINE__, "1,,2", 8, 0, {}},                                  // an empty field
        {__LINE__, "1, 2", 8, 0, {}},                                  // a blank
        {__LINE__, "12x", 8, 0, {}},
        {__LINE__, "2147483648", 8, 0, {}},                            // overflow
        {__LINE__, "-2147483649", 8, 0, {}},
        {__LINE__, "-", 8, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.text);
        std::vector<LONG> values(8, 99);
        EXPECT_EQ(SplitNumberList(row.text, ',', values.data(), row.capacity), row.result);
        if (row.stored.empty())
            EXPECT_EQ(values, std::vector<LONG>(8, 99));
        else
            EXPECT_EQ(std::vector<LONG>(values.begin(), values.begin() + static_cast<long>(row.stored.size())),
                      row.stored);
    }
}

TEST(MobileLayoutTest, LengthsToTenthsRoundUp)
{
    struct Row {
        LONG value, expected;
    };
    // 0.01 mm to tenths: up for positive values, toward zero otherwise.
    for (const Row& row : {Row{1, 1}, Row{15, 2}, Row{0, 0}, Row{-5, 0}, Row{-15, -1}, Row{8000, 800}})
        EXPECT_EQ(UnitsToTenths(row.value, kMapMetric, 203), row.expected) << row.value;
    // Dots go through 0.01 mm: 203 dots are 25.4 mm, 254 tenths.
    EXPECT_EQ(UnitsToTenths(203, kMapDots, 203), 254);
    // The reply in tenths back to 0.01 mm, and in dots to dots.
    EXPECT_EQ(ReplyToUnits(300, false, kMapMetric, 203), 3000);
    EXPECT_EQ(ReplyToUnits(254, false, kMapDots, 203), 203);
    EXPECT_EQ(ReplyToUnits(576, true, kMapDots, 203), 576);
}

TEST(MobileLayoutTest, F17ReceiptLayoutRules)
{
    struct Row {
        int line;
        PaperLayoutInfo layout;
        LONG result;
    };
    const Row rows[] = {
        {__LINE__, {48, 0, 0, 0, 0, 0, 800, 576}, 0},
        {__LINE__, {48, 0, 0, 0, 0, 0, 80, 576}, 106},        // paper width 80 tenths
        {__LINE__, {48, 1, 0, 0, 0, 0, 800, 576}, 106},       // plain paper has no layout values
        {__LINE__, {51, 0, 0, 0, 0, 0, 800, 576}, 106},       // value 2 at least value 3 + 20
        {__LINE__, {51, 300, 40, 0, 0, 0, 800, 576}, 0},
        {__LINE__, {51, 300, -20, -50, 0, 0, 800, 576}, 0},   // 50 > 20 + 20, 300 > 50
        {__LINE__, {51, 300, -20, -40, 0, 0, 800, 576}, 106},  // 40 is not greater than 40
        {__LINE__, {51, 200, -20, -30, 0, 0, 800, 576}, 106},  // 30 is not greater than 40
        {__LINE__, {51, 0, -20, -50, 0, 0, 800, 576}, 0},     // value 1 may be 0
        {__LINE__, {51, 283, 40, 0, 0, 0, 800, 576}, 106},    // value 1 from 284
        {__LINE__, {51, 1551, 40, 0, 0, 0, 800, 576}, 106},   // to 1550
        {__LINE__, {51, 300, 3001, 0, 0, 0, 800, 576}, 106},
        {__LINE__, {51, 300, -99, -150, 0, 0, 800, 576}, 106},
        {__LINE__, {51, 300, 40, -174, 0, 0, 800, 576}, 106},
        {__LINE__, {51, 300, 40, -10, 0, 0, 800, 576}, 0},    // 40 + 10 > 20, 300 > 50
        {__LINE__, {51, 40, 40, -10, 0, 0, 800, 576}, 106},   // value 1 not greater than 50 (and below 284)
        {__LINE__, {51, 300, 10, -5, 0, 0, 800, 576}, 106},   // 15 is not more than 20
        {__LINE__, {51, 300, 40, 0, 1, 0, 800, 576}, 106},    // value 4 must be 0
        {__LINE__, {51, 300, 40, 0, 0, 0, 580, 576}, 106},
        {__LINE__, {49, 0, 0, 0, 0, 0, 800, 576}, 106},       // labels are not the receipt models'
        {__LINE__, {50, 0, 0, 0, 0, 0, 800, 576}, 106},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ValidateReceiptPaperLayout(&row.layout, kF17ReceiptLayoutRules, false), row.result)
            << "row at line " << row.line;
        EXPECT_EQ(ValidateReceiptPaperLayout(&row.layout, kF17ReceiptLayoutRules, true), row.result)
            << "row at line " << row.line;
    }
    EXPECT_EQ(ValidateReceiptPaperLayout(nullptr, kF17ReceiptLayoutRules, false), 106);
}

// The second service's F172 rules: value 1 up to 3100, the floors of values 2 and 3 by the cutter,
// a negative value 2 with a value 3 of 0 or more taken, the strict gap, 58 mm only with a cutter.
TEST(MobileLayoutTest, F172ReceiptLayoutRulesByTheCutter)
{
    struct Row {
        int line;
        PaperLayoutInfo layout;
        LONG withoutCutter, withCutter;
    };
    const Row rows[] = {
        {__LINE__, {48, 0, 0, 0, 0, 0, 800, 576}, 0, 0},
        {__LINE__, {48, 0, 0, 0, 0, 0, 580, 576}, 106, 0},       // 58 mm only with a cutter
        {__LINE__, {48, 0, 0, 0, 0, 0, 80, 576}, 106, 106},
        {__LINE__, {51, 0, 100, 80, 0, 0, 800, 576}, 106, 106},  // value 3 to 50
        {__LINE__, {51, 0, 70, 50, 0, 0, 800, 576}, 106, 106},   // 70 is not more than 50 + 20
        {__LINE__, {51, 0, 71, 50, 0, 0, 800, 576}, 0, 0},
        {__LINE__, {51, 0, -30, -60, 0, 0, 800, 576}, 0, 0},     // 60 > 30 + 20
        {__LINE__, {51, 300, -30, -60, 0, 0, 800, 576}, 0, 0},   // and 300 > 60
        {__LINE__, {51, 0, -30, -50, 0, 0, 800, 576}, 106, 106},
        {__LINE__, {51, 0, -30, 10, 0, 0, 800, 576}, 0, 0},      // a negative value 2 alone
        {__LINE__, {51, 3100, 40, 0, 0, 0, 800, 576}, 0, 0},     // value 1 to 3100
        {__LINE__, {51, 3101, 40, 0, 0, 0, 800, 576}, 106, 106},
        {__LINE__, {51, 283, 40, 0, 0, 0, 800, 576}, 106, 106},
        {__LINE__, {51, 0, -72, -100, 0, 0, 800, 576}, 0, 106},  // value 2 from -72, -56 with a cutter
        {__LINE__, {51, 0, -56, -100, 0, 0, 580, 576}, 106, 0},
        {__LINE__, {51, 0, -73, -100, 0, 0, 800, 576}, 106, 106},
        {__LINE__, {51, 0, 0, -153, 0, 0, 800, 576}, 0, 106},    // value 3 from -153, -137 with a cutter
        {__LINE__, {51, 0, 0, -137, 0, 0, 800, 576}, 0, 0},
        {__LINE__, {51, 0, 0, -154, 0, 0, 800, 576}, 106, 106},
        {__LINE__, {51, 0, 100, 51, 0, 0, 800, 576}, 106, 106},  // value 3 to 50
        {__LINE__, {51, 0, 100, 0, 0, 1, 800, 576}, 106, 106},   // value 5 is 0
        {__LINE__, {49, 0, 0, 0, 0, 0, 800, 576}, 106, 106},     // no labels
        {__LINE__, {50, 0, 0, 0, 0, 0, 580, 576}, 106, 106},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        EXPECT_EQ(ValidateReceiptPaperLayout(&row.layout, kF172ReceiptLayoutRules, false), row.withoutCutter);
        EXPECT_EQ(ValidateReceiptPaperLayout(&row.layout, kF172ReceiptLayoutRules, true), row.withCutter);
    }
    EXPECT_EQ(ValidateReceiptPaperLayout(nullptr, kF172ReceiptLayoutRules, true), 106);
    // The first service's F47 takes only 58 mm, its F17 only 80 mm, cutter or not.
    const PaperLayoutInfo narrow{48, 0, 0, 0, 0, 0, 580, 384};
    EXPECT_EQ(ValidateReceiptPaperLayout(&narrow, kF47ReceiptLayoutRules, false), 0);
    EXPECT_EQ(ValidateReceiptPaperLayout(&narrow, kF17ReceiptLayoutRules, true), 106);
}

TEST(MobileLayoutTest, LayoutListTakesSevenWholeNumbersInTheMapMode)
{
    struct Row {
        int line;
        const char* text;
        LONG mapMode;
        bool taken;
        PaperLayoutInfo expected;
    };
    const Row rows[] = {
        {__LINE__, "48,0,0,0,0,0,8000", kMapMetric, true, {48, 0, 0, 0, 0, 0, 800, 576}},
        {__LINE__, "48,0,0,0,0,0,800", kMapMetric, true, {48, 0, 0, 0, 0, 0, 80, 576}},   // 8 mm
        {__LINE__, "51,3000,400,0,0,0,8000", kMapMetric, true, {51, 300, 40, 0, 0, 0, 800, 576}},
        {__LINE__, "51,0,-55,55,0,0,8000", kMapMetric, true, {51, 0, -5, 6, 0, 0, 800, 576}},   // down, up
        {__LINE__, "51,0,203,0,0,0,8000", kMapDots, true, {51, 0, 254, 0, 0, 0, 10010, 576}},   // dots
        {__LINE__, "48,0,0,0,0,8000", kMapMetric, false, {}},          // six numbers
        {__LINE__, "48,0,0,0,0,0,0,8000", kMapMetric, false, {}},      // eight
        {__LINE__, "48,0,0,0,0,0,80mm", kMapMetric, false, {}},        // not a whole decimal
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.text);
        PaperLayoutInfo record{49, 1, 1, 1, 1, 1, 1, 1};
        const PaperLayoutInfo before = record;
        EXPECT_EQ(ReadPaperLayoutList(row.text, row.mapMode, 203, false, &record), row.taken);
        const PaperLayoutInfo& want = row.taken ? row.expected : before;
        EXPECT_EQ(FormatPaperLayout(record), FormatPaperLayout(want));
        EXPECT_EQ(record.printWidth, want.printWidth);
    }
    PaperLayoutInfo truncated;
    ASSERT_TRUE(ReadPaperLayoutList("49,88,0,0,0,0,5800", kMapMetric, 203, true, &truncated));
    EXPECT_EQ(truncated.distance1, 8);
}

TEST(MobileLayoutTest, LayoutCommandPrintWidthAndRequest)
{
    CStringEx out = bytesOf("x");
    const PaperLayoutInfo marks{51, 300, 40, 0, 0, 0, 800, 576};
    MakePaperLayout(out, &marks);
    EXPECT_EQ(out, bytesOf(std::string("\x1C\x28\x4C\x13") + '\0' + "\x21\x33" + "300;40;0;0;0;800;" + "\x1D\x57\x40\x02"));
    MakePaperLayout(out, nullptr);
    EXPECT_TRUE(out.empty());
    MakePaperLayoutRequest(out, 0);
    EXPECT_EQ(out, bytesOf(std::string("\x1C\x28\x4C\x02") + '\0' + "\x22\x40"));
    MakePaperLayoutRequest(out, 1);
    EXPECT_EQ(out.back(), 0x50);
    struct Row {
        LONG kind, dots;
    };
    for (const Row& row : {Row{48, 576}, Row{51, 576}, Row{49, 0}, Row{50, 0}, Row{52, 0}})
        EXPECT_EQ(GetPrintWidthDots(row.kind), row.dots) << row.kind;
    EXPECT_EQ(GetPrintWidthDots(51, 546), 546);
}

TEST(MobileLayoutTest, LabelLengthsTruncateAndRepliesGoThroughDots)
{
    struct Row {
        LONG value, mapMode, truncated, roundedUp;
    };
    // 88 hundredths are 7 dots, back 88: 8 tenths for the label models, 9 for the receipt models.
    const Row rows[] = {{88, kMapMetric, 8, 9}, {5080, kMapMetric, 508, 508}, {5800, kMapMetric, 579, 580},
                        {-88, kMapMetric, -8, -8}, {203, kMapDots, 254, 254}, {8, kMapDots, 10, 11}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.value << " in MapMode " << row.mapMode);
        EXPECT_EQ(UnitsToTenthsTruncated(row.value, row.mapMode, 203), row.truncated);
        EXPECT_EQ(UnitsToTenths(row.value, row.mapMode, 203), row.roundedUp);
    }
    // Without the MapMode-4 shortcut a reply in tenths goes through dots.
    EXPECT_EQ(ReplyToUnits(1000, false, kMapMetric, 203, false), 9998);
    EXPECT_EQ(ReplyToUnits(1000, false, kMapMetric, 203, true), 10000);
}

TEST(MobileLayoutTest, LabelLayoutRules)
{
    struct Row {
        int line;
        PaperLayoutInfo layout;
        LONG result;
    };
    const Row rows[] = {
        {__LINE__, {48, 0, 0, 0, 0, 0, 580, 0}, 0},
        {__LINE__, {48, 0, 0, 0, 0, 0, 800, 0}, 106},     // 80 mm: the receipt models' width only
        {__LINE__, {48, 0, 0, 0, 0, 0, 289, 0}, 106},     // 29 to 60 mm
        {__LINE__, {48, 0, 0, 0, 0, 0, 290, 0}, 0},
        {__LINE__, {48, 0, 0, 0, 0, 0, 601, 0}, 106},
        {__LINE__, {49, 500, 100, 30, 0, -15, 580, 0}, 0},
        {__LINE__, {49, 500, 100, 30, 0, -16, 580, 0}, 106},   // E from -15
        {__LINE__, {49, 500, 100, 30, 0, 1, 580, 0}, 106},     // to 0
        {__LINE__, {49, 500, 100, 30, 1, 0, 580, 0}, 106},     // D is 0
        {__LINE__, {49, 500, 100, 51, 0, 0, 580, 0}, 106},     // C to 50
        {__LINE__, {49, 130, 100, 30, 0, 0, 580, 0}, 106},     // L from 284
        {__LINE__, {49, 300, 280, 30, 0, 0, 580, 0}, 106},     // L > B + C
        {__LINE__, {49, 0, 1500, 50, 0, 0, 580, 0}, 0},        // L 0: no length rule
        {__LINE__, {50, 500, -15, 20, 10, 5, 580, 0}, 0},
        {__LINE__, {50, 500, -16, 20, 10, 5, 580, 0}, 106},    // B from -15
        {__LINE__, {50, 500, 100, 5, 10, 5, 580, 0}, 106},     // C >= D
        {__LINE__, {50, 500, 100, 20, 4, 5, 580, 0}, 106},     // E >= 0: D >= E
        {__LINE__, {50, 320, 300, 20, 10, -5, 580, 0}, 106},   // E < 0: L > |B| + |D| + C
        {__LINE__, {50, 331, 300, 20, 10, -5, 580, 0}, 0},
        {__LINE__, {50, 290, 270, 20, 10, 5, 580, 0}, 106},    // E >= 0: L > |B| + C
        {__LINE__, {51, 300, -20, -50, 0, 0, 580, 0}, 0},
        {__LINE__, {51, 300, -151, -200, 0, 0, 580, 0}, 106},  // B from -150
        {__LINE__, {51, 300, -100, -291, 0, 0, 580, 0}, 106},  // C from -290
        {__LINE__, {51, 300, 1500, 0, 0, 0, 580, 0}, 106},     // L >= B
        {__LINE__, {51, 1550, 1500, 0, 0, 0, 580, 0}, 0},
        {__LINE__, {52, 0, 0, 0, 0, 0, 580, 0}, 106},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ValidateLabelPaperLayout(&row.layout), row.result) << "row at line " << row.line;
    EXPECT_EQ(ValidateLabelPaperLayout(nullptr), 106);
}

TEST(MobileLayoutTest, LayoutReplyIsReadOnlyWhenWhole)
{
    const std::string us = "\x1F";
    struct Row {
        int line;
        std::string reply;
        LONG mapMode;
        bool used, inDots;
        PaperLayoutInfo expected;
    };
    const PaperLayoutInfo fresh{};
    const Row rows[] = {
        {__LINE__, "7K40" + us + "3" + us + "300" + us + "40" + us + "0" + us + "0" + us + "0" + us + "800" + '\0',
         kMapMetric, true, false, {51, 3000, 400, 0, 0, 0, 8000, 576}},
        {__LINE__, "7K80" + us + "0" + us + "0" + us + "0" + us + "0" + us + "0" + us + "0" + us + "576" + '\0',
         kMapDots, true, true, {48, 0, 0, 0, 0, 0, 576, 576}},
        {__LINE__, "7K40" + us + "3" + us + "-20" + us + "x" + us + "0" + us + "0" + us + "0" + us + "800" + '\0',
         kMapMetric, false, false, fresh},                         // a field that is no number
        {__LINE__, "7K40" + us + "3" + us + "300" + us + "40" + '\0', kMapMetric, false, false, fresh},   // short
        {__LINE__, "7K40" + us + "9" + us + "0" + us + "0" + us + "0" + us + "0" + us + "0" + us + "800" + '\0',
         kMapMetric, false, false, fresh},                         // no kind digit
        {__LINE__, std::string("1234"), kMapMetric, false, false, fresh},   // not a layout reply
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        PaperLayoutInfo record;
        bool inDots = true;
        EXPECT_EQ(ParsePaperLayoutReply(bytesOf(row.reply), row.mapMode, 203, &record, &inDots), row.used);
        EXPECT_EQ(inDots, row.inDots);
        EXPECT_EQ(FormatPaperLayout(record), FormatPaperLayout(row.expected));
    }
    EXPECT_EQ(FormatPaperLayout(fresh), "48,0,0,0,0,0,800");
}

TEST(MobileLayoutTest, BatteryBitsByBothTables)
{
    struct Row {
        char level;
        LONG plain, alt;
    };
    const Row rows[] = {{'0', 0x02, 0x02}, {'1', 0x04, 0x02}, {'2', 0x20, 0x04}, {'3', 0x40, 0x20},
                        {'4', 0x08, 0x40}, {'5', 0x80, 0x08}, {'6', 0x10, 0x10}, {'7', 0, 0}, {'/', 0, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(MapBatteryLevel(static_cast<BYTE>(row.level), 0), row.plain) << row.level;
        EXPECT_EQ(MapBatteryLevelAlt(static_cast<BYTE>(row.level), 0), row.alt) << row.level;
    }
    LONG bits = -1;
    ASSERT_TRUE(BatteryStatusBits(bytesOf(std::string("7E13") + '\0'), false, &bits));
    EXPECT_EQ(bits, 0x240);
    ASSERT_TRUE(BatteryStatusBits(bytesOf(std::string("7E13") + '\0'), true, &bits));
    EXPECT_EQ(bits, 0x220);
    ASSERT_TRUE(BatteryStatusBits(bytesOf(std::string("7E06") + '\0'), false, &bits));
    EXPECT_EQ(bits, 0x110);
    ASSERT_TRUE(BatteryStatusBits(bytesOf(std::string("7E93") + '\0'), false, &bits));
    EXPECT_EQ(bits, 0x40);   // an unknown charger adds nothing
    EXPECT_FALSE(BatteryStatusBits(bytesOf("7E13"), false, &bits));   // four bytes
    EXPECT_EQ(bits, 0);
}

TEST(MobileLayoutTest, RuledLinesKeptInsideTheirArea)
{
    struct Row {
        int line;
        LONG kind, exponent, direction;
        DotQuad line_, area, expected;
    };
    const Row rows[] = {
        {__LINE__, 650, 2, 1, {10, 49, 90, 49}, {0, 0, 100, 50}, {10, 46, 90, 46}},     // thickness 4 up from the bottom
        {__LINE__, 650, 2, 1, {0, 49, 80, 49}, {10, 20, 100, 50}, {10, 66, 90, 66}},    // the bottom is 20 + 50
        {__LINE__, 650, 2, 1, {10, 10, 90, 10}, {0, 0, 100, 50}, {10, 10, 90, 10}},     // room enough
        {__LINE__, 650, 3, 1, {90, 2, 10, 2}, {0, 0, 100, 50}, {90, 7, 10, 7}},         // leftwards: from the top
        {__LINE__, 650, 2, 1, {98, 0, 98, 40}, {0, 0, 100, 50}, {96, 0, 96, 40}},       // downwards: from the right
        {__LINE__, 650, 2, 1, {1, 40, 1, 0}, {0, 0, 100, 50}, {3, 40, 3, 0}},           // upwards: from the left
        {__LINE__, 651, 2, 1, {10, 10, 30, 0}, {5, 5, 100, 50}, {15, 15, 45, 15}},      // relative to the first point
        {__LINE__, 652, 2, 1, {10, 10, 30, 0}, {5, 5, 100, 50}, {15, 15, 0, 0}},
        {__LINE__, 651, 2, 2, {10, 20, 30, 0}, {0, 0, 100, 50}, {20, 10, 20, 40}},      // x and y exchanged
    };
    for (const Row& row : rows) {
        DotQuad l = row.line_;
        FitRuledLineToArea(row.kind, row.exponent, l, row.area, row.direction);
        EXPECT_EQ(l, row.expected) << "row at line " << row.line;
    }
}

}   // namespace
}   // namespace printerkit::mobile
