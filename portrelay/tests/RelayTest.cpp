// The port relay as its callers load it: PortRelay.so by absolute path, its registration, the way
// to the link hub service's port library when the service is recorded, and the standard port
// object's attach rules on logical devices of the registry.
#include "portrelay/CPortStandard.h"
#include "portrelay/RelayKey.h"
#include "portrelay/UsbProbe.h"
#include "posshared/UsbIdentity.h"

#include "platform/base/Module.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/devices/Devices.h"
#include "platform/registry/Registry.h"
#include "platform/svc/Service.h"
#include "platform/testing/PlatformTesting.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string kBin = POS_BIN_DIR;
constexpr char16_t kDevices[] = u"Software\\OLEforRetail\\ServiceOPOS\\";

using RegisterFn = int (*)();

// Loads the relay into the test's own process and calls it through its exported functions. Each
// test starts with an empty registry and without a registered relay, so those that need the
// relay's key call registerServer themselves.
class Relay : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        load(kBin + "/PortRelay.so");
    }
    void TearDown() override
    {
        // Port objects from the relay have to be deleted before this point, because the code of
        // their destructors goes with the module.
        if (module) FreeLibrary(module);
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void load(const std::string& path)
    {
        // Lets a test change to another copy of the relay. The three function pointers belong to
        // the old module and are all fetched anew below.
        if (module) FreeLibrary(module);
        module = plat::loadModule(path);
        ASSERT_TRUE(module) << plat::lastModuleError();
        connect = plat::symbol<ConnectDll_t>(module, "ConnectDll");
        registerServer = plat::symbol<RegisterFn>(module, "DllRegisterServer");
        unregisterServer = plat::symbol<RegisterFn>(module, "DllUnregisterServer");
        ASSERT_TRUE(connect && registerServer && unregisterServer);
    }
    std::string hlkLog() const
    {
        // A missing log reads as empty, the same as a library that was never called.
        return plat::readFile(plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                             "TALVO/LinkHubService/PortHLK.log"))
            .value_or("");
    }
    static bool loaded(const std::string& path)
    {
        // With RTLD_NOLOAD, dlopen gives a handle just when the library is already in the process.
        // That handle counts as a reference, so it is closed at once; otherwise the question
        // itself would keep the library loaded.
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h) dlclose(h);
        return h != nullptr;
    }
    void device(const std::u16string& name, const std::u16string& port, DWORD timeout = 1000)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevices + name, u"Port", port), 0);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDevices + name, u"Timeout", timeout), 0);
    }
    // The arguments are the codes kept in the registry, not rates: baud 6 means 9600 and bits 1
    // means 8 data bits. Handshake is fixed at 1, which the serial test finds again in
    // handshakeBits.
    void serial(const std::u16string& name, DWORD baud, DWORD bits = 1, DWORD parity = 0, DWORD stop = 0)
    {
        for (const auto& [value, v] : {std::pair{u"Baudrate", baud}, {u"BitLength", bits}, {u"Handshake", 1u},
                                       {u"Parity", parity}, {u"Stop", stop}, {u"OutputBuf", 0u}})
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDevices + name, value, v), 0);
    }

    HMODULE module = nullptr;
    ConnectDll_t connect = nullptr;
    RegisterFn registerServer = nullptr;
    RegisterFn unregisterServer = nullptr;
    // The receiver handed to connect and Initialise. As a member it outlives the port objects made
    // in the tests.
    CPortDllEvents events;
};

TEST_F(Relay, RegistrationWritesAndRemovesItsKey)
{
    // Nothing is registered yet, so there is no key to remove and the answer is 2, not 0.
    EXPECT_EQ(unregisterServer(), static_cast<int>(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(registerServer(), 0);
    // Goes through the relay's own table, so a value added there is checked here without a change
    // to the test.
    for (const auto& v : portrelay::kRelayValues) {
        EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, portrelay::kRelayKey, v.name), std::u16string(v.library));
    }
    EXPECT_EQ(unregisterServer(), 0);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, portrelay::kRelayKey, 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(Relay, WithTheLinkHubServiceTheCallGoesToItsPortLibrary)
{
    // The relay key has to be there, as its "QVP" value names the library to load; the end of this
    // test spoils that value to see the call fail.
    ASSERT_EQ(registerServer(), 0);
    ASSERT_EQ(plat::svc::registerService(portrelay::kLinkHubService, u"/opt/linkhub"), 0u);
    CPortInterface* port = nullptr;
    ASSERT_EQ(connect(&events, &port), 0);
    ASSERT_TRUE(port);
    std::uint32_t client = 0;
    // No logical device was written to the registry, so this succeeds because the service's
    // library answers and not the standard port.
    EXPECT_EQ(port->Attach("POSPrinter\\QV-C47II", &client), 0);
    EXPECT_EQ(port->OpenPort(2500), 0);
    delete port;
    // The log also shows that deleting the object reaches the library's destructor. There is no
    // ClosePort line, since the test deletes the port while it is open.
    EXPECT_EQ(hlkLog(), "ConnectDll\nAttach \"POSPrinter\\QV-C47II\"\nOpenPort 2500\n~CPortInterface\n");
    // No port asked for: the library goes again.
    const std::string hlk = kBin + "/PortHLK.so";
    ASSERT_TRUE(loaded(hlk));
    // The log is compared as a whole, so the lines of the first part have to go before the second.
    std::filesystem::remove(plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                           "TALVO/LinkHubService/PortHLK.log"));
    // (the one handed out above keeps it loaded for the process; a fresh copy shows the unload)
    const std::string alone = at("relay/PortRelay.so");
    // The relay looks for the library in its own folder, so the copies of both files have to lie
    // side by side.
    std::filesystem::create_directories(at("relay"));
    std::filesystem::copy_file(kBin + "/PortRelay.so", alone);
    std::filesystem::copy_file(hlk, at("relay/PortHLK.so"));
    load(alone);
    EXPECT_EQ(connect(&events, nullptr), 0);
    EXPECT_EQ(hlkLog(), "ConnectDll (no port)\n");
    EXPECT_FALSE(loaded(at("relay/PortHLK.so")));
    // Without the library beside the relay, or with a name that is no plain file name: 200011.
    std::filesystem::remove(at("relay/PortHLK.so"));
    // port still holds the address of the object deleted above. Set to null here, it shows at the
    // end that none of the failing calls stored anything in it.
    port = nullptr;
    EXPECT_EQ(connect(&events, &port), PORT_E_LIBRARY);
    // A name that climbs out of the folder, an absolute path and an empty name each give the same
    // result as a missing library.
    for (const char16_t* name : {u"../PortHLK.so", u"/tmp/PortHLK.so", u""}) {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, portrelay::kRelayKey, u"QVP", name), 0);
        EXPECT_EQ(connect(&events, &port), PORT_E_LIBRARY) << plat::toUtf8(name);
    }
    EXPECT_EQ(port, nullptr);
}

TEST_F(Relay, WithoutTheServiceTheStandardPortServes)
{
    // A recognisable non-null address that is never used as a port. It shows that a call refused
    // for its missing receiver leaves the caller's pointer untouched.
    CPortInterface* port = reinterpret_cast<CPortInterface*>(this);
    EXPECT_EQ(connect(nullptr, &port), PORT_E_ARGUMENT);
    EXPECT_EQ(port, reinterpret_cast<CPortInterface*>(this));
    port = nullptr;
    ASSERT_EQ(connect(&events, &port), 0);
    ASSERT_TRUE(port);
    // Written after connecting, which is early enough: the device's settings are read when it is
    // attached.
    device(u"POSPrinter\\QV-C47II", u"NET:127.0.0.5");
    std::uint32_t client = 0;
    EXPECT_EQ(port->Attach("POSPrinter\\QV-C47II", &client), 0);
    EXPECT_EQ(client, 1u);
    EXPECT_STREQ(port->GetDeviceName(), "POSPrinter\\QV-C47II");
    std::int32_t value = 5;
    // A value number that is not listed still clears the caller's variable, hence the 5 it starts
    // from.
    EXPECT_EQ(port->GetValue(6, &value, 0), PORT_E_VALUE);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(port->GetValue(11, &value, 0), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(port->CancelOutput(1, -1, 0), PORT_E_NOMATCH);
    EXPECT_EQ(port->Detach(client), 0);
    // The client number is spent after the first Detach; a second one finds no such client.
    EXPECT_EQ(port->Detach(client), PORT_E_NOTREADY);
    delete port;
}

TEST(PortStrings, AreCheckedByKind)
{
    // A port string is a kind, a number or address, and an optional prefix of QV or KD. "COM1"
    // gets QV by default and "COM1KD" keeps KD, while "COM1XY" is refused for its unknown ending
    // and "COM100" for its third digit. "USB1QV" comes back as plain "USB", without its number.
    struct Case {
        const char* text;
        bool bluetooth;
        int result;
        const char* name;
        const char* prefix;
    } cases[] = {
        {"COM1", false, PORT_OK, "COM1", "QV"},       {"COM1QV", false, PORT_OK, "COM1", "QV"},
        {"COM1KD", false, PORT_OK, "COM1", "KD"},     {"COM100", false, PORT_E_ARGUMENT, "", ""},
        {"COM0", false, PORT_E_ARGUMENT, "", ""},     {"COM1XY", false, PORT_E_ARGUMENT, "", ""},
        {"COM1QVX", false, PORT_E_ARGUMENT, "", ""},  {"COM12QVX", false, PORT_E_ARGUMENT, "", ""},
        {"LPT1KD", false, PORT_OK, "LPT1", "KD"},     {"USB1QV", false, PORT_OK, "USB", "QV"},
        {"NET:192.168.0.5KD", false, PORT_OK, "192.168.0.5", "KD"},
        {"NET:192.168.0.5", false, PORT_OK, "192.168.0.5", "QV"},
        {"NET:123456789012345678", false, PORT_E_ARGUMENT, "", ""},
        {"TCP:1", false, PORT_E_ARGUMENT, "", ""},    {"COM3", true, PORT_OK, "COM3", "QV"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that a name left by the one before cannot satisfy the check.
        portrelay::PortName name;
        EXPECT_EQ(portrelay::parsePortString(c.text, c.bluetooth, name), c.result) << c.text;
        // After a refusal just the result counts; what is left in name is not checked.
        if (c.result == PORT_OK) {
            EXPECT_EQ(name.name, c.name) << c.text;
            EXPECT_EQ(name.prefix, c.prefix) << c.text;
        }
    }
}

// Adds nothing to Relay. It gives the tests that use CPortStandard directly a group name of their
// own.
class StandardPort : public Relay {};

TEST_F(StandardPort, SerialClientsShareTheFirstOnesSettings)
{
    // Baud index, parity and stop codes as the port library takes them.
    struct Map {
        // Codes in the registry and codes for the port library differ: parity 1 becomes 2 and 2
        // becomes 1, while 0 and 4 stay. Stop code 1 becomes 0, and 0 and 2 stay.
        DWORD baud, parity, stop;
        std::uint32_t bps;
        std::uint8_t parityCode, stopCode;
    } maps[] = {{0, 0, 0, 150, 0, 0}, {6, 1, 1, 9600, 2, 0}, {11, 2, 2, 115200, 1, 2}, {13, 4, 0, 256000, 4, 0}};
    for (const Map& m : maps) {
        serial(u"POSPrinter\\P", m.baud, 1, m.parity, m.stop);
        portrelay::SerialSettings s;
        ASSERT_EQ(portrelay::readSerialSettings("POSPrinter\\P", s), PORT_OK);
        EXPECT_EQ(s.baudRate, m.bps);
        EXPECT_EQ(s.parity, m.parityCode);
        EXPECT_EQ(s.stopBits, m.stopCode);
        EXPECT_EQ(s.dataBits, 8);
    }
    // The rows above reach baud index 13, which is 256000. Index 14 lies past the end and is
    // refused as a bad setting.
    serial(u"POSPrinter\\P", 14);
    portrelay::SerialSettings s;
    EXPECT_EQ(portrelay::readSerialSettings("POSPrinter\\P", s), PORT_E_SETTINGS);

    // Built directly rather than through connect, because serial() and handshakeBits() are called
    // on the class itself. It takes a folder and has to be initialised once, before the first
    // Attach; a second Initialise is refused.
    portrelay::CPortStandard port(at(""));
    ASSERT_EQ(port.Initialise(&events), 0);
    EXPECT_EQ(port.Initialise(&events), PORT_E_ARGUMENT);
    device(u"POSPrinter\\P", u"COM7");
    serial(u"POSPrinter\\P", 6);
    device(u"LineDisplay\\D", u"COM7");
    serial(u"LineDisplay\\D", 7);
    // second starts at 9 so that the 0 found after the refused Attach is known to have been
    // written by it.
    std::uint32_t first = 0, second = 9;
    ASSERT_EQ(port.Attach("POSPrinter\\P", &first), 0);
    EXPECT_EQ(port.serial().baudRate, 9600u);
    // Another baud rate: refused as settings.
    EXPECT_EQ(port.Attach("LineDisplay\\D", &second), PORT_E_SETTINGS);
    EXPECT_EQ(second, 0u);
    // With the rate brought to the first client's 9600 the display is accepted. It becomes client
    // 2, so the refused attempt used up no number.
    serial(u"LineDisplay\\D", 6);
    EXPECT_EQ(port.Attach("LineDisplay\\D", &second), 0);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(port.handshakeBits(), 1u);
    // A device whose Port is missing.
    std::uint32_t third = 0;
    EXPECT_EQ(port.Attach("POSPrinter\\Absent", &third), PORT_E_SETTINGS);
    EXPECT_EQ(port.Attach(nullptr, &third), PORT_E_ARGUMENT);
}

class UsbProbe : public Relay {
protected:
    // The caller plugs the device in and out. With opens false the file behind dataPath is not
    // created, which is how the tests get a device that is listed but cannot be opened.
    plat::devices::SimulatedDevice printer(const std::string& serial, const std::string& model, bool opens = true)
    {
        plat::devices::SimulatedDevice d;
        d.vendorId = posshared::usb::kVendorId;
        d.productId = posshared::usb::kPrinterProductId;
        d.serial = serial;
        d.interfaceClass = GUID_DEVINTERFACE_USBPRINT;
        d.dataPath = at("dev-" + serial);
        if (opens) {
            EXPECT_TRUE(plat::writeFileAtomic(d.dataPath, ""));
        }
        // The model stands between "MDL:" and the next semicolon, where modelOfDeviceId looks for
        // it.
        d.deviceId = "MFG:TALVO;MDL:" + model + ";CMD:ESC/POS;";
        return d;
    }
    plat::devices::SimulatedDevice board(const std::string& serial, const std::u16string& model)
    {
        plat::devices::SimulatedDevice d;
        d.vendorId = posshared::usb::kVendorId;
        d.productId = posshared::usb::kBoardProductId;
        d.serial = serial;
        d.interfaceClass = posshared::usb::kVendorClass;
        d.dataPath = at("dev-" + serial);
        EXPECT_TRUE(plat::writeFileAtomic(d.dataPath, ""));
        // Four leading bytes, then a first descriptor whose length byte is 4. modelOfBoard starts
        // at offset 4, adds that length and finds the model's descriptor at 8.
        d.strings = std::string(4, '\0') + std::string("\x04\x03\x09\x04", 4) + plat::devices::stringDescriptor(model);
        return d;
    }
    static constexpr char16_t kList[] = u"Software\\TALVO\\OPOS\\USBPortListForNonHLK";
    std::optional<DWORD> recorded(const std::u16string& port) const
    {
        return plat::regGetDword(HKEY_LOCAL_MACHINE, std::u16string(kList) + u"\\" + port, u"USBClassType");
    }
};

TEST_F(UsbProbe, FindsThePrinterByItsModel)
{
    HKEY key = nullptr;
    // Without this key recordClass would leave no trace, and the checks through recorded() would
    // find nothing.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kList, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    RegCloseKey(key);
    device(u"POSPrinter\\QV-N576", u"USB1");
    // One that cannot be opened is skipped; of two that match, the one listed last is taken.
    const auto gone = printer("A0", "QV-N613", false);
    const auto first = printer("A1", "QV-N613");
    // A model that does not match stands between two that do. A1 and A3 report QV-N613, which is
    // accepted for the device QV-N576.
    const auto other = printer("A2", "QV-C47II");
    const auto last = printer("A3", "QV-N613");
    for (const auto& d : {gone, first, other, last}) ASSERT_TRUE(plat::devices::plugSimulated(d));
    // Makes sure of the premise: the first device really cannot be opened, so the probe has to get
    // past it to reach the others.
    EXPECT_EQ(CreateFileW(plat::devices::interfacePath(gone).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                          OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(portrelay::probeUsb("POSPrinter\\QV-N576"), plat::devices::interfacePath(last));
    EXPECT_EQ(recorded(u"USB1"), std::optional<DWORD>(1));
    EXPECT_EQ(portrelay::readClassFlag("POSPrinter\\QV-N576"), 1);
    // No record for a port: 1.
    device(u"POSPrinter\\QV-C47II", u"USB2");
    EXPECT_EQ(portrelay::readClassFlag("POSPrinter\\QV-C47II"), 1);
    // These have to go before the next part: A2 reports QV-C47II and would match the device probed
    // there, giving a record of 1 instead of the board's 0.
    for (const auto& d : {gone, first, other, last}) plat::devices::unplugSimulated(d);

    // Only a board: its path all the same when its model holds "TALVO YQ-N", recorded as 0.
    const auto b = board("B1", u"TALVO YQ-N");
    ASSERT_TRUE(plat::devices::plugSimulated(b));
    EXPECT_EQ(portrelay::probeUsb("POSPrinter\\QV-C47II"), plat::devices::interfacePath(b));
    EXPECT_EQ(recorded(u"USB2"), std::optional<DWORD>(0));
    EXPECT_EQ(portrelay::readClassFlag("POSPrinter\\QV-C47II"), 0);
    plat::devices::unplugSimulated(b);
    // With nothing plugged in the path is empty. recordClass is not called in that case, so the
    // earlier record stays as it was.
    EXPECT_EQ(portrelay::probeUsb("POSPrinter\\QV-C47II"), u"");
}

TEST(UsbModels, MatchUpToTheirFirstDigits)
{
    // Both sides are cut after their first digits: "QV-C46V" and "QV-C46II" meet at "QV-C46",
    // while "QV-C47" and "QV-C46" differ. The display fails although the names agree, because it
    // is compared by its ConnectionDevice; none is written here, so the expected model is empty.
    struct Case {
        const char16_t* reported;
        const char* device;
        bool matches;
    } cases[] = {
        {u"QV-N613", "POSPrinter\\QV-N576", true},   {u"QV-N576", "POSPrinter\\QV-N613", false},
        {u"QV-C46V", "POSPrinter\\QV-C46II", true},  {u"QV-C47II", "POSPrinter\\QV-C46II", false},
        {u"TALVO KD-Q64", "LineDisplay\\KD-Q64", false}, {u"QV-F17", "POSPrinter\\QV-F17", true},
    };
    for (const Case& c : cases) EXPECT_EQ(portrelay::modelMatches(c.reported, c.device), c.matches) << c.device;
}

}   // namespace
