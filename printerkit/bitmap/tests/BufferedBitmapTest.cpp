// The print-buffered bitmaps on the QV-C47II receipt station's table: the bands built at load and
// their half turn (pixel for pixel), the colour planes of the graphics methods, and the print data
// joined from stored bands upright, turned, sideways and in page mode.
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/CPtrBmpGradation.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

namespace {

using namespace printerkit;
using namespace plat::opos;
using printerkit::testing::bmp;
using printerkit::testing::Options;
using printerkit::testing::StationValues;
using Bytes = std::vector<BYTE>;

// The protected steps, and a stored state set directly (the print-data tables).
template <class Base> class Open : public Base {
public:
    using Base::Base;
    // Runs the protected step on the object's own m_rows and converter, which is what a load would
    // feed it. The tests then read the result through Rows() and RotatedRows(), so no file or
    // PrintBitmap call is needed.
    void build() { this->MakeBufferedRows(this->m_rows, this->m_converter); }
    // Puts the object straight into its loaded state, bypassing the converter and the band limits.
    // The bands can then be short marker strings, and height, width and resolution need not match
    // them.
    void store(std::vector<CStringEx> rows, std::vector<CStringEx> turned, LONG height, LONG width,
               LONG alignment, LONG fine, LONG speed = 0)
    {
        this->m_rows = std::move(rows);
        this->m_rotatedRows = std::move(turned);
        this->m_printHeight = height;
        this->m_printWidth = width;
        this->m_alignment = alignment;
        this->m_fine = fine;
        this->m_printSpeed = speed;
        this->m_loaded = 1;
    }
};

// A 1-bit picture (index 0 black, printing) of the pixels `prints` gives, stored bottom-up.
Bytes picture(LONG width, LONG height, const std::function<bool(LONG, LONG)>& prints)
{
    // BMP rows are padded to a multiple of four bytes: width 17 gives 48 / 32 = 1 group, so 4
    // bytes, and width 33 gives 64 / 32 = 2 groups, so 8 bytes.
    const std::size_t stride = static_cast<std::size_t>((width + 31) / 32 * 4);
    // Zero is index 0, black, so the loop below only sets the bits of dots that do not print. The
    // padding bits past the width also stay 0 and so read as black; a converter that copied them
    // into a band would trip the fillClear check.
    Bytes pixels(stride * static_cast<std::size_t>(height), 0);
    // The file keeps its bottom row first, so y = 0 lands in the last stored row. Within a row the
    // leftmost dot is the top bit: x = 10 is byte 1, mask 0x20.
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            if (!prints(x, y))
                pixels[static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x / 8)] |=
                    static_cast<BYTE>(0x80 >> (x % 8));
    return bmp(width, height, 1, 0, {0x000000, 0xFFFFFF}, pixels);
}

// Every other dot of a line prints, the rest at random: no data byte can be a lone 0x10, so the
// converter's real-time guard never changes a byte and the turn can be compared dot for dot.
std::function<bool(LONG, LONG)> dense(unsigned seed)
{
    // The generator and the map are held by shared_ptr because std::function copies its target.
    // The copy that picture() draws from and the one the test compares with must give the same
    // answer for a dot.
    auto rng = std::make_shared<std::mt19937>(seed);
    auto bits = std::make_shared<std::map<std::pair<LONG, LONG>, bool>>();
    return [rng, bits](LONG x, LONG y) {
        // The chequerboard covers both directions, so a full byte has at least four set bits
        // whether its dots run along a row or down a column.
        if ((x + y) % 2 == 0) return true;
        // A dot is drawn once and then remembered: try_emplace inserts only for a new key, and
        // only then does the generator advance. Later calls in another order still return the
        // picture's own dots.
        auto [it, fresh] = bits->try_emplace({x, y}, false);
        if (fresh) it->second = ((*rng)() & 1) != 0;
        return it->second;
    };
}

// The bitmaps receive the addresses of m_propertyPtr, m_rcmdPtr and options, not the objects
// behind them. These members must therefore outlive every bitmap a test makes, which holds for
// bitmaps local to a test body.
class BufferedBitmapTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        // The command maker reads the same station values as the bitmaps, through the same
        // pointer. m_rcmdPtr has to be filled here before make() hands out its address for use.
        m_rcmd = std::make_unique<CPtrCommonRcmd>(&m_propertyPtr);
        m_rcmdPtr = m_rcmd.get();
        values.set[{stid::Bitmap, 0}] = 0x2F;
        values.set[{stid::LineWidthMax, 0}] = 576;
        // Limits this high leave the small test pictures in one band. A test that wants several
        // bands lowers the Y limit of its print method before loading.
        for (LONG id : {stid::BmpRasterX, stid::BmpVariableX, stid::RasterBandX}) values.set[{id, 0}] = 65535;
        for (LONG id : {stid::BmpRasterY, stid::BmpVariableY, stid::RasterBandY}) values.set[{id, 0}] = 65535;
        values.set[{8013, -1}] = 1;
    }
    template <class T> std::unique_ptr<Open<T>> make()
    {
        return std::make_unique<Open<T>>(0, &m_propertyPtr, &m_rcmdPtr, &options);
    }
    // Loads from memory in the order the class needs: the converter must hold the picture before
    // build() cuts it into bands. EXPECT does not stop on a refused picture, so callers check the
    // number of bands before indexing them.
    template <class T> std::unique_ptr<Open<T>> loaded(const Bytes& image)
    {
        auto b = make<T>();
        long ext = 0;
        EXPECT_EQ(b->Converter().SetBitmap(CStringEx(image.data(), static_cast<int>(image.size())),
                                           static_cast<long>(image.size()), ext),
                  OPOS_SUCCESS);
        b->build();
        return b;
    }
    // Expected commands come from the same maker the bitmaps use. The tests therefore pin which
    // commands are sent, their parameters and their order, while the bytes inside a command are
    // not spelled out here. A parameter left out is passed as -1.
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1)
    {
        return m_rcmd->GetCommand(id, 0, p1, p2, p3);
    }

    // Declared before m_propertyPtr and m_rcmd, which refer to it. Members are destroyed in
    // reverse order, so the command maker goes first.
    StationValues values;
    Options options;
    CPtrBaseProperty* m_propertyPtr = &values;
    std::unique_ptr<CPtrCommonRcmd> m_rcmd;
    CPtrCommonRcmd* m_rcmdPtr = nullptr;
};

CStringEx cat(std::initializer_list<CStringEx> parts)
{
    CStringEx out;
    for (const CStringEx& p : parts) out.Append(p);
    return out;
}

// The dots of a list of bands: column bands (c bytes a column, most significant bit on top) or
// raster blocks (B bytes a row); `header` bytes lead every band, `trailer` bytes end it.
struct Dots {
    // The height counts every row decoded from the bands, including blank fill rows of a last
    // column band, so it can exceed the picture's height.
    LONG width = 0, height = 0;
    std::vector<std::vector<bool>> at;   // [y][x]
    // Goes false when a raster row has a set bit to the right of the width. Column bands never
    // change it, as their fill lies below the picture and shows up as extra rows in `at`.
    bool fillClear = true;
    std::vector<LONG> heights;   // of each band in dots
};

// Decodes bands back to dots without using the code under test. It needs a width above zero, bands
// at least as long as header plus trailer (the subtraction is unsigned), and one colour plane per
// band.
Dots readBands(const std::vector<CStringEx>& bands, LONG width, bool column, std::size_t header,
               std::size_t trailer)
{
    Dots d;
    d.width = width;
    const std::size_t w = static_cast<std::size_t>(width), b = (w + 7) / 8;
    for (const CStringEx& band : bands) {
        const std::size_t size = band.size() - header - trailer;
        const BYTE* data = band.data() + header;
        if (column) {
            // The band's height is derived from its length: 721 data bytes at width 7 are 103
            // bytes a column, so 824 dots.
            const std::size_t c = size / w;
            d.heights.push_back(static_cast<LONG>(8 * c));
            for (std::size_t r = 0; r < 8 * c; ++r) {
                std::vector<bool> line(w);
                // Bytes run down a column before moving right. With c = 2, the dot at x = 1, r = 9
                // is byte 1 * 2 + 1 = 3, bit 7 - 1 = 6.
                for (std::size_t x = 0; x < w; ++x) line[x] = (data[x * c + r / 8] >> (7 - r % 8)) & 1;
                d.at.push_back(line);
            }
        } else {
            const std::size_t rows = size / b;
            d.heights.push_back(static_cast<LONG>(rows));
            for (std::size_t r = 0; r < rows; ++r) {
                std::vector<bool> line(w);
                // Runs over whole bytes, not just the width, so the fill bits are seen too: width
                // 10 has 2 bytes a row, and x = 10 to 15 must be clear.
                for (std::size_t x = 0; x < 8 * b; ++x) {
                    const bool on = (data[r * b + x / 8] >> (7 - x % 8)) & 1;
                    if (x < w)
                        line[x] = on;
                    else if (on)
                        d.fillClear = false;
                }
                d.at.push_back(line);
            }
        }
    }
    d.height = static_cast<LONG>(d.at.size());
    return d;
}

// Each row loads a picture, decodes both lists of bands and compares every dot with the function
// that drew it. The headers of the upright bands are checked afterwards.
TEST_F(BufferedBitmapTest, BandsAndTheirHalfTurnHoldThePictureDotForDot)
{
    enum Kind { Variable, Raster, ColumnGraphics, RasterGraphics };
    struct Row {
        const char* from;
        Kind kind;
        LONG width, height, band;
        // Column bands hold whole bytes, so a limit of 831 dots becomes 831 / 8 = 103 bytes, 824
        // dots, and 176 remain. Raster blocks can have any height, and turning reverses their
        // order: 5 rows in blocks of 4 are {4, 1} upright but {1, 4} turned.
        std::vector<LONG> upright, turned;   // band heights in dots (column bands: 8 a byte)
    } rows[] = {
        {"1: variable, W 3 H 10, band 8 (edge case)", Variable, 3, 10, 8, {8, 8}, {8, 8}},
        {"2: raster, W 10 H 5, blocks of 4 (edge case)", Raster, 10, 5, 4, {4, 1}, {1, 4}},
        {"3: raster graphics, H 1000, band 831 (edge case)",
         RasterGraphics,
         16,
         1000,
         831,
         {831, 169},
         {169, 831}},
        {"4: column graphics, band 831 gives F 103 (edge case)",
         ColumnGraphics,
         7,
         1000,
         831,
         {824, 176},
         {824, 176}},
        {"5: variable, one short band", Variable, 9, 3, 24, {8}, {8}},
        {"6: raster, height a whole number of blocks", Raster, 17, 48, 24, {24, 24}, {24, 24}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        // Both graphics methods take their limit from RasterBandY, whichever way their data runs.
        const LONG id = r.kind == Variable ? stid::BmpVariableY
            : r.kind == Raster             ? stid::BmpRasterY
                                           : stid::RasterBandY;
        values.set[{id, 0}] = r.band;
        // The seed depends only on the size, so a failing row shows the same picture on every run.
        const auto prints = dense(static_cast<unsigned>(r.width * 1000 + r.height));
        const Bytes image = picture(r.width, r.height, prints);
        std::unique_ptr<CPtrBmpPrintBuffered> b;
        if (r.kind == Variable) b = loaded<CPtrBmpVariable>(image);
        if (r.kind == Raster) b = loaded<CPtrBmpRaster>(image);
        if (r.kind == ColumnGraphics) b = loaded<CPtrBmpColumnGraphics>(image);
        if (r.kind == RasterGraphics) b = loaded<CPtrBmpRasterGraphics>(image);
        const bool column = r.kind == Variable || r.kind == ColumnGraphics;
        const bool graphics = r.kind == ColumnGraphics || r.kind == RasterGraphics;
        // The graphics bands have a longer header and end with command 59. Both are cut off so
        // that readBands sees only dot data.
        const std::size_t header = graphics ? 17 : 8, trailer = graphics ? cmd(59).size() : 0;
        ASSERT_EQ(b->Rows().size(), r.upright.size());
        ASSERT_EQ(b->RotatedRows().size(), r.upright.size());
        const Dots up = readBands(b->Rows(), r.width, column, header, trailer);
        const Dots turn = readBands(b->RotatedRows(), r.width, column, header, trailer);
        if (column) {
            EXPECT_EQ(up.heights, r.upright);
            EXPECT_EQ(turn.heights, r.turned);
        } else {
            EXPECT_EQ(up.heights, r.upright);
            EXPECT_EQ(turn.heights, r.turned);
            EXPECT_TRUE(up.fillClear);
            EXPECT_TRUE(turn.fillClear);
        }
        // These two checks guard the indexing below: the loop runs to up.height in both decoded
        // pictures, fill rows included.
        ASSERT_GE(up.height, r.height);
        ASSERT_EQ(turn.height, up.height);
        for (LONG y = 0; y < up.height; ++y)
            for (LONG x = 0; x < r.width; ++x) {
                // Rows below the picture must be blank. The short circuit also keeps prints() from
                // being asked about a dot outside the picture, for which it would invent a random
                // value.
                const bool real = y < r.height;
                ASSERT_EQ(up.at[y][x], real && prints(x, y)) << "upright x " << x << " y " << y;
                // The fill stays at the bottom after the turn. In row 1, 10 rows occupy 16, yet
                // the turned dot (0, 0) is the picture's (2, 9), so mirroring the bytes and
                // swapping the bands alone would not give the expected result.
                ASSERT_EQ(turn.at[y][x], real && prints(r.width - 1 - x, r.height - 1 - y))
                    << "turned x " << x << " y " << y;
            }
        // The headers carry each band's size.
        for (std::size_t i = 0; i < r.upright.size(); ++i) {
            // The last column band may be only partly used, and the graphics header gives the dots
            // really used. In row 4 the second band has min(176, 1000 - 824) = 176; a band holding
            // the last 2 of 10 rows would give 2.
            const LONG dots = column
                ? std::min<LONG>(r.upright[i], r.height - 8 * (r.upright[0] / 8) * static_cast<LONG>(i))
                : r.upright[i];
            // The variable header counts bytes a column, fill included, so both bands of row 1 say
            // 1. The raster header counts rows.
            const LONG bytes = column ? (r.upright[i] / 8) : r.upright[i];
            if (r.kind == Variable) {
                EXPECT_EQ(b->Rows()[i].Left(8), cmd(56, 0, r.width, bytes));
            }
            if (r.kind == Raster) {
                EXPECT_EQ(b->Rows()[i].Left(8), cmd(55, 0, r.width, bytes));
            }
            if (graphics) {
                EXPECT_EQ(b->Rows()[i].Left(17), cmd(58, 1, r.width, dots));
            }
        }
    }
}

TEST_F(BufferedBitmapTest, TurnedBandsPassTheRealTimeGuard)
{
    // Upright 0x20 0x08 mirrors to 0x10 0x04 (DLE EOT), which the printer would act on.
    values.set[{stid::BmpRasterY, 0}] = 24;
    // The picture is one row high, so the half turn only maps x to 15 - x: dots 2 and 12 move to
    // 13 and 3, which are 0x04 in the second byte and 0x10 in the first.
    auto b = loaded<CPtrBmpRaster>(picture(16, 1, [](LONG x, LONG) { return x == 2 || x == 12; }));
    ASSERT_EQ(b->Rows().size(), 1u);
    EXPECT_EQ(b->Rows()[0].Mid(8), CStringEx("\x20\x08", 2));
    // The guard adds the dot beside the lone one, turning 0x10 into 0x30, and leaves the second
    // byte alone. It has to run again on the turned data, since the upright bytes gave it nothing
    // to change.
    EXPECT_EQ(b->RotatedRows()[0].Mid(8), CStringEx("\x30\x04", 2));
}

TEST_F(BufferedBitmapTest, GraphicsPlanesFollowTheColourOptions)
{
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = i == 1 ? 0xFF0000 : i == 2 ? 0x0000FF : i * 0x010101;
    Bytes pixels(8 * 8);
    // Cycles through indexes 0, 1 and 2, so black and both pure colours occur in the picture.
    // Eight bytes a row need no padding.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i % 3);
    const Bytes eight = bmp(8, 8, 8, 0, palette, pixels);
    const Bytes one = picture(8, 8, [](LONG x, LONG y) { return (x + y) % 2 == 0; });
    struct Row {
        const char* from;
        bool column;
        const Bytes* image;
        // A value of -1 leaves the option unset. Option colours carry red in the low byte, so
        // 0x0000FF is red and 0xFF0000 is blue.
        LONG first, second, twoColour;
        std::vector<int> planes;   // colour numbers of the planes sent
    } rows[] = {
        {"1: options unset, column graphics: black only", true, &eight, -1, -1, 1, {1}},
        {"2: options unset, raster graphics with two colours: black and red",
         false,
         &eight,
         -1,
         -1,
         1,
         {1, 2}},
        {"3: options unset, raster graphics without two colours", false, &eight, -1, -1, 0, {1}},
        {"4: both options red: one plane", false, &eight, 0x0000FF, 0x0000FF, 1, {1}},
        {"5: 1-bit picture, second colour blue: one plane", false, &one, -1, 0xFF0000, 1, {1}},
        {"6: column graphics, second colour unknown: red", true, &eight, -1, 0x123456, 1, {1, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        // Without the clear, the colours of row 4 would still be set in row 5, which sets only the
        // second one.
        options.values.clear();
        if (r.first != -1) options.values[16] = r.first;
        if (r.second != -1) options.values[17] = r.second;
        values.set[{stid::Cap2Color, 0}] = r.twoColour;
        std::unique_ptr<CPtrBmpPrintBuffered> b;
        if (r.column)
            b = loaded<CPtrBmpColumnGraphics>(*r.image);
        else
            b = loaded<CPtrBmpRasterGraphics>(*r.image);
        ASSERT_EQ(b->Rows().size(), 1u);
        const CStringEx& band = b->Rows()[0];
        const std::size_t planeBytes = r.column ? 8 : 8;   // 8 x 8 dots: 8 bytes either way
        // Each plane brings its own header, but the trailer comes once for the whole band: two
        // planes make 2 * (17 + 8) = 50 bytes plus the trailer.
        ASSERT_EQ(band.size(), r.planes.size() * (17 + planeBytes) + cmd(59).size());
        for (std::size_t p = 0; p < r.planes.size(); ++p)
            EXPECT_EQ(band.Mid(static_cast<int>(p * (17 + planeBytes)), 17), cmd(58, r.planes[p], 8, 8));
        EXPECT_EQ(band.Right(static_cast<int>(cmd(59).size())), cmd(59));
    }
}

TEST_F(BufferedBitmapTest, ALoadWithoutBandsFailsAndPrintsNothing)
{
    values.set[{stid::BmpVariableY, 0}] = 4;   // under one byte a column
    const std::string file = at("pic.bmp");
    const Bytes image = picture(16, 16, [](LONG, LONG) { return true; });
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before PrintBitmap opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    auto b = make<CPtrBmpVariable>();
    LONG ext = 0;
    EXPECT_EQ(b->PrintBitmap(file, kBmpLeft, kBmpAsIs, ext, 0), OPOS_E_FAILURE);
    CStringEx out;
    // The failed load must leave the object unloaded, so asking for print data is refused instead
    // of yielding an empty job with a success code.
    EXPECT_EQ(b->MakePrintData(out, kBmpLeft, kBmpRotateNormal, 0), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());

    values.set[{stid::BmpVariableY, 0}] = 24;
    // The same object is used again: an earlier failure must not block a later load, and the new
    // limit is picked up at that load.
    EXPECT_EQ(b->PrintBitmap(file, kBmpLeft, kBmpAsIs, ext, 0), OPOS_SUCCESS);
    EXPECT_EQ(b->MakePrintData(out, kBmpLeft, kBmpRotateNormal, 0), OPOS_SUCCESS);
    EXPECT_FALSE(out.empty());
}

// The bands are stored directly, so the rows test only what is put around them: station selection,
// justification, margin, feeds, page position and speed.
TEST_F(BufferedBitmapTest, PrintDataJoinsTheStoredBands)
{
    // Markers in place of dot data: R for upright, T for turned. The expected string then shows
    // both which list was used and in what order.
    const CStringEx r0("R0", 2), r1("R1", 2), r2("R2", 2), t0("T0", 2), t1("T1", 2), t2("T2", 2);
    const CStringEx station = cmd(51);
    enum Kind { Variable, Raster, NotPage, Graphics };
    struct Row {
        const char* from;
        Kind kind;
        int bands;
        // Sideways, the feed before the first band is its extent less the baseline: 40 - 21 = 19,
        // and none when the baseline is 48. At half resolution (fine 0) a band of 64 takes 128, so
        // row 9 feeds 128 - 21 = 107, then 128, then the rest, 304 - 256 = 48.
        LONG height, width, alignment, fine, speed;
        // The first value is the justification to leave behind when printing upright or turned,
        // but in page mode a value of 0 or more is the position itself, as in row 15. With -1 the
        // position follows the stored alignment: right gives 500 - 200 = 300 in row 16, centre
        // gives (576 - 200) / 2 = 188 in row 17.
        LONG after, rotation, pageMode;
        std::map<LONG, LONG> station;
        LONG rc;
        // A half turn mirrors the placement: right becomes left, and an offset of 40 for a width
        // of 200 on a 576 line becomes 576 - 200 - 40 = 336. The closing commands then set the
        // justification or margin for what follows; row 2 omits them, as left is already in force.
        CStringEx expected;
    } rows[] = {
        {"1: centred, upright, then left (edge case)",
         Variable,
         1,
         40,
         200,
         kBmpCenter,
         1,
         0,
         kBmpLeft,
         1,
         0,
         {},
         OPOS_SUCCESS,
         cat({station, cmd(24, -2), cmd(25, 0), r0, cmd(24, -1), cmd(25, 0)})},
        {"2: left, upright, then left: no trailer (edge case)",
         Variable,
         1,
         40,
         200,
         kBmpLeft,
         1,
         0,
         kBmpLeft,
         1,
         0,
         {},
         OPOS_SUCCESS,
         cat({station, cmd(24, -1), cmd(25, 0), r0})},
        {"3: centred, half turn: centre stays (edge case)",
         Variable,
         2,
         40,
         200,
         kBmpCenter,
         1,
         0,
         kBmpCenter,
         kBmpRotate180,
         0,
         {},
         OPOS_SUCCESS,
         cat({station, cmd(24, -2), cmd(25, 0), t0, t1, cmd(24, -2), cmd(25, 0)})},
        {"4: right, half turn: left (edge case)",
         Raster,
         1,
         40,
         200,
         kBmpRight,
         1,
         0,
         kBmpRight,
         kBmpRotate180,
         0,
         {},
         OPOS_SUCCESS,
         cat({station, cmd(24, -1), cmd(25, 0), t0, cmd(24, -3), cmd(25, 0)})},
        {"5: offset 40, 200 wide, half turn: margin 336 (edge case)",
         Graphics,
         1,
         40,
         200,
         40,
         1,
         0,
         40,
         kBmpRotate180,
         0,
         {},
         OPOS_SUCCESS,
         cat({station, cmd(24, -1), cmd(25, 336), t0, cmd(25, 0)})},
        {"6: print speed wraps all but the station (edge case)",
         Variable,
         1,
         40,
         200,
         kBmpCenter,
         1,
         3,
         kBmpLeft,
         1,
         0,
         {},
         OPOS_SUCCESS,
         cat({station, cmd(114, 3), cmd(24, -2), cmd(25, 0), r0, cmd(24, -1), cmd(25, 0), cmd(114, 0)})},
        {"7: sideways, one band, height 40, baseline 21: feed 19 (edge case)",
         Variable,
         1,
         40,
         200,
         kBmpLeft,
         1,
         0,
         -1,
         kBmpRotateRight90,
         0,
         {{stid::BaseLine, 21}},
         OPOS_SUCCESS,
         cat({station, cmd(30, 19, 0), r0})},
        {"8: sideways, baseline 48: the band alone (edge case)",
         Variable,
         1,
         40,
         200,
         kBmpLeft,
         1,
         0,
         -1,
         kBmpRotateLeft90,
         0,
         {{stid::BaseLine, 48}},
         OPOS_SUCCESS,
         cat({station, r0})},
        {"9: sideways, three bands of 64 at half resolution: 107, 128, 48 (edge case)",
         Variable,
         3,
         304,
         200,
         kBmpLeft,
         0,
         0,
         -1,
         kBmpRotateRight90,
         0,
         {{stid::BaseLine, 21}, {stid::BmpVariableY, 64}},
         OPOS_SUCCESS,
         cat({station, cmd(30, 107, 0), r0, cmd(30, 128, 0), r1, cmd(30, 48, 0), r2})},
        {"10: raster sideways, height two blocks: the last block is l, not 0 (edge case)",
         Raster,
         2,
         48,
         200,
         kBmpLeft,
         1,
         0,
         -1,
         kBmpRotateRight90,
         0,
         {{stid::BaseLine, 0}, {stid::BmpRasterY, 24}, {stid::DpiY, 203}, {stid::DBmpQualityDpiY, 203}},
         OPOS_SUCCESS,
         cat({cmd(30, 24, 0), r0, cmd(30, 24, 0), r1})},
        {"11: raster, resolution 0: blocks of the rows a block, no division by zero",
         Raster,
         2,
         30,
         200,
         kBmpLeft,
         1,
         0,
         -1,
         kBmpRotateLeft90,
         0,
         {{stid::BaseLine, 0}, {stid::BmpRasterY, 24}, {stid::DBmpQualityDpiY, 0}},
         OPOS_SUCCESS,
         cat({cmd(30, 24, 0), r0, cmd(30, 6, 0), r1})},
        {"12: not-page raster sideways: 106 (edge case)",
         NotPage,
         1,
         40,
         200,
         kBmpLeft,
         1,
         0,
         -1,
         kBmpRotateRight90,
         0,
         {},
         OPOS_E_ILLEGAL,
         CStringEx()},
        {"13: not-page raster upright: the raster bytes (edge case)",
         NotPage,
         1,
         40,
         200,
         kBmpLeft,
         1,
         0,
         kBmpLeft,
         1,
         0,
         {},
         OPOS_SUCCESS,
         cat({station, cmd(24, -1), cmd(25, 0), r0})},
        {"14: not-page raster in page mode: 106",
         NotPage,
         1,
         40,
         200,
         kBmpLeft,
         1,
         0,
         5,
         1,
         1,
         {},
         OPOS_E_ILLEGAL,
         CStringEx()},
        {"15: page mode, one band needing no feed: position and band (edge case)",
         Variable,
         1,
         40,
         200,
         kBmpLeft,
         1,
         0,
         7,
         1,
         1,
         {{stid::BaseLine, 48}},
         OPOS_SUCCESS,
         cat({cmd(45, 7), r0})},
        {"16: page mode, direction 2: selector 0, extent 0x8000D (edge case)",
         Graphics,
         1,
         40,
         200,
         kBmpRight,
         1,
         0,
         -1,
         2,
         1,
         {{stid::BaseLine, 21}, {stid::PrintAreaHeight, 500}, {stid::PrintAreaWidth, 576}},
         OPOS_SUCCESS,
         cat({cmd(30, 19, 0), cmd(45, 300), r0})},
        {"17: page mode, direction 1: selector 1, extent 0x8000C",
         Graphics,
         1,
         40,
         200,
         kBmpCenter,
         1,
         0,
         -1,
         1,
         1,
         {{stid::BaseLine, 21}, {stid::PrintAreaHeight, 500}, {stid::PrintAreaWidth, 576}},
         OPOS_SUCCESS,
         cat({cmd(30, 19, 1), cmd(45, 188), r0})},
        {"18: page mode, direction 5: CheckPageArea's 106",
         Variable,
         1,
         40,
         200,
         kBmpLeft,
         1,
         0,
         -1,
         5,
         1,
         {},
         OPOS_E_ILLEGAL,
         CStringEx()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        // Row values such as the band limit of 64 in row 9 must not reach later rows. The checks
        // below are EXPECT, which does not return, so the restore at the end of the loop is
        // reached even after a mismatch.
        const auto saved = values.set;
        values.set[{stid::PrintAreaWidth, 0}] = 576;
        values.set[{stid::PrintAreaHeight, 0}] = 500;
        // Applied after the page area defaults, so a row can replace them. The two page mode
        // values that follow are fixed for every row.
        for (auto [id, v] : r.station) values.set[{id, 0}] = v;
        values.set[{stid::PageModeDescriptor, 0}] = 1;
        values.set[{stid::CapPageMode, 0}] = 1;
        std::vector<CStringEx> up{r0, r1, r2}, turned{t0, t1, t2};
        // Trims the markers to the row's number of bands. A row may ask for at most three, since a
        // larger number would add empty bands.
        up.resize(static_cast<std::size_t>(r.bands));
        turned.resize(static_cast<std::size_t>(r.bands));
        std::unique_ptr<CPtrBaseBmp> b;
        // A generic lambda, because each make() returns a different type and store() exists only
        // on Open. The state must be set before the pointer is moved into the base class pointer.
        auto fill = [&](auto p) {
            p->store(up, turned, r.height, r.width, r.alignment, r.fine, r.speed);
            b = std::move(p);
        };
        if (r.kind == Variable) fill(make<CPtrBmpVariable>());
        if (r.kind == Raster) fill(make<CPtrBmpRaster>());
        if (r.kind == NotPage) fill(make<CPtrBmpRasterNotPage>());
        if (r.kind == Graphics) fill(make<CPtrBmpColumnGraphics>());
        // Old content shows that the output is replaced, not appended to, and that the refused
        // rows also leave it empty.
        CStringEx out("junk", 4);
        EXPECT_EQ(b->MakePrintData(out, r.after, r.rotation, r.pageMode), r.rc);
        EXPECT_EQ(out, r.expected);
        values.set = saved;
    }
}

TEST_F(BufferedBitmapTest, UnloadedBitmapsPrintNothing)
{
    CStringEx out("junk", 4);
    // An object that was never loaded answers like one whose load failed, and it still clears the
    // caller's buffer.
    EXPECT_EQ(make<CPtrBmpVariable>()->MakePrintData(out, -1, 1, 0), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(make<CPtrBmpRasterGraphics>()->MakePrintData(out, -1, kBmpRotate180, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(make<CPtrBmpVariable>()->GetPrintHeight(), 0);
    // The print method is fixed by the class and available without a load. The graphics methods
    // add 0x20 to the value of the matching plain method: 0x04 gives 0x24 and 0x02 gives 0x22.
    EXPECT_EQ(make<CPtrBmpVariable>()->GetPrintMethod(), 0x04);
    EXPECT_EQ(make<CPtrBmpRaster>()->GetPrintMethod(), 0x02);
    EXPECT_EQ(make<CPtrBmpRasterNotPage>()->GetPrintMethod(), 0x02);
    EXPECT_EQ(make<CPtrBmpColumnGraphics>()->GetPrintMethod(), 0x24);
    EXPECT_EQ(make<CPtrBmpRasterGraphics>()->GetPrintMethod(), 0x22);
}

// A tone converter that keeps what it is given and answers as scripted.
class ScriptedTones : public CPtrBaseGradation {
public:
    long result = OPOS_SUCCESS;
    CStringEx bytes = CStringEx("TONES", 5);
    std::vector<CStringEx> images;
    // Records the picture before looking at the scripted result, so refused conversions are
    // counted too. On failure `out` is left untouched.
    long Convert(CStringEx& out, CStringEx image, long length) override
    {
        images.push_back(image.Left(static_cast<int>(length)));
        if (result == OPOS_SUCCESS) out = bytes;
        return result;
    }
};

// The station's values, counting every write.
class CountingValues : public StationValues {
public:
    int writes = 0;
    // Counts the write but does not store it, so the values a test set stay as they were.
    void SetPropertyNumber(LONG, LONG, LONG, LONG) override { ++writes; }
};

TEST_F(BufferedBitmapTest, MultiToneBitmapsHandTheWholePictureToTheToneConverter)
{
    // Starts from the fixture's values but is separate from them, so the writes counted are those
    // made through `holder`. The command maker keeps using the fixture's own object.
    CountingValues counting;
    counting.set = values.set;
    CPtrBaseProperty* holder = &counting;
    // Fine 203 dpi, fast 101 dpi, the station not in letter quality: the size follows the fine one.
    counting.set[{stid::DpiX, 0}] = counting.set[{stid::DpiY, 0}] = 203;
    counting.set[{stid::DBmpQualityDpiX, 0}] = counting.set[{stid::DBmpQualityDpiY, 0}] = 203;
    counting.set[{stid::DBmpSpeedDpiX, 0}] = counting.set[{stid::DBmpSpeedDpiY, 0}] = 101;
    counting.set[{8007, 0}] = counting.set[{stid::LetterQuality, 0}] = 0;
    const std::string colour = at("colour.bmp"), mono = at("mono.bmp");
    auto write = [](const std::string& path, const Bytes& b) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    };
    write(colour, bmp(100, 50, 24, 0, {}, Bytes(ImgRowBytes(100, 24) * 50, 0x40)));
    write(mono, picture(100, 50, [](LONG, LONG) { return true; }));

    ScriptedTones tones;
    LONG ext = 0;
    {
        CPtrBmpGradation b(0, &holder, &m_rcmdPtr, &options, &tones);
        // A 1-bit picture is refused before the tone converter is called, which the empty image
        // list confirms. The same object then takes the colour picture.
        EXPECT_EQ(b.PrintToneBitmap(mono, kBmpLeft, kBmpAsIs, ext, kBmpRotateNormal, 0), OPOS_E_EXTENDED);
        EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT);
        EXPECT_TRUE(tones.images.empty());

        EXPECT_EQ(b.PrintToneBitmap(colour, kBmpLeft, kBmpAsIs, ext, kBmpRotateNormal, 0), OPOS_SUCCESS);
        ASSERT_EQ(tones.images.size(), 1u);
        EXPECT_EQ(tones.images[0].Left(2), CStringEx("BM", 2));
        // Offset 28 of a BMP file is the low byte of the bits per pixel, so the converter was
        // handed a 24-bit picture with its file header.
        EXPECT_EQ(tones.images[0][28], 24);
        EXPECT_EQ(b.GetPrintWidth(), 100);
        EXPECT_EQ(b.GetPrintHeight(), 50);
        CStringEx out;
        EXPECT_EQ(b.MakePrintData(out, kBmpLeft, kBmpRotateNormal, 0), OPOS_SUCCESS);
        // The converter's bytes go out as they are, between the same station and justification
        // commands as stored bands, with no band header added.
        EXPECT_EQ(out, cat({cmd(51), cmd(24, -1), cmd(25, 0), tones.bytes}));
    }
    {
        // Turned at load: a left picture starts with right justification, after the station.
        CPtrBmpGradation b(0, &holder, &m_rcmdPtr, &options, &tones);
        EXPECT_EQ(b.PrintToneBitmap(colour, kBmpLeft, kBmpAsIs, ext, kBmpRotate180, 0), OPOS_SUCCESS);
        CStringEx out;
        EXPECT_EQ(b.MakePrintData(out, kBmpLeft, kBmpRotate180, 0), OPOS_SUCCESS);
        // The closing pair returns to left, the justification passed to MakePrintData, because the
        // mirrored placement had switched to right.
        EXPECT_EQ(out, cat({cmd(51), cmd(24, -3), cmd(25, 0), tones.bytes, cmd(24, -1), cmd(25, 0)}));
    }
    {
        // The converter fails: the load fails and nothing prints.
        tones.result = OPOS_E_ILLEGAL;
        CPtrBmpGradation b(0, &holder, &m_rcmdPtr, &options, &tones);
        // The converter's own code is not passed on: its OPOS_E_ILLEGAL reaches the caller as
        // OPOS_E_FAILURE, and only the later request for print data answers OPOS_E_ILLEGAL.
        EXPECT_EQ(b.PrintToneBitmap(colour, kBmpLeft, kBmpAsIs, ext, kBmpRotateNormal, 0), OPOS_E_FAILURE);
        CStringEx out;
        EXPECT_EQ(b.MakePrintData(out, kBmpLeft, kBmpRotateNormal, 0), OPOS_E_ILLEGAL);
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(counting.writes, 0) << "the station's letter quality is never set to reach the fine size";
}

}   // namespace
