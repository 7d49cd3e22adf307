// The interface page's controller and view on a host of doubles, with panes that are doubles too:
// the block's defaults only for the page's own id, the settings list's line count and lines (with
// and without a pane of the connected interface), the dependent data with a buffer one byte short,
// and the pane kinds a printer's interfaces give.
#include "pages/InterfacePage/InterfaceView.h"
#include "pages/common/testing/PageHost.h"
#include "pages/InterfacePage/InterfaceViewCtrl.h"

#include "pagekit/tests/PageViewFixture.h"
#include "utility/include/IModelInfo.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace interfacepage;

namespace {

// Runs the interface page's controller and view against a host made of doubles. TestCtrl adds a
// TestView, whose ConstructPane builds PaneDouble objects from g_panes, and Host hands out the
// managers the view asks for. A fixture test sets the port, model keys, held values and panes
// first, then calls start(), which initializes the controller and reads the settings; after that
// it mostly goes through CallFunction and checks result codes and buffers. The pane-kind test
// calls PaneKinds directly and needs no window. This store keeps the plug-in blocks in memory by
// id.
class Store : public IPluginDataMgr {
public:
    int Register(const PluginDataEntry*) override { return 0; }
    int RegisterInfo(const PluginInfo*) override { return 0; }
    int Find(DWORD id0) override { return blocks.count(id0) ? 0 : -1; }
    int SetData(DWORD id0, BYTE* block, DWORD size) override
    {
        // Counted before the lookup, so a refused call shows in sets as well.
        ++sets;
        auto it = blocks.find(id0);
        // An unknown id is refused and not created, which is why SetUp puts the page's block in
        // place beforehand.
        if (it == blocks.end()) return -1;
        it->second.assign(block, block + size);
        return 0;
    }
    int GetData(DWORD id0, BYTE* buffer, DWORD size) override
    {
        // The buffer is cleared even when the id is unknown. A stored block shorter than the
        // buffer leaves zeros behind it, and a longer one is cut to size.
        std::memset(buffer, 0, size);
        auto it = blocks.find(id0);
        if (it == blocks.end()) return -1;
        std::memcpy(buffer, it->second.data(), std::min<size_t>(size, it->second.size()));
        return 0;
    }
    int GetCount() override { return static_cast<int>(blocks.size()); }
    bool SettingFileExists(const char16_t*, const char16_t*) override { return false; }
    std::map<DWORD, std::vector<BYTE>> blocks;
    int sets = 0;
};

class Models : public pagehost::ModelTable {
public:
    bool IsSupported(DWORD key) override
    {
        // Answers for this one key, and then by the presence of its text key in the table; other
        // keys are unsupported.
        return key == modelkey::DeviceInfoSupport && Exists("DeviceInfo/Support");
    }
};

class Engines : public IEngineManager {
public:
    // Both doubles are built on log, so log must stay declared before them: members are
    // initialized in declaration order.
    Engines() : info(log), values(log) {}
    // An unknown type gives -2 and leaves *out untouched. The casts to the interface type matter
    // because the receiver gets a bare void pointer and can only read it as that interface.
    int GetManager(int type, void** out) override
    {
        if (type == enginetype::DeviceInfo)
            *out = static_cast<IDeviceInfoManager*>(&info);
        else if (type == enginetype::CustomizeValue)
            *out = static_cast<ICustomizeValueManager*>(&values);
        else
            return -2;
        return 0;
    }
    // Nothing to release: the managers are members and live as long as the host.
    int ReleaseManager(int) override { return 0; }
    std::vector<std::string> log;
    pvtest::KeyMapDeviceInfo info;
    pvtest::CustomizeValueDouble values;
};

class Host : public CWnd, public IRequestApp {
public:
    Host()
    {
        // The window-message way to the same answers: the type comes in wParam and the address of
        // the result pointer in lParam.
        on(WM_REQUEST_INTERFACE, [this](WPARAM type, LPARAM out) -> LRESULT {
            GetInterface(static_cast<unsigned>(type), reinterpret_cast<void**>(out));
            return 0;
        });
    }
    // Returns 0 in every case and leaves *p as it was for a type it does not know, so a caller has
    // to look at the pointer, not the result.
    int GetInterface(unsigned type, void** p) override
    {
        if (!p) return 0;
        if (type == reqif::MessageBox) *p = static_cast<IMessageBox*>(&box);
        if (type == reqif::CommandLine) *p = static_cast<ICommandLineInfo*>(&commandLine);
        if (type == reqif::EngineManager) *p = static_cast<IEngineManager*>(&engines);
        if (type == reqif::ModelInfo || type == reqif::ModelInfoAlias)
            *p = static_cast<IModelInfoManager*>(&models);
        if (type == reqif::InterfaceType) *p = port;
        // The cast picks the IRequestApp part of the object, whose address can differ from the
        // Host's own because CWnd is the first base.
        if (type == reqif::Broker) *p = static_cast<IRequestApp*>(this);
        return 0;
    }
    pvtest::RecordingBox box;
    pvtest::FixedCommandLine commandLine;
    Engines engines;
    Models models;
    void* port = nullptr;
};

// A pane without a window: its interface type, tab name, information lines and dependent data.
class PaneDouble : public IConfigPort {
public:
    PaneDouble(int type, std::u16string tab, int lines, std::vector<BYTE> depend = {})
        : m_type(type), m_tab(std::move(tab)), m_lines(lines), m_depend(std::move(depend))
    {}
    void Initialize(INT_PTR) override {}
    void ShowValues() override {}
    // No bytes stands for a pane without dependent data and gives -9995; otherwise the bytes
    // replace what the vector held.
    int GetDependData(INT_PTR, std::vector<BYTE>& bytes) override
    {
        bytes = m_depend;
        return m_depend.empty() ? -9995 : 1;
    }
    int WriteSettings(INT_PTR, WORD) override { return 1; }
    bool UpdatePortInfo(ConnectedPort*, int) override { return true; }
    void MoveTo(int, int, int, int) override {}
    void ShowPane(int) override {}
    void SetPluginData(BYTE*) override {}
    void SetPortInfo(ConnectedPort*) override {}
    int GetInterfaceType() override { return m_type; }
    void GetTabName(std::u16string& name) override { name = m_tab; }
    bool HasSettings() override { return false; }
    // No pane ever reports a change, so HasChanges() in the last test speaks for the view's own
    // settings.
    bool IsChanged() override { return false; }
    void SetConnectedInterface(int) override {}
    bool GetConfirmMessage(int&, int&) override { return false; }
    void SetDeviceInfoManager(IDeviceInfoManager*) override {}
    void SetRequestApp(IRequestApp*) override {}
    int StoreJsonValues(int) override { return 1; }
    int GetInfoLineCount() override { return m_lines; }
    int GetInfoLines(InfoLineTable* table) override
    {
        for (int i = 1; i <= m_lines && i < table->count; ++i) table->lines[i].value[0] = u'P';
        return m_lines;
    }
    int ReadSettings() override { return 1; }
    int Reserved() override { return 1; }
    int WriteDependData() override { return 1; }

private:
    int m_type;
    std::u16string m_tab;
    int m_lines;
    std::vector<BYTE> m_depend;
};

// What the next page's panes are, by kind: (type, tab name, information lines, dependent bytes).
struct PaneSpec {
    int type;
    const char16_t* tab;
    int lines;
    std::vector<BYTE> depend;
};
// The index is the pane kind. It is global because the view calls ConstructPane itself, out of the
// test's reach; SetUp refills it, so one test's changes do not reach the next.
std::vector<PaneSpec> g_panes;

class TestView : public CInterfaceView {
protected:
    IConfigPort* ConstructPane(int kind) override
    {
        // A kind without an entry gives null. The cast turns a negative kind into a huge index,
        // which is refused here too.
        if (static_cast<size_t>(kind) >= g_panes.size()) return nullptr;
        const PaneSpec& p = g_panes[static_cast<size_t>(kind)];
        // The double copies the entry's values, so a later change to g_panes affects just the
        // panes built after it.
        return new PaneDouble(p.type, p.tab, p.lines, p.depend);
    }
};

class TestCtrl : public CInterfaceViewCtrl {
public:
    void CreateViews() override { AddView(new TestView); }
};

class InterfaceViewTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        std::memset(&m_block, 0, sizeof m_block);
        m_block.nLangId = 0x409;
        const std::u16string lang = plat::toUtf16(plat::joinPath(POS_BIN_DIR, "LANG"));
        // Copies no terminator; the memset above supplies it.
        std::copy(lang.begin(), lang.end(), m_block.szLangFolder);
        m_block.pPluginDataMgr = &m_store;
        // SetData refuses an id that is not there, so the block has to exist before the
        // controller's first store.
        m_store.blocks[kInterfaceBlockId].assign(kInterfaceBlockSize, 0);
        m_port.nInterfaceType = iftype::Net;
        m_host.port = &m_port;
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 700, 500}, nullptr, 0));
        ASSERT_TRUE(m_pane.CreateEx(0, nullptr, u"pane", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 600, 500},
                                    nullptr, 0));
        // Panes by kind: serial, parallel, USB, network (one information line).
        g_panes = {{iftype::Com, u"COM", 0, {}},
                   {iftype::Lpt, u"Parallel", 0, {}},
                   {iftype::Usb, u"USB", 1, {1, 2, 3}},
                   {iftype::Net, u"Network", 1, {4, 5}}};
        // These two keys give the page a USB and a network pane, the two that have information
        // lines and dependent bytes.
        held() = {{"PrinterSpec/Interface/USB", "x"}, {"PrinterSpec/Interface/Ethernet", "x"}};
    }
    void TearDown() override
    {
        // The controller and its views go first, while their parent windows and the store still
        // exist.
        m_ctrl.reset();
        m_pane.DestroyWindow();
        m_host.DestroyWindow();
    }
    std::map<std::string, std::string>& held() { return m_host.engines.info.held.values; }
    // The asserts end just this function; a caller that must not go on after a failure wraps it in
    // ASSERT_NO_FATAL_FAILURE.
    void start()
    {
        m_ctrl = std::make_unique<TestCtrl>();
        ASSERT_EQ(m_ctrl->Initialize(&m_host, &m_pane, &m_block), 0);
        m_view = dynamic_cast<CInterfaceView*>(m_ctrl->ActiveView());
        ASSERT_NE(m_view, nullptr);
        ASSERT_EQ(m_ctrl->ReadPrinterSettings(), 1);
    }

    Host m_host;
    CWnd m_pane;
    Store m_store;
    ConnectedPort m_port{};
    SharedAppInfo m_block;
    std::unique_ptr<TestCtrl> m_ctrl;
    // Not owned: it points into m_ctrl and is stale after a reset until the next start().
    CInterfaceView* m_view = nullptr;
};

}   // namespace

TEST_F(InterfaceViewTables, DefaultsOnlyForThePagesOwnId)
{
    start();
    EXPECT_EQ(m_ctrl->SetDefaltDataToPluginDataMgr(0x10005), -1);
    EXPECT_EQ(m_ctrl->SetDefaltDataToPluginDataMgr(0x1000F), -1);
    // Refused store calls would be counted as well, so a count of 1 shows that the two foreign ids
    // never reached the store.
    EXPECT_EQ(m_store.sets, 1);   // the read's store only
    EXPECT_EQ(m_ctrl->SetDefaltDataToPluginDataMgr(kInterfaceBlockId), 0);
    InterfaceBlock b{};
    std::memcpy(&b, m_store.blocks[kInterfaceBlockId].data(), kInterfaceBlockSize);
    EXPECT_EQ(std::string(b.head.signature), "PND");
    EXPECT_EQ(b.head.id0, kInterfaceBlockId);
    EXPECT_EQ(b.head.size, kInterfaceBlockSize);
    EXPECT_EQ(b.baudRate, 38400u);
    EXPECT_EQ(b.interfaceSelect, 32);
    EXPECT_EQ(b.switchWaitTime, 1);
}

TEST_F(InterfaceViewTables, InformationLines)
{
    struct Row {
        int connected;
        bool main, selection, tethering;
        int count;
        std::vector<std::u16string> lines;   // name|value, from line 0
    } rows[] = {
        // Connected by network: its tab and its one line, then the four settings.
        /* 0 */ {iftype::Net,
                 true,
                 true,
                 true,
                 6,
                 {u"Interface|Network", u"|P", u"Selection of main connection interface|Automatic",
                  u"Switching latency of effective interface|1sec",
                  u"Interface selection|Automatic selection", u"Network tethering|Enable"}},
        // No pane of the connected interface: line 0 stays empty, the settings start at line 1.
        /* 1 */ {iftype::Bt, false, true, false, 2, {u"|", u"Interface selection|Automatic selection"}},
        /* 2 */ {iftype::Usb, false, false, false, 2, {u"Interface|USB", u"|P"}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        m_port.nInterfaceType = r.connected;
        // The rows share the host, so keys of the row before must not remain.
        m_host.models.keys.clear();
        if (r.main) {
            m_host.models.keys["Interface/MainInterface/Support"] = "1";
            m_host.models.keys["Interface/MainInterface/Selection"] = "0,2,6";
        }
        if (r.selection) {
            m_host.models.keys["Interface/InterfaceSelection/Support"] = "1";
            m_host.models.keys["Interface/InterfaceSelection/Selection"] = "0,1,32";
        }
        // The same three settings are held in all rows, and the model keys decide whether they
        // become lines: row 2 holds them and shows none.
        held() = {{"PrinterSpec/Interface/USB", "x"},
                  {"PrinterSpec/Interface/Ethernet", "x"},
                  {"Setting/Interface/InterfaceSelect", "AutoSelect"},
                  {"Setting/Interface/InterfaceSwitchWaitTime", "1sec"},
                  {"Setting/Interface/MainInterfaceSelect", "AutoInterface"}};
        // Tethering has no model key here; its line follows from the held value.
        if (r.tethering) held()["Setting/Interface/USB2LAN/Active"] = "ON";
        ASSERT_NO_FATAL_FAILURE(start());
        int count = -1;
        // Without a place for the result the call gives -5000.
        EXPECT_EQ(m_ctrl->CallFunction(ifpagefn::InfoLineCount, 0), -5000) << "row " << i;
        EXPECT_EQ(m_ctrl->CallFunction(ifpagefn::InfoLineCount, reinterpret_cast<INT_PTR>(&count)), 1);
        EXPECT_EQ(count, r.count) << "row " << i;
        // One zeroed line more than counted, and the table says so to the view; the check of the
        // last line below then catches a line too many.
        std::vector<InfoLine> lines(static_cast<size_t>(count) + 1);
        HostInfoLines table{};
        table.lines = lines.data();
        table.count = static_cast<DWORD>(lines.size());
        EXPECT_EQ(m_ctrl->CallFunction(ifpagefn::InfoLines, reinterpret_cast<INT_PTR>(&table)), 1)
            << "row " << i;
        for (size_t n = 0; n < r.lines.size(); ++n)
            EXPECT_EQ(std::u16string(lines[n].name) + u"|" + lines[n].value, r.lines[n])
                << "row " << i << " line " << n;
        EXPECT_EQ(lines.back().name[0], 0) << "row " << i;
        table.count = 0;
        EXPECT_EQ(m_ctrl->CallFunction(ifpagefn::InfoLines, reinterpret_cast<INT_PTR>(&table)), -5000);
        // Ends this row's view before the next row changes the port and the keys.
        m_ctrl.reset();
    }
}

TEST_F(InterfaceViewTables, DependentDataWithABufferOneByteShort)
{
    start();
    int size = 0;
    EXPECT_EQ(m_ctrl->CallFunction(ifpagefn::DependDataSize, 0), -5000);
    ASSERT_EQ(m_ctrl->CallFunction(ifpagefn::DependDataSize, reinterpret_cast<INT_PTR>(&size)), 1);
    ASSERT_EQ(size, 5);   // the USB pane's three bytes and the network pane's two
    BYTE bytes[8] = {};
    DependDataBuffer buffer{bytes, 4};
    // Four bytes for five give -5001. The collected data survives this, as the next call with the
    // right size succeeds.
    EXPECT_EQ(m_ctrl->CallFunction(ifpagefn::DependDataCopy, reinterpret_cast<INT_PTR>(&buffer)), -5001);
    buffer.size = 5;
    EXPECT_EQ(m_ctrl->CallFunction(ifpagefn::DependDataCopy, reinterpret_cast<INT_PTR>(&buffer)), 1);
    // Six bytes are compared: the USB pane's come before the network pane's, and the sixth, still
    // 0, shows that nothing was written past the given size.
    EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 6), (std::vector<BYTE>{1, 2, 3, 4, 5, 0}));
    // The same request again fails: a successful copy uses the collected data up.
    EXPECT_EQ(m_ctrl->CallFunction(ifpagefn::DependDataCopy, reinterpret_cast<INT_PTR>(&buffer)), -5000);

    // Without any pane giving data.
    g_panes[2].depend.clear();
    g_panes[3].depend.clear();
    // The existing panes hold copies of the old bytes, so a new controller has to build them again
    // from g_panes.
    m_ctrl.reset();
    start();
    EXPECT_EQ(m_ctrl->CallFunction(ifpagefn::DependDataSize, reinterpret_cast<INT_PTR>(&size)), -9995);
}

// The expected kinds are compared in order. The connected port adds its pane to those of the
// printer's keys: row 1 has no USB key and still gets the USB pane, and row 2 gets the serial one
// the same way. When nothing is loaded, the port and the unit name decide, as in row 4, where the
// network pane comes before Bluetooth.
TEST(InterfacePaneKinds, FromThePrintersInterfacesOrTheConnectedPort)
{
    struct Row {
        bool loaded;
        std::map<std::string, std::string> keys;
        int connected;
        const char16_t* unit;
        std::vector<int> kinds;
    } rows[] = {
        /* 0 */ {true,
                 {{"PrinterSpec/Interface/UIB", "USB"},
                  {"PrinterSpec/Interface/USB", "x"},
                  {"PrinterSpec/Interface/Ethernet", "x"},
                  {"PrinterSpec/Interface/Serial", "Serial"}},
                 iftype::Net,
                 u"",
                 {SerialPane, UsbPane, NetworkPane}},
        /* 1 */
        {true,
         {{"PrinterSpec/Interface/UIB", "Bluetooth"}, {"PrinterSpec/Interface/Wi-Fi", "x"}},
         iftype::Usb,
         u"",
         {BluetoothPane, UsbPane, NetworkPane}},
        /* 2 */
        {true, {{"PrinterSpec/Interface/UIB", "Parallel"}}, iftype::Com, u"", {SerialPane, ParallelPane}},
        /* 3 */ {false, {}, iftype::Usb, u"", {UsbPane}},
        /* 4 */ {false, {}, iftype::Net, u"RC-58M Bluetooth", {NetworkPane, BluetoothPane}},
        // A Wi-Fi unit gives one network pane, not two.
        /* 5 */ {false, {}, iftype::Net, u"Wi-Fi", {NetworkPane}},
        // A connected type outside 1 to 5 and nothing to read: no pane.
        /* 6 */ {false, {}, 6, u"", {}},
        /* 7 */ {true, {}, 0, u"", {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto keys = rows[i].keys;
        // An absent key gives nullopt, which is distinct from a key with an empty text.
        const JsonReader read = [keys](const std::string& k) -> std::optional<std::string> {
            auto it = keys.find(k);
            if (it == keys.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(PaneKinds(rows[i].loaded, read, rows[i].connected, rows[i].unit), rows[i].kinds)
            << "row " << i;
    }
}

TEST_F(InterfaceViewTables, ASelectionTheListDoesNotOfferStaysAsRead)
{
    m_host.models.keys = {{"Interface/InterfaceSelection/Support", "1"},
                          {"Interface/InterfaceSelection/Selection", "0,1,32"},
                          {"DeviceInfo/Support", "1"}};
    // This text is read as 127, which is not among the offered 0, 1 and 32.
    held()["Setting/Interface/InterfaceSelect"] = "AllInterface except BT";
    start();
    // No item is selected, and the value must then come from what was read: it stays 127, counts
    // as no change, and goes into the batch request with its original text. Falling back to the
    // first item would alter the printer's setting unasked.
    EXPECT_EQ(::SendMessageW(::GetDlgItem(m_view->m_hWnd, IDC_SELECT), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(m_view->HasChanges(), 0);
    EXPECT_EQ(m_view->Selection().m_nCurrent, 127);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
    EXPECT_EQ(m_host.engines.info.request.values["Setting/Interface/InterfaceSelect"],
              "AllInterface except BT");
}
