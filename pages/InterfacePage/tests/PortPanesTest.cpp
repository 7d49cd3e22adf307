// The parallel, network and USB panes on doubles of the host's managers: what each shows for the
// port the printer is connected through, the USB pane's reads and writes by the engine or the
// printer's JSON keys, and where a pane goes on the tab control.
#include "pages/InterfacePage/PortPanes.h"
#include "pages/InterfacePage/UsbKeys.h"
#include "pages/InterfacePage/tests/EngineDouble.h"
#include "pages/InterfacePage/tests/PaneHost.h"

#include "platform/ui/UserInput.h"

namespace {

using namespace panehost;
using namespace interfacepage;

// Drives the port panes through the calls the view makes and checks their controls, the settings
// block, the port record and the outgoing traffic. A test first fills the record, the model's keys
// and the printer's values, then calls make, which creates, feeds and shows the pane. The pane
// works on m_block itself, so a read or a click can be checked there directly. Engine calls end in
// EngineDouble, which records them and gives back a settable answer and result; JSON values are
// read from held() and stored into request().
class Panes : public PaneTest {
protected:
    // The engine table has to be bound before a test calls make, because make hands the pane the
    // address of m_engine.
    void SetUp() override
    {
        PaneTest::SetUp();
        EngineDouble::bind(m_engine);
    }
    // A reference to the double's own list, so it follows later calls: UsbThroughTheEngine sees
    // one entry after the read and two after the write.
    std::vector<EngineCall>& calls() { return EngineDouble::the().calls; }
    plat::ScaledClock m_clock{200.0};
    // Must stay declared after m_clock: members are destroyed in reverse order, so the scope ends
    // while the clock it refers to still exists.
    plat::ScopedClock m_scope{m_clock};
};

TEST_F(Panes, ParallelIsTheBaseWithItsCaptionAndTabName)
{
    auto& p = make<CConfigParallel>();
    std::u16string name;
    p.GetTabName(name);
    EXPECT_EQ(name, u"Parallel");
    EXPECT_EQ(p.GetInterfaceType(), 2);
    EXPECT_TRUE(visible(parallelpane::IDC_NO_SETTING));
    EXPECT_EQ(text(parallelpane::IDC_NO_SETTING), u"There is no setting in this interface.");
    EXPECT_FALSE(p.HasSettings());
    EXPECT_FALSE(p.IsChanged());
    EXPECT_EQ(p.GetInfoLineCount(), 0);
    EXPECT_EQ(p.ReadSettings(), 1);
    EXPECT_EQ(p.WriteSettings(0x1234, 0), 1);
    EXPECT_EQ(p.StoreJsonValues(1), 1);
    EXPECT_EQ(p.Reserved(), 1);
    EXPECT_EQ(p.WriteDependData(), 1);
    // Filled beforehand to show that GetDependData empties the vector even though it returns an
    // error code.
    std::vector<BYTE> bytes{1, 2};
    EXPECT_EQ(p.GetDependData(0x1234, bytes), -9995);
    EXPECT_TRUE(bytes.empty());
    int kind = 7, id = 7;
    EXPECT_FALSE(p.GetConfirmMessage(kind, id));
    EXPECT_TRUE(p.UpdatePortInfo(&m_record, 0));
    // The answers of 1 above mean success with nothing done: no engine call was made and no key
    // was stored.
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(request().empty());
}

TEST_F(Panes, TheBaseKeepsACopyOfTheBlockAndTheHandle)
{
    auto& p = make<CConfigParallel>();
    EXPECT_EQ(p.EngineHandle(), 0x1234);
    // make already gave the pane its copy, so a direct change to the block leaves that copy behind
    // until SetPluginData is called again with the same pointer. The check needs a rate other than
    // the block's default, or the two would still be equal.
    m_block.baudRate = 4800;
    EXPECT_NE(std::memcmp(p.SavedCopy(), block(), kBlockSize), 0);
    p.SetPluginData(block());
    EXPECT_EQ(std::memcmp(p.SavedCopy(), block(), kBlockSize), 0);
}

TEST_F(Panes, PlacedFromTheTabsLeftAndTopEdges)
{
    CWnd tab;
    ASSERT_TRUE(
        tab.CreateEx(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE, RECT{7, 30, 407, 330}, &m_parent, 100));
    auto& p = make<CConfigParallel>();
    // Keeps the size the pane has after make, whose MoveTo passes 0 for width and height, to show
    // that placing it on the tab moves it without resizing.
    RECT before{};
    ::GetWindowRect(p.m_hWnd, &before);
    PlacePaneOnTab(p, tab.m_hWnd, m_parent.m_hWnd);
    RECT r{};
    ::GetWindowRect(p.m_hWnd, &r);
    // GetWindowRect gives screen coordinates. Converted to the parent's client area they no longer
    // depend on where the parent stands: the tab at 7, 30 puts the pane at 17, 43, which is 10 to
    // the right and 13 down.
    POINT at{r.left, r.top};
    ::ScreenToClient(m_parent.m_hWnd, &at);
    EXPECT_EQ(at.x, 17);   // from the left edge
    EXPECT_EQ(at.y, 43);   // from the top edge
    EXPECT_EQ(r.right - r.left, before.right - before.left);
    EXPECT_EQ(r.bottom - r.top, before.bottom - before.top);
    // MoveTo itself just moves; a size given is taken.
    p.MoveTo(5, 6, 100, 50);
    ::GetWindowRect(p.m_hWnd, &r);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 50);
}

TEST_F(Panes, NetworkShowsTheConnectedPortOnly)
{
    setEntryText(m_record.entry.szInterfaceUnit, u"10BASE-T/100BASE-TX");
    setEntryText(m_record.entry.szDeviceId, u"00:26:AB:12:34:56");
    setEntryText(m_record.entry.szHardwareVersion, u"1.00");
    setEntryText(m_record.entry.szSoftwareVersion, u"2.10");
    setEntryText(m_record.entry.szPortName, u"192.168.192.168");
    using namespace networkpane;
    // These controls appear only when the printer is connected through the network, type 4.
    const int info[] = {IDC_INFO_GROUP, IDC_UNIT_LABEL, IDC_MAC_LABEL,  IDC_HW_LABEL,  IDC_SW_LABEL,
                        IDC_UNIT,       IDC_MAC,        IDC_HW_VERSION, IDC_SW_VERSION};
    struct Row {
        int connected;
        bool shown;
    } rows[] = {{4, true}, {1, false}, {3, false}};
    for (const Row& r : rows) {
        // The record keeps its network texts in all three rows, so the empty fields for types 1
        // and 3 come from the connection type and not from missing data.
        connectedThrough(r.connected);
        // Each row gets a new pane, since the connected interface is handed over while make feeds
        // it. The pane of the row before is destroyed when m_pane takes the new one.
        auto& p = make<CConfigNetwork>();
        p.ShowValues();
        for (int id : info)
            EXPECT_EQ(visible(id), r.shown) << "connected " << r.connected << ", control " << id;
        EXPECT_EQ(text(IDC_UNIT), r.shown ? u"10BASE-T/100BASE-TX" : u"") << r.connected;
        EXPECT_EQ(text(IDC_MAC), r.shown ? u"00:26:AB:12:34:56" : u"") << r.connected;
        EXPECT_EQ(text(IDC_SW_VERSION), r.shown ? u"2.10" : u"") << r.connected;
        // The settings group says there is nothing; the wireless button never shows.
        EXPECT_TRUE(visible(IDC_SETTINGS_GROUP));
        EXPECT_TRUE(visible(IDC_NO_SETTING));
        EXPECT_FALSE(visible(IDC_WIRELESS));
        EXPECT_FALSE(p.HasSettings());
    }
    // This is the pane of the last row, connected through type 3. It still reports its one
    // information line with the port name, although its information controls are hidden.
    auto& p = *dynamic_cast<CConfigNetwork*>(m_pane.get());
    std::u16string name;
    p.GetTabName(name);
    EXPECT_EQ(name, u"Network");
    // The pane writes its line at index 1 and leaves index 0 empty. A table of one entry has no
    // index 1, so the same call then returns 0.
    InfoLine lines[2] = {};
    InfoLineTable table{lines, 2};
    EXPECT_EQ(p.GetInfoLineCount(), 1);
    EXPECT_EQ(p.GetInfoLines(&table), 1);
    EXPECT_EQ(std::u16string(lines[1].value), u"192.168.192.168");
    EXPECT_EQ(lines[0].value[0], 0);
    // A table without the pane's line gets nothing.
    InfoLineTable shortTable{lines, 1};
    EXPECT_EQ(p.GetInfoLines(&shortTable), 0);
}

TEST_F(Panes, UsbWithoutSupportHasNothingToSet)
{
    connectedThrough(3);
    m_broker.models.jsonSettings = false;
    // The printer does hold a class, so the empty pane follows from the model having no
    // Interface/USB/Support key, not from missing data.
    held()["Setting/Interface/USB/Class"] = "Printer";
    auto& p = make<CConfigUSB>();
    p.ShowValues();
    using namespace usbpane;
    EXPECT_TRUE(p.NoSettings());
    EXPECT_TRUE(visible(IDC_NO_SETTING));
    EXPECT_EQ(text(IDC_NO_SETTING), u"There is no setting in this interface.");
    for (int id : {IDC_CLASS_GROUP, IDC_PRINTER_CLASS, IDC_VENDOR_CLASS, IDC_PD_LABEL, IDC_PD,
                   IDC_CLASS_LABEL, IDC_CLASS})
        EXPECT_FALSE(visible(id)) << id;
    EXPECT_FALSE(p.HasSettings());
    EXPECT_EQ(p.GetInfoLineCount(), 0);
    InfoLine lines[2] = {};
    InfoLineTable table{lines, 2};
    EXPECT_EQ(p.GetInfoLines(&table), 0);
    // Taken after make, so the comparison at the end covers just the read, the write and the
    // store, which all answer 1 and must leave the block as it was.
    const InterfaceBlock before = m_block;
    EXPECT_EQ(p.ReadSettings(), 1);
    EXPECT_EQ(p.WriteSettings(0x1234, 0), 1);
    EXPECT_EQ(p.StoreJsonValues(1), 1);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(request().empty());
    EXPECT_EQ(std::memcmp(&before, &m_block, sizeof m_block), 0);
}

TEST_F(Panes, UsbOnJsonSettingsWritesOnlyThroughTheKeys)
{
    connectedThrough(3);
    m_broker.models.keys = {{"Interface/USB/Support", "1"}};
    m_broker.models.jsonSettings = true;
    // An old value is put in the request first, so finding "Printer" there later proves that
    // StoreJsonValues replaced it.
    request()["Setting/Interface/USB/Class"] = "Vender";
    // The class text: only the exact words count, anything else is vendor class.
    struct Row {
        const char* text;   // null: the printer has no such key
        BYTE usbClass;
    } rows[] = {{"Printer", 1}, {"Vender", 0}, {"printer", 0}, {"Vendor", 0}, {"", 0}, {nullptr, 0}};
    for (const Row& r : rows) {
        // Starting from 1 shows that a read really sets 0 for the other texts, and also when the
        // key is absent, instead of leaving the old class standing.
        m_block.usbClass = 1;
        held().clear();
        if (r.text) held()["Setting/Interface/USB/Class"] = r.text;
        auto& p = make<CConfigUSB>();
        EXPECT_EQ(p.ReadSettings(), 1) << (r.text ? r.text : "(none)");
        EXPECT_EQ(m_block.usbClass, r.usbClass) << (r.text ? r.text : "(none)");
    }
    // The pane left over is that of the last row, whose key was absent. Its class is therefore 0
    // and the vendor button is the one checked.
    auto& p = *dynamic_cast<CConfigUSB*>(m_pane.get());
    p.ShowValues();
    EXPECT_TRUE(checked(usbpane::IDC_VENDOR_CLASS));
    // The click changes the block at once, before anything is written.
    EXPECT_TRUE(plat::ui::user::click(item(usbpane::IDC_PRINTER_CLASS)));
    EXPECT_EQ(m_block.usbClass, 1);
    // With JSON settings the write answers 1 without calling the engine; the class leaves through
    // StoreJsonValues instead.
    EXPECT_EQ(p.WriteSettings(0x1234, 0), 1);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(p.StoreJsonValues(1), 1);
    EXPECT_EQ(request()["Setting/Interface/USB/Class"], "Printer");
    EXPECT_FALSE(request().count("Setting/Interface/USB/USB-PDMode"));   // the model has no power delivery
    // The model double notes each key it is asked for, so this shows that the pane itself looked
    // up 768.
    EXPECT_TRUE(m_broker.models.asked.count(768));
}

TEST_F(Panes, UsbThroughTheEngine)
{
    connectedThrough(3);
    setEntryText(m_record.entry.szInterfaceUnit, u"RC-80T");
    setEntryText(m_record.entry.szUsbId, u"USB001");
    m_broker.models.keys = {{"Interface/USB/Support", "1"}};
    // The engine's answer and the block start out different, so a 1 in the block after the read
    // can only have come from the engine.
    EngineDouble::the().answer.usbClass = 1;
    m_block.usbClass = 0;
    auto& p = make<CConfigUSB>();
    EXPECT_EQ(p.ReadSettings(), 1);
    // Exactly one call also means that make caused none. It is an ASSERT because the lines below
    // index the list.
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].ordinal, 6);
    EXPECT_EQ(calls()[0].record.mask, IFS_USB_CLASS);
    EXPECT_EQ(calls()[0].option, 0);
    // The read takes no handle, so it uses the one make passed to Initialize; WriteSettings gets
    // its handle as an argument.
    EXPECT_EQ(calls()[0].handle, reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(m_block.usbClass, 1);
    p.ShowValues();
    using namespace usbpane;
    EXPECT_TRUE(visible(IDC_INFO_GROUP));
    EXPECT_EQ(text(IDC_DEVICE), u"RC-80T");
    EXPECT_EQ(text(IDC_USB_ID), u"USB001");
    EXPECT_TRUE(checked(IDC_PRINTER_CLASS));
    // Without Interface/USB/PD the class is chosen with the two radio buttons and the class list
    // stays hidden; with that key it is the other way round.
    EXPECT_FALSE(visible(IDC_CLASS));
    EXPECT_FALSE(visible(IDC_NO_SETTING));
    InfoLine lines[2] = {};
    InfoLineTable table{lines, 2};
    EXPECT_EQ(p.GetInfoLines(&table), 1);
    EXPECT_EQ(std::u16string(lines[1].value), u"Printer Class");

    EXPECT_TRUE(plat::ui::user::click(item(IDC_VENDOR_CLASS)));
    EXPECT_EQ(m_block.usbClass, 0);
    EXPECT_TRUE(p.IsChanged() == false);   // the base answers; the view compares the block
    EXPECT_EQ(p.WriteSettings(0x1234, 0), 1);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1].ordinal, 8);
    EXPECT_EQ(calls()[1].option, 0);   // the class written
    // Set to the opposite of the block's class, so the 0 afterwards shows that UpdatePortInfo
    // carried the block's value into the record.
    m_record.entry.bUsbPrinterClass = 1;
    EXPECT_TRUE(p.UpdatePortInfo(&m_record, 0));
    EXPECT_EQ(m_record.entry.bUsbPrinterClass, 0);
    EXPECT_FALSE(p.UpdatePortInfo(nullptr, 0));

    // A failed engine read or write is given back and changes nothing.
    EngineDouble::the().result = -64;
    // The double still offers class 1 along with the failure code. The block staying 0 shows that
    // the answer is dropped when the call fails.
    m_block.usbClass = 0;
    EngineDouble::the().answer.usbClass = 1;
    EXPECT_EQ(p.ReadSettings(), -64);
    EXPECT_EQ(m_block.usbClass, 0);
    EXPECT_EQ(p.WriteSettings(0x1234, 0), -64);
}

TEST_F(Panes, UsbWithPowerDelivery)
{
    // The connection hides only the device information. The class and power delivery lists depend
    // on the model's keys and are shown over a serial connection too.
    connectedThrough(1);   // through serial: no USB information
    m_broker.models.keys = {{"Interface/USB/Support", "1"}, {"Interface/USB/PD", "1"}};
    m_broker.models.jsonSettings = true;
    held() = {{"Setting/Interface/USB/Class", "Printer"}, {"Setting/Interface/USB/USB-PDMode", "SinkFixed"}};
    auto& p = make<CConfigUSB>();
    using namespace usbpane;
    for (int id : {IDC_INFO_GROUP, IDC_DEVICE_LABEL, IDC_DEVICE, IDC_USB_INFO})
        EXPECT_FALSE(visible(id)) << id;
    for (int id : {IDC_CLASS_GROUP, IDC_PRINTER_CLASS, IDC_VENDOR_CLASS}) EXPECT_FALSE(visible(id)) << id;
    for (int id : {IDC_PD_LABEL, IDC_PD, IDC_CLASS_LABEL, IDC_CLASS}) EXPECT_TRUE(visible(id)) << id;
    EXPECT_EQ(count(IDC_PD), 3);
    EXPECT_EQ(count(IDC_CLASS), 2);
    EXPECT_EQ(p.ReadSettings(), 1);
    EXPECT_EQ(m_block.usbClass, 1);
    EXPECT_EQ(m_block.usbPowerDelivery, 2);
    p.ShowValues();
    // Class positions run opposite to the block values: printer class is position 0 but block
    // value 1, vendor class position 1 but block value 0. Power delivery uses the same number for
    // both: Normal 0, SourceFixed 1, SinkFixed 2.
    EXPECT_EQ(selected(IDC_CLASS), 0);
    EXPECT_EQ(selected(IDC_PD), 2);

    // The user picks vendor class and Normal.
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_CLASS), 1));
    // Like the radio buttons, both lists write to the block as soon as an item is chosen, so the
    // record, the information line and the stored keys below all follow from these two choices.
    EXPECT_TRUE(plat::ui::user::chooseItem(item(IDC_PD), 0));
    EXPECT_EQ(m_block.usbClass, 0);
    EXPECT_EQ(m_block.usbPowerDelivery, 0);
    EXPECT_TRUE(p.UpdatePortInfo(&m_record, 0));
    EXPECT_EQ(m_record.entry.bUsbPrinterClass, 0);
    InfoLine lines[2] = {};
    InfoLineTable table{lines, 2};
    EXPECT_EQ(p.GetInfoLines(&table), 1);
    EXPECT_EQ(std::u16string(lines[1].value), u"Vender Class");
    EXPECT_EQ(p.StoreJsonValues(1), 1);
    EXPECT_EQ(request()["Setting/Interface/USB/Class"], "Vender");
    EXPECT_EQ(request()["Setting/Interface/USB/USB-PDMode"], "Normal");

    // An unknown mode reads as Normal.
    held()["Setting/Interface/USB/USB-PDMode"] = "Source";
    // Starts from a mode other than Normal, so the 0 shows that the unknown text was turned into
    // Normal and did not just leave the old mode in place.
    m_block.usbPowerDelivery = 1;
    EXPECT_EQ(p.ReadSettings(), 1);
    EXPECT_EQ(m_block.usbPowerDelivery, 0);
}

TEST_F(Panes, UsbEngineReadTakesThePowerDeliveryModeItShows)
{
    connectedThrough(3);
    m_broker.models.keys = {{"Interface/USB/Support", "1"}, {"Interface/USB/PD", "1"}};
    // JSON settings are off here, so the class goes through the engine, yet the power delivery
    // mode is still taken from the printer's key.
    held() = {{"Setting/Interface/USB/USB-PDMode", "SourceFixed"}};
    auto& p = make<CConfigUSB>();
    EXPECT_EQ(p.ReadSettings(), 1);
    // Checked before ShowValues is called: the read itself already moves the list to the mode it
    // found.
    EXPECT_EQ(selected(usbpane::IDC_PD), 1);
    // The block holds what is shown, so showing the values again or storing them keeps it.
    EXPECT_EQ(m_block.usbPowerDelivery, 1);
    p.ShowValues();
    EXPECT_EQ(selected(usbpane::IDC_PD), 1);
}

TEST_F(Panes, TabNamesOfTheirSections)
{
    std::u16string name;
    make<CConfigUSB>().GetTabName(name);
    EXPECT_EQ(name, u"USB");
    // Without the language file's text the pane's own name stands.
    m_broker.models.keys.clear();
    // Never created and never given the host's broker, so it has no source for a language text and
    // must answer from its own name.
    CConfigUSB bare;
    bare.GetTabName(name);
    EXPECT_EQ(name, u"USB");
}

}   // namespace
