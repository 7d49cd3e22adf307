// The drawer's settings record: what it reads from the logical device's key and its master
// printer's, how it normalises the pulse, pin and unique status, and what it writes back.
#include "drawer/DrawerSettingValues.h"
#include "drawer/tests/DrawerFixture.h"
#include "platform/testing/RegistryRootTest.h"

namespace {

using namespace drawertest;
using drawer::CDrawerSettingValues;

class Settings : public plat::testing::RegistryRootTest {};

// One key, with its master if there is one, and what Load must make of it. With loads 0 the
// remaining columns are fillers and are not compared.
struct LoadRow {
    const char* why;
    Values device;
    Values master;   // a "Printer\P1" key when not empty
    int loads;
    std::string port, portKind;
    LONG statusBit, pulseOnTime, pulseUnit, connectorPin, uniqueChangeable;
};

// Rows 3 and 7 belong together: both have a unit of 0, but the real-time kick brings its own unit
// of 100 ms, so row 3 loads and row 7 fails. In row 4 the master's unit 4 replaces the drawer's
// own 2. In row 5 the master has no unit and needs none, as its real-time kick sets 100.
const LoadRow kLoads[] = {
    /* 0*/ {"the process test's drawer", drawerValues(u"COM1"), {}, 1, "COM1", "COM", 1, 200, 2, 2, 0},
    /* 1*/
    {"QVPORT takes PhysicalPort: COM3 makes the unique status changeable",
     drawerValues(u"QVPORT1", {{u"PhysicalPort", u"COM3"}}),
     {},
     1,
     "COM3",
     "COM",
     1,
     200,
     2,
     2,
     1},
    /* 2*/
    {"ConnectorPinNo 3 is pin 2",
     drawerValues(u"COM1", {{u"ConnectorPinNo", DWORD{3}}}),
     {},
     1,
     "COM1",
     "COM",
     1,
     200,
     2,
     2,
     0},
    /* 3*/
    {"the real-time kick's unit is 100 ms; 200 stays 200",
     drawerValues(u"usb001", {{u"CapRealtimeKick", DWORD{1}}, {u"PulseUNITTime", DWORD{0}}}),
     {},
     1,
     "usb001",
     "USB",
     1,
     200,
     100,
     2,
     0},
    /* 4*/
    {"the master printer's CapASB wins over the drawer's own",
     drawerValues(u"COM1", {{u"MasterDevice", u"Printer\\P1"}, {u"CapASB", DWORD{1}}}),
     {{u"CapASB", DWORD{0}}, {u"CapRealtimeKick", DWORD{0}}, {u"PulseUNITTime", DWORD{4}}},
     1,
     "COM1",
     "COM",
     0,
     200,
     4,
     2,
     0},
    /* 5*/
    {"Uses names the master when MasterDevice is missing",
     drawerValues(u"COM1", {{u"Uses", u"Printer\\P1"}}),
     {{u"CapASB", DWORD{0}}, {u"CapRealtimeKick", DWORD{1}}},
     1,
     "COM1",
     "COM",
     0,
     200,
     100,
     2,
     0},
    /* 6*/
    {"a named master without a key fails",
     drawerValues(u"COM1", {{u"MasterDevice", u"Printer\\None"}}),
     {},
     0,
     "",
     "",
     0,
     0,
     0,
     0,
     0},
    /* 7*/
    {"a unit of 0 without the real-time kick fails instead of dividing by it",
     drawerValues(u"COM1", {{u"PulseUNITTime", DWORD{0}}}),
     {},
     0,
     "",
     "",
     0,
     0,
     0,
     0,
     0},
};

TEST_F(Settings, LoadReadsTheDeviceAndItsMaster)
{
    for (size_t i = 0; i < std::size(kLoads); ++i) {
        const LoadRow& row = kLoads[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.why);
        // Each row has keys of its own.
        const std::u16string n = plat::toUtf16(std::to_string(i));
        // A copy, because the row number is appended to the master's name: in row 4 "Printer\P1"
        // becomes "Printer\P14", the key written below. In row 6 "Printer\None6" is left without a
        // key on purpose.
        Values device = row.device;
        for (auto& [name, v] : device)
            if (name == u"MasterDevice" || name == u"Uses") v = std::get<std::u16string>(v) + n;
        writeKey(u"CashDrawer\\D" + n, device);
        if (!row.master.empty()) writeKey(u"Printer\\P1" + n, row.master);
        CDrawerSettingValues s;
        ASSERT_EQ(s.Load("CashDrawer\\D" + plat::toUtf8(n)), row.loads);
        if (!row.loads) continue;
        EXPECT_EQ(s.m_portName, row.port);
        EXPECT_EQ(s.m_portKind, row.portKind);
        // The port keeps the spelling of the key, so "usb001" stays in lower case here while the
        // kind is "USB".
        EXPECT_EQ(s.m_objectNamePrefix, "TALVO OLE For Retail POS RXK Version 2.0 - " + row.port + " - ");
        EXPECT_EQ(s.m_statusBit, row.statusBit);
        EXPECT_EQ(s.m_pulseOnTime, row.pulseOnTime);
        EXPECT_EQ(s.m_pulseUnit, row.pulseUnit);
        EXPECT_EQ(s.m_connectorPin, row.connectorPin);
        EXPECT_EQ(s.m_uniqueStatusChangeable, row.uniqueChangeable);
    }
}

TEST_F(Settings, RequiredValuesAndDefaults)
{
    for (const char* missing :
         {"PulseOnTime", "ConnectorPinNo", "OpenStatusPhase", "CapASB", "CapRealtimeKick", "PulseUNITTime"}) {
        SCOPED_TRACE(missing);
        Values v;
        // Copies the complete set except for the one value under test, so a failed load can be put
        // down to that value. Each case writes a key of its own name.
        for (auto& e : drawerValues(u"COM1"))
            if (plat::toUtf8(e.first) != missing) v.push_back(e);
        writeKey(u"CashDrawer\\Without" + plat::toUtf16(missing), v);
        CDrawerSettingValues s;
        EXPECT_EQ(s.Load(std::string("CashDrawer\\Without") + missing), 0);
    }
    CDrawerSettingValues none;
    // A key that does not exist fails in the same way as an incomplete one.
    EXPECT_EQ(none.Load("CashDrawer\\Nothing"), 0);
    writeKey(u"CashDrawer\\D1", drawerValues(u"COM1"));
    CDrawerSettingValues s;
    ASSERT_EQ(s.Load("CashDrawer\\D1"), 1);
    EXPECT_EQ(s.m_extendedResultInfo, 1);   // RCEInfo missing
    EXPECT_EQ(s.m_dualDevice, 0);
    EXPECT_EQ(s.m_uniqueStatus, 0);
    EXPECT_EQ(s.m_deviceName, "");
}

// SetPulseTime: whole units, 1 to 255 of them, at most 8 with the real-time kick.
struct PulseRow {
    LONG unit, realtime, ms, stored;
    const char* from;
};
// The time is divided by the unit, rounded down, held between 1 and the limit, and multiplied
// back. 201 ms with unit 2 is 100 units, stored as 200; 600 ms would be 300 units and is cut to
// 255, stored as 510; 1000 ms with unit 100 would be 10 units and is cut to 8, stored as 800.
const PulseRow kPulses[] = {
    /* 0*/ {2, 0, 1, 2, "below one unit: one unit"},
    /* 1*/ {100, 1, 1000, 800, "real-time kick: at most 8 units"},
    /* 2*/ {2, 0, 600, 510, "at most 255 units"},
    /* 3*/ {2, 0, 999, 510, "the dialog's 999 with unit 2"},
    /* 4*/ {100, 1, 999, 800, "the dialog's 999 with the real-time kick"},
    /* 5*/ {2, 0, 201, 200, "whole units"},
};

TEST_F(Settings, PulseTimeIsWholeUnitsWithinTheLimits)
{
    for (size_t i = 0; i < std::size(kPulses); ++i) {
        const PulseRow& row = kPulses[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.from);
        CDrawerSettingValues s;
        // The unit and the kick kind must be set before SetPulseTime, which works from both.
        s.m_pulseUnit = row.unit;
        s.m_realtimeKick = row.realtime;
        EXPECT_EQ(s.SetPulseTime(row.ms), row.stored);
        EXPECT_EQ(s.m_pulseOnTime, row.stored);
    }
    CDrawerSettingValues noUnit;
    // With no unit set the answer is 0 rather than a division by zero.
    EXPECT_EQ(noUnit.SetPulseTime(200), 0);
}

TEST_F(Settings, UniqueStatusNeedsStatusTwoDrawersAndCom3)
{
    CDrawerSettingValues s;
    s.m_statusBit = 1;
    s.m_dualDevice = 0;
    // Each setter answers with the value it really stored, which may differ from the one asked
    // for.
    EXPECT_EQ(s.SetUniqueStatus(1), 0);   // one drawer: nothing to tell apart
    s.m_dualDevice = 1;
    s.m_uniqueStatus = 0;
    EXPECT_EQ(s.SetUniqueStatus(1), 0);   // not changeable: kept
    s.m_uniqueStatusChangeable = 1;
    s.m_connectorPin = 5;
    EXPECT_EQ(s.SetUniqueStatus(1), 1);
    EXPECT_EQ(s.m_drawerB, 1);   // pin 5 with its own status: the second drawer input
    EXPECT_EQ(s.SetUniqueStatus(0), 0);
    // Going back to the shared status leaves the second input selected.
    EXPECT_EQ(s.m_drawerB, 1);
    // A phase other than 0 or 1 is stored as 1, and pin 3 becomes pin 2, the same rule that Load
    // applies to the pin.
    EXPECT_EQ(s.SetOpenPhase(7), 1);
    EXPECT_EQ(s.SetConnectorPin(3), 2);
    EXPECT_EQ(s.SetConnectorPin(5), 5);
}

TEST_F(Settings, SaveWritesTheDeviceAndTheMastersUniqueStatus)
{
    // COM3 makes the unique status changeable and DualDevice gives it two drawers to tell apart.
    // Without either one SetUniqueStatus(1) below would be refused.
    writeKey(u"CashDrawer\\D1",
             drawerValues(u"COM3", {{u"MasterDevice", u"Printer\\P1"}, {u"DualDevice", DWORD{1}}}));
    writeKey(u"Printer\\P1",
             {{u"CapASB", DWORD{1}}, {u"CapRealtimeKick", DWORD{0}}, {u"PulseUNITTime", DWORD{2}}});
    CDrawerSettingValues s;
    ASSERT_EQ(s.Load("CashDrawer\\D1"), 1);
    // 40 ms is 20 whole units of 2, so the value comes back from the registry unrounded.
    s.SetPulseTime(40);
    s.SetConnectorPin(5);
    s.SetOpenPhase(0);
    s.SetUniqueStatus(1);
    ASSERT_EQ(s.Save(), 1);
    // A second object, so the values compared below come from the registry and not from the memory
    // of the one that saved them.
    CDrawerSettingValues back;
    ASSERT_EQ(back.Load("CashDrawer\\D1"), 1);
    EXPECT_EQ(back.m_pulseOnTime, 40);
    EXPECT_EQ(back.m_connectorPin, 5);
    EXPECT_EQ(back.m_openPhase, 0);
    EXPECT_EQ(back.m_uniqueStatus, 1);   // from the master's key

    // A registry that refuses the write is a failed save.
    plat::setRegistryIdentity({"somebody-else", {}, false});
    EXPECT_EQ(s.Save(), 0);
    // The identity is global, so it is put back for the tests that follow.
    plat::resetRegistryIdentity();
}

}   // namespace
