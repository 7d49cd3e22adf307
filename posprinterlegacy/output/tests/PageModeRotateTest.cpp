// The page-mode and rotated-print parts over this service's store, text part and a builder that
// writes every command as its id and arguments ("[45 0 0 576 400]"): the page's state commands,
// lines, tabs, feeds and graphics, the print area's reset, the finished page; the rotated lines,
// their wrapping and feeds across the paper, the rotation and its flags, the rotated page.
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrPageMode.h"
#include "posprinterlegacy/output/CPtrRotate.h"
#include "posprinterlegacy/output/CPtrText.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace stid = printerkit::stid;

namespace {

using namespace plat::opos;
using posprinterlegacy::CPtrCommonProperty;
using posprinterlegacy::CPtrCommonRcmd;
using posprinterlegacy::CPtrPageMode;
using posprinterlegacy::CPtrRotate;
using posprinterlegacy::CPtrText;
using posshared::CStringEx;

// The store as the open leaves it, with the values a test gives it answered first.
struct ValueStore : CPtrCommonProperty {
    ValueStore() : CPtrCommonProperty(nullptr) { InitProperties(u""); }
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        auto it = values.find({id, station});
        return it != values.end() ? it->second : CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    }
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override
    {
        if (values.count({id, station})) values[{id, station}] = value;
        CPtrCommonProperty::SetPropertyNumber(id, value, station, internal);
    }
    std::map<std::pair<LONG, LONG>, LONG> values;
};

// Every command as "[id arg ...]", the arguments up to the last given one.
struct NamingRcmd : CPtrCommonRcmd {
    using CPtrCommonRcmd::CPtrCommonRcmd;
    CStringEx GetCommand(LONG id, LONG, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) override
    {
        const LONG p[] = {p1, p2, p3, p4, p5};
        int given = 5;
        while (given > 0 && p[given - 1] == -1) --given;
        std::string s = "[" + std::to_string(id);
        for (int i = 0; i < given; ++i) s += " " + std::to_string(p[i]);
        s += "]";
        return CStringEx(s.data(), static_cast<int>(s.size()));
    }
};

CStringEx bytes(const std::string& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }
std::string str(const CStringEx& s) { return std::string(s.begin(), s.end()); }

// The receipt of the test family: 576 dots, font 0 of 12 x 24 dots counted in dots, line spacing
// 30, page top offset 20; a page area of 576 x 400 dots on a page of 576 x 1600, left to right;
// bold and underline; a page length of 576 for sideways lines.
struct Parts {
    ValueStore store;
    printerkit::CPtrBaseProperty* holder = &store;
    NamingRcmd rcmd{&holder};
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    CPtrText text{&holder, &rcmdHolder};
    printerkit::CPtrText* textHolder = &text;
    CPtrPageMode page{0, &holder, &rcmdHolder, &textHolder};
    CPtrRotate rotate{0, &holder, &rcmdHolder, &textHolder};

    Parts()
    {
        for (auto [id, v] : std::initializer_list<std::pair<LONG, LONG>>{
                 {stid::LineWidthMax, 576},    {stid::FontCellWidth, 12}, {stid::FontCellHeight, 24},
                 {stid::FontCharType, 0},      {stid::FontWidthMax, 8},   {stid::FontHeightMax, 8},
                 {8506, 1},                    {8507, 1},                 {8508, 1},
                 {8514, 1},                    {stid::UnderlineMax, 2},   {stid::FontIndex, 0},
                 {stid::LfMin, 0},             {stid::Head, 0},           {8010, 30},
                 {8018, 30},                   {8017, 24},                {stid::BaseLine, 20},
                 {stid::PrintAreaX, 0},        {stid::PrintAreaY, 0},     {stid::PrintAreaWidth, 576},
                 {stid::PrintAreaHeight, 400}, {stid::PageAreaIndex, 0},  {8048, 1},
                 {8047, 0},                    {8050, 0},                 {stid::PageAreaX, 576},
                 {stid::PageAreaY, 1600},      {stid::HriFont, 0},        {stid::PageMax, 576},
                 {8015, 0},       {stid::HalfLineHeight, 0},   {stid::Paper, 0},   {8540, 0},
                 {stid::DpiX, 203}, {stid::DpiY, 203}})
            value(id, v);
    }
    void value(LONG id, LONG v, LONG station = 0) { store.values[{id, station}] = v; }
    std::string printPage()
    {
        CStringEx out;
        EXPECT_EQ(page.PrintPage(out), OPOS_SUCCESS);
        return str(out);
    }
    std::string flush()
    {
        CStringEx out;
        EXPECT_EQ(rotate.Flush(out), OPOS_SUCCESS);
        return str(out);
    }
};

// What the page begins with: select page mode, the area, direction 2 and a space (the page's start).
const std::string kSelect = "[44 0]";
const std::string kBegin = "[45 0 0 576 400][48 2] ";
// The state commands in front of the first content after a reset: GS M, quality, code table, font,
// the area, the direction, the vertical position (top offset 20 + 0 - 1).
const std::string kState = "[105 0][96 0][103 437][36 0][45 0 0 576 400][48 1][47 19]";

// The attributes all off: size, underline, bold.
const std::string kPlain = "[38 0 0 0 1 1][37 0 0 0 1 1][35 0 0 0 1 1]";
// The setting prefix of a rotated page: the station, the code table, font, GS M, quality, line
// spacing, colour.
const std::string kPrefix = "[51 -2][52][103 437][36 0][105 0][96 0][33 30 0][40 0]";

// Page text: each row's data added once to a fresh page, then the page printed.
TEST(LegacyPageMode, TextOnThePage)
{
    struct Row {
        const char* name;
        const char* data;
        std::function<void(Parts&)> setup;
        std::string page;
    };
    const Row rows[] = {
        /* 0 */ {"lines at the left, the first at PageModeHorizontalPosition; ESC|3lF three spacings; stamp and cut "
                 "leave nothing",
                 "AB\nCD\x1b|3lF" "E\x1b|sL\x1b|100P\n", nullptr,
                 kSelect + kBegin + kState + "[46 0]AB[31 30 1]CD[31 90 1]E[31 30 1][36 0][43]"},
        /* 1 */ {"the first line starts at the horizontal position", "AB\n", [](Parts& p) { p.value(8047, 100); },
                 kSelect + kBegin + kState + "[46 100]AB[31 30 1][36 0][43]"},
        /* 2 */ {"a centred line with a tab gets spaces in the tab font with the attributes off and back (the stop "
                 "at 96 from 12: 7 spaces), the line centred ((576 - 108) / 2)",
                 "\x1b|cAA\tB\n", nullptr,
                 kSelect + kBegin + kState + "[46 234]A[36 0]" + kPlain + "       [36 0]" + kPlain + "B[31 30 1][36 0][43]"},
        /* 3 */ {"ESC|0lF with a carriage-return feed: the line height after content, 0 without",
                 "A\x1b|0lF\x1b|0lF", [](Parts& p) { p.value(stid::LfMin, 1); },
                 kSelect + kBegin + kState + "[46 0]A[31 24 1][31 0 1][36 0][43]"},
        /* 4 */ {"a line below the area is left out, the next one too", "A\nB\nC\n", [](Parts& p) { p.value(stid::PrintAreaHeight, 40); },
                 kSelect + "[45 0 0 576 40][48 2] [105 0][96 0][103 437][36 0][45 0 0 576 40][48 1][47 19][46 0]A[31 30 1]"
                 "[36 0][43]"},
        /* 5 */ {"a double-height character feeds its extra height in front of its line", "\x1b|3CA\n", nullptr,
                 kSelect + kBegin + kState + "[31 20 1][46 0][38 0 0 0 2 1]A[31 34 1][36 0][38 0 0 0 1 1][43]"},
        /* 6 */ {"a zero area makes text a no-op and the page empty", "A\n",
                 [](Parts& p) { p.value(stid::PrintAreaWidth, 0); }, ""},
        /* 7 */ {"a tab first in a bold line starts it at the horizontal position (the bold command in front has no "
                 "width), so the line gets no position command of its own",
                 "\x1b|bC\tAB\n", [](Parts& p) { p.value(8047, 100); },
                 kSelect + kBegin + kState + "[35 0 1 0 1 1][106]AB[31 30 1][36 0][35 0 0 0 1 1][43]"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Parts p;
        if (rows[i].setup) rows[i].setup(p);
        ASSERT_EQ(p.page.SetPageModeControl(1), OPOS_SUCCESS);
        EXPECT_EQ(p.page.AddText(bytes(rows[i].data)), OPOS_SUCCESS) << i;
        EXPECT_EQ(p.printPage(), rows[i].page) << "row " << i << ": " << rows[i].name;
    }
}

// Sideways text: each row's data added once to a fresh rotation of 257, then the rotated page;
// the text part has counted the characters placed.
TEST(LegacyRotate, TextOnTheRotatedPage)
{
    struct Row {
        const char* name;
        const char* data;
        std::function<void(Parts&)> setup;
        std::string page;
        LONG characters;
    };
    const Row rows[] = {
        /* 0 */ {"lines along the paper, each ending with a feed across it; ESC|2lF two spacings", "AB\nCD\x1b|2lF" "E\n", nullptr,
                 "[42 257 24]" + kPrefix + "AB[31 30 0][31 0 0]CD[31 60 0][31 0 0]E[31 30 0][31 0 0][36 0][43]", 5},
        /* 1 */ {"a line longer than the page length wraps", "ABCD", [](Parts& p) { p.value(stid::PageMax, 36); },
                 "[42 257 36]" + kPrefix + "ABC[31 30 0][31 0 0]D[36 0][43]", 4},
        /* 2 */ {"a double-height first line puts the offset 20 in front of all lines; the next line gets the "
                 "height above its shift at its start", "\x1b|3CA\nB\n", nullptr,
                 "[42 257 12]" + kPrefix +
                     "[31 20 0][38 0 0 0 2 1]A[31 34 0][31 20 0]B[31 34 0][31 0 0][36 0][38 0 0 0 1 1][43]", 2},
        /* 3 */ {"feeds only: nothing to print", "\n\n", nullptr, "", 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Parts p;
        if (rows[i].setup) rows[i].setup(p);
        p.rotate.SetRotation(257);
        EXPECT_EQ(p.rotate.AddText(bytes(rows[i].data)), OPOS_SUCCESS) << i;
        EXPECT_EQ(p.text.GetCounters().Characters, rows[i].characters) << "row " << i << ": " << rows[i].name;
        EXPECT_EQ(p.flush(), rows[i].page) << "row " << i << ": " << rows[i].name;
    }
}

// The page's life: entering twice keeps the page, the largest area begins it again, another area
// is cleared on it, graphics are placed or refused whole, leaving empties it.
TEST(LegacyPageMode, PageControlAreaAndGraphics)
{
    Parts p;
    EXPECT_EQ(p.page.AddText(bytes("A\n")), OPOS_E_ILLEGAL) << "not in page mode";
    EXPECT_EQ(p.page.AddGraphic(bytes("<G>"), 10, 10, -1), OPOS_E_ILLEGAL);
    ASSERT_EQ(p.page.SetPageModeControl(1), OPOS_SUCCESS);
    EXPECT_EQ(p.page.IsActive(), 1);
    ASSERT_EQ(p.page.AddText(bytes("A\n")), OPOS_SUCCESS);
    p.page.SetPageModeControl(1);
    EXPECT_NE(p.printPage().find("A[31 30 1]"), std::string::npos) << "entering again keeps the page";

    // Another area: its command and CAN go on the page; the largest area begins the page again.
    p.value(stid::PrintAreaX, 8);
    p.value(stid::PrintAreaWidth, 200);
    p.page.ApplyPrintArea();
    EXPECT_NE(p.printPage().find("A[31 30 1][36 0][45 8 0 200 400][49]"), std::string::npos) << p.printPage();
    p.value(stid::PrintAreaX, 0);
    p.value(stid::PrintAreaWidth, 576);
    p.value(stid::PrintAreaHeight, 1600);
    p.page.ApplyPrintArea();
    // Nothing was sent since the page began: the area and the page's start follow again.
    EXPECT_EQ(p.printPage(), kSelect + "[45 0 0 576 1600][48 2] [45 0 0 576 1600][48 2] [43]");
    p.value(stid::PrintAreaHeight, 400);

    // Graphics: the state commands, then the bytes; one the area cannot hold adds nothing.
    struct Row {
        const char* name;
        LONG width, height, alignment, result;
    };
    const Row rows[] = {
        /* 0 */ {"as high as the area below the vertical position", 100, 400, -1, OPOS_SUCCESS},
        /* 1 */ {"higher", 100, 401, -2, OPOS_EPTR_TOOBIG},
        /* 2 */ {"centred as wide as the area", 576, 10, -2, OPOS_SUCCESS},
        /* 3 */ {"right, wider", 577, 10, -3, OPOS_EPTR_TOOBIG},
        /* 4 */ {"at 476 (dots in MapMode dots), 100 wide", 100, 10, 476, OPOS_SUCCESS},
        /* 5 */ {"at 477", 100, 10, 477, OPOS_EPTR_TOOBIG},
        /* 6 */ {"left from PageModeHorizontalPosition 0, wider", 577, 10, -1, OPOS_EPTR_TOOBIG},
    };
    p.value(stid::StationSide, 1);   // MapMode dots
    for (size_t i = 0; i < std::size(rows); ++i) {
        p.page.SetPageModeControl(4);
        p.page.SetPageModeControl(1);
        EXPECT_EQ(p.page.AddGraphic(bytes("<G>"), rows[i].width, rows[i].height, rows[i].alignment), rows[i].result)
            << "row " << i << ": " << rows[i].name;
        EXPECT_EQ(p.printPage(), kSelect + kBegin + (rows[i].result == 0 ? kState + "<G>" : kBegin) + "[43]")
            << "row " << i << ": " << rows[i].name;
    }

    // Leaving empties the page; a zero area with nothing on it prints nothing.
    p.page.SetPageModeControl(3);
    EXPECT_EQ(p.page.IsActive(), 0);
    p.value(stid::PrintAreaHeight, 0);
    p.page.SetPageModeControl(1);
    EXPECT_EQ(p.printPage(), "");
}

// The rotation and its flags on every call; the same rotation keeps the lines, another empties
// them; nothing is taken or printed unless sideways; a bitmap after characters starts its line.
TEST(LegacyRotate, RotationFlagsAndObjects)
{
    Parts p;
    EXPECT_EQ(p.rotate.AddText(bytes("A\n")), OPOS_E_ILLEGAL) << "normal printing";
    CStringEx out;
    EXPECT_EQ(p.rotate.Flush(out), OPOS_E_ILLEGAL);
    p.rotate.SetRotation(259);
    EXPECT_EQ(p.rotate.IsSideways(), 0);
    EXPECT_EQ(p.rotate.AddBitmap(bytes("<B>"), 10), OPOS_E_ILLEGAL) << "upside down is not sideways";

    p.rotate.SetRotation(257 | 0x1000);
    EXPECT_EQ(p.rotate.GetRotation(), 257);
    EXPECT_EQ(p.rotate.GetBarcodeFlag(), 1);
    EXPECT_EQ(p.rotate.GetBitmapFlag(), 0);
    ASSERT_EQ(p.rotate.AddText(bytes("AB")), OPOS_SUCCESS);
    p.rotate.SetRotation(257 | 0x2000);
    EXPECT_EQ(p.rotate.GetBarcodeFlag(), 0) << "the flags follow every call";
    EXPECT_EQ(p.rotate.GetBitmapFlag(), 1);
    EXPECT_EQ(p.rotate.IsEmpty(), 0) << "the same rotation keeps the lines";
    ASSERT_EQ(p.rotate.AddBitmap(bytes("<B>"), 100), OPOS_SUCCESS);
    EXPECT_EQ(p.flush(), "[42 257 100]" + kPrefix + "AB[36 0][28 1]<B>[31 30 0][31 0 0][43]");

    p.rotate.SetRotation(258);
    EXPECT_EQ(p.rotate.IsEmpty(), 1) << "another rotation empties the lines";
    ASSERT_EQ(p.rotate.AddBarcode(bytes("<C>"), 200), OPOS_SUCCESS);
    EXPECT_EQ(p.flush(), "[42 258 200]" + kPrefix + "<C>[31 30 0][31 0 0][43]");
}

}   // namespace
