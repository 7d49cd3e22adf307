// The serial pane on devsim's RC80T (two switch banks, the software bit at position 4): read and
// written through the interface-setting engine on the host's port object, or through the printer's
// JSON keys of the host's device-information manager; the switches changed by hand and the port
// tested again afterwards.
#include "pages/InterfacePage/ConfigCOM.h"
#include "pages/InterfacePage/tests/PaneHost.h"

#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "utility/engines/Managers.h"
#include "utility/portwrap/QVC.h"

#include "platform/ui/UserInput.h"

namespace {

using namespace panehost;
using namespace interfacepage;
using namespace interfacepage::compane;

class SerialOnDevsim : public PaneTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.ready()) << sim.error();
        ASSERT_TRUE(lib.loaded()) << lib.error();
        PaneTest::SetUp();
        ASSERT_TRUE(m_engine.Load(POS_BIN_DIR));
        // The host's port object: the engines see its read/write face.
        m_handle =
            reinterpret_cast<INT_PTR>(lib.get<decltype(&::IfCreateHandle)>("IfCreateHandle")(sim.port()));
        ASSERT_NE(m_handle, 0);
        ASSERT_EQ(m_devInfo.Load(reinterpret_cast<IQVCommEx*>(sim.port()), plat::toUtf16(POS_BIN_DIR)), 1);
        ASSERT_EQ(static_cast<IDeviceInfoManager&>(m_devInfo).Load(), 1);
        m_deviceInfo = &m_devInfo;
        m_broker.models.keys = {{"Interface/Serial/Support", "2"},
                                {"Interface/Serial/Parity/Support", "1"},
                                {"Interface/Serial/DataBit/Support", "1"},
                                {"Interface/Serial/FlowControl/Support", "1"},
                                {"DipSw/Support", "1"}};
        connectedThrough(4);
        m_record.entry = enginetest::netEntry(sim.tcpPort());
    }
    void TearDown() override
    {
        PaneTest::TearDown();
        if (m_handle) lib.get<decltype(&::IfReleaseHandle)>("IfReleaseHandle")(&m_handle);
        m_devInfo.Unload();
    }
    std::string serial(const char* key)
    {
        return sim.printer().setting(std::string("Setting/Interface/Serial/") + key).value_or("(none)");
    }
    // The printer's data again, as the host reads it before the page's read.
    void reload() { ASSERT_EQ(static_cast<IDeviceInfoManager&>(m_devInfo).Load(), 1); }
    // A write that changed a serial key restarts the printer; wait until it is back.
    void waitForRestart(unsigned before)
    {
        ASSERT_TRUE(outtest::eventually([&] { return sim.printer().restarts() != before; }));
        ASSERT_TRUE(sim.waitUntilBack());
    }

    enginetest::SimulatedPrinter sim{"RC80T"};
    enginetest::Library lib{"IfSettingEngine"};
    CDeviceInfoManager m_devInfo;
};

TEST_F(SerialOnDevsim, ThroughTheEngineThenTheSwitches)
{
    auto& p = make<CConfigCOM>();
    ASSERT_EQ(p.ReadSettings(), 1);
    p.ShowValues();
    EXPECT_EQ(p.Banks().read2, 0x08);   // the software decides
    EXPECT_FALSE(checked(IDC_DEPEND_ON_DIP));
    EXPECT_EQ(m_block.baudRate, 38400u);
    EXPECT_EQ(selectedData(IDC_SPEED), 38400);
    EXPECT_EQ(selectedData(IDC_PARITY), '0');
    EXPECT_EQ(selectedData(IDC_DATA_BITS), '8');
    EXPECT_EQ(selectedData(IDC_FLOW), '0');

    // The user sets 115200, even parity, XON/XOFF and writes.
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_SPEED), 6));
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_PARITY), 2));
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_FLOW), 1));
    EXPECT_EQ(p.ConfirmDipSwitchChange(), 2);
    const unsigned restarts = sim.printer().restarts();
    ASSERT_EQ(p.WriteSettings(m_handle, 0), 1);
    waitForRestart(restarts);
    EXPECT_EQ(serial("BaudRate"), "115200");
    EXPECT_EQ(serial("ParityCheck"), "Yes");
    EXPECT_EQ(serial("SelectionOfParity"), "Even");
    EXPECT_EQ(serial("Handshaking"), "XON/XOFF");
    EXPECT_EQ(serial("WordLength"), "8bits");

    // A person turns the software bit off: the switches decide (bank 1 all off: 9600).
    ASSERT_TRUE(sim.printer().setDipSwitch(2, 0x00));
    reload();
    ASSERT_EQ(p.ReadSettings(), 1);
    p.ShowValues();
    EXPECT_TRUE(checked(IDC_DEPEND_ON_DIP));
    EXPECT_EQ(selectedData(IDC_SPEED), 9600);
    EXPECT_EQ(selectedData(IDC_PARITY), '0');   // bank 1's parity, not the software's
    EXPECT_EQ(p.ShownRow(1), 0x00);

    // 4800 needs position 7: the user is told, the port takes 4800 and the printer answers.
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_SPEED), 0));
    EXPECT_EQ(p.ShownRow(1), 0x40);
    QVC port(POS_BIN_DIR);
    ASSERT_TRUE(port.IsLoaded());
    m_broker.connection.port = &port;
    EXPECT_EQ(p.ConfirmDipSwitchChange(), 1);
    ASSERT_EQ(m_broker.box.calls.size(), 1u);
    EXPECT_EQ(m_broker.box.calls[0].text, u"Turn off the printer, and then change the DIP switch settings.");
    EXPECT_EQ(m_record.entry.nBaudRate, 4800);
    EXPECT_EQ(m_record.entry.bSoftwareSetting, 0);
}

TEST_F(SerialOnDevsim, ThroughTheJsonKeys)
{
    m_broker.models.jsonSettings = true;
    auto& p = make<CConfigCOM>();
    ASSERT_EQ(p.ReadSettings(), 1);
    p.ShowValues();
    EXPECT_FALSE(checked(IDC_DEPEND_ON_DIP));
    EXPECT_EQ(selectedData(IDC_SPEED), 38400);
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_SPEED), 2));       // 9600
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_DATA_BITS), 0));   // 7 bits
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_PARITY), 1));      // odd
    EXPECT_TRUE(p.IsChanged());
    ASSERT_EQ(p.StoreJsonValues(1), 1);
    const unsigned restarts = sim.printer().restarts();
    ASSERT_EQ(m_devInfo.SetDeviceInfo(1), 1);
    waitForRestart(restarts);
    EXPECT_EQ(serial("BaudRate"), "9600");
    EXPECT_EQ(serial("WordLength"), "7bits");
    EXPECT_EQ(serial("ParityCheck"), "Yes");
    EXPECT_EQ(serial("SelectionOfParity"), "Odd");
    EXPECT_EQ(serial("Handshaking"), "DTR/DSR");

    // Read back as the page does after a write.
    m_block.baudRate = 0;
    reload();
    ASSERT_EQ(p.ReadSettings(), 1);
    EXPECT_EQ(m_block.baudRate, 9600u);
    EXPECT_EQ(m_block.parity, '1');
    EXPECT_EQ(m_block.dataBits, '7');
}

}   // namespace
