// The images the printer keeps, on device core B's double: an NV image deleted by key (the key
// range, all of them, a recovering printer, DirectIO 116 without NV graphics), the printer's key
// list in blocks answered ACK and CAN, the free NV room read from replies of 10 and 11 bytes,
// CheckMemoryBitmap's checks, and the joined picture of the family output mode written as a
// private file of its own.
#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Path.h"
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <sys/stat.h>

#include <functional>
#include <thread>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using printerkit::CStringEx;


const std::string kSelect("\x1B\x3D\x01", 3);
const std::string kNul(1, '\0');

class ControlStoredImagesTest : public ControlFixture {
protected:
    // An enabled control whose receipt keeps NV images and answers their lists.
    RecordedControl& makeKeeping()
    {
        RecordedControl& c = make();
        CPtrBaseProperty* p = c.GetProperty();
        p->SetPropertyNumber(PIDXPtr_CapRecBitmap, 1, 0, 1);
        p->SetPropertyNumber(PIDXPtr_CapRecPresent, 1, 0, 1);
        p->SetPropertyNumber(stid::Bitmap, 0x23A, 0, 1);
        p->SetPropertyNumber(pid::NvGraphics, 1, -1, 1);
        p->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);   // sent counts as printed
        enable(c);
        return c;
    }
    std::string command(RecordedControl& c, LONG id, LONG p1 = -1)
    {
        CPtrBaseProperty* store = c.GetProperty();
        posprinter2::CPtrCommonRcmd rcmd(&store);
        const CStringEx b = rcmd.GetCommand(id, 0, p1);
        return std::string(b.begin(), b.end());
    }
};

TEST_F(ControlStoredImagesTest, DeleteNVImageByKey)
{
    struct Row {
        LONG key;
        bool recovering;
        LONG rc, ext;
        std::string sentEnd;   // the deletion's last bytes; nothing is sent for a refusal
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {8836, false, OPOS_SUCCESS, 0, "\x7E\x20", "the last key: 8836 / 94 + 32, 8836 % 94 + 32"},
        /* 1 */ {-1, false, OPOS_SUCCESS, 0, "CLR", "-1 deletes every image"},
        /* 2 */ {8837, false, OPOS_E_ILLEGAL, badArgument(2), "", "beyond the last key"},
        /* 3 */ {-2, false, OPOS_E_ILLEGAL, badArgument(2), "", "below -1"},
        /* 4 */ {5, true, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, "", "the printer recovering"},
    };
    RecordedControl& c = makeKeeping();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.why);
        if (row.recovering) c.StatePart()->EnableRecovering();
        fake->clearWrites();
        const std::string sent = row.rc == OPOS_SUCCESS ? kSelect + command(c, 65, row.key) : "";
        LONG ext = -1;
        EXPECT_EQ(c.DeleteNVImage(0, row.key, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(allWrites(), sent);
        EXPECT_TRUE(sent.ends_with(row.sentEnd));
        c.StatePart()->DisableRecovering();
    }
    // DirectIO 116 needs a receipt that keeps NV images.
    c.GetProperty()->SetPropertyNumber(stid::Bitmap, 0x20A, 0, 1);
    fake->clearWrites();
    LONG data = 5, ext = -1;
    EXPECT_EQ(c.DirectIO(116, &data, nullptr, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
    EXPECT_TRUE(fake->writes().empty());
}

// The NV images sent again: the printer's images deleted first only when the receipt has NV
// graphics commands (bits 0x20 and 0x10), then every image of the NV information (none here).
TEST_F(ControlStoredImagesTest, SendNVImagesDeletesFirstOnlyWithGraphicsCommands)
{
    struct Row {
        LONG methods;
        bool deletes;
    };
    RecordedControl& c = makeKeeping();
    const std::string all = kSelect + command(c, 65, -1);
    for (const Row& row : {Row{0x23A, true}, Row{0x20A, false}, Row{0x21A, false}}) {
        SCOPED_TRACE(row.methods);
        c.GetProperty()->SetPropertyNumber(stid::Bitmap, row.methods, 0, 1);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(c.SendNVImages(&ext), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(allWrites(), row.deletes ? all : "");
    }
}

// Three blocks (0x41, 0x41, 0x40) are joined in order; the printer gets ACK twice, then CAN. Each
// next block is the printer's answer to an ACK, sent once that ACK has arrived.
TEST_F(ControlStoredImagesTest, KeyListInThreeBlocks)
{
    RecordedControl& c = makeKeeping();
    const std::string request = command(c, 73);
    fake->script(request, std::string("\x37\x72\x41\x20\x20", 5) + kNul);
    CStringEx keys;
    LONG ext = -1, r = -1;
    std::thread reader([&] { r = c.ReadNVKeyCodes(0, keys, &ext); });
    ASSERT_TRUE(fake->waitWrites(2));
    fake->emitData(std::string("\x37\x72\x41\x20\x21", 5) + kNul);
    ASSERT_TRUE(fake->waitWrites(3));
    fake->emitData(std::string("\x37\x72\x40\x7E\x20", 5) + kNul);
    reader.join();
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(std::string(keys.begin(), keys.end()), "\x20\x20\x20\x21\x7E\x20");
    const auto w = fake->writes();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], kSelect + request);
    EXPECT_EQ(w[1], "\x06");
    EXPECT_EQ(w[2], "\x06");
    EXPECT_EQ(w[3], "\x18");
}

// The free room is the reply's text from its third byte: ten bytes with its NUL are read,
// eleven are not believed (106 with 0).
TEST_F(ControlStoredImagesTest, FreeNVRoomReplies)
{
    struct Row {
        std::string digits;
        LONG rc, ext, size;
    };
    const Row rows[] = {
        /* 0 */ {"1234567", OPOS_SUCCESS, 0, 1234567},
        /* 1 */ {"12345678", OPOS_E_ILLEGAL, 0, 0},
    };
    RecordedControl& c = makeKeeping();
    const std::string request = command(c, 71);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        fake->script(request, std::string("\x37\x30", 2) + rows[i].digits + kNul);
        LONG size = -1, ext = -1;
        EXPECT_EQ(c.ReadNVFreeSize(0, &size, &ext), rows[i].rc);
        EXPECT_EQ(ext, rows[i].ext);
        if (rows[i].rc == OPOS_SUCCESS) {
            EXPECT_EQ(size, rows[i].size);
        }
    }
}

TEST_F(ControlStoredImagesTest, CheckMemoryBitmap)
{
    using Setup = std::function<void(RecordedControl&)>;
    struct Row {
        LONG station, type;
        Setup setup;
        LONG rc, ext;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {PTR_S_RECEIPT, 1, {}, OPOS_SUCCESS, 0, "a BMP for the receipt"},
        /* 1 */ {PTR_S_RECEIPT, 2, {}, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT, "a type other than BMP"},
        /* 2 */ {PTR_S_JOURNAL, 1, {}, OPOS_E_ILLEGAL, 100002, "no journal here"},
        /* 3 */ {7, 1, {}, OPOS_E_ILLEGAL, badArgument(1), "no such station"},
        /* 4 */ {PTR_S_RECEIPT, 1, [](RecordedControl& c) { c.GetProperty()->SetPropertyNumber(PIDXPtr_CapRecBitmap, 0, 0, 1); },
                 OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, "no bitmaps on the receipt"},
        /* 5 */ {PTR_S_RECEIPT, 1, [](RecordedControl& c) { c.GetProperty()->SetPropertyNumber(PIDX_BinaryConversion, 0, -1, 1); },
                 OPOS_E_ILLEGAL, badArgument(2), "the picture's bytes need a conversion"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.why);
        factory = RecordingFactory{};
        RecordedControl& c = makeKeeping();
        c.GetProperty()->SetPropertyNumber(PIDX_BinaryConversion, 1, -1, 1);
        if (row.setup) row.setup(c);
        LONG ext = -1;
        EXPECT_EQ(c.CheckMemoryBitmap(row.station, row.type, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        LONG released = 0;
        c.Release(&released);
        control.reset();
    }
}

// A control of the family output mode that keeps a barcode picture to join.
class KeepingControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    LONG HasKeptBarcodeImage() override { return 1; }
    bool GetKeptBarcodeImage(CStringEx& image, LONG* spacing, LONG* alignment) override
    {
        const printerkit::testing::Bytes pixels(4 * 16, 0x00);
        const printerkit::testing::Bytes b = printerkit::testing::bmp(32, 16, 1, 0, {0x000000, 0xFFFFFF}, pixels);
        image.assign(b.begin(), b.end());
        *spacing = 0;
        *alignment = -1;
        return true;
    }
};

// Each joining writes a file of its own (a name nobody can guess, 0600) into TemporaryDir; a folder
// everyone may write into is refused and nothing is written there; the application's file stays.
TEST_F(ControlStoredImagesTest, TheJoinedPictureIsAPrivateFile)
{
    const std::string temp = at("Temp");
    ASSERT_TRUE(plat::createDirectories(temp, 0700));
    setString(u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", u"TemporaryDir",
              plat::toUtf16(temp).c_str());
    const printerkit::testing::Bytes pixels(4 * 8, 0xFF);
    const printerkit::testing::Bytes picture = printerkit::testing::bmp(32, 8, 1, 0, {0x000000, 0xFFFFFF}, pixels);
    const std::string file = at("PIC.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(picture.begin(), picture.end())));
    factory.pinned[{8020, 0}] = 512;
    factory.pinned[{stid::LineWidthMax, 0}] = 512;   // the widest line in dots
    control = std::make_unique<KeepingControl>(&base, &events, &factory);
    LONG ext = 0;
    ASSERT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
    RecordedControl& c = *control;
    // One printer dot a pixel.
    for (LONG id = stid::DpiX; id <= stid::BasePitchY; ++id)
        c.GetProperty()->SetPropertyNumber(id, 180, 0, 1);
    for (LONG id = stid::BmpQualityDpiX; id <= stid::DBmpSpeedDpiY; ++id)
        c.GetProperty()->SetPropertyNumber(id, 180, 0, 1);
    c.SetFamilyOutputMode(1);
    std::string first, second;
    LONG alignment = 0;
    ASSERT_EQ(c.UniteBitmapFile(0, file, 64, -1, &first, &alignment, &ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(c.UniteBitmapFile(0, file, 64, -1, &second, &alignment, &ext), OPOS_SUCCESS) << ext;
    EXPECT_NE(first, second);
    for (const std::string& joined : {first, second}) {
        EXPECT_EQ(plat::parentPath(joined), temp);
        EXPECT_NE(plat::fileName(joined), "Unite.bmp");
        struct stat st {};
        ASSERT_EQ(::lstat(joined.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const auto bytes = plat::readFile(joined);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->substr(0, 2), "BM");
    }
    ASSERT_EQ(::chmod(temp.c_str(), 0777), 0);
    std::string refused;
    EXPECT_NE(c.UniteBitmapFile(0, file, 64, -1, &refused, &alignment, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(refused.empty());
    ::chmod(temp.c_str(), 0700);
    EXPECT_TRUE(plat::fileExists(file));
}

}   // namespace

}   // namespace posprinter2::testing
