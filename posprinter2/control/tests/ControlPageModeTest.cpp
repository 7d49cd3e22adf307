// The control's page mode on device core B's double, with this service's property store and
// command builder: the page of one PrintNormal byte for byte, the checks and results of
// PageModePrint and ClearPrintArea, and the layout and fit rules of the receipt's page.
#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

constexpr LONG kAreaWidth = 576, kAreaHeight = 400, kAscent = 21, kCellHeight = 24, kSpacing = 30;

std::string hex(const std::string& s)
{
    std::string out;
    for (unsigned char ch : s) out += plat::format("%02X ", ch);
    return out;
}

std::string le(LONG v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// ESC W with an area, ESC T with a direction (0 to 3), GS $ and ESC $ with a position, ESC J.
std::string area(LONG x, LONG y, LONG w, LONG h) { return "\x1bW" + le(x) + le(y) + le(w) + le(h); }
std::string direction(LONG n) { return std::string("\x1bT") + static_cast<char>(n); }
std::string vertical(LONG n) { return "\x1d$" + le(n); }
std::string horizontal(LONG n) { return "\x1b$" + le(n); }
std::string feed(LONG n) { return std::string("\x1bJ") + static_cast<char>(n); }

// The control with its rotation part in reach.
class PagingControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    using CPtrCommonCtl::m_rotate;
};

class ControlPageModeTest : public ControlFixture {
protected:
    PagingControl& makePaging()
    {
        control = std::make_unique<PagingControl>(&base, &events, &factory);
        auto& c = static_cast<PagingControl&>(*control);
        LONG init = 0;
        EXPECT_EQ(c.InitClass(u"POSPrinter\\B46", &init), OPOS_SUCCESS);
        value(PIDXPtr_CapRecPresent, 1);
        value(PIDXPtr_CapRecPageMode, 1);
        c.GetProperty()->SetPropertyNumber(PIDXPtr_PageModeStation, PTR_S_RECEIPT, -1, 1);
        c.GetProperty()->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);   // sent counts as printed
        value(stid::PageMax, 1000);   // the page length: FF prints the page
        value(stid::PageAreaX, kAreaWidth);
        value(stid::PageAreaY, 800);
        printArea(0, 0, kAreaWidth, kAreaHeight);
        value(8048, 1);
        value(8047, 10);
        value(8050, 5);
        value(stid::BaseLine, kAscent);
        value(stid::FontCellHeight, kCellHeight);
        value(stid::FontCellWidth, 12);
        value(8018, kSpacing);
        value(8017, kCellHeight);
        // Dots and motion units alike: positions go out as given.
        for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY}) value(id, 180);
        LONG ext = 0;
        EXPECT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
        c.SetStandAlone();
        markClaimed(false);
        c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_State, OPOS_S_IDLE);
        reportReady(c);
        fake->clearWrites();
        return c;
    }
    // The bytes of the page a PrintNormal in a fresh page leaves, from the line's first byte.
    std::string pageOf(const std::string& data)
    {
        LONG ext = 0;
        EXPECT_EQ(control->PageModePrint(1, &ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(control->PrintNormal(PTR_S_RECEIPT, data, &ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(control->PageModePrint(3, &ext), OPOS_SUCCESS) << ext;
        const std::vector<std::string> sent = pages();
        const std::string all = allWrites();
        fake->clearWrites();
        // A page that starts otherwise than with ESC L (the form 0x8000E) is all that was sent.
        return sent.empty() ? all : sent.back();
    }
    void value(LONG id, LONG v) { control->GetProperty()->SetPropertyNumber(id, v, 0, 1); }
    LONG valueOf(LONG id) const { return control->GetProperty()->GetPropertyNumber(id, 0, 1); }
    void printArea(LONG x, LONG y, LONG w, LONG h)
    {
        value(stid::PrintAreaX, x);
        value(stid::PrintAreaY, y);
        value(stid::PrintAreaWidth, w);
        value(stid::PrintAreaHeight, h);
    }
    std::string allWrites() const
    {
        std::string s;
        for (const std::string& w : fake->writes()) s += w;
        return s;
    }
    // The pages sent, each from its ESC L to its FF.
    std::vector<std::string> pages() const
    {
        std::vector<std::string> out;
        const std::string s = allWrites();
        for (size_t at = s.find("\x1bL"); at != std::string::npos; at = s.find("\x1bL", at + 1)) {
            const size_t end = s.find('\x0c', at);
            if (end == std::string::npos) break;
            out.push_back(s.substr(at, end + 1 - at));
            at = end;
        }
        return out;
    }
    // The state commands every page's first PrintNormal begins with, up to the print area.
    std::string firstState() const
    {
        CPtrBaseProperty* p = control->GetProperty();
        printerkit::CPtrCommonRcmd* r = control->PageModePart() ? *control->PageModePart()->RcmdHolder() : nullptr;
        if (!r) return {};
        CStringEx s = r->GetCommand(cmd::GsM, 0, p->GetPropertyNumber(stid::HalfLineHeight, 0, 1));
        const CStringEx q =
            r->GetCommand(cmd::PrintQuality, 0, p->GetPropertyNumber(PIDXPtr_RecLetterQuality, 0, 1));
        const CStringEx cs =
            r->GetCommand(cmd::CharacterSet, 0, p->GetPropertyNumber(PIDXPtr_CharacterSet, -1, 1));
        const CStringEx f = r->GetCommand(cmd::Font, 0, p->GetPropertyNumber(stid::FontIndex, 0, 1));
        for (const CStringEx* part : {&q, &cs, &f}) s.insert(s.end(), part->begin(), part->end());
        return std::string(s.begin(), s.end());
    }
};

// One page of one line: the page's start, the first state build, the line at the page position,
// its feed and FF.
TEST_F(ControlPageModeTest, OneLinePageByteForByte)
{
    RecordedControl& c = makePaging();
    LONG ext = 0;
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "AB\n", &ext), OPOS_SUCCESS) << ext;
    EXPECT_TRUE(pages().empty()) << "the page is collected";
    // The page block counts the characters the page prints, as the text part's statistics did.
    printerkit::PTR_STATS_INFO counted{};
    c.PageModePart()->GetStatistics(counted);
    EXPECT_EQ(counted.Characters, 2);
    ASSERT_EQ(c.PageModePrint(3, &ext), OPOS_SUCCESS) << ext;
    const std::vector<std::string> sent = pages();
    ASSERT_EQ(sent.size(), 1u) << hex(allWrites());
    const std::string start = std::string("\x1bL") + area(0, 0, kAreaWidth, kAreaHeight) + direction(1) + " ";
    const std::string state = firstState() + area(0, 0, kAreaWidth, kAreaHeight) + direction(0) +
        vertical(5 - 1 + kAscent);
    const std::string line = horizontal(10) + "AB" + feed(kSpacing);
    // The closing normal-attributes element of the text part ends the line's bytes.
    const std::string closing("\x1b!\x00", 3);
    EXPECT_EQ(hex(sent[0]), hex(start + state + line + closing + "\x0c"));
    // The next page begins with the whole state again, though no value changed.
    fake->clearWrites();
    EXPECT_EQ(hex(pageOf("AB\n")), hex(sent[0]));
    EXPECT_FALSE(c.PageModePart()->IsPageMode());
    c.Release(&ext);
}

// The results of PageModePrint by the state it meets: the capability, the rotation, the family's
// own output mode, page mode not entered, and a control outside 1 to 4.
TEST_F(ControlPageModeTest, PageModePrintResults)
{
    struct Row {
        const char* name;
        LONG capability, rotation, familyMode, control, rc, ext;
    };
    const Row rows[] = {
        {"enters", 1, 1, 0, 1, OPOS_SUCCESS, 0},
        {"without the capability", 0, 1, 0, 1, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
        {"while turned left", 1, 258, 0, 1, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"in the family's output mode", 1, 1, 1, 1, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"2 outside page mode", 1, 1, 0, 2, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"3 outside page mode", 1, 1, 0, 3, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"4 outside page mode", 1, 1, 0, 4, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"7", 1, 1, 0, 7, OPOS_E_EXTENDED, badArgument(1)},
        {"0", 1, 1, 0, 0, OPOS_E_EXTENDED, badArgument(1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PagingControl& c = makePaging();
        value(PIDXPtr_CapRecPageMode, r.capability);
        ASSERT_NE(c.m_rotate, nullptr);
        c.m_rotate->SetRotation(r.rotation);
        c.SetFamilyOutputMode(r.familyMode);
        LONG ext = -1;
        EXPECT_EQ(c.PageModePrint(r.control, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(c.PageModePart()->IsPageMode(), r.rc == 0 ? 1 : 0);
        EXPECT_TRUE(fake->writes().empty());
        c.SetFamilyOutputMode(0);
        c.m_rotate->SetRotation(1);
        c.Release(&ext);
    }
}

// 2 prints the page and keeps it, so more data joins it and it prints again; 4 drops it unsent;
// out of page mode the text goes to the port as before.
TEST_F(ControlPageModeTest, PrintAndStayThenCancel)
{
    PagingControl& c = makePaging();
    LONG ext = 0;
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "AB\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PageModePrint(2, &ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(c.PageModePart()->IsPageMode(), 1);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "CD\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PageModePrint(2, &ext), OPOS_SUCCESS);
    const std::vector<std::string> sent = pages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].find(sent[0].substr(0, sent[0].size() - 1)), 0u) << "the kept page, then more";
    EXPECT_NE(sent[1].find("CD"), std::string::npos);
    fake->clearWrites();
    ASSERT_EQ(c.PageModePrint(4, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
    EXPECT_EQ(c.PageModePart()->IsPageMode(), 0);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "EF\n", &ext), OPOS_SUCCESS) << ext;
    EXPECT_NE(allWrites().find("EF"), std::string::npos);
    EXPECT_TRUE(pages().empty());
    c.Release(&ext);
}

// A print area without width: the page stays empty, text adds nothing, and no page is sent.
TEST_F(ControlPageModeTest, AnAreaWithoutWidthSendsNoPage)
{
    PagingControl& c = makePaging();
    printArea(0, 0, 0, kAreaHeight);
    LONG ext = 0;
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(c.PageModePart()->PageBuffer().empty());
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "AB\n", &ext), OPOS_SUCCESS);
    EXPECT_TRUE(c.PageModePart()->PageBuffer().empty());
    ASSERT_EQ(c.PageModePrint(3, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
    EXPECT_EQ(c.PageModePart()->IsPageMode(), 0);
    c.Release(&ext);
}

// The whole page area restarts the page; a smaller area is cleared on the page with CAN.
TEST_F(ControlPageModeTest, ClearPrintAreaWholeAndPart)
{
    PagingControl& c = makePaging();
    LONG ext = 0;
    EXPECT_EQ(c.ClearPrintArea(&ext), OPOS_SUCCESS) << "outside page mode nothing";
    printArea(0, 0, kAreaWidth, 800);
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "AB\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.ClearPrintArea(&ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PageModePrint(2, &ext), OPOS_SUCCESS);
    std::vector<std::string> sent = pages();
    ASSERT_EQ(sent.size(), 1u);
    // The restarted page, and the area once more as the page closes (the restart forgot it).
    const std::string start = std::string("\x1bL") + area(0, 0, kAreaWidth, 800) + direction(1) + " ";
    EXPECT_EQ(hex(sent[0]), hex(start + start.substr(2) + "\x0c"));
    fake->clearWrites();
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "AB\n", &ext), OPOS_SUCCESS);
    printArea(8, 16, 100, 50);
    ASSERT_EQ(c.ClearPrintArea(&ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PageModePrint(3, &ext), OPOS_SUCCESS);
    sent = pages();
    ASSERT_EQ(sent.size(), 1u);
    const size_t text = sent[0].find("AB");
    ASSERT_NE(text, std::string::npos);
    EXPECT_NE(sent[0].find(area(8, 16, 100, 50) + "\x18", text), std::string::npos) << hex(sent[0]);
    c.SetFamilyOutputMode(1);
    EXPECT_EQ(c.ClearPrintArea(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    c.SetFamilyOutputMode(0);
    c.Release(&ext);
}

// Positions and feeds of the page's lines: alignment, a second call of one page
// with a new direction, and a line below the print area.
TEST_F(ControlPageModeTest, LineLayoutOnThePage)
{
    PagingControl& c = makePaging();
    const LONG w = 2 * valueOf(stid::FontCellWidth);   // "AB"
    ASSERT_GT(w, 0);
    EXPECT_NE(pageOf("\x1b|cAAB\n").find(horizontal((kAreaWidth - w) / 2) + "AB"), std::string::npos);
    EXPECT_NE(pageOf("\x1b|rAAB\n").find(horizontal(kAreaWidth - w - 1) + "AB"), std::string::npos);

    // A second call in one page sends only what changed and the vertical position.
    LONG ext = 0;
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "AB\n", &ext), OPOS_SUCCESS);
    value(8048, 3);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "CD\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PageModePrint(3, &ext), OPOS_SUCCESS);
    const std::vector<std::string> sent = pages();
    ASSERT_EQ(sent.size(), 1u);
    const size_t first = sent[0].find("AB");
    const size_t second = sent[0].find("CD");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(sent[0].substr(first + 2 + feed(kSpacing).size() + 3, second - first - 2 - feed(kSpacing).size() - 3),
              direction(2) + vertical(5 - 1 + kAscent) + horizontal(10))
        << hex(sent[0]);
    fake->clearWrites();
    value(8048, 1);

    // A run wider than the area goes on in a second line, from the area's left edge.
    const LONG fits = (kAreaWidth - 10) / (w / 2);
    const std::string wide = pageOf(std::string(static_cast<size_t>(fits) + 3, 'X') + "\n");
    EXPECT_NE(wide.find(horizontal(10) + std::string(static_cast<size_t>(fits), 'X') + feed(kSpacing) + "XXX" +
                        feed(kSpacing)),
              std::string::npos)
        << hex(wide);

    // The third line's baseline is below an area 60 dots deep: dropped and traced, the page goes on.
    printArea(0, 0, kAreaWidth, 60);
    std::vector<std::string> traced;
    const bool tracing = plat::traceEnabled();
    plat::setTraceEnabled(true);
    plat::setTraceSink(
        [](std::string_view line, void* to) { static_cast<std::vector<std::string>*>(to)->emplace_back(line); },
        &traced);
    const std::string clipped = pageOf("L1\nL2\nL3\n");
    plat::setTraceSink(nullptr, nullptr);
    plat::setTraceEnabled(tracing);
    EXPECT_NE(clipped.find("L2"), std::string::npos) << hex(clipped);
    EXPECT_EQ(clipped.find("L3"), std::string::npos) << hex(clipped);
    EXPECT_TRUE(std::any_of(traced.begin(), traced.end(),
                            [](const std::string& l) { return l.find("below the print area") != std::string::npos; }));
    c.Release(&ext);
}

// The fit of a barcode with its text, and an explicit position in MapMode units, as the placement
// takes it.
TEST_F(ControlPageModeTest, BarcodeAndImageFit)
{
    PagingControl& c = makePaging();
    const LONG text = valueOf(stid::DefaultFontHeight);
    LONG ext = 0;
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS);
    printerkit::CPtrBasePageMode* page = c.PageModePart();
    const CStringEx symbol = CStringEx("BC", 2);
    // The depth below the vertical position is 400 - 5.
    EXPECT_EQ(page->AddBarcode(symbol, 100, 395 - text - 2 + 1, -1, 1), OPOS_EPTR_TOOBIG);
    EXPECT_EQ(page->GetBarcodeCount(), 0);
    EXPECT_EQ(page->AddBarcode(symbol, 100, 395 - text - 2, -1, 1), OPOS_SUCCESS);
    EXPECT_EQ(page->GetBarcodeCount(), 1);
    // Metric units at 254 dots an inch: 500 is 50 dots, so 520 dots wide fit beside it.
    c.GetProperty()->SetPropertyNumber(8013, 4, -1, 1);
    value(stid::DpiX, 254);
    value(stid::BasePitchX, 254);
    const CStringEx image = CStringEx("IM", 2);
    EXPECT_EQ(page->AddBitmap(image, 520, 10, 500), OPOS_SUCCESS);
    EXPECT_EQ(page->AddBitmap(image, 527, 10, 500), OPOS_EPTR_TOOBIG);
    EXPECT_EQ(page->AddBarcode(symbol, 520, 10, 500, 0), OPOS_SUCCESS);
    ASSERT_EQ(c.PageModePrint(3, &ext), OPOS_SUCCESS);
    const std::vector<std::string> sent = pages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(horizontal(50) + "BC"), std::string::npos) << hex(sent[0]);
    c.Release(&ext);
}


// The line layout with this service's ids. The size commands of ESC|3C, ESC|4C and ESC|2vC come
// with the receipt's CapRecDhigh (8519) and CapRecDwide (8520) and its scale limits; a taller
// line gets the room above it (baseline 21, height 24: 21 before, spacing + 3 after), in the
// first line and in a later one; the form 0x8000E counts the characters double; a tab goes to the
// next stop of eight tab-font characters, or fills to it with spaces when centred, or ends the
// line beyond the area; Thai text is laid out in cells of the Thai height.
TEST_F(ControlPageModeTest, LineLayoutOfThisService)
{
    PagingControl& c = makePaging();
    value(8519, 1);
    value(8520, 1);
    value(stid::FontWidthMax, 8);
    value(stid::FontHeightMax, 8);
    value(stid::FontCharType, 1);
    value(stid::HriFont, 0);
    printerkit::CPtrCommonRcmd* r = *c.PageModePart()->RcmdHolder();
    ASSERT_NE(r, nullptr);
    const auto cmd = [&](LONG id, LONG a = -1, LONG b = -1, LONG d = -1, LONG e = -1, LONG f = -1) {
        const CStringEx bytes = r->GetCommand(id, 0, a, b, d, e, f);
        return std::string(bytes.begin(), bytes.end());
    };
    const auto size = [&](LONG h, LONG w) { return cmd(38, valueOf(stid::FontIndex), 0, 0, h, w); };
    const LONG below = kCellHeight - kAscent;
    const std::string cell = "\xA1\xE8";   // a consonant with a tone mark above: one Thai cell
    std::string cells47;
    for (int i = 0; i < 47; ++i) cells47 += cell;
    struct Row {
        const char* what;
        std::string data;
        std::function<void()> setUp;
        std::string expected;   // a part of the page
    };
    const auto none = [] {};
    const Row rows[] = {
        {"ESC|3C: double height", "\x1b|3CAB\n", none,
         feed(kAscent) + horizontal(10) + size(2, 1) + "AB" + feed(kSpacing + below)},
        {"ESC|4C: double height and width", "\x1b|4CAB\n", none,
         feed(kAscent) + horizontal(10) + size(2, 2) + "AB" + feed(kSpacing + below)},
        {"ESC|2vC: height scale 2", "\x1b|2vCAB\n", none,
         feed(kAscent) + horizontal(10) + size(2, 1) + "AB" + feed(kSpacing + below)},
        {"ESC|2C: double width, no room above", "\x1b|2CAB\n", none,
         horizontal(10) + size(1, 2) + "AB" + feed(kSpacing)},
        {"double height in a later line", "AB\n\x1b|3CCD\n", none,
         horizontal(10) + "AB" + feed(kSpacing) + feed(kAscent) + size(2, 1) + "CD" + feed(kSpacing + below)},
        {"0x8000E: the height counts double", "\x1b|2vCAB\n",
         [&] { factory.pinned[{stid::PageAreaIndex, 0}] = 1; },
         feed(kAscent) + horizontal(10) + size(2, 1) + "AB" + feed(kSpacing + 2 * kCellHeight - kAscent)},
        {"a tab to the next stop", "AB\tC\n", none, horizontal(10) + "AB" + cmd(88) + "C" + feed(kSpacing)},
        {"a centred tab fills to the stop", "\x1b|cAAB\tC\n", none,
         horizontal((kAreaWidth - 108) / 2) + "AB" + cmd(36, 0)},
        {"a tab beyond the area ends the line", "ABCDEFGH\tZ\n",
         [&] {
             value(8047, 0);
             printArea(0, 0, 100, kAreaHeight);
         },
         horizontal(0) + "ABCDEFGH" + feed(kSpacing) + "Z" + feed(kSpacing)},
        {"Thai cells of the Thai height", cells47 + cell + "\n",
         [&] {
             factory.pinned = {{{8002, -1}, 874}, {{stid::ThaiAscent, 0}, 28}, {{stid::ThaiBase, 0}, 36}};
             value(stid::LfMax, 255);
         },
         // 47 cells of 12 dots fit beside the horizontal position (bytes would wrap after 23); the
         // lift of 28 - 21 above each line comes off the Thai spacing 30 + 36 - 24.
         feed(7) + horizontal(10) + cells47 + feed(42 - 7) + feed(7) + cell + feed(42 - 7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.setUp();
        const std::string page = pageOf(row.data);
        EXPECT_NE(page.find(row.expected), std::string::npos) << hex(page) << "\nwanted " << hex(row.expected);
        factory.pinned.clear();
        value(8047, 10);
        printArea(0, 0, kAreaWidth, kAreaHeight);
    }
    // The centred tab: six spaces of the tab font to the stop at 96, then the font again and "C".
    const std::string centred = pageOf("\x1b|cAAB\tC\n");
    const size_t spaces = centred.find("      " + cmd(36, 0));
    ASSERT_NE(spaces, std::string::npos) << hex(centred);
    EXPECT_NE(centred.find("C" + feed(kSpacing), spaces), std::string::npos) << hex(centred);
    LONG ext = 0;
    c.Release(&ext);
}

// The horizontal position of a line or object with this service's ids: centred (e - w) / 2,
// right e - w - 1, left at PageModeHorizontalPosition only as a line starts, another negative
// value nothing; with the form 0x8000E the doubled extent is halved back.
TEST_F(ControlPageModeTest, HorizontalPositionsOfThisService)
{
    PagingControl& c = makePaging();
    LONG ext = 0;
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS);
    printerkit::CPtrPageMode* page = c.PageModePart();
    struct Row {
        const char* what;
        LONG form, width, alignment;
        std::string expected;
    };
    const Row rows[] = {
        {"-2 centre", 0, 40, -2, horizontal((kAreaWidth - 40) / 2)},
        {"-3 right", 0, 40, -3, horizontal(kAreaWidth - 40 - 1)},
        {"-3 never negative", 0, 700, -3, horizontal(0)},
        {"-1 left: the horizontal position", 0, 40, -1, horizontal(10)},
        {"-4: nothing", 0, 40, -4, ""},
        {"0x8000E centre", 1, 40, -2, horizontal((2 * kAreaWidth - 40) / 4)},
        {"0x8000E right", 1, 40, -3, horizontal((2 * kAreaWidth - 40 - 1) / 2)},
        {"0x8000E -4: nothing", 1, 40, -4, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        factory.pinned[{stid::PageAreaIndex, 0}] = r.form;
        const CStringEx bytes = page->BuildHorizontalPosition(r.width, r.alignment);
        EXPECT_EQ(hex(std::string(bytes.begin(), bytes.end())), hex(r.expected));
    }
    factory.pinned.clear();
    ASSERT_EQ(c.PageModePrint(4, &ext), OPOS_SUCCESS);
    c.Release(&ext);
}

}   // namespace
}   // namespace posprinter2::testing
