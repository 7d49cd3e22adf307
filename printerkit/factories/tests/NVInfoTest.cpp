// The NV image bookkeeping: the .nvi file as written and read back, its edge cases, the checks
// every record passes, the safe location, two objects sharing one file, the sharing table, keys
// and the search for an image already stored; and the NV bitmaps' checksum.
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "posshared/COposRegistry.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

namespace {

using namespace printerkit;
using Bytes = std::vector<BYTE>;

// An object opened with kDevice reads the DeviceName that configure stores under Dev1 of this key,
// so both constants have to name the same device.
constexpr const char* kDeviceKey = "\\ServiceOPOS\\POSPrinter";
const std::u16string kDevice = u"POSPrinter\\Dev1";

// The date the NV code takes for today, handed over by the function below. ReadingRules moves it
// forward so that a file just written counts as yesterday's.
NviDate g_today{2026, 12, 19};
NviDate today() { return g_today; }

// Answers option 2002 with the text of the sharing table and other string options with an empty
// text, so a test that leaves keycodes alone works without a table.
class NvOptions : public printerkit::testing::Options {
public:
    std::u16string keycodes;
    LONG GetOptionString(LONG id, std::u16string& text) override
    {
        text = id == 2002 ? keycodes : u"";
        return 0;
    }
};

CStringEx bytes(std::initializer_list<int> list)
{
    CStringEx out;
    for (int b : list) out.push_back(static_cast<BYTE>(b));
    return out;
}

// Sets up the folder Temp/NV, the settings that lead to it and a fixed date. The printer side is
// made of plain values and options, which the tests change before they call open().
class NVInfoTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        SetNviDateSource(&today);
        g_today = {2026, 12, 19};
        for (LONG s = 0; s <= 2; ++s) m_values.set[{stid::Bitmap, s}] = 0x36;
        // Option 13 switches the NV bookkeeping on. With 0 the file is neither read nor removed,
        // as WithoutTheNvOptionNothingIsKept shows.
        m_options.values[13] = 1;
        m_folder = at("Temp/NV");
        // Rights for the owner alone matter here: a folder that everyone may write to is refused,
        // and the tests on the file would then find no image.
        ASSERT_TRUE(plat::createDirectories(m_folder, 0700));
        configure(at("Temp"), "NV", "QV-C47II");
    }
    void TearDown() override
    {
        // The date source is a pointer to a function outside the fixture. Left set, it would go on
        // giving the fixed date to later tests in the same program.
        SetNviDateSource(nullptr);
        MachineRootTest::TearDown();
    }
    // The three settings make up the path of the file: "Temp", "NV" and "QV-C47II" give
    // Temp/NV/QV-C47II.nvi. They count for objects opened afterwards.
    void configure(const std::string& temporaryDir, const char* nvInfo, const char* deviceName)
    {
        posshared::COposRegistry kit;
        ASSERT_EQ(kit.Open(HKEY_LOCAL_MACHINE, "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", nullptr, 1), 0);
        ASSERT_EQ(kit.SetString("TemporaryDir", temporaryDir.c_str()), 0);
        ASSERT_EQ(kit.SetString("NVInfo", nvInfo), 0);
        posshared::COposRegistry device;
        ASSERT_EQ(device.OpenKey(kDeviceKey, "Dev1", 1), 0);
        ASSERT_EQ(device.SetString("DeviceName", deviceName), 0);
    }
    std::string file() const { return plat::joinPath(m_folder, "QV-C47II.nvi"); }
    // Building the object reads the file, and destroying it can remove the file, so where that
    // matters a test ends its life with reset() or a block before looking at the disk.
    std::unique_ptr<CPtrNVInfo> open()
    {
        return std::make_unique<CPtrNVInfo>(kDevice, &m_property, &m_rcmdPtr, &m_options);
    }

    // A record as the NV bitmaps build it: planes of the pattern given, checksums of them.
    NvImageRecord record(LONG method, LONG station, LONG key, LONG width, LONG height, LONG planes,
                         const std::string& name = "logo.bmp", LONG alignment = -2)
    {
        NvImageRecord r;
        r.method = method;
        r.station = station;
        r.key = key;
        r.width = width;
        r.height = height;
        r.fileName = name;
        r.alignment = alignment;
        r.bitmapNumber = 1;
        r.fileSize = 1234;
        r.fileTime = {0x11223344, 0x01D00000};
        const bool raster = method == kNvMethodRaster;
        // The bytes of one plane. A raster row is padded to whole bytes, so 16 x 2 dots take 2 * 2
        // = 4; a column graphic pads its columns instead, so 20 x 10 dots take 2 * 20 = 40.
        const std::size_t size =
            raster ? std::size_t((width + 7) / 8) * height : std::size_t((height + 7) / 8) * width;
        // A raster record carries the 66 command in front of the 65 command; a column record
        // starts with the 65 command.
        if (raster) r.defineData = m_rcmd.GetCommand(66, station, key);
        r.defineData.Append(m_rcmd.GetCommand(65, station, key, planes, width, height));
        for (LONG p = 1; p <= planes; ++p) {
            // The checksum covers the plane without the digit stored before it. For 16 x 2 dots
            // plane 1 holds 1, 8, 15, 22, which gives 0*1 + 1*8 + 2*15 + 3*22 = 104.
            CStringEx plane;
            for (std::size_t i = 0; i < size; ++i) plane.push_back(static_cast<BYTE>(i * 7 + p));
            r.defineData.push_back(static_cast<BYTE>('0' + p));
            r.defineData.Append(plane);
            (p == 1 ? r.checksum1 : r.checksum2) = NvChecksum(plane);
        }
        r.printData = m_rcmd.GetCommand(67, station, key);
        return r;
    }
    void write(const std::string& bytes) { ASSERT_TRUE(plat::writeFileAtomic(file(), bytes, 0600)); }
    void write(const std::vector<NvImageRecord>& records) { write(SerialiseNvi(g_today, records)); }

    printerkit::testing::StationValues m_values;
    CPtrBaseProperty* m_property = &m_values;
    CPtrCommonRcmd m_rcmd{&m_property};
    CPtrCommonRcmd* m_rcmdPtr = &m_rcmd;
    NvOptions m_options;
    std::string m_folder;
};

TEST(NvChecksum, WeightedSumModulo253)
{
    EXPECT_EQ(NvChecksum(bytes({1, 2, 3})), 8);             // 0*1 + 1*2 + 2*3
    // The byte has to count as 255 and not as -1. The places 0 to 255 add up to 32640; modulo 253
    // the two factors are 2 and 3, hence 6.
    EXPECT_EQ(NvChecksum(CStringEx(char(0xFF), 256)), 6);   // 255 * 32640 mod 253
    EXPECT_EQ(NvChecksum(CStringEx()), 0);
}

// The raster record written by hand: key 95 (kc 33 33), 16 x 2 dots, "logo.bmp", centred.
TEST_F(NVInfoTest, HandWrittenRasterRecordReadsBackAndIsWrittenTheSame)
{
    const CStringEx plane = bytes({0xF0, 0x0F, 0xAA, 0x55});
    // The date in front takes six bytes, two for each part with the low byte first: 0x07EA is
    // 2026, then month 12 and day 19.
    std::string f = {char(0xEA), 0x07, 12, 0, 19, 0};
    auto le = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(char((v >> (8 * i)) & 0xFF));
    };
    // Numbers take four bytes, low byte first. After the method and the station comes the length
    // of the name, 8, since the name is stored without an ending zero; file size, both halves of
    // the time, bitmap number and alignment follow.
    le(0x32), le(0), le(8), f += "logo.bmp", le(1234), le(0x11223344), le(0x01D00000), le(1),
        le(std::uint32_t(-2));
    // The closing 33 is the length of the define data: 11 bytes of the first command, 17 of the
    // second one's header, the digit '1' and 4 bytes of plane.
    le(16), le(2), le(0), le(NvChecksum(plane)), le(0), le(95), le(33);
    f += std::string("\x1D\x38\x4C\x04\x00\x00\x00\x30\x42\x21\x21", 11);
    // The length 0x0F counts what comes after the length field: 10 more header bytes, the digit
    // and the 4 plane bytes. The header ends with one plane, width 16 and height 2.
    f += std::string("\x1D\x38\x4C\x0F\x00\x00\x00\x30\x43\x30\x21\x21\x01\x10\x00\x02\x00", 17);
    f += '1', f.append(plane.bytes(), plane.size());
    const CStringEx print = m_rcmd.GetCommand(67, 0, 95);
    ASSERT_EQ(print.size(), 11u);
    le(11), f += std::string(print.bytes(), 11);
    // Proves the hand count before the file is used: 6 for the date, 40 up to the alignment, 28 up
    // to the define length, 33 of define data and 4 + 11 for the print command.
    ASSERT_EQ(f.size(), 122u);
    write(f);

    auto nv = open();
    ASSERT_EQ(nv->GetImageCount(), 1);
    auto* image = dynamic_cast<CPtrBmpNV*>(nv->GetImage(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPrintMethod(), 0x32);
    EXPECT_EQ(image->GetKey(), 95);
    EXPECT_EQ(image->GetFileName(), "logo.bmp");
    EXPECT_EQ(image->GetAlignment(), -2);
    EXPECT_EQ(image->GetPrintWidth(), 16);
    EXPECT_EQ(image->GetPrintHeight(), 2);
    CStringEx out;
    EXPECT_EQ(image->GetPrintData(out), 0);
    EXPECT_EQ(out, print);
    EXPECT_EQ(nv->GetImage(1), nullptr);

    nv->RemoveImages(12);   // no such key: nothing changes, nothing written
    nv.reset();
    auto again = plat::readFile(file());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, f);
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(NVInfoTest, TwoPlaneColumnRecordIsWrittenAndReadBack)
{
    auto nv = open();
    nv->AddImage(1,
                 new CPtrBmpColumnGraphicsNV(record(kNvMethodColumn, 1, 1521, 20, 10, 2), &m_property,
                                             &m_rcmdPtr, &m_options));
    ASSERT_TRUE(plat::fileExists(file()));   // written at once, not only at the end
    // The second object is opened while the first still lives, so it can know the image only from
    // what AddImage wrote to the file.
    auto other = open();
    ASSERT_EQ(other->GetImageCount(), 1);
    auto* image = dynamic_cast<CPtrBmpNV*>(other->GetImage(0));
    EXPECT_EQ(image->GetStation(), 1);
    EXPECT_EQ(image->GetKey(), 1521);
    EXPECT_NE(image->GetChecksum(2), 0);
    NvImageRecord a = record(kNvMethodColumn, 1, 1521, 20, 10, 2), b = image->Record();
    // Comparing the serialised bytes covers the fields the file carries in one step.
    EXPECT_EQ(SerialiseNvi(g_today, {a}), SerialiseNvi(g_today, {b}));
}

// The reading rules, one row each, over a file of two valid records.
TEST_F(NVInfoTest, ReadingRules)
{
    const NvImageRecord r1 = record(kNvMethodRaster, 0, 95, 16, 2, 1),
                        r2 = record(kNvMethodColumn, 0, 7, 8, 16, 1);
    const std::string good = SerialiseNvi(g_today, {r1, r2});
    NvImageRecord unknown = r2;
    unknown.method = 0x30;
    NvImageRecord altered = r2;
    // The flipped bit turns the last byte from 106 into 107. At place 15 that moves the weighted
    // sum by 15, so the stored checksum no longer fits.
    altered.defineData.back() ^= 1;
    NvImageRecord badPrint = r2;
    // The record says key 7 while its print command names key 8.
    badPrint.printData = m_rcmd.GetCommand(67, 0, 8);
    NvImageRecord badStation = r2;
    badStation.station = 3;
    // Printed at the speed resolution: twice the graphic's size across and along.
    NvImageRecord doubled = r1;
    doubled.width = 32;
    doubled.height = 4;
    // A header declaring more rows than its plane holds.
    NvImageRecord tall = r1;
    // Counted back from the end: 4 plane bytes, the digit, then the two bytes of the height, of
    // which this is the low one. Three rows of 2 bytes would need 6 bytes where the plane holds 4.
    tall.defineData[tall.defineData.size() - 4 - 1 - 2] = 3;
    struct Row {
        const char* what;   // and where the expectation comes from
        std::string file;
        LONG level;
        NviDate today;
        LONG images;
    } rows[] = {
        {"1 header only: no image", good.substr(0, 6), -1, g_today, 0},
        {"2 shorter than the header", good.substr(0, 5), -1, g_today, 0},
        {"3 last record ends at the end: all", good, -1, g_today, 2},
        {"4 one byte short: all discarded", good.substr(0, good.size() - 1), -1, g_today, 0},
        {"5 unknown method: the records before stay", SerialiseNvi(g_today, {r1, unknown, r2}), -1, g_today,
         1},
        {"6 level 3, written yesterday: nothing", good, 3, {2026, 12, 20}, 0},
        {"7 level 3, written today: all", good, 3, g_today, 2},
        {"8 level 4, any date: all", good, 4, {2027, 1, 1}, 2},
        {"9 altered plane (checksum no longer matches): nothing", SerialiseNvi(g_today, {r1, altered}), -1,
         g_today, 0},
        {"10 print data of another key: nothing", SerialiseNvi(g_today, {r1, badPrint}), -1, g_today, 0},
        {"11 station 3: nothing", SerialiseNvi(g_today, {r1, badStation}), -1, g_today, 0},
        {"12 printed larger than the graphic: read", SerialiseNvi(g_today, {doubled}), -1, g_today, 1},
        {"13 header and plane disagree: nothing", SerialiseNvi(g_today, {tall}), -1, g_today, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Written anew for each row, because the row before may have removed the file.
        write(row.file);
        m_options.values[25] = row.level;
        const NviDate written = g_today;
        g_today = row.today;
        {
            // The destructor runs at the end of this block, while the row's date is still in force
            // and before the check that the file is gone.
            auto nv = open();
            EXPECT_EQ(nv->GetImageCount(), row.images);
            EXPECT_EQ(nv->GetCheckLevel(), row.level);
            // Nothing read: destroying the empty list removes the file.
        }
        g_today = written;
        if (row.images == 0) {
            EXPECT_FALSE(plat::fileExists(file()));
        }
    }
}

TEST_F(NVInfoTest, UnsafePlacesAreNeitherReadNorWritten)
{
    // This good file stays in place throughout, so a place wrongly accepted can show up as an
    // image read: ".." after Temp/NV/x leads back to Temp/NV itself.
    write(std::vector<NvImageRecord>{record(kNvMethodRaster, 0, 95, 16, 2, 1)});
    // The chmod that follows sets the write bits for everyone whatever the umask is.
    ASSERT_TRUE(plat::createDirectories(at("open/NV"), 0755));
    ::chmod(at("open/NV").c_str(), 0777);
    struct Row {
        const char* what;
        std::string temporaryDir;
        const char* nvInfo;
        const char* deviceName;
    } rows[] = {
        {"device name with a folder", at("Temp"), "NV", "../QV-C47II"},
        {"NVInfo leaving the folder", at("Temp/NV/x"), "..", "QV-C47II"},
        {"relative folder", "Temp", "NV", "QV-C47II"},
        {"world-writable folder", at("open"), "NV", "QV-C47II"},
        {"missing folder (not created)", at("absent"), "NV", "QV-C47II"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        configure(row.temporaryDir, row.nvInfo, row.deviceName);
        auto nv = open();
        EXPECT_EQ(nv->GetImageCount(), 0);
        EXPECT_TRUE(nv->FilePath().empty());
        // Adding still works on the list in memory and hands the image over to it. Nothing may
        // reach the disk, which the checks after the loop confirm.
        nv->AddImage(0,
                     new CPtrBmpRasterGraphicsNV(record(kNvMethodRaster, 0, 5, 16, 2, 1), &m_property,
                                                 &m_rcmdPtr, &m_options));
    }
    EXPECT_TRUE(plat::listDirectory(at("open/NV")).empty());
    EXPECT_FALSE(plat::directoryExists(at("absent")));
    configure(at("Temp"), "NV", "QV-C47II");
    EXPECT_EQ(open()->GetImageCount(), 1);   // the good file untouched
}

TEST_F(NVInfoTest, WithoutTheNvOptionNothingIsKept)
{
    // A valid file and a valid table are both there, so the zeros come from the option alone. The
    // file also outlives the object, whereas with the option on an empty list removes it.
    write(std::vector<NvImageRecord>{record(kNvMethodRaster, 0, 95, 16, 2, 1)});
    m_options.values[13] = 0;
    m_options.keycodes = u"1:32:33:100:200";
    auto nv = open();
    EXPECT_EQ(nv->GetImageCount(), 0);
    EXPECT_EQ(nv->IsSharingListLoaded(), 0);
    nv.reset();
    EXPECT_TRUE(plat::fileExists(file()));
}

TEST_F(NVInfoTest, TwoObjectsSharingTheFileKeepBothImages)
{
    // Both objects open before the file exists, so neither has read the other's image. The write
    // for key 20 has to keep key 10, which is already in the file.
    auto a = open(), b = open();
    a->AddImage(0,
                new CPtrBmpRasterGraphicsNV(record(kNvMethodRaster, 0, 10, 16, 2, 1), &m_property, &m_rcmdPtr,
                                            &m_options));
    b->AddImage(0,
                new CPtrBmpRasterGraphicsNV(record(kNvMethodRaster, 0, 20, 16, 2, 1), &m_property, &m_rcmdPtr,
                                            &m_options));
    a.reset();
    b.reset();
    auto c = open();
    ASSERT_EQ(c->GetImageCount(), 2);
    std::set<LONG> keys;
    // Collected in a set because the order of the images in the file is not part of the
    // expectation.
    for (LONG i = 0; i < 2; ++i) keys.insert(dynamic_cast<CPtrBmpNV*>(c->GetImage(i))->GetKey());
    EXPECT_EQ(keys, (std::set<LONG>{10, 20}));
    // Removing one keeps the other; removing all removes the file.
    c->RemoveImages(10);
    EXPECT_EQ(open()->GetImageCount(), 1);
    c->RemoveImages(-1);
    EXPECT_FALSE(plat::fileExists(file()));
}

TEST_F(NVInfoTest, SharingTable)
{
    // An entry is number, two key codes, height, width, and the key is (first - 32) * 94 + (second
    // - 32): 48:49 gives 16 * 94 + 17 = 1521. Refused are number 21, the entry with a sixth field
    // and the code 127; the empty entry is passed over.
    m_options.keycodes =
        u"1:32:33:100:200,21:32:33:1:1,3:48:49:10:20,,4:32:33:1:1:1,5:127:33:1:1,6:32:126:x:7";
    auto nv = open();
    ASSERT_EQ(nv->IsSharingListLoaded(), 1);
    PTR_SHARING_NVIMAGE e;
    ASSERT_EQ(nv->GetSharingImage(1, e), 0);
    EXPECT_EQ(e.key, 1);
    EXPECT_EQ(e.height, 100);
    EXPECT_EQ(e.width, 200);
    ASSERT_EQ(nv->GetSharingImage(3, e), 0);
    EXPECT_EQ(e.key, 1521);
    ASSERT_EQ(nv->GetSharingImage(6, e), 0);   // height and width are not checked (atol gives 0)
    EXPECT_EQ(e.key, 94);
    // 21, 4 and 5 stand in the text but are refused; 2 does not occur in it.
    for (LONG n : {21, 4, 5, 2}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(nv->GetSharingImage(n, e), plat::opos::OPOS_E_ILLEGAL);
        EXPECT_EQ(nv->IsSharedBitmapNumber(n), 0);
    }
    EXPECT_EQ(nv->IsSharedBitmapNumber(3), 1);
    EXPECT_EQ(ParseSharingTable(u"").size(), 0u);
}

TEST_F(NVInfoTest, CheckKeyList)
{
    auto nv = open();
    nv->AddImage(0,
                 new CPtrBmpRasterGraphicsNV(record(kNvMethodRaster, 0, 95, 16, 2, 1), &m_property,
                                             &m_rcmdPtr, &m_options));
    // Two characters make one key, and key 95 ("!!") is stored. A list of just that key gives 0,
    // and one further key is returned, here 1521. The answer is -1 when 95 is missing, as with the
    // empty list and with key 96, or when two further keys are present.
    EXPECT_EQ(nv->CheckKeyList("!!"), 0);
    EXPECT_EQ(nv->CheckKeyList("!!01"), (48 - 32) * 94 + (49 - 32));
    EXPECT_EQ(nv->CheckKeyList(""), -1);
    EXPECT_EQ(nv->CheckKeyList("!\""), -1);
    EXPECT_EQ(nv->CheckKeyList("!!0102"), -1);
}

TEST_F(NVInfoTest, FindSameImage)
{
    m_options.values[25] = 3;
    auto nv = open();
    nv->AddImage(0,
                 new CPtrBmpRasterGraphicsNV(record(kNvMethodRaster, 0, 95, 16, 2, 1, "Logo.BMP"),
                                             &m_property, &m_rcmdPtr, &m_options));
    struct Row {
        const char* what;
        NvImageRecord candidate;
        bool found;
    } rows[] = {
        {"1 file name differs in case only", record(kNvMethodRaster, 0, 300, 16, 2, 1, "logo.bmp"), true},
        {"2 alignment differs", record(kNvMethodRaster, 0, 300, 16, 2, 1, "logo.bmp", -1), false},
        {"3 other station and height are not compared", record(kNvMethodRaster, 1, 300, 16, 4, 1, "logo.bmp"),
         false},
        {"4 other file", record(kNvMethodRaster, 0, 300, 16, 2, 1, "other.bmp"), false},
    };
    // With the stored checksum put in, station and height are the differences left besides the
    // key, and the image must still be found.
    rows[2].candidate.checksum1 =
        nv->GetImage(0) ? dynamic_cast<CPtrBmpNV*>(nv->GetImage(0))->GetChecksum(1) : 0;
    rows[2].found = true;
    NvImageRecord newer = record(kNvMethodRaster, 0, 300, 16, 2, 1, "logo.bmp");
    newer.fileTime.dwLowDateTime += 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPtrBmpRasterGraphicsNV candidate(row.candidate, &m_property, &m_rcmdPtr, &m_options);
        // A speed set on the candidate must turn up on the copy, while the key comes from the
        // stored image.
        candidate.SetPrintSpeed(3);
        // The result is a new object that belongs to the caller, not the one in the list, so the
        // unique_ptr has to delete it.
        std::unique_ptr<CPtrBaseBmp> copy(nv->FindSameImage(&candidate));
        ASSERT_EQ(copy != nullptr, row.found);
        if (!copy) continue;
        EXPECT_NE(copy.get(), nv->GetImage(0));
        EXPECT_EQ(dynamic_cast<CPtrBmpNV*>(copy.get())->GetKey(), 95);
        EXPECT_EQ(copy->GetPrintSpeed(), 3);
    }
    CPtrBmpRasterGraphicsNV later(newer, &m_property, &m_rcmdPtr, &m_options);
    EXPECT_EQ(std::unique_ptr<CPtrBaseBmp>(nv->FindSameImage(&later)), nullptr);   // level 3 compares times
}

TEST_F(NVInfoTest, CreateKeyGivesFreeKeysAndMinusOneWhenAllAreUsed)
{
    m_options.values[13] = 0;   // no file: the list alone
    auto nv = open();
    const NvImageRecord base = record(kNvMethodRaster, 0, 0, 8, 1, 1);
    for (LONG key = 0; key <= kNvKeyLast; ++key) {
        NvImageRecord r = base;
        // Just the key changes; the commands stay those of key 0, which is enough while no file is
        // read back.
        r.key = key;
        if (key != 4711) nv->AddImage(0, new CPtrBmpRasterGraphicsNV(r, &m_property, &m_rcmdPtr, &m_options));
    }
    // With one key left free the answer is fixed, however the search for a key begins.
    EXPECT_EQ(nv->CreateKey(), 4711);
    NvImageRecord last = base;
    last.key = 4711;
    nv->AddImage(0, new CPtrBmpRasterGraphicsNV(last, &m_property, &m_rcmdPtr, &m_options));
    EXPECT_EQ(nv->CreateKey(), -1);
    nv->RemoveImages(-1);
    // In an empty list any key may come, so the range is what can be checked.
    const LONG key = nv->CreateKey();
    EXPECT_GE(key, 0);
    EXPECT_LE(key, kNvKeyLast);
}

}   // namespace
