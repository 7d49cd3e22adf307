// The printable bitmaps on the QV-C47II receipt station: the printed size, the load checks and their
// codes, the conversion choice, and the line-bitmap rows and print data.
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "platform/base/File.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/tests/CompactReceipt.h"
#include "printerkit/station/StationIds.h"
#include "posshared/COposRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace printerkit;
using namespace plat::opos;
using printerkit::testing::bmp;
using Bytes = std::vector<BYTE>;

using printerkit::testing::Options;
using printerkit::testing::StationValues;

// The protected steps, for the tables.
template <class Base> class Open : public Base {
public:
    using Base::Base;
    using Base::CalcPrintSize;
    using Base::CheckPageArea;
};

// A print-buffered method for the base's own behaviour: raster blocks, and the same turned.
class BufferedRaster : public CPtrBmpPrintBuffered {
public:
    BufferedRaster(LONG station, CPtrBaseProperty** p, CPtrCommonRcmd** r, CPtrBaseOptions* o)
        : CPtrBmpPrintBuffered(station, p, r, o)
    {
        // Set during construction, so the method is in place before any size calculation or load.
        m_printMethod = kBmpMethodRaster;
    }
    // Joins the stored rows and ignores alignment, rotation and mode. The output is cleared first,
    // so a reused string does not keep earlier data.
    LONG MakePrintData(CStringEx& out, LONG, LONG, LONG) override
    {
        out.clear();
        for (const CStringEx& row : m_rows) out.Append(row);
        return OPOS_SUCCESS;
    }

protected:
    // Left empty because this class fills its rows in MakeBufferedRows.
    void MakeRows() override {}
    void MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter) override
    {
        converter.TransToRaster(rows, 24, -1);
        // The turned rows are a plain copy of the upright ones. That is enough for tests that only
        // ask whether turned rows were made.
        m_rotatedRows = rows;
    }
};

// The default fill selects colour 0, black, for every pixel, so a test can expect every dot to
// print.
Bytes oneBit(LONG width, LONG height, BYTE fill = 0x00)
{
    return bmp(width, height, 1, 0, {0x000000, 0xFFFFFF}, Bytes(ImgRowBytes(width, 1) * height, fill));
}
// Each byte holds two pixels. Fill 0x77 gives both index 7, which the ramp makes the even grey
// 0x777777.
Bytes fourBit(LONG width, LONG height, BYTE fill = 0x00)
{
    std::vector<std::uint32_t> palette(16);
    for (std::uint32_t i = 0; i < 16; ++i) palette[i] = i * 0x111111;
    return bmp(width, height, 4, 0, palette, Bytes(ImgRowBytes(width, 4) * height, fill));
}
Bytes eightBit(LONG width, LONG height)
{
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101;
    Bytes pixels(ImgRowBytes(width, 8) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i * 37);
    return bmp(width, height, 8, 0, palette, pixels);
}
// This depth has no colour table, so the palette is empty and the bytes are the colours: 0x80
// throughout is a mid grey.
Bytes twentyFourBit(LONG width, LONG height)
{
    return bmp(width, height, 24, 0, {}, Bytes(ImgRowBytes(width, 24) * height, 0x80));
}

class BitmapTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        // Made here, and m_rcmdPtr set from it, before any test body runs. make() hands out the
        // address of m_rcmdPtr, which is null until then.
        m_rcmd = std::make_unique<CPtrCommonRcmd>(&m_propertyPtr);
        m_rcmdPtr = m_rcmd.get();
        // The station's table with the line method offered and fine quality (one dot a pixel at
        // 203 x 203); left offsets, centre and right allowed; sizes in dots.
        values.set[{stid::Bitmap, 0}] = kBmpMethodLine;
        values.set[{8007, 0}] = 1;
        values.set[{stid::FunctionFlags, 0}] = 0x03;
        values.set[{8013, -1}] = 1;
    }
    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = at(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Gives a line bitmap with its protected steps opened unless a test names another class. The
    // type must accept the station, the two pointer addresses and the options.
    template <class T = Open<CPtrBmpLine>> std::unique_ptr<T> make()
    {
        return std::make_unique<T>(0, &m_propertyPtr, &m_rcmdPtr, &options);
    }
    // Read through the replacements, so it follows a LineWidthMax that a test sets. Tables built
    // from it stay right for whatever width the station table holds.
    LONG lineWidth() { return values.GetPropertyNumber(stid::LineWidthMax, 0, 1); }
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1) { return m_rcmd->GetCommand(id, 0, p1, p2); }

    StationValues values;
    Options options;
    CPtrBaseProperty* m_propertyPtr = &values;
    std::unique_ptr<CPtrCommonRcmd> m_rcmd;
    CPtrCommonRcmd* m_rcmdPtr = nullptr;
};

// Takes int so that values above 127 can be written in braces without a narrowing error or a cast
// on each.
CStringEx bytesOf(std::initializer_list<int> v)
{
    CStringEx out;
    for (int b : v) out.push_back(static_cast<BYTE>(b));
    return out;
}

bool startsWith(const CStringEx& s, const CStringEx& head)
{
    return s.size() >= head.size() && std::equal(head.begin(), head.end(), s.begin());
}
// The size test must come first: it keeps s.end() - tail.size() inside s. An empty tail matches
// any string.
bool endsWith(const CStringEx& s, const CStringEx& tail)
{
    return s.size() >= tail.size() && std::equal(tail.begin(), tail.end(), s.end() - tail.size());
}

TEST_F(BitmapTest, PrintedSizeFollowsHeadAndImageResolutions)
{
    // The target is in picture pixels and the printed size in head dots. At 203 over 101 a pixel
    // is two dots, so 400 x 200 dots need 200 x 100 pixels. A width of 401 gives 401 / 2 = 200
    // whole pixels, which print 400 dots.
    struct Row {
        const char* from;
        LONG method, quality, rx, w, imageW, imageH;
        LONG width, height, targetW, targetH;
    } rows[] = {
        {"worked example, fine line method", kBmpMethodLine, 1, 203, 400, 200, 100, 400, 200, 400, 200},
        {"worked example, fast raster method", kBmpMethodRaster, 0, 101, 400, 200, 100, 400, 200, 200, 100},
        {"as is: each pixel one dot", kBmpMethodLine, 1, 203, kBmpAsIs, 576, 20, 576, 20, 576, 20},
        {"as is at half resolution: two dots a pixel", kBmpMethodRaster, 0, 101, kBmpAsIs, 100, 50, 200, 100,
         100, 50},
        {"odd width at two dots a pixel prints the even part", kBmpMethodRaster, 0, 101, 401, 200, 100, 400,
         200, 200, 100},
    };
    values.set[{stid::DpiX, 0}] = values.set[{stid::DpiY, 0}] = 203;
    for (const Row& r : rows) {
        // Selects fine or fast printing. All eight picture resolutions below get the same value,
        // so the result does not depend on which pair the bitmap reads.
        values.set[{8007, 0}] = r.quality;
        for (LONG id :
             {stid::BmpQualityDpiX, stid::BmpQualityDpiY, stid::BmpSpeedDpiX, stid::BmpSpeedDpiY,
              stid::DBmpQualityDpiX, stid::DBmpQualityDpiY, stid::DBmpSpeedDpiX, stid::DBmpSpeedDpiY})
            values.set[{id, 0}] = r.rx;
        auto b = make<Open<BufferedRaster>>();
        // An empty pointer marks the rows for the line method, which then run on CPtrBmpLine.
        if (r.method == kBmpMethodLine) b.reset();
        // The width goes in as the requested one, possibly as-is, and comes out as the printed
        // one. The other three are results only.
        LONG width = r.w, height = 0, tw = 0, th = 0;
        if (b) {
            b->CalcPrintSize(r.imageW, r.imageH, width, height, tw, th);
        } else {
            make()->CalcPrintSize(r.imageW, r.imageH, width, height, tw, th);
        }
        EXPECT_EQ(width, r.width) << r.from;
        EXPECT_EQ(height, r.height) << r.from;
        EXPECT_EQ(tw, r.targetW) << r.from;
        EXPECT_EQ(th, r.targetH) << r.from;
    }
}

// A station whose head is finer along the paper than across it (180 x 360 dots per inch) at a
// picture resolution of 180 x 180: each pixel is one dot wide and two dots high, so a 200 x 100
// picture asked 400 dots wide keeps its shape in 200 pixel rows of two dots each.
TEST_F(BitmapTest, PrintedHeightStepsByTheVerticalHeadResolution)
{
    // Across, 180 / 180 gives one dot a pixel; along the paper, 360 / 180 gives two. The 400 dots
    // of width call for 200 pixel rows to keep the 2:1 shape, and these take 400 dots of height.
    values.set[{stid::DpiX, 0}] = 180;
    values.set[{stid::DpiY, 0}] = 360;
    for (LONG id : {stid::BmpQualityDpiX, stid::BmpQualityDpiY})
        values.set[{id, 0}] = 180;
    LONG width = 400, height = 0, tw = 0, th = 0;
    make()->CalcPrintSize(200, 100, width, height, tw, th);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 400);
    EXPECT_EQ(tw, 400);
    EXPECT_EQ(th, 200);
}

TEST_F(BitmapTest, FileLoadRefusesWhatTheStationCannotPrint)
{
    const std::string mono = write("mono.bmp", oneBit(100, 100));
    // Eight pixels, one byte, more than the line holds.
    const std::string wide = write("wide.bmp", oneBit(lineWidth() + 8, 10));
    const std::string colour = write("colour.bmp", twentyFourBit(16, 16));
    // The second signature byte is wrong, so the file must be refused as a bad format.
    const std::string broken = write("broken.bmp", Bytes{'B', 'A', 0, 0, 0, 0, 0, 0});
    // The depths without a colour table that a file may have, uncompressed: a grey ramp.
    Bytes grey16(ImgRowBytes(100, 16) * 10), grey32(ImgRowBytes(100, 32) * 10);
    for (std::size_t i = 0; i < grey16.size(); ++i) grey16[i] = static_cast<BYTE>(i * 7);
    for (std::size_t i = 0; i < grey32.size(); ++i) grey32[i] = static_cast<BYTE>(i * 5);
    const std::string sixteen = write("sixteen.bmp", bmp(100, 10, 16, 0, {}, grey16));
    const std::string thirtyTwo = write("thirty-two.bmp", bmp(100, 10, 32, 0, {}, grey32));
    // The same with bit-field masks (compression 3), and a run-length 8-bit picture.
    Bytes masked = bmp(100, 10, 32, 3, {0xFF0000, 0x00FF00, 0x0000FF}, grey32);
    const std::string fields = write("fields.bmp", masked);
    // The data is one run of 100 pixels of colour 1 and then the end-of-bitmap code. The picture
    // is refused for its compression.
    const std::string rle = write("rle.bmp", bmp(100, 10, 8, 1, {0x000000, 0xFFFFFF}, {100, 1, 0, 1}));
    const std::string jpeg = write("photo.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0});
    // A whole 1-bit picture taller than the converter's 32768 rows.
    const std::string tall = write("tall.bmp", oneBit(576, 60000, 0x0F));
    // Flag 1 permits left offsets and flag 2 centre and right. Negative alignments are the named
    // positions, and values from 0 up are offsets in dots. A bad width is reported as argument 3
    // and a bad alignment as argument 4. In the last row the offset leaves 50 dots for a picture
    // 100 wide, which counts as a bad alignment and not as too big.
    struct Row {
        const char* from;
        std::string file;
        LONG alignment, width, flags;
        LONG rc, ext;
    } rows[] = {
        {"width 0", mono, 0, 0, 3, OPOS_E_ILLEGAL, badArgument(3)},
        {"negative width other than as-is", mono, 0, -5, 3, OPOS_E_ILLEGAL, badArgument(3)},
        {"width above the line", mono, 0, lineWidth() + 1, 3, OPOS_E_ILLEGAL, badArgument(3)},
        {"alignment below right", mono, -4, kBmpAsIs, 3, OPOS_E_ILLEGAL, badArgument(4)},
        {"offset without the offset capability", mono, 5, kBmpAsIs, 2, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED},
        {"centre without the capability", mono, kBmpCenter, kBmpAsIs, 1, OPOS_E_ILLEGAL,
         OPOS_EX_NOT_SUPPORTED},
        {"alignment 0 on a station with neither", mono, 0, kBmpAsIs, 0, OPOS_SUCCESS, 0},
        {"file missing", at("none.bmp"), 0, kBmpAsIs, 3, OPOS_E_NOEXIST, 0},
        {"16 bits a pixel, converted", sixteen, 0, kBmpAsIs, 3, OPOS_SUCCESS, 0},
        {"32 bits a pixel, converted", thirtyTwo, 0, kBmpAsIs, 3, OPOS_SUCCESS, 0},
        {"32 bits with bit-field masks", fields, 0, kBmpAsIs, 3, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
        {"run-length 8 bits", rle, 0, kBmpAsIs, 3, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
        {"a JPEG file", jpeg, 0, kBmpAsIs, 3, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
        {"taller than the converter takes", tall, 0, kBmpAsIs, 3, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
        {"not a BMP", broken, 0, kBmpAsIs, 3, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
        {"24 bits a pixel", colour, 0, kBmpAsIs, 3, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
        {"wider than the line as is", wide, 0, kBmpAsIs, 3, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
        {"offset plus width beyond the line", mono, lineWidth() - 50, kBmpAsIs, 3, OPOS_E_ILLEGAL,
         badArgument(4)},
    };
    for (const Row& r : rows) {
        // Set before the object is made, as each row describes a station with its own
        // capabilities.
        values.set[{stid::FunctionFlags, 0}] = r.flags;
        auto b = make();
        // Rows that expect 0 would fail if the call did not write the extended code.
        LONG ext = -1;
        EXPECT_EQ(b->PrintBitmap(r.file, r.alignment, r.width, ext, 0), r.rc) << r.from;
        EXPECT_EQ(ext, r.ext) << r.from;
        // Every file that loads in this table is 100 pixels wide, so one number serves all
        // successes. After a refusal the new object still has width 0.
        EXPECT_EQ(b->GetPrintWidth(), r.rc == OPOS_SUCCESS ? 100 : 0) << r.from;
    }
}

TEST_F(BitmapTest, FailedLoadKeepsTheImageBefore)
{
    auto b = make();
    LONG ext = 0;
    ASSERT_EQ(b->PrintBitmap(write("a.bmp", oneBit(40, 16)), 0, kBmpAsIs, ext, 0), OPOS_SUCCESS);
    // The 24-bit file is refused only after an earlier load has succeeded. The converter must
    // still hold the first picture, 40 wide and 1 bit deep, which shows that a refused file does
    // not replace the current image.
    EXPECT_EQ(b->PrintBitmap(write("c.bmp", twentyFourBit(16, 16)), 0, kBmpAsIs, ext, 0), OPOS_E_EXTENDED);
    EXPECT_EQ(b->Converter().GetWidth(), 40);
    EXPECT_EQ(b->Converter().GetBitCount(), 1);
}

TEST_F(BitmapTest, ScaledPictureLimit)
{
    // Widened so that 2015 and 2016 both pass the line-width check and only the limit on the
    // scaled picture can refuse.
    values.set[{stid::LineWidthMax, 0}] = 2100;
    const std::string small = write("small.bmp", oneBit(100, 100));
    // The source is square, so the height grows with the width. 2015 x 2015 is accepted and 2016 x
    // 2016 is too big, although the file itself is small.
    for (LONG w : {2015, 2016}) {
        auto b = make();
        LONG ext = -1;
        const LONG rc = b->PrintBitmap(small, 0, w, ext, 0);
        if (w == 2015) {
            EXPECT_EQ(rc, OPOS_SUCCESS);
            EXPECT_EQ(b->Converter().GetWidth(), 2015);
            EXPECT_EQ(b->GetPrintHeight(), 2015);
        } else {
            EXPECT_EQ(rc, OPOS_E_EXTENDED);
            EXPECT_EQ(ext, OPOS_EPTR_TOOBIG);
        }
    }
}

TEST_F(BitmapTest, OneBitPictureAsIsPrintsItsOwnWidth)
{
    auto b = make();
    LONG ext = 0;
    ASSERT_EQ(b->PrintBitmap(write("m.bmp", oneBit(576, 24)), kBmpLeft, kBmpAsIs, ext, 0), OPOS_SUCCESS);
    EXPECT_EQ(b->GetPrintWidth(), 576);
    EXPECT_EQ(b->GetPrintHeight(), 24);
    EXPECT_GT(b->GetRowSize(), 0);
    // Clearing returns the printed size, the speed and the row size to 0, so nothing of the
    // earlier picture shows in a reused object.
    b->Clear();
    EXPECT_EQ(b->GetPrintWidth(), 0);
    EXPECT_EQ(b->GetPrintHeight(), 0);
    EXPECT_EQ(b->GetPrintSpeed(), 0);
    EXPECT_EQ(b->GetRowSize(), 0);
}

TEST_F(BitmapTest, ConversionByHalftoneOption)
{
    const std::string grey = write("g.bmp", fourBit(32, 16, 0x77));
    // A halftone of -1 stands for an option that is not set. Only the value 3 keeps the source
    // depth; the other rows end at one bit a pixel.
    struct Row {
        const char* from;
        LONG halftone;
        LONG bits;
    } rows[] = {
        {"scaling only leaves the 4-bit picture", 3, 4},
        {"absent: ordered dither to one ink", -1, 1},
        {"error diffusion", 1, 1},
        {"grey levels", 2, 1},
    };
    const std::string eight = write("e.bmp", eightBit(24, 24));
    for (const Row& r : rows) {
        options.values.clear();
        // Left unset for -1, so the options class itself reports the option as absent.
        if (r.halftone != -1) options.values[14] = r.halftone;
        auto b = make();
        LONG ext = 0;
        ASSERT_EQ(b->PrintBitmap(grey, 0, kBmpAsIs, ext, 0), OPOS_SUCCESS) << r.from;
        EXPECT_EQ(b->Converter().GetBitCount(), r.bits) << r.from;
        auto e = make();
        // Asked for 48 dots from a 24-pixel picture, so scaling and conversion happen in the same
        // load.
        ASSERT_EQ(e->PrintBitmap(eight, 0, 48, ext, 0), OPOS_SUCCESS) << r.from;
        // With scaling only, the 8-bit picture keeps its 8 bits where the 4-bit one keeps 4.
        EXPECT_EQ(e->Converter().GetBitCount(), r.bits == 4 ? 8 : 1) << r.from;
        EXPECT_EQ(e->Converter().GetWidth(), 48) << r.from;
    }
    // A print speed forces the grey levels, and a 1-bit picture is only scaled.
    options.values.clear();
    auto s = make();
    LONG ext = 0;
    ASSERT_EQ(s->PrintBitmap(write("one.bmp", oneBit(8, 8)), 0, 16, ext, 2), OPOS_SUCCESS);
    EXPECT_EQ(s->Converter().GetWidth(), 16);
    EXPECT_EQ(s->GetPrintSpeed(), 2);
}

TEST_F(BitmapTest, MemoryImageTrailingBytesPlainAndBuffered)
{
    Bytes image = oneBit(32, 8);
    // Built from iterators, because image data contains zero bytes and a C string would end at the
    // first one.
    std::string exact(image.begin(), image.end());
    std::string trailing = exact + std::string(4, '\0');
    LONG ext = -1;
    auto plain = make();
    EXPECT_EQ(plain->PrintMemoryBitmap(exact, 0, 0, kBmpAsIs, ext, 0), OPOS_SUCCESS);
    // The plain bitmap requires the data to end with the image: four extra bytes make it a bad
    // argument 2. The print-buffered one below accepts the same bytes.
    EXPECT_EQ(plain->PrintMemoryBitmap(trailing, 0, 0, kBmpAsIs, ext, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    auto buffered = make<BufferedRaster>();
    EXPECT_EQ(buffered->PrintMemoryBitmap(trailing, 0, 0, kBmpAsIs, ext, 0), OPOS_SUCCESS);
    // Shows that loading ran the buffered row step, which fills the turned rows along with the
    // upright ones.
    EXPECT_FALSE(buffered->RotatedRows().empty());
    // Argument numbers are one higher than in the file call: alignment is 5 and width is 4 here,
    // against 4 and 3 there.
    EXPECT_EQ(plain->PrintMemoryBitmap(exact, 0, -4, kBmpAsIs, ext, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(5));
    EXPECT_EQ(plain->PrintMemoryBitmap(exact, 0, 0, 0, ext, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(4));
    // Only the signature, with no header after it, so the data itself is the bad argument.
    EXPECT_EQ(plain->PrintMemoryBitmap("BM", 0, 0, kBmpAsIs, ext, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
}

TEST_F(BitmapTest, LineBandsByHeadResolution)
{
    // The mode byte is the third byte of each row's header. Mode 0x21 carries 24 dots in three
    // bytes a column and mode 0x00 carries 8 dots in one. Only fine printing at 180 dots gets the
    // tall bands.
    struct Row {
        const char* from;
        LONG quality, dpiY;
        BYTE mode;
        LONG bytesPerColumn;
    } rows[] = {
        {"fine on 180 dots high: 24-dot bands", 1, 180, 0x21, 3},
        {"fine on 203: 8-dot bands", 1, 203, 0x00, 1},
        {"fast on 180: 8-dot bands", 0, 180, 0x00, 1},
    };
    const std::string black = write("b.bmp", oneBit(16, 48));
    for (const Row& r : rows) {
        values.set[{8007, 0}] = r.quality;
        values.set[{stid::DpiY, 0}] = r.dpiY;
        for (LONG id : {stid::BmpQualityDpiX, stid::BmpQualityDpiY, stid::BmpSpeedDpiX, stid::BmpSpeedDpiY})
            values.set[{id, 0}] = values.GetPropertyNumber(stid::DpiX, 0, 1);
        values.set[{stid::BmpQualityDpiY, 0}] = values.set[{stid::BmpSpeedDpiY, 0}] = r.dpiY;
        auto b = make();
        LONG ext = 0;
        ASSERT_EQ(b->PrintBitmap(black, 0, kBmpAsIs, ext, 0), OPOS_SUCCESS) << r.from;
        // Eight dots a byte: 24 for three bytes a column and 8 for one.
        const LONG bandHeight = 8 * r.bytesPerColumn;
        const CStringEx feed = cmd(30, bandHeight, 1);
        // An empty feed would make the endsWith check below pass for any row.
        ASSERT_FALSE(feed.empty()) << r.from;
        // The division rounds up so that a last, partly filled band would count. The 48 rows make
        // two bands of 24 or six of 8.
        ASSERT_EQ(b->Rows().size(), static_cast<std::size_t>((48 + bandHeight - 1) / bandHeight)) << r.from;
        for (const CStringEx& row : b->Rows()) {
            EXPECT_TRUE(startsWith(row, bytesOf({0x1B, 0x2A, r.mode, 16, 0}))) << r.from;
            EXPECT_TRUE(endsWith(row, feed)) << r.from;
            // Five header bytes, 16 columns and the feed: 53 bytes plus the feed for tall bands,
            // 21 plus the feed for low ones.
            ASSERT_EQ(row.size(), 5 + 16 * static_cast<std::size_t>(r.bytesPerColumn) + feed.size())
                << r.from;
            // Every pixel of the picture prints (colour 0 is black).
            for (std::size_t i = 5; i < row.size() - feed.size(); ++i) EXPECT_EQ(row[i], 0xFF) << r.from;
        }
    }
}

class LineDataTest : public BitmapTest {
protected:
    void SetUp() override
    {
        BitmapTest::SetUp();
        values.set[{8007, 0}] = 1;
        // At 8 dots a band the 24 rows give three bands, enough to tell a first, a middle and a
        // last one apart.
        m_file = write("lines.bmp", oneBit(16, 24));
    }
    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. After
    // a failed load the object is still returned and the test goes on.
    std::unique_ptr<Open<CPtrBmpLine>> loaded(LONG alignment, LONG speed = 0)
    {
        auto b = make();
        LONG ext = 0;
        EXPECT_EQ(b->PrintBitmap(m_file, alignment, kBmpAsIs, ext, speed), OPOS_SUCCESS);
        return b;
    }
    // Reversing changes only the order of the bands; the bytes inside each band stay as stored.
    CStringEx joined(const std::vector<CStringEx>& rows, bool reversed = false)
    {
        CStringEx out;
        if (reversed)
            for (auto it = rows.rbegin(); it != rows.rend(); ++it) out.Append(*it);
        else
            for (const CStringEx& r : rows) out.Append(r);
        return out;
    }
    std::string m_file;
};

TEST_F(LineDataTest, AlignmentHeaderAndTrailer)
{
    const CStringEx station = cmd(51);
    // An offset is sent as left alignment plus a left margin with the low byte first, so 40
    // becomes 40, 0. Named positions send margin 0. The trailer resets both values, and only when
    // the alignment wanted afterwards differs from the stored one.
    struct Row {
        const char* from;
        LONG stored, after;
        CStringEx header, trailer;
    } rows[] = {
        {"centre stored, left after", kBmpCenter, kBmpLeft, bytesOf({0x1B, 0x61, 1, 0x1D, 0x4C, 0, 0}),
         bytesOf({0x1B, 0x61, 0, 0x1D, 0x4C, 0, 0})},
        {"offset 40 stored, left after", 40, kBmpLeft, bytesOf({0x1B, 0x61, 0, 0x1D, 0x4C, 40, 0}),
         bytesOf({0x1B, 0x61, 0, 0x1D, 0x4C, 0, 0})},
        {"left stored and after: no trailer", kBmpLeft, kBmpLeft, bytesOf({0x1B, 0x61, 0, 0x1D, 0x4C, 0, 0}),
         CStringEx()},
    };
    for (const Row& r : rows) {
        auto b = loaded(r.stored);
        CStringEx out;
        ASSERT_EQ(b->MakePrintData(out, r.after, kBmpRotateNormal, 0), OPOS_SUCCESS) << r.from;
        EXPECT_EQ(out, station + r.header + joined(b->Rows()) + r.trailer) << r.from;
    }
}

TEST_F(LineDataTest, RotationsAndSpeed)
{
    values.set[{8513, 2}] = 1;   // a journal besides: the station command is sent
    auto b = loaded(kBmpLeft, 3);
    ASSERT_EQ(b->Rows().size(), 3u);
    const CStringEx station = cmd(51), left = cmd(24, kBmpLeft) + cmd(25, 0);
    // The speed given at load wraps the picture: 3 before the alignment commands and 0 after the
    // last band.
    const CStringEx fast = cmd(114, 3), normalSpeed = cmd(114, 0);
    ASSERT_EQ(station, bytesOf({0x1B, 0x63, 0x31, 0x02}));
    ASSERT_FALSE(fast.empty());

    CStringEx out;
    ASSERT_EQ(b->MakePrintData(out, kBmpLeft, kBmpRotateNormal, 0), OPOS_SUCCESS);
    EXPECT_EQ(out, station + fast + left + joined(b->Rows()) + normalSpeed);
    ASSERT_EQ(b->MakePrintData(out, kBmpLeft, kBmpRotate180, 0), OPOS_SUCCESS);
    // A half turn sends the bands last to first between the same commands; the band bytes are
    // those already stored.
    EXPECT_EQ(out, station + fast + left + joined(b->Rows(), true) + normalSpeed);

    // A quarter turn: the bands alone, the feed between them the turned one, zeros at the end.
    const CStringEx turned =
        cmd(30,
            values.GetPropertyNumber(stid::Head, 0, 1) == 1 || values.GetPropertyNumber(stid::Head, 0, 1) == 2
                ? 8
                : 24,
            0);
    ASSERT_EQ(b->MakePrintData(out, kBmpLeft, kBmpRotateRight90, 0), OPOS_SUCCESS);
    CStringEx expected = station;
    for (std::size_t i = 0; i < b->Rows().size(); ++i) {
        const CStringEx& row = b->Rows()[i];
        // Cuts the stored feed off the end of the row by the length of the turned one, which
        // relies on the two commands being equally long.
        expected.Append(row.Left(static_cast<int>(row.size() - turned.size())));
        // The last band has no feed after it. Zeros of the same length take its place, so every
        // band keeps its size. Neither speed nor alignment commands are expected in this turn,
        // although a speed of 3 was loaded.
        expected.Append(i + 1 < b->Rows().size() ? turned
                                                 : CStringEx(char(0), static_cast<int>(turned.size())));
    }
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(endsWith(out, CStringEx(char(0), static_cast<int>(turned.size()))));

    b->Clear();
    EXPECT_EQ(b->MakePrintData(out, kBmpLeft, kBmpRotateNormal, 0), OPOS_E_ILLEGAL);
    // The string still held the quarter turn's data before this call, so a refusal must also empty
    // the output.
    EXPECT_TRUE(out.empty());
}

TEST_F(LineDataTest, PageModePositionsAndChecks)
{
    // The page area is 512 x 800 and the picture 16 x 24, so it fits until one of the limits is
    // changed below.
    values.set[{stid::PrintAreaWidth, 0}] = 512;
    values.set[{stid::PrintAreaHeight, 0}] = 800;
    CStringEx out;
    auto centred = loaded(kBmpCenter);
    ASSERT_EQ(centred->MakePrintData(out, -1, 1, 1), OPOS_SUCCESS);
    // Centring is worked out here from the area, not left to an alignment command: (512 - 16) / 2
    // = 248 dots from the left.
    EXPECT_TRUE(startsWith(out, cmd(45, (512 - 16) / 2)));
    EXPECT_EQ(centred->MakePrintData(out, -1, 7, 1), OPOS_E_ILLEGAL);
    // Ten dots are less than either side of the picture. Unlike the load calls, this one returns
    // the too-big code itself, not as an extended code.
    values.set[{stid::PrintAreaHeight, 0}] = 10;
    EXPECT_EQ(centred->MakePrintData(out, -1, 1, 1), OPOS_EPTR_TOOBIG);
    auto offset = loaded(500);
    // Restored, so the next refusal comes from the width alone: offset 500 plus 16 is 516, beyond
    // the 512 of the area.
    values.set[{stid::PrintAreaHeight, 0}] = 800;
    EXPECT_EQ(offset->MakePrintData(out, -1, 1, 1), OPOS_EPTR_TOOBIG);
}

TEST_F(BitmapTest, FamilyVariants)
{
    values.set[{8007, 0}] = 1;
    values.set[{stid::DpiY, 0}] = 360;
    // Its 48 rows fill one band of 48 dots or two of 24, so the row count shows which band height
    // a variant uses.
    const std::string file = write("v.bmp", oneBit(8, 48));
    LONG ext = 0;
    auto c462 = make<CPtrC462R274BmpLine>();
    ASSERT_EQ(c462->PrintBitmap(file, 0, kBmpAsIs, ext, 0), OPOS_SUCCESS);
    EXPECT_EQ(c462->Rows().size(), 1u);   // 48-dot bands from 360 up
    auto n576 = make<CPtrN576BmpLine>();
    ASSERT_EQ(n576->PrintBitmap(file, 0, kBmpAsIs, ext, 0), OPOS_SUCCESS);
    EXPECT_EQ(n576->Rows().size(), 2u);   // 24-dot bands always
    CStringEx out, base;
    ASSERT_EQ(n576->MakePrintData(out, -1, kBmpRotateNormal, 0), OPOS_SUCCESS);
    // This variant puts a command of its own ahead of the station selection.
    EXPECT_TRUE(startsWith(out, cmd(10001, 2) + cmd(51)));
}

TEST_F(BitmapTest, HalfTurnCopyIsCreatedNewInTheKitFolder)
{
    const std::string folder = at("kit");
    // The folder has to exist before the copy is written, and the registry value set below makes
    // it the place where the copy goes.
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    {
        // The inner block ends the registry object's life before the bitmap is asked to write.
        posshared::COposRegistry reg;
        ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", nullptr, 1), 0);
        ASSERT_EQ(reg.SetString("OposDir", folder.c_str()), 0);
    }
    // 3 x 2 pixels of 8 bits: rows of 4 bytes, the padding stays at the end.
    const Bytes image = bmp(3, 2, 8, 0, {0, 0xFFFFFF}, Bytes{1, 2, 3, 0, 4, 5, 6, 0});
    const std::string source = write("s.bmp", image);
    auto b = make<BufferedRaster>();
    LONG ext = -1;
    ASSERT_EQ(b->WriteHalfTurnCopy(source, ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    const std::string target = folder + "/OPOSTEMP.bmp";
    std::ifstream in(target, std::ios::binary);
    Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Everything ahead of the 8 pixel bytes is expected unchanged, because a half turn keeps
    // width, height and palette.
    Bytes expected(image.begin(), image.end() - 8);
    // The last row comes first and each row runs backwards: 4, 5, 6 becomes 6, 5, 4, and the
    // padding zero stays behind the pixels.
    for (BYTE v : {6, 5, 4, 0, 3, 2, 1, 0}) expected.push_back(v);
    EXPECT_EQ(written, expected);

    // An existing file, or a link planted in its place, is refused and left alone.
    EXPECT_EQ(b->WriteHalfTurnCopy(source, ext), OPOS_E_FAILURE);
    ASSERT_EQ(::unlink(target.c_str()), 0);
    const std::string victim = at("victim");
    write("victim", Bytes{'x'});
    // The link leads to a file with known content, so writing through it would show as a changed
    // victim.
    ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
    EXPECT_EQ(b->WriteHalfTurnCopy(source, ext), OPOS_E_FAILURE);
    std::ifstream v(victim, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(v)), std::istreambuf_iterator<char>()), "x");

    EXPECT_EQ(b->WriteHalfTurnCopy(at("missing.bmp"), ext), OPOS_E_NOEXIST);
    // Ten bytes are fewer than a BMP file header takes, so the copy is refused as an extended
    // error, unlike the missing file above.
    EXPECT_EQ(b->WriteHalfTurnCopy(write("short.bmp", Bytes(10, 'B')), ext), OPOS_E_EXTENDED);
    Bytes badOffset = image;
    // Bytes 10 and 11 are the low half of the offset to the pixels. 0xFFFF puts them far beyond
    // the end of this small file.
    badOffset[10] = 0xFF;
    badOffset[11] = 0xFF;
    EXPECT_EQ(b->WriteHalfTurnCopy(write("bad.bmp", badOffset), ext), OPOS_E_EXTENDED);
}

TEST(BmpHalfTurnPixels, OneAndFourBitsKeepPaddingAtTheEnd)
{
    // 1 bit: 3 pixels 1,0,0 in row 0 and 0,1,1 in row 1; rows of 4 bytes.
    const CStringEx one = bytesOf({0x80, 0, 0, 0, 0x60, 0, 0, 0});
    // Row 1 turned is 1,1,0, or 0xC0, and comes first; row 0 turned is 0,0,1, or 0x20. Reversing
    // whole bytes would instead move the unused bits in front of the pixels.
    EXPECT_EQ(BmpHalfTurnPixels(one, 3, 2, 4, 1), bytesOf({0xC0, 0, 0, 0, 0x20, 0, 0, 0}));
    // 4 bits: 3 pixels 1,2,3 and 4,5,6.
    const CStringEx four = bytesOf({0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0});
    // With an odd width the pixels change places within their bytes: 4,5,6 turned is 6,5,4, stored
    // as 0x65, 0x40 with the spare half byte last.
    EXPECT_EQ(BmpHalfTurnPixels(four, 3, 2, 4, 4), bytesOf({0x65, 0x40, 0, 0, 0x32, 0x10, 0, 0}));
    // A width the rows cannot hold gives zeros, never a read past them.
    EXPECT_EQ(BmpHalfTurnPixels(four, 100, 2, 4, 4), CStringEx(char(0), 8));
}

}   // namespace
