// The C467MultiFont control's unite layout (DirectIO 1300) and its receipt-only PrintBarCode on
// device core B's double: the layout's values and refusals, what the layout refuses while it is
// set, the QR Code symbol held (nothing printed) for the bitmap SetBitmap joins it with, and how
// the layout and the symbol end.
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontCtl.h"
#include "posprinter2/models/shared/tests/CompactControlFixture.h"

#include "platform/base/Path.h"
#include "platform/com/Bstr.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/barcode/BarcodeImageLibrary.h"

#include <functional>

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

constexpr LONG kUniteLayout = CPtrC467MultiFontCtl::kUniteLayoutCommand;
constexpr LONG kTransactionStart = 11;
constexpr LONG kPageModeEnter = 1;

class C467UniteLayoutTest : public CompactControlFixture {
protected:
    void SetUp() override
    {
        CompactControlFixture::SetUp();
        // The real library draws the two-dimensional symbols.
        printerkit::barcodelib::SetFolderForTesting(POS_BIN_DIR);
    }
    void TearDown() override
    {
        printerkit::barcodelib::SetFolderForTesting({});
        CompactControlFixture::TearDown();
    }
    OpenControl<CPtrC467MultiFontCtl>& enabled()
    {
        auto& c = build<CPtrC467MultiFontCtl>();
        enable(c);
        return c;
    }
    LONG layout(CPtrC467MultiFontCtl& c, LONG value, LONG* ext)
    {
        return run([&] { return c.DirectIO(kUniteLayout, &value, nullptr, ext); });
    }
    LONG qrCode(CPtrCommonCtl& c, LONG station, LONG symbology, LONG* ext)
    {
        return run([&] { return c.PrintBarCode(station, "HELLO 123", symbology, 200, 200, -2, -11, ext); });
    }
};

// 0 and the six joining layouts are taken; 259 (a rotation value), 1, 256, 515 and -1 are not
// (106/300002), and neither is a missing value; unclaimed 103, disabled 105, nothing sent.
TEST_F(C467UniteLayoutTest, LayoutValues)
{
    auto& c = enabled();
    struct Row {
        LONG value, rc, ext;
    };
    const Row rows[] = {
        /* 0 */ {257, OPOS_SUCCESS, 0},
        /* 1 */ {258, OPOS_SUCCESS, 0},
        /* 2 */ {513, OPOS_SUCCESS, 0},
        /* 3 */ {514, OPOS_SUCCESS, 0},
        /* 4 */ {1025, OPOS_SUCCESS, 0},
        /* 5 */ {1026, OPOS_SUCCESS, 0},
        /* 6 */ {0, OPOS_SUCCESS, 0},
        /* 7 */ {259, OPOS_E_ILLEGAL, badArgument(2)},
        /* 8 */ {1, OPOS_E_ILLEGAL, badArgument(2)},
        /* 9 */ {256, OPOS_E_ILLEGAL, badArgument(2)},
        /* 10 */ {515, OPOS_E_ILLEGAL, badArgument(2)},
        /* 11 */ {-1, OPOS_E_ILLEGAL, badArgument(2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        LONG ext = -1;
        EXPECT_EQ(layout(c, row.value, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(c.UniteLayout(), row.rc == OPOS_SUCCESS ? row.value : 0);
        LONG off = 0;
        layout(c, 0, &off);
    }
    LONG ext = -1;
    EXPECT_EQ(run([&] { return c.DirectIO(kUniteLayout, nullptr, nullptr, &ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    EXPECT_TRUE(fake->writes().empty());

    c.SetPropertyNumber(PIDX_DeviceEnabled, 0);
    base.SetNumber(PIDX_DeviceEnabled, 0);
    EXPECT_EQ(layout(c, 257, &ext), OPOS_E_DISABLED);
    release();
    auto& unclaimed = build<CPtrC467MultiFontCtl>();
    EXPECT_EQ(layout(unclaimed, 257, &ext), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(unclaimed.UniteLayout(), 0);
}

// The layout is refused (106/10010) while a transaction, a sideways or upside-down print (the
// barcode and bitmap flags aside) or a page is being collected; an upright rotation with the flags
// does not count.
TEST_F(C467UniteLayoutTest, RefusedWhileCollecting)
{
    struct Row {
        const char* what;
        std::function<void(OpenControl<CPtrC467MultiFontCtl>&)> start;
        LONG rc, ext;
    };
    const Row rows[] = {
        /* 0 */ {"transaction", [](auto& c) { c.TransactionPart()->SetControl(kTransactionStart); },
                 OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        /* 1 */ {"right 90", [](auto& c) { c.m_rotate->SetRotation(257); }, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        /* 2 */ {"left 90 with bitmaps", [](auto& c) { c.m_rotate->SetRotation(258 | 0x2000); }, OPOS_E_ILLEGAL,
                 OPOS_EX_WRONG_MODE},
        /* 3 */ {"upside down with barcodes", [](auto& c) { c.m_rotate->SetRotation(259 | 0x1000); },
                 OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        /* 4 */ {"page mode", [](auto& c) { c.m_pageMode->PageModePrint(kPageModeEnter); }, OPOS_E_ILLEGAL,
                 OPOS_EX_WRONG_MODE},
        /* 5 */ {"upright with barcodes", [](auto& c) { c.m_rotate->SetRotation(1 | 0x1000); }, OPOS_SUCCESS, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& c = enabled();
        row.start(c);
        LONG ext = -1;
        EXPECT_EQ(layout(c, 257, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(c.UniteLayout(), row.rc == OPOS_SUCCESS ? 257 : 0);
        c.TransactionPart()->SetControl(12);
        c.m_rotate->SetRotation(1);
        c.m_pageMode->PageModePrint(4);
        dropControl();
    }
}

// While the layout is set the print calls, ClearOutput, RotatePrint, TransactionPrint and every
// other DirectIO answer 106/10010 and send nothing; the layout can still change.
TEST_F(C467UniteLayoutTest, TheLayoutRefusesTheOtherCalls)
{
    auto& c = enabled();
    LONG ext = -1;
    ASSERT_EQ(layout(c, 257, &ext), OPOS_SUCCESS);
    struct Row {
        const char* what;
        std::function<LONG(LONG*)> call;
    };
    const Row rows[] = {
        /* 0 */ {"PrintNormal", [&](LONG* x) { return c.PrintNormal(PTR_S_RECEIPT, "x", x); }},
        /* 1 */ {"PrintImmediate", [&](LONG* x) { return c.PrintImmediate(PTR_S_RECEIPT, "x", x); }},
        /* 2 */ {"SetLogo", [&](LONG* x) { return c.SetLogo(1, "x", x); }},
        /* 3 */ {"ClearOutput", [&](LONG* x) { return c.ClearOutput(x); }},
        /* 4 */ {"RotatePrint", [&](LONG* x) { return c.RotatePrint(PTR_S_RECEIPT, 257, x); }},
        /* 5 */ {"TransactionPrint", [&](LONG* x) { return c.TransactionPrint(PTR_S_RECEIPT, 11, x); }},
        /* 6 */ {"DirectIO 100", [&](LONG* x) {
                     BSTR text = SysAllocString(u"x");
                     const LONG rc = c.DirectIO(100, nullptr, &text, x);
                     SysFreeString(text);
                     return rc;
                 }},
        /* 7 */ {"DirectIO 2100", [&](LONG* x) {
                     LONG data = 0;
                     return c.DirectIO(2100, &data, nullptr, x);
                 }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ext = -1;
        EXPECT_EQ(run([&] { return row.call(&ext); }), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    }
    EXPECT_TRUE(fake->writes().empty());
    EXPECT_EQ(layout(c, 1026, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.UniteLayout(), 1026);
}

// PrintBarCode takes the receipt alone: the journal and the slip are 106/300001, with the layout
// off or on. In the layout a QR Code symbol is held and nothing printed, PDF417 is 106/10010 and
// keeps the symbol held before; 0 drops the symbol, and so does Release with the layout.
TEST_F(C467UniteLayoutTest, BarcodesInTheLayout)
{
    auto& c = enabled();
    LONG ext = -1;
    for (const LONG unite : {0L, 257L}) {
        SCOPED_TRACE(unite);
        layout(c, unite, &ext);
        for (const LONG station : {PTR_S_JOURNAL, PTR_S_SLIP}) {
            EXPECT_EQ(qrCode(c, station, 204, &ext), OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, badArgument(1));
        }
    }
    ASSERT_EQ(qrCode(c, PTR_S_RECEIPT, 204, &ext), OPOS_SUCCESS) << ext;
    EXPECT_TRUE(fake->writes().empty());
    ASSERT_EQ(c.HasKeptBarcodeImage(), 1);
    printerkit::CStringEx image;
    LONG spacing = -1, alignment = 0;
    ASSERT_TRUE(c.GetKeptBarcodeImage(image, &spacing, &alignment));
    ASSERT_GT(image.size(), 2u);
    EXPECT_EQ(image[0], 'B');
    EXPECT_EQ(image[1], 'M');
    EXPECT_EQ(alignment, -2);

    EXPECT_EQ(qrCode(c, PTR_S_RECEIPT, 201, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(c.HasKeptBarcodeImage(), 1);

    EXPECT_EQ(layout(c, 514, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.HasKeptBarcodeImage(), 1) << "a new layout keeps the symbol";
    EXPECT_EQ(layout(c, 0, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.HasKeptBarcodeImage(), 0);

    layout(c, 257, &ext);
    ASSERT_EQ(qrCode(c, PTR_S_RECEIPT, 204, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(run([&] { return c.Release(&ext); }), OPOS_SUCCESS);
    claimed = false;
    EXPECT_EQ(c.UniteLayout(), 0);
    EXPECT_EQ(c.HasKeptBarcodeImage(), 0);
}

// SetBitmap under the layout joins the held symbol with the file: the bitmap it defines is the
// larger joined picture; without a held symbol it is the file alone. The application's file
// stays, and no joined file is left behind.
TEST_F(C467UniteLayoutTest, SetBitmapJoinsTheHeldSymbol)
{
    const std::string temp = at("Temp");
    ASSERT_TRUE(plat::createDirectories(temp, 0700));
    setString(u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", u"TemporaryDir",
              plat::toUtf16(temp).c_str());
    const printerkit::testing::Bytes pixels(4 * 64, 0x00);
    const printerkit::testing::Bytes picture = printerkit::testing::bmp(32, 64, 1, 0, {0x000000, 0xFFFFFF}, pixels);
    const std::string file = at("PIC.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(picture.begin(), picture.end())));
    // The bytes SetBitmap sends for the bitmap's definition, with or without a symbol held; the
    // bitmap prints afterwards.
    const auto defined = [&](bool held) {
        auto& c = enabled();
        LONG ext = -1;
        EXPECT_EQ(layout(c, 257, &ext), OPOS_SUCCESS);
        if (held) {
            EXPECT_EQ(qrCode(c, PTR_S_RECEIPT, 204, &ext), OPOS_SUCCESS) << ext;
        }
        fake->clearWrites();
        EXPECT_EQ(run([&] { return c.SetBitmap(1, PTR_S_RECEIPT, file, -11, -2, &ext); }), OPOS_SUCCESS) << ext;
        const size_t size = allWrites().size();
        EXPECT_EQ(layout(c, 0, &ext), OPOS_SUCCESS);
        EXPECT_EQ(run([&] { return c.PrintNormal(PTR_S_RECEIPT, "\x1B|1B\n", &ext); }), OPOS_SUCCESS) << ext;
        dropControl();
        return size;
    };
    const size_t alone = defined(false), joined = defined(true);
    EXPECT_GT(alone, 0u);
    EXPECT_GT(joined, alone);
    EXPECT_TRUE(plat::fileExists(file));
    EXPECT_TRUE(plat::listDirectory(temp).empty());
}

}   // namespace

}   // namespace posprinter2::testing
