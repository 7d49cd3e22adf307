// The MICR settings of a logical device: "Settings" and "DSSFireError" into the read font and the
// removal and check-digit options, the other values and the master printer's, a missing key, the
// setting dialog's write-back (and its refusal), and the port's interface kind in both services.
#include "micr/settings/CRegistryInfo.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/svc/Service.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/testing/RegistryRootTest.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using micr::CRegistryInfo;
using micr::MicrVariant;
using namespace plat::opos;

// Init is given a name relative to this key, such as "MICR\\LP1_MICR". The two constants below are
// built from this one, and they rely on definition order within the file for their start-up
// initialisation, so keep it first.
const std::u16string kDevices = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\";
const std::u16string kMicrKey = kDevices + u"MICR\\LP1_MICR";
const std::u16string kPrinterKey = kDevices + u"POSPrinter\\LP1";

// Gives the tests a device key that already holds a Port value, so Init can open it even before a
// test adds values of its own. Tests that loop over rows delete that key and have to write Port
// again.
class MicrSettings : public plat::testing::RegistryRootTest {
protected:
    void SetUp() override
    {
        RegistryRootTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // device key that was never created.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kMicrKey, u"Port", u"COM1"), ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // Covers a test that returns early while still running as the guest user. It comes before
        // the base class teardown so that this runs under the default identity.
        plat::resetRegistryIdentity();
        RegistryRootTest::TearDown();
    }
    // ASSERT_EQ needs a function returning void, and it leaves only this helper: after a failed
    // write the test is marked failed but its body carries on. The same holds for text().
    static void number(const std::u16string& key, const char16_t* name, DWORD value)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, name, value), ERROR_SUCCESS);
    }
    static void text(const std::u16string& key, const char16_t* name, const char16_t* value)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, name, value), ERROR_SUCCESS);
    }
};

// One case: the registry values to store and the results expected from them. An empty optional
// means the value is not written at all, which differs from storing 0: DSSFireError 0 turns error
// events off (row 0), while leaving it out turns them on (row 3).
struct DssRow {
    std::optional<DWORD> settings, fireError, readCommand;
    DWORD font;
    int removeOption, parityOption, fireErrorEvent, autoRemove, digitError;
    const char* why;
};

// Bit 3 of Settings picks font 48 when set and 49 when clear, bit 0 is the removal option and bit
// 2 the parity option, reported as 4. Row 0: 0x09 is 8 + 1, so font 48 with removal. IsAutoRemove
// and IsDigitError give those options only while error events are off: row 3 has both bits in
// 0x0D, yet both calls return 0.
TEST_F(MicrSettings, SettingsAndFireErrorGiveTheFontAndTheOptions)
{
    const DssRow rows[] = {
        /* 0*/ {0x09, 0, {}, 48, 1, 0, 0, 1, 0, "E-13B with removal; no error events: removal automatic"},
        /* 1*/ {0x04, 0, {}, 49, 0, 4, 0, 0, 4, "bit 3 clear is CMC7; the parity option is the bit value"},
        /* 2*/ {{}, 0, 49, 49, 0, 0, 0, 0, 0, "no Settings: the font from ReadCommand"},
        /* 3*/ {0x0D, {}, {}, 48, 1, 4, 1, 0, 0, "no DSSFireError: error events on, neither option applies"},
        /* 4*/ {0x19, 1, 48, 48, 1, 0, 1, 0, 0, "Settings wins over ReadCommand"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const DssRow& r = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << r.why);
        // Without this, a value from the previous row would survive into one that leaves it out;
        // row 2, for instance, must not see the 0x04 of row 1. Port goes too, so it is written
        // again to bring the key back for Init.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kMicrKey);
        text(kMicrKey, u"Port", u"COM1");
        if (r.settings) number(kMicrKey, u"Settings", *r.settings);
        if (r.fireError) number(kMicrKey, u"DSSFireError", *r.fireError);
        if (r.readCommand) number(kMicrKey, u"ReadCommand", *r.readCommand);
        CRegistryInfo info;
        ASSERT_EQ(info.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
        // Start values that no row expects, so an output GetDSSSetting failed to set would show up
        // in the checks on fire, remove, parity and font.
        int fire = -1, remove = -1, parity = -1, validation = -1;
        DWORD font = 0;
        info.GetDSSSetting(fire, remove, font, parity, validation);
        EXPECT_EQ(font, r.font);
        EXPECT_EQ(info.GetReadFont(), r.font);
        EXPECT_EQ(remove, r.removeOption);
        EXPECT_EQ(parity, r.parityOption);
        EXPECT_EQ(fire, r.fireErrorEvent);
        EXPECT_EQ(info.IsFireErrorEvent(), r.fireErrorEvent);
        EXPECT_EQ(info.IsAutoRemove(), r.autoRemove);
        EXPECT_EQ(info.IsDigitError(), r.digitError);
    }
}

// The other values, the master printer's two options, and values of the wrong type as absent.
TEST_F(MicrSettings, TheOtherValuesAndTheMastersOptions)
{
    number(kMicrKey, u"CapASB", 3);
    number(kMicrKey, u"DeleteChar", 2);
    number(kMicrKey, u"DataWaitTime", 1500);
    number(kMicrKey, u"ValidationDevice", 1);
    // Names the master printer relative to the same root as the device, which leads Init to
    // kPrinterKey for the two options written there.
    text(kMicrKey, u"Uses", u"POSPrinter\\LP1");
    text(kMicrKey, u"Settings", u"9");   // a text: as if absent
    number(kPrinterKey, u"OptionReverseRemove", 1);
    number(kPrinterKey, u"OptionLedControl", 2);
    CRegistryInfo info;
    ASSERT_EQ(info.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
    EXPECT_EQ(info.GetCapASB(), 3);
    EXPECT_EQ(info.GetDeleteChar(), 2u);
    EXPECT_EQ(info.GetMaxWaitTime(), 1500u);
    EXPECT_EQ(info.GetValidationDevice(), 1);
    EXPECT_EQ(info.GetPortName(), "COM1");
    EXPECT_EQ(info.GetMasterName(), "POSPrinter\\LP1");
    EXPECT_EQ(info.GetRemoveType(), 1);
    EXPECT_EQ(info.GetLEDCtrlInfo(), 2);
    // Had the text "9" been converted, this would be 9 and the font 48, since bit 3 would be set.
    // Zero for both shows that the value's type is checked.
    EXPECT_EQ(info.settings(), 0u);
    EXPECT_EQ(info.GetReadFont(), 0u) << "no Settings and no ReadCommand";

    // A master without the options, then none at all: the defaults.
    plat::regDeleteTree(HKEY_LOCAL_MACHINE, kPrinterKey);
    // The printer key exists again but holds only Port. The same object is initialised a second
    // time, so the 1 and 2 read earlier must give way to the defaults, which differ: -1 for the
    // removal type and 0 for the LED control.
    text(kPrinterKey, u"Port", u"COM1");
    ASSERT_EQ(info.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
    EXPECT_EQ(info.GetRemoveType(), -1);
    EXPECT_EQ(info.GetLEDCtrlInfo(), 0);
    text(kMicrKey, u"Uses", u"POSPrinter\\Nobody");
    // A master that does not exist is no error: Init fails for the device's own key, not for the
    // one named in Uses.
    ASSERT_EQ(info.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
    EXPECT_EQ(info.GetRemoveType(), -1);
}

// A device key that cannot be opened: 106, and every value back at its default, also after an
// earlier Init of a good key.
TEST_F(MicrSettings, AMissingKeyGives106WithTheDefaults)
{
    // Values chosen to differ from the defaults, so that leftovers would be noticed: CapASB 3
    // against 0, and 0x05, whose clear bit 3 gives font 49 against 48.
    number(kMicrKey, u"CapASB", 3);
    number(kMicrKey, u"Settings", 0x05);
    number(kMicrKey, u"DSSFireError", 0);
    CRegistryInfo info;
    ASSERT_EQ(info.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
    ASSERT_EQ(info.GetReadFont(), 49u);
    EXPECT_EQ(info.Init("MICR\\Nobody"), OPOS_E_ILLEGAL);
    // The default after a failed Init is 48, whereas a successful Init that finds neither Settings
    // nor ReadCommand gives 0.
    EXPECT_EQ(info.GetReadFont(), 48u);
    EXPECT_EQ(info.GetRemoveType(), -1);
    EXPECT_EQ(info.GetCapASB(), 0);
    EXPECT_EQ(info.IsFireErrorEvent(), 0);
    EXPECT_EQ(info.IsAutoRemove(), 0);
    EXPECT_EQ(info.GetPortName(), "");
    EXPECT_EQ(info.GetDeviceIF(), CRegistryInfo::kPortOther);
}

// The write-back: the font's bit afresh, the options, the bits of 0xE2 kept; the dialog's other
// values stay as read until the next Init.
TEST_F(MicrSettings, TheDialogsValuesWrittenBack)
{
    number(kMicrKey, u"Settings", 0xFF);
    number(kMicrKey, u"DSSFireError", 0);
    CRegistryInfo info;
    ASSERT_EQ(info.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
    // The arguments follow the order of GetDSSSetting: error event, removal, font, parity,
    // validation. From 0xFF the mask keeps 0xE2; font 49 leaves bit 3 clear, parity 0 leaves bit 2
    // clear, and 0x11 is added, giving 0xF3.
    ASSERT_EQ(info.SetDSSSetting(1, 1, 49, 0, 1), OPOS_SUCCESS);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kMicrKey, u"Settings"), 0xF3u);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kMicrKey, u"DSSFireError"), 1u);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kMicrKey, u"ValidationDevice"), 1u);
    EXPECT_EQ(info.settings(), 0xF3u);
    EXPECT_EQ(info.GetValidationDevice(), 1);
    // SetDSSSetting refreshes settings() and the validation device at once, but the font and the
    // error event flag still come from the last Init, here 0xFF with DSSFireError 0.
    EXPECT_EQ(info.GetReadFont(), 48u) << "until the next Init";
    EXPECT_EQ(info.IsFireErrorEvent(), 0);
    ASSERT_EQ(info.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
    EXPECT_EQ(info.GetReadFont(), 49u);
    EXPECT_EQ(info.IsFireErrorEvent(), 1);

    // Starts from the stored 0xF3: the mask leaves 0xE2, so the earlier 0x11 is dropped, and 8 for
    // font 48 plus 4 for parity make 0xEE.
    ASSERT_EQ(info.SetDSSSetting(0, 0, 48, 1, 0), OPOS_SUCCESS);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kMicrKey, u"Settings"), 0xEEu) << "0xE2 kept, 8 and 4 set";
}

// A user who may not write the device key: 111, the key and the object unchanged.
TEST_F(MicrSettings, ARefusedWriteBackIsReported)
{
    number(kMicrKey, u"Settings", 0x09);
    CRegistryInfo info;
    ASSERT_EQ(info.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
    // Switched only after Init, so the read succeeds and the write alone is refused. The identity
    // is put back before the registry is checked, so those reads do not run as the guest.
    plat::setRegistryIdentity({"guest", {"guests"}, false});
    EXPECT_EQ(info.SetDSSSetting(0, 0, 49, 1, 1), OPOS_E_FAILURE);
    plat::resetRegistryIdentity();
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kMicrKey, u"Settings"), 0x09u);
    EXPECT_FALSE(plat::regGetDword(HKEY_LOCAL_MACHINE, kMicrKey, u"ValidationDevice"));
    EXPECT_EQ(info.settings(), 0x09u);
    EXPECT_EQ(info.GetValidationDevice(), 0);
    // No device key at all (the object never initialised): refused as well.
    CRegistryInfo blank;
    EXPECT_EQ(blank.SetDSSSetting(0, 0, 48, 0, 0), OPOS_E_FAILURE);
}

// One case for the port's kind: 0 serial, 1 parallel, 2 USB, 3 network, -1 anything else. A null
// name means that value is not written.
struct PortRow {
    MicrVariant variant;
    bool linkHub;
    const char16_t* port;
    const char16_t* qvPort;
    const char16_t* physicalPort;
    LONG kind;
    const char* why;
};

// ServiceA takes the port name from QVPort when the link hub service is registered, otherwise from
// Port; a name starting with QVPORT is then replaced by PhysicalPort. Row 9: COM1 is passed over
// for QVPORT9, which leads to USB2, kind 2. Row 10 does not fall back to COM1. The QVPORT prefix
// is case-sensitive (row 7), the prefixes of the real ports are not (row 6).
TEST_F(MicrSettings, ThePortsInterfaceKind)
{
    constexpr auto L = MicrVariant::ServiceL;
    constexpr auto A = MicrVariant::ServiceA;
    const PortRow rows[] = {
        /* 0*/ {L, false, u"COM1", nullptr, nullptr, 0, "serial"},
        /* 1*/ {L, false, u"lpt1", nullptr, nullptr, 1, "parallel, any case"},
        /* 2*/ {L, false, u"usb001", nullptr, nullptr, 2, "USB, any case"},
        /* 3*/ {L, false, u"NET1", nullptr, nullptr, 3, "network"},
        /* 4*/ {L, false, u"QVPORT1", nullptr, u"COM3", -1, "ServiceL knows no link hub port"},
        /* 5*/ {L, false, u"BT", nullptr, nullptr, -1, "another"},
        /* 6*/ {A, false, u"QVPORT1", nullptr, u"com3", 0, "the physical port behind the link hub port"},
        /* 7*/ {A, false, u"qvport1", nullptr, u"com3", -1, "the link hub prefix as it stands"},
        /* 8*/ {A, false, u"QVPORT2", nullptr, u"WIFI", -1, "a physical port of another kind"},
        /* 9*/ {A, true, u"COM1", u"QVPORT9", u"USB2", 2, "with the link hub service: QVPort"},
        /*10*/ {A, true, u"COM1", nullptr, nullptr, -1, "with the service and no QVPort: empty"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const PortRow& r = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << r.why);
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kMicrKey);
        // Clears the service registration along with the device key, so that each row starts
        // without a link hub unless it registers one itself.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Services\\TALVO_Link_Hub_Service");
        if (r.linkHub) {
            ASSERT_EQ(plat::svc::registerService(u"TALVO_Link_Hub_Service", u"/opt/hub"), 0u);
        }
        text(kMicrKey, u"Port", r.port);
        if (r.qvPort) text(kMicrKey, u"QVPort", r.qvPort);
        if (r.physicalPort) text(kMicrKey, u"PhysicalPort", r.physicalPort);
        // Created after the service is registered or removed, and asked by hlkExists before Init,
        // so that answer does not depend on the device key having been read.
        CRegistryInfo info(r.variant);
        EXPECT_EQ(info.hlkExists(), r.linkHub ? 1 : 0);
        ASSERT_EQ(info.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
        EXPECT_EQ(info.GetDeviceIF(), r.kind);
    }
}

// ServiceA's own values: the CMC7 analysis and a read font set in memory only.
TEST_F(MicrSettings, TheCmc7AnalysisAndTheReadFontOfServiceA)
{
    number(kMicrKey, u"AnalyzedCMC7", 1);
    number(kMicrKey, u"Settings", 0x08);
    // The second object takes the default variant, which behaves as ServiceL. Both read the same
    // key, so the difference in AnalyzedCMC7 comes from the variant alone.
    CRegistryInfo a(MicrVariant::ServiceA), l;
    ASSERT_EQ(a.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
    ASSERT_EQ(l.Init("MICR\\LP1_MICR"), OPOS_SUCCESS);
    EXPECT_EQ(a.GetCMC7Analyze(), 1u);
    EXPECT_EQ(l.GetCMC7Analyze(), 0u) << "ServiceL does not read it";
    // Settings keeps 0x08, whose bit 3 stands for font 48, so the 49 set here lasts only in this
    // object and would be replaced by the next Init.
    a.SetReadFont(49);
    EXPECT_EQ(a.GetReadFont(), 49u);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kMicrKey, u"Settings"), 0x08u);
}

}   // namespace
