// The image composition on a 203-dpi receipt of 576 dots: the picture's checks and printed size,
// the layout of the two images, how the symbol image is drawn, and the BMP image that comes out,
// read back through platform/gdi.
#include "printerkit/bitmap/CPtrUniteData.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/registry/Registry.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/barcode/BarcodeImageLibrary.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/devcore/tests/PropertyDouble.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace printerkit::testing {
namespace {

using namespace plat::opos;

// A 1-bit picture (index 0 black, 1 white) whose black pixels `black` gives, y from the top.
Bytes mono(int w, int h, const std::function<bool(int, int)>& black)
{
    const size_t stride = (static_cast<size_t>(w) + 31) / 32 * 4;
    Bytes pixels(stride * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!black(x, y)) pixels[stride * (h - 1 - y) + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    return bmp(w, h, 1, 0, {0x000000, 0xFFFFFF}, pixels);
}

// The same picture with the 12-byte core header and 3-byte colour entries.
Bytes coreHeader(const Bytes& picture)
{
    const auto u32 = [&](size_t at) {
        return static_cast<std::uint32_t>(picture[at] | picture[at + 1] << 8 | picture[at + 2] << 16 |
                                          picture[at + 3] << 24);
    };
    const std::uint32_t w = u32(18), h = u32(22), offset = u32(10);
    Bytes b(14 + 12 + 6, 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 14, 12);
    b[18] = static_cast<BYTE>(w), b[19] = static_cast<BYTE>(w >> 8);
    b[20] = static_cast<BYTE>(h), b[21] = static_cast<BYTE>(h >> 8);
    b[22] = 1, b[24] = picture[28];
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 3; ++c) b[26 + 3 * i + c] = picture[54 + 4 * i + c];
    put32(b, 10, static_cast<std::uint32_t>(b.size()));
    b.insert(b.end(), picture.begin() + offset, picture.end());
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// A 4-bit picture of 16 grey steps across.
Bytes grey4(int w, int h)
{
    std::vector<std::uint32_t> palette(16);
    for (std::uint32_t i = 0; i < 16; ++i) palette[i] = (255 * i / 15) * 0x010101;
    const size_t stride = (static_cast<size_t>(w) * 4 + 31) / 32 * 4;
    Bytes pixels(stride * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[stride * y + x / 2] |= static_cast<BYTE>((x * 16 / w) << (x % 2 ? 0 : 4));
    return bmp(w, h, 4, 0, palette, pixels);
}

Bytes rgb24(int w, int h)
{
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    return bmp(w, h, 24, 0, {}, Bytes(stride * h, 0x80));
}

// The composition's checks and sizes, reachable for the tables.
class Composition : public CPtrUniteData {
public:
    using CPtrUniteData::ComputeLayout;
    using CPtrUniteData::ComputeSize;
    using CPtrUniteData::CPtrUniteData;
    LONG CanvasWidth() const { return m_canvasWidth; }
    LONG CanvasHeight() const { return m_canvasHeight; }
    LONG Origin() const { return m_origin; }
};

class UniteDataTest : public plat::testing::MachineRootTest {
public:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        stations();
    }
    // The receipt's values as every row starts from.
    void stations()
    {
        set(stid::LetterQuality, 0);
        set(8013, 1, -1);   // MapMode: dots
        for (LONG id : {stid::DpiX, stid::DpiY, stid::BmpSpeedDpiX, stid::BmpSpeedDpiY, stid::DBmpSpeedDpiX,
                        stid::DBmpSpeedDpiY, stid::BmpQualityDpiX, stid::BmpQualityDpiY,
                        stid::DBmpQualityDpiX, stid::DBmpQualityDpiY})
            set(id, 203);
        set(stid::LineWidthMax, 576);
        set(stid::FunctionFlags, 0x03);
        set(stid::Bitmap, 0x22);
    }
    void set(LONG id, LONG value, LONG station = 0) { store.SetPropertyNumber(id, value, station, 1); }
    std::string file(const std::string& name, const Bytes& image)
    {
        const std::string path = at(name);
        EXPECT_TRUE(plat::writeFileAtomic(path, std::string(image.begin(), image.end())));
        return path;
    }
    std::unique_ptr<Composition> make() { return std::make_unique<Composition>(0, &holder, &optionsHolder); }
    // The composition's output read back; fails the test when gdi does not read it.
    static plat::gdi::Dib readBack(const std::vector<BYTE>& out)
    {
        auto dib = plat::gdi::parseBmp(std::span<const BYTE>(out.data(), out.size()));
        EXPECT_TRUE(dib) << "the output is a BMP image";
        return dib ? *dib : plat::gdi::Dib{};
    }
    static bool black(const plat::gdi::Dib& d, int x, int y) { return (d.pixel(x, y) & 0xFFFFFF) == 0; }

    PropertyDouble store;
    CPtrBaseProperty* holder = &store;
    Options options;
    CPtrBaseOptions* optionsHolder = &options;
};

// SetFirstImage's refusals; each leaves the composition without a picture.
TEST_F(UniteDataTest, ThePictureIsCheckedBeforeItIsKept)
{
    const std::string picture = file("p.bmp", mono(200, 100, [](int, int) { return true; }));
    const std::string colour = file("c.bmp", rgb24(64, 32));
    const std::string big = file("big.bmp", mono(100, 100, [](int, int) { return true; }));
    struct Row {
        int line;   // where the expectation comes from: the composition's failure table
        std::string file;
        LONG width, alignment, flags;   // flags: station value 0x4002D
        LONG rc, ext;
        std::function<void(UniteDataTest&)> change;
    };
    const Row rows[] = {
        {__LINE__, picture, 0, kBmpLeft, 3, OPOS_E_ILLEGAL, badArgument(3), nullptr},
        {__LINE__, picture, 577, kBmpLeft, 3, OPOS_E_ILLEGAL, badArgument(3),
         nullptr},   // wider than the paper
        {__LINE__, picture, kBmpAsIs, -4, 3, OPOS_E_ILLEGAL, badArgument(4), nullptr},
        {__LINE__, picture, kBmpAsIs, 10, 2, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED,
         nullptr},   // no margin command
        {__LINE__, picture, kBmpAsIs, kBmpCenter, 1, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        {__LINE__, picture, kBmpAsIs, kBmpRight, 1, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        {__LINE__, picture, kBmpAsIs, 0, 0, 0, 0, nullptr},                      // 0 and -1 need no command
        {__LINE__, at("missing.bmp"), kBmpAsIs, kBmpLeft, 3, 109, 0, nullptr},   // the loader's result
        {__LINE__, colour, kBmpAsIs, kBmpLeft, 3, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT, nullptr},
        {__LINE__, picture, kBmpAsIs, 377, 3, OPOS_E_ILLEGAL, badArgument(4), nullptr},   // 377 + 200 > 576
        {__LINE__, picture, kBmpAsIs, 376, 3, 0, 0, nullptr},
        // A resolution pair holding 0: the width stays -11, which the width check refuses.
        {__LINE__, picture, kBmpAsIs, kBmpLeft, 3, OPOS_E_ILLEGAL, badArgument(3),
         [](UniteDataTest& t) { t.set(stid::DBmpSpeedDpiX, 0); }},
        // As-is at a coarser image resolution: 200 pixels print 400 dots; 300 would be 600.
        {__LINE__, picture, kBmpAsIs, kBmpLeft, 3, 0, 0,
         [](UniteDataTest& t) { t.set(stid::DBmpSpeedDpiX, 101); }},
        {__LINE__, file("wide.bmp", mono(300, 10, [](int, int) { return false; })), kBmpAsIs, kBmpLeft, 3,
         OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG, [](UniteDataTest& t) { t.set(stid::DBmpSpeedDpiX, 101); }},
        // Scaled beyond 2015 x 2015 pixels: 576 x 11520 pixels of a 100 x 100 picture.
        {__LINE__, big, 576, kBmpLeft, 3, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG,
         [](UniteDataTest& t) {
             t.set(stid::DpiY, 4060);
             t.set(stid::DBmpSpeedDpiY, 4060);
         }},
    };
    for (const Row& r : rows) {
        stations();
        set(stid::FunctionFlags, r.flags);
        if (r.change) r.change(*this);
        auto c = make();
        LONG ext = -1;
        EXPECT_EQ(c->SetFirstImage(r.file, r.width, r.alignment, ext), r.rc) << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
        if (r.rc != 0) {
            const Bytes symbol = mono(8, 8, [](int, int) { return true; });
            c->SetSecondImage(symbol.data(), static_cast<LONG>(symbol.size()), 0, kBmpLeft);
            std::vector<BYTE> out;
            LONG origin = 0;
            EXPECT_EQ(c->Unite(0, out, origin, ext), OPOS_E_ILLEGAL) << "no picture, row at line " << r.line;
            EXPECT_TRUE(out.empty());
        }
    }
}

// The printed size: as-is at the image resolution, or a requested width in whole pixels of the
// step the resolutions give.
TEST_F(UniteDataTest, ComputeSizeRoundsToWholePixels)
{
    struct Row {
        int line;   // the size rule, and a resolution finer than the head's
        LONG quality, bitmap, rx, w, h, width;
        LONG wantWidth, wantHeight, wantPw, wantPh;
    };
    const Row rows[] = {
        {__LINE__, 0, 0x22, 203, 200, 100, kBmpAsIs, 200, 100, 200, 100},
        {__LINE__, 0, 0x22, 101, 200, 100, kBmpAsIs, 401, 100, 200, 100},   // 200 x 203 / 101
        {__LINE__, 0, 0x22, 101, 200, 100, 301, 300, 150, 150, 150},        // step 2: 301 -> 150 pixels
        {__LINE__, 0, 0x22, 203, 200, 100, 400, 400, 200, 400, 200},
        {__LINE__, 0, 0x22, 406, 200, 100, 300, 300, 150, 300, 150},        // finer than the head: step 1
        {__LINE__, 1, 0x22, 101, 200, 100, kBmpAsIs, 200, 100, 200, 100},   // letter quality: the other pair
        {__LINE__, 0, 0x01, 101, 200, 100, kBmpAsIs, 200, 100, 200, 100},   // the line method's pair
    };
    for (const Row& r : rows) {
        stations();
        set(stid::LetterQuality, r.quality);
        set(stid::Bitmap, r.bitmap);
        set(stid::DBmpSpeedDpiX, r.rx);
        auto c = make();
        LONG width = r.width, height = 0, pw = 0, ph = 0;
        c->ComputeSize(r.w, r.h, width, height, pw, ph);
        EXPECT_EQ(width, r.wantWidth) << "row at line " << r.line;
        EXPECT_EQ(height, r.wantHeight) << "row at line " << r.line;
        EXPECT_EQ(pw, r.wantPw) << "row at line " << r.line;
        EXPECT_EQ(ph, r.wantPh) << "row at line " << r.line;
    }
}

// Places on the paper and the canvas they make.
TEST_F(UniteDataTest, TheLayoutStartsAtAMultipleOfEight)
{
    struct Row {
        int line;   // the composition's edge cases
        LONG firstWidth, firstAlignment, secondWidth, secondAlignment;
        LONG firstPlace, secondPlace, origin, canvasWidth;
    };
    const Row rows[] = {
        {__LINE__, 200, kBmpCenter, 150, 10, 188, 10, 8, 380},
        {__LINE__, 100, 3, 50, 5, 3, 5, 0, 103},
        {__LINE__, 100, 0, 50, -5, 0, -5, 0, 100},   // -5 truncates towards zero
        {__LINE__, 100, kBmpRight, 64, kBmpLeft, 475, 0, 0, 575},
        {__LINE__, 96, kBmpRight, 64, kBmpRight, 479, 511, 472, 103},
    };
    for (const Row& r : rows) {
        auto c = make();
        LONG ext = 0;
        const std::string picture = file("p.bmp", mono(r.firstWidth, 40, [](int, int) { return false; }));
        ASSERT_EQ(c->SetFirstImage(picture, kBmpAsIs, r.firstAlignment, ext), 0) << "row at line " << r.line;
        const Bytes symbol = mono(r.secondWidth, 30, [](int, int) { return true; });
        c->SetSecondImage(symbol.data(), static_cast<LONG>(symbol.size()), 0, r.secondAlignment);
        LONG first = 0, second = 0;
        c->ComputeLayout(first, second);
        EXPECT_EQ(first, r.firstPlace) << "row at line " << r.line;
        EXPECT_EQ(second, r.secondPlace) << "row at line " << r.line;
        EXPECT_EQ(c->Origin(), r.origin) << "row at line " << r.line;
        EXPECT_EQ(c->CanvasWidth(), r.canvasWidth) << "row at line " << r.line;
        EXPECT_EQ(c->CanvasHeight(), 40) << "row at line " << r.line;
    }
}

// Both images on one canvas: the picture at its place, the symbol image by its vertical flag,
// copied over a white margin or ANDed without one; the output is a 1-bit BMP as the picture.
TEST_F(UniteDataTest, TheSymbolIsDrawnByItsFlags)
{
    // A black picture of 200 x 120 at the left, the symbol (80 x 80, white left half, black right
    // half) over it at 40.
    const std::string picture = file("p.bmp", mono(200, 120, [](int, int) { return true; }));
    const Bytes symbol = mono(80, 80, [](int x, int) { return x >= 40; });
    struct Row {
        int line;   // the flags table and the drawing steps
        LONG flags, spacing;
        int top;      // the symbol's first row on the canvas
        bool anded;   // drawn by AND: the black picture stays black under it
    };
    const Row rows[] = {
        {__LINE__, 0x201, 4, 20, true},   // centre, AND, no margin although one is given
        {__LINE__, 0x200, 4, 20, false}, {__LINE__, 0x100, 0, 0, false},
        {__LINE__, 0x400, 3, 39, false},   // bottom: the canvas height less the symbol's, less 1
        {__LINE__, 0x000, 0, 0, false},  {__LINE__, 0x300, 0, 0, false},   // top wins
    };
    for (const Row& r : rows) {
        auto c = make();
        LONG ext = 0, origin = -1;
        ASSERT_EQ(c->SetFirstImage(picture, kBmpAsIs, kBmpLeft, ext), 0);
        c->SetSecondImage(symbol.data(), static_cast<LONG>(symbol.size()), r.spacing, 40);
        std::vector<BYTE> out;
        ASSERT_EQ(c->Unite(r.flags, out, origin, ext), 0) << "row at line " << r.line;
        EXPECT_EQ(origin, 0);
        const plat::gdi::Dib d = readBack(out);
        ASSERT_EQ(d.width, 200) << "row at line " << r.line;
        ASSERT_EQ(d.height, 120) << "row at line " << r.line;
        EXPECT_EQ(d.bitCount, 1) << "row at line " << r.line;
        long wrong = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                bool want = true;
                const bool inSymbol = x >= 40 && x < 120 && y >= r.top && y < r.top + 80;
                const bool inMargin = x >= 40 - r.spacing && x < 120 + r.spacing && y >= r.top - r.spacing &&
                    y < r.top + 80 + r.spacing;
                if (!r.anded && inMargin) want = false;
                if (!r.anded && inSymbol) want = x >= 80;
                wrong += black(d, x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << "row at line " << r.line;
    }
}

// Which pictures are colour-reduced: a 1-bit one is only scaled, option 14 = 3 scales every
// picture, others become the station's one ink; brightness and ink options out of range fall back.
TEST_F(UniteDataTest, ThePictureIsReducedByTheOptions)
{
    const std::string grey = file("g.bmp", grey4(64, 16));
    const std::string mono1 = file("m.bmp", mono(64, 16, [](int x, int y) { return (x + y) % 3 == 0; }));
    const Bytes symbol = mono(8, 8, [](int, int) { return true; });
    auto unite = [&](const std::string& picture, const std::map<LONG, LONG>& values) {
        options.values = values;
        auto c = make();
        LONG ext = 0, origin = 0;
        EXPECT_EQ(c->SetFirstImage(picture, kBmpAsIs, kBmpLeft, ext), 0);
        c->SetSecondImage(symbol.data(), static_cast<LONG>(symbol.size()), 0, 100);
        std::vector<BYTE> out;
        EXPECT_EQ(c->Unite(0x100, out, origin, ext), 0);
        return out;
    };
    struct Row {
        int line;   // the conversion steps
        const std::string& picture;
        std::map<LONG, LONG> options;
        int bits;
    };
    const Row rows[] = {
        {__LINE__, grey, {}, 1},
        {__LINE__, grey, {{14, 3}}, 4},   // scaled only: the picture's own bits
        {__LINE__, mono1, {}, 1},
        {__LINE__, mono1, {{14, 2}}, 1},
    };
    for (const Row& r : rows) {
        const std::vector<BYTE> out = unite(r.picture, r.options);
        const plat::gdi::Dib d = readBack(out);
        EXPECT_EQ(d.bitCount, r.bits) << "row at line " << r.line;
        EXPECT_EQ(d.width, 108) << "row at line " << r.line;
    }
    // The 1-bit picture comes through dot for dot.
    const plat::gdi::Dib m = readBack(unite(mono1, {{14, 1}}));
    long wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) wrong += black(m, x, y) != ((x + y) % 3 == 0);
    EXPECT_EQ(wrong, 0);

    struct Same {
        int line;   // out-of-range options give the defaults
        std::map<LONG, LONG> given, meant;
    };
    const Same same[] = {
        {__LINE__, {{15, 0}}, {{15, 3}}},
        {__LINE__, {{15, 6}}, {{15, 3}}},
        {__LINE__, {{16, 123}}, {{16, 0}}},
    };
    for (const Same& s : same)
        EXPECT_EQ(unite(grey, s.given), unite(grey, s.meant)) << "row at line " << s.line;
    EXPECT_NE(unite(grey, {{15, 1}}), unite(grey, {{15, 5}})) << "brightness does change the picture";
}

// A picture with the 12-byte core header comes out with a 40-byte header of the canvas's size and
// a table of 4-byte entries; a symbol image whose sizes run past its bytes is not drawn.
TEST_F(UniteDataTest, HeadersAndBrokenSymbolImages)
{
    const Bytes picture = mono(64, 20, [](int x, int) { return x < 10; });
    const std::string core = file("core.bmp", coreHeader(picture));
    const Bytes symbol = mono(16, 30, [](int, int) { return true; });
    {
        auto c = make();
        LONG ext = 0, origin = 0;
        ASSERT_EQ(c->SetFirstImage(core, kBmpAsIs, kBmpLeft, ext), 0);
        c->SetSecondImage(symbol.data(), static_cast<LONG>(symbol.size()), 0, 100);
        std::vector<BYTE> out;
        ASSERT_EQ(c->Unite(0x100, out, origin, ext), 0);
        ASSERT_GE(out.size(), 14u + 40u + 8u);
        EXPECT_EQ(out[14], 40) << "a 40-byte header";
        const plat::gdi::Dib d = readBack(out);
        EXPECT_EQ(d.width, 116);
        EXPECT_EQ(d.height, 30);
        EXPECT_TRUE(black(d, 0, 0) && black(d, 9, 19) && !black(d, 10, 0) && !black(d, 99, 0));
        EXPECT_TRUE(black(d, 100, 29) && black(d, 115, 0));
        EXPECT_FALSE(black(d, 5, 25)) << "below the shorter picture: white";
    }
    struct Broken {
        int line;     // SplitImage: every offset and size against the bytes handed over
        size_t cut;   // bytes handed over (0: all)
        size_t at;    // a 32-bit field to replace
        std::uint32_t value;
    };
    const Broken rows[] = {
        {__LINE__, 13, 0, 0},         // shorter than a file header
        {__LINE__, 60, 0, 0},         // rows missing
        {__LINE__, 0, 10, 0x10000},   // pixel offset beyond the bytes
        {__LINE__, 0, 10, 20},        // pixel offset inside the header
        {__LINE__, 0, 14, 200},       // header larger than the bytes
        {__LINE__, 0, 22, 31},        // one row more than stored
    };
    for (const Broken& b : rows) {
        Bytes bad = symbol;
        if (b.at) put32(bad, b.at, b.value);
        auto c = make();
        LONG ext = 0, origin = 0;
        ASSERT_EQ(c->SetFirstImage(core, kBmpAsIs, kBmpLeft, ext), 0);
        c->SetSecondImage(bad.data(), static_cast<LONG>(b.cut ? b.cut : bad.size()), 0, 100);
        std::vector<BYTE> out;
        EXPECT_EQ(c->Unite(0x100, out, origin, ext), OPOS_E_FAILURE) << "row at line " << b.line;
        EXPECT_TRUE(out.empty()) << "row at line " << b.line;
    }
}

// A QR Code image from the symbol builder, united with a picture beside it, reads back through
// platform/gdi and still decodes.
TEST_F(UniteDataTest, AQrImageUnitedWithAPictureStillDecodes)
{
    const std::string reader = "/usr/bin/ZXingReader";
    if (!plat::fileExists(reader)) GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
    barcodelib::SetFolderForTesting(POS_BIN_DIR);
    plat::resetRegistry();
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE,
                                 u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Unite", u"DeviceName",
                                 u"QV-C47II"),
              ERROR_SUCCESS);
    CPtrOptions qrOptions(u"POSPrinter\\Unite", &holder);
    CPtrCommonRcmd rcmd(&holder);
    CPtrCommonRcmd* rcmdHolder = &rcmd;
    set(stid::BasePitchX, 203);
    set(stid::BasePitchY, 203);
    set(8020, 576);
    set(stid::Barcode, 0x3FF7);
    set(stid::PageMax, 1662);
    set(stid::DefaultFontHeight, 24);
    CPtrBarcodeQR qr(&holder, &rcmdHolder, &qrOptions);
    CStringEx data("UNITE 7", 7);
    LONG ext = 0;
    ASSERT_EQ(qr.PrepareData(0, 505, data, &ext), 0);
    std::vector<BYTE> block;
    LONG size = 0, spacing = 0, h = 200, w = 200;
    ASSERT_EQ(qr.BuildBarcodeImage(block, size, spacing, h, w, -1, -11, 1, &ext), 0) << ext;
    barcodelib::SetFolderForTesting({});

    // Diagonal stripes on the left, the symbol right of them.
    const std::string picture =
        file("stripes.bmp", mono(240, 160, [](int x, int y) { return (x + y) % 16 < 4; }));
    auto c = make();
    ASSERT_EQ(c->SetFirstImage(picture, kBmpAsIs, kBmpLeft, ext), 0);
    c->SetSecondImage(block.data(), size, spacing, 300);
    std::vector<BYTE> out;
    LONG origin = -1;
    ASSERT_EQ(c->Unite(0x200, out, origin, ext), 0);
    EXPECT_EQ(origin, 0);
    const plat::gdi::Dib d = readBack(out);
    EXPECT_EQ(d.bitCount, 1);
    EXPECT_GE(d.width, 300 + 1);
    const std::string united = at("united.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(united, std::string(out.begin(), out.end())));
    std::string text;
    plat::ProcessOptions run;
    run.captureOutput = true;
    plat::runProcess(reader, {united}, 30000, &text, run);
    EXPECT_NE(text.find("Text:       \"UNITE 7\""), std::string::npos) << text;
}

}   // namespace
}   // namespace printerkit::testing
