// This service's bitmap base and raster method on a receipt station whose values the test sets:
// the load checks and their codes, the printed size, the upside-down file, the raster blocks and
// their half turn, and the framing of normal, upside-down, sideways and page-mode printing with this
// builder's command ids.
#include "posprinterlegacy/graphics/CPtrBmpRaster.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"

#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posshared/COposRegistry.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/ImgLoad.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>

namespace stid = printerkit::stid;

namespace {

using namespace posprinterlegacy;
using namespace plat::opos;
using printerkit::testing::bmp;
using Bytes = std::vector<BYTE>;

constexpr LONG kAsIs = -11;

// The protected steps, for the tables.
class OpenRaster : public CPtrBmpRaster {
public:
    using CPtrBmpRaster::CPtrBmpRaster;
    using CPtrBmpRaster::CheckWidth;
};

// Index 1 is black: a set bit is a dot. Rows are given top first.
Bytes mono(LONG width, const std::vector<Bytes>& topFirst)
{
    const std::size_t rowBytes = printerkit::ImgRowBytes(static_cast<std::size_t>(width), 1);
    Bytes pixels;
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
        Bytes row = *it;
        row.resize(rowBytes, 0);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return bmp(width, static_cast<std::int32_t>(topFirst.size()), 1, 0, {0xFFFFFF, 0x000000}, pixels);
}
Bytes blank(LONG width, LONG height)
{
    return mono(width, std::vector<Bytes>(static_cast<std::size_t>(height)));
}
Bytes twentyFourBit(LONG width, LONG height)
{
    return bmp(width, height, 24, 0, {}, Bytes(printerkit::ImgRowBytes(width, 24) * height, 0x80));
}

CStringEx bytesOf(std::initializer_list<int> v)
{
    CStringEx out;
    for (int b : v) out.push_back(static_cast<BYTE>(b));
    return out;
}

class LegacyBitmapTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        // One dot a pixel at 203 x 203, a 512-dot line, the raster method with 128-row bands,
        // offsets, centre and right allowed, letter quality, sizes in dots, receipt only.
        for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY, stid::DBmpQualityDpiX,
                        stid::DBmpQualityDpiY, stid::DBmpSpeedDpiX, stid::DBmpSpeedDpiY})
            values.set[{id, 0}] = 203;
        values.set[{stid::LineWidthMax, 0}] = 512;
        values.set[{stid::Bitmap, 0}] = 0x02;
        values.set[{stid::BmpRasterX, 0}] = 512;
        values.set[{stid::BmpRasterY, 0}] = 128;
        values.set[{stid::FunctionFlags, 0}] = 0x03;
        values.set[{stid::BaseLine, 0}] = 0;
        values.set[{stid::PrintAreaWidth, 0}] = 512;
        values.set[{stid::PrintAreaHeight, 0}] = 800;
        values.set[{8007, 0}] = 1;
        values.set[{8013, -1}] = 1;
        values.set[{8527, 0}] = 1;
        m_rcmd = std::make_unique<CPtrCommonRcmd>(&m_propertyPtr);
        m_rcmdPtr = m_rcmd.get();
    }
    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = at(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    template <class T = OpenRaster> std::unique_ptr<T> make()
    {
        return std::make_unique<T>(0, &m_propertyPtr, &m_rcmdPtr, &options);
    }
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1) { return m_rcmd->GetCommand(id, 0, p1, p2, p3); }
    std::unique_ptr<OpenRaster> loaded(LONG width, LONG height, LONG alignment, LONG printSpeed = 0)
    {
        auto b = make();
        LONG ext = -1;
        EXPECT_EQ(b->LoadFile(write("p.bmp", blank(width, height)), alignment, kAsIs, ext, printSpeed),
                  OPOS_SUCCESS);
        return b;
    }
    CStringEx body(OpenRaster& b, bool turned)
    {
        CStringEx out;
        for (const CStringEx& block : turned ? b.TurnedBlocks() : b.Blocks()) out.Append(block);
        return out;
    }

    printerkit::testing::StationValues values;
    printerkit::testing::Options options;
    printerkit::CPtrBaseProperty* m_propertyPtr = &values;
    std::unique_ptr<CPtrCommonRcmd> m_rcmd;
    printerkit::CPtrCommonRcmd* m_rcmdPtr = nullptr;
};

TEST_F(LegacyBitmapTest, LoadsRefuseWhatTheStationCannotPrint)
{
    const std::string small = write("small.bmp", blank(100, 50));
    const std::string colour = write("colour.bmp", twentyFourBit(16, 16));
    const Bytes colourBytes = twentyFourBit(16, 16), smallBytes = blank(100, 50);
    const std::string colourData(colourBytes.begin(), colourBytes.end());
    const std::string smallData(smallBytes.begin(), smallBytes.end());
    struct Row {
        const char* from;
        bool memory;
        LONG alignment, width, rc, ext;
    } rows[] = {
        {"24 bits a pixel, file", false, 0, kAsIs, OPOS_E_EXTENDED, 207},
        {"24 bits a pixel, memory", true, 0, kAsIs, OPOS_E_EXTENDED, 207},
        {"alignment -4, file", false, -4, kAsIs, OPOS_E_ILLEGAL, 300004},
        {"alignment -4, memory", true, -4, kAsIs, OPOS_E_ILLEGAL, 300005},
        {"width 0, file", false, -1, 0, OPOS_E_ILLEGAL, 300003},
        {"width above the line, memory", true, -1, 513, OPOS_E_ILLEGAL, 300004},
    };
    for (const Row& r : rows) {
        const bool bad = r.ext == 207;
        auto b = make();
        LONG ext = -1;
        const LONG rc = r.memory ? b->LoadMemory(bad ? colourData : smallData, 0, r.alignment, r.width, ext, 0)
                                 : b->LoadFile(bad ? colour : small, r.alignment, r.width, ext, 0);
        EXPECT_EQ(rc, r.rc) << r.from;
        EXPECT_EQ(ext, r.ext) << r.from;
        EXPECT_EQ(b->GetWidth(), 0) << r.from;
    }

    // Width -11 at equal resolutions prints the picture's own 100 x 50 dots.
    auto b = make();
    LONG ext = -1;
    ASSERT_EQ(b->LoadFile(small, -2, kAsIs, ext, 0), OPOS_SUCCESS);
    EXPECT_EQ(b->GetWidth(), 100);
    EXPECT_EQ(b->GetHeight(), 50);
    EXPECT_EQ(b->GetKind(), 2);
    ASSERT_EQ(b->LoadMemory(smallData, 0, -2, kAsIs, ext, 0), OPOS_SUCCESS);
    EXPECT_EQ(b->GetHeight(), 50);
}

TEST_F(LegacyBitmapTest, ScaledAreaLimitAndPrintedSize)
{
    // The limit holds for scaled pictures only: 2015 x 2015 passes, 2016 x 2016 does not, and a
    // 2016 x 2016 picture at its own size prints.
    for (LONG id : {stid::LineWidthMax, stid::BmpRasterX, stid::BmpRasterY}) values.set[{id, 0}] = 4096;
    struct Row {
        LONG imageSide, width, rc, ext;
    } rows[] = {
        {1000, 2015, OPOS_SUCCESS, 0},
        {1008, 2016, OPOS_E_EXTENDED, 206},
        {2016, kAsIs, OPOS_SUCCESS, 0},
    };
    for (const Row& r : rows) {
        auto b = make();
        LONG ext = -1;
        EXPECT_EQ(b->LoadFile(write("big.bmp", blank(r.imageSide, r.imageSide)), -1, r.width, ext, 0), r.rc)
            << r.imageSide;
        EXPECT_EQ(ext, r.ext) << r.imageSide;
    }

    // Printed size at half the image resolution: two dots a pixel, rounded down to the grid.
    values.set[{stid::DBmpQualityDpiX, 0}] = values.set[{stid::DBmpQualityDpiY, 0}] = 101;
    auto b = make();
    LONG w = kAsIs, h = 0, dx = 0, dy = 0;
    b->CalcPrintSize(100, 50, w, h, dx, dy);
    EXPECT_EQ(std::vector<LONG>({w, h, dx, dy}), std::vector<LONG>({200, 100, 100, 50}));
    w = 401;
    b->CalcPrintSize(200, 100, w, h, dx, dy);
    EXPECT_EQ(std::vector<LONG>({w, h, dx, dy}), std::vector<LONG>({400, 200, 200, 100}));
    // An image resolution finer than the head's gives one dot a pixel, never a division by zero.
    values.set[{stid::DBmpQualityDpiX, 0}] = values.set[{stid::DBmpQualityDpiY, 0}] = 406;
    w = 300;
    b->CalcPrintSize(100, 50, w, h, dx, dy);
    EXPECT_EQ(std::vector<LONG>({w, h, dx, dy}), std::vector<LONG>({300, 150, 300, 150}));
}

TEST_F(LegacyBitmapTest, UpsideDownFileKeepsEachRowsPaddingAtItsEnd)
{
    const std::string folder = at("kit");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    {
        posshared::COposRegistry reg;
        ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", nullptr, 1), 0);
        ASSERT_EQ(reg.SetString("OposDir", folder.c_str()), 0);
    }
    // 10 pixels a row (22 padding bits): top row pixels 0 and 1, bottom row pixel 9.
    const Bytes image = mono(10, {{0xC0, 0x00}, {0x00, 0x40}});
    auto b = make();
    LONG ext = -1;
    ASSERT_EQ(b->MakeUpsideDownFile(write("s.bmp", image), ext), OPOS_SUCCESS);
    std::ifstream in(folder + "/OPOSTEMP.bmp", std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes expected(image.begin(), image.end() - 8);
    // Stored bottom row first: the former top row turned (pixels 8 and 9), then the former bottom
    // row turned (pixel 0); the padding stays zero at each row's end.
    for (BYTE v : {0x00, 0xC0, 0, 0, 0x80, 0x00, 0, 0}) expected.push_back(v);
    EXPECT_EQ(written, expected);
    // Never written through an existing file.
    EXPECT_EQ(b->MakeUpsideDownFile(write("s.bmp", image), ext), OPOS_E_FAILURE);
}

TEST_F(LegacyBitmapTest, RasterBlocksAndTheirHalfTurn)
{
    // 250 rows in bands of 128: blocks of 128 and 122 rows, the turned list first the 122 rows.
    auto b = loaded(16, 250, -1);
    ASSERT_EQ(b->Blocks().size(), 2u);
    EXPECT_EQ(b->Blocks()[0].Left(8), cmd(56, 1, 16, 128));
    EXPECT_EQ(b->Blocks()[0].size(), 8u + 2 * 128);
    EXPECT_EQ(b->Blocks()[1].Left(8), cmd(56, 1, 16, 122));
    ASSERT_EQ(b->TurnedBlocks().size(), 2u);
    EXPECT_EQ(b->TurnedBlocks()[0].Left(8), cmd(56, 1, 16, 122));
    EXPECT_EQ(cmd(56, 1, 16, 122), bytesOf({0x1D, 0x76, 0x30, 0x00, 2, 0, 122, 0}));
    EXPECT_EQ(b->GetFirstRowLength(), 8 + 2 * 128);

    // 13 dots wide (3 padding bits): the former rightmost pixels lead the turned row, the padding
    // is again in the last bits.
    auto t = make();
    LONG ext = -1;
    ASSERT_EQ(t->LoadFile(write("t.bmp", mono(13, {{0x00, 0x18}, {0x00, 0x00}})), -1, kAsIs, ext, 0),
              OPOS_SUCCESS);
    ASSERT_EQ(t->Blocks().size(), 1u);
    EXPECT_EQ(t->Blocks()[0], cmd(56, 1, 13, 2) + bytesOf({0x00, 0x18, 0x00, 0x00}));
    EXPECT_EQ(t->TurnedBlocks()[0], cmd(56, 1, 13, 2) + bytesOf({0x00, 0x00, 0xC0, 0x00}));

    // The raster width limit 0x40012: its own width passes, one dot more is too big.
    values.set[{stid::BmpRasterX, 0}] = 200;
    EXPECT_EQ(b->CheckWidth(200, 200, 10, ext), OPOS_SUCCESS);
    EXPECT_EQ(b->CheckWidth(201, 201, 10, ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 206);
    EXPECT_EQ(b->LoadFile(write("w.bmp", blank(201, 8)), -1, kAsIs, ext, 0), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 206);
}

TEST_F(LegacyBitmapTest, FramingByRotationSpeedAndStation)
{
    struct Row {
        const char* from;
        LONG alignment, after, rotation;
        CStringEx leading, trailing;
    } rows[] = {
        {"centred, normal, left after", -2, -1, 1, cmd(25, -2) + cmd(26, 0), cmd(25, -1) + cmd(26, 0)},
        {"centred, normal, centred after: nothing after", -2, -2, 1, cmd(25, -2) + cmd(26, 0), CStringEx()},
        {"position 20, normal", 20, -1, 1, cmd(25, -1) + cmd(26, 20), cmd(25, -1) + cmd(26, 0)},
        {"upside down centred", -2, -2, 259, cmd(25, -2) + cmd(26, 0), cmd(25, -2) + cmd(26, 0)},
        {"upside down right goes left", -3, -3, 259, cmd(25, -1) + cmd(26, 0), cmd(25, -3) + cmd(26, 0)},
        {"upside down left goes right", -1, 0, 259, cmd(25, -3) + cmd(26, 0), cmd(26, 0)},
        {"upside down at 20 of 512, 100 wide", 20, -1, 259, cmd(25, -1) + cmd(26, 392),
         cmd(25, -1) + cmd(26, 0)},
    };
    EXPECT_EQ(cmd(25, -2), bytesOf({0x1B, 0x61, 1}));
    EXPECT_EQ(cmd(52), CStringEx());   // one station: no station selection
    for (const Row& r : rows) {
        auto b = loaded(100, 24, r.alignment);
        CStringEx out;
        ASSERT_EQ(b->MakePrintData(out, r.after, r.rotation, 0), OPOS_SUCCESS) << r.from;
        EXPECT_EQ(out, r.leading + body(*b, r.rotation == 259) + r.trailing) << r.from;
    }

    // Print speed 2 inside the station selection; with a journal too the selection comes first.
    values.set[{8513, 2}] = 1;
    auto b = loaded(100, 24, -1, 2);
    CStringEx out;
    ASSERT_EQ(b->MakePrintData(out, -1, 1, 0), OPOS_SUCCESS);
    ASSERT_EQ(cmd(52), bytesOf({0x1B, 0x63, 0x31, 0x02}));
    EXPECT_EQ(out, cmd(52) + cmd(115, 2) + cmd(25, -1) + cmd(26, 0) + body(*b, false) + cmd(115, 0));
    EXPECT_FALSE(cmd(115, 2).empty());
    b->SetPrintSpeed(0);
    ASSERT_EQ(b->MakePrintData(out, -1, 1, 0), OPOS_SUCCESS);
    EXPECT_EQ(out, cmd(52) + cmd(25, -1) + cmd(26, 0) + body(*b, false));

    // Not loaded: 106 and nothing.
    auto empty = make();
    EXPECT_EQ(empty->MakePrintData(out, -1, 1, 0), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
}

TEST_F(LegacyBitmapTest, SidewaysAndPageModeBands)
{
    // 250 rows: bands of 128 and 122 dots, each after its feed less the top offset for the first.
    values.set[{stid::BaseLine, 0}] = 30;
    auto b = loaded(100, 250, -2);
    CStringEx out;
    ASSERT_EQ(b->MakePrintData(out, -1, 257, 0), OPOS_SUCCESS);
    EXPECT_EQ(out, cmd(31, 98, 0) + b->Blocks()[0] + cmd(31, 122, 0) + b->Blocks()[1]);

    // In a page, centred in 512 dots across for direction 1, with the feeds on axis 1.
    ASSERT_EQ(b->MakePrintData(out, -1, 1, 1), OPOS_SUCCESS);
    const CStringEx at = cmd(46, 206);
    EXPECT_EQ(out, cmd(31, 98, 1) + at + b->Blocks()[0] + cmd(31, 122, 1) + at + b->Blocks()[1]);
    // Too high for the page area: 206 unchanged; direction 5: 106.
    values.set[{stid::PrintAreaHeight, 0}] = 200;
    EXPECT_EQ(b->MakePrintData(out, -1, 1, 1), 206);
    EXPECT_EQ(b->MakePrintData(out, -1, 5, 1), OPOS_E_ILLEGAL);

    // A short picture under the top offset gets no feed, still its position.
    values.set[{stid::BaseLine, 0}] = 30;
    auto s = loaded(100, 24, -1);
    ASSERT_EQ(s->MakePrintData(out, -1, 258, 0), OPOS_SUCCESS);
    EXPECT_EQ(out, s->Blocks()[0]);
    ASSERT_EQ(s->MakePrintData(out, 40, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(out, cmd(46, 40) + s->Blocks()[0]);

    // The method for stations without sideways or page printing.
    CPtrBmpRasterNotPage n(0, &m_propertyPtr, &m_rcmdPtr, &options);
    LONG ext = -1;
    ASSERT_EQ(n.LoadFile(write("n.bmp", blank(100, 24)), -1, kAsIs, ext, 0), OPOS_SUCCESS);
    EXPECT_EQ(n.MakePrintData(out, -1, 258, 0), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(n.MakePrintData(out, -1, 1, 1), OPOS_E_ILLEGAL);
    CStringEx expected;
    ASSERT_EQ(n.MakePrintData(out, -1, 259, 0), OPOS_SUCCESS);
    s->MakePrintData(expected, -1, 259, 0);
    EXPECT_EQ(out, expected);
}

TEST_F(LegacyBitmapTest, StoredPositionPlacesAlikeInEveryMapMode)
{
    // Metric units (0.01 mm): 2540 units are an inch, 203 dots. The page places the picture where
    // the line does: the position is converted once, at load.
    values.set[{8013, -1}] = 4;
    auto b = make();
    LONG ext = -1;
    ASSERT_EQ(b->LoadFile(write("m.bmp", blank(100, 24)), 2540, kAsIs, ext, 0), OPOS_SUCCESS);
    const LONG dots = b->GetAlignment();
    EXPECT_EQ(dots, 203);
    CStringEx line, page;
    ASSERT_EQ(b->MakePrintData(line, dots, 1, 0), OPOS_SUCCESS);
    EXPECT_EQ(line, cmd(25, -1) + cmd(26, dots) + body(*b, false));
    ASSERT_EQ(b->MakePrintData(page, -1, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(page, cmd(31, 24, 1) + cmd(46, dots) + b->Blocks()[0]);
}

}   // namespace
