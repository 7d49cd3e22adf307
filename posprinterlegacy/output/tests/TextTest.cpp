// The text part over this service's store and a builder that writes every command as its id and
// arguments ("[29]", "[28 9999]"): the escape sequences of the print data, what each builds and
// what validation answers; the logos, the filtered build, the aligned composition and the
// measuring build.
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrText.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"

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

// The receipt of the test family (576 dots, 12-dot characters counted in half dots) with bold,
// double sizes up to 8, underline up to 2, the justification command, cuts of 70, 90 and 100, the
// first custom colour; a station without line-feed limits.
struct TextParts {
    ValueStore store;
    printerkit::CPtrBaseProperty* holder = &store;
    NamingRcmd rcmd{&holder};
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    CPtrText text{&holder, &rcmdHolder};

    TextParts()
    {
        for (auto [id, v] : std::initializer_list<std::pair<LONG, LONG>>{
                 {stid::LineWidthMax, 576}, {stid::FontCellWidth, 12}, {stid::FontCharType, 1},
                 {stid::FontWidthMax, 8}, {stid::FontHeightMax, 8}, {stid::FontCellHeight, 24},
                 {8506, 1}, {8507, 1}, {8508, 1}, {stid::UnderlineMax, 2}, {stid::FunctionFlags, 0x2},
                 {8526, 1}, {stid::Cutter, 0x70},
                 {stid::HeadToCutter, 96}, {8551, 0x3}, {8505, 0}, {stid::FontIndex, 0}, {stid::LfMin, 0},
                 {stid::Head, 0}})
            value(id, v);
    }
    void value(LONG id, LONG v, LONG station = 0) { store.values[{id, station}] = v; }

    static CStringEx bytes(const std::string& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }
    static std::string str(const CStringEx& s) { return std::string(s.begin(), s.end()); }
    static printerkit::PTR_DATA_INFO record(LONG flags = 0)
    {
        printerkit::PTR_DATA_INFO r;
        r.Station = 0;
        r.SecondStation = -2;
        r.Rotation = 1;
        r.Control = 0x10000000 | flags;
        return r;
    }
    std::string print(const std::string& data, LONG flags = 0)
    {
        printerkit::PTR_DATA_INFO r = record(flags);
        return str(text.MakePrintData(bytes(data), r));
    }
    LONG validate(const std::string& data, LONG pageMode = 0) { return text.ValidateData(0, bytes(data), pageMode); }
};

// What ends every build with the fixture's values: the font, then each attribute back.
const std::string kEnd = "[36 0]";
// A pending alignment going back to left at the end (-1, which the naming builder leaves out).
const std::string kBackToLeft = "[30][25]";

TEST(LegacyText, EscapeSequencesBuildAndValidate)
{
    const struct {
        const char* what;
        std::string data;
        std::function<void(TextParts&)> setup;
        std::string built;   // without kEnd
        LONG validation;
    } rows[] = {
        {"2C doubles the width", "\x1b|2CA", nullptr, "[38 0 0 0 1 2]A" + kEnd + "[38 0 0 0 1 1]", 0},
        {"3C doubles the height", "\x1b|3CA", nullptr, "[38 0 0 0 2 1]A" + kEnd + "[38 0 0 0 1 1]", 0},
        {"5C builds nothing", "\x1b|5CA", nullptr, "A" + kEnd, OPOS_E_ILLEGAL},
        {"2C without double sizes", "\x1b|2CA",
         [](TextParts& t) {
             t.value(8507, 0);
             t.value(8508, 0);
         },
         "A" + kEnd, OPOS_E_FAILURE},
        {"P without a number cuts 100", "\x1b|P", nullptr, "[93 100]" + kEnd, OPOS_E_ILLEGAL},
        {"0P passes 0", "\x1b|0P", nullptr, "[93 0]" + kEnd, 0},
        {"90P", "\x1b|90P", nullptr, "[93 90]" + kEnd, 0},
        {"a sign is no digit", "\x1b|-5P", nullptr, "\x1b|-5P" + kEnd, OPOS_E_ILLEGAL},
        {"ten digits are no escape", "\x1b|1234567890lF", nullptr, "\x1b|1234567890lF" + kEnd, OPOS_E_ILLEGAL},
        {"nine digits are", "\x1b|000000002lF", nullptr, "[28 2]" + kEnd, 0},
        {"5E with two bytes", "\x1b|5EAB", nullptr, "AB" + kEnd, OPOS_E_ILLEGAL},
        {"ESC | at the end", "A\x1b|", nullptr, "A\x1b|" + kEnd, OPOS_E_ILLEGAL},
        {"a letter of no table", "\x1b|XA", nullptr, "\x1b|XA" + kEnd, OPOS_E_ILLEGAL},
        {"not this service's", "\x1b|!uCA", nullptr, "\x1b|!uCA" + kEnd, OPOS_E_ILLEGAL},
        {"uC underlines by 1", "\x1b|uCA", nullptr, "[37 0 0 1 1 1]A" + kEnd + "[37 0 0 0 1 1]", 0},
        {"0uC ends it", "\x1b|2uCA\x1b|0uCB", nullptr, "[37 0 0 2 1 1]A[37 0 0 0 1 1]B" + kEnd, 0},
        {"3uC is clipped", "\x1b|3uC", nullptr, "[37 0 0 2 1 1]" + kEnd + "[37 0 0 0 1 1]", OPOS_E_ILLEGAL},
        {"rC the second colour", "\x1b|rCA", nullptr, "[40 1]A" + kEnd, 0},
        {"3rC", "\x1b|3rCA", nullptr, "A" + kEnd, OPOS_E_ILLEGAL},
        {"LF CR one line end", "A\n\rB", nullptr, "A[29]B" + kEnd, 0},
        {"CR LF one line end", "A\r\nB", nullptr, "A[29]B" + kEnd, 0},
        {"a CR that feeds", "A\rB", [](TextParts& t) { t.value(stid::LfMin, 1); }, "A[28 0]B" + kEnd, OPOS_E_FAILURE},
        {"HT", "A\tB", nullptr, "A[106]B" + kEnd, 0},
        {"100000lF feeds 9999", "\x1b|100000lF", nullptr, "[28 9999]" + kEnd, OPOS_E_ILLEGAL},
        {"lF without a number", "\x1b|lF", nullptr, "[28 1]" + kEnd, 0},
        {"N with nothing on", "\x1b|NA", nullptr, "[36 0]A" + kEnd, 0},
        {"bC and !bC", "\x1b|bCA\x1b|!bCB", nullptr, "[35 0 1 0 1 1]A[35 0 0 0 1 1]B" + kEnd, 0},
        {"iC has no bytes", "\x1b|iCA", [](TextParts& t) { t.value(8511, 1); }, "A" + kEnd, 0},
        {"sL without a stamp", "\x1b|sL", nullptr, kEnd, OPOS_E_FAILURE},
        {"fP feeds, cuts", "\x1b|90fP", nullptr, "[31 0 1][31 96 1][93 90]" + kEnd, 0},
        {"fT", "\x1b|1fT", nullptr, kEnd, OPOS_E_FAILURE},
        {"tbC", "\x1b|tbC", nullptr, kEnd, OPOS_E_FAILURE},
        {"!tpC", "\x1b|!tpC", nullptr, kEnd, OPOS_E_FAILURE},
        {"cA in direct composition", "\x1b|cAA", nullptr, "[30][25 -2]A" + kEnd + kBackToLeft, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TextParts t;
        if (row.setup) row.setup(t);
        EXPECT_EQ(t.print(row.data), row.built);
        EXPECT_EQ(t.validate(row.data), row.validation);
    }
}

TEST(LegacyText, LogosAreReadInPlace)
{
    TextParts t;
    LONG ext = 0;
    EXPECT_EQ(t.text.CheckLogoEscape(1, TextParts::bytes("\x1b|bCLOGO\n"), &ext), 0);
    EXPECT_EQ(t.text.CheckLogoEscape(2, TextParts::bytes("END"), &ext), 0);
    // The top logo's bold lasts after it, up to the build's end.
    EXPECT_EQ(t.print("\x1b|tLX\x1b|bL"), "[35 0 1 0 1 1]LOGO[29]XEND" + kEnd + "[35 0 0 0 1 1]");
    EXPECT_EQ(t.text.CheckLogoEscape(1, TextParts::bytes("A\x1b|bL"), &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300002);
    EXPECT_EQ(TextParts::str(t.text.GetLogoData(1)), "\x1b|bCLOGO\n");
    // A logo's escapes are validated where the logo stands.
    EXPECT_EQ(t.text.CheckLogoEscape(2, TextParts::bytes("\x1b|5C"), &ext), 0);
    EXPECT_EQ(t.validate("A\x1b|bL"), OPOS_E_ILLEGAL);
}

// The journal copy leaves out the stamp, cuts, reverse feed, embedded data, italic, typeface and
// shading, bytes and all.
TEST(LegacyText, FilteredBuildDropsPaperMotionAndCuts)
{
    TextParts t;
    t.value(8511, 1);
    printerkit::PTR_DATA_INFO r = TextParts::record();
    const std::string data = "A\x1b|100P\x1b|3EXYZ\x1b|iCB\x1b|50fP\x1b|bCC\n";
    EXPECT_EQ(TextParts::str(t.text.MakeFilteredPrintData(TextParts::bytes(data), r)),
              "AB[35 0 1 0 1 1]C[29]" + kEnd + "[35 0 0 0 1 1]");
    EXPECT_EQ(t.text.GetCounters().Cuts, 0);
    EXPECT_EQ(t.print(data), "A[93 100]XYZB[31 0 1][31 96 1][93 50][35 0 1 0 1 1]C[29]" + kEnd + "[35 0 0 0 1 1]");
    EXPECT_EQ(t.text.GetCounters().Cuts, 2);
}

TEST(LegacyText, PageModeValidation)
{
    TextParts t;
    EXPECT_EQ(t.validate("A\x1b|100P", 0), 0);
    EXPECT_EQ(t.validate("A\x1b|100P", 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(t.validate("A\x1b|2EAB", 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(t.validate("A\x1b|2C", 1), 0);
    t.value(8507, 0);
    t.value(8508, 0);
    // 111 ends the validation at once.
    EXPECT_EQ(t.validate("\x1b|2C\x1b|100P", 1), OPOS_E_FAILURE);
}

// With the receipt's alignment method 3 the service places the lines itself.
TEST(LegacyText, AlignedComposition)
{
    const struct {
        const char* what;
        std::string data;
        LONG lineWidth;
        std::string built;
    } rows[] = {
        // One centre alignment and no ESC | N: the printer aligns.
        {"one centre, no N", "\x1b|cAAB\n", 576, "[30][25 -2]AB[29]" + kEnd + kBackToLeft},
        // Leading text counts as a left alignment: the centred line gets half the free width.
        {"text, centre, text", "X\n\x1b|cAAB\n", 576, "X[29][27 0 0 1 276]AB[29]" + kEnd},
        {"centre and N", "\x1b|cAAB\x1b|NC\n", 576, "[27 0 0 1 276]AB[36 0]C[29]" + kEnd},
        {"right", "X\n\x1b|rAAB\n", 576, "X[29][27 0 0 1 552]AB[29]" + kEnd},
        // Ten characters a line: the eleventh begins the next line.
        {"wrapping", "X\n\x1b|lAABCDEFGHIJKL\n", 120, "X[29]ABCDEFGHIJ[28 1]KL[29]" + kEnd},
        // The alignment change finished a line: a full line after it is placed at 0.
        {"wrapping centred", "X\n\x1b|cAABCDEFGHIJKL\n", 120,
         "X[29][27 0 0 1 0]ABCDEFGHIJ[28 1][27 0 0 1 48]KL[29]" + kEnd},
        // ESC and the next bar never reach a placed line.
        {"no escape", "X\n\x1b|cAA\x1b|QB\n", 576, "X[29][27 0 0 1 270]AQB[29]" + kEnd},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TextParts t;
        t.value(stid::Head, 3);
        t.value(stid::LineWidthMax, row.lineWidth);
        EXPECT_EQ(t.print(row.data), row.built);
    }
    // The same data on a receipt of another alignment method, or a two-station build, is direct.
    TextParts direct;
    EXPECT_EQ(direct.print("X\n\x1b|cAA\x1b|QB\n"), "X[29][30][25 -2]A\x1b|QB[29]" + kEnd + kBackToLeft);
    EXPECT_EQ(direct.validate("X\n\x1b|cAA\x1b|QB\n"), OPOS_E_ILLEGAL);
}

// The statistics record of a build: characters (a double-byte pair once), lines fed by LF and the
// feed escapes (the feed-and-cut by its cutter distance in lines of font 0), cuts; reset by the
// next build. The font of the station is back after the feed-and-cut asked font 0's height.
TEST(LegacyText, CountersOfABuild)
{
    TextParts t;
    t.value(stid::FontIndex, 1);
    t.print("AB\nC\x1b|3lF\x1b|90fP\x1b|P");
    const printerkit::PTR_STATS_INFO c = t.text.GetCounters();
    EXPECT_EQ(c.Characters, 3);
    EXPECT_EQ(c.LineFeeds, 1 + 3 + 96 / 24);
    EXPECT_EQ(c.Cuts, 2);
    EXPECT_EQ(t.store.GetPropertyNumber(stid::FontIndex, 0, 1), 1);
    // Code page 932 on a double-byte printer: one character of two bytes.
    t.value(8002, 932, -1);
    t.value(8548, 11, -1);
    t.print("\x82\xa0" "A");
    EXPECT_EQ(t.text.GetCounters().Characters, 2);
    EXPECT_EQ(t.text.GetCounters().Cuts, 0);
}

// PrintTwoNormal's measuring build: widths in half dots, no line feeds.
TEST(LegacyText, MeasuringBuild)
{
    TextParts t;
    t.value(stid::LineWidthMax, 576);
    EXPECT_EQ(t.print("AB\nC\x1b|2lFD", 0x10), "ABCD" + kEnd);
    EXPECT_EQ(t.text.GetMeasuredWidth(), 48);
    EXPECT_EQ(t.text.GetCounters().LineFeeds, 0);
    // A tab moves the column to the first stop past it.
    t.store.SetPropertyString(stid::LengthStepList, u"100,200", 0, 1);
    ASSERT_EQ(t.store.GetPropertyString(stid::LengthStepList, 0, 1), u"100,200");
    EXPECT_EQ(t.print("AB\tC", 0x10), "AB[106]C" + kEnd);
    EXPECT_EQ(t.text.GetMeasuredWidth(), 112);
    // A build without the measure flag leaves the column alone.
    const LONG measured = t.text.GetMeasuredWidth();
    t.print("ABCDEF");
    EXPECT_EQ(t.text.GetMeasuredWidth(), measured);
}

}   // namespace

// The barcode escape with this service's builders: the parameters' example prints a centred UPC-A
// with its text below; after text on the line the line is printed and fed first, at the very
// start not; malformed parameters and a symbology the builders refuse append nothing.
TEST(LegacyText, BarcodeEscapeWithThisServicesBuilders)
{
    const std::string symbol = "[25 -2][6 50][8 -13][7 2][5 101 12]012345678905[52][25]";
    const struct {
        const char* what;
        std::string data;
        bool printed;
        std::string before;   // what comes before the symbol's bytes
    } rows[] = {
        {"at the start", "\x1b|30Rs101h50w2a-2t-13d012345678905e", true, ""},
        {"after text", "AB\x1b|30Rs101h50w2a-2t-13d012345678905e", true, "AB[28 1]"},
        {"no closing e", "\x1b|29Rs101h50w2a-2t-13d012345678905", false, ""},
        {"ten digits", "\x1b|39Rs1010000000000h50w2a-2t-13d012345678905e", false, ""},
        {"a symbology of no builder here", "\x1b|30Rs120h50w2a-2t-13d012345678905e", false, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        TextParts parts;
        for (auto [id, v] : std::initializer_list<std::pair<LONG, LONG>>{
                 {8516, 1}, {stid::DpiX, 203}, {stid::DpiY, 203}, {stid::Barcode, 0x73}, {8020, 576},
                 {stid::FunctionFlags, 0x3}})
            parts.value(id, v);
        parts.store.values[{8013, -1}] = 1;
        const std::string out = parts.print(r.data);
        const size_t at = out.find(symbol);
        EXPECT_EQ(at != std::string::npos, r.printed) << out;
        if (r.printed) {
            EXPECT_EQ(out.substr(0, at), r.before) << out;
        }
    }
}

// The bitmap escape's refusals before any bitmap is looked up, and a number without one.
TEST(LegacyText, BitmapEscapeNumbersAndThePagesDirection)
{
    TextParts parts;
    parts.value(8517, 1);
    parts.value(8046, 0x01);
    parts.store.SetPropertyString(1008009, u"0,R90", 0, 1);
    const struct {
        const char* what;
        LONG number, direction, page;
        LONG rc;
    } rows[] = {
        {"number 0", 0, 1, 0, 111},
        {"number 21", 21, 1, 0, 111},
        {"no bitmap under 1", 1, 1, 0, 0},
        {"in a page, upside down without 180", 1, 3, 1, 106},
        {"in a page, top to bottom with R90", 1, 4, 1, 0},
        {"in a page, an unknown direction", 1, 5, 1, 111},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        parts.value(8048, r.direction);
        printerkit::PTR_DATA_INFO record = TextParts::record();
        CStringEx out;
        LONG speed = 0;
        const LONG rc = r.page ? parts.text.PrintRegisteredBitmapPage(out, record, r.number, speed)
                               : parts.text.PrintRegisteredBitmap(out, record, r.number, speed);
        EXPECT_EQ(rc, r.rc);
        EXPECT_TRUE(out.empty());
    }
}

namespace {

// A registered bitmap of a kind and a first-row length, whose bytes are "<IMG>".
class KindBitmap final : public printerkit::CPtrBaseBmp {
public:
    KindBitmap(LONG kind, LONG row) : m_kind(kind), m_row(row) {}
    void Clear() override {}
    LONG PrintBitmap(const std::string&, LONG, LONG, LONG&, LONG) override { return 0; }
    LONG PrintMemoryBitmap(const std::string&, LONG, LONG, LONG, LONG&, LONG) override { return 0; }
    LONG GetDefineData(CStringEx&) override { return 0; }
    LONG MakePrintData(CStringEx& out, LONG, LONG, LONG) override
    {
        out = TextParts::bytes("<IMG>");
        return 0;
    }
    LONG GetPrintMethod() override { return m_kind; }
    LONG GetPrintWidth() override { return 96; }
    LONG GetPrintHeight() override { return 48; }
    LONG GetPrintSpeed() override { return 0; }
    void SetPrintSpeed(LONG) override {}
    LONG GetRowSize() override { return m_row; }
    LONG PrintToneBitmap(const std::string&, LONG, LONG, LONG&, LONG, LONG) override { return 0; }
    void SetBitmapNumber(LONG) override {}
    LONG GetBitmapNumber() override { return 1; }

private:
    LONG m_kind, m_row;
};

}   // namespace

// The registered bitmap's kind against the station's allowed kinds, its job flag and the count
// field raised to its first row (never lowered).
TEST(LegacyText, BitmapEscapeByTheBitmapsKind)
{
    const struct {
        const char* what;
        LONG kind, allowed, count, rc, flag, countAfter;
    } rows[] = {
        {"a column image raises 3 to 5", 0x04, 0x06, 3, 0, 0x800, 5},
        {"a column image leaves 7", 0x04, 0x06, 7, 0, 0x800, 7},
        {"print-buffer graphics", 0x22, 0x22, 3, 0, 0x400, 3},
        {"a kind the station does not allow", 0x04, 0x02, 3, 111, 0, 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        printerkit::CPtrRegisteredBmpList list;
        list.StoreBitmap(0, 1, new KindBitmap(r.kind, 5));
        TextParts parts;
        CPtrText text(&parts.holder, &parts.rcmdHolder, &list);
        parts.value(8517, 1);
        parts.value(stid::Bitmap, r.allowed);
        printerkit::PTR_DATA_INFO record = TextParts::record();
        record.DummySize = r.count;
        CStringEx out;
        LONG speed = 0;
        EXPECT_EQ(text.PrintRegisteredBitmap(out, record, 1, speed), r.rc);
        EXPECT_EQ(record.Control & 0xC00, r.flag);
        EXPECT_EQ(record.DummySize, r.countAfter);
        EXPECT_EQ(TextParts::str(out).find("<IMG>") != std::string::npos, r.rc == 0) << TextParts::str(out);
        if (r.rc == 0) {
            EXPECT_EQ(record.Reserved, 96);
        }
    }
}

