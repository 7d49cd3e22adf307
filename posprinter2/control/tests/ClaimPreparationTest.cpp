// The claim road's device preparation on device core B's double with a ManualClock: the
// offline-execution setting, the zero blocks of the synchronisation, the identity checks on
// cached information, the kept device-information file, the set-up string and the two buffer
// operations.
#include "posprinter2/control/tests/ClockedControlFixture.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <sys/stat.h>

#include <algorithm>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

class PrepControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    using CPtrCommonCtl::m_deviceInfo;
    using CPtrCommonCtl::m_displayImageLimit;
};

const std::string kSelect("\x1B\x3D\x01", 3);
const std::string kRealtimeRequest("\x10\x04\x01", 3);
const std::string kClearBuffers("\x10\x14\x08\x01\x03\x14\x01\x06\x02\x08", 10);
const std::string kSetting12Request("\x1D\x28\x45\x02\x00\x06\x0C", 7);
const std::string kSerialRequest("\x1D\x49\x44", 3);
const std::string kIdRequest("\x1D\x49\x01", 3);
const std::string kRecover("\x10\x05\x02", 3);

class ClaimPreparationTest : public ClockedControlFixture<PrepControl> {
protected:
    PrepControl& build() { return ClockedControlFixture::build(2); }
    // The device core's stored number of a name, 0 when none.
    DWORD stored(PrepControl& c, const char16_t* name, DWORD size)
    {
        DWORD value = 0, returned = 0;
        c.PortPart()->IOCtl(printerkit::CSoPort::IoGetNumber, name, size, &value, sizeof value, &returned);
        return value;
    }
};

// The printer's setting 12 decides the automatic status of offline execution (FS ( e 0x33 with
// 255 instead of 3) and goes to the device core as "QV.CustomValue.12"; a reply that ends before
// the value is no reply, and nothing is handed on.
TEST_F(ClaimPreparationTest, OfflineExecutionFromSetting12)
{
    setDword(kDeviceKey, u"OfflineExecutionDevice", 1);
    struct Row {
        const char* what;
        std::string reply;
        LONG rc, ext;
        DWORD stored;   // 0: nothing handed to the core
        BYTE asb;       // the last byte of FS ( e in the initialisation, 0: none sent
    };
    const Row rows[] = {
        // The core's store belongs to the machine root: the row that hands nothing on comes first.
        /* 0 */ {"five bytes: no value", std::string("7\x27" "12\x1F", 5), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 0, 0},
        /* 1 */ {"value 1: offline execution", std::string("7\x27" "12\x1F" "1\0", 7), OPOS_SUCCESS, 0, 0x31, 0xFF},
        /* 2 */ {"value 0", std::string("7\x27" "12\x1F" "0\0", 7), OPOS_SUCCESS, 0, 0x30, 0x03},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        freshPrinter();
        PrepControl& c = build();
        c.GetProperty()->SetPropertyNumber(pid::StatusRequests, 0x101, -1, 1);
        fake->script(kSetting12Request, row.reply);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.InitializeDevice(&ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(stored(c, u"QV.CustomValue.12", 36), row.stored);
        EXPECT_EQ(c.StatePart()->IsOfflineExecution(), row.asb == 0xFF ? 1 : 0);
        const auto init = writesWith(kRecover);
        if (row.asb == 0) {
            EXPECT_TRUE(init.empty()) << "nothing after a missing reply";
        } else {
            ASSERT_EQ(init.size(), 1u);
            EXPECT_TRUE(init[0].starts_with(std::string(64, '\0') + kSelect + kRecover));
            EXPECT_NE(init[0].find(std::string("\x1C\x28\x65\x02\x00\x33", 6) + char(row.asb)), std::string::npos);
            EXPECT_TRUE(init[0].ends_with(std::string("\x1B\x63\x34\xFC\x1B\x63\x33\x00", 8)));
        }
        finish();
    }
}

// A printer that does not answer DLE EOT 1 is sent zero blocks until it answers DLE DC4 8 with "7%"
// or the display image limit is passed; one that answers gets none.
TEST_F(ClaimPreparationTest, SynchronisationByZeroBlocks)
{
    struct Row {
        const char* what;
        bool realtime, cleared;
        LONG limit;
        LONG result;
        size_t blocks;
    };
    const Row rows[] = {
        /* 0 */ {"answers the status", true, false, 0, 1, 0},
        /* 1 */ {"limit 0, \"7%\" after the block", false, true, 0, 1, 1},
        /* 2 */ {"limit 0, no answer", false, false, 0, 0, 1},
        // 3 x 61453 bytes stay within 200000, the fourth block passes it.
        /* 3 */ {"limit 200000, no answer", false, false, 200000, 0, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PrepControl& c = build();
        c.m_displayImageLimit = row.limit;
        if (row.realtime) fake->script(kRealtimeRequest, "\x16");
        if (row.cleared) fake->script(kClearBuffers, std::string("7%\0", 3));
        fake->clearWrites();
        EXPECT_EQ(run([&] { return c.SynchronizePrinter(); }), row.result);
        const auto blocks = writesWith(std::string(61440, '\0') + kSelect + kClearBuffers);
        EXPECT_EQ(blocks.size(), row.blocks);
        for (const std::string& b : blocks) EXPECT_EQ(b.size(), 61440u + 3 + 10);
        ASSERT_FALSE(fake->writes().empty());
        EXPECT_EQ(fake->writes()[0], kSelect + kRealtimeRequest);
        finish();
    }
}

// The identity on cached information: nothing is asked of the printer; the maker mark with kind 2
// only, exactly "TALVO"; the model id; the code page of the multilingual font, blanks removed (the
// code-page table itself is the enable road's table in PreparationTest.cpp).
TEST_F(ClaimPreparationTest, IdentityOnCachedInformation)
{
    PrepControl& c = build();
    CPtrBaseProperty* p = c.GetProperty();
    p->SetPropertyNumber(8548, 11, -1, 1);
    const IdentityCase rows[] = {
        /* 0 */ {"GB2312 with blanks", 2, "TALVO", 32, "CHINA GB2312   ", 0, 0, 936},
        /* 1 */ {"a maker with a blank", 2, "TALVO ", 32, "", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0},
        /* 2 */ {"kind 1 takes another maker", 1, "TALVO ", 32, "TAIWAN BIG-5", 0, 0, 950},
        /* 3 */ {"another model", 1, "TALVO", 33, "", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0},
    };
    for (const IdentityCase& row : rows) {
        SCOPED_TRACE(row.what);
        p->SetPropertyNumber(pid::InfoKind, row.kind, -1, 1);
        DEVICE_INFO info;
        info.valid = 1;
        info.deviceId = row.model;
        info.manufactureName = row.maker;
        info.multiLingualFont = row.font;
        info.serialNumber = "S1";
        c.ApplyDeviceInfo(info);
        fake->clearWrites();
        LONG model = 0, ext = -1;
        EXPECT_EQ(run([&] { return c.VerifyDevice(&model, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(model, -1);
        EXPECT_TRUE(fake->writes().empty()) << "the cached information is not asked again";
        if (row.rc == 0) {
            EXPECT_EQ(p->GetPropertyNumber(8002, -1, 1), row.codePage);
        }
    }
    // Kind 0 checks nothing.
    p->SetPropertyNumber(pid::InfoKind, 0, -1, 1);
    c.m_deviceInfo.valid = 0;
    LONG model = 0, ext = -1;
    EXPECT_EQ(run([&] { return c.VerifyDevice(&model, &ext); }), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
    finish();
}

// A valid file for the printer's serial: the claim asks for no information and the set-up leaves
// the file as it was; a file without one of its numbers is not taken.
TEST_F(ClaimPreparationTest, TheKeptDeviceInformation)
{
    plat::testing::TempFolder temp("claim-info");
    ::chmod(temp.path().c_str(), 0700);
    setString(u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", u"TemporaryDir",
              plat::toUtf16(temp.path()).c_str());
    ASSERT_TRUE(plat::createDirectories(temp.path() + "/DeviceInfo", 0700));
    const std::string path = temp.path() + "/DeviceInfo/S123.properties";
    const std::string whole = "; kept by an earlier claim\r\n[DEVICEINFO]\r\nPaperWidthIndex=1\r\nThaiLangType=0\r\n"
                              "HasThaiLang=0\r\nDeviceID=32\r\nTypeID=2\r\nFirmID=7\r\nFirmVersion=1.00\r\n"
                              "ManufactureName=TALVO\r\nDeviceName=RC80T\r\nSerialNumber=S123\r\n"
                              "MultiLingualFont=KANJI JAPANESE\r\n";
    struct Row {
        const char* what;
        std::string file;
        bool asked;   // the printer is asked for its information
    };
    std::string withoutFirmId = whole;
    withoutFirmId.erase(withoutFirmId.find("FirmID=7\r\n"), 10);
    const Row rows[] = {
        /* 0 */ {"a valid file", whole, false},
        /* 1 */ {"no FirmID", withoutFirmId, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(plat::writeFileAtomic(path, row.file, 0600));
        PrepControl& c = build();
        fake->script(kSerialRequest, std::string("_S123\0", 6));
        fake->clearWrites();
        LONG ext = -1, model = 0;
        EXPECT_EQ(run([&] { return c.InitializeDevice(&ext); }), OPOS_SUCCESS) << ext;
        EXPECT_EQ(c.m_deviceInfo.valid, row.asked ? 0 : 1);
        run([&] { return c.VerifyDevice(&model, &ext); });
        run([&] { return c.SetupDevice(&ext); });
        EXPECT_EQ(writesWith(kIdRequest).empty(), !row.asked);
        if (!row.asked) {
            EXPECT_EQ(plat::readFile(path).value_or(""), row.file) << "not written again";
        }
        EXPECT_EQ(c.m_deviceInfo.valid, 0) << "cleared by the set-up";
        finish();
    }
}

// The set-up string: justification and margin by the receipt's 0x4002D, the response mode by
// 0x10004, the device's custom bytes last (none for an empty value); then the printer is
// initialised.
TEST_F(ClaimPreparationTest, TheSetupString)
{
    PrepControl& c = build();
    const std::string tail0("\x1D\x28\x4A\x02\x00\x01\x00\x1D\x28\x4A\x02\x00\x02\x00\x1D\x28\x48\x03\x00\x31\x30\x00", 22);
    const std::string tail1("\x1D\x28\x4A\x02\x00\x01\x01\x1D\x28\x4A\x02\x00\x02\x01\x1D\x28\x48\x03\x00\x31\x30\x01", 22);
    struct Row {
        const char* what;
        LONG receiptBits, clearOnError;
        std::vector<BYTE> custom;
        std::string expected;
    };
    const Row rows[] = {
        /* 0 */ {"nothing for the receipt, an empty custom value", 0, 0, {}, kSelect + tail0},
        /* 1 */ {"justification and margin", 3, 0, {}, kSelect + std::string("\x1B\x61\x00\x1D\x4C\x00\x00", 7) + tail0},
        /* 2 */ {"margin, clear on error, custom bytes", 1, 1, {0x1B, 0x7A, 0x01},
                 kSelect + std::string("\x1D\x4C\x00\x00", 4) + tail1 + "\x1B\x7A\x01"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        c.GetProperty()->SetPropertyNumber(stid::FunctionFlags, row.receiptBits, 0, 1);
        c.GetProperty()->SetPropertyNumber(pid::ClearBufferOnError, row.clearOnError, -1, 1);
        ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, kDeviceKey, u"InitDeviceCustom", REG_BINARY, row.custom),
                  ERROR_SUCCESS);
        c.StatePart()->DisableInitialized();
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.SetupDevice(&ext); }), OPOS_SUCCESS);
        ASSERT_EQ(fake->writes().size(), 1u);
        EXPECT_EQ(fake->writes()[0], row.expected);
        EXPECT_EQ(c.StatePart()->IsInitialized(), 1);
    }
    finish();
}

// ClearPrinterBuffer: nothing without an error state; a printer that stays in error after the
// clear is polled for 5000 ms and answers 111; the owed bytes of an interrupted command.
TEST_F(ClaimPreparationTest, BufferClearAndFlush)
{
    PrepControl& c = build();
    markClaimed(true);
    LONG ext = -1;
    fake->clearWrites();
    EXPECT_EQ(run([&] { return c.ClearPrinterBuffer(&ext); }), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty()) << "no error state: nothing sent";

    iocore::fake::setStateItem(1, -1, 1);
    c.StatePart()->DisableInitialized();
    EXPECT_EQ(run([&] { return c.ClearPrinterBuffer(&ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_TRUE(fake->writes().empty()) << "not initialised: nothing sent";

    c.StatePart()->EnableInitialized();
    const std::uint64_t start = clock.nowMs();
    EXPECT_EQ(run([&] { return c.ClearPrinterBuffer(&ext); }), OPOS_E_FAILURE);
    EXPECT_GE(clock.nowMs() - start, 5000u);
    EXPECT_LT(clock.nowMs() - start, 6000u);
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_EQ(fake->writes()[0], kSelect + kRecover) << "DLE ENQ 2 while 0x10004 is not 1";
    iocore::fake::clearStateItems();

    c.GetProperty()->SetPropertyNumber(pid::StatusRequests, 0, -1, 1);
    EXPECT_EQ(run([&] { return c.ClearPrinterBuffer(&ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);

    fake->clearWrites();
    EXPECT_EQ(run([&] { return c.FlushPrinterInput(&ext); }), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty()) << "nothing owed";
    c.PortPart()->SetDummySize(5);
    EXPECT_EQ(run([&] { return c.FlushPrinterInput(&ext); }), OPOS_SUCCESS);
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_EQ(fake->writes()[0], std::string(5, '\0') + kClearBuffers);
    EXPECT_EQ(c.PortPart()->GetDummySize(), 0);
    finish();
}

}   // namespace

}   // namespace posprinter2::testing
