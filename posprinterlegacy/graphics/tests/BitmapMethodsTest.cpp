// The printing methods this service prints through the kit's classes, with this service's command
// builder on a receipt (and a slip) whose values the test sets: the line images and their feeds,
// the variable-height bands and their half turn, the print-buffer graphics planes by the colour
// options, the download sizes, room and keys, and the creator's choice by the `Bitmap` bits.
#include "posprinterlegacy/graphics/CPtrBitmapCreator.h"
#include "posprinterlegacy/graphics/CPtrBmpDownload.h"
#include "posprinterlegacy/graphics/CPtrBmpGraphics.h"
#include "posprinterlegacy/graphics/CPtrBmpLine.h"
#include "posprinterlegacy/graphics/CPtrBmpRaster.h"
#include "posprinterlegacy/graphics/CPtrBmpVariable.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"

#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/ImgLoad.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace stid = printerkit::stid;

namespace {

using namespace posprinterlegacy;
using namespace plat::opos;
using printerkit::testing::bmp;
using Bytes = std::vector<BYTE>;

// With this value and equal resolutions a picture keeps its size, so a 10-pixel picture is sent 10
// dots wide.
constexpr LONG kAsIs = -11;

// A 1-bit picture, index 1 black; `dots` lists the black pixels (x, y from the top).
Bytes mono(LONG width, LONG height, const std::vector<std::pair<LONG, LONG>>& dots = {})
{
    const std::size_t rowBytes = printerkit::ImgRowBytes(static_cast<std::size_t>(width), 1);
    Bytes pixels(rowBytes * static_cast<std::size_t>(height), 0);
    // Rows are stored bottom up and the leftmost pixel is the highest bit. Dot (0, 99) of a
    // picture 100 high lands in the first stored row, byte 0, as 0x80. Dots outside the picture
    // are not caught here, so the caller must keep to its size.
    for (auto [x, y] : dots)
        pixels[static_cast<std::size_t>(height - 1 - y) * rowBytes + static_cast<std::size_t>(x / 8)] |=
            static_cast<BYTE>(0x80 >> (x % 8));
    return bmp(width, height, 1, 0, {0xFFFFFF, 0x000000}, pixels);
}
// A 4-bit picture: the left half black (index 1), the right half red (index 2).
Bytes twoInks(LONG width, LONG height)
{
    const std::size_t rowBytes = printerkit::ImgRowBytes(static_cast<std::size_t>(width), 4);
    Bytes pixels(rowBytes * static_cast<std::size_t>(height), 0);
    // The rows are all alike, so the bottom-up order needs no care here.
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            const BYTE index = x < width / 2 ? 1 : 2;
            BYTE& b = pixels[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 2)];
            // Two pixels share a byte, the even one in the high half. At width 16 the first four
            // bytes are 0x11 and the next four 0x22.
            b |= static_cast<BYTE>(x % 2 == 0 ? index << 4 : index);
        }
    return bmp(width, height, 4, 0, {0xFFFFFF, 0x000000, 0xFF0000}, pixels);
}

CStringEx zeros(std::size_t n)
{
    CStringEx out;
    out.assign(n, 0);
    return out;
}
CStringEx bytesOf(std::initializer_list<int> v)
{
    CStringEx out;
    for (int b : v) out.push_back(static_cast<BYTE>(b));
    return out;
}

// Counts the places where needle starts, overlapping ones included, as the search moves on by one
// byte. An empty needle would match at each byte, which is why tests check that a command is not
// empty before counting it.
std::size_t count(const CStringEx& haystack, const CStringEx& needle)
{
    std::size_t n = 0;
    for (auto it = haystack.begin();
         (it = std::search(it, haystack.end(), needle.begin(), needle.end())) != haystack.end(); ++it)
        ++n;
    return n;
}

// Sets up a receipt (station 0) and a slip (station 1) with equal values, on which each test
// changes what it needs. Expected bytes come mostly from cmd(), that is from the same command
// builder the classes use, so the tests judge which commands appear, where and how often.
class LegacyMethodsTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        // One dot a pixel at 203 x 203 for every method, a 512-dot line, letter quality, the
        // receipt and a slip alike.
        for (LONG s : {0, 1}) {
            // Walks all ids from the first to the last of the range, so it relies on these
            // resolution ids being consecutive.
            for (LONG id = stid::BmpQualityDpiX; id <= stid::DBmpSpeedDpiY; ++id) values.set[{id, s}] = 203;
            for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY}) values.set[{id, s}] = 203;
            values.set[{stid::LineWidthMax, s}] = 512;
            values.set[{stid::BmpVariableX, s}] = 512;   // variable and column graphics width
            values.set[{stid::BmpVariableY, s}] = 64;    // variable band rows
            values.set[{stid::RasterBandY, s}] = 64;    // print-buffer graphics band rows
            values.set[{stid::BmpDownloadX, s}] = 512;   // downloaded bit image: width, height, area
            values.set[{stid::BmpDownloadY, s}] = 256;
            // The area is counted in dots, not bytes: 512 x 256 = 131072.
            values.set[{stid::BmpDownloadXY, s}] = 512 * 256;
            values.set[{stid::GraphicsDownloadX, s}] = 512;   // download graphics: width, height
            values.set[{stid::GraphicsDownloadY, s}] = 256;
            values.set[{stid::FunctionFlags, s}] = 0x03;
            quality(s, 1);
            values.set[{8527, s}] = 1;
        }
        values.set[{8013, -1}] = 1;
        options.values[14] = 3;   // pictures only scaled: a palette picture keeps its colours
        m_rcmd = std::make_unique<CPtrCommonRcmd>(&m_propertyPtr);
        // The printing classes are given the address of this pointer, so it has to be set before a
        // test makes one.
        m_rcmdPtr = m_rcmd.get();
    }
    void quality(LONG station, LONG value)
    {
        // The store answers both with the station's letter quality.
        values.set[{PIDXPtr_JrnLetterQuality, station}] = value;
        values.set[{PIDXPtr_RecLetterQuality, station}] = value;
    }
    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = at(name);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when its path is returned. Binary mode keeps bytes such as 0x0A unchanged.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Builds a printing class on the shared values and options. Tests set the station's values
    // before they call it or load a picture.
    template <class T> std::unique_ptr<T> make(LONG station = 0)
    {
        return std::make_unique<T>(station, &m_propertyPtr, &m_rcmdPtr, &options);
    }
    // Left-out arguments are -1, the value for an unused one. The slip's commands need the station
    // passed as the last argument.
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG station = 0)
    {
        return m_rcmd->GetCommand(id, station, p1, p2, p3);
    }

    printerkit::testing::StationValues values;
    printerkit::testing::Options options;
    printerkit::CPtrBaseProperty* m_propertyPtr = &values;
    std::unique_ptr<CPtrCommonRcmd> m_rcmd;
    printerkit::CPtrCommonRcmd* m_rcmdPtr = nullptr;
};

TEST_F(LegacyMethodsTest, LineImagesOfTheStationsLineHeight)
{
    values.set[{stid::Bitmap, 0}] = 0x01;
    const std::string file = write("p.bmp", mono(10, 50));
    struct Row {
        const char* what;
        LONG quality, dpiY;
        std::size_t lines;
        // The 50 rows are filled up to whole lines: 24-dot lines need 3, which makes 72 dots, and
        // 8-dot lines need 7, which makes 56. The taller line needs both letter quality and 180
        // dpi; either one alone gives 8 dots.
        LONG dotsALine;
    } rows[] = {
        /* 0 */ {"letter quality at 180 dots: 24-dot lines, 72 dots in all", 1, 180, 3, 24},
        /* 1 */ {"letter quality off: seven 8-dot lines", 0, 180, 7, 8},
        /* 2 */ {"letter quality at 203 dots: 8-dot lines", 1, 203, 7, 8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        quality(0, r.quality);
        // All three vertical resolutions change together, so the picture stays at one dot a pixel
        // and keeps its 50 rows.
        for (LONG id : {stid::DpiY, stid::BmpQualityDpiY, stid::BmpSpeedDpiY}) values.set[{id, 0}] = r.dpiY;
        auto line = make<CPtrBmpLine>();
        LONG ext = -1;
        ASSERT_EQ(line->LoadFile(file, -1, kAsIs, ext, 0), OPOS_SUCCESS);
        EXPECT_EQ(line->GetKind(), 1);
        const auto& blocks = line->Rows();
        ASSERT_EQ(blocks.size(), r.lines);
        // 10 is the picture's width in columns. The feed equals the line height, so the lines join
        // without a gap.
        const CStringEx head = cmd(53, r.quality, 10), feed = cmd(31, r.dotsALine, 1);
        // With an empty head the comparison below would hold for any block.
        ASSERT_FALSE(head.empty());
        for (const CStringEx& b : blocks) {
            // Each column takes one byte for 8 dots: 10 x 3 = 30 image bytes in a 24-dot line, 10
            // in an 8-dot line.
            ASSERT_EQ(b.size(), head.size() + 10 * static_cast<std::size_t>(r.dotsALine / 8) + feed.size());
            EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin()));
            // Compares from the back, so the feed has to be the very end of the block.
            EXPECT_TRUE(std::equal(feed.rbegin(), feed.rend(), b.rbegin()));
        }
        EXPECT_EQ(static_cast<LONG>(blocks.size()) * r.dotsALine, r.dotsALine == 24 ? 72 : 56);
        // The framed line: the station selection first, the lines, the justification behind.
        CStringEx out;
        ASSERT_EQ(line->MakePrintData(out, -1, 1, 0), OPOS_SUCCESS);
        const CStringEx station = cmd(52);
        EXPECT_TRUE(std::equal(station.begin(), station.end(), out.begin()));
        // The picture has no black dots, so its image bytes are zeros and cannot be mistaken for
        // another head.
        EXPECT_EQ(count(out, head), r.lines);
    }
}

TEST_F(LegacyMethodsTest, LineImagesInAPageEndInZerosWhereTheLastFeedWas)
{
    values.set[{stid::PrintAreaWidth, 0}] = 512;
    values.set[{stid::PrintAreaHeight, 0}] = 800;
    values.set[{stid::Head, 0}] = 0;   // 24-dot feeds between turned lines
    values.set[{stid::Bitmap, 0}] = 0x01;
    auto line = make<CPtrBmpLine>();
    LONG ext = -1;
    ASSERT_EQ(line->LoadFile(write("p.bmp", mono(10, 20)), -1, kAsIs, ext, 0), OPOS_SUCCESS);
    CStringEx out;
    // The 5 is the start position and the last argument selects page mode.
    ASSERT_EQ(line->MakePrintData(out, 5, 1, 1), OPOS_SUCCESS);
    const CStringEx at = cmd(46, 5), feed = cmd(31, 24, 1);
    // 20 rows in 8-dot lines make 3 lines, and each one sets the start position again.
    EXPECT_EQ(count(out, at), 3u);
    // There are feeds between the lines but none after the last, where zeros of the same length
    // stand instead.
    EXPECT_EQ(count(out, feed), 2u);
    // Keeps the iterator below from stepping in front of the buffer.
    ASSERT_GE(out.size(), feed.size());
    EXPECT_TRUE(std::all_of(out.end() - static_cast<std::ptrdiff_t>(feed.size()), out.end(),
                            [](BYTE b) { return b == 0; }));
}

TEST_F(LegacyMethodsTest, VariableBandsAndTheirHalfTurn)
{
    // One dot at the bottom left: turned, it is the top right of the first turned band.
    values.set[{stid::Bitmap, 0}] = 0x04;
    auto variable = make<CPtrBmpVariable>();
    LONG ext = -1;
    ASSERT_EQ(variable->LoadFile(write("p.bmp", mono(10, 100, {{0, 99}})), -1, kAsIs, ext, 0), OPOS_SUCCESS);
    EXPECT_EQ(variable->GetKind(), 4);
    // The last argument is the number of bytes a column has in the band. 100 rows split at 64: the
    // first band has 64 / 8 = 8 bytes, the second holds 36 rows and needs 5.
    const CStringEx head8 = cmd(57, 1, 10, 8), head5 = cmd(57, 1, 10, 5);
    ASSERT_FALSE(head8.empty());
    ASSERT_EQ(variable->Blocks().size(), 2u);
    ASSERT_EQ(variable->TurnedBlocks().size(), 2u);
    // 10 columns of 8 bytes give 80, all zero because the one dot lies in the second band.
    EXPECT_EQ(variable->Blocks()[0], head8 + zeros(80));
    CStringEx lastBand = zeros(50);
    // Row 99 is row 35 of the second band: 35 / 8 gives byte 4, and the remainder 3 gives 0x80 >>
    // 3 = 0x10.
    lastBand[4] = 0x10;   // row 99: the fifth byte of column 0 holds rows 96 to 103
    EXPECT_EQ(variable->Blocks()[1], head5 + lastBand);
    CStringEx turnedFirst = zeros(80);
    // The half turn takes column 0 to column 9 and row 99 to row 0. Bytes run column by column, so
    // column 9 begins at 9 x 8 = 72. The turn works on the 100 real rows; with the 4 filler rows
    // included the dot would lie lower.
    turnedFirst[9 * 8] = 0x80;
    EXPECT_EQ(variable->TurnedBlocks()[0], head8 + turnedFirst);
    EXPECT_EQ(variable->TurnedBlocks()[1], head5 + zeros(50));

    // The printed height on the band grid: 8 dots, 16 with letter quality off at half the
    // vertical resolution (50 rows printed 100 dots high there).
    EXPECT_EQ(variable->GetHeight(), 104);
    quality(0, 0);
    values.set[{stid::DBmpSpeedDpiY, 0}] = 101;
    auto coarse = make<CPtrBmpVariable>();
    ASSERT_EQ(coarse->LoadFile(write("q.bmp", mono(10, 50)), -1, kAsIs, ext, 0), OPOS_SUCCESS);
    // 100 dots on a grid of 16 need 7 steps, 7 x 16 = 112.
    EXPECT_EQ(coarse->GetHeight(), 112);

    // Wider than the variable limit.
    values.set[{stid::BmpVariableX, 0}] = 9;
    auto wide = make<CPtrBmpVariable>();
    EXPECT_EQ(wide->LoadFile(write("r.bmp", mono(10, 8)), -1, kAsIs, ext, 0), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_TOOBIG);
}

TEST_F(LegacyMethodsTest, GraphicsPlanesByTheColourOptions)
{
    const std::string file = write("ink.bmp", twoInks(16, 8));
    struct Row {
        const char* what;
        // The option keeps red in the low byte, 0xFF, while the palette of twoInks keeps it in the
        // high byte, 0xFF0000. A second ink of white, the same as the first, or -1 adds no plane
        // of its own; the one exception is a two-colour station, where -1 means red for the raster
        // class.
        LONG bits, twoColour, second;
        // Number of planes stored. The raster class needs the two-colour station for a second
        // plane; the column class gives two even without it.
        std::size_t parts;
    } rows[] = {
        /* 0 */ {"column, second ink red", 0x24, 0, 0xFF, 2},
        /* 1 */ {"column, second white", 0x24, 0, 0xFFFFFF, 1},
        /* 2 */ {"column, second equal to the first", 0x24, 0, 0, 1},
        /* 3 */ {"column, second not set", 0x24, 0, -1, 1},
        /* 4 */ {"raster, second not set on a two-colour station: red", 0x22, 1, -1, 2},
        /* 5 */ {"raster, one-colour station ignores the second", 0x22, 0, 0xFF, 1},
        /* 6 */ {"raster, second ink red", 0x22, 1, 0xFF, 2},
    };
    const CStringEx storeHead = bytesOf({0x1D, 0x38, 0x4C});   // GS 8 L, of every store and of the print
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        values.set[{stid::Bitmap, 0}] = r.bits;
        values.set[{8515, 0}] = r.twoColour;
        // The first ink is black in all rows, which is why a second ink of 0 counts as equal to
        // it.
        options.values[16] = 0;
        options.values[17] = r.second;
        std::unique_ptr<CPtrBaseBmp> g;
        if (r.bits & 0x02)
            g = make<CPtrBmpRasterGraphics>();
        else
            g = make<CPtrBmpColumnGraphics>();
        LONG ext = -1;
        ASSERT_EQ(g->LoadFile(file, -1, kAsIs, ext, 0), OPOS_SUCCESS);
        // The kind repeats the row's bits: 0x22 is 34 and 0x24 is 36.
        EXPECT_EQ(g->GetKind(), r.bits == 0x22 ? 34 : 36);
        CStringEx out;
        ASSERT_EQ(g->MakePrintData(out, -1, 1, 0), OPOS_SUCCESS);
        // Each plane stored, then one print of the buffer.
        const CStringEx print = cmd(60);
        // An empty command would make the count below meaningless.
        ASSERT_FALSE(print.empty());
        EXPECT_EQ(count(out, print), 1u);
        // The print command starts with the same three bytes as a store, hence one more than the
        // planes.
        EXPECT_EQ(count(out, storeHead), r.parts + 1);
    }
}

TEST_F(LegacyMethodsTest, DownloadSizesRoomAndKeys)
{
    const std::string picture = write("p.bmp", mono(100, 50));
    struct Row {
        const char* what;
        // Both limits have to hold. The 100 x 50 picture is filled up to 104 x 56 = 5824 dots, or
        // 5824 / 8 = 728 bytes; one less in either the area or the capacity is refused as too big.
        LONG area, capacity, rc;
    } rows[] = {
        /* 0 */ {"104 x 56 = 5824 dots, 728 bytes of room", 5824, 728, OPOS_SUCCESS},
        /* 1 */ {"727 bytes of room", 5824, 727, OPOS_E_EXTENDED},
        /* 2 */ {"an area of 5823 dots", 5823, 728, OPOS_E_EXTENDED},
    };
    values.set[{stid::Bitmap, 0}] = 0x08;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        values.set[{stid::BmpDownloadXY, 0}] = r.area;
        auto d = make<CPtrBmpDownload>();
        LONG ext = -1;
        EXPECT_EQ(d->SetDownloadBitmap(picture, -1, kAsIs, r.capacity, ext, 0), r.rc);
        EXPECT_EQ(ext, r.rc == OPOS_SUCCESS ? 0 : OPOS_EPTR_TOOBIG);
        if (r.rc != OPOS_SUCCESS) continue;
        EXPECT_EQ(d->GetKind(), 8);
        CStringEx define;
        ASSERT_EQ(d->GetStoredData(define), OPOS_SUCCESS);
        // The definition selects the station first and then names the picture's real size, 100 x
        // 50.
        const CStringEx head = cmd(52) + cmd(54, 100, 50);
        ASSERT_FALSE(cmd(54, 100, 50).empty());
        EXPECT_TRUE(std::equal(head.begin(), head.end(), define.begin()));
        // The data itself is sent at the filled-up size, 104 columns of 7 bytes, 728 in all.
        EXPECT_EQ(define.size(), head.size() + 104 * 7);
        CStringEx out;
        ASSERT_EQ(d->MakePrintData(out, -1, 1, 0), OPOS_SUCCESS);
        // Printing recalls the stored image with a single command.
        EXPECT_EQ(count(out, cmd(55, 1)), 1u);
    }

    // A 4-bit picture is checked against half the room, even in one colour.
    values.set[{stid::Bitmap, 0}] = 0x2A;
    // A white second ink leaves one colour to print, which shows that the halving follows the
    // picture's depth and not its planes.
    options.values[17] = 0xFFFFFF;
    // 80 dots are 10 bytes a row. Half of the 1000 bytes is 500: 50 rows use exactly that, and 51
    // need 510.
    for (auto [height, rc] : {std::pair{50, OPOS_SUCCESS}, std::pair{51, OPOS_E_EXTENDED}}) {
        SCOPED_TRACE(height);
        auto g = make<CPtrBmpRasterGraphicsD>();
        LONG ext = -1;
        EXPECT_EQ(g->SetDownloadBitmap(write("i.bmp", twoInks(80, height)), -1, kAsIs, 1000, ext, 0), rc);
    }
}

TEST_F(LegacyMethodsTest, DownloadGraphicsKeysByStation)
{
    struct Row {
        const char* what;
        LONG station;
        bool raster;
        // The second key byte follows the station, '1' for the receipt and '2' for the slip, so
        // that the two do not overwrite each other's image.
        BYTE key;
    } rows[] = {
        /* 0 */ {"receipt, raster: key 01, delete first", 0, true, '1'},
        /* 1 */ {"slip, raster: key 02", 1, true, '2'},
        /* 2 */ {"receipt, column in one colour: no delete", 0, false, '1'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The delete of a key needs the download area's 0x08 with 0x100.
        values.set[{stid::Bitmap, r.station}] = r.raster ? 0x12A : 0x12C;
        std::unique_ptr<CPtrBaseBmp> g;
        // The same object is used through two base classes: g owns it and prints, while face loads
        // the download. face must be taken before the move empties m.
        CPtrBaseBmpDownload* face = nullptr;
        if (r.raster) {
            auto m = make<CPtrBmpRasterGraphicsD>(r.station);
            face = m.get();
            g = std::move(m);
        } else {
            auto m = make<CPtrBmpColumnGraphicsD>(r.station);
            face = m.get();
            g = std::move(m);
        }
        LONG ext = -1;
        ASSERT_EQ(face->SetDownloadBitmap(write("p.bmp", mono(16, 16)), -1, kAsIs, 100000, ext, 0), OPOS_SUCCESS);
        // 42 is 0x2A and 44 is 0x2C: the station's bits without 0x100, which plays no part in the
        // kind.
        EXPECT_EQ(g->GetKind(), r.raster ? 42 : 44);
        CStringEx out;
        ASSERT_EQ(g->MakePrintData(out, -1, 1, 0), OPOS_SUCCESS);
        // Ends in the two key characters, so finding it once proves both that the image is printed
        // once and that the right key is used.
        const CStringEx key = bytesOf({0x30, 0x55, '0', r.key});
        EXPECT_EQ(count(out, key), 1u);
        CStringEx define;
        ASSERT_EQ(g->GetStoredData(define), OPOS_SUCCESS);
        // The key is a digit character in the row and a number in the command, so '1' becomes 1.
        const CStringEx erase = cmd(63, r.key - '0', -1, -1, r.station);
        ASSERT_FALSE(erase.empty());
        // The definition has to start with the delete for the raster rows and must not do so for
        // the one-colour column row.
        EXPECT_EQ(std::equal(erase.begin(), erase.end(), define.begin()), r.raster);
    }
}

TEST_F(LegacyMethodsTest, CreatorChoosesTheClassByTheBitmapBits)
{
    CPtrBitmapCreator creator(&m_propertyPtr, &m_rcmdPtr, &options);
    const std::string picture = write("p.bmp", mono(16, 16));
    struct Row {
        const char* what;
        // The two kinds are chosen apart. With 0x62 the bit 0x40 turns the download back to the
        // bit image, 8, while printing stays graphics, 34. With 0x82 the bit 0x80 wins over raster
        // and gives line printing, unless option 12 is 1.
        LONG bits, optionRaster, printKind, downloadKind;
        bool notPage;
    } rows[] = {
        /* 0 */ {"graphics with raster", 0x22, -1, 34, 42, false},
        /* 1 */ {"graphics with column", 0x24, -1, 36, 44, false},
        /* 2 */ {"0x80, option 12 = 1: raster not in a page", 0x80, 1, 2, 8, true},
        /* 3 */ {"0x80 otherwise: line", 0x82, -1, 1, 8, false},
        /* 4 */ {"raster", 0x02, -1, 2, 8, false},
        /* 5 */ {"variable", 0x04, -1, 4, 8, false},
        /* 6 */ {"line alone", 0x01, -1, 1, 8, false},
        /* 7 */ {"fixed download area with graphics", 0x62, -1, 34, 8, false},
        /* 8 */ {"nothing", 0x00, -1, 0, 8, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        values.set[{stid::Bitmap, 0}] = r.bits;
        options.values[12] = r.optionRaster;
        std::unique_ptr<printerkit::CPtrBaseBmp> print(creator.CreatePrintBitmap(0));
        // The creator returns null when no printing bit is set; the table writes that as kind 0.
        EXPECT_EQ(print ? print->GetPrintMethod() : 0, r.printKind);
        EXPECT_EQ(dynamic_cast<CPtrBmpRasterNotPage*>(print.get()) != nullptr, r.notPage);
        if (print) {
            // Whatever is made must also be of this service's own base class, not just of the
            // kit's.
            EXPECT_NE(dynamic_cast<CPtrBaseBmp*>(print.get()), nullptr);
        }
        std::unique_ptr<printerkit::CPtrBaseBmp> download(creator.CreateDownloadBitmap(0));
        // A download object is made for all rows, even with no bit set.
        ASSERT_NE(download, nullptr);
        EXPECT_EQ(download->GetPrintMethod(), r.downloadKind);
    }

    // NV bits and a key but no NV class: the download, else the printing class.
    values.set[{stid::Bitmap, 0}] = 0x12;
    printerkit::CPtrBaseBmp* made = nullptr;
    LONG ext = -1;
    // 0x12 is 0x10 with raster, 0x02. The key 7 is passed along, yet the result is the plain
    // raster class, kind 2.
    ASSERT_EQ(creator.CreateFromFile(made, ext, 0, picture, kAsIs, -1, 0, 100000, 7, 0), OPOS_SUCCESS);
    // The caller owns what the creator hands out, so it is taken over before the checks that can
    // end the test.
    std::unique_ptr<printerkit::CPtrBaseBmp> owned(made);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->GetPrintMethod(), 2);
}

TEST_F(LegacyMethodsTest, RegisteredDownloadsHoldTheAreaInNumberOrder)
{
    values.set[{stid::Bitmap, 0}] = 0x0A;   // raster printing, downloaded bit images
    CPtrBitmapCreator creator(&m_propertyPtr, &m_rcmdPtr, &options);
    printerkit::CPtrRegisteredBmpList list;
    const std::string picture = write("p.bmp", mono(16, 16));
    // Numbers 1 and 3 leave a gap, so the order is tested by number and not by neighbouring
    // places.
    for (LONG number : {1, 3}) {
        printerkit::CPtrBaseBmp* made = nullptr;
        LONG ext = -1;
        ASSERT_EQ(creator.CreateDownloadFromFile(made, ext, 0, picture, -1, kAsIs, 100000, 0), OPOS_SUCCESS);
        ASSERT_NE(made, nullptr);
        // The list owns the bitmap from here, so the test does not delete it.
        list.StoreBitmap(0, number, made);
    }
    LONG size = -1;
    // Both bitmaps need the same download area, and the lowest number holds it: 1 is in place, 3
    // is not.
    EXPECT_EQ(list.CheckDownloadArea(0, 3, size), 0);
    EXPECT_EQ(list.CheckDownloadArea(0, 1, size), 1);
    CStringEx define;
    list.GetBitmap(0, 1)->GetDefineData(define);
    EXPECT_EQ(size, static_cast<LONG>(define.size()) - 3);
    // Setting a number again replaces (and deletes) the bitmap there.
    list.StoreBitmap(0, 1, creator.CreatePrintBitmap(0));
    // The replacement prints as raster and needs no download area, so the area passes to number 3,
    // as the next check shows.
    EXPECT_EQ(list.GetBitmap(0, 1)->GetPrintMethod(), 2);
    EXPECT_EQ(list.CheckDownloadArea(0, 3, size), 1);
}

}   // namespace
