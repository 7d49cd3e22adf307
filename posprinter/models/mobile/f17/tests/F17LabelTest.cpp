// The F17 label models' builder and control, and the family's paper layout and MarkFeed, on the
// device core's double with a manual clock: the GS ( Q, status, font and barcode bytes; DirectIO
// 700 and 701 by each class's rules; the label feed, the peel mode, ruled lines in page mode and
// the peel-pending rule of a receipt transaction.
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/mobile/common/tests/MobileControlFixture.h"
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"
#include "posprinter/models/mobile/common/CPtrF17LabelCtl.h"
#include "posprinter/models/mobile/common/CPtrF17LabelInfo.h"
#include "posprinter/models/mobile/common/CPtrF17LabelRcmd.h"
#include "posprinter/models/mobile/common/CPtrF17LabelStateRealtime.h"
#include "posprinter/models/mobile/common/CPtrF17PreparationParts.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"
#include "posprinter/models/mobile/common/CPtrF17Rotate.h"
#include "posprinter/models/mobile/common/CPtrF17StReceiptProperty.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/ScriptedRealtime.h"
#include "printerkit/parts/tests/StoreFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// These are the control values TransactionPrint takes: 11 opens a transaction and 12 closes it and
// sends what was collected.
constexpr LONG kTransaction = 11, kTransactionEnd = 12;

// Each row runs one GetCommand call against its own property settings. An empty expected value
// means the builder must return no bytes at all, so refusals and commands share one table.
TEST(F17LabelRcmdTest, LabelCommandsAndTheirGuards)
{
    // The defaults describe gap labels (kind 49) with MarkFeed 13, no user font and no barcode
    // form. Setups are filled in member order, so plain{48} changes the paper kind alone and
    // noMarkFeed{49, 0} clears the capability.
    struct Setup {
        LONG paperKind = 49, markFeed = 13, userFont = 0, forms = 0;
    };
    // The line member takes __LINE__, so a failing row can be found from the trace although all
    // rows share one EXPECT. The values p1 to p5 go to GetCommand unchanged, with -1 in the places
    // a command does not use.
    struct Row {
        int line;
        LONG id, p1, p2, p3, p4, p5;
        Setup setup;
        CStringEx expected;
        const char* source;
    };
    const Setup labels{}, plain{48}, userFont{49, 13, 1}, noMarkFeed{49, 0};
    // Coordinates go out low byte first: 300 is 0x012C and is sent as 2C 01. The length after GS (
    // Q counts what follows it, 12 bytes for a line and 14 for a rectangle. The page is 432 by
    // 1200 dots, so 431 and 1199 are the last coordinates accepted. For barcodes, form 2 gives the
    // command with a length byte, form 1 the one without, and form 0 gives nothing.
    const Row rows[] = {
        {__LINE__, 10003, 2, 10, 20, 300, 20, labels,
         bytes({0x1D, 0x28, 0x51, 0x0C, 0x00, 0x30, 0x0A, 0x00, 0x14, 0x00, 0x2C, 0x01, 0x14, 0x00, 0x01, 0x02, 0x30}),
         "ruled line of style 2"},
        {__LINE__, 10004, 1, 0, 0, 431, 1199, labels,
         bytes({0x1D, 0x28, 0x51, 0x0E, 0x00, 0x31, 0x00, 0x00, 0x00, 0x00, 0xAF, 0x01, 0xAF, 0x04, 0x01, 0x01, 0x30,
                0x30, 0x01}),
         "rectangle over the whole page"},
        {__LINE__, 10004, 1, 0, 0, 432, 1199, labels, {}, "x 432 is off the page"},
        {__LINE__, 10003, 1, 0, 0, 10, 1200, labels, {}, "y 1200 is off the page"},
        {__LINE__, 10003, 4, 0, 0, 10, 0, labels, {}, "style 4"},
        {__LINE__, 10003, 0, 0, 0, 10, 0, labels, {}, "style 0"},
        {__LINE__, 10002, -1, -1, -1, -1, -1, labels, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x30}),
         "mark status on labels"},
        {__LINE__, 10002, -1, -1, -1, -1, -1, plain, {}, "no mark status on plain paper"},
        {__LINE__, 10002, -1, -1, -1, -1, -1, noMarkFeed, {}, "no mark status without MarkFeed"},
        {__LINE__, 10001, 0, -1, -1, -1, -1, labels, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x40}),
         "layout asked, set values"},
        {__LINE__, 10001, 1, -1, -1, -1, -1, labels, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x50}),
         "layout asked, measured"},
        {__LINE__, 10011, 0, -1, -1, -1, -1, labels, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x40}),
         "the family's id still builds the request"},
        {__LINE__, 100, 10005, -1, -1, -1, -1, labels, bytes({0x10, 0x04, 0x08, 0x03}), "label status request"},
        {__LINE__, 35, 3, -1, -1, -1, -1, labels, {}, "user font off: nothing"},
        {__LINE__, 35, 3, -1, -1, -1, -1, userFont, bytes({0x1B, 0x4D, 0x61}), "user font on: ESC M 'a'"},
        {__LINE__, 35, 1, -1, -1, -1, -1, labels, bytes({0x1B, 0x4D, 0x01}), "font 1"},
        {__LINE__, 35, 4, -1, -1, -1, -1, userFont, {}, "font 4: nothing"},
        {__LINE__, 5, 102, 8, -1, -1, -1, Setup{49, 13, 0, 2}, bytes({0x1D, 0x6B, 0x42, 0x08}), "UPC-E counted"},
        {__LINE__, 5, 102, 13, -1, -1, -1, Setup{49, 13, 0, 2}, {}, "UPC-E of 13 counted: nothing"},
        {__LINE__, 5, 102, 8, -1, -1, -1, Setup{49, 13, 0, 1}, bytes({0x1D, 0x6B, 0x01}), "UPC-E terminated"},
        {__LINE__, 5, 102, 8, -1, -1, -1, labels, {}, "UPC-E without a form: nothing"},
        {__LINE__, 5, 120, 20, -1, -1, -1, Setup{49, 13, 0, 2}, bytes({0x1D, 0x6B, 0x4A, 20}), "GS1-128"},
        {__LINE__, 5, 131, 13, -1, -1, -1, Setup{49, 13, 0, 2}, bytes({0x1D, 0x6B, 0x4B, 0x0D}), "131 of 13"},
        {__LINE__, 5, 131, 12, -1, -1, -1, Setup{49, 13, 0, 2}, {}, "131 of 12: nothing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // A new property store for each row keeps one row's paper kind or font setting from
        // deciding the next row's result.
        PropertyDouble property;
        // The builder is given the address of this pointer rather than the store itself, so both
        // the pointer and the store must outlive rcmd.
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(stid::PaperLayoutCode, row.setup.paperKind, 0, 1);
        property.SetPropertyNumber(stid::CapRecMarkFeed, row.setup.markFeed, 0, 1);
        property.SetPropertyNumber(pid::UserFont, row.setup.userFont, -1, 1);
        property.SetPropertyNumber(stid::Barcode, row.setup.forms, 0, 1);
        property.SetPropertyNumber(stid::Paper, 0, 0, 1);
        CPtrF17LabelRcmd rcmd(&holder);
        // The second argument stays 0 in the whole table, so the rows differ only by command id,
        // parameters and setup.
        EXPECT_EQ(rcmd.GetCommand(row.id, 0, row.p1, row.p2, row.p3, row.p4, row.p5), row.expected);
    }
}

// The print width is a step function of the paper width in tenths of a millimetre, and the paper
// kind selects one of two columns.
TEST(F17LabelWidths, PrintWidthByKindAndPaperWidth)
{
    struct Row {
        LONG width, receipt, labels;
    };
    // The widths sit in pairs on both sides of each step: 590 and 589, 585 and 584, 575 and 574,
    // 570 and 569. An off-by-one in a comparison therefore fails one row of a pair. In each row
    // the label width is 32 dots below the receipt width, for example 420 and 388 at 580.
    const Row rows[] = {{600, 432, 400}, {590, 432, 400}, {589, 424, 392}, {585, 424, 392}, {584, 420, 388},
                        {575, 420, 388}, {574, 416, 384}, {570, 416, 384}, {569, 408, 376}, {400, 280, 248}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        // Plain paper (48) and paper with marks (51) share the wider column, while gap labels (49)
        // and black-mark labels (50) share the narrower one.
        EXPECT_EQ(LabelPaperLineWidth(48, row.width), row.receipt);
        EXPECT_EQ(LabelPaperLineWidth(51, row.width), row.receipt);
        EXPECT_EQ(LabelPaperLineWidth(49, row.width), row.labels);
        EXPECT_EQ(LabelPaperLineWidth(50, row.width), row.labels);
    }
    // 47 lies just below the known kinds and must give 0, not the width of a neighbouring kind.
    EXPECT_EQ(LabelPaperLineWidth(47, 580), 0);
}

// An information part that succeeds with empty answers and sends no request. Tests that look at
// the first or only write therefore see what the call under test sent, with no identification
// traffic of this part in between.
class NoInfo : public CPtrBaseInfo {
public:
    // The result pointer is written without a check, so callers must pass a valid one.
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG, std::string& text) override
    {
        // The text is cleared, not left alone, so a caller that reuses a string does not read an
        // old value as the answer.
        text.clear();
        return 0;
    }
    LONG GetInfoNumber(LONG, LONG* value) override
    {
        *value = 0;
        return 0;
    }
    // Unlike ReadPrinterInfo, this one leaves the caller's value as it was.
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

// One fixture serves both models: the tests pick the receipt or the label control through Enabled,
// and both are usable as CPtrF17Ctl.
class F17LayoutTest : public MobileControlFixture<NoInfo, CPtrF17Ctl> {};

// FS ( L pL 0 0x21 kind "values;" GS W width.
std::string layoutCommand(char kind, const std::string& values, int width)
{
    // The length byte counts the 0x21 and the kind as well as the values, hence the + 2:
    // "0;0;0;0;0;800;" has 14 characters and gives 16. The high length byte is fixed at 0, so the
    // values must stay within 253 characters. The width follows low byte first, 576 going out as
    // 40 02.
    return str({0x1C, 0x28, 0x4C, static_cast<int>(values.size() + 2), 0x00, 0x21, kind}) + values +
        str({0x1D, 0x57, width & 0xFF, width >> 8});
}

// A 1-bit BMP of w x h pixels, every other column black.
std::string monoBmp(int w, int h)
{
    // BMP rows are padded to a multiple of four bytes. A width of 32 gives (63 / 32) * 4 = 4
    // bytes, and 33 would give 8.
    const int stride = ((w + 31) / 32) * 4;
    // The 62 bytes are the 14-byte file header, the 40-byte info header and two palette entries of
    // 4 bytes. Filling with zeros leaves the header fields not set below at 0, among them the
    // compression, which then means uncompressed. A 32 by 16 picture takes 62 + 4 * 16 = 126
    // bytes.
    std::string b(static_cast<size_t>(62 + stride * h), '\0');
    // BMP fields are little-endian. Writing byte by byte keeps the result independent of the
    // host's byte order and of alignment, which matters because offsets such as 2 and 10 are not
    // multiples of four.
    const auto put32 = [&](size_t at, std::uint32_t v) {
        for (size_t k = 0; k < 4; ++k) b[at + k] = static_cast<char>(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    // The pixel data starts right behind the palette, at the same 62 that the size and the pixel
    // loop use. The three places must change together.
    put32(10, 62);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    // A positive height means the rows are stored bottom-up. As all the rows are alike here, the
    // order does not show in the picture.
    put32(22, static_cast<std::uint32_t>(h));
    // One colour plane, and below it one bit per pixel. Both are 16-bit fields whose high byte is
    // already 0.
    b[26] = 1;
    b[28] = 1;
    // Palette entry 0 becomes white and entry 1 stays black from the zero fill, so a set bit is a
    // black dot.
    b[54] = b[55] = b[56] = static_cast<char>(0xFF);
    // The leftmost pixel is the top bit of its byte. Columns 0, 2, 4 and 6 set 0x80, 0x20, 0x08
    // and 0x02, so each data byte of a picture 32 wide becomes 0xAA.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 2)
            b[static_cast<size_t>(62 + y * stride + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    return b;
}

// The bytes as BinaryConversion 1 carries them.
std::string nibbles(const std::string& bytes)
{
    // Each byte becomes two characters from 0x30 to 0x3F, high half first: 'B' (0x42) becomes "42"
    // and 0xAA becomes "::". The digits above 9 are therefore the characters after '9', not the
    // letters A to F.
    std::string out;
    // The byte is taken as unsigned, because with a signed char a value such as 0xAA would shift
    // as a negative number and give a wrong high half.
    for (const unsigned char b : bytes) {
        out += static_cast<char>(0x30 + (b >> 4));
        out += static_cast<char>(0x30 + (b & 0x0F));
    }
    return out;
}

}   // namespace

TEST(F17LabelClasses, PeelerNamesOpenTheLabelControl)
{
    // The lower-case name must find the same class as the upper-case ones, so the lookup may not
    // depend on case.
    for (const char16_t* name : {u"QV-F17PEELERB", u"QV-F17PEELERU", u"qv-f17peelerw"}) {
        SCOPED_TRACE(plat::encode(CP_ACP, name));
        EXPECT_STREQ(ClassForDeviceName(kF17Family, name), "CPtrF17LabelAnkCtl");
    }
    // The name lookup yields only a class name. This check makes sure that a maker is registered
    // under it, without which the control could not be created.
    EXPECT_NE(MakerForClass("CPtrF17LabelAnkCtl"), nullptr);
}

// The control is made through the name lookup, then each part it created is checked by its dynamic
// type. A part left at the family's plain type would still work as its base class, so only typeid
// shows the difference.
TEST_F(F17LayoutTest, LabelControlBuildsTheLabelParts)
{
    auto made = MakeFromCascade(u"QV-F17PEELER", u"QV-F17PEELERB", typeid(CPtrF17LabelAnkCtl), 1);
    ASSERT_NE(made, nullptr);
    auto& ctl = dynamic_cast<CPtrCommonCtl&>(*made);
    // The parts are bound to references first, because typeid gives the dynamic type for a
    // reference to a polymorphic object, while for a pointer it would give the pointer's own type.
    const CPtrBaseProperty& property = *ctl.GetProperty();
    EXPECT_EQ(typeid(property), typeid(CPtrF17LabelAnkProperty));
    const CPtrCommonRcmd& rcmd = *ctl.CommandBuilder();
    EXPECT_EQ(typeid(rcmd), typeid(CPtrF17LabelRcmd));
    const CPtrIO& io = *ctl.PortPart();
    EXPECT_EQ(typeid(io), typeid(CPtrF17LabelIO));
    // The factory and the parts it makes come back as raw pointers that the caller owns, so both
    // go straight into unique_ptr.
    std::unique_ptr<CPtrBaseInstanceFactory> factory(ctl.CreateInstanceFactory());
    std::unique_ptr<CPtrDevicePreparationParts> parts(factory->CreateDevicePreparationParts());
    ASSERT_NE(parts, nullptr);
    const CPtrDevicePreparationParts& p = *parts;
    EXPECT_EQ(typeid(p), typeid(CPtrF17LabelDevicePreparationParts));
    // No OptionUserFont: the user font stays off (an absent option is not a font switched on).
    EXPECT_EQ(ctl.GetProperty()->GetPropertyNumber(pid::UserFont, -1, 1), 0);
}

TEST(F17LabelRealtime, OfflineFirstThenTheLabelAtThePeeler)
{
    struct Row {
        // A request number that is absent from the map stands for a printer that does not answer,
        // which is different from an answer of 0.
        std::map<BYTE, BYTE> replies;   // by DLE EOT n: 1 printer, 2 offline, 3 error, 4 paper, 8 label
        LONG result, ext;
        const char* why;
    };
    // The order of the checks is the point. With 0x08 in reply 1 and 0x04 in reply 8 the result is
    // offline with extended code 0, and the label is reported only when the printer is otherwise
    // clear. The last row has no entry for 8, so a missing label status is an error and not read
    // as no label.
    const Row rows[] = {
        {{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {8, 0}}, OPOS_SUCCESS, 0, "all clear"},
        {{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {8, 0x04}}, OPOS_E_EXTENDED, OPOS_EX_LABEL_STATUS, "a label waits"},
        {{{1, 0x08}, {2, 0}, {3, 0}, {4, 0}, {8, 0x04}}, OPOS_E_OFFLINE, 0, "offline before the label"},
        {{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, "the label status unanswered"},
    };
    NamedProperty store;
    store.SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
    store.SetPropertyNumber(8527, 1, 0, 1);
    store.SetPropertyNumber(8504, 1, -1, 1);
    CPtrBaseProperty* holder = &store;
    CPtrF17LabelRcmd rcmd(&holder);
    CPtrCommonRcmd* rcmdHolder = &rcmd;
    // The replies come from the row's map, so the status part is given no port.
    CPtrIO* io = nullptr;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Scripted<CPtrF17LabelStateRealtime> rt(&holder, &rcmdHolder, &io);
        rt.replies = row.replies;
        // Starting from -1 shows that the call writes the extended code on success too: a value
        // left untouched would fail against the expected 0.
        LONG ext = -1;
        EXPECT_EQ(rt.GetRealtimeStatus(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
    }
}

// DirectIO 700 takes seven comma-separated fields, the paper kind first and the paper width last.
// An accepted layout is sent, stored and remembered; a refused one must leave no trace in any of
// the three.
TEST_F(F17LayoutTest, DirectIO700ByEachClassRules)
{
    struct Row {
        int line;
        bool label;
        LONG mapMode;
        std::u16string text;
        LONG result, ext;
        // An empty string here also selects the branch that checks that no layout is remembered.
        std::string sent;   // empty: nothing sent
        LONG kind, width;   // the receipt's paper values after it
        const char* source;
    };
    // MapMode 4 gives lengths in 0.01 mm and the command carries 0.1 mm, so the receipt model
    // sends 8000 as 800. The label model goes through whole dots first, so 5800 becomes 579 and
    // not 580; the figures fit 203 dots to the inch, where 5800 is 463 dots and those are 5794
    // again. The final GS W width follows from kind and width: 579 gives 388 dots for labels and
    // 420 for plain paper.
    const Row rows[] = {
        {__LINE__, false, 4, u"48,0,0,0,0,0,8000", OPOS_SUCCESS, 0, layoutCommand('0', "0;0;0;0;0;800;", 576), 48, 800,
         "plain paper, 80 mm"},
        {__LINE__, false, 4, u"51,5080,300,0,0,0,8000", OPOS_SUCCESS, 0,
         layoutCommand('3', "508;30;0;0;0;800;", 576), 51, 800, "marks"},
        {__LINE__, false, 4, u"48,0,0,0,0,0,800", OPOS_E_ILLEGAL, 300003, "", 0, 0, "8 mm wide"},
        {__LINE__, false, 4, u"48,0,0,0,0,8000", OPOS_E_ILLEGAL, 300003, "", 0, 0, "six fields"},
        {__LINE__, false, 4, u"48,0,0,0,0,0,8000,0", OPOS_E_ILLEGAL, 300003, "", 0, 0, "eight fields"},
        {__LINE__, false, 4, u"48,0,abc,0,0,0,8000", OPOS_E_ILLEGAL, 300003, "", 0, 0, "a field not a number"},
        {__LINE__, false, 4, u"49,5080,0,0,0,0,8000", OPOS_E_ILLEGAL, 300003, "", 0, 0, "labels on a receipt model"},
        {__LINE__, true, 4, u"49,5080,0,0,0,0,5800", OPOS_SUCCESS, 0, layoutCommand('1', "508;0;0;0;0;579;", 388), 49,
         579, "gap labels, 58 mm"},
        {__LINE__, true, 4, u"48,0,0,0,0,0,5800", OPOS_SUCCESS, 0, layoutCommand('0', "0;0;0;0;0;579;", 420), 48, 579,
         "plain paper on the label model"},
        {__LINE__, true, 4, u"48,0,0,0,0,0,8000", OPOS_E_ILLEGAL, 300003, "", 0, 0, "80 mm is too wide for labels"},
        // 88 hundredths: 7 dots, back 88, truncated to 8 tenths (the receipt models round up to 9).
        {__LINE__, true, 4, u"49,5080,88,0,0,0,5800", OPOS_SUCCESS, 0, layoutCommand('1', "508;8;0;0;0;579;", 388), 49,
         579, "a length truncated"},
        {__LINE__, true, 4, u"49,5080,0,0,0,-200,5800", OPOS_E_ILLEGAL, 300003, "", 0, 0, "E below -15"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // Enabled returns a different type for each model, so both sides are cast to the common
        // base to let the conditional expression have one type.
        CPtrCommonCtl& c = row.label ? static_cast<CPtrCommonCtl&>(Enabled<CPtrF17LabelAnkCtl>())
                                     : static_cast<CPtrCommonCtl&>(Enabled<CPtrF17AnkCtl>());
        Set(pid::MapMode, row.mapMode);
        LONG ext = -1;
        EXPECT_EQ(Direct(c, 700, 0, row.text, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        const auto w = fake->writes();
        // A cast to a reference throws if the control is not of the family, so a wrong class fails
        // the test here and not at a later null pointer.
        auto& f17 = dynamic_cast<CPtrF17Ctl&>(c);
        if (row.sent.empty()) {
            EXPECT_TRUE(w.empty()) << "nothing sent";
            EXPECT_EQ(f17.PaperLayout(), nullptr) << "nothing remembered";
        } else {
            // The layout and the line width must travel in one write, since row.sent holds both
            // commands back to back.
            ASSERT_EQ(w.size(), 1u);
            EXPECT_EQ(w[0], row.sent);
            EXPECT_EQ(Get(stid::PaperLayoutCode, 0), row.kind);
            // The low bit of PaperMode tells paper with labels or marks from plain paper: 0 for
            // kind 48 and 1 for the other kinds.
            EXPECT_EQ(Get(stid::PaperMode, 0) & 1, row.kind == 48 ? 0 : 1);
            ASSERT_NE(f17.PaperLayout(), nullptr);
            // Each set-up sends the remembered layout again.
            fake->clearWrites();
            LONG setupExt = 0;
            EXPECT_EQ(Drive([&] { return c.SetupDevice(&setupExt); }).first, OPOS_SUCCESS);
            const auto again = fake->writes();
            // Only the last write is compared, so the set-up may send its other commands first,
            // but the layout has to close it.
            ASSERT_FALSE(again.empty());
            EXPECT_EQ(again.back(), row.sent);
        }
        // The next row opens its own control. A refused row expects a null PaperLayout, which
        // would fail if the layout of the row before were still remembered.
        Reset();
    }
}

// DirectIO 701 asks the printer for its layout and turns the reply back into the field text that
// DirectIO 700 takes. On failure the caller's text must stay as it was.
TEST_F(F17LayoutTest, DirectIO701AnswersThePrintersLayout)
{
    // The separator is kept apart from the digits because a hex escape takes all the hex digits
    // that follow it: "\x1F3" in one literal would not be a separator and a 3.
    const std::string us(1, '\x1F');
    struct Row {
        int line;
        bool label;
        std::string reply;
        LONG result, ext;
        std::u16string text;
        const char* source;
    };
    // The reply's kind digit is added to 48, so 3 becomes 51. The receipt model multiplies tenths
    // by ten, 300 giving 3000. The label model passes through whole dots, so 1000 comes back as
    // 9998 and 580 as 5794. The terminating zero is added as its own string, because a literal
    // would end at it.
    const Row rows[] = {
        {__LINE__, false, "7K40" + us + "3" + us + "300" + us + "40" + us + "0" + us + "0" + us + "0" + us + "800" +
             std::string(1, '\0'),
         OPOS_SUCCESS, 0, u"51,3000,400,0,0,0,8000", "the set values in 0.01 mm"},
        {__LINE__, true, "7K40" + us + "2" + us + "1000" + us + "20" + us + "30" + us + "0" + us + "0" + us + "580" +
             std::string(1, '\0'),
         OPOS_SUCCESS, 0, u"50,9998,188,288,0,0,5794", "labels through dots in every MapMode"},
        {__LINE__, false, "7K40" + us + "3" + us + "3x0" + us + "40" + us + "0" + us + "0" + us + "0" + us + "800" +
             std::string(1, '\0'),
         OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, u"untouched", "a field not a number"},
        {__LINE__, false, "", OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, u"untouched", "no reply"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        CPtrCommonCtl& c = row.label ? static_cast<CPtrCommonCtl&>(Enabled<CPtrF17LabelAnkCtl>())
                                     : static_cast<CPtrCommonCtl&>(Enabled<CPtrF17AnkCtl>());
        Set(pid::MapMode, 4);
        LONG ext = -1;
        std::u16string out;
        // The text passed in is "untouched", so the failing rows show that no partly converted
        // layout reaches the caller.
        EXPECT_EQ(Direct(c, 701, 0, u"untouched", &ext, &out, row.reply), row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(out, row.text);
        const auto w = fake->writes();
        ASSERT_FALSE(w.empty());
        // The request is expected in the failing rows too: a missing or unreadable reply changes
        // the result, not what is asked. The station selection goes out in front of it in the same
        // write.
        EXPECT_EQ(w[0], kSelect + str({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x40}));
        Reset();
    }
}

// The rows share one control and form a sequence, because the peel mode set by one row decides
// what a later one does. Moving a row changes the expected values of those behind it.
TEST_F(F17LayoutTest, PeelModeAndTheFeedToThePeeler)
{
    auto& c = Enabled<CPtrF17LabelAnkCtl>();
    struct Row {
        int line;
        LONG command, data, kind;
        LONG result, ext;
        std::string sent;
        // The peel mode is checked after each row, also after a feed or a refusal, since neither
        // may change it.
        LONG peelAfter;
        const char* source;
    };
    // Command 750 only stores the mode and sends nothing. Command 200 feeds label paper (49 and
    // 50) and ends in 0x30 with peel mode on and in 0x31 with it off. Kinds 51 and 48 have no such
    // feed and are refused before any byte is sent.
    const Row rows[] = {
        {__LINE__, 750, 1, 49, OPOS_SUCCESS, 0, "", 1, "peel mode on"},
        {__LINE__, 200, 0, 49, OPOS_SUCCESS, 0, str({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x41, 0x30}), 1, "to the peeler"},
        {__LINE__, 750, 2, 49, OPOS_E_ILLEGAL, 300002, "", 1, "2 refused, the mode unchanged"},
        {__LINE__, 750, 0, 49, OPOS_SUCCESS, 0, "", 0, "peel mode off"},
        {__LINE__, 200, 0, 50, OPOS_SUCCESS, 0, str({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x41, 0x31}), 0, "to the take-up"},
        {__LINE__, 200, 0, 51, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, "", 0, "paper with marks"},
        {__LINE__, 200, 0, 48, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, "", 0, "plain paper"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        fake->clearWrites();
        // The paper kind is set directly in the properties and not through DirectIO 700, so no
        // layout command gets between the writes being counted.
        Set(stid::PaperLayoutCode, row.kind, 0);
        LONG ext = -1;
        EXPECT_EQ(Direct(c, row.command, row.data, u"", &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        const auto w = fake->writes();
        if (row.sent.empty()) {
            EXPECT_TRUE(w.empty());
        } else {
            // Behind the station's state commands the port part puts first.
            ASSERT_EQ(w.size(), 1u);
            ASSERT_GE(w[0].size(), row.sent.size());
            // Only the end of the write is compared, which leaves the length of the state commands
            // in front of it open.
            EXPECT_EQ(w[0].substr(w[0].size() - row.sent.size()), row.sent);
        }
        EXPECT_EQ(Get(f17id::PeelMode), row.peelAfter);
    }
}

// The label leaf with the transaction's output flags open to the test.
class FlagsOpenLabelCtl : public CPtrF17LabelAnkCtl {
public:
    using CPtrF17LabelAnkCtl::CPtrF17LabelAnkCtl;
    using CPtrF17LabelAnkCtl::TransactionExtraControl;
};

// A feed to the peeler inside a transaction must be its last print action. The test follows that
// state from the feed through the refusals and the end of the transaction to a second one ended by
// ClearOutput.
TEST_F(F17LayoutTest, PeelPendingTransaction)
{
    auto& c = Enabled<FlagsOpenLabelCtl>();
    // These four settings together put the control in the state under test: gap labels, a MarkFeed
    // capability that includes the take-up, a peeler that is present, and peel mode on.
    Set(stid::PaperLayoutCode, 49, 0);
    Set(stid::CapRecMarkFeed, 13, 0);
    Set(f17id::PeelerPresent, 1);
    Set(f17id::PeelMode, 1);
    LONG ext = 0;
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, kTransaction, &ext), OPOS_SUCCESS);
    // Inside the transaction the call is collected and returns without the clock having to run,
    // which is why it is not wrapped in Drive.
    EXPECT_EQ(c.MarkFeed(1, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(c.PeelPending());
    struct Refused {
        const char* what;
        LONG r;
    };
    // Both calls are made while the array is filled, in the order written, and both use the same
    // ext. After the loop ext therefore holds the code of the second call, MarkFeed.
    const Refused refused[] = {
        {"PrintNormal", c.PrintNormal(PTR_S_RECEIPT, "after the take-up\n", &ext)},
        {"MarkFeed", c.MarkFeed(1, &ext)},
    };
    for (const Refused& row : refused) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.r, OPOS_E_ILLEGAL);
    }
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    // The receipt's transaction goes out marked as a feed to a mark (0x20000106 with the common
    // transaction flags), then print data is taken again.
    EXPECT_EQ(c.TransactionExtraControl(0), f17id::MarkFeedBit);
    EXPECT_EQ(c.TransactionExtraControl(1), 0);
    // Closing the transaction sends the collected output, so it needs the clock and the printer
    // double running. It also ends the pending peel, as the checks below show.
    EXPECT_EQ(Drive([&] { return c.TransactionPrint(PTR_S_RECEIPT, kTransactionEnd, &ext); }).first, OPOS_SUCCESS)
        << ext;
    EXPECT_FALSE(c.PeelPending());
    EXPECT_EQ(c.TransactionExtraControl(0), 0);
    // The feed is searched for anywhere in the writes, because the transaction may send it
    // together with other commands.
    bool fed = false;
    for (const std::string& w : fake->writes())
        fed = fed || w.find(str({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x41, 0x30})) != std::string::npos;
    EXPECT_TRUE(fed) << "the feed to the peeler sent with the transaction";
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, kTransaction, &ext), OPOS_SUCCESS);
    // The same kind of call that was refused above is accepted in a new transaction, so the
    // pending state does not outlive the one it arose in.
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "next label\n", &ext), OPOS_SUCCESS) << ext;
    // ClearOutput ends the peel-pending as well.
    EXPECT_EQ(c.MarkFeed(1, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(c.PeelPending());
    EXPECT_EQ(Drive([&] { return c.ClearOutput(&ext); }).first, OPOS_SUCCESS);
    EXPECT_FALSE(c.PeelPending());
}

// While a shared journal holds the printer the receipt model's ClearOutput is refused; the label
// model's clears all the same, and ends a pending peel.
TEST_F(F17LayoutTest, ClearOutputWhileTheSharedJournalIsBusy)
{
    struct Row {
        bool label;
        LONG result;
    };
    for (const Row& row : {Row{false, OPOS_E_BUSY}, Row{true, OPOS_SUCCESS}}) {
        SCOPED_TRACE(row.label ? "label model" : "receipt model");
        CPtrCommonCtl& c = row.label ? static_cast<CPtrCommonCtl&>(Enabled<CPtrF17LabelAnkCtl>())
                                     : static_cast<CPtrCommonCtl&>(Enabled<CPtrF17AnkCtl>());
        auto& f17 = dynamic_cast<CPtrF17Ctl&>(c);
        LONG ext = 0;
        // Only the label model gets a pending peel. The receipt model enters ClearOutput with
        // nothing pending, so its last check simply has to stay false.
        if (row.label) {
            Set(stid::PaperLayoutCode, 49, 0);
            Set(stid::CapRecMarkFeed, 13, 0);
            Set(f17id::PeelerPresent, 1);
            Set(f17id::PeelMode, 1);
            ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, kTransaction, &ext), OPOS_SUCCESS);
            EXPECT_EQ(c.MarkFeed(1, &ext), OPOS_SUCCESS) << ext;
            ASSERT_TRUE(f17.PeelPending());
        }
        // The event is manual-reset and created signalled, so it goes on reporting busy however
        // often it is looked at. An automatic one would be cleared by the first wait.
        plat::UniqueHandle busy(CreateEventW(nullptr, TRUE, TRUE, u"PRINTER1:EJState"));
        ASSERT_TRUE(busy);
        // When an event of this name already exists, CreateEventW opens it and ignores the initial
        // state, so it is signalled explicitly here.
        SetEvent(busy.get());
        ext = -1;
        EXPECT_EQ(Drive([&] { return c.ClearOutput(&ext); }).first, row.result);
        // The extended code is 0 in both cases; a busy refusal is told by the result alone.
        EXPECT_EQ(ext, 0);
        EXPECT_FALSE(f17.PeelPending());
        // The event is named and can be open elsewhere too, so it is reset before the handle
        // closes. Left signalled, it could still report busy to the next row.
        ResetEvent(busy.get());
        Reset();
    }
}

// The rows differ in three ways: refused outright, fed without asking, or decided after the
// printer's mark status has been read.
TEST_F(F17LayoutTest, FamilyMarkFeedRows)
{
    auto& c = Enabled<CPtrF17AnkCtl>();
    Set(stid::PaperLayoutCode, 51, 0);
    // The expected request includes the station selection, which shares its write.
    const std::string markStatusRequest = kSelect + str({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x30});
    struct Row {
        int line;
        LONG type, peelMode;
        // A non-empty reply also tells the checks below to expect the status request as the first
        // write.
        std::string reply;   // the mark status the printer answers, "" none asked
        LONG result, ext;
        bool fed;
        const char* source;
    };
    const std::string nul(1, '\0');
    // The capability set in the loop is 10, that is 8 + 2, so types 1 and 4 fail for lack of it,
    // while 3 is no valid type at all. Type 2 feeds without a request, and type 8 depends on the
    // fourth reply byte: 0x40 lets it pass and 0x42 refuses it. In peel mode type 2 does ask, and
    // is refused even when the reply is 0x40.
    const Row rows[] = {
        {__LINE__, 3, 0, "", OPOS_E_ILLEGAL, 300001, false, "type 3"},
        {__LINE__, 1, 0, "", OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, false, "take-up not offered"},
        {__LINE__, 2, 0, "", OPOS_SUCCESS, 0, true, "cutter: no check"},
        {__LINE__, 8, 0, str({'7', '8', 0x40, 0x40}) + nul, OPOS_SUCCESS, 0, true, "next mark, the printer agrees"},
        {__LINE__, 8, 0, str({'7', '8', 0x40, 0x42}) + nul, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, false, "next mark refused"},
        {__LINE__, 4, 0, "", OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, false, "no current top of form with marks"},
        {__LINE__, 2, 1, str({'7', '8', 0x40, 0x40}) + nul, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, false,
         "cutter in peel mode always refused"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        fake->clearWrites();
        Set(f17id::PeelMode, row.peelMode);
        // Marks with a cutter: the cutter and both tops of form.
        Set(stid::CapRecMarkFeed, 10, 0);
        LONG ext = -1;
        const auto answer = [&] {
            if (!row.reply.empty()) fake->emitData(row.reply);
        };
        // The printer's answer is handed to Drive because MarkFeed waits for it: the call has to
        // be running already when the data arrives.
        EXPECT_EQ(Drive([&] { return c.MarkFeed(row.type, &ext); }, 20, answer).first, row.result);
        EXPECT_EQ(ext, row.ext);
        const auto w = fake->writes();
        // The index steps over the status request when there was one, so the last check counts
        // only what was sent after it, that is the feed itself.
        size_t i = 0;
        if (!row.reply.empty()) {
            ASSERT_GE(w.size(), 1u);
            EXPECT_EQ(w[0], markStatusRequest);
            i = 1;
        }
        EXPECT_EQ(w.size() > i, row.fed);
    }
}

// DirectIO 650 draws a line from two points, and 651 a rectangle from a corner with width and
// height. Both add to the page buffer, so the buffer and not the port shows their effect until the
// page is printed.
TEST_F(F17LayoutTest, RuledLinesInPageMode)
{
    auto& c = Enabled<CPtrF17LabelAnkCtl>();
    // With MapMode 1 the coordinates in the text are dots, so they can be compared directly with
    // the bytes of the command.
    Set(pid::MapMode, 1);
    Set(pid::PageModeStation, PTR_S_RECEIPT);
    Set(stid::CapPageMode, 1, 0);
    struct Row {
        int line;
        LONG command, style;
        std::u16string text;
        LONG result, ext;
        std::string added;   // the GS ( Q bytes the page gained, "" none
        const char* source;
    };
    // A bad style gives 300002 and bad coordinates 300003. The rectangle's far corner is corner
    // plus size: 0 + 431 is still on the page and 0 + 432 is not. A point at 10,10 is a valid
    // line, while four zeros are refused.
    const Row rows[] = {
        {__LINE__, 650, 0, u"10,10,100,10", OPOS_E_ILLEGAL, 300002, "", "style 0"},
        {__LINE__, 650, 4, u"10,10,100,10", OPOS_E_ILLEGAL, 300002, "", "style 4"},
        {__LINE__, 650, 1, u"0,0,0,0", OPOS_E_ILLEGAL, 300003, "", "all zero"},
        {__LINE__, 650, 1, u"10,10,20,20", OPOS_E_ILLEGAL, 300003, "", "slanted"},
        {__LINE__, 650, 1, u"10,10,100", OPOS_E_ILLEGAL, 300003, "", "three values"},
        {__LINE__, 651, 1, u"10,10,0,20", OPOS_E_ILLEGAL, 300003, "", "no width"},
        {__LINE__, 651, 1, u"0,0,432,20", OPOS_E_ILLEGAL, 300003, "", "far corner at x 432"},
        {__LINE__, 651, 1, u"0,0,20,1200", OPOS_E_ILLEGAL, 300003, "", "far corner at y 1200"},
        // Style 3 is 8 dots thick: 3 dots above the bottom edge it is moved up by 5 (1197 to 1192).
        {__LINE__, 650, 3, u"10,1197,100,1197", OPOS_SUCCESS, 0,
         str({0x1D, 0x28, 0x51, 0x0C, 0x00, 0x30, 10, 0, 0xA8, 0x04, 100, 0, 0xA8, 0x04, 0x01, 0x03, 0x30}),
         "a thick line kept inside the area"},
        {__LINE__, 650, 1, u"10,10,10,10", OPOS_SUCCESS, 0,
         str({0x1D, 0x28, 0x51, 0x0C, 0x00, 0x30, 10, 0, 10, 0, 10, 0, 10, 0, 0x01, 0x01, 0x30}), "a single point"},
        {__LINE__, 651, 2, u"0,0,431,100", OPOS_SUCCESS, 0,
         str({0x1D, 0x28, 0x51, 0x0E, 0x00, 0x31, 0, 0, 0, 0, 0xAF, 0x01, 100, 0, 0x01, 0x02, 0x30, 0x30, 0x01}),
         "a rectangle"},
    };
    // Outside page mode nothing is drawn.
    LONG ext = -1;
    for (LONG command : {650, 651}) {
        SCOPED_TRACE(command);
        ext = -1;
        EXPECT_EQ(Direct(c, command, 1, u"10,10,100,10", &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    }
    EXPECT_TRUE(fake->writes().empty());
    // Page mode must be entered before LabelPage is read and before any of the rows run; the loop
    // above has just shown the refusal without it.
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS) << ext;
    // The print area: the whole page, 432 by 1200 dots.
    Set(stid::PrintAreaWidth, 432, 0);
    Set(stid::PrintAreaHeight, 1200, 0);
    auto* page = c.LabelPage();
    ASSERT_NE(page, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The buffer is copied, not referenced, because the call under test changes it and the
        // refused rows compare the contents before and after.
        const std::string before(page->PageBuffer().begin(), page->PageBuffer().end());
        ext = -1;
        EXPECT_EQ(Direct(c, row.command, row.style, row.text, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        const std::string after(page->PageBuffer().begin(), page->PageBuffer().end());
        if (row.added.empty()) {
            EXPECT_EQ(after, before) << "the page unchanged";
        } else {
            ASSERT_GE(after.size(), row.added.size());
            // The new command must be the last thing in the page. Comparing the tail leaves open
            // what the page already held in front of it.
            EXPECT_EQ(after.substr(after.size() - row.added.size()), row.added);
        }
    }
    // The page's own edges hold also where a larger area would take the corner.
    Set(stid::PrintAreaWidth, 600, 0);
    Set(stid::PrintAreaHeight, 1300, 0);
    for (const char16_t* corner : {u"0,0,432,20", u"0,0,20,1200"}) {
        SCOPED_TRACE(plat::encode(CP_ACP, corner));
        const std::string before(page->PageBuffer().begin(), page->PageBuffer().end());
        ext = -1;
        EXPECT_EQ(Direct(c, 651, 1, corner, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, 300003);
        EXPECT_EQ(std::string(page->PageBuffer().begin(), page->PageBuffer().end()), before);
    }
    // Back to normal mode the page goes out with its lines.
    fake->clearWrites();
    // Control value 3 prints the page and returns to normal mode, so the buffered lines reach the
    // port only now.
    EXPECT_EQ(Drive([&] { return c.PageModePrint(3, &ext); }).first, OPOS_SUCCESS) << ext;
    // The writes are joined before the search, so the command is found even where it is split
    // between two of them.
    std::string sent;
    for (const std::string& w : fake->writes()) sent += w;
    EXPECT_NE(sent.find(str({0x1D, 0x28, 0x51, 0x0E, 0x00, 0x31})), std::string::npos) << "the rectangle printed";
}

TEST(F17LabelInfoFields, LayoutReplyFields)
{
    const std::string nul(1, '\0');
    // The reply is built with an explicit length because it ends in a zero byte that belongs to
    // the data. A conversion from a plain C string would drop it.
    const auto reply = [&](const std::string& fields) {
        const std::string bytes = "7K40" + std::string(1, '\x1F') + fields + nul;
        return CStringEx(bytes.data(), static_cast<int>(bytes.size()));
    };
    const std::string us(1, '\x1F');
    struct Row {
        std::string fields;
        bool usable;
        std::vector<LONG> values;
        const char* what;
    };
    // The parser takes digits only and refuses the whole reply on the first bad field. 4294967296
    // is 2 to the power of 32 and would turn into 0 if it were cut to 32 bits, so it has to be
    // caught as too large.
    const Row rows[] = {
        {"2" + us + "1000" + us + "20" + us + "30" + us + "0" + us + "0" + us + "580", true,
         {2, 1000, 20, 30, 0, 0, 580}, "a label layout"},
        {"0" + us + "0" + us + "0" + us + "0" + us + "0" + us + "0" + us + "800" + us + "99", true,
         {0, 0, 0, 0, 0, 0, 800}, "fields past the seventh are not read"},
        {"1" + us + "-15", false, {}, "a sign is no digit"},
        {"1" + us + "4294967296", false, {}, "a field past 32 bits"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The array holds exactly seven values. The row with eight fields shows that the parser
        // stops there and does not write past the end.
        LONG fields[7] = {};
        int count = 0;
        EXPECT_EQ(CPtrF17LabelInfo::ReadLayoutFields(reply(row.fields), fields, &count), row.usable);
        // After a refusal neither the count nor the values are checked, so callers must not use
        // them.
        if (!row.usable) continue;
        EXPECT_EQ(count, 7);
        for (size_t i = 0; i < row.values.size(); ++i) EXPECT_EQ(fields[i], row.values[i]) << i;
    }
}

// The information part is driven directly on an enabled control: first the peeler request, then
// the layout request, each answered, answered badly or not answered.
TEST_F(F17LayoutTest, LabelInformationReadsThePeelerAndTheLayout)
{
    auto& c = Enabled<CPtrF17LabelAnkCtl>();
    // The part receives the addresses of these two local pointers, so they have to stay in scope
    // as long as info is used.
    CPtrBaseProperty* holder = c.GetProperty();
    CPtrCommonRcmd* rcmd = c.CommandBuilder();
    CPtrF17LabelInfo info(&holder, &rcmd, c.PortPart());
    Set(pid::InfoKind, 1);
    const std::string nul(1, '\0'), us(1, '\x1F');
    struct Peeler {
        std::string reply;
        LONG result, ext, present;
        const char* what;
    };
    // The peeler is bit 0 of the fifth byte: 'A' is 0x41 and has it, '@' is 0x40 and has not.
    const Peeler peelers[] = {
        {"=!@@A" + nul, OPOS_SUCCESS, 0, 1, "bit 0 of the fifth byte: a peeler"},
        {"=!@@@" + nul, OPOS_SUCCESS, 0, 0, "no peeler"},
        {"", OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 0, "unanswered"},
    };
    for (const Peeler& row : peelers) {
        SCOPED_TRACE(row.what);
        // 7 is neither of the two possible answers, so a success that forgot to store the value
        // would be noticed.
        Set(f17id::PeelerPresent, 7);
        fake->clearWrites();
        LONG ext = -1;
        const auto answer = [&] {
            if (!row.reply.empty()) fake->emitData(row.reply);
        };
        EXPECT_EQ(Drive([&] { return info.ReadPeelerPresence(&ext); }, 20, answer).first, row.result);
        EXPECT_EQ(ext, row.ext);
        ASSERT_FALSE(fake->writes().empty());
        EXPECT_EQ(fake->writes()[0], kSelect + str({0x1D, 0x49, 0x21}));
        if (row.result == OPOS_SUCCESS) {
            EXPECT_EQ(Get(f17id::PeelerPresent), row.present);
        }
    }
    // Without the identification requests nothing is asked.
    Set(pid::InfoKind, 0);
    fake->clearWrites();
    LONG ext = -1;
    // This call runs without Drive: with nothing asked there is no reply to wait for, and it
    // returns at once.
    EXPECT_EQ(info.ReadPeelerPresence(&ext), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());

    struct Layout {
        std::string reply;
        LONG result, ext, kind, lineWidth, flagBit;   // the line width (8020) follows kind and paper width
        const char* what;
    };
    const std::string labels = "7K40" + us + "2" + us + "1000" + us + "20" + us + "30" + us + "0" + us + "0" + us +
        "580" + nul;
    const std::string plain = "7K40" + us + "0" + us + "0" + us + "0" + us + "0" + us + "0" + us + "0" + us +
        "580" + nul;
    // The reply's kind digit is added to 48, so 2 gives 50. At 580 tenths the line width is 388
    // dots for labels and 420 for plain paper. The two failing rows expect the values set before
    // the call: kind 49 with width 570, which gives 384.
    const Layout layouts[] = {
        {labels, OPOS_SUCCESS, 0, 50, 388, 1, "black-mark labels, 58 mm"},
        {plain, OPOS_SUCCESS, 0, 48, 420, 0, "plain paper, 58 mm"},
        {"7K40" + us + "2" + us + "x" + nul, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 49, 384, 1, "a field not a number"},
        {"", OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 49, 384, 1, "unanswered"},
    };
    for (const Layout& row : layouts) {
        SCOPED_TRACE(row.what);
        // These starting values differ from both good replies, so a failed read that changed any
        // of them, or a good one that changed none, shows up.
        Set(stid::PaperLayoutCode, 49, 0);
        Set(f17id::PaperWidthTenths, 570, 0);
        Set(stid::PaperMode, 1, 0);
        fake->clearWrites();
        const auto answer = [&] {
            if (!row.reply.empty()) fake->emitData(row.reply);
        };
        EXPECT_EQ(Drive([&] { return info.ReadPaperLayout(&ext); }, 20, answer).first, row.result);
        EXPECT_EQ(ext, row.ext);
        ASSERT_FALSE(fake->writes().empty());
        EXPECT_EQ(fake->writes()[0], kSelect + str({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x40}));
        EXPECT_EQ(Get(stid::PaperLayoutCode, 0), row.kind);
        EXPECT_EQ(Get(8020, 0), row.lineWidth);
        EXPECT_EQ(Get(stid::PaperMode, 0) & 1, row.flagBit);
    }
}

// A block is printed twice, once with the top feed left pending and once with it cleared by hand.
// The feed in front of the text must appear in the first output only.
TEST_F(F17LayoutTest, SidewaysBlockTakesThePendingTopFeedOnce)
{
    auto& c = Enabled<CPtrF17LabelAnkCtl>();
    auto* rotate = dynamic_cast<CPtrF17LabelRotate*>(c.ReceiptRotatePart());
    ASSERT_NE(rotate, nullptr) << "the receipt's rotation is the label models'";
    const LONG ascent = Get(stid::BaseLine, 0);
    // With an ascent of 0 the expected feed would be zero dots and the comparison would prove
    // nothing.
    ASSERT_GT(ascent, 0);
    // A block of double-height text: the feed is twice the ascent.
    const std::string feed = str({0x1B, 0x4A, static_cast<int>(2 * ascent)});
    // Control 257 opens a block turned right by 90 degrees and 1 closes it. The text is collected
    // in between, and all the writes are returned as one string.
    const auto block = [&](const char* data, bool keepPending) {
        fake->clearWrites();
        LONG ext = 0;
        EXPECT_EQ(Drive([&] { return c.RotatePrint(PTR_S_RECEIPT, 257, &ext); }).first, OPOS_SUCCESS) << ext;
        EXPECT_EQ(Get(f17id::TopFeedPending), 1) << "a sideways rotation makes the feed pending";
        if (!keepPending) Set(f17id::TopFeedPending, 0);
        EXPECT_EQ(Drive([&] { return c.PrintNormal(PTR_S_RECEIPT, data, &ext); }).first, OPOS_SUCCESS) << ext;
        EXPECT_EQ(Drive([&] { return c.RotatePrint(PTR_S_RECEIPT, 1, &ext); }).first, OPOS_SUCCESS) << ext;
        std::string all;
        for (const std::string& w : fake->writes()) all += w;
        return all;
    };
    const std::string first = block("\x1b|3CSIDE\n", true);
    const size_t text = first.find("SIDE");
    ASSERT_NE(text, std::string::npos);
    const size_t fed = first.find(feed);
    EXPECT_NE(fed, std::string::npos) << "the top feed of the pending block: " << ::testing::PrintToString(first);
    // The order matters as much as the presence: a feed behind the text would not move the first
    // line away from the edge.
    EXPECT_LT(fed, text);
    EXPECT_EQ(Get(f17id::TopFeedPending), 0) << "taken by the block's first line";
    const std::string second = block("\x1b|3CSIDE\n", false);
    ASSERT_NE(second.find("SIDE"), std::string::npos);
    // Only the part in front of the text is searched, because a feed behind it would say nothing
    // about the top feed.
    EXPECT_EQ(second.substr(0, second.find("SIDE")).find(feed), std::string::npos) << "nothing pending: no top feed";
    // The receipt's 0x8001B stays the special font's page-mode value, apart from the pending feed.
    Set(f17id::TopFeedPending, 1);
    EXPECT_EQ(Get(f17id::TopFeedPending, 0), 0);
    Set(f17id::TopFeedPending, 0);
}

// Page mode also uses a pending top feed, but treats it differently from a rotated block: the
// first line of the page is moved down, yet the flag stays set until the page is left.
TEST_F(F17LayoutTest, LabelPageStartsBelowThePendingTopFeed)
{
    auto& c = Enabled<CPtrF17LabelAnkCtl>();
    Set(pid::MapMode, 1);
    Set(pid::PageModeStation, PTR_S_RECEIPT);
    Set(stid::CapPageMode, 1, 0);
    Set(stid::PrintAreaWidth, 432, 0);
    Set(stid::PrintAreaHeight, 1200, 0);
    LONG ext = 0;
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(Get(f17id::TopFeedPending), 1) << "page mode makes the top feed pending";
    auto* page = c.LabelPage();
    ASSERT_NE(page, nullptr);
    const std::string area(page->PageBuffer().begin(), page->PageBuffer().end());
    ASSERT_GE(area.size(), 3u);
    // The area set-up ends with ESC T and one direction byte. Only the first two of the last three
    // bytes are compared, so the direction itself is left open.
    EXPECT_EQ(area.substr(area.size() - 3, 2), str({0x1B, 0x54})) << "the print direction ends the area, no blank";
    const LONG ascent = Get(stid::BaseLine, 0);
    // The expected feed is taken from the command builder, so the test follows the builder's form
    // of the command and fixes only its amount, twice the ascent.
    const CStringEx feedBytes = c.CommandBuilder()->GetCommand(30, 0, 2 * ascent, 0);
    const std::string feed(feedBytes.begin(), feedBytes.end());
    ASSERT_FALSE(feed.empty());
    EXPECT_EQ(Drive([&] { return c.PrintNormal(PTR_S_RECEIPT, "\x1b|3CPAGE\n", &ext); }).first, OPOS_SUCCESS) << ext;
    EXPECT_EQ(Drive([&] { return c.PrintNormal(PTR_S_RECEIPT, "\x1b|3CMORE\n", &ext); }).first, OPOS_SUCCESS) << ext;
    // Dropping the recorded set-up from the front leaves just the bytes the two print calls added.
    // This relies on the page buffer only growing at its end.
    const std::string data(page->PageBuffer().begin() + static_cast<std::ptrdiff_t>(area.size()), page->PageBuffer().end());
    const size_t text = data.find("PAGE");
    ASSERT_NE(text, std::string::npos);
    const size_t fed = data.find(feed);
    ASSERT_NE(fed, std::string::npos) << ::testing::PrintToString(data);
    EXPECT_LT(fed, text) << "the first line below the top feed";
    const size_t more = data.find("MORE");
    ASSERT_NE(more, std::string::npos);
    // The flag is still set while the second line is printed, so its absence between the two texts
    // shows that the page keeps its own note of having used the feed.
    EXPECT_EQ(data.substr(text, more - text).find(feed), std::string::npos) << "one top feed a page";
    EXPECT_EQ(Get(f17id::TopFeedPending), 1) << "the page does not take the pending feed";
    ASSERT_EQ(Drive([&] { return c.PageModePrint(3, &ext); }).first, OPOS_SUCCESS) << ext;
    EXPECT_EQ(Get(f17id::TopFeedPending), 0);
}

// The label models' pictures: multi-tone printing (0x203ED) neither refuses a picture in a
// sideways rotation or a page nor takes the multi-tone builder (which refuses a 1-bit picture);
// a memory picture outside page mode, a rotation and a transaction is queued whatever AsyncMode
// says.
TEST_F(F17LayoutTest, LabelPicturesWithoutTheMultiToneRulesAndMemoryPicturesQueued)
{
    auto& c = Enabled<CPtrF17LabelAnkCtl>();
    plat::testing::TempFolder folder("f17-label-bitmap");
    // At 32 pixels the rows need no padding bytes, so the file contains picture data only.
    const std::string picture = monoBmp(32, 16);
    const std::string file = folder.path() + "/label.bmp";
    plat::writeFileAtomic(file, picture);
    Set(8517, 1, 0);       // CapRecBitmap
    Set(stid::Bitmap, 0x01, 0);   // line bit images
    Set(8528, 1, 0);       // CapRecRight90
    Store().SetPropertyString(1008009, u"0,R90", 0, 1);
    Set(pid::MultiToneOutput, 1);
    // The memory pictures below are passed through nibbles, which matches this conversion setting.
    // The two must be changed together.
    Set(11, 1);   // BinaryConversion: nibbles
    Set(8001, 0);   // AsyncMode off
    LONG ext = 0;
    CPtrRotate* rotate = c.ReceiptRotatePart();
    ASSERT_NE(rotate, nullptr);
    auto* async = c.AsyncPart();
    ASSERT_NE(async, nullptr);

    // Sideways: collected in the rotation, not refused.
    ASSERT_EQ(Drive([&] { return c.RotatePrint(PTR_S_RECEIPT, 257 | 0x2000, &ext); }).first, OPOS_SUCCESS) << ext;
    // Here and below, -11 asks for the picture at its own size and -1 for left alignment. The call
    // only collects, so it runs without Drive.
    EXPECT_EQ(c.PrintBitmap(PTR_S_RECEIPT, file, -11, -1, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(rotate->IsEmpty(), 0) << "the picture waits in the rotation";
    EXPECT_EQ(c.PrintMemoryBitmap(PTR_S_RECEIPT, nibbles(picture), 1, -11, -1, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(async->JobCount(), 0u) << "a memory picture in a rotation is collected there";
    fake->clearWrites();
    // Control 1 closes the rotation, and that is the moment when both collected pictures are sent.
    ASSERT_EQ(Drive([&] { return c.RotatePrint(PTR_S_RECEIPT, 1, &ext); }).first, OPOS_SUCCESS) << ext;
    EXPECT_FALSE(fake->writes().empty()) << "the rotated pictures printed as one";

    // Upright: the plain builder prints the 1-bit picture at once.
    fake->clearWrites();
    EXPECT_EQ(Drive([&] { return c.PrintBitmap(PTR_S_RECEIPT, file, -11, -1, &ext); }).first, OPOS_SUCCESS) << ext;
    EXPECT_FALSE(fake->writes().empty()) << "sent";

    // In a page: taken into the page.
    Set(pid::MapMode, 1);
    Set(pid::PageModeStation, PTR_S_RECEIPT);
    Set(stid::CapPageMode, 1, 0);
    Set(8046, 0x0F, 0);
    Set(stid::PrintAreaWidth, 432, 0);
    Set(stid::PrintAreaHeight, 1200, 0);
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS) << ext;
    ASSERT_NE(c.LabelPage(), nullptr);
    const size_t before = c.LabelPage()->PageBuffer().size();
    EXPECT_EQ(c.PrintBitmap(PTR_S_RECEIPT, file, -11, -1, &ext), OPOS_SUCCESS) << ext;
    EXPECT_GT(c.LabelPage()->PageBuffer().size(), before) << "the picture is in the page";
    // Control 4 cancels the page and does not print it, so the following checks start outside page
    // mode with nothing left over.
    ASSERT_EQ(Drive([&] { return c.PageModePrint(4, &ext); }).first, OPOS_SUCCESS) << ext;

    // The memory picture: queued with AsyncMode off; in a transaction it joins the transaction.
    async->Hold(TRUE);
    fake->clearWrites();
    EXPECT_EQ(c.PrintMemoryBitmap(PTR_S_RECEIPT, nibbles(picture), 1, -11, -1, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(async->JobCount(), 1u) << "queued for the asynchronous output";
    EXPECT_TRUE(fake->writes().empty()) << "nothing sent by the call itself";
    // ClearOutput has to remove the queued job although the queue is held, so the transaction
    // below starts from a count of 0.
    ASSERT_EQ(Drive([&] { return c.ClearOutput(&ext); }).first, OPOS_SUCCESS);
    EXPECT_EQ(async->JobCount(), 0u);
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, kTransaction, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.PrintMemoryBitmap(PTR_S_RECEIPT, nibbles(picture), 1, -11, -1, &ext), OPOS_SUCCESS) << ext;
    // The queue was empty before the call, so 0 here together with the successful result means
    // that the picture went into the transaction and not to the worker.
    EXPECT_EQ(async->JobCount(), 0u) << "collected in the transaction";
    ASSERT_EQ(Drive([&] { return c.ClearOutput(&ext); }).first, OPOS_SUCCESS);
    // The hold is lifted before the queue is stopped, after ClearOutput has dropped the
    // transaction, so nothing is left for the worker to print.
    async->Hold(FALSE);
    // The queue's worker pauses on the test clock: it stops while the clock runs.
    Drive([&] {
        async->Stop();
        return 0;
    });
}

}   // namespace posprinter::testing
