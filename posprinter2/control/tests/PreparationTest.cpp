// The enable road's device preparation of service B on device core B's double, over the parts of a
// built control: the order of Initialize, a printer that has sent no status yet, the paper-width
// replies, the identity and code-page checks, and both forms of the initial settings.
#include "posprinter2/control/tests/ControlFixture.h"
#include "printerkit/parts/tests/TableInfo.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <sys/stat.h>

#include <map>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

class PartsControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    using CPtrCommonCtl::m_rcmd;
    using CPtrCommonCtl::m_registeredBitmaps;
};

// A bitmap the control keeps downloaded in the printer: its kind and its definition bytes.
class KeptBitmap : public printerkit::CPtrBaseBmp {
public:
    explicit KeptBitmap(std::string define) : m_define(std::move(define)) {}
    void Clear() override {}
    LONG PrintBitmap(const std::string&, LONG, LONG, LONG&, LONG) override { return OPOS_E_ILLEGAL; }
    LONG PrintMemoryBitmap(const std::string&, LONG, LONG, LONG, LONG&, LONG) override { return OPOS_E_ILLEGAL; }
    LONG GetDefineData(printerkit::CStringEx& out) override
    {
        out.assign(m_define.begin(), m_define.end());
        return OPOS_SUCCESS;
    }
    LONG MakePrintData(printerkit::CStringEx&, LONG, LONG, LONG) override { return OPOS_E_ILLEGAL; }
    LONG GetPrintMethod() override { return printerkit::kBmpMethodDownload; }
    LONG GetPrintWidth() override { return 0; }
    LONG GetPrintHeight() override { return 0; }
    LONG GetPrintSpeed() override { return 0; }
    void SetPrintSpeed(LONG) override {}
    LONG GetRowSize() override { return 0; }
    LONG PrintToneBitmap(const std::string&, LONG, LONG, LONG&, LONG, LONG) override { return OPOS_E_ILLEGAL; }
    void SetBitmapNumber(LONG) override {}
    LONG GetBitmapNumber() override { return 1; }

private:
    std::string m_define;
};

// A property store that counts the character-set step of stations with a registered font.
class FontCountingStore : public printerkit::testing::PropertyDouble {
public:
    void ApplyExtendedFontCharacterSet() override { ++applied; }
    int applied = 0;
};

const std::string kSwitch8Request("\x1D\x28\x45\x02\x00\x04\x08", 7);
const std::string kAsbRequest("\x1B\x3D\x01\x1D\x61\xFF", 6);
// ESC = 1, ESC a 0, GS L 0 0.
const std::string kInitialHead("\x1B\x3D\x01\x1B\x61\x00\x1D\x4C\x00\x00", 10);

class PreparationTest : public ControlFixture {
protected:
    PartsControl& build()
    {
        auto* c = new PartsControl(&base, &events, &factory);
        control.reset(c);
        LONG ext = 0;
        EXPECT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        CPtrBaseProperty* p = c->GetProperty();
        setDeviceValues(p, 2, 32);
        p->SetPropertyNumber(stid::Paper, 0x1, 0, 1);
        p->SetPropertyNumber(stid::FunctionFlags, 0x3, 0, 1);   // justification and left margin
        p->SetPropertyNumber(stid::DpiX, 203, 0, 1);
        p->SetPropertyNumber(stid::BasePitchX, 203, 0, 1);
        p->SetPropertyNumber(stid::PrintAreaY, 1, -1, 1);
        info.texts = {{7, "TALVO"}};
        info.numbers = {{1, 32}};
        parts.SetParts(c->StatePart(), c->StatisticsPart(), p, c->OptionsPart(), c->m_rcmd, &info, nullptr,
                       c->PortPart(), c->AsyncPart(), nullptr);
        parts.SetDeviceName(u"POSPrinter\\B46");
        EXPECT_EQ(c->Claim(1000, &ext), OPOS_SUCCESS);
        return *c;
    }
    static std::string switch8Reply(char bit) { return std::string("7!00000") + bit + std::string("00\0", 3); }

    printerkit::testing::TableInfo info;
    CPtrServicePreparationParts parts;
};

TEST_F(PreparationTest, InitializeAsksForTheFirstStatusThenReadsVerifiesAndSets)
{
    PartsControl& c = build();
    fake->script(kAsbRequest, std::string("\x14\x00\x00\x0F", 4));
    fake->script(kSwitch8Request, switch8Reply('1'), true);
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(parts.Initialize(&ext), 1) << ext;
    const auto w = fake->writes();
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[0], kAsbRequest) << "the automatic status asked for first";
    EXPECT_EQ(w[1], "\x1B\x3D\x01" + kSwitch8Request);
    EXPECT_TRUE(w[2].starts_with(kInitialHead + "\x1D\x28\x4A"))
        << "the initial settings";
    EXPECT_EQ(info.reads, 1);
    // A printer whose status came needs no request.
    fake->clearWrites();
    EXPECT_EQ(parts.Initialize(&ext), 1) << ext;
    ASSERT_FALSE(fake->writes().empty());
    EXPECT_NE(fake->writes()[0], kAsbRequest);
    // Recover: the initial settings alone.
    fake->clearWrites();
    EXPECT_EQ(parts.Recover(&ext), 1);
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_TRUE(fake->writes()[0].starts_with(kInitialHead));
    c.Release(&ext);
}

TEST_F(PreparationTest, PaperWidthRepliesOfTenBytesAreTakenNineAreNot)
{
    PartsControl& c = build();
    reportReady(c);
    struct Row {
        std::string reply;
        LONG rc, index;
    };
    const Row rows[] = {
        {switch8Reply('1'), OPOS_SUCCESS, 1},
        {switch8Reply('0'), OPOS_SUCCESS, 0},
        {std::string("7!111111\0", 9), OPOS_E_ILLEGAL, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply.size());
        fake->script(kSwitch8Request, row.reply);
        LONG index = -5, ext = -1;
        EXPECT_EQ(parts.ReadPaperWidth(&index, &ext), row.rc);
        EXPECT_EQ(ext, 0);
        if (row.rc == OPOS_SUCCESS) {
            EXPECT_EQ(index, row.index);
        }
    }
    // A printer without the setting is not asked.
    c.GetProperty()->SetPropertyNumber(stid::Paper, 0, 0, 1);
    fake->clearWrites();
    LONG index = 0, ext = 0;
    EXPECT_EQ(parts.ReadPaperWidth(&index, &ext), OPOS_SUCCESS);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(fake->writes().empty());
    c.Release(&ext);
}

TEST_F(PreparationTest, IdentityAndCodePageByTheMakerKind)
{
    PartsControl& c = build();
    CPtrBaseProperty* p = c.GetProperty();
    p->SetPropertyNumber(8548, 11, -1, 1);
    const IdentityCase rows[] = {
        {"Taiwan with blanks", 2, "TALVO", 32, "TAIWAN BIG-5   ", 0, 0, 950},
        {"another Big-5 is Kanji", 2, "TALVO", 32, "CHINA BIG-5", 0, 0, 932},
        {"GB2312", 2, "TALVO", 32, "CHINA GB2312", 0, 0, 936},
        {"another maker", 2, "OTHER", 32, "", 106, 10003, 0},
        {"another maker taken with kind 1", 1, "OTHER", 32, "THAI 3 PASS", 0, 0, 874},
        {"another model", 1, "TALVO", 33, "", 106, 10003, 0},
    };
    for (const IdentityCase& row : rows) {
        SCOPED_TRACE(row.what);
        p->SetPropertyNumber(pid::InfoKind, row.kind, -1, 1);
        info.texts = {{7, row.maker}, {10, row.font}};
        info.numbers = {{1, row.model}};
        LONG model = 0, ext = -1;
        EXPECT_EQ(parts.VerifyDevice(&model, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(model, -1);
        if (row.rc == 0) {
            EXPECT_EQ(p->GetPropertyNumber(8002, -1, 1), row.codePage);
        }
    }
    // Kind 0 asks nothing.
    p->SetPropertyNumber(pid::InfoKind, 0, -1, 1);
    const int reads = info.reads;
    LONG model = 0, ext = 0;
    EXPECT_EQ(parts.VerifyDevice(&model, &ext), OPOS_SUCCESS);
    EXPECT_EQ(info.reads, reads);
    c.Release(&ext);
}

TEST_F(PreparationTest, InitialSettingsInBothFormsWithTheDevicesCustomBytes)
{
    PartsControl& c = build();
    reportReady(c);
    ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, kDeviceKey, u"InitDeviceCustom", REG_BINARY, {0x1B, 0x7A, 0x01}),
              ERROR_SUCCESS);
    struct Row {
        LONG clearOnError;
        char j;   // the last parameter of GS ( J
    };
    for (const Row row : {Row{0, 0}, Row{1, 1}}) {
        SCOPED_TRACE(row.clearOnError);
        c.GetProperty()->SetPropertyNumber(pid::ClearBufferOnError, row.clearOnError, -1, 1);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(parts.SendInitialSettings(&ext), OPOS_SUCCESS);
        ASSERT_EQ(fake->writes().size(), 1u);
        const std::string w = fake->writes()[0];
        EXPECT_TRUE(w.starts_with(kInitialHead)) << w.size();
        EXPECT_TRUE(w.ends_with(std::string("\x1B\x7A\x01", 3))) << "InitDeviceCustom last";
        EXPECT_NE(w.find(std::string("\x1D\x28\x4A\x02\x00\x01", 6) + row.j), std::string::npos);
        EXPECT_NE(w.find(std::string("\x1D\x28\x4A\x02\x00\x02", 6) + row.j), std::string::npos);
    }
    LONG ext = 0;
    c.Release(&ext);
}

// The statistics document names the device by what the printer tells at each preparation.
TEST_F(PreparationTest, TheStatisticsTakeThePrintersTexts)
{
    PartsControl& c = build();
    reportReady(c);
    auto document = [&] {
        std::u16string xml;
        LONG ext = 0;
        EXPECT_EQ(c.StatisticsPart()->RetrieveStatistics(xml, &ext), OPOS_SUCCESS);
        return plat::toUtf8(xml);
    };
    info.texts = {{7, "TALVO"}, {8, "QV-C46VI"}, {9, "4711"}, {6, "2.01"}};
    LONG ext = -1;
    ASSERT_EQ(parts.SendInitialSettings(&ext), OPOS_SUCCESS);
    std::string xml = document();
    for (const char* text : {"<ManufacturerName>TALVO</ManufacturerName>", "<ModelName>QV-C46VI</ModelName>",
                             "<SerialNumber>4711</SerialNumber>", "<FirmwareRevision>2.01</FirmwareRevision>"})
        EXPECT_NE(xml.find(text), std::string::npos) << text << "\n" << xml;
    // A printer that gives no firmware text leaves none from before.
    info.texts.erase(6);
    ASSERT_EQ(parts.SendInitialSettings(&ext), OPOS_SUCCESS);
    xml = document();
    EXPECT_EQ(xml.find("2.01"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<SerialNumber>4711</SerialNumber>"), std::string::npos) << xml;
    c.Release(&ext);
}

TEST_F(PreparationTest, TheReadyWaitChoosesItsStateByGroup)
{
    struct Row {
        const char16_t* group;
        LONG readyItem;   // the item set
        LONG rc;
        std::uint64_t atLeast;
    };
    const Row rows[] = {
        {u"Ptrs_E", 5, OPOS_SUCCESS, 5000},
        {u"Ptrs_E", 6, OPOS_E_ILLEGAL, 20000},
        // On this road a "Ptrs_S" printer is back with item 6 alone.
        {u"Ptrs_S", 5, OPOS_E_ILLEGAL, 20000},
        {u"Ptrs_S", 6, OPOS_SUCCESS, 5000},
        {u"Ptrs_P", 5, OPOS_SUCCESS, 8000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.group) + " " + std::to_string(row.readyItem));
        readyWaitPrinter(row.group, row.readyItem);
        // The port's threads take part in the clock's runs: the control lives inside its scope.
        plat::ManualClock clock;
        plat::ScopedClock scope(clock);
        PartsControl& c = build();
        awaitRestartItem(c);
        LONG r = -1, done = -1, ext = 0;
        const std::uint64_t start = clock.nowMs();
        clock.run([&] { r = parts.WaitForReady(20000, &done, &ext); });
        EXPECT_EQ(r, row.rc);
        EXPECT_EQ(done, row.rc == OPOS_SUCCESS ? 1 : 0);
        EXPECT_EQ(ext, row.rc == OPOS_SUCCESS ? 0 : OPOS_EX_NOT_READY);
        EXPECT_GE(clock.nowMs() - start, row.atLeast);
        c.Release(&ext);
        control.reset();
    }
    iocore::fake::clearStateItems();
}

TEST_F(PreparationTest, TheKeyListPageByPageAndAnUnknownPage)
{
    PartsControl& c = build();
    reportReady(c);
    c.GetProperty()->SetPropertyNumber(stid::Bitmap, 0x30, 0, 1);
    const std::string request("\x1B\x3D\x01\x1D\x28\x4C\x04\x00\x30\x40\x4B\x43", 12);
    const std::string ack(1, '\x06'), can(1, '\x18');
    fake->script(request, std::string("\x37\x31\x41\x20\x21", 5) + std::string(1, '\0'));
    fake->script(ack, std::string("\x37\x31\x40\x7D\x7D", 5) + std::string(1, '\0'));
    fake->clearWrites();
    printerkit::CStringEx keys;
    LONG ext = -1;
    EXPECT_EQ(parts.ReadNVKeyCodes(0, keys, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(std::string(keys.begin(), keys.end()), "\x20\x21\x7D\x7D");
    EXPECT_EQ(fake->writes(), (std::vector<std::string>{request, ack, can}));
    // A page that says neither "more" nor "last" is no answer.
    fake->script(request, std::string("\x37\x31\x39\x20\x21", 5) + std::string(1, '\0'));
    EXPECT_EQ(parts.ReadNVKeyCodes(0, keys, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_TRUE(keys.empty());
    // Without a station that keeps NV images nothing is asked, and nothing is deleted.
    c.GetProperty()->SetPropertyNumber(stid::Bitmap, 0x10, 0, 1);
    fake->clearWrites();
    EXPECT_EQ(parts.ReadNVKeyCodes(0, keys, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(parts.RedownloadImages(&ext), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
    c.Release(&ext);
}

TEST_F(PreparationTest, TheDeviceInformationFileOnlyForASafeSerialInATrustedFolder)
{
    PartsControl& c = build();
    reportReady(c);
    plat::testing::TempFolder temp("device-info");
    const std::string folder = temp.path();
    ::chmod(folder.c_str(), 0700);
    setString(u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", u"TemporaryDir",
              plat::toUtf16(folder).c_str());
    info.texts = {{6, "1.00"}, {7, "TALVO"}, {8, "RC80T"}, {9, "S123"}, {10, "KANJI JAPANESE"}};
    info.numbers = {{1, 32}, {13, 2}, {4, 7}};
    LONG ext = 0;
    ASSERT_EQ(parts.SendInitialSettings(&ext), OPOS_SUCCESS);
    const std::string path = folder + "/DeviceInfo/S123.properties";
    const auto written = plat::ProfileFile::load(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->keyNames(u"DEVICEINFO"),
              (std::vector<std::u16string>{u"PaperWidthIndex", u"ThaiLangType", u"HasThaiLang", u"DeviceID", u"TypeID",
                                           u"FirmID", u"FirmVersion", u"ManufactureName", u"DeviceName",
                                           u"SerialNumber", u"MultiLingualFont"}));
    EXPECT_EQ(written->get(u"DEVICEINFO", u"DeviceID"), u"32");
    EXPECT_EQ(written->get(u"DEVICEINFO", u"SerialNumber"), u"S123");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A serial that would leave the folder, an overlong one, and a folder others can write.
    for (const std::string& serial : {std::string("../x"), std::string(65, 'A')}) {
        info.texts[9] = serial;
        EXPECT_EQ(parts.SendInitialSettings(&ext), OPOS_SUCCESS);
    }
    EXPECT_EQ(plat::listDirectory(folder + "/DeviceInfo"), std::vector<std::string>{"S123.properties"});
    EXPECT_EQ(plat::listDirectory(folder), std::vector<std::string>{"DeviceInfo"});
    ::chmod(folder.c_str(), 0777);
    info.texts[9] = "S124";
    EXPECT_EQ(parts.SendInitialSettings(&ext), OPOS_SUCCESS);
    EXPECT_FALSE(plat::fileExists(folder + "/DeviceInfo/S124.properties"));
    ::chmod(folder.c_str(), 0700);
    c.Release(&ext);
}

// The enable road restores what the control keeps: a downloaded bitmap goes to the printer again.
TEST_F(PreparationTest, TheEnablingSendsTheControlsDownloadedBitmapsAgain)
{
    PartsControl& c = build();
    // Nothing to read or check but the images.
    c.GetProperty()->SetPropertyNumber(pid::InfoKind, 0, -1, 1);
    c.GetProperty()->SetPropertyNumber(stid::Paper, 0, 0, 1);
    ASSERT_NE(c.m_registeredBitmaps, nullptr);
    c.m_registeredBitmaps->StoreBitmap(0, 1, new KeptBitmap("\x1D*KEPT-1"));
    reportReady(c);
    fake->clearWrites();
    markClaimed(false);
    c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(base.GetNumber(PIDX_DeviceEnabled), 1);
    const auto sent = [&] {
        for (const std::string& w : fake->writes())
            if (w.find("\x1D*KEPT-1") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(plat::testing::eventually(sent, 30000)) << "the bitmap sent again";
    LONG ext = 0;
    c.Release(&ext);
}

// A one-pass Thai printer's customized value 7: the language read from it, and the value handed to
// the device core's store for the printer's other objects.
TEST_F(PreparationTest, TheThaiValueIsReadAndKeptInTheCoresStore)
{
    setDword(kDeviceKey, u"OptionThai1PassDevice", 1);
    PartsControl& c = build();
    reportReady(c);
    const printerkit::CStringEx request =
        c.m_rcmd->GetCommand(cmd::CustomValue7Request, 0, 0);
    ASSERT_FALSE(request.empty());
    const printerkit::CStringEx idRequest =
        c.m_rcmd->GetCommand(cmd::PrinterIdRequest, 0, 6);
    const std::string asked =
        std::string(request.begin(), request.end()) + std::string(idRequest.begin(), idRequest.end());
    // The value's block reply, then the information reply that ends the exchange.
    const auto reply = [](const std::string& value) {
        return value + std::string("\0\x5F" "A", 3) + std::string(1, '\0');
    };
    struct Row {
        const char* what;
        std::string block;
        LONG rc, ext, present, type;
        DWORD stored;   // 0: not asked
    };
    const Row rows[] = {
        {"Thai", std::string("\x37\x27" "7\x1F" "1", 5), OPOS_SUCCESS, 0, 1, 1, 0x31},
        {"present, type 0", std::string("\x37\x27" "7\x1F" "0", 5), OPOS_SUCCESS, 0, 1, 0, 0x30},
        {"another value", std::string("\x37\x27" "8\x1F" "1", 5), OPOS_SUCCESS, 0, 0, 0, 0},
        {"too short", std::string("\x37\x27" "7", 3), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fake->script(std::string(request.begin(), request.end()), reply(row.block));
        LONG present = -1, type = -1, ext = -1;
        fake->clearWrites();
        EXPECT_EQ(parts.ReadThaiSettings(&present, &type, &ext), row.rc);
        // The value's request, then information request 6, whose reply ends the exchange.
        ASSERT_FALSE(fake->writes().empty());
        EXPECT_TRUE(fake->writes()[0].ends_with(asked));
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(present, row.present);
        EXPECT_EQ(type, row.type);
        if (row.stored != 0) {
            DWORD value = 0, returned = 0;
            EXPECT_EQ(c.PortPart()->IOCtl(printerkit::CSoPort::IoGetNumber, u"QV.CustomValue.7", 34, &value,
                                          sizeof value, &returned),
                      0);
            EXPECT_EQ(value, row.stored);
        }
    }
    LONG ext = 0;
    c.Release(&ext);
}

// A store whose stations have a registered font takes its character set from them; another one
// the default the options name.
TEST_F(PreparationTest, RegisteredFontsChooseTheCharacterSet)
{
    PartsControl& c = build();
    ASSERT_EQ(c.OptionsPart()->SetOption(1039, 1252, 0), OPOS_SUCCESS);
    FontCountingStore store;
    store.SetPropertyNumber(pid::InfoKind, 1, -1, 1);
    store.SetPropertyNumber(pid::ModelId, 32, -1, 1);
    parts.SetParts(c.StatePart(), c.StatisticsPart(), &store, c.OptionsPart(), c.m_rcmd, &info, nullptr,
                   c.PortPart(), c.AsyncPart(), nullptr);
    for (const LONG fonts : {1, 0}) {
        SCOPED_TRACE(fonts);
        store.SetPropertyNumber(pid::ReapplyCharacterSet, fonts, -1, 1);
        store.SetPropertyNumber(8002, 437, -1, 1);
        LONG model = 0, ext = -1;
        EXPECT_EQ(parts.VerifyDevice(&model, &ext), OPOS_SUCCESS);
        EXPECT_EQ(store.applied, 1);
        EXPECT_EQ(store.GetPropertyNumber(8002, -1, 1), fonts ? 437 : 1252);
    }
    LONG ext = 0;
    c.Release(&ext);
}

}   // namespace

}   // namespace posprinter2::testing
