// The serial pane's window on doubles of the host's managers: the controls each model shows, the
// values shown and taken, the switch pictures, the speed lists of the check box, and what the
// pane reads, writes, stores and asks before a write.
#include "pages/InterfacePage/ConfigCOM.h"
#include "pages/InterfacePage/tests/EngineDouble.h"
#include "pages/InterfacePage/tests/PaneHost.h"

#include "platform/ui/UserInput.h"

namespace {

using namespace panehost;
using namespace interfacepage;
using namespace interfacepage::compane;

class SerialPane : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        EngineDouble::bind(m_engine);
        connectedThrough(1);
    }
    std::vector<EngineCall>& calls() { return EngineDouble::the().calls; }
    // A model: its serial kind, switches or not, and every serial field supported.
    void model(int kind, bool switches)
    {
        auto& k = m_broker.models.keys;
        k = {{"Interface/Serial/Support", std::to_string(kind)},
             {"Interface/Serial/Parity/Support", "1"},
             {"Interface/Serial/DataBit/Support", "1"},
             {"Interface/Serial/StopBit/Support", "1"},
             {"Interface/Serial/FlowControl/Support", "1"}};
        if (switches) k["DipSw/Support"] = "1";
    }
    CConfigCOM& shown()
    {
        auto& p = make<CConfigCOM>();
        EXPECT_EQ(p.ReadSettings(), 1);
        p.ShowValues();
        return p;
    }
    plat::ScaledClock m_clock{200.0};
    plat::ScopedClock m_scope{m_clock};
};

TEST_F(SerialPane, WithoutSwitchesEverythingIsSoftware)
{
    model(1, false);
    m_broker.models.jsonSettings = true;
    held() = {{"Setting/Interface/Serial/BaudRate", "19200"},
              {"Setting/Interface/Serial/ParityCheck", "Yes"},
              {"Setting/Interface/Serial/SelectionOfParity", "Even"},
              {"Setting/Interface/Serial/WordLength", "7bits"},
              {"Setting/Interface/Serial/Handshaking", "XON/XOFF"}};
    auto& p = shown();
    EXPECT_EQ(m_block.baudRate, 19200u);
    EXPECT_EQ(m_block.parity, '2');
    EXPECT_EQ(m_block.dataBits, '7');
    EXPECT_EQ(m_block.flowControl, '1');
    EXPECT_FALSE(checked(IDC_DEPEND_ON_DIP));
    for (int id : {IDC_DEPEND_ON_DIP, IDC_INFO_GROUP, IDC_ROW1_CAPTION, IDC_ROW2_STRIP, IDC_ROW1_FIRST,
                   IDC_ROW2_FIRST + 7, IDC_PLACE_CHECK, IDC_PLACE_COMBO})
        EXPECT_FALSE(visible(id)) << id;
    for (int id : {IDC_SPEED, IDC_PARITY, IDC_DATA_BITS, IDC_STOP_BITS, IDC_FLOW})
        EXPECT_TRUE(visible(id)) << id;
    EXPECT_EQ(text(IDC_SPEED_LABEL), u"Communication speed:");
    EXPECT_EQ(count(IDC_SPEED), 7);   // the software rates
    EXPECT_EQ(selectedData(IDC_SPEED), 19200);
    EXPECT_EQ(selectedData(IDC_PARITY), '2');
    EXPECT_EQ(selectedData(IDC_DATA_BITS), '7');
    EXPECT_EQ(selectedData(IDC_FLOW), '1');
    EXPECT_EQ(selected(IDC_STOP_BITS), 0);   // the stop bits are only shown

    // The user chooses 115200, no parity, 8 bits, DTR/DSR.
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_SPEED), 6));
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_PARITY), 0));
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_DATA_BITS), 1));
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_FLOW), 0));
    EXPECT_EQ(m_block.baudRate, 115200u);
    EXPECT_EQ(m_block.parity, '0');
    EXPECT_TRUE(p.IsChanged());

    // The write gives only the rate.
    EXPECT_EQ(p.WriteSettings(0x1234, 0), 1);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].ordinal, 10);
    EXPECT_EQ(calls()[0].record.mask, IFS_BAUD_RATE);
    EXPECT_EQ(calls()[0].record.baudRate, 115200u);
    // The keys get every field the model has.
    EXPECT_EQ(p.StoreJsonValues(1), 1);
    EXPECT_EQ(request(),
              (std::map<std::string, std::string>{{"Setting/Interface/Serial/BaudRate", "115200"},
                                                  {"Setting/Interface/Serial/ParityCheck", "No"},
                                                  {"Setting/Interface/Serial/SelectionOfParity", "Odd"},
                                                  {"Setting/Interface/Serial/WordLength", "8bits"},
                                                  {"Setting/Interface/Serial/Handshaking", "DTR/DSR"}}));
    // The port is set from what is chosen; the software decides.
    m_record.entry.bSoftwareSetting = 0;
    EXPECT_TRUE(p.UpdatePortInfo(&m_record, 0));
    EXPECT_EQ(m_record.entry.bSoftwareSetting, 1);
    EXPECT_EQ(m_record.entry.nBaudRate, 115200);
    EXPECT_EQ(m_record.entry.nParity, 0);
    EXPECT_EQ(m_record.entry.nDataBits, 8);
    EXPECT_EQ(m_record.entry.nFlowControl, 0);
    EXPECT_FALSE(p.UpdatePortInfo(nullptr, 0));
    // Nothing on switches to change; the list's line is the speed shown.
    EXPECT_EQ(p.ConfirmDipSwitchChange(), 2);
    EXPECT_TRUE(m_broker.box.calls.empty());
    InfoLine lines[2] = {};
    InfoLineTable table{lines, 2};
    EXPECT_EQ(p.GetInfoLineCount(), 1);
    EXPECT_EQ(p.GetInfoLines(&table), 1);
    EXPECT_EQ(std::u16string(lines[1].value), u"115200 bps");
    std::u16string name;
    p.GetTabName(name);
    EXPECT_EQ(name, u"COM");
}

TEST_F(SerialPane, UnknownWordLengthAndMissingCapabilities)
{
    m_broker.models.keys = {{"Interface/Serial/Support", "1"}, {"Interface/Serial/DataBit/Support", "1"}};
    m_broker.models.jsonSettings = true;
    held() = {{"Setting/Interface/Serial/BaudRate", "9600"},
              {"Setting/Interface/Serial/WordLength", "9bits"}};
    auto& p = shown();
    EXPECT_EQ(m_block.dataBits, '0');
    EXPECT_EQ(m_block.parity, '0');   // the default, not read without the capability
    for (int id : {IDC_PARITY_LABEL, IDC_PARITY, IDC_STOP_LABEL, IDC_STOP_BITS, IDC_FLOW_LABEL, IDC_FLOW})
        EXPECT_FALSE(visible(id)) << id;
    EXPECT_TRUE(visible(IDC_DATA_BITS));
    // A data-bit value of no item cannot go to the port.
    EXPECT_FALSE(p.UpdatePortInfo(&m_record, 0));
}

TEST_F(SerialPane, KindTwoOnTheSwitchesAt4800)
{
    model(2, true);
    m_broker.models.jsonSettings = true;
    held() = {{"PrinterSpec/Device/DipSwitch1", "00000000"},
              {"PrinterSpec/Device/DipSwitch2", "00000000"},
              {"Setting/Interface/Serial/BaudRate", "38400"}};
    auto& p = shown();
    // The software bit (position 4 without RevPrint) is clear: the switches decide.
    EXPECT_TRUE(checked(IDC_DEPEND_ON_DIP));
    EXPECT_TRUE(visible(IDC_INFO_GROUP));
    EXPECT_EQ(count(IDC_SPEED), 3);   // the rates of the switches
    EXPECT_EQ(selectedData(IDC_SPEED), 9600);
    EXPECT_EQ(m_block.baudRate, 9600u);
    EXPECT_EQ(selectedData(IDC_PARITY), '0');
    EXPECT_EQ(selectedData(IDC_DATA_BITS), '8');
    EXPECT_EQ(p.ShownRow(1), 0x00);
    EXPECT_EQ(p.ShownRow(2), 0x00);
    EXPECT_EQ(p.ConfirmDipSwitchChange(), 2);
    // Kind 2's layout: the check box over the speed, the flow control in the stop bit's place.
    RECT check{}, speed{}, flow{}, placeCheck{}, placeCombo{}, stop{};
    ::GetWindowRect(item(IDC_DEPEND_ON_DIP), &check);
    ::GetWindowRect(item(IDC_PLACE_CHECK), &placeCheck);
    ::GetWindowRect(item(IDC_SPEED), &speed);
    ::GetWindowRect(item(IDC_PLACE_COMBO), &placeCombo);
    ::GetWindowRect(item(IDC_FLOW), &flow);
    ::GetWindowRect(item(IDC_STOP_BITS), &stop);
    EXPECT_EQ(check.top, placeCheck.top);
    EXPECT_EQ(speed.top, placeCombo.top);
    EXPECT_EQ(flow.top, stop.top);
    EXPECT_LT(check.top, speed.top);
    // The stop bits, supported but not written by kind 2, leave their place to the flow control.
    EXPECT_FALSE(visible(IDC_STOP_LABEL));
    EXPECT_FALSE(visible(IDC_STOP_BITS));
    EXPECT_TRUE(visible(IDC_FLOW));

    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_SPEED), 0));   // 4800
    EXPECT_EQ(m_block.baudRate, 4800u);
    EXPECT_EQ(p.Banks().target1, 0x40);
    EXPECT_EQ(p.ShownRow(1), 0x40);
    // Nothing is stored while the switches decide; in file mode that is no change either.
    EXPECT_EQ(p.StoreJsonValues(1), 1);
    EXPECT_TRUE(request().empty());
    EXPECT_TRUE(p.IsChanged());
    m_broker.commandLine.mode = 6;
    EXPECT_FALSE(p.IsChanged());
    // The write gives the fields of the switches, not the rate.
    EXPECT_EQ(p.WriteSettings(0x1234, 0), 1);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].record.mask, IFS_PARITY | IFS_DATA_BITS | IFS_FLOW_CONTROL);

    // The switches differ from the printer's: the user is told, and without the port library the
    // port cannot take the settings.
    EXPECT_EQ(p.ConfirmDipSwitchChange(), -66);
    ASSERT_EQ(m_broker.box.calls.size(), 1u);
    EXPECT_EQ(m_broker.box.calls[0].kind, msgbox::kWarning2);
    EXPECT_EQ(m_broker.box.calls[0].text, u"Turn off the printer, and then change the DIP switch settings.");
    EXPECT_EQ(m_record.entry.bSoftwareSetting, 0);
    EXPECT_EQ(m_record.entry.nBaudRate, 4800);
}

TEST_F(SerialPane, KindTwoLeavingTheSwitchesNeedsTheSecondBankChanged)
{
    model(2, true);
    m_broker.models.jsonSettings = true;
    held() = {{"PrinterSpec/Device/DipSwitch1", "00000000"}, {"PrinterSpec/Device/DipSwitch2", "00000000"}};
    auto& p = shown();
    ASSERT_TRUE(checked(IDC_DEPEND_ON_DIP));
    EXPECT_TRUE(plat::ui::user::click(item(IDC_DEPEND_ON_DIP)));
    EXPECT_FALSE(checked(IDC_DEPEND_ON_DIP));
    EXPECT_EQ(count(IDC_SPEED), 7);
    EXPECT_EQ(selectedData(IDC_SPEED), 9600);   // the rate chosen stays
    EXPECT_EQ(p.ShownRow(1), 0x00);             // bank 1 as it is
    EXPECT_EQ(p.ShownRow(2), 0x08);             // position 4: the software decides
    // Bank 1 needs nothing, bank 2 does: the user is told all the same.
    EXPECT_EQ(p.ConfirmDipSwitchChange(), -66);
    EXPECT_EQ(m_broker.box.calls.size(), 1u);
    // With RevPrint the software bit is position 8.
    held()["PrinterSpec/Spec/RevPrint"] = "1";
    EXPECT_EQ(p.ReadSettings(), 1);
    p.ShowValues();
    EXPECT_TRUE(plat::ui::user::click(item(IDC_DEPEND_ON_DIP)));
    EXPECT_EQ(p.ShownRow(2), 0x80);
}

TEST_F(SerialPane, OtherKindsWithBothSpeedSwitchesShowTheSoftwareRate)
{
    model(1, true);
    m_broker.models.keys["Interface/Serial/Is112Cmd"] = "1";
    struct Row {
        BYTE bank1;
        bool dependOnDip;
        LPARAM speed;
    } rows[] = {{0xC0, false, 115200},
                {0x40, true, 9600},
                {0x80, true, 4800},
                {0x00, true, 19200},
                {0xD8, false, 115200}};
    for (const Row& r : rows) {
        EngineDouble::the().calls.clear();
        EngineDouble::the().answer.dipSwitch1 = packDipSwitch(r.bank1);
        EngineDouble::the().answer.baudRate = 115200;
        auto& p = shown();
        ASSERT_EQ(calls().size(), 1u);
        EXPECT_EQ(calls()[0].ordinal, 6);
        EXPECT_EQ(calls()[0].record.mask, IFS_BAUD_RATE | IFS_DIP_SWITCHES);
        EXPECT_EQ(calls()[0].option, 1);
        EXPECT_EQ(checked(IDC_DEPEND_ON_DIP), r.dependOnDip) << int(r.bank1);
        EXPECT_EQ(selectedData(IDC_SPEED), r.speed) << int(r.bank1);
        // The first row is the printer's, the second what the values need: the same here.
        EXPECT_EQ(p.ShownRow(1), r.bank1) << int(r.bank1);
        EXPECT_EQ(p.ShownRow(2), r.bank1) << int(r.bank1);
        EXPECT_EQ(p.ConfirmDipSwitchChange(), 2) << int(r.bank1);
    }
    // Parity and data bits of the switches: 0xD8 is odd parity and seven bits.
    EXPECT_EQ(m_block.parity, '1');
    EXPECT_EQ(m_block.dataBits, '7');
    // A failed read keeps the block.
    EngineDouble::the().result = -64;
    m_block.baudRate = 2400;
    auto& p = make<CConfigCOM>();
    EXPECT_EQ(p.ReadSettings(), 1);
    EXPECT_EQ(m_block.baudRate, 2400u);
}

}   // namespace
