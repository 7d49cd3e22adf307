// This service's barcode builders on a station whose values the test sets, with a command builder
// that writes each command as its id and arguments ("<5 104 12>"): the linear data checks against
// the kit's builder row for row, the width tables, the alignment and frame rules, the page-mode
// start, and PDF417, QR Code and MaxiCode with the symbol library.
#include "posprinterlegacy/graphics/CPtrBarcode.h"
#include "posprinterlegacy/graphics/CPtrBarcode2D.h"

#include "outside/BarcodeImageLib/SymbolEncoder.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinterlegacy/output/CPtrOptions.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <set>
#include <string>

namespace stid = printerkit::stid;

namespace {

using namespace posprinterlegacy;
using namespace plat::opos;

// Every command as "<id args>" (trailing -1 arguments left out); the ids in `missing` build nothing.
class NamingRcmd final : public printerkit::CPtrCommonRcmd {
public:
    using printerkit::CPtrCommonRcmd::CPtrCommonRcmd;
    using printerkit::CPtrCommonRcmd::GetCommand;
    std::set<LONG> missing;
    CStringEx GetCommand(LONG id, LONG, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) override
    {
        // An empty command stands for one the printer does not have.
        if (missing.count(id)) return {};
        LONG p[] = {p1, p2, p3, p4, p5};
        // Cuts the unused arguments from the end: {104, 12, -1, -1, -1} leaves n at 2 and gives
        // "<5 104 12>". A -1 before a used argument stays in the text, while a real last argument
        // of -1 disappears.
        int n = 5;
        while (n > 0 && p[n - 1] == -1) --n;
        std::string s = "<" + std::to_string(id);
        for (int i = 0; i < n; ++i) s += " " + std::to_string(p[i]);
        s += ">";
        return CStringEx(s.data(), static_cast<int>(s.size()));
    }
};

std::string text(const CStringEx& b) { return std::string(b.begin(), b.end()); }
// Takes the length from the string, so bytes such as 0x01 or 0x80 in the test data pass through
// unchanged.
CStringEx bytes(const std::string& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }

// Holds one simulated station and the two pointers the builders reach it through. Each test
// changes single values with set() and then compares the command text, so a failure shows which
// command or argument moved.
class LegacyBarcodeTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        // A 203-dot receipt with a 512-dot line in dots, every layout and symbol.
        set(stid::DpiX, 203);
        set(stid::DpiY, 203);
        set(PIDXPtr_RecLineWidth, 512);
        set(stid::LineWidthMax, 512);
        set(stid::Barcode, 0x73);
        set(stid::FunctionFlags, 0x03);
        set(stid::PageMax, 1000);
        set(PIDXPtr_JrnLineHeight, 24);
        values.set[{8013, -1}] = 1;   // MapMode dots
    }
    // Station 0 is the one these tests print on. The map mode in SetUp goes in directly because it
    // is kept under -1 instead.
    void set(LONG id, LONG value, LONG station = 0) { values.set[{id, station}] = value; }
    std::unique_ptr<printerkit::CPtrBaseBarcode> make(LONG symbology)
    {
        // The resolution is read here and decides the class, so a test must set DpiX before it
        // calls make(). The last argument means these builders run without options.
        return CreateBarcode(symbology, values.GetPropertyNumber(stid::DpiX, 0, 1), &m_propertyPtr, &m_rcmdPtr,
                             nullptr);
    }
    printerkit::testing::StationValues values;
    // The order of these members matters: the command builder is given the address of
    // m_propertyPtr, which has to be initialised before it.
    printerkit::CPtrBaseProperty* m_propertyPtr = &values;
    NamingRcmd m_rcmd{&m_propertyPtr};
    printerkit::CPtrCommonRcmd* m_rcmdPtr = &m_rcmd;
};

// The data checks, each row for this service's builder and (kit true) for the kit's alike.
TEST_F(LegacyBarcodeTest, LinearDataChecksAgreeWithTheKit)
{
    // One row is one PrepareData call with its expected result, extended code, counts and stored
    // bytes. For symbology 110 the count includes the code set: "12345" is stored as "{A12345" and
    // gives 1 + 5 = 6. In set C a byte carries two digits, so 0x63 (99) passes and 0x64 (100) is
    // refused.
    struct Row {
        int line;
        LONG symbology;
        // A hex escape swallows all hex digits behind it, so a row that needs byte 0x01 and then a
        // c writes "\x01" "c"; in one piece it would be the single byte 0x1C.
        std::string data;
        LONG code128Type;   // option 23, -1 absent
        LONG flags;
        // In symbology 107 the characters are split over both counts: "A1+2B" has the digits 1 and
        // 2 in n and A, + and B in wide, five in all. In 109 a small letter counts twice, so "ab"
        // gives 4 where "AB" gives 2.
        LONG rc, ext, n, wide;
        // Symbology 123 with "{C12345" shows the packing: the digits become 01, 23 and 45, stored
        // as 0x01, 0x17 and 0x2D behind "{C", and n is 1 + 3 = 4.
        std::string stored;   // empty: the data as given
        // False on rows where the two builders may differ; the kit's builder is then left out.
        bool kit;
    } rows[] = {
        {__LINE__, 101, "01234567890", -1, 0x73, 0, 0, 0, 0, "", true},
        {__LINE__, 101, "0123456789A", -1, 0x73, 106, 300002, 0, 0, "", true},
        {__LINE__, 102, "112345678905", -1, 0x73, 106, 300002, 0, 0, "", true},
        {__LINE__, 102, "012345", -1, 0x273, 106, 300002, 0, 0, "", false},   // the kit's short form
        {__LINE__, 106, "1234567", -1, 0x73, 106, 300002, 0, 0, "", true},
        {__LINE__, 106, "12345678", -1, 0x73, 0, 0, 8, 0, "", true},
        {__LINE__, 107, "A12B34B", -1, 0x73, 106, 300002, 0, 0, "", true},
        {__LINE__, 107, "A1+2B", -1, 0x73, 0, 0, 2, 3, "", true},
        {__LINE__, 109, "AB", -1, 0x73, 0, 0, 2, 0, "", true},
        {__LINE__, 109, "ab", -1, 0x73, 0, 0, 4, 0, "", true},
        {__LINE__, 109, "A\x80", -1, 0x73, 106, 300002, 0, 0, "", true},
        {__LINE__, 109, "AB", -1, 0x71, 106, 10006, 0, 0, "", true},
        {__LINE__, 110, "12345", -1, 0x73, 0, 0, 6, 0, "{A12345", true},
        {__LINE__, 110, "12345", 2, 0x73, 0, 0, 6, 0, "{C12345", true},
        {__LINE__, 110, "{C\x01\x63", -1, 0x73, 0, 0, 3, 0, "", true},
        {__LINE__, 110, "{C\x64", -1, 0x73, 106, 300002, 0, 0, "", true},
        {__LINE__, 123, "{C12345", -1, 0x73, 0, 0, 4, 0, "{C\x01\x17\x2D", true},
        {__LINE__, 110, "{A{", -1, 0x73, 106, 300002, 0, 0, "", true},
        {__LINE__, 110, "{B{{", -1, 0x73, 0, 0, 2, 0, "", true},
        {__LINE__, 110, "{Ba{Sb", -1, 0x73, 106, 300002, 0, 0, "", true},   // b is not in set A
        {__LINE__, 110, "{Ba{S\x01" "c", -1, 0x73, 0, 0, 5, 0, "", true},
        {__LINE__, 120, "(01)12345678901231", -1, 0x73, 106, 10006, 0, 0, "", true},
        {__LINE__, 131, "1234567890123", -1, 0x77, 106, 10006, 0, 0, "", false},
        {__LINE__, 133, "1234567890123", -1, 0x77, 106, 300003, 0, 0, "", false},
        {__LINE__, 999, "123", -1, 0x73, 106, 300003, 0, 0, "", true},
        {__LINE__, 104, "", -1, 0x73, 106, 300002, 0, 0, "", true},
        {__LINE__, 110, "", -1, 0x73, 106, 300002, 0, 0, "", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        set(stid::Barcode, r.flags);
        // Built anew for each row, so option 23 from one row cannot reach the next.
        posprinterlegacy::CPtrOptions options(u"POSPrinter\\BarcodeTest", &m_propertyPtr);
        if (r.code128Type >= 0) options.SetOption(23, r.code128Type, 0);
        CPtrBarcode legacy(&m_propertyPtr, &m_rcmdPtr, &options);
        printerkit::CPtrBarcode kit(&m_propertyPtr, &m_rcmdPtr, &options);
        // The cast gives both list elements the same pointer type, without which the loop's list
        // has no common type. The calls still reach the overrides of this service's class.
        for (printerkit::CPtrBarcode* b : {static_cast<printerkit::CPtrBarcode*>(&legacy), &kit}) {
            if (b == &kit && !r.kit) continue;
            SCOPED_TRACE(b == &kit ? "the kit's" : "this service's");
            // A fresh copy for each builder, so nothing the first does to the data can influence
            // the second.
            CStringEx data = bytes(r.data);
            // Starts at -1 so that an expected 0 proves the call wrote it.
            LONG ext = -1;
            EXPECT_EQ(b->PrepareData(0, r.symbology, data, &ext), r.rc);
            EXPECT_EQ(ext, r.ext);
            // After a refusal there are no counts or stored data to compare.
            if (r.rc != 0) continue;
            EXPECT_EQ(b->NarrowCount(), r.n);
            EXPECT_EQ(b->WideCount(), r.wide);
            EXPECT_EQ(text(b->Data()), r.stored.empty() ? r.data : r.stored);
        }
    }
}

TEST_F(LegacyBarcodeTest, ModuleWidthsFromTheResolutionsTables)
{
    struct Row {
        int line;
        LONG dpi, symbology;
        std::string data;
        // width is the request and widthOut what BuildBarcode writes back. Symbology 104 has 95
        // modules: at 203 dpi a request of 400 gives 4 x 95 = 380, and a request of 100 still
        // gives 2 x 95 = 190, the smallest step. At 360 dpi the argument is no dot count: 76 goes
        // with 1140 dots, 12 a module.
        LONG width, widthOut, module;
    } rows[] = {
        {__LINE__, 203, 104, "012345678901", 400, 380, 4},
        {__LINE__, 203, 104, "012345678901", 100, 190, 2},
        {__LINE__, 360, 104, "012345678901", 1500, 1140, 76},
        {__LINE__, 360, 102, "01234567890", 260, 250, 69},
        {__LINE__, 160, 108, "ABC", 100, 97, 1},
        {__LINE__, 160, 104, "012345678901", 150, 112, 1},
        {__LINE__, 203, 110, "{B12345", 300, 288, 2},   // n 6: 22 x 6 + 48 = 180, 33 x 6 + 72 = 270
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        set(stid::DpiX, r.dpi);
        set(stid::DpiY, r.dpi);
        set(PIDXPtr_RecLineWidth, 2000);
        // The resolution is in place by now, since it selects the builder class. The line of 2000
        // dots leaves room for the widest request, 1500.
        auto b = make(r.symbology);
        CStringEx data = bytes(r.data), out;
        LONG ext = -1, height = 50, width = r.width;
        ASSERT_EQ(b->PrepareData(0, r.symbology, data, &ext), 0);
        ASSERT_EQ(b->BuildBarcode(out, height, width, -1, -13, 1, &ext, 0), 0) << ext;
        if (r.symbology == 110) {
            // The symbol has 11 x 6 + 24 = 90 modules. Three dots each make 270; four would make
            // 360, past the 300 asked for.
            EXPECT_EQ(width, 270);
            EXPECT_NE(text(out).find("<7 3>"), std::string::npos) << text(out);
            continue;
        }
        EXPECT_EQ(width, r.widthOut);
        EXPECT_NE(text(out).find("<7 " + std::to_string(r.module) + ">"), std::string::npos) << text(out);
    }
}

TEST_F(LegacyBarcodeTest, StandardOutputAndItsRefusals)
{
    // Height and width are taken by value, so the sizes BuildBarcode writes back do not leak into
    // the next call. A new builder each time keeps the cases independent.
    auto build = [&](LONG height, LONG width, LONG alignment, LONG textPosition, LONG rotation, LONG& ext,
                     std::string* out = nullptr) {
        auto b = make(104);
        CStringEx data = bytes("012345678901"), bytesOut;
        b->PrepareData(0, 104, data, &ext);
        const LONG rc = b->BuildBarcode(bytesOut, height, width, alignment, textPosition, rotation, &ext, 0);
        if (out) *out = text(bytesOut);
        return rc;
    };
    LONG ext = -1;
    std::string out;
    ASSERT_EQ(build(50, 400, -2, -13, 1, ext, &out), 0);
    // A named alignment is wrapped in command 25, set before and put back at the end. The next
    // case shows a distance in dots, which uses command 26 and ends by returning it to 0. The
    // module follows the width: 400 / 95 gives 4 and 300 / 95 gives 3.
    EXPECT_EQ(out, "<25 -2><6 50><8 -13><7 4><5 104 12>012345678901<52><25>");
    ASSERT_EQ(build(50, 300, 20, -11, 1, ext, &out), 0);
    EXPECT_EQ(out, "<26 20><6 50><8 -11><7 3><5 104 12>012345678901<52><26 0>");
    struct Row {
        int line;
        // layout replaces the station's function flags. Bit 0x01 alone refuses the named alignment
        // -2, and bit 0x02 alone refuses a distance of 20 dots, both with 10006. The last row
        // shows that the chosen width counts, not the one asked for: 400 + 100 would fit in 512,
        // 400 + 190 does not.
        LONG height, width, alignment, textPosition, layout, ext;
    } refusals[] = {
        {__LINE__, 50, 500, 50, -13, 0x01, 300006},   // past the 512-dot line
        {__LINE__, 50, 400, -2, -13, 0x01, 10006},
        {__LINE__, 50, 300, 20, -13, 0x02, 10006},
        {__LINE__, 256, 400, -1, -13, 0x03, 300004},
        {__LINE__, 0, 400, -1, -13, 0x03, 300004},
        {__LINE__, 50, 400, -1, -14, 0x03, 300007},
        {__LINE__, 50, 513, -1, -13, 0x03, 300005},
        {__LINE__, 50, 400, -4, -13, 0x03, 300006},
        // 190 dots chosen for a 100-dot request, at 400: past the line.
        {__LINE__, 50, 100, 400, -13, 0x03, 300006},
    };
    for (const Row& r : refusals) {
        SCOPED_TRACE(r.line);
        set(stid::FunctionFlags, r.layout);
        EXPECT_EQ(build(r.height, r.width, r.alignment, r.textPosition, 1, ext), 106);
        EXPECT_EQ(ext, r.ext);
    }
    // Building without PrepareData is refused with an extended code of 0. ext still holds 300006
    // from the last row, so the 0 must come from this call.
    auto unprepared = make(104);
    CStringEx o;
    LONG h = 50, w = 400;
    EXPECT_EQ(unprepared->BuildBarcode(o, h, w, -1, -13, 1, &ext, 0), 106);
    EXPECT_EQ(ext, 0);
}

TEST_F(LegacyBarcodeTest, SidewaysSymbolsLeaveRoomForTheirText)
{
    set(PIDXPtr_RecLineWidth, 576);
    set(stid::BaseLine, 0);
    struct Row {
        int line;
        // Text above the symbol (-12) moves the whole feed to the front: 50 + 30 + 2 = 82. Text
        // below (-13) splits it into 50 before and 24 + 2 = 26 after. Without text (-11) the
        // height of 50 is enough, and in the stand-alone form the symbol sits between commands 42
        // and 43, with its width of 4 x 95 = 380.
        LONG lineHeight, standAlone, textPosition;
        std::string expected;
    } rows[] = {
        // The line height of 16 counts as 24: 50 + 24 + 2 before, the text's feed after.
        {__LINE__, 16, 0, -13, "<31 50 0><6 50><8 -13><7 4><5 104 12>012345678901<31 26 0>"},
        {__LINE__, 30, 0, -12, "<31 82 0><6 50><8 -12><7 4><5 104 12>012345678901"},
        {__LINE__, 24, 1, -11, "<42 258 380><31 50 0><6 50><8 -11><7 4><5 104 12>012345678901<43>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        set(PIDXPtr_JrnLineHeight, r.lineHeight);
        set(stid::BarcodeOutsideRotation, r.standAlone);
        auto b = make(104);
        CStringEx data = bytes("012345678901"), out;
        LONG ext = -1, height = 50, width = 400;
        ASSERT_EQ(b->PrepareData(0, 104, data, &ext), 0);
        // Rotation 258 is the sideways case. The alignment -2 leaves no command 25 in the expected
        // text, unlike in the upright output.
        ASSERT_EQ(b->BuildBarcode(out, height, width, -2, r.textPosition, 258, &ext, 0), 0) << ext;
        EXPECT_EQ(text(out), r.expected);
    }
}

TEST_F(LegacyBarcodeTest, PageModeStartByAlignmentAndPageForm)
{
    set(stid::PrintAreaWidth, 500);
    // One builder serves all rows, so the page form has to be read at each call and not at
    // construction.
    CPtrBarcode b(&m_propertyPtr, &m_rcmdPtr, nullptr);
    struct Row {
        int line;
        // The area is 500 wide and the symbol 200. Form 0 starts at 500 - 200 - 1 = 299 for right
        // and (500 - 200) / 2 = 150 for centre; form 1 stretches these by a third, to 399 and 200.
        LONG form, alignment;
        std::string expected;
    } rows[] = {
        {__LINE__, 0, -3, "<46 299>"},
        {__LINE__, 1, -3, "<46 399>"},
        {__LINE__, 0, -2, "<46 150>"},
        {__LINE__, 1, -2, "<46 200>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        set(stid::PageAreaIndex, r.form);
        CStringEx out;
        b.MakePageModeAlignment(out, 200, r.alignment, 1);
        EXPECT_EQ(text(out), r.expected);
    }
}

TEST_F(LegacyBarcodeTest, BuilderBySymbologyAndResolution)
{
    struct Row {
        int line;
        LONG symbology, dpi;
        // type_info objects last for the whole run, so holding references to them in the table is
        // fine. The resolution matters for the linear symbology 104: up to 179 one class, 180 to
        // 359 the plain one, and 360 its own. Symbology 505 stays the QR builder at 360 dpi too.
        const std::type_info& type;
    } rows[] = {
        {__LINE__, 201, 203, typeid(CPtrBarcodePDF)}, {__LINE__, 202, 203, typeid(CPtrBarcodeMAXI)},
        {__LINE__, 503, 203, typeid(CPtrBarcodeMAXI)}, {__LINE__, 505, 360, typeid(CPtrBarcodeQR)},
        {__LINE__, 104, 360, typeid(CPtrBarcode360)}, {__LINE__, 104, 179, typeid(CPtrBarcode80)},
        {__LINE__, 104, 180, typeid(CPtrBarcode)},     {__LINE__, 104, 359, typeid(CPtrBarcode)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        auto b = CreateBarcode(r.symbology, r.dpi, &m_propertyPtr, &m_rcmdPtr, nullptr);
        ASSERT_TRUE(b);
        // typeid on a reference to a polymorphic object gives the class actually made, not the
        // declared base.
        const printerkit::CPtrBaseBarcode& made = *b;
        EXPECT_EQ(typeid(made), r.type);
    }
}

TEST_F(LegacyBarcodeTest, Pdf417Columns)
{
    struct Row {
        int line;
        // With 3 dots a module the width is (17 x columns + 69) x 3. For 400 dots, 3 columns give
        // 360 and 4 would give 411. A width of 1736 ends at 29 columns, 1686 dots; 1737 would be
        // exactly 30 columns and is refused. One column needs 258 dots, so a line of 257 fails
        // with 10010.
        LONG lineWidth, width, rc, ext, widthOut, columns;
    } rows[] = {
        {__LINE__, 512, 600, 106, 300005, 0, 0},
        {__LINE__, 576, 400, 0, 0, 360, 3},
        {__LINE__, 2000, 1737, 106, 300005, 0, 0},
        {__LINE__, 2000, 1736, 0, 0, 1686, 29},
        {__LINE__, 257, 200, 106, 10010, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        set(PIDXPtr_RecLineWidth, r.lineWidth);
        CPtrBarcodePDF b(&m_propertyPtr, &m_rcmdPtr, nullptr);
        CStringEx data = bytes("PDF417 data"), out;
        LONG ext = -1, width = r.width;
        ASSERT_EQ(b.PrepareData(0, 201, data, &ext), 0);
        // width goes in as the request and comes back as the width of the chosen columns.
        EXPECT_EQ(b.SelectColumns(width, 1, out, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        if (r.rc != 0) continue;
        EXPECT_EQ(width, r.widthOut);
        EXPECT_EQ(text(out), "<13 201 3><15 201 " + std::to_string(r.columns) + ">");
    }
    set(PIDXPtr_RecLineWidth, 576);
    CPtrBarcodePDF b(&m_propertyPtr, &m_rcmdPtr, nullptr);
    CStringEx data = bytes("PDF417 data"), out;
    LONG ext = -1, width = 400, height = 10;
    ASSERT_EQ(b.PrepareData(0, 201, data, &ext), 0);
    ASSERT_EQ(b.BuildBarcode(out, height, width, -2, -13, 1, &ext, 0), 0);
    EXPECT_EQ(width, 360);
    // The asked height of 10 is not kept as it stands; what comes back has to be a multiple of
    // nine.
    EXPECT_EQ(height % 9, 0);
    // The 11 in command 9 is the byte count of the data that follows it.
    EXPECT_EQ(text(out), "<25 -2><13 201 3><15 201 3><12 201 49 1><9 201 11>PDF417 data<10 201><52><25>");
    set(stid::Barcode, 0x63);
    // 0x63 is the fixture's 0x73 without bit 0x10, and the symbology is then refused already while
    // the data is prepared.
    EXPECT_EQ(b.PrepareData(0, 201, data, &ext), 106);
    EXPECT_EQ(ext, 10006);
}

TEST_F(LegacyBarcodeTest, QrCodeVersionAndModuleSize)
{
    // The ends of model 2's table; each version holds the most digits its capacity allows and
    // libzint needs the next version for one more.
    EXPECT_EQ(CPtrBarcodeQR::kModel2Capacity.front(), 152);
    EXPECT_EQ(CPtrBarcodeQR::kModel2Capacity.back(), 23648);
    for (LONG v = 1; v <= 40; ++v) {
        SCOPED_TRACE(v);
        // The width of the count field for digits grows with the version, at 10 and at 27.
        // Together with the 4 mode bits it comes off the capacity.
        const LONG countBits = v <= 9 ? 10 : v <= 26 ? 12 : 14;
        const LONG room = CPtrBarcodeQR::kModel2Capacity[static_cast<size_t>(v - 1)] - 4 - countBits;
        // Three digits take 10 bits, two take 7 and one takes 4. Version 1: 152 - 4 - 10 = 138
        // bits, which is 13 x 3 = 39 digits with 8 bits left for two more, 41 in all.
        LONG digits = room / 10 * 3 + (room % 10 >= 7 ? 2 : room % 10 >= 4 ? 1 : 0);
        CStringEx most = bytes(std::string(static_cast<size_t>(digits), '1'));
        EXPECT_EQ(CPtrBarcodeQR::EstimateVersion(most, '2'), v);
        bil::Request r;
        r.symbology = BARCODE_QRCODE;
        r.option1 = 1;
        r.data = std::string(static_cast<size_t>(digits), '1');
        int modules = 0, rows = 0;
        // The library measures the same digits independently, so a wrong entry in the capacity
        // table shows up as a different symbol size.
        ASSERT_TRUE(bil::measure(r, modules, rows));
        EXPECT_EQ(modules, CPtrBarcodeQR::GetSymbolSize(v));
        // Version 40 is the largest, so there is no next size to compare.
        if (v == 40) continue;
        r.data += '1';
        ASSERT_TRUE(bil::measure(r, modules, rows));
        EXPECT_EQ(modules, CPtrBarcodeQR::GetSymbolSize(v + 1));
    }
    struct Row {
        int line;
        LONG symbology;
        std::string data;
        // The module is the width divided by the symbol's modules, at least 1. Version 1 has 21
        // modules: 100 / 21 gives 4 and 84 dots, while a width of 10 still gives 1 and 21 dots.
        // Version 14 has 73: 500 / 73 gives 6 and 438 dots.
        LONG width, rc, ext, widthOut, module;
    } rows[] = {
        {__LINE__, 505, std::string(25, '7'), 100, 0, 0, 84, 4},
        {__LINE__, 505, std::string(25, '7'), 10, 0, 0, 21, 1},
        {__LINE__, 505, std::string(25, '7'), 513, 106, 300005, 0, 0},
        {__LINE__, 504, std::string(487, 'x'), 500, 106, 300002, 0, 0},   // 3916 bits: past 3908
        {__LINE__, 504, std::string(486, 'x'), 500, 0, 0, 438, 6},        // 3908 bits: version 14
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        CPtrBarcodeQR b(&m_propertyPtr, &m_rcmdPtr, nullptr);
        CStringEx data = bytes(r.data), out;
        LONG ext = -1, width = r.width, height = 1;
        ASSERT_EQ(b.PrepareData(0, r.symbology, data, &ext), 0);
        EXPECT_EQ(b.BuildBarcode(out, height, width, -1, -11, 1, &ext, 0), r.rc);
        EXPECT_EQ(ext, r.ext);
        if (r.rc != 0) continue;
        EXPECT_EQ(width, r.widthOut);
        // The symbol is square, so the height of 1 passed in is replaced by the width.
        EXPECT_EQ(height, r.widthOut);
        EXPECT_EQ(b.ModuleSize(), r.module);
        const std::string model = r.symbology == 504 ? "49" : "50";
        // Looks for the commands at position 0, up to the opening of command 9; its arguments
        // depend on the data and are left open. The longest such start has 37 characters, so 40
        // are enough.
        EXPECT_EQ(text(out).substr(0, 40).find("<18 " + std::to_string(r.symbology) + " " + model + "><13 " +
                                               std::to_string(r.symbology) + " " + std::to_string(r.module) +
                                               "><12 " + std::to_string(r.symbology) + " 0 48><9 "),
                  0u)
            << text(out);
    }
    // Runs of their own modes: digits, letters, bytes and a Shift_JIS character.
    EXPECT_EQ(CPtrBarcodeQR::GetCharacterMode(bytes("\x88\x9F"), 0), 3);
    // The first byte of a two-byte character with nothing behind it counts as a plain byte.
    EXPECT_EQ(CPtrBarcodeQR::GetCharacterMode(bytes("\x88"), 0), 2);
    EXPECT_EQ(CPtrBarcodeQR::GetCharacterMode(bytes("a"), 0), 2);
    EXPECT_EQ(CPtrBarcodeQR::GetCharacterMode(bytes(":"), 0), 1);
    size_t run = 0;
    EXPECT_EQ(CPtrBarcodeQR::GetModeRun(bytes("\x88\x9F\x88\x9F" "12"), 0, run), 3);
    // The run is counted in bytes: two characters of two bytes, ending before the digits.
    EXPECT_EQ(run, 4u);
}

TEST_F(LegacyBarcodeTest, MaxiCodeMessagesAndFixedSize)
{
    // The literal is split after \x1E because the digits 01 would otherwise be read as part of the
    // hex escape.
    const std::string header = std::string("[)>\x1E" "01\x1D") + "96";
    struct Row {
        int line;
        LONG symbology;
        std::string data;
        // mode is a character, not a number. For symbology 502 the length picks it: 50 characters
        // give '5', 51 give '4', and 81 are refused. In 202 the separator after the third field is
        // required, so "001" without it fails.
        LONG rc, mode;
    } rows[] = {
        {__LINE__, 202, header + "123456789\x1D" "840\x1D" "001\x1D" "secondary", 0, '2'},
        {__LINE__, 202, header + "1234567890\x1D" "840\x1D" "001\x1D" "secondary", 106, 0},
        {__LINE__, 202, "12345\x1D" "840\x1D" "001\x1D", 0, '2'},
        {__LINE__, 202, "12345\x1D" "840\x1D" "001", 106, 0},
        {__LINE__, 202, "12345\x1D" "840\x1D", 106, 0},
        {__LINE__, 501, "B1050\x1D" "056\x1D" "999\x1D" "text", 0, '3'},
        {__LINE__, 501, "b1050\x1D" "056\x1D" "999\x1D" "text", 106, 0},
        {__LINE__, 502, std::string(51, 'x'), 0, '4'},
        {__LINE__, 502, std::string(50, 'x'), 0, '5'},
        {__LINE__, 502, std::string(81, 'x'), 106, 0},
        {__LINE__, 503, std::string(80, 'x'), 0, '6'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        CPtrBarcodeMAXI b(&m_propertyPtr, &m_rcmdPtr, nullptr);
        CStringEx data = bytes(r.data);
        LONG ext = -1;
        EXPECT_EQ(b.PrepareData(0, r.symbology, data, &ext), r.rc);
        EXPECT_EQ(ext, r.rc ? 300002 : 0);
        if (r.rc == 0) {
            EXPECT_EQ(b.Mode(), r.mode);
        }
    }
    // The size depends on the resolution alone: the 50 x 50 asked for is replaced by 180 x 167 or
    // 210 x 200.
    for (LONG dpi : {180, 203}) {
        SCOPED_TRACE(dpi);
        set(stid::DpiX, dpi);
        CPtrBarcodeMAXI b(&m_propertyPtr, &m_rcmdPtr, nullptr);
        CStringEx data = bytes("maxi"), out;
        LONG ext = -1, width = 50, height = 50;
        ASSERT_EQ(b.PrepareData(0, 503, data, &ext), 0);
        ASSERT_EQ(b.BuildBarcode(out, height, width, -1, -11, 1, &ext, 0), 0);
        EXPECT_EQ(width, dpi == 180 ? 180 : 210);
        EXPECT_EQ(height, dpi == 180 ? 167 : 200);
        // 54 is the character code of mode '6', and 4 is the length of "maxi".
        EXPECT_EQ(text(out), "<18 503 54><9 503 4>maxi<10 503>");
        // In a page the symbol stands on the baseline: its top row goes to the vertical position.
        set(8050, 30);
        set(stid::PageAreaX, 576);
        set(stid::PageAreaY, 576);
        // Reset because the first build wrote the real sizes into both.
        width = height = 50;
        ASSERT_EQ(b.BuildBarcode(out, height, width, -1, -11, 1, &ext, 1), 0);
        // With position 30 and height 167 the start is 30 + 167 - 1 = 196; at 203 dpi it is 30 +
        // 200 - 1 = 229. As out still held the first result, the check also needs the call to
        // start the output afresh.
        EXPECT_TRUE(text(out).starts_with("<47 " + std::to_string(30 + height - 1) + ">")) << text(out);
    }
}

}   // namespace
