// The label family's controls on the device core's double: the class table and makers, the
// paper-type presets of OptionPaperType, the liner-free paper-width mode at open and the line width
// it lays out, the take-up feed in a receipt transaction on the peeler model (the refusal after it
// in every route, the label-feed bit on the transaction), the barcode builders, the peeler model's
// feed at release, and the argument rows of MarkFeed, CutPaper and the label DirectIO commands.
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/models/wide/v13/CPtrV13Ctl.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "posprinter/models/wide/v13/CPtrV13Barcode.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Answers the control's questions about the printer from two fields and constants, without any
// traffic on the port, so the writes a test examines do not include identification requests from
// here. Unlisted types give an empty text or 0, and each call succeeds.
class FixedInfo : public CPtrBaseInfo {
public:
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? "TALVO" : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : type == 7 ? firmware : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
    // The firmware is the largest LONG, so a comparison with a minimum version is met. The model
    // can be changed between calls, as GetInfoNumber reads the field each time.
    LONG firmware = 0x7FFFFFFF, model = 64;
};

class V13ControlTest : public CompactClaimFixture<FixedInfo, CPtrV13Ctl> {
protected:
    // Station -1 addresses values of the whole printer and 0 those of the receipt; a value set
    // under one is to be read back under the same one.
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
    void Set(LONG id, LONG value, LONG station = -1)
    {
        control->GetProperty()->SetPropertyNumber(id, value, station, 1);
    }
    // Claimed and enabled as the service object leaves it, with the printer idle.
    void ClaimAndEnable(CPtrV13Ctl& c)
    {
        LONG ext = 0;
        // Claim waits for the device, so it runs inside Drive. If the ASSERT after it fails, it
        // leaves only this helper, and the calling test goes on.
        auto [claimed, ms] = Drive([&] { return c.Claim(1000, &ext); });
        ASSERT_EQ(claimed, OPOS_SUCCESS);
        ReportReady(c);
        Set(PIDX_Claimed, 1);
        Set(PIDX_DeviceEnabled, 1);
        Set(PIDX_State, OPOS_S_IDLE);
        // The state part is enabled after the properties say claimed, enabled and idle. Clearing
        // the writes comes last, so that Written() holds just what the test itself causes.
        c.StatePart()->EnableInitialized();
        fake->clearWrites();
    }
    // Label paper on the peeler model: marks, take-up feed, the label layout.
    void LabelPaper()
    {
        // Called after ClaimAndEnable, so that these values are the last ones written. A test that
        // wants another model has to set PeelerModel again afterwards.
        Set(v13id::PeelerModel, 1);
        Set(v13id::TypeInformation, 1);
        // 15 here and layout kind 2 below are the pair that the claim test expects for die-cut
        // labels with marks.
        Set(8554, 15, 0);
        // Only bit 0x1 is added; the other bits hold what the control stored, among them the paper
        // kind bit 0x2 of the presets.
        Set(stid::PaperMode, Get(stid::PaperMode, 0) | 0x1, 0);
        Set(v13id::PaperLayoutKind, 2, 0);
        Set(8549, 1);      // CapTransaction
        Set(8526, 1, 0);   // CapRecPapercut
    }
    // Joins the writes in order, so a command split over two writes is still found and the
    // positions of two commands can be compared.
    std::string Written()
    {
        std::string all;
        for (const std::string& w : fake->writes()) all += w;
        return all;
    }
};

}   // namespace

TEST(V13Classes, EveryDeviceNameToItsClassWithAMaker)
{
    struct Row {
        const FamilyList* family;
        std::vector<const char16_t*> names;
        const char* className;
    };
    // The "unlisted" names show that an unknown suffix falls back to the family's base class, and
    // "qv-v13pm" that case is ignored. The M variants must reach their own class although their
    // names begin like the base models'.
    const Row rows[] = {
        {&kV13Family, {u"QV-V13", u"QV-V13P", u"QV-V13U", u"QV-V13E", u"QV-V13 unlisted"}, "CPtrV13Ctl"},
        {&kV13Family, {u"QV-V13M", u"qv-v13pm", u"QV-V13MU", u"QV-V13ME"}, "CPtrV13MltCtl"},
        {&kV13LinerFreeFamily, {u"QV-V13LinerFree", u"QV-V13LinerFreeU_WAXY", u"QV-V13LinerFree unlisted"},
         "CPtrV13LinerFreeCtl"},
        {&kV13LinerFreeFamily, {u"QV-V13LinerFreeM", u"QV-V13LinerFreeMU_WAXY"}, "CPtrV13LinerFreeMltCtl"},
    };
    for (const Row& row : rows)
        for (const char16_t* name : row.names) {
            SCOPED_TRACE(plat::encode(CP_ACP, name));
            EXPECT_STREQ(ClassForDeviceName(*row.family, name), row.className);
            // Looks up the expected class name, not the one just returned, so a class without a
            // maker is reported even when the name lookup fails as well.
            EXPECT_NE(MakerForClass(row.className), nullptr);
        }
}

TEST_F(V13ControlTest, PaperTypePresetsBeforeTheRegistryValues)
{
    struct Row {
        LONG option;   // -2: absent
        bool linerFree;
        LONG twoColour, colour, pageMax, bitmap, symbol, kindBit;
    };
    // Option 1 halves the page, 1476 to 738, adds bit 0x100 to the bitmap value (0x66A to 0x76A)
    // and sets bit 0x2 of the paper mode. The liner-free family differs in one place: with option
    // 0 its page area is the full 1476 instead of 738. An absent value acts like 0.
    const Row rows[] = {
        {-2, false, 0, 1, 1476, 0x66A, 738, 0},
        {0, false, 0, 1, 1476, 0x66A, 738, 0},
        {1, false, 1, 3, 738, 0x76A, 369, 2},
        {0, true, 0, 1, 1476, 0x66A, 1476, 0},
        {1, true, 1, 3, 738, 0x76A, 369, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "OptionPaperType " << row.option << " liner-free " << row.linerFree);
        // The registry value has to be in place before Make, which is where the control reads its
        // options and applies the presets.
        if (row.option == -2)
            DeleteDeviceValue(u"OptionPaperType");
        else
            SetDeviceValue(u"OptionPaperType", static_cast<DWORD>(row.option));
        if (row.linerFree)
            Make<CPtrV13LinerFreeCtl>();
        else
            Make<CPtrV13Ctl>();
        EXPECT_EQ(Get(stid::Cap2Color, 0), row.twoColour);
        EXPECT_EQ(Get(stid::CapColor, 0), row.colour);
        EXPECT_EQ(Get(stid::PageMax, 0), row.pageMax);
        EXPECT_EQ(Get(stid::Bitmap, 0), row.bitmap);
        EXPECT_EQ(Get(stid::RasterBandY, 0), 240);
        EXPECT_EQ(Get(stid::PageAreaY, 0), row.symbol);
        EXPECT_EQ(Get(stid::PaperMode, 0) & 0x2, row.kindBit);
        // Ends this control, so that the next row's Make starts from new properties and not from
        // the presets just applied.
        Reset();
    }
}

TEST_F(V13ControlTest, PaperTypeOutsideTheRangeWritesNoPreset)
{
    SetDeviceValue(u"OptionPaperType", 2);
    CPtrV13Ctl& c = Make<CPtrV13Ctl>();
    const std::vector<LONG> ids = {stid::Cap2Color,   stid::CapColor,  stid::PageMax,  stid::Bitmap,
                                   stid::RasterBandY, stid::PageAreaY, stid::PaperMode};
    // 7 is none of the preset values, so a preset written by either of the two calls below would
    // show up as a changed property.
    for (LONG id : ids) Set(id, 7, 0);
    // Called directly with one value above the range and with the -2 that stands for "absent" in
    // the preset table; neither may touch a property.
    c.ApplyPaperTypePresets(2);
    c.ApplyPaperTypePresets(-2);
    for (LONG id : ids) EXPECT_EQ(Get(id, 0), 7) << id;
}

TEST_F(V13ControlTest, LinerFreeOpenStoresThePaperWidthMode)
{
    struct Row {
        LONG columnMode;   // -2: absent
        LONG expected;
        LONG lineWidth;    // the layout the mode gives the 58 mm paper
    };
    // The option store reads an absent OptionColumnMode as 0 ("any other value").
    for (const Row& row : {Row{2, 2, 400}, Row{-2, 5, 420}, Row{1, 5, 420}, Row{4, 5, 420}, Row{3, 5, 420}}) {
        SCOPED_TRACE(row.columnMode);
        // Selects the 58 mm paper, on which the two modes lead to different line widths; the width
        // check below rests on that difference.
        SetDeviceValue(u"OptionPaperIndex", 1);
        if (row.columnMode == -2)
            DeleteDeviceValue(u"OptionColumnMode");
        else
            SetDeviceValue(u"OptionColumnMode", static_cast<DWORD>(row.columnMode));
        Make<CPtrV13LinerFreeCtl>();
        // Fatal, because the mode and width checked next would say little on a receipt without the
        // width setting.
        ASSERT_NE(Get(stid::Paper, 0) & 0x1, 0) << "the liner-free receipt offers the width setting";
        EXPECT_EQ(Get(v13id::ColumnMode, 0), row.expected);
        EXPECT_EQ(Get(8020, 0), row.lineWidth) << "the receipt's line width (RecLineWidth)";
        Reset();
    }
}

TEST_F(V13ControlTest, TakeUpFeedClosesTheTransactionToMoreOutput)
{
    CPtrV13Ctl& c = Make<CPtrV13Ctl>();
    ClaimAndEnable(c);
    LabelPaper();
    LONG ext = 0;
    // 11 opens the transaction and 12 closes it, the OPOS transaction values. In between, output
    // is collected, so these calls need no Drive.
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "first\n", &ext), OPOS_SUCCESS);
    // 1 is the feed to the take-up position. It is accepted once, sets labelFeedPending, and from
    // then on closes the transaction to more output, a second MarkFeed included.
    EXPECT_EQ(c.MarkFeed(1, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.labelFeedPending, 1);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "second\n", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(c.CutPaper(90, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(c.MarkFeed(1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    // Read while the transaction is still open: the extra control is derived from the pending
    // feed, which is cleared when the transaction ends.
    EXPECT_EQ(c.TransactionExtraControl(0), v13id::LabelFeedBit) << "the transaction goes out with the bit";
    EXPECT_TRUE(Written().empty()) << "nothing leaves before the transaction ends";
    // Ending the transaction sends the collected data and waits for the printer, hence Drive.
    auto [r, ms] = Drive([&] { return c.TransactionPrint(PTR_S_RECEIPT, 12, &ext); });
    EXPECT_EQ(r, OPOS_SUCCESS) << ext;
    const std::string out = Written();
    EXPECT_NE(out.find("first"), std::string::npos);
    EXPECT_NE(out.find(str({0x1C, 0x28, 0x4C, 0x02, 0x00, 'A', '0'})), std::string::npos) << "A0: to the peeler";
    EXPECT_EQ(out.find("second"), std::string::npos);
    // The end of the transaction has to clear the flag; otherwise the next transaction would
    // refuse its first line and carry the label-feed bit without a feed.
    EXPECT_EQ(c.labelFeedPending, 0);
    EXPECT_EQ(c.TransactionExtraControl(0), 0);
    // The next transaction takes output again; ClearOutput forgets a pending feed too.
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "third\n", &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.MarkFeed(1, &ext), OPOS_SUCCESS);
    // The feed was only collected, so discarding the output must discard the pending flag with it.
    EXPECT_EQ(c.ClearOutput(&ext), OPOS_SUCCESS);
    EXPECT_EQ(c.labelFeedPending, 0);
}

// After the take-up feed every route into the open receipt transaction refuses, and nothing of the
// refused output goes out with it: the text, the barcode, both bitmaps and the rotated print
// collected meanwhile (the rotation itself still collects). The slip flush forgets the feed.
TEST_F(V13ControlTest, EveryRouteIntoTheTransactionRefusesAfterTheTakeUpFeed)
{
    CPtrV13Ctl& c = Make<CPtrV13Ctl>();
    ClaimAndEnable(c);
    LabelPaper();
    // Without this capability RotatePrint would be refused for that reason, and the part on
    // rotated print would never collect anything.
    Set(8528, 1, 0);   // CapRecRight90
    LONG ext = 0;
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "first\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.MarkFeed(1, &ext), OPOS_SUCCESS);
    struct Row {
        const char* what;
        std::function<LONG(LONG*)> call;
    };
    // The arguments are otherwise plausible, so the expected code can come from the pending feed
    // alone. The memory bitmap is just the two letters "BM", so the wrong-mode answer must come
    // before an attempt to decode it.
    const std::vector<Row> rows = {
        {"PrintNormal", [&](LONG* e) { return c.PrintNormal(PTR_S_RECEIPT, "late text\n", e); }},
        {"PrintBarCode", [&](LONG* e) { return c.PrintBarCode(PTR_S_RECEIPT, "01234567890", 101, 80, 200, -2, -11, e); }},
        {"PrintBitmap", [&](LONG* e) { return c.PrintBitmap(PTR_S_RECEIPT, "label.bmp", -11, -2, e); }},
        {"PrintMemoryBitmap", [&](LONG* e) { return c.PrintMemoryBitmap(PTR_S_RECEIPT, "BM", 1, -11, -2, e); }},
        {"CutPaper", [&](LONG* e) { return c.CutPaper(90, e); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so that a code left by the previous route cannot satisfy the
        // check.
        ext = 0;
        EXPECT_EQ(row.call(&ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    }
    // Rotated print is collected and refused when it would join the transaction.
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, PtrRotation::Right90, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "sideways\n", &ext), OPOS_SUCCESS) << "the rotation collects";
    // Ending the rotation is the moment its content would join the transaction, so the refusal
    // comes here and not at the PrintNormal above. The rotation stays active and keeps its text.
    EXPECT_EQ(c.RotatePrint(PTR_S_RECEIPT, PtrRotation::Normal, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    // None of the refusals may end the pending feed or send anything; the transaction still has to
    // go out as it stood after the first MarkFeed.
    EXPECT_EQ(c.labelFeedPending, 1);
    EXPECT_TRUE(Written().empty());
    auto [r, ms] = Drive([&] { return c.TransactionPrint(PTR_S_RECEIPT, 12, &ext); });
    EXPECT_EQ(r, OPOS_SUCCESS) << ext;
    const std::string out = Written();
    EXPECT_NE(out.find("first"), std::string::npos);
    EXPECT_EQ(out.find("late text"), std::string::npos);
    // 0x1D 0x6B is GS k, the command that prints a barcode.
    EXPECT_EQ(out.find(str({0x1D, 0x6B})), std::string::npos) << "no barcode joined";
    EXPECT_EQ(c.labelFeedPending, 0);
    // The refused rotated print waited in the rotation; it goes out once the rotation ends.
    auto [rotated, rotatedMs] = Drive([&] { return c.RotatePrint(PTR_S_RECEIPT, PtrRotation::Normal, &ext); });
    EXPECT_EQ(rotated, OPOS_SUCCESS) << ext;
    // FlushSlipData ends a pending feed too.
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.MarkFeed(1, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.labelFeedPending, 1);
    // The result is not checked; what counts is that the flush leaves no pending feed behind, even
    // with the transaction still open.
    c.FlushSlipData(&ext);
    EXPECT_EQ(c.labelFeedPending, 0);
}

TEST_F(V13ControlTest, BarcodeBuilderBySymbologyResolutionAndFeatureFlag)
{
    struct Row {
        bool linerFree;
        LONG symbology, dpi, feature;
        // A reference, since type_info cannot be copied; the objects typeid refers to live until
        // the program ends.
        const std::type_info& builder;
    };
    // Two-dimensional symbols choose their builder first. What remains goes by resolution: below
    // 180 dpi CPtrBarcode80, from 360 CPtrBarcode360, and in between CPtrV13Barcode with the
    // feature flag or CPtrBarcode without it. 179, 180, 359 and 360 test the limits. On the
    // liner-free family UQRCODE, Aztec, Data Matrix and composite symbols fall through to that
    // second choice. A composite carries its linear part in the low 16 bits.
    const Row rows[] = {
        {false, PTR_BCS_PDF417, 203, 0, typeid(CPtrBarcodePDF)},
        {false, PTR_BCS_MAXICODE_MODE45, 203, 0, typeid(CPtrBarcodeMAXI)},
        {false, PTR_BCS_QRCODE_MODEL2, 203, 0, typeid(CPtrBarcodeQR)},
        {false, PTR_BCS_UQRCODE, 203, 0, typeid(CPtrBarcodeQR)},
        {true, PTR_BCS_UQRCODE, 203, 1, typeid(CPtrV13Barcode)},
        {false, PTR_BCS_GS1DATABAR_SO, 203, 0, typeid(CPtrBarcodeRSS)},
        {true, PTR_BCS_GS1DATABAR_E_ST, 203, 0, typeid(CPtrBarcodeRSS)},
        {false, PTR_BCS_AZTEC, 203, 0, typeid(CPtrBarcodeAztec)},
        {true, PTR_BCS_AZTEC, 203, 0, typeid(CPtrBarcode)},
        {false, PTR_BCS_DATAMATRIX, 203, 0, typeid(CPtrBarcodeDatamatrix)},
        {true, PTR_BCS_DATAMATRIX, 360, 0, typeid(CPtrBarcode360)},
        {false, (PTR_BCS_COMPOSITE << 16) | PTR_BCS_EAN13, 203, 0, typeid(CPtrBarcodeComposite)},
        {true, (PTR_BCS_COMPOSITE << 16) | PTR_BCS_EAN13, 150, 0, typeid(CPtrBarcode80)},
        {false, PTR_BCS_UPCA, 203, 1, typeid(CPtrV13Barcode)},
        {false, PTR_BCS_UPCA, 203, 0, typeid(CPtrBarcode)},
        {false, PTR_BCS_UPCA, 359, 1, typeid(CPtrV13Barcode)},
        {false, PTR_BCS_UPCA, 360, 1, typeid(CPtrBarcode360)},
        {true, PTR_BCS_Code128, 179, 1, typeid(CPtrBarcode80)},
        {true, PTR_BCS_Code128, 180, 1, typeid(CPtrV13Barcode)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "liner-free " << row.linerFree << " symbology " << row.symbology
                                          << " dpi " << row.dpi << " feature " << row.feature);
        CPtrV13Ctl& c = row.linerFree ? Make<CPtrV13LinerFreeCtl>() : Make<CPtrV13Ctl>();
        Set(stid::DpiX, row.dpi, 0);
        // Guards the row: if the resolution were not stored, the builder would be chosen for
        // another dpi than the one named in the trace.
        ASSERT_EQ(Get(stid::DpiX, 0), row.dpi);
        Set(v13id::FeatureFlag, row.feature);
        const std::unique_ptr<CPtrBaseBarcode> b = c.MakeBarcodeBuilder(row.symbology, 0);
        ASSERT_TRUE(b);
        // typeid gives the class actually made only when applied to the object itself; applied to
        // the smart pointer it would name the pointer type.
        const CPtrBaseBarcode& made = *b;
        EXPECT_EQ(typeid(made), row.builder) << typeid(made).name();
        Reset();
    }
    // The symbols that count no text in a page.
    CPtrV13Ctl& v13 = Make<CPtrV13Ctl>();
    // The two families disagree on 203 and 205, which count as symbols without text here but not
    // on the liner-free control below. 202 does on both and 206 on neither.
    for (LONG s : {201, 202, 203, 205, 501, 505}) EXPECT_TRUE(v13.PageSymbolWithoutText(s)) << s;
    for (LONG s : {206, 101, 508}) EXPECT_FALSE(v13.PageSymbolWithoutText(s)) << s;
    Reset();
    CPtrV13Ctl& linerFree = Make<CPtrV13LinerFreeCtl>();
    for (LONG s : {203, 205, 206}) EXPECT_FALSE(linerFree.PageSymbolWithoutText(s)) << s;
    EXPECT_TRUE(linerFree.PageSymbolWithoutText(202));
}

// The peeler model's release feeds to the current top of form at once (MarkFeed 4096: the mark
// position asked first); the other models release without a feed.
TEST_F(V13ControlTest, ThePeelerModelFeedsToTheCurrentTopOfFormAtRelease)
{
    // ESC = 1 selects the printer, then FS ( L with 0x30 0x30 asks for the mark position.
    const std::string markPosition = str({0x1B, 0x3D, 0x01, 0x1C, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x30});
    const std::string toCurrentTop = str({0x1C, 0x28, 0x4C, 0x02, 0x00, 'C', '2'});
    for (LONG peeler : {1, 0}) {
        SCOPED_TRACE(::testing::Message() << "0x10011 " << peeler);
        // The reply is scripted for both models, so when no request appears in the second pass,
        // the model is the reason and not an unanswered query.
        fake->script(markPosition, str({0x37, '8', 0x40, 0x40, 0x00}), true);
        CPtrV13Ctl& c = Make<CPtrV13Ctl>();
        ClaimAndEnable(c);
        LabelPaper();
        // Has to follow LabelPaper, which sets the flag to 1. Everything else stays the same in
        // both passes, label paper and marks included.
        Set(v13id::PeelerModel, peeler);
        LONG ext = 0;
        auto [r, ms] = Drive([&] { return c.Release(&ext); });
        EXPECT_EQ(r, OPOS_SUCCESS) << ext;
        const std::string out = Written();
        // Compares two truth values, so one line demands the request on the peeler model and its
        // absence on the other.
        EXPECT_EQ(out.find(markPosition) != std::string::npos, peeler == 1) << "the mark position asked";
        EXPECT_EQ(out.find(toCurrentTop) != std::string::npos, peeler == 1);
        Reset();
    }
}

TEST_F(V13ControlTest, ArgumentRowsOfTheLabelOperations)
{
    CPtrV13Ctl& c = Make<CPtrV13Ctl>();
    ClaimAndEnable(c);
    LabelPaper();
    Set(8526, 1, 0);   // CapRecPapercut
    struct Row {
        const char* what;
        std::function<LONG(LONG*)> call;
        LONG result, ext;
    };
    // Makes a callable for one DirectIO row. The number and the BSTR are created anew for each
    // call because DirectIO takes both by pointer and may change them. The inner lambda copies the
    // arguments, since it outlives the call that made it.
    auto dio = [&](LONG command, LONG number, const char16_t* text) {
        return [&c, command, number, text](LONG* ext) {
            LONG n = number;
            BSTR b = SysAllocString(text);
            const LONG r = c.DirectIO(command, &n, &b, ext);
            SysFreeString(b);
            return r;
        };
    };
    // badArgument counts from 1: for DirectIO the command is 1, the number 2 and the text 3.
    // Command 202 wants exactly five numeric fields without a trailing separator, the first below
    // 70000 and the third at most 255; 204 takes 0 to 65535, and both sides of each end are
    // covered except 0 itself.
    const std::vector<Row> rows = {
        {"MarkFeed 16", [&](LONG* e) { return c.MarkFeed(16, e); }, OPOS_E_ILLEGAL, badArgument(1)},
        {"MarkFeed 3", [&](LONG* e) { return c.MarkFeed(3, e); }, OPOS_E_ILLEGAL, badArgument(1)},
        {"CutPaper 101", [&](LONG* e) { return c.CutPaper(101, e); }, OPOS_E_ILLEGAL, badArgument(1)},
        {"CutPaper 0", [&](LONG* e) { return c.CutPaper(0, e); }, OPOS_SUCCESS, 0},
        {"202 five fields", dio(202, 0, u"1;2;3;4;5"), OPOS_SUCCESS, 0},
        {"202 trailing ;", dio(202, 0, u"1;2;3;4;5;"), OPOS_E_ILLEGAL, badArgument(3)},
        {"202 four fields", dio(202, 0, u"1;2;3;4"), OPOS_E_ILLEGAL, badArgument(3)},
        {"202 70000 first", dio(202, 0, u"70000;2;3;4;5"), OPOS_E_ILLEGAL, badArgument(3)},
        {"202 c above 255", dio(202, 0, u"1;2;256;4;5"), OPOS_E_ILLEGAL, badArgument(3)},
        {"202 empty field", dio(202, 0, u"1;;3;4;5"), OPOS_E_ILLEGAL, badArgument(3)},
        {"202 non-digit", dio(202, 0, u"1;2;x;4;5"), OPOS_E_ILLEGAL, badArgument(3)},
        {"201 number 3", dio(201, 3, u"1"), OPOS_E_ILLEGAL, badArgument(2)},
        {"201 two characters", dio(201, 1, u"12"), OPOS_E_ILLEGAL, badArgument(3)},
        {"201 value 6", dio(201, 1, u"6"), OPOS_E_ILLEGAL, badArgument(3)},
        {"201 number 2 value 5", dio(201, 2, u"5"), OPOS_SUCCESS, 0},
        {"204 65536", dio(204, 65536, u""), OPOS_E_ILLEGAL, badArgument(2)},
        {"204 -1", dio(204, -1, u""), OPOS_E_ILLEGAL, badArgument(2)},
        {"204 65535", dio(204, 65535, u""), OPOS_SUCCESS, 0},
        {"203", dio(203, 0, u""), OPOS_SUCCESS, 0},
        {"501 on label paper", dio(501, 0, u""), OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts at -1, so a successful row must really write 0.
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return row.call(&ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
    }
    // The five fields of 202 go out as GS C ; with the values as text fields.
    EXPECT_NE(Written().find(str({0x1D, 0x43, 0x3B})), std::string::npos);
}

TEST_F(V13ControlTest, RowsOnContinuousPaper)
{
    CPtrV13Ctl& c = Make<CPtrV13Ctl>();
    ClaimAndEnable(c);
    // Clears just the bit LabelPaper sets. The cut capability stays on in the next line, so the
    // refusals below come from the paper and not from an absent cutter.
    Set(stid::PaperMode, Get(stid::PaperMode, 0) & ~0x1, 0);
    Set(8526, 1, 0);
    Set(8554, 0, 0);
    LONG ext = 0, n = 0;
    BSTR text = SysAllocString(u"");
    // The extended code differs by command: 200 reports an absent capability, 203 an unsupported
    // operation. Callers can tell them apart, so the two must not be merged.
    EXPECT_EQ(c.DirectIO(200, &n, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY) << "200 without marks or labels";
    EXPECT_EQ(c.DirectIO(203, &n, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED) << "201-204 without marks or labels";
    EXPECT_EQ(c.MarkFeed(1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    // Set again because the earlier DirectIO calls received a pointer to it and may have written
    // through it.
    n = 0;
    EXPECT_EQ(c.DirectIO(501, &n, &text, &ext), OPOS_SUCCESS) << "0: nothing to cut";
    // The first value above 100 percent, the same limit CutPaper has; here the number is argument
    // 2, while CutPaper reports its percentage as argument 1.
    n = 101;
    EXPECT_EQ(c.DirectIO(501, &n, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    SysFreeString(text);
}

TEST_F(V13ControlTest, LinerFreeRefusesThePositionedCut)
{
    CPtrV13Ctl& c = Make<CPtrV13LinerFreeCtl>();
    ClaimAndEnable(c);
    LONG ext = 0, n = 50;
    // 50 lies within the accepted percentages, so the refusal can only concern the command itself
    // on this family.
    BSTR text = SysAllocString(u"");
    EXPECT_EQ(c.DirectIO(501, &n, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
    SysFreeString(text);
}

}   // namespace posprinter::testing

namespace posprinter::testing {

// The claim on QV-V13 with the notification on, 80 mm as the default and die-cut labels with marks
// (layout 65): the switch read, the width, layout and memory switch 8 requests in this order, no
// write, the layout applied; the peeler model's flag from its model ID.
TEST_F(V13ControlTest, ClaimReadsTheSettingsInOrderAndWritesNothing)
{
    const std::string nul(1, '\0');
    // ESC = 1 selects the printer and stands in front of each request, so it is part of the
    // scripted keys and of the searches below.
    const std::string select = str({0x1B, 0x3D, 0x01});
    // GS ( E with a two-byte body: a function and the number of the setting. The replies repeat
    // that number in decimal: 0x75 comes back as "117", 0x50 as "80" and 0x08 as "8".
    const std::string switch1 = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01});
    const std::string width = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x75});
    const std::string layout = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x32, 0x50});
    const std::string switch8 = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
    // The literal is split after \x1F because a hex escape takes in the hex digits that follow it.
    // The closing NUL is added as a std::string, since a NUL inside a plain literal would end the
    // text there.
    fake->script(select + switch1, "7!1\x1F" "00000111" + nul, true);
    fake->script(select + width, "7'117\x1F" "80" + nul, true);
    fake->script(select + layout,
                 std::string("7980\x1F") + "65\x1F" "0\x1F" "0\x1F" "0\x1F" "0\x1F" "0\x1F" "0\x1F" "576\x1F" + nul, true);
    fake->script(select + switch8, "7!8\x1F" "01000000" + nul, true);
    CPtrV13Ctl& c = Make<CPtrV13Ctl>();
    Set(pid::MemorySwitch, 1);
    // Starts at 0, so the 15 checked after the claim must come from the layout reply.
    Set(8554, 0, 0);
    Set(PIDX_State, OPOS_S_IDLE);
    LONG result = 0, ext = 0;
    const std::string failed = ClaimSetup(c, &result, &ext);
    EXPECT_EQ(failed, "") << result << "/" << ext;
    std::vector<size_t> at;
    const std::string out = Written();
    // Keeps the position of each request's first occurrence, in the order in which the claim has
    // to send them.
    for (const std::string& request : {switch1, width, layout, switch8}) {
        at.push_back(out.find(select + request));
        EXPECT_NE(at.back(), std::string::npos);
    }
    // Strictly rising positions prove the order. A request that was not found has the largest
    // size_t as its position, so the comparison with its successor fails too.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]);
    // The same setting number 0x75 with function 5 and a longer body would be the write. The
    // printer already reports 80 mm, the default, so nothing has to be changed.
    EXPECT_EQ(out.find(str({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x75})), std::string::npos) << "no width write";
    EXPECT_EQ(Get(8554, 0), 15) << "die-cut labels with marks";
    EXPECT_EQ(Get(v13id::PaperLayoutKind, 0), 2);
    EXPECT_EQ(Get(v13id::FeatureFlag), 1) << "memory switch 8";
    EXPECT_EQ(Get(v13id::PeelerModel), 0) << "model 64";
    Reset();
    // Model 77 is the peeler model whatever 0x10001 expects.
    info.model = 77;
    CPtrV13Ctl& peeler = Make<CPtrV13Ctl>();
    Set(pid::ModelId, 64);
    LONG model = -1;
    EXPECT_EQ(peeler.VerifyDevice(&model, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(Get(v13id::PeelerModel), 1);
    // The same control is asked again: 65 is neither the expected 64 nor the peeler model, so it
    // is refused.
    info.model = 65;
    EXPECT_EQ(peeler.VerifyDevice(&model, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER) << "any other model must be the expected one";
}

}   // namespace posprinter::testing
