// This service's NV graphics bitmaps and their list on a receipt station whose values the test
// sets: the size checks against the free NV memory, the planes by the colour options, the
// definition and print command of a key, the plane rows of a picture whose rows are not 16-byte
// multiples, the checksum, the framing of the stored image; and the NV information: its file
// (record table, rights, every length field checked), the check levels, the key list comparison
// and the free keys.
#include "posprinterlegacy/graphics/CPtrBmpNVGraphics.h"
#include "posprinterlegacy/graphics/CPtrNVInfo.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"

#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posshared/COposRegistry.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/ImgLoad.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <utime.h>

namespace pid = printerkit::pid;

namespace stid = printerkit::stid;

namespace {

using namespace posprinterlegacy;
using namespace plat::opos;
using printerkit::testing::bmp;
using Bytes = std::vector<BYTE>;

// Passed as the width, it keeps one dot for each pixel, so the sizes the tests expect are the
// pixel sizes of the pictures.
constexpr LONG kAsIs = -11;
const std::u16string kDevice = u"POSPrinter\\Nv1";

// Global and changeable, so that a test can write a list on one day and read it on another. SetUp
// does not reset it, so a test that changes it has to put this date back.
printerkit::NviDate g_today{2026, 12, 31};
printerkit::NviDate today() { return g_today; }

// Index 1 is black: a set bit is a dot. Rows are given top first.
Bytes mono(LONG width, const std::vector<Bytes>& topFirst)
{
    // The padded row size of a BMP, a multiple of 4 bytes: 20 dots need 3 bytes and take 4, 512
    // dots take exactly 64.
    const std::size_t rowBytes = printerkit::ImgRowBytes(static_cast<std::size_t>(width), 1);
    Bytes pixels;
    // A BMP with a positive height stores its bottom row first, so the rows are added from last to
    // first.
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
        Bytes row = *it;
        // Zeros fill both the padding and the dots a short row leaves out: {0x80} at width 512 is
        // one black dot and 511 white ones.
        row.resize(rowBytes, 0);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return bmp(width, static_cast<std::int32_t>(topFirst.size()), 1, 0, {0xFFFFFF, 0x000000}, pixels);
}
// 8 bits a pixel: white, black and red (palette 0, 1, 2), the left half black, the right red.
Bytes eightBit(LONG width, LONG height)
{
    const std::size_t rowBytes = printerkit::ImgRowBytes(static_cast<std::size_t>(width), 8);
    // Zero is the white entry of the palette, so the padding stays white. All rows are alike, so
    // the bottom-up order of a BMP makes no difference here.
    Bytes pixels(rowBytes * static_cast<std::size_t>(height), 0);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * rowBytes + x] = x < width / 2 ? 1 : 2;
    return bmp(width, height, 8, 0, {0xFFFFFF, 0x000000, 0xFF0000}, pixels);
}

// Gives each test a station made of plain value tables, and helpers that load pictures and set up
// the NV information's file. The objects under test receive the addresses of m_propertyPtr,
// m_rcmdPtr and options, so they must not outlive the fixture. Tests change values and options
// directly, before they make or load the object that is to see the change.
class LegacyNvTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        printerkit::SetNviDateSource(&today);
        // One dot a pixel at 203 x 203, a 512-dot line, raster NV graphics up to 1024 x 512 dots,
        // NV memory, the page-mode area 512 x 800, letter quality, two colours.
        for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY, stid::DBmpQualityDpiX,
                        stid::DBmpQualityDpiY, stid::DBmpSpeedDpiX, stid::DBmpSpeedDpiY})
            values.set[{id, 0}] = 203;
        values.set[{stid::LineWidthMax, 0}] = 512;
        // 0x32 goes with the raster class. Tests that make the column class set 0x34 first.
        values.set[{stid::Bitmap, 0}] = 0x32;
        values.set[{stid::GraphicsNVX, 0}] = 1024;
        values.set[{stid::GraphicsNVY, 0}] = 512;
        values.set[{stid::FunctionFlags, 0}] = 0x03;
        values.set[{stid::BaseLine, 0}] = 0;
        values.set[{stid::PrintAreaWidth, 0}] = 512;
        values.set[{stid::PrintAreaHeight, 0}] = 800;
        values.set[{8007, 0}] = 1;
        values.set[{8015, 0}] = 1;
        // The two-colour switch: PlanesByTheColourOptions sets it to 0 for a one-colour station.
        values.set[{8515, 0}] = 1;
        values.set[{8013, -1}] = 1;
        values.set[{pid::NvGraphics, -1}] = 1;
        m_rcmd = std::make_unique<CPtrCommonRcmd>(&m_propertyPtr);
        m_rcmdPtr = m_rcmd.get();
    }
    void TearDown() override
    {
        // The date source is set for the whole process and not for one object, so it is taken back
        // after each test.
        printerkit::SetNviDateSource(nullptr);
        MachineRootTest::TearDown();
    }
    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = at(name);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    template <class T = CPtrBmpRasterGraphicsNV> std::unique_ptr<T> make()
    {
        return std::make_unique<T>(0, &m_propertyPtr, &m_rcmdPtr, &options);
    }
    // Expected bytes come from the same command builder the images use. Comparisons with cmd()
    // therefore prove which commands are sent, with which parameters and in which order, but not
    // the bytes inside a command. Parameters that are not given stay -1.
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1)
    {
        return m_rcmd->GetCommand(id, 0, p1, p2, p3, p4);
    }
    // A picture loaded as an NV image with plenty of free memory.
    template <class T = CPtrBmpRasterGraphicsNV>
    std::unique_ptr<T> loaded(const std::string& path, LONG key, LONG alignment = -2, LONG speed = 0)
    {
        auto b = make<T>();
        // Starts at a value no load is expected to leave, so the check for 0 shows that the load
        // itself wrote it.
        LONG ext = -1;
        // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void.
        // After a failed load the test goes on with the returned object.
        EXPECT_EQ(b->LoadFileNV(path, alignment, kAsIs, 1 << 20, key, ext, speed), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        return b;
    }
    // The NV information's file in <root>/Temp/NV, for the device name given.
    void keepFile(const char* deviceName = "QV-C47II")
    {
        options.values[13] = 1;
        m_folder = at("Temp/NV");
        // Rights for the owner only. ABadFileIsAnEmptyList widens them to 0777 and expects the
        // file to be ignored.
        ASSERT_TRUE(plat::createDirectories(m_folder, 0700));
        posshared::COposRegistry kit;
        ASSERT_EQ(kit.Open(HKEY_LOCAL_MACHINE, "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", nullptr, 1), 0);
        ASSERT_EQ(kit.SetString("TemporaryDir", at("Temp").c_str()), 0);
        ASSERT_EQ(kit.SetString("NVInfo", "NV"), 0);
        posshared::COposRegistry device;
        ASSERT_EQ(device.OpenKey("\\ServiceOPOS\\POSPrinter", "Nv1", 1), 0);
        ASSERT_EQ(device.SetString("DeviceName", deviceName), 0);
    }
    // The name is fixed and does not follow keepFile's argument, so it is the right path only for
    // the default device name.
    std::string nvi() const { return plat::joinPath(m_folder, "QV-C47II.nvi"); }
    std::unique_ptr<CPtrNVInfo> info()
    {
        // A new object on each call, so the images it lists must come from the file and not from
        // an earlier list.
        return std::make_unique<CPtrNVInfo>(kDevice, &m_propertyPtr, &m_rcmdPtr, &options);
    }

    printerkit::testing::StationValues values;
    printerkit::testing::Options options;
    printerkit::CPtrBaseProperty* m_propertyPtr = &values;
    std::unique_ptr<CPtrCommonRcmd> m_rcmd;
    // The raw view of m_rcmd, in the base type whose address the images and the list are given.
    // SetUp fills it.
    printerkit::CPtrCommonRcmd* m_rcmdPtr = nullptr;
    std::string m_folder;
};

TEST_F(LegacyNvTest, SizeChecksAgainstTheFreeMemory)
{
    // As raster, 512 dots are 64 bytes a row, so 100 rows need 6400. As columns, 100 rows round up
    // to 13 bytes a column, so 512 columns need 6656, and the 6400 that suffice for raster are too
    // few.
    const std::string mono512 = write("m.bmp", mono(512, std::vector<Bytes>(100, Bytes{0x80})));
    // With 8 bits a pixel only half of the free memory counts: 12800 leaves the needed 6400, while
    // 12799 leaves 6399.
    const std::string eight512 = write("e.bmp", eightBit(512, 100));
    // 16 x 600 dots are just 1200 bytes, and the row offers 1 MB. Only the height limit of 512 can
    // refuse this picture.
    const std::string tall = write("t.bmp", mono(16, std::vector<Bytes>(600, Bytes{0x80})));
    struct Row {
        const char* what;
        bool column;
        std::string file;
        LONG free, rc, ext;
    } rows[] = {
        {"raster 512 x 100 needs 100 x 64", false, mono512, 6400, OPOS_SUCCESS, 0},
        {"raster one byte short", false, mono512, 6399, OPOS_E_EXTENDED, 206},
        {"column 512 x 100 needs 512 x 13", true, mono512, 6400, OPOS_E_EXTENDED, 206},
        {"column with 6656", true, mono512, 6656, OPOS_SUCCESS, 0},
        {"8 bits: the free memory halved", false, eight512, 12800, OPOS_SUCCESS, 0},
        {"8 bits, halved below", false, eight512, 12799, OPOS_E_EXTENDED, 206},
        {"taller than 0x4001B", false, tall, 1 << 20, OPOS_E_EXTENDED, 206},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::unique_ptr<CPtrBmpNV> b;
        if (r.column) {
            // Set before the object is made, and set again in the other branch, because the rows
            // share one station.
            values.set[{stid::Bitmap, 0}] = 0x34;
            b = make<CPtrBmpColumnGraphicsNV>();
        } else {
            values.set[{stid::Bitmap, 0}] = 0x32;
            b = make<CPtrBmpRasterGraphicsNV>();
        }
        LONG ext = -1;
        EXPECT_EQ(b->LoadFileNV(r.file, -2, kAsIs, r.free, 7, ext, 0), r.rc);
        EXPECT_EQ(ext, r.ext);
        CStringEx define;
        // A refused load must leave nothing to send: asking for the definition is then illegal and
        // does not return part of one.
        EXPECT_EQ(b->GetStoredData(define), r.rc == OPOS_SUCCESS ? OPOS_SUCCESS : OPOS_E_ILLEGAL);
    }
    LONG ext = -1;
    EXPECT_EQ(make()->LoadFileNV(at("none.bmp"), -2, kAsIs, 6400, 7, ext, 0), OPOS_E_NOEXIST);
}

// The raster definition deletes the key first; the rows of a 20-dot picture are its 4-byte BMP
// rows cut to 3 bytes, not 16-byte units of the file.
TEST_F(LegacyNvTest, DefinitionOfKey95AndItsPlaneRows)
{
    // The third byte of each row holds only four dots. Its low four bits are 0, so the bytes can
    // be compared with the plane unchanged.
    const std::vector<Bytes> rows = {{0xF0, 0x0F, 0x30}, {0xAA, 0x55, 0xF0}, {0x01, 0x02, 0x30}};
    const std::string path = write("k.bmp", mono(20, rows));
    auto raster = loaded(path, 95);
    CStringEx plane;
    for (const Bytes& r : rows) plane.insert(plane.end(), r.begin(), r.end());
    // The delete command for the key, then the definition with key, number of planes, width and
    // height, then for the one plane its colour number '1' and 3 x 3 bytes.
    CStringEx expected = cmd(67, 95) + cmd(66, 95, 1, 20, 3);
    expected.push_back('1');
    expected.Append(plane);
    CStringEx define, print;
    ASSERT_EQ(raster->GetStoredData(define), OPOS_SUCCESS);
    EXPECT_EQ(define, expected);
    ASSERT_EQ(raster->GetNvData(print), OPOS_SUCCESS);
    EXPECT_EQ(print, cmd(68, 95));
    // A key travels as two bytes, 32 plus its quotient and 32 plus its remainder by 94. Key 95
    // gives 33 and 33, so both digits are non-zero and are seen to be used.
    EXPECT_EQ(print[7], 32 + 95 / 94);
    EXPECT_EQ(print[8], 32 + 95 % 94);
    EXPECT_EQ(raster->GetChecksum(1), printerkit::NvChecksum(plane));
    // There is no second plane, so its checksum stays 0.
    EXPECT_EQ(raster->GetChecksum(2), 0);

    values.set[{stid::Bitmap, 0}] = 0x34;
    auto column = loaded<CPtrBmpColumnGraphicsNV>(path, 95);
    ASSERT_EQ(column->GetStoredData(define), OPOS_SUCCESS);
    // The column definition starts directly with the define command, without the delete command
    // that goes before the raster one.
    const CStringEx header = cmd(66, 95, 1, 20, 3);
    // Fatal, because the index into define at the end of the test relies on this length.
    ASSERT_GE(define.size(), header.size() + 1 + 20);
    EXPECT_EQ(define.Mid(0, static_cast<int>(header.size())), header);
    EXPECT_EQ(define.size(), header.size() + 1 + 20u);   // 20 columns of one byte
    // Column 0 holds the top three rows' first bits: 1, 1, 0.
    EXPECT_EQ(define[header.size() + 1], 0xC0);
}

TEST_F(LegacyNvTest, PlanesByTheColourOptions)
{
    const std::string colour = write("c.bmp", eightBit(16, 4));
    // All dots are set, so the picture has a single ink whatever the colour options say.
    const std::string twoTone = write("m.bmp", mono(16, std::vector<Bytes>(4, Bytes{0xFF, 0xFF})));
    struct Row {
        const char* what;
        bool column;
        std::string file;
        LONG primary, secondary, twoColours, planes;
    } rows[] = {
        {"second colour none", false, colour, 0, 0xFFFFFF, 1, 1},
        {"an unknown second colour is red", false, colour, 0, 0x123456, 1, 2},
        {"red on a one-colour station", false, colour, 0, 0x0000FF, 0, 1},
        {"column, red second", true, colour, 0, 0x0000FF, 1, 2},
        {"column on a one-colour station: the load makes it two-tone", true, colour, 0, 0x0000FF, 0, 1},
        {"an unknown first colour is black, equal to the second", false, colour, 0x123456, 0, 1, 1},
        {"a two-tone picture has one ink", false, twoTone, 0, 0x0000FF, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Options 16 and 17 are the first and second colour, with red in the low byte: red is
        // 0x0000FF here but 0xFF0000 in the palette given to bmp.
        options.values[16] = r.primary;
        options.values[17] = r.secondary;
        // Has to be set before the load, which already decides whether the picture becomes
        // two-tone.
        values.set[{8515, 0}] = r.twoColours;
        values.set[{stid::Bitmap, 0}] = r.column ? 0x34 : 0x32;
        std::unique_ptr<CPtrBmpNV> b;
        if (r.column)
            b = loaded<CPtrBmpColumnGraphicsNV>(r.file, 3);
        else
            b = loaded(r.file, 3);
        CStringEx define;
        ASSERT_EQ(b->GetStoredData(define), OPOS_SUCCESS);
        // The number of planes is a parameter of the define command, so a wrong choice of colours
        // shows up here as well as in the total length.
        const CStringEx head = (r.column ? CStringEx() : cmd(67, 3)) + cmd(66, 3, r.planes, 16, 4);
        EXPECT_EQ(define.Mid(0, static_cast<int>(head.size())), head);
        const std::size_t plane = r.column ? 16 : 8;   // 16 columns of 1 byte, 4 rows of 2 bytes
        // Each plane is one colour byte and its data: two raster planes are 2 x (1 + 8) = 18 bytes
        // after the head.
        EXPECT_EQ(define.size(), head.size() + static_cast<std::size_t>(r.planes) * (1 + plane));
        // With two planes the second needs a checksum other than 0. With one plane this line
        // checks nothing.
        EXPECT_EQ(b->GetChecksum(2) != 0 || r.planes == 1, true);
    }
}

TEST_F(LegacyNvTest, StoreChecksumReducesAsItGrows)
{
    // No picture is loaded: the checksum is worked out from the bytes handed over alone.
    auto b = make();
    // 256 times the weights 0..255: 256 x 32640 = 8355840, 9 modulo 253.
    b->StoreChecksum(CStringEx(char(1), 65536), 1);
    EXPECT_EQ(b->GetChecksum(1), 9);
    b->StoreChecksum(CStringEx(char(1), 65535), 2);
    // One byte less drops the last weight, 255, from the sum: 8355585 modulo 253 is 7.
    EXPECT_EQ(b->GetChecksum(2), (256 * 32640 - 255) % 253);
    b->StoreChecksum(CStringEx(char(1), 4), 3);
    // Plane number 3 must be ignored: the sum of plane 1 stays as it was and nothing is kept under
    // 3.
    EXPECT_EQ(b->GetChecksum(1), 9);
    EXPECT_EQ(b->GetChecksum(3), 0);
}

TEST_F(LegacyNvTest, FramingOfTheStoredImage)
{
    const std::string path = write("f.bmp", mono(20, std::vector<Bytes>(3, Bytes{0x80})));
    // Every expected output holds this print command, and the rows differ in what goes round it.
    // When the picture is centred and stays centred, nothing follows the print. Position 20 is
    // sent as left alignment with an offset of 20, and the offset is set back to 0 afterwards. A
    // speed is set before the alignment and returned to 0 after the print.
    const CStringEx print = cmd(68, 5);
    struct Row {
        const char* what;
        LONG alignment, speed, after, rotation, pageMode;
        CStringEx expected;
    } rows[] = {
        {"centred, centred after", -2, 0, -2, 1, 0, cmd(52) + cmd(25, -2) + cmd(26, 0) + print},
        {"position 20, left after", 20, 0, -1, 1, 0,
         cmd(52) + cmd(25, -1) + cmd(26, 20) + print + cmd(25, -1) + cmd(26, 0)},
        {"speed 2", -3, 2, -3, 1, 0, cmd(52) + cmd(115, 2) + cmd(25, -3) + cmd(26, 0) + print + cmd(115, 0)},
        {"upside down prints as defined", -2, 0, -2, 259, 0, cmd(52) + cmd(25, -2) + cmd(26, 0) + print},
        {"sideways: the feed, then the print", -2, 0, -2, 257, 0, cmd(31, 3, 0) + print},
        {"page, centred, direction 1", -2, 0, -1, 1, 1, cmd(31, 3, 1) + cmd(46, (512 - 20) / 2) + print},
        {"page, given position, direction 2", -1, 0, 40, 2, 1, cmd(31, 3, 0) + cmd(46, 40) + print},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto b = loaded(path, 5, r.alignment, r.speed);
        CStringEx out;
        // In page mode the rotation argument carries the page direction. The second argument,
        // otherwise the alignment to restore, carries the position when the picture is not
        // centred: 40 in the last row. Centred, the position is (512 - 20) / 2 = 246.
        ASSERT_EQ(b->MakePrintData(out, r.after, r.rotation, r.pageMode), OPOS_SUCCESS);
        EXPECT_EQ(out, r.expected);
    }
    CStringEx out;
    // An object without a loaded picture must refuse and leave the output empty, so that a caller
    // cannot send half a frame.
    EXPECT_EQ(make()->MakePrintData(out, -2, 1, 0), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
}

// The file: header and one record of 60 bytes and its three strings, 0600, read back by a new
// list; the last image removed removes the file.
TEST_F(LegacyNvTest, TheFileKeepsTheListAcrossObjects)
{
    keepFile();
    const std::string path = write("logo.bmp", mono(20, std::vector<Bytes>(3, Bytes{0x80})));
    CStringEx define, print;
    {
        auto list = info();
        ASSERT_FALSE(list->FilePath().empty());
        auto image = loaded(path, 95);
        // Both strings are taken before release(), which hands the image to the list and leaves
        // this pointer null.
        image->GetStoredData(define);
        image->GetNvData(print);
        list->AddImage(image.release());
        // The result is a position in the list and not a key: 0 for the first image, -1 for a key
        // that is not there.
        EXPECT_EQ(list->FindByKey(95), 0);
        EXPECT_EQ(list->FindByKey(96), -1);
    }
    struct stat st {};
    ASSERT_EQ(::stat(nvi().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // 6 bytes of header, 60 fixed bytes for the record, then the source path, the definition and
    // the print command at their exact lengths.
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), 6 + 60 + path.size() + define.size() + print.size());
    auto again = info();
    ASSERT_EQ(again->GetImageCount(), 1);
    // Still owned by the list: do not delete it, and do not use it once its key has been removed.
    CPtrBmpNV* image = again->GetImage(0);
    EXPECT_EQ(image->GetKeyCode(), 95);
    EXPECT_EQ(image->GetFileName(), path);
    CStringEx d, p;
    EXPECT_EQ(image->GetStoredData(d), OPOS_SUCCESS);
    EXPECT_EQ(image->GetNvData(p), OPOS_SUCCESS);
    EXPECT_EQ(d, define);
    EXPECT_EQ(p, print);
    EXPECT_EQ(again->GetImage(1), nullptr);
    // Removing a key that is not listed changes nothing.
    again->RemoveImages(94);
    EXPECT_EQ(again->GetImageCount(), 1);
    again->RemoveImages(95);
    EXPECT_EQ(again->GetImageCount(), 0);
    EXPECT_FALSE(plat::fileExists(nvi()));
}

// A file is only trusted whole: any length field that runs past its end, a record cut short or a
// record that is not what this service builds leaves the list empty.
TEST_F(LegacyNvTest, ABadFileIsAnEmptyList)
{
    keepFile();
    const std::string path = write("logo.bmp", mono(20, std::vector<Bytes>(3, Bytes{0x80})));
    auto image = loaded(path, 95);
    const printerkit::NvImageRecord record = image->Record();
    const std::string good = printerkit::SerialiseNvi(g_today, {record}, kNviFormat);
    // Offsets of the three length fields. The name's is at 6 + 8 = 14; 4 bytes, the name and 40
    // fixed bytes further on is the definition's; 4 bytes and the definition further on is the
    // print command's. 8 + 4 + 40 + 4 + 4 gives the 60 fixed bytes of a record.
    const std::size_t nameAt = 6 + 8, defineAt = nameAt + 4 + path.size() + 40;
    const std::size_t printAt = defineAt + 4 + record.defineData.size();
    auto withLength = [&](std::size_t at, std::uint32_t n) {
        std::string s = good;
        // Overwrites the field with its low byte first, so 12 becomes 0C 00 00 00. Only this field
        // changes, so the rest of the file cannot be what the row fails on.
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return s;
    };
    printerkit::NvImageRecord otherKey = record;
    // The definition still names key 95 while the print command names 96: lengths are right, but
    // the two do not belong together.
    otherKey.printData = cmd(68, 96);
    printerkit::NvImageRecord unknown = record;
    // Placed between two good records, it shows that reading stops there: the record before it is
    // kept, the one after it is not reached, so one image remains.
    unknown.method = 0x08;
    struct Row {
        const char* what;
        std::string bytes;
        LONG images;
    } rows[] = {
        {"as written", good, 1},
        {"name length past the end", withLength(nameAt, 0x7FFFFFF0), 0},
        {"define length past the end", withLength(defineAt, static_cast<std::uint32_t>(good.size())), 0},
        {"print length past the end", withLength(printAt, 12), 0},
        {"cut inside the record", good.substr(0, good.size() - 3), 0},
        {"header only", good.substr(0, 6), 0},
        {"shorter than the header", good.substr(0, 4), 0},
        {"print command of another key", printerkit::SerialiseNvi(g_today, {otherKey}, kNviFormat), 0},
        {"the kit's table with a number", printerkit::SerialiseNvi(g_today, {record}), 0},
        {"an unknown kind ends the list", printerkit::SerialiseNvi(g_today, {record, unknown, record}, kNviFormat), 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(plat::writeFileAtomic(nvi(), r.bytes, 0600));
        EXPECT_EQ(info()->GetImageCount(), r.images);
    }
    // Not used: a folder others may write into, a device name that is no plain name.
    ASSERT_TRUE(plat::writeFileAtomic(nvi(), good, 0600));
    ASSERT_EQ(::chmod(m_folder.c_str(), 0777), 0);
    EXPECT_TRUE(info()->FilePath().empty());
    EXPECT_EQ(info()->GetImageCount(), 0);
    // Put back, so that the next case can only fail because of the device name.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0700), 0);
    // Joined to the folder, this name would lead out of it.
    keepFile("../QV-C47II");
    EXPECT_TRUE(info()->FilePath().empty());
    options.values[13] = 0;
    keepFile();
    // Cleared after keepFile, which switches it on. Folder and device name are valid again, so the
    // option alone accounts for the empty path.
    options.values[13] = 0;
    EXPECT_TRUE(info()->FilePath().empty());
}

// Levels 1, 2 and 3 compare more and more of the source file; a file written on another day is
// not trusted at level 3.
TEST_F(LegacyNvTest, CheckLevelsFindTheStoredImage)
{
    keepFile();
    const std::vector<Bytes> rows(3, Bytes{0x80});
    const std::string path = write("logo.bmp", mono(20, rows));
    struct Row {
        const char* what;
        LONG level;
        int change;   // 0 none, 1 a longer file, 2 a new time only, 3 yesterday's list
        bool found;
    } table[] = {
        {"level 1, unchanged", 1, 0, true},
        {"level 1, longer file", 1, 1, true},
        {"level 2, longer file", 2, 1, false},
        {"level 2, new time", 2, 2, true},
        {"level 3, new time", 3, 2, false},
        {"level 3, unchanged", 3, 0, true},
        {"level 3, yesterday's list", 3, 3, false},
        {"level 2, yesterday's list", 2, 3, true},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.what);
        // Without this the list of the previous row would still hold an image that could be found.
        plat::removeFile(nvi());
        write("logo.bmp", mono(20, rows));
        // A fixed file time, so that only the rows meant to change it do so, however long the test
        // runs.
        struct utimbuf then {1700000000, 1700000000};
        ASSERT_EQ(::utime(path.c_str(), &then), 0);
        options.values[25] = r.level;
        // The earlier day holds only while the list is written. It is put back before the list is
        // read, which makes that list yesterday's.
        if (r.change == 3) g_today = {2026, 12, 30};
        info()->AddImage(loaded(path, 11).release());
        g_today = {2026, 12, 31};
        if (r.change == 1) {
            // One byte more with the old time set again: only the size differs. Level 1 still
            // finds the image, so it does not compare the size, while level 2 does.
            Bytes longer = mono(20, rows);
            longer.push_back(0);
            write("logo.bmp", longer);
            ASSERT_EQ(::utime(path.c_str(), &then), 0);
        }
        if (r.change == 2) {
            // Same bytes, 100 seconds later: level 2 still finds the image and level 3 does not.
            struct utimbuf later {1700000100, 1700000100};
            ASSERT_EQ(::utime(path.c_str(), &later), 0);
        }
        auto list = info();
        // Key and speed differ from the stored image on purpose. The found image keeps the stored
        // key 11, under which the printer holds it, and takes over the wanted speed 3.
        auto wanted = loaded(path, 12, -2, 3);
        // The caller owns the image returned here, unlike the one from GetImage.
        std::unique_ptr<CPtrBmpNV> found(list->FindRegistered(wanted.get()));
        EXPECT_EQ(found != nullptr, r.found);
        if (found) {
            EXPECT_EQ(found->GetKeyCode(), 11);
            EXPECT_EQ(found->GetPrintSpeed(), 3);
            EXPECT_EQ(found->GetKind(), kKindRasterGraphicsNV);
        }
    }
    // Another alignment is another image.
    auto list = info();
    // The last row left level 2 and a list that is accepted at that level, so the alignment is
    // what prevents a match.
    auto left = loaded(path, 12, -1);
    EXPECT_EQ(std::unique_ptr<CPtrBmpNV>(list->FindRegistered(left.get())), nullptr);
}

TEST_F(LegacyNvTest, KeyListAgainstTheListedKeys)
{
    keepFile();
    const std::string path = write("logo.bmp", mono(20, std::vector<Bytes>(3, Bytes{0x80})));
    auto list = info();
    list->AddImage(loaded(path, 0).release());
    list->AddImage(loaded(path, 95).release());
    // Writes keys as the two-byte pairs of a key list: 95 becomes 33, 33 and the highest key,
    // 8836, becomes 126, 32.
    auto pairs = [](std::initializer_list<LONG> keys) {
        CStringEx text;
        for (LONG k : keys) {
            text.push_back(static_cast<BYTE>(32 + k / 94));
            text.push_back(static_cast<BYTE>(32 + k % 94));
        }
        return text;
    };
    struct Row {
        const char* what;
        CStringEx text;
        LONG result;
    } rows[] = {
        {"the listed keys", pairs({0, 95}), 0},
        {"n - 1 keys", pairs({0}), -1},
        {"another first key", pairs({1, 95}), -1},
        {"one more: its number", pairs({0, 95, 8836}), 8836},
        {"two more", pairs({0, 95, 7, 8}), -1},
        {"nothing", CStringEx(), -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // 0 means the same keys in the same order, and a key number means exactly that one was
        // added at the end. Any other difference is -1.
        EXPECT_EQ(list->MatchKeyCodes(r.text), r.result);
    }
    // Repeated because one draw could miss a listed key by chance. The draws from a nearly full
    // set below give a definite answer.
    for (int i = 0; i < 20; ++i) {
        const LONG key = list->NewKeyCode();
        EXPECT_GE(key, 0);
        EXPECT_LE(key, 8836);
        EXPECT_NE(key, 0);
        EXPECT_NE(key, 95);
    }
    std::set<LONG> used;
    for (LONG k = 0; k <= 8836; ++k) used.insert(k);
    // With all 8837 keys in use there is nothing to draw, which has to end in -1 and not in an
    // endless search.
    EXPECT_EQ(printerkit::DrawFreeNvKey(used), -1);
    used.erase(4711);
    // With a single gap, the draw has to find it.
    EXPECT_EQ(printerkit::DrawFreeNvKey(used), 4711);
}

}   // namespace
