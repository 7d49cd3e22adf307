// The downloaded bitmaps over the QV-C47II receipt table: the size checks against the station's
// limits and the download room, the define and print data, the printed height, the factory's
// download step; and the simulated printer's page of a definition and its print, which must equal
// the raster print (GS v 0) of the same converted picture dot for dot.
#include "outside/devsim/Printer.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/bitmap/CPtrBmpDownload.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/ImgRaster.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

using namespace printerkit;
using namespace plat::opos;
using printerkit::testing::bmp;
using Bytes = std::vector<BYTE>;

// A picture with structure in both directions: a diagonal and stripes, in 1 bit or in 16 colours
// of which 1 is black and 2 red.
Bytes picture(unsigned bits, LONG width, LONG height)
{
    std::vector<std::uint32_t> palette = {0x000000, 0xFFFFFF};
    if (bits == 4)
        palette = {0xFFFFFF, 0x000000, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                   0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    const std::size_t rowBytes = ImgRowBytes(width, bits);
    Bytes pixels(rowBytes * height, bits == 1 ? 0xFF : 0x00);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            BYTE* row = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
            const bool ink = x == y % width || (x / 3 + y / 5) % 4 == 0;
            const bool red = (x + y) % 7 == 0;
            if (bits == 1) {
                if (ink) row[x / 8] = static_cast<BYTE>(row[x / 8] & ~(0x80 >> (x % 8)));
            } else if (ink || red) {
                const unsigned v = ink ? 1 : 2;
                row[x / 2] = static_cast<BYTE>(row[x / 2] | (v << (x % 2 ? 0 : 4)));
            }
        }
    return bmp(width, height, bits, 0, palette, pixels);
}

// The lines of the commands devsim did not take.
std::string unknownLines(const devsim::Printer& printer)
{
    std::string s;
    for (const std::string& line : printer.commandLog())
        if (line.starts_with("--")) s += line + "\n";
    return s;
}

// The receipt's table for the receipt and the slip, with single values replaced.
class TwoStations : public printerkit::testing::StationValues {
public:
    LONG GetPropertyNumber(LONG id, LONG station, LONG x) override
    {
        if (station == 1 && !set.count({id, 1})) station = 0;
        return StationValues::GetPropertyNumber(id, station, x);
    }
};

class BitmapDownloadTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        // The download area in both forms, one dot a pixel (letter quality), download graphics up
        // to 576 x 400.
        flags(0x2A);
        for (LONG s : {0, 1}) {
            values.set[{pid::LetterQuality, s}] = 1;
            values.set[{stid::LetterQuality, s}] = 1;
            values.set[{stid::FunctionFlags, s}] = 0x03;
            values.set[{stid::GraphicsDownloadX, s}] = 576;
            values.set[{stid::GraphicsDownloadY, s}] = 400;
        }
        values.set[{8013, -1}] = 1;
    }
    void flags(LONG value)
    {
        values.set[{stid::Bitmap, 0}] = value;
        values.set[{stid::Bitmap, 1}] = value;
    }
    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = at(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    template <class T> std::unique_ptr<T> make(LONG station = 0)
    {
        return std::make_unique<T>(station, &m_propertyPtr, &m_rcmdPtr, &options);
    }
    CStringEx cmd(LONG id, LONG station, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1)
    {
        return m_rcmd.GetCommand(id, station, p1, p2, p3, p4);
    }

    TwoStations values;
    printerkit::testing::Options options;
    CPtrBaseProperty* m_propertyPtr = &values;
    CPtrCommonRcmd m_rcmd{&m_propertyPtr};
    CPtrCommonRcmd* m_rcmdPtr = &m_rcmd;
};

using Maker = std::function<std::unique_ptr<CPtrBmpDownload>()>;

TEST_F(BitmapDownloadTest, SizeChecks)
{
    // 100 x 50 dots: the bit image takes 104 x 56 dots, 5824 dots squared, 728 bytes; the
    // graphics 100 x 7 bytes in columns, 50 x 13 in rows; pictures of 16 colours get half the room.
    const std::string mono = write("mono.bmp", picture(1, 100, 50)),
                      colour = write("colour.bmp", picture(4, 100, 50));
    const Maker bitImage = [&] { return make<CPtrBmpDownload>(); };
    const Maker column = [&] { return std::unique_ptr<CPtrBmpDownload>(make<CPtrBmpColumnGraphicsD>()); };
    const Maker raster = [&] { return std::unique_ptr<CPtrBmpDownload>(make<CPtrBmpRasterGraphicsD>()); };
    struct Row {
        const char* what;
        Maker maker;
        std::string file;
        LONG id, value;   // a station value replaced (0: none)
        LONG capacity, rc;
    } rows[] = {
        {"1 bit image: the area and the room exactly", bitImage, mono, stid::BmpDownloadXY, 5824, 728,
         OPOS_SUCCESS},
        {"2 bit image: area one dot squared short", bitImage, mono, stid::BmpDownloadXY, 5823, 728,
         OPOS_E_EXTENDED},
        {"3 bit image: room one byte short", bitImage, mono, 0, 0, 727, OPOS_E_EXTENDED},
        {"4 bit image: one dot too wide", bitImage, mono, stid::BmpDownloadX, 99, 100000, OPOS_E_EXTENDED},
        {"5 bit image: one dot too tall", bitImage, mono, stid::BmpDownloadY, 49, 100000, OPOS_E_EXTENDED},
        {"6 column graphics: room for 700 bytes", column, mono, 0, 0, 700, OPOS_SUCCESS},
        {"7 column graphics: 699", column, mono, 0, 0, 699, OPOS_E_EXTENDED},
        {"8 column graphics of 16 colours: 1400 halved", column, colour, 0, 0, 1400, OPOS_SUCCESS},
        {"9 column graphics of 16 colours: 1399 halved", column, colour, 0, 0, 1399, OPOS_E_EXTENDED},
        {"10 raster graphics: room for 650 bytes", raster, mono, 0, 0, 650, OPOS_SUCCESS},
        {"11 raster graphics of 16 colours: 1299 halved", raster, colour, 0, 0, 1299, OPOS_E_EXTENDED},
        {"12 raster graphics: one dot too tall", raster, mono, stid::GraphicsDownloadY, 49, 100000,
         OPOS_E_EXTENDED},
        {"13 missing file", raster, at("absent.bmp"), 0, 0, 100000, OPOS_E_NOEXIST},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.id) values.set[{row.id, 0}] = row.value;
        auto b = row.maker();
        // Twice on one object: a check does not wear the room down.
        for (int pass = 0; pass < 2; ++pass) {
            LONG ext = -5;
            EXPECT_EQ(b->LoadWithCapacity(row.file, kBmpLeft, kBmpAsIs, row.capacity, ext, 0), row.rc);
            EXPECT_EQ(ext, row.rc == OPOS_E_EXTENDED ? OPOS_EPTR_TOOBIG : 0);
        }
        if (row.id) values.set.erase({row.id, 0});
    }
}

TEST_F(BitmapDownloadTest, DefineAndPrintData)
{
    const std::string mono = write("mono.bmp", picture(1, 20, 10)),
                      colour = write("colour.bmp", picture(4, 20, 10));
    options.values[17] = 0xFF0000;   // the second ink red
    values.set[{stid::Cap2Color, 0}] = 1;
    struct Row {
        const char* what;
        LONG flags, station;
        std::string file;
        LONG method;
        std::function<CStringEx()> head, print;   // the define data begin with head
        std::size_t planeBytes;                   // then the planes, each after its "1" or "2"
        int planes;
    } rows[] = {
        {"1 bit image: station, GS *, 24 columns of 2 bytes", 0x48, 0, mono, 0x08,
         [&] { return cmd(51, 0) + cmd(53, 0, 20, 10); }, [&] { return cmd(54, 0, 1); }, 24 * 2, 0},
        {"2 column graphics, one plane on the slip: key 2, no delete", 0x2C, 1, mono, 0x2C,
         [&] { return cmd(60, 1, 2, 1, 20, 10); }, [&] { return cmd(61, 1, 2); }, 20 * 2, 1},
        {"3 column graphics, two planes: delete first", 0x12C, 0, colour, 0x2C,
         [&] { return cmd(62, 0, 1) + cmd(60, 0, 1, 2, 20, 10); }, [&] { return cmd(61, 0, 1); }, 20 * 2, 2},
        {"4 raster graphics, two planes on the receipt: key 1", 0x12A, 0, colour, 0x2A,
         [&] { return cmd(62, 0, 1) + cmd(60, 0, 1, 2, 20, 10); }, [&] { return cmd(61, 0, 1); }, 3 * 10, 2},
        {"5 raster graphics on a one-ink slip: one plane", 0x12A, 1, colour, 0x2A,
         [&] { return cmd(62, 1, 2) + cmd(60, 1, 2, 1, 20, 10); }, [&] { return cmd(61, 1, 2); }, 3 * 10, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        flags(row.flags);
        values.set[{stid::Cap2Color, 1}] = 0;
        const CStringEx head = row.head(), printed = row.print();
        ASSERT_FALSE(head.empty());
        std::unique_ptr<CPtrBmpDownload> b;
        if (row.method == 0x08)
            b = make<CPtrBmpDownload>(row.station);
        else if (row.method == 0x2C)
            b = make<CPtrBmpColumnGraphicsD>(row.station);
        else
            b = make<CPtrBmpRasterGraphicsD>(row.station);
        LONG ext = 0;
        ASSERT_EQ(b->LoadWithCapacity(row.file, kBmpLeft, kBmpAsIs, 100000, ext, 0), OPOS_SUCCESS);
        EXPECT_EQ(b->GetPrintMethod(), row.method);
        CStringEx define, print;
        ASSERT_EQ(b->GetDefineData(define), OPOS_SUCCESS);
        const std::size_t marks = static_cast<std::size_t>(row.planes);
        ASSERT_EQ(define.size(), head.size() + marks + row.planeBytes * std::max<std::size_t>(marks, 1));
        EXPECT_EQ(define.Left(static_cast<int>(head.size())), head);
        if (row.planes >= 1) {
            EXPECT_EQ(define[head.size()], '1');
        }
        if (row.planes == 2) {
            EXPECT_EQ(define[head.size() + 1 + row.planeBytes], '2');
        }
        ASSERT_EQ(b->MakePrintData(print, kBmpLeft, kBmpRotateNormal, 0), OPOS_SUCCESS);
        EXPECT_EQ(print,
                  cmd(51, row.station) + cmd(24, row.station, kBmpLeft) + cmd(25, row.station, 0) + printed);
        b->Clear();
        EXPECT_EQ(b->GetDefineData(define), OPOS_E_ILLEGAL);
        EXPECT_EQ(b->MakePrintData(print, kBmpLeft, kBmpRotateNormal, 0), OPOS_E_ILLEGAL);
    }
}

TEST_F(BitmapDownloadTest, PrintedHeightAndTheSidewaysPrint)
{
    // The speed resolution across is the head's, along half of it: 25 picture rows print 50 dots.
    values.set[{stid::DpiY, 0}] = 202;
    values.set[{stid::DBmpSpeedDpiY, 0}] = 101;
    values.set[{stid::DBmpSpeedDpiX, 0}] = 203;
    values.set[{stid::DBmpQualityDpiY, 0}] = 202;
    values.set[{stid::BaseLine, 0}] = 24;
    flags(0x48);
    struct Row {
        const char* what;
        LONG letterQuality, pictureHeight, printHeight;
    } rows[] = {
        {"1 fine: 50 dots in bands of 8", 1, 50, 56},
        {"2 speed, half the head's resolution: bands of 16", 0, 25, 64},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        values.set[{pid::LetterQuality, 0}] = row.letterQuality;
        const std::string file = write("p.bmp", picture(1, 16, row.pictureHeight));
        auto b = make<CPtrBmpDownload>();
        EXPECT_EQ(b->GetPrintHeight(), 0);
        LONG ext = 0;
        ASSERT_EQ(b->LoadWithCapacity(file, kBmpCenter, kBmpAsIs, 100000, ext, 0), OPOS_SUCCESS);
        EXPECT_EQ(b->GetPrintHeight(), row.printHeight);
        CStringEx out;
        ASSERT_EQ(b->MakePrintData(out, kBmpLeft, kBmpRotateRight90, 0), OPOS_SUCCESS);
        EXPECT_EQ(out, cmd(30, 0, row.printHeight - 24, 0) + cmd(54, 0, row.letterQuality));
    }
}

// The factory's download step: its class by the flags, tried after the NV graphics and before the
// print methods; a picture the area cannot take prints from the service object.
TEST_F(BitmapDownloadTest, FactoryDownloadStep)
{
    const std::string file = write("logo.bmp", picture(1, 16, 2));
    values.set[{stid::GraphicsNVX, 0}] = 576;
    values.set[{stid::GraphicsNVY, 0}] = 400;
    CPtrOptions deviceOptions(u"POSPrinter\\Dev1", &m_propertyPtr);
    CPtrBitmapCreator creator(&m_propertyPtr, &m_rcmdPtr, &deviceOptions);
    // The NV raster definition: delete (11), define header (17), "1" and 4 bytes.
    const LONG nvDefine = 11 + 17 + 1 + 4;
    struct Row {
        const char* what;
        LONG flags, freeDownload, freeNv;
        LONG method;   // 0: no object
    } rows[] = {
        {"1 download only: the bit image", 0x08, 1000, 0, 0x08},
        {"2 graphics with the fixed room: the bit image", 0x6A, 1000, 0, 0x08},
        {"3 raster download graphics", 0x2A, 1000, 0, 0x2A},
        {"4 column download graphics", 0x2C, 1000, 0, 0x2C},
        {"5 NV first", 0x3A, 1000, 10000, 0x32},
        {"6 NV exactly at the free NV memory: the download graphics", 0x3A, 1000, nvDefine, 0x2A},
        {"7 too big for the area: the raster graphics print it", 0x2A, 3, 0, 0x22},
        {"8 no download room: the raster graphics", 0x2A, 0, 0, 0x22},
        {"9 neither raster nor column graphics: nothing", 0x28, 1000, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        flags(row.flags);
        CPtrBaseBmp* out = nullptr;
        LONG ext = -5;
        const LONG rc = creator.CreateFromFile(out, ext, 0, file, kBmpAsIs, kBmpLeft, row.freeDownload,
                                               row.freeNv, 95, 0);
        std::unique_ptr<CPtrBaseBmp> owned(out);
        EXPECT_EQ(rc, row.method ? OPOS_SUCCESS : OPOS_E_FAILURE);
        ASSERT_EQ(out != nullptr, row.method != 0);
        if (out) {
            EXPECT_EQ(out->GetPrintMethod(), row.method);
        }
    }

    // The area holds one image a station: free, held by the number asked (its definition less 3
    // counts free), or held by another.
    flags(0x2A);
    CPtrRegisteredBmpList list;
    LONG size = -1;
    EXPECT_EQ(list.CheckDownloadArea(0, 3, size), 1);
    EXPECT_EQ(size, 0);
    CPtrBaseBmp* out = nullptr;
    LONG ext = 0;
    ASSERT_EQ(creator.CreateDownloadFromFile(out, ext, 0, file, kBmpLeft, kBmpAsIs, 1000, 0), OPOS_SUCCESS);
    ASSERT_NE(out, nullptr);
    CStringEx define;
    out->GetDefineData(define);
    list.StoreBitmap(0, 3, out);
    EXPECT_EQ(list.CheckDownloadArea(0, 3, size), 1);
    EXPECT_EQ(size, static_cast<LONG>(define.size()) - 3);
    EXPECT_EQ(list.CheckDownloadArea(0, 5, size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(list.CheckDownloadArea(1, 5, size), 1);
    // Storing over the number deletes the image held there.
    list.StoreBitmap(0, 3, make<CPtrBmpDownload>().release());
    EXPECT_EQ(list.CheckDownloadArea(0, 3, size), 1);
}

// Defined into devsim's download area and printed from there, each picture is what the raster
// print of its conversion gives.
TEST_F(BitmapDownloadTest, ThePrintedPageIsTheRasterPrintOfThePicture)
{
    // The receipt alone, as on the QV-C47II: no station is selected for the settings.
    values.set[{8544, 1}] = 0;
    values.set[{8513, 2}] = 0;
    struct Row {
        const char* what;
        LONG flags;
        unsigned bits;
        LONG width, height;
    } rows[] = {
        {"1 bit image, width and height not whole bytes", 0x48, 1, 61, 45},
        {"2 raster download graphics", 0x2A, 1, 100, 37},
        {"3 column download graphics", 0x2C, 1, 77, 50},
        {"4 raster download graphics of 16 colours", 0x2A, 4, 40, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        flags(row.flags);
        const std::string file = write("p.bmp", picture(row.bits, row.width, row.height));
        std::unique_ptr<CPtrBmpDownload> b;
        if (row.flags == 0x48)
            b = make<CPtrBmpDownload>();
        else if (row.flags == 0x2C)
            b = make<CPtrBmpColumnGraphicsD>();
        else
            b = make<CPtrBmpRasterGraphicsD>();
        LONG ext = 0;
        ASSERT_EQ(b->LoadWithCapacity(file, kBmpLeft, kBmpAsIs, 65536, ext, 0), OPOS_SUCCESS);
        CStringEx define, print;
        ASSERT_EQ(b->GetDefineData(define), OPOS_SUCCESS);
        ASSERT_EQ(b->MakePrintData(print, kBmpLeft, kBmpRotateNormal, 0), OPOS_SUCCESS);

        // The same converted picture as one GS v 0 raster: its printing dots, or of 16 colours the
        // black ones (the one-ink station's plane).
        CPtrTransBitmap converted = b->Converter();
        std::vector<CStringEx> raster;
        ASSERT_EQ(converted.TransToRaster(raster, 100000, converted.GetBitCount() == 1 ? -1 : 0),
                  OPOS_SUCCESS);
        ASSERT_EQ(raster.size(), 1u);
        const int rowBytes = (static_cast<int>(row.width) + 7) / 8;

        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        auto printer = devsim::Printer::create("QV-C47II", o);
        auto reference = devsim::Printer::create("QV-C47II", o);
        ASSERT_TRUE(printer && reference);
        Bytes in{0x1B, '@'};
        in.insert(in.end(), define.begin(), define.end());
        const std::size_t roomBefore = printer->downloadGraphicsFree();
        in.insert(in.end(), print.begin(), print.end());
        in.insert(in.end(), {0x1D, 'V', 0x00});
        printer->receive(in.data(), in.size());
        EXPECT_EQ(printer->unknownCommands(), 0u) << unknownLines(*printer);
        if (row.flags != 0x48) {
            EXPECT_LT(printer->downloadGraphicsFree(), roomBefore);
        }
        Bytes ref{
            0x1B, '@', 0x1D, 0x76, 0x30, 0x00, static_cast<BYTE>(rowBytes), 0, static_cast<BYTE>(row.height),
            0};
        ref.insert(ref.end(), raster[0].begin(), raster[0].end());
        ref.insert(ref.end(), {0x1D, 'V', 0x00});
        reference->receive(ref.data(), ref.size());
        EXPECT_EQ(reference->unknownCommands(), 0u) << unknownLines(*reference);
        const auto pages = printer->pages(), wanted = reference->pages();
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(wanted.size(), 1u);
        const devsim::Bitmap &page = pages[0].picture, &want = wanted[0].picture;
        ASSERT_EQ(page.width, want.width);
        // The bit image prints whole bytes down: the rows below the picture stay white.
        const int height = std::max(page.height, want.height);
        long wrong = 0, black = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const bool got = y < page.height && page.at(x, y);
                const bool expected = y < want.height && want.at(x, y);
                wrong += got != expected;
                black += expected;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(black, 0);
    }
}

}   // namespace
