// The port test on the device key: which port values name a port the printer is reached through,
// by the value name the caller chooses.
#include "platform/registry/Registry.h"
#include "platform/testing/RegistryRootTest.h"
#include "printerkit/parts/RegistryOptions.h"

#include <gtest/gtest.h>

namespace {

// The path ends with the text of kDeviceKey: the test writes through the full path and the code
// under test gets the short key, so a change to one has to be made in the other.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Dev1";
const char kDeviceKey[] = "POSPrinter\\Dev1";

class DevicePort : public plat::testing::RegistryRootTest {
protected:
    // A null value writes nothing, so a row's nullptr stands for a value absent from the key.
    static void SetText(const char16_t* name, const char16_t* value)
    {
        if (value) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, name, value), ERROR_SUCCESS);
        }
    }
};

TEST_F(DevicePort, APortServicePortNeedsItsPhysicalPort)
{
    struct Row {
        int line;
        const char* valueName;     // the name the caller reads
        const char16_t* setName;   // the value stored, or none
        const char16_t* port;
        const char16_t* physical;
        bool configured;
        const char* source;
    };
    // Row 4 passes without PhysicalPort because lower-case "qvport1" does not match the prefix and
    // counts as a plain port.
    const Row rows[] = {
        {/* 0 */ __LINE__, "Port", u"Port", u"QVPORT1", nullptr, false, "a port-service port without PhysicalPort"},
        {/* 1 */ __LINE__, "Port", u"Port", u"QVPORT1", u"USB001", true, "with its PhysicalPort"},
        {/* 2 */ __LINE__, "Port", u"Port", u"USB001", nullptr, true, "a USB port"},
        {/* 3 */ __LINE__, "Port", u"Port", u"COM1", nullptr, true, "a serial port"},
        {/* 4 */ __LINE__, "Port", u"Port", u"qvport1", nullptr, true, "the prefix is compared with its case"},
        {/* 5 */ __LINE__, "QVPort", u"QVPort", u"QVPORT2", u"COM3", true, "the port service's value name"},
        {/* 6 */ __LINE__, "QVPort", u"QVPort", u"QVPORT2", nullptr, false, "the same without PhysicalPort"},
        {/* 7 */ __LINE__, "QVPort", u"Port", u"COM1", nullptr, false, "the other name is not read"},
        {/* 8 */ __LINE__, "Port", nullptr, nullptr, u"COM1", false, "no port value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // Each row starts from an empty key. Otherwise the PhysicalPort COM3 of row 5 would still
        // be there in row 6 and make its port configured.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        // The key exists in every row, so an expected false comes from the port values and not
        // from a missing key.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"RC-80T"), ERROR_SUCCESS);
        if (row.setName) SetText(row.setName, row.port);
        SetText(u"PhysicalPort", row.physical);
        EXPECT_EQ(printerkit::DevicePortConfigured(kDeviceKey, row.valueName), row.configured);
    }
}

TEST_F(DevicePort, NoDeviceKeyIsNoPort)
{
    // Nothing is written first, so the key must be absent from the root the fixture provides. An
    // empty device key gives the same answer.
    EXPECT_FALSE(printerkit::DevicePortConfigured(kDeviceKey, "Port"));
    EXPECT_FALSE(printerkit::DevicePortConfigured("", "Port"));
}

}   // namespace
