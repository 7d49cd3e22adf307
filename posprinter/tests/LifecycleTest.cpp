// The printer control's open, claim, enable and release on the device core's double with a manual
// clock: the open-time checks, the claim's results, the bytes of both set-up roads, the bound on an
// enabling whose printer never gets ready, the firmware notice once per claim, and a release while
// the recovery thread runs.
#include "printerkit/devcore/tests/CoreDouble.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/OneDownloadImage.h"
#include "posprinter/models/compact/c472/CPtrC472StReceiptProperty.h"
#include "platform/base/Trace.h"

#include <string>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

std::string str(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

// The control with the operations of the property part that the lifecycle calls (ClearOutput, the
// real-time status) answering success, and its state open to the test.
class LifecycleControl : public CPtrCommonCtl {
public:
    LifecycleControl(::CSoProperty* property, ::COposEvent* events) : CPtrCommonCtl(nullptr, property, events)
    {}
    ~LifecycleControl() override { ExitClass(); }
    LONG ClearOutput(LONG* ext) override
    {
        *ext = 0;
        return OPOS_SUCCESS;
    }
    LONG GetRealtimeStatus(LONG* ext) override
    {
        *ext = 0;
        return realtimeResult;
    }
    LONG Get(LONG id, LONG station = -1) const { return Property(id, station); }
    void Put(LONG id, LONG value, LONG station = -1) { SetProperty(id, value, station); }
    LONG PumpLow() const { return m_pumpLow; }
    LONG PumpHigh() const { return m_pumpHigh; }
    bool RecoveryRunning() const { return WaitForSingleObject(m_threadRunning.get(), 0) == WAIT_OBJECT_0; }
    LONG realtimeResult = OPOS_SUCCESS;
};

// An identity as the information part would read it.
class FixedInfo : public CPtrBaseInfo {
public:
    LONG model = 32, firmware = 0;
    int reads = 0;
    LONG ReadPrinterInfo(LONG* ext) override
    {
        ++reads;
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG, std::string&) override { return 0; }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        if (type == 1) *value = model;
        if (type == 7) *value = firmware;
        if (type == 8) *value = 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

class LifecycleTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK",
                                  0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        SetDeviceValue(u"InternalVersion", 2000000);
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
    }
    void TearDown() override
    {
        control.reset();
        OutputFixture::TearDown();
    }
    void SetDeviceValue(const std::u16string& name, DWORD value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
    void SetDeviceText(const std::u16string& name, const std::u16string& text)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * 2));
        RegCloseKey(key);
    }
    void SetDeviceBytes(const std::u16string& name, const std::string& bytes)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegSetValueExW(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }
    // A control on Printer1, built and opened, with the printer values the set-up reads cleared (the
    // fake printer answers no completion request).
    LifecycleControl& Make(LONG claimSetup)
    {
        control = std::make_unique<LifecycleControl>(&soProperty, &serviceEvents);
        LONG ext = 0;
        EXPECT_EQ(control->InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
        EXPECT_EQ(control->Open("POSPrinter", "Printer1", nullptr), OPOS_SUCCESS);
        for (LONG id :
             {pid::InfoKind, pid::StatusRequests, pid::ClearBufferOnError, pid::MemorySwitch,
              pid::NvGraphics, pid::CapSlpPresent, pid::CompletionRequest})
            control->Put(id, 0);
        for (LONG s : {0, 1, 2}) {
            control->Put(stid::Bitmap, 0, s);
            control->Put(stid::Paper, 0, s);
        }
        if (claimSetup == 1) control->EnableSetupFlag();
        return *control;
    }
    LONG Claim(LifecycleControl& c)
    {
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return c.Claim(1000, &ext); });
        claimExt = ext;
        return r;
    }
    // The claim-time set-up as the service object runs it.
    LONG ClaimSetup(LifecycleControl& c)
    {
        auto [r, ms] = Drive([&] {
            LONG ext = 0, model = -1;
            LONG rc = c.Claim(1000, &ext);
            if (rc == OPOS_SUCCESS) rc = c.InitializeDevice(&ext);
            if (rc == OPOS_SUCCESS) rc = c.CheckDeviceSettings(&ext);
            if (rc == OPOS_SUCCESS) rc = c.VerifyDevice(&model, &ext);
            if (rc == OPOS_SUCCESS) rc = c.SetupDevice(&ext);
            if (rc == OPOS_SUCCESS) c.Put(PIDX_Claimed, 1);
            if (rc != OPOS_SUCCESS) ADD_FAILURE() << "set-up step failed: " << rc << " / " << ext;
            return rc;
        });
        return r;
    }

    static constexpr const char16_t* kDeviceKeyPath =
        u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1";
    ::CSoProperty soProperty;
    std::unique_ptr<LifecycleControl> control;
    LONG claimExt = 0;
};

TEST_F(LifecycleTest, OpenChecksTheKitKeyTheInternalVersionAndThePumpRange)
{
    struct Row {
        int line;
        bool kitKey;
        DWORD version;   // 0: none
        DWORD peekRange;
        LONG result, extended, low, high;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, false, 2000000, 0, OPOS_E_NOEXIST, 0, 0, 0,
         "no \\ServiceInfo\\TALVO OPOS RXK: 109"},
        {/* 1 */ __LINE__, true, 0, 0, OPOS_E_NOEXIST, 0, 0, 0, "InternalVersion unreadable: 109"},
        {/* 2 */ __LINE__, true, 1000000, 0, OPOS_E_NOSERVICE, OPOS_EX_IMAGE_NOT_FOUND, 0, 0,
         "another InternalVersion: 104 with 10020"},
        {/* 3 */ __LINE__, true, 2000000, 0x00100200, OPOS_SUCCESS, 0, 0, 0,
         "PeekRange whose high word is below its low word leaves 0..0"},
        {/* 4 */ __LINE__, true, 2000000, 0x02000100, OPOS_SUCCESS, 0, 0x100, 0x200, "PeekRange low..high"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        if (!row.kitKey)
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK");
        HKEY kit = nullptr;
        if (row.kitKey) {
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &kit, nullptr);
            RegSetValueExW(kit, u"PeekRange", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&row.peekRange),
                           sizeof row.peekRange);
            RegCloseKey(kit);
        }
        HKEY key = nullptr;
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key);
        RegDeleteValueW(key, u"InternalVersion");
        RegCloseKey(key);
        if (row.version) SetDeviceValue(u"InternalVersion", row.version);
        LifecycleControl c(&soProperty, &serviceEvents);
        LONG ext = 0;
        ASSERT_EQ(c.InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
        EXPECT_EQ(c.Open("POSPrinter", "Printer1", nullptr), row.result);
        if (row.extended) {
            EXPECT_EQ(c.Get(PIDX_ResultCodeExtended), row.extended);
        }
        EXPECT_EQ(c.PumpLow(), row.low);
        EXPECT_EQ(c.PumpHigh(), row.high);
    }
}

// A store whose receipt is the compact 203 dpi table (80 and 58 mm records), in place before the
// common InitClass makes the other parts.
class CompactReceiptStore : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;
    LONG InitProperties(const std::u16string& deviceName) override
    {
        if (StationMissing(0)) SetStation(0, std::make_unique<CPtrC472StReceiptProperty>(0));
        return CPtrCommonProperty::InitProperties(deviceName);
    }
};
class CompactReceiptControl : public LifecycleControl {
public:
    using LifecycleControl::LifecycleControl;
    LONG InitClass(const std::u16string& deviceName, LONG* ext) override
    {
        if (!m_property) {
            auto* store = new CompactReceiptStore(m_propertyTemplate);
            store->ReadRegistrySettings(deviceName);
            m_property = store;
        }
        return LifecycleControl::InitClass(deviceName, ext);
    }
};

// With the paper width read at claim, Open selects OptionPaperIndex's record; one the receipt
// refuses leaves the table's paper in force, says so in the trace, and the open goes on.
TEST_F(LifecycleTest, OpenKeepsTheTablesPaperWhenTheConfiguredOneIsRefused)
{
    struct Row {
        DWORD index;
        LONG dots;   // the receipt's line width after the open
        bool refused;
        const char* source;
    };
    const Row rows[] = {
        /* 0*/ {1, 420, false, "record 1: 58 mm"},
        /* 1*/ {7, 576, true, "a record the table does not have: 80 mm stays"},
        /* 2*/ {0xFFFFFFFF, 576, false, "-1 counts as 0"},
    };
    std::vector<std::string> traced;
    plat::setTraceEnabled(true);
    plat::setTraceSink(
        [](std::string_view line, void* v) { static_cast<std::vector<std::string>*>(v)->emplace_back(line); },
        &traced);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        SetDeviceValue(u"OptionPaperIndex", row.index);
        traced.clear();
        CompactReceiptControl c(&soProperty, &serviceEvents);
        LONG ext = 0;
        ASSERT_EQ(c.InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
        c.Put(stid::Paper, 0x01, 0);
        ASSERT_EQ(c.Get(stid::LineWidthMax, 0), 576);
        EXPECT_EQ(c.Open("POSPrinter", "Printer1", nullptr), OPOS_SUCCESS);
        EXPECT_EQ(c.Get(stid::LineWidthMax, 0), row.dots);
        const bool said = std::any_of(traced.begin(), traced.end(), [](const std::string& l) {
            return l.find("OptionPaperIndex") != std::string::npos;
        });
        EXPECT_EQ(said, row.refused);
    }
    plat::setTraceSink(nullptr, nullptr);
    plat::setTraceEnabled(false);
}

TEST_F(LifecycleTest, PortsThatReportPowerByThemselves)
{
    struct Row {
        int line;
        const char16_t *port, *physical, *group;
        LONG result;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, u"NET", nullptr, u"Ptrs_E", 1, "a network port"},
        {/* 1 */ __LINE__, u"WIRELESS1", nullptr, u"Ptrs_E", 1, "a wireless port"},
        {/* 2 */ __LINE__, u"USB001NET", nullptr, u"Ptrs_E", 0, "USB in the name wins over NET"},
        {/* 3 */ __LINE__, u"COM1", nullptr, u"Ptrs_E", 0, "a serial port outside a _B group"},
        {/* 4 */ __LINE__, u"QVPORT1", u"COM2", u"Ptrs_B", 1,
         "QVPORT: the physical serial port in a _B group"},
        {/* 5 */ __LINE__, u"QVPORT1", u"NET", nullptr, 0, "QVPORT without a GroupID"},
        {/* 6 */ __LINE__, u"net", nullptr, u"Ptrs_E", 0, "names compare with case"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegDeleteValueW(key, u"PhysicalPort");
        RegDeleteValueW(key, u"GroupID");
        RegCloseKey(key);
        LifecycleControl& c = Make(1);
        SetDeviceText(u"Port", row.port);
        if (row.physical) SetDeviceText(u"PhysicalPort", row.physical);
        if (row.group) SetDeviceText(u"GroupID", row.group);
        EXPECT_EQ(c.IsAutoPowerPort(), row.result);
        control.reset();
    }
}

TEST_F(LifecycleTest, PowerStateFromThePortsPowerState)
{
    struct Row {
        int line;
        LONG port, capPowerReporting, powerState;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, 0, 2, 2001, "online"},
        {/* 1 */ __LINE__, 1, 2, 2003, "offline"},
        {/* 2 */ __LINE__, 2, 2, 2002, "off"},
        {/* 3 */ __LINE__, 3, 2, 2004, "off-offline"},
        {/* 4 */ __LINE__, -1, 2, 2000, "unknown"},
        {/* 5 */ __LINE__, 1, 1, 2004, "one-state reporting: offline"},
        {/* 6 */ __LINE__, 2, 1, 2004, "one-state reporting: off"},
        {/* 7 */ __LINE__, 7, 2, 1234, "others leave it"},
    };
    LifecycleControl& c = Make(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        c.Put(PIDX_CapPowerReporting, row.capPowerReporting);
        c.Put(PIDX_PowerState, 1234);
        c.UpdatePowerState(row.port);
        EXPECT_EQ(c.Get(PIDX_PowerState), row.powerState);
    }
}

TEST_F(LifecycleTest, ClaimResults)
{
    LifecycleControl& c = Make(1);
    LONG ext = -1;
    EXPECT_EQ(c.Claim(-2, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(1));

    // Claimed by another object: the port refuses.
    LifecycleControl other(&soProperty, &serviceEvents);
    ASSERT_EQ(other.InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
    LONG otherExt = 0;
    auto [first, ms] = Drive([&] { return other.Claim(1000, &otherExt); });
    ASSERT_EQ(first, OPOS_SUCCESS);
    EXPECT_EQ(Claim(c), OPOS_E_ILLEGAL);
    EXPECT_EQ(claimExt, OPOS_EX_PORT_CLAIM_REFUSED);
    auto [released, ms2] = Drive([&] { return other.Release(&otherExt); });
    EXPECT_EQ(released, OPOS_SUCCESS);

    // A printer that is off: refused, and the port is left released (another object can claim it).
    fake->setReachable(false);
    EXPECT_EQ(Claim(c), OPOS_E_ILLEGAL);
    EXPECT_EQ(claimExt, OPOS_EX_PRINTER_OFF);
    EXPECT_EQ(c.Get(PIDX_Claimed), 0);
    fake->setReachable(true);
    auto [again, ms3] = Drive([&] { return other.Claim(1000, &otherExt); });
    EXPECT_EQ(again, OPOS_SUCCESS) << "the refused claim left the port free";
    Drive([&] { return other.Release(&otherExt); });

    EXPECT_EQ(Claim(c), OPOS_SUCCESS);
    EXPECT_EQ(claimExt, 0);
}

TEST_F(LifecycleTest, AnAdapterObjectClaimsAPrinterThatIsOff)
{
    SetDeviceText(u"GroupID", u"Ptrs_U");
    control = std::make_unique<LifecycleControl>(&soProperty, &serviceEvents);
    control->SetAdapterFlag();
    LONG ext = 0;
    ASSERT_EQ(control->InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
    ASSERT_EQ(control->Open("POSPrinter", "Printer1", nullptr), OPOS_SUCCESS);
    EXPECT_EQ(control->IsAdapterGroup(), 1);
    EXPECT_EQ(control->GetPowerState(), 3) << "any power state but online is 3 in the adapter group";
    // So the claim does not give the port up; a printer the port cannot reach at all is refused by
    // the port itself (111, which the claim answers as 106 with 10002).
    EXPECT_EQ(Claim(*control), OPOS_SUCCESS);
}

TEST_F(LifecycleTest, TheClaimRoadSendsTheInitialAndTheSetupSequences)
{
    // After 64 zero bytes: ESC = 1, DLE ENQ 2, ESC @ (the printer is in its normal state), ESC c 4
    // and ESC c 3 (the model asks for no automatic status). The set-up: ESC = 1 (justification and
    // margin build nothing for this station), the clear-on-error settings GS ( J (two) and GS ( H,
    // then what the options and the device key add.
    const std::string initial = std::string(64, '\0') +
        str({0x1B, 0x3D, 0x01, 0x10, 0x05, 0x02, 0x1B, 0x40, 0x1B, 0x63, 0x34, 0xFC, 0x1B, 0x63, 0x33, 0x00});
    const std::string head = str({0x1B, 0x3D, 0x01});
    const std::string keep = str({0x1D, 0x28, 0x4A, 0x02, 0x00, 0x01, 0x00, 0x1D, 0x28, 0x4A, 0x02,
                                  0x00, 0x02, 0x00, 0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x00});
    struct Row {
        int line;
        const char* group;
        LONG clearOnError, panel;
        std::string custom;   // InitDeviceCustom ("" none)
        std::string setup;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, "Ptrs_E", 0, -1, "", head + keep, "the plain sequence"},
        {/* 1 */ __LINE__, "Ptrs_E", 0, 1, "", head + keep + str({0x1B, 0x63, 0x35, 0x01}),
         "OptionPanel 1 adds the panel-button command with 0"},
        {/* 2 */ __LINE__, "Ptrs_S", 0, -1, "\x1D\x7A\x55", head + keep + "\x1D\x7A\x55",
         "InitDeviceCustom goes out unchanged inside the sequence"},
        {/* 3 */ __LINE__, "Ptrs_S", 1, -1, "",
         head + str({0x1D, 0x28, 0x4A, 0x02, 0x00, 0x01, 0x01, 0x1D, 0x28, 0x4A, 0x02,
                     0x00, 0x02, 0x01, 0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x01}),
         "clear buffer on error: the 1 forms"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        SetDeviceText(u"GroupID", plat::toUtf16(row.group));
        SetDeviceBytes(u"InitDeviceCustom", row.custom);
        LifecycleControl& c = Make(1);
        c.OptionsPart()->SetOption(0, row.panel, 0);
        c.Put(pid::ClearBufferOnError, row.clearOnError);
        fake->clearWrites();
        ASSERT_EQ(ClaimSetup(c), OPOS_SUCCESS);
        const auto w = fake->writes();
        ASSERT_EQ(w.size(), 2u) << "the initial and the set-up sequence";
        EXPECT_EQ(w[0], initial);
        EXPECT_EQ(w[1], row.setup);
        EXPECT_EQ(c.StatePart()->IsInitialized(), 1);
        LONG ext = 0;
        auto [r, ms] = Drive([&] { return c.Release(&ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        control.reset();
    }
}

// The initialisation's closing pause of 50 ms gives the printer time to take the reset and the
// images sent again. The printer's first automatic status after the initialisation, which it sends
// only once it has carried out the reset in front of it, ends it at once; a status awaited in vain
// still fails the claim as before, and images sent again keep the pause.
TEST_F(LifecycleTest, TheInitialisationsClosingPauseEndsOnThePrintersFirstStatus)
{
    OneDownloadImage images;
    struct Row {
        int line;
        bool awaitsStatus, statusComes, image;
        LONG result;
        bool pause;
        const char* source;
    };
    // The printer's answer, once scripted, stays: the rows without it come first.
    const Row rows[] = {
        {__LINE__, false, false, false, OPOS_SUCCESS, true, "no status awaited: nothing shows the reset taken"},
        {__LINE__, true, false, false, OPOS_E_ILLEGAL, false, "no status: the claim fails after its wait"},
        {__LINE__, true, true, false, OPOS_SUCCESS, false, "the first status shows the reset taken"},
        {__LINE__, true, true, true, OPOS_SUCCESS, true, "an image sent again keeps the pause"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        LifecycleControl& c = Make(1);
        c.Put(pid::StatusRequests, row.awaitsStatus ? 1 : 0);
        if (row.image) c.SetStoredImages(&images);
        ASSERT_EQ(Claim(c), OPOS_SUCCESS);
        if (row.statusComes) fake->script(str({0x10, 0x05, 0x02}), str({0x10, 0x00, 0x00, 0x00}), true);
        fake->clearWrites();
        LONG ext = 0;
        auto [r, ms] = Drive([&] { return c.InitializeDevice(&ext); }, 5);
        EXPECT_EQ(r, row.result) << ext;
        if (row.result == OPOS_SUCCESS) {
            if (row.pause)
                EXPECT_GE(ms, 50u);
            else
                EXPECT_LT(ms, 50u);
        }
        bool imageSent = false;
        for (const std::string& w : fake->writes()) imageSent |= w.find("GS * image") != std::string::npos;
        EXPECT_EQ(imageSent, row.image);
        c.SetStoredImages(nullptr);
        Drive([&] { return c.Release(&ext); });
        control.reset();
    }
}

TEST_F(LifecycleTest, TheEnableRoadRunsTheSameSetupSequenceOnThePreparationThread)
{
    LifecycleControl& claimRoad = Make(1);
    fake->clearWrites();
    ASSERT_EQ(ClaimSetup(claimRoad), OPOS_SUCCESS);
    const std::string setup = fake->writes().at(1);
    LONG ext = 0;
    Drive([&] { return claimRoad.Release(&ext); });
    control.reset();

    LifecycleControl& c = Make(0);
    ASSERT_EQ(Claim(c), OPOS_SUCCESS);
    c.Put(PIDX_Claimed, 1);
    fake->clearWrites();
    // The printer's first automatic status: the preparation starts once the state has one.
    fake->emitData(str({0x10, 0x00, 0x00, 0x00}));
    auto [r, ms] = Drive([&] {
        c.SetDeviceEnabled(1);
        return c.Get(PIDX_ResultCode);
    });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(c.Get(PIDX_DeviceEnabled), 1);
    // The status may reach the state part only after the preparation looked for it: the request
    // for automatic status (ESC = 1, GS a) is then sent first.
    std::vector<std::string> w;
    for (const auto& write : fake->writes())
        if (!write.starts_with(str({0x1B, 0x3D, 0x01, 0x1D, 0x61}))) w.push_back(write);
    EXPECT_EQ(w.size(), 1u) << "the set-up sequence only";
    if (!w.empty()) {
        EXPECT_EQ(w[0], setup) << "one sequence for both roads";
    }
    Drive([&] { return c.Release(&ext); });
}

TEST_F(LifecycleTest, AnEnablingWhosePrinterNeverGetsReadyFailsAfterTheBound)
{
    LifecycleControl& c = Make(0);
    ASSERT_EQ(Claim(c), OPOS_SUCCESS);
    c.Put(PIDX_Claimed, 1);
    iocore::fake::setStateItem(4, -1, 1);
    auto [r, ms] = Drive(
        [&] {
            c.SetDeviceEnabled(1);
            return c.Get(PIDX_ResultCode);
        },
        1000);
    iocore::fake::clearStateItems();
    EXPECT_EQ(r, OPOS_E_NOHARDWARE);
    EXPECT_EQ(c.Get(PIDX_ResultCodeExtended), 0);
    EXPECT_EQ(c.Get(PIDX_DeviceEnabled), 0);
    EXPECT_GE(ms, CPtrCommonCtl::kPreparationWaitMs);
    EXPECT_LT(ms, CPtrCommonCtl::kPreparationWaitMs + 5000);
    LONG ext = 0;
    Drive([&] { return c.Release(&ext); });
}

TEST_F(LifecycleTest, AnOlderFirmwareShowsItsNoticeOncePerClaimAndTheClaimPasses)
{
    FixedInfo info;
    info.firmware = 3;
    LifecycleControl& c = Make(1);
    c.SetPrinterInfo(&info);
    c.Put(pid::InfoKind, 1);
    c.Put(pid::ModelId, 32);
    c.Put(pid::FirmwareVersion, 5);
    ASSERT_EQ(ClaimSetup(c), OPOS_SUCCESS);
    LONG model = 0, ext = 0;
    EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_SUCCESS) << "a second check in the same claim";
    EXPECT_EQ(model, -1);
    auto boxes = plat::ui::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.starts_with(u"The firmware version is too old."));
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONWARNING);

    // A wrong model fails the check with 106 and 10003.
    info.model = 33;
    EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
    Drive([&] { return c.Release(&ext); });

    // The next claim shows it again.
    plat::ui::clearMessageBoxes();
    info.model = 32;
    ASSERT_EQ(ClaimSetup(c), OPOS_SUCCESS);
    EXPECT_EQ(plat::ui::messageBoxes().size(), 1u);
    Drive([&] { return c.Release(&ext); });
}

TEST_F(LifecycleTest, ReleaseWhileTheRecoveryThreadRunsReturnsAfterItEnded)
{
    LifecycleControl& c = Make(1);
    ASSERT_EQ(ClaimSetup(c), OPOS_SUCCESS);
    // The set-up fails and the printer keeps reporting an error: the thread keeps trying.
    c.realtimeResult = OPOS_E_FAILURE;
    fake->queueSendKinds({1});
    Drive([&] {
        c.StartStatusThread();
        return 0;
    });
    ASSERT_TRUE(c.RecoveryRunning());
    EXPECT_EQ(c.StatePart()->IsRecovering(), 1);
    LONG ext = -1;
    auto [r, ms] = Drive([&] { return c.Release(&ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_FALSE(c.RecoveryRunning()) << "the thread ended before Release returned";
    EXPECT_EQ(c.StatePart()->IsRecovering(), 0);
    EXPECT_EQ(c.Get(PIDX_Claimed), 0);
}

}   // namespace
}   // namespace posprinter::testing
