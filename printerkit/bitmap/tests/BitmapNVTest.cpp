// The NV bitmaps over the QV-C47II receipt table: the size checks against the free NV memory, the
// define and print data, and the stored-image print sequence.
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/ImgRaster.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace printerkit;
using namespace plat::opos;
using printerkit::testing::bmp;
using Bytes = std::vector<BYTE>;

// The fill byte covers the whole pixel array, row padding included. Colour 0 is black, so fill
// 0x00 is a fully black picture and 0x0F alternates four black and four white pixels.
Bytes oneBit(LONG width, LONG height, BYTE fill)
{
    return bmp(width, height, 1, 0, {0x000000, 0xFFFFFF}, Bytes(ImgRowBytes(width, 1) * height, fill));
}
// Pixel bytes step by 37 modulo 256. As 37 is odd, 256 bytes in a row hold every palette index
// once, so the picture uses the full grey ramp.
Bytes eightBit(LONG width, LONG height)
{
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101;
    Bytes pixels(ImgRowBytes(width, 8) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i * 37);
    return bmp(width, height, 8, 0, palette, pixels);
}

class BitmapNVTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        // NV graphics in raster and column form, one dot a pixel, sizes in dots, NV graphics up to
        // 576 x 400.
        values.set[{stid::Bitmap, 0}] = 0x36;
        values.set[{8007, 0}] = 1;
        values.set[{stid::FunctionFlags, 0}] = 0x03;
        values.set[{8013, -1}] = 1;
        values.set[{stid::GraphicsNVX, 0}] = 576;
        values.set[{stid::GraphicsNVY, 0}] = 400;
    }
    // The stream is a temporary that is destroyed at the end of its statement, so the file is
    // flushed and closed before the path is returned. Binary mode keeps the bytes unchanged.
    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = at(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Objects receive the addresses of the fixture's pointers, not copies of what they point to,
    // so they must not outlive the test.
    template <class T> std::unique_ptr<T> make()
    {
        return std::make_unique<T>(0, &m_propertyPtr, &m_rcmdPtr, &options);
    }
    // Expected data is built with the same command maker that the bitmaps are given. The tests
    // therefore check which commands are sent, their order and their parameters, not the raw bytes
    // behind each id.
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1)
    {
        return m_rcmd.GetCommand(id, 0, p1, p2, p3, p4);
    }

    printerkit::testing::StationValues values;
    printerkit::testing::Options options;
    // Must be declared before m_rcmd, whose initialiser takes this pointer's address.
    CPtrBaseProperty* m_propertyPtr = &values;
    CPtrCommonRcmd m_rcmd{&m_propertyPtr};
    CPtrCommonRcmd* m_rcmdPtr = &m_rcmd;
};

TEST_F(BitmapNVTest, CapacityChecks)
{
    const std::string mono = write("mono.bmp", oneBit(200, 300, 0x00)),
                      grey = write("grey.bmp", eightBit(200, 300));
    // Eight-bit pictures are checked against half the free memory. With 10000 free the limit is
    // 5000, below the 7500 needed; with 15000 it is exactly 7500, which still fits, so the limit
    // itself is allowed.
    struct Row {
        const char* what;   // 300 rows of 25 bytes need 7500 bytes
        std::string file;
        LONG capacity;
        LONG rc, extended;
    } rows[] = {
        {"1 one bit, 10000 free: fits", mono, 10000, OPOS_SUCCESS, 0},
        {"2 one bit, 7499 free: too big", mono, 7499, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
        {"3 eight bits, 10000 free, checked against 5000", grey, 10000, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
        {"4 eight bits, 15000 free: fits", grey, 15000, OPOS_SUCCESS, 0},
        {"5 missing file", at("absent.bmp"), 15000, OPOS_E_NOEXIST, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh object for each row, shared by both passes, so the second pass runs on an object
        // that has already loaded or refused the same file.
        auto b = make<CPtrBmpRasterGraphicsNV>();
        // Twice on one object: the check does not wear the capacity down.
        for (int pass = 0; pass < 2; ++pass) {
            // A start value that no row expects, so the test fails if the call leaves the extended
            // code unwritten, on success as well.
            LONG ext = -5;
            EXPECT_EQ(b->LoadWithKey(row.file, kBmpLeft, kBmpAsIs, row.capacity, 95, ext, 0), row.rc);
            EXPECT_EQ(ext, row.extended);
        }
    }
    // The picture has 300 rows. The 100000 bytes given below are far more than it needs, so only
    // the height limit can cause this refusal.
    values.set[{stid::GraphicsNVY, 0}] = 299;   // taller than the largest NV graphic
    LONG ext = 0;
    EXPECT_EQ(make<CPtrBmpColumnGraphicsNV>()->LoadWithKey(mono, kBmpLeft, kBmpAsIs, 100000, 95, ext, 0),
              OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_TOOBIG);
}

TEST_F(BitmapNVTest, DefineAndPrintData)
{
    const std::string file = write("logo.bmp", oneBit(16, 2, 0x0F));
    for (bool raster : {true, false}) {
        SCOPED_TRACE(raster ? "raster" : "column");
        std::unique_ptr<CPtrBmpNV> b;
        if (raster)
            b = make<CPtrBmpRasterGraphicsNV>();
        else
            b = make<CPtrBmpColumnGraphicsNV>();
        LONG ext = 0;
        ASSERT_EQ(b->LoadWithKey(file, kBmpCenter, kBmpAsIs, 10000, 95, ext, 0), OPOS_SUCCESS);
        // The method tells the two forms apart: 0x32 for raster and 0x34 for column.
        EXPECT_EQ(b->GetPrintMethod(), raster ? 0x32 : 0x34);
        CStringEx define, print;
        ASSERT_EQ(b->GetDefineData(define), OPOS_SUCCESS);
        ASSERT_EQ(b->GetPrintData(print), OPOS_SUCCESS);
        // Only the raster form sends a delete command for the key ahead of its define header; the
        // column form starts with the header itself.
        CStringEx head = raster ? cmd(66, 95) : CStringEx();
        head.Append(cmd(65, 95, 1, 16, 2));
        head.push_back('1');
        // Raster data is 2 rows of 2 bytes, 4 in all. Column data is 16 columns whose 2 dots round
        // up to one byte each, 16 in all.
        const std::size_t planeBytes = raster ? 2 * 2 : 16 * 1;
        ASSERT_EQ(define.size(), head.size() + planeBytes);
        EXPECT_EQ(define.Mid(0, static_cast<int>(head.size())), head);
        // Checksum 1 covers only the image bytes after the header, so neither the key nor the
        // delete command changes it. Index 0 gives back the key and index 2 is 0 here.
        EXPECT_EQ(b->GetChecksum(1), NvChecksum(define.Mid(static_cast<int>(head.size()))));
        EXPECT_EQ(b->GetChecksum(2), 0);
        EXPECT_EQ(b->GetChecksum(0), 95);
        EXPECT_EQ(print, cmd(67, 95));
        // The size is that of the whole BMP file, with its headers and palette, not that of the
        // pixel data.
        EXPECT_EQ(b->GetFileSize(), static_cast<LONG>(oneBit(16, 2, 0x0F).size()));
        FILETIME t{0, 0};
        b->GetFileTime(t);
        EXPECT_NE(t.dwHighDateTime, 0u);
        // Clearing drops the loaded image, after which both the definition and the print data are
        // refused instead of coming out empty.
        b->Clear();
        EXPECT_EQ(b->GetDefineData(define), OPOS_E_ILLEGAL);
        EXPECT_EQ(b->MakePrintData(print, kBmpLeft, kBmpRotateNormal, 0), OPOS_E_ILLEGAL);
    }
}

TEST_F(BitmapNVTest, StoredImagePrintSequence)
{
    const CStringEx print = cmd(67, 95);
    // The object is built from a stored record, with no file loaded: the record's print data goes
    // out as it stands and only the commands around it are worked out.
    NvImageRecord r;
    r.method = kNvMethodRaster;
    r.key = 95;
    r.width = 16;
    r.height = 200;
    r.printData = print;
    values.set[{stid::BaseLine, 0}] = 24;
    // The trailer appears only when the alignment wanted afterwards differs from the stored one,
    // as in row 1; in row 2 both are 100. The quarter turn in row 3 sends neither station nor
    // alignment commands, only a move of 200 - 24 = 176. In row 5 the speed command follows the
    // station command and is reset to 0 last.
    struct Row {
        const char* what;
        LONG alignment, after, rotation, speed;
        CStringEx expected;
    } rows[] = {
        {"1 centred, left after", kBmpCenter, kBmpLeft, kBmpRotateNormal, 0,
         cmd(51) + cmd(24, kBmpCenter) + cmd(25, 0) + print + cmd(24, kBmpLeft) + cmd(25, 0)},
        {"2 offset 100 kept", 100, 100, kBmpRotateNormal, 0,
         cmd(51) + cmd(24, kBmpLeft) + cmd(25, 100) + print},
        {"3 left 90, height 200 over base line 24", kBmpCenter, kBmpLeft, kBmpRotateLeft90, 0,
         cmd(30, 176, 0) + print},
        {"4 half turn is not applied", kBmpLeft, kBmpLeft, kBmpRotate180, 0,
         cmd(51) + cmd(24, kBmpLeft) + cmd(25, 0) + print},
        {"5 print speed around", kBmpLeft, kBmpLeft, kBmpRotateNormal, 2,
         cmd(51) + cmd(114, 2) + cmd(24, kBmpLeft) + cmd(25, 0) + print + cmd(114, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The alignment reaches the object through the record, so it has to be set before
        // construction. The after value is passed to MakePrintData instead.
        r.alignment = row.alignment;
        CPtrBmpRasterGraphicsNV b(r, &m_propertyPtr, &m_rcmdPtr, &options);
        b.SetPrintSpeed(row.speed);
        CStringEx out;
        ASSERT_EQ(b.MakePrintData(out, row.after, row.rotation, 0), OPOS_SUCCESS);
        EXPECT_EQ(out, row.expected);
    }
}

// The factory's NV choice: the class by the station's flags, the free memory the definition must
// stay below, and what follows when it does not.
TEST_F(BitmapNVTest, FactoryNvChoice)
{
    const std::string file = write("logo.bmp", oneBit(16, 2, 0x0F));
    CPtrOptions deviceOptions(u"POSPrinter\\Dev1", &m_propertyPtr);
    CPtrBitmapCreator creator(&m_propertyPtr, &m_rcmdPtr, &deviceOptions);
    // The raster definition: delete (11), define header (17), "1" and 4 bytes.
    const LONG define = 11 + 17 + 1 + 4;
    // With 0x36 the raster form is chosen; 0x34 lacks the 0x02 bit and gives the column form. Too
    // little NV memory is not an error: the call still succeeds with another kind of bitmap.
    struct Row {
        const char* what;
        LONG flags, freeNv;
        LONG rc, method;   // method 0: no object
    } rows[] = {
        {"1 raster NV", 0x36, 10000, OPOS_SUCCESS, 0x32},
        {"2 column NV", 0x34, 10000, OPOS_SUCCESS, 0x34},
        {"3 one byte more than the definition", 0x36, define + 1, OPOS_SUCCESS, 0x32},
        {"4 exactly the definition: not kept, the raster graphics print it", 0x36, define, OPOS_SUCCESS,
         0x22},
        {"5 no free NV memory: the raster graphics", 0x36, 0, OPOS_SUCCESS, 0x22},
        {"6 no NV flag: the line bitmap", 0x01, 10000, OPOS_SUCCESS, kBmpMethodLine},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        values.set[{stid::Bitmap, 0}] = row.flags;
        CPtrBaseBmp* out = nullptr;
        LONG ext = -5;
        EXPECT_EQ(creator.CreateFromFile(out, ext, 0, file, kBmpAsIs, kBmpLeft, 0, row.freeNv, 95, 0),
                  row.rc);
        // Takes ownership before the assertion below, which may leave the test early.
        std::unique_ptr<CPtrBaseBmp> owned(out);
        ASSERT_EQ(out != nullptr, row.method != 0);
        if (out) {
            EXPECT_EQ(out->GetPrintMethod(), row.method);
        }
    }
    // Neither 0x02 nor 0x04 is set, so there is no form to build and the factory gives a null
    // pointer.
    values.set[{stid::Bitmap, 0}] = 0x31;   // NV without raster or column form
    EXPECT_EQ(std::unique_ptr<CPtrBaseBmp>(creator.CreateNVBitmap(0)), nullptr);
}

TEST_F(BitmapNVTest, SharedNvGraphicPrintsItsKeyOnly)
{
    CPtrOptions deviceOptions(u"POSPrinter\\Dev1", &m_propertyPtr);
    CPtrBitmapCreator creator(&m_propertyPtr, &m_rcmdPtr, &deviceOptions);
    // The last two fields are height and then width: they come back below as 100 high and 200
    // wide.
    PTR_SHARING_NVIMAGE record{1, 32, 33, 1, 100, 200};
    CPtrBaseBmp* out = nullptr;
    LONG ext = -5;
    ASSERT_EQ(creator.CreateSharedNV(out, ext, 0, "LOGO.bmp", kBmpCenter, record, 0), OPOS_SUCCESS);
    std::unique_ptr<CPtrBaseBmp> shared(out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(out->GetPrintMethod(), 0x32);   // flags 0x36: raster
    EXPECT_EQ(out->GetPrintWidth(), 200);
    EXPECT_EQ(out->GetPrintHeight(), 100);
    CStringEx define, print;
    // Success with empty data: a shared graphic has nothing to define, and its print data only
    // calls it up by key.
    EXPECT_EQ(out->GetDefineData(define), OPOS_SUCCESS);
    EXPECT_TRUE(define.empty());
    ASSERT_EQ(out->MakePrintData(print, kBmpCenter, kBmpRotateNormal, 0), OPOS_SUCCESS);
    // Stored and following alignment are both centre, so nothing comes after the print command.
    EXPECT_EQ(print, cmd(51) + cmd(24, kBmpCenter) + cmd(25, 0) + cmd(67, 1));
    values.set[{stid::Bitmap, 0}] = 0x01;   // no NV graphics: no object, nothing wrong
    CPtrBaseBmp* none = nullptr;
    // Callers must test the pointer as well as the code, because success can come without an
    // object.
    EXPECT_EQ(creator.CreateSharedNV(none, ext, 0, "LOGO.bmp", kBmpCenter, record, 0), OPOS_SUCCESS);
    EXPECT_EQ(none, nullptr);
}

TEST_F(BitmapNVTest, RegisteredNvBitmapsGoByKey)
{
    NvImageRecord r;
    r.method = kNvMethodRaster;
    r.printData = cmd(67, 5);
    CPtrRegisteredBmpList list;
    // Here the list number and the NV key are the same; the entry stored for station 1 below has
    // number 1 but key 5.
    for (LONG key : {5, 6}) {
        r.key = key;
        list.StoreBitmap(0, key, new CPtrBmpRasterGraphicsNV(r, &m_propertyPtr, &m_rcmdPtr, &options));
    }
    r.key = 5;
    list.StoreBitmap(1, 1, new CPtrBmpColumnGraphicsNV(r, &m_propertyPtr, &m_rcmdPtr, &options));
    // Not an NV bitmap, so it must outlast both removals, including the one for all keys.
    list.StoreBitmap(0, 7, new CPtrBmpLine(0, &m_propertyPtr, &m_rcmdPtr, &options));
    // Removal matches the NV key on every station, not the list number. That is why number 1 on
    // station 1 goes too, while key 6 stays.
    list.RemoveNVBitmaps(5);
    EXPECT_EQ(list.GetBitmap(0, 5), nullptr);
    EXPECT_EQ(list.GetBitmap(1, 1), nullptr);
    EXPECT_NE(list.GetBitmap(0, 6), nullptr);
    // The value -1 removes the NV bitmaps whatever their key.
    list.RemoveNVBitmaps(-1);
    EXPECT_EQ(list.GetBitmap(0, 6), nullptr);
    EXPECT_NE(list.GetBitmap(0, 7), nullptr);
    // Starts at -1 so that the 0 checked below must have been written by the call.
    LONG size = -1;
    EXPECT_EQ(list.CheckDownloadArea(0, 3, size), 1);   // no downloaded bitmap
    EXPECT_EQ(size, 0);
}

}   // namespace
