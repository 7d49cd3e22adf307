// The port pages, headless, in a parent window of the test's: the serial choices from
// "AppInfo.ini", the port lists through the port library (the USB prefix, a reload that finds
// nothing), the virtual-port tool only where it may run, the network page's three button
// layouts and what a datagram is to its search.
#include "utility/addport/PortSettingsNetwork.h"

#include "utility/addport/tests/PortTestSupport.h"

#include "platform/base/Clock.h"
#include "platform/registry/Registry.h"

#include <filesystem>

namespace {

using namespace porttest;
using namespace addport;

// The parent carries no controls of its own, so a control that a test looks up by id comes from
// the page under test.
plat::ui::DialogTemplate parentTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = 64001;
    t.caption = u"Pages";
    t.cx = 260;
    t.cy = 200;
    return t;
}

// Each test calls open() on a page declared in its own body. The page gets raw pointers to the
// host, the language store and the port library that the fixture owns, so the page must be gone
// before TearDown. Being a local of the test body, it is.
class PortPages : public PortFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it fills m_host, an empty optional until then, which the next line
        // dereferences.
        PortFixture::SetUp();
        m_host->models.Load(u"RC-80T");
        m_lang.emplace();
        CLocalizeManager localize;
        localize.SetFolder(plat::toUtf16(std::string(POS_SOURCE_DIR) + "/utility/data/LANG"));
        // Fills the store from the ADD_PORT_DLG texts. The manager ends with SetUp, while the
        // store lives on in the fixture, and expected texts such as "8 bits" and "Even" come from
        // it.
        localize.Load(u"ADD_PORT_DLG", &*m_lang);
        m_parent.emplace(parentTemplate(), nullptr);
        // A fatal failure in SetUp skips the test body but still runs TearDown, which is why
        // TearDown checks both the optional and the window handle.
        ASSERT_TRUE(m_parent->Create());
    }
    void TearDown() override
    {
        // The parent window goes before the base destroys the host and the port library that pages
        // were given pointers to.
        if (m_parent && m_parent->m_hWnd) m_parent->DestroyWindow();
        m_parent.reset();
        PortFixture::TearDown();
    }
    // Hands the page its sources before CreatePage, because the tests expect lists and buttons to
    // be in their final state as soon as this returns. A failed assertion leaves only this helper;
    // the calling test goes on.
    void open(CPortSettingsBase& page)
    {
        page.SetAppInfo(&m_host->appInfo);
        page.m_pPortLib = m_real->GetPortLib();
        page.m_pLang = &*m_lang;
        ASSERT_TRUE(page.CreatePage(&*m_parent, kPageX, kPageY));
    }
    // Writes into the table behind AppInfo::ReadString. Call it before open(), since the page is
    // expected to have its choices by the time it is created.
    void setCom(const char16_t* key, const char16_t* value)
    {
        m_host->appInfo.values[{u"Port_COM", key}] = value;
    }

    std::optional<CLangResMgr> m_lang;
    std::optional<CDialog> m_parent;
};

// Each row builds a fresh settings table, creates a page from it, checks what the controls show
// and then checks how the selections come out in the port record.
TEST_F(PortPages, SerialChoicesComeFromAppInfoAndMissingStopBitsHideTheirCombo)
{
    struct Row {
        const char16_t* stopBits;   // list; null: no key
        const char16_t* baudDefault;
        bool stopShown;
        std::u16string baudText;       // the selected baud-rate text
        // With -1 the test expects nStopBits to stay as the first listed port has it, because the
        // page offers no choice that could replace it.
        int baudRate, stopBitsField;   // -1: the listed port's own
        const char* source;
    };
    // In row 2 the default 1200 is not among 9600, 38400 and 115200, so item 0 is selected and the
    // record gets 9600. In the other rows the default matches the second item.
    const Row rows[] = {
        /* 0 */ {u"1,2", u"38400", true, u"38400", 38400, 2,
                 "the default of each list; stop bits to nStopBits"},
        /* 1 */
        {nullptr, u"38400", false, u"38400", 38400, -1, "no \"StopBit\": no combo, no label, no choice"},
        /* 2 */ {u"1,2", u"1200", true, u"9600", 9600, 2, "a default not listed selects the first item"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].source);
        // Without this, row 1 would still find the "StopBit" list that row 0 stored.
        m_host->appInfo.values.clear();
        // The blank after the first comma must not reach the combo: the selected text is compared
        // with exactly "38400", and the default has to match that item too.
        setCom(u"Baudrate", u"9600, 38400,115200");
        setCom(u"BaudrateDefault", rows[i].baudDefault);
        setCom(u"Parity", u"0,1,2");
        setCom(u"ParityDefault", u"2");
        setCom(u"DataBit", u"7,8");
        setCom(u"DataBitDefault", u"8");
        // No "FlowControlDefault" is set, so the first item, 0, has to be selected.
        setCom(u"FlowControl", u"0,1,2");
        if (rows[i].stopBits) setCom(u"StopBit", rows[i].stopBits);
        // Set even when the list is missing: a default alone must not bring the stop-bits combo
        // back.
        setCom(u"StopBitDefault", u"2");
        CPortSettingsCOM page;
        open(page);
        HWND h = page.m_hWnd;
        EXPECT_EQ(visible(h, IDC_STOP_BITS), rows[i].stopShown);
        // The label's control id is the combo's id minus 10, and the two have to appear and vanish
        // together.
        EXPECT_EQ(visible(h, IDC_STOP_BITS - 10), rows[i].stopShown);
        EXPECT_TRUE(visible(h, IDC_BAUD_RATE) && visible(h, IDC_FLOW_CONTROL));
        EXPECT_EQ(SendDlgItemMessageW(h, IDC_BAUD_RATE, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(text(h, IDC_BAUD_RATE), rows[i].baudText);
        EXPECT_EQ(text(h, IDC_DATA_BITS), u"8 bits");   // the language file's text for 8
        EXPECT_EQ(text(h, IDC_PARITY), u"Even");
        PortEntry record{};
        page.GetSelectedPort(&record);
        EXPECT_EQ(record.nBaudRate, rows[i].baudRate);
        EXPECT_EQ(record.nParity, 2);
        EXPECT_EQ(record.nDataBits, 8);
        EXPECT_EQ(record.nFlowControl, 0) << "no default: the first item";
        // The record starts zeroed, so with no listed port the expected value is 0; otherwise it
        // is the first port's own value.
        const int ownStopBits = page.Ports().empty() ? 0 : page.Ports()[0].nStopBits;
        EXPECT_EQ(record.nStopBits, rows[i].stopBitsField < 0 ? ownStopBits : rows[i].stopBitsField);
        // Removes this row's page from the shared parent before the next row creates another one
        // there.
        page.DestroyWindow();
    }
}

TEST_F(PortPages, TheUsbPageListsPortAbcAsUsbAbcAndAReloadThatFindsNothingSelectsNothing)
{
    // The port list names the port plainly "ABC". The "USB-" prefix belongs to the displayed text
    // only, so the record read back below must hold "ABC" again, with the kind kept apart in
    // szInterface.
    ASSERT_TRUE(suitetest::writePortList("[ABC]\nKind=USB\nTarget=sim://RC80T\nDeviceName=RC-80T\n"));
    CPortSettingsUSB page;
    open(page);
    EXPECT_TRUE(page.HasPorts());
    EXPECT_EQ(text(page.m_hWnd, IDC_USB_PORT), u"USB-ABC");
    PortEntry record{};
    page.GetSelectedPort(&record);
    EXPECT_EQ(field(record.szPortName), u"ABC");
    EXPECT_EQ(field(record.szInterface), u"USB");

    // Empties the list on disk while the page is open. Search() has to read it anew, report false
    // and drop the earlier selection, leaving -1 and not a stale index.
    ASSERT_TRUE(suitetest::writePortList(""));
    EXPECT_FALSE(page.Search());
    EXPECT_FALSE(page.HasPorts());
    EXPECT_EQ(page.Selection(), -1);
    // Filling the record with 0xAB makes the comparison meaningful: it passes only if
    // GetSelectedPort overwrites every byte with zero, not just the fields it would normally set.
    std::memset(&record, 0xAB, sizeof record);
    page.GetSelectedPort(&record);
    const PortEntry zeros{};
    EXPECT_EQ(std::memcmp(&record, &zeros, sizeof record), 0);

    // The Bluetooth page's record names its kind even when it is empty.
    CPortSettingsBluetooth bluetooth;
    open(bluetooth);
    // The port list is still empty here. Unlike the USB page, which returns an all-zero record,
    // this page must still write "BT" and leave just the name empty.
    bluetooth.GetSelectedPort(&record);
    EXPECT_EQ(field(record.szInterface), u"BT");
    EXPECT_EQ(record.szPortName[0], 0);
}

// The page settles the tool's path while it is created, so each row writes the registry first and
// then opens a new page.
TEST_F(PortPages, TheVirtualPortToolRunsOnlyFromATrustedPlace)
{
    const std::string programFiles = plat::knownFolder(plat::KnownFolder::ProgramFiles);
    const std::string trusted = plat::joinPath(programFiles, "TALVO/QVCOMUSB/TlvCa");
    const std::string loose = plat::joinPath(programFiles, "TALVO/QVCOMUSB/TlvCaLoose");
    const std::string outside = plat::joinPath(m_install->base(), "TlvCa");
    ASSERT_TRUE(suitetest::writeText(trusted, "#!/bin/sh\n", 0755));
    // The mode given at creation can be narrowed by the process umask, so chmod sets 0777 again
    // below. Otherwise the file for row 3 might not be writable by others at all.
    ASSERT_TRUE(suitetest::writeText(loose, "#!/bin/sh\n", 0777));
    ASSERT_TRUE(suitetest::writeText(outside, "#!/bin/sh\n", 0755));
    ::chmod(loose.c_str(), 0777);
    struct Row {
        std::u16string value;   // empty: no value
        std::string tool;       // empty: button disabled
        const char* source;
    };
    // Row 2 must give the same path as row 1, which takes both expanding %ProgramFiles% and
    // turning the backslashes into the platform's separators.
    const Row rows[] = {
        /* 0 */ {u"", "", "no registry value: disabled"},
        /* 1 */
        {plat::toUtf16(trusted), trusted, "a regular file inside program files, writable by its owner only"},
        /* 2 */ {u"%ProgramFiles%\\TALVO\\QVCOMUSB\\TlvCa", trusted, "the folder's name expanded"},
        /* 3 */ {plat::toUtf16(loose), "", "writable by others: refused"},
        /* 4 */ {plat::toUtf16(outside), "", "outside program files: refused"},
        /* 5 */ {plat::toUtf16(programFiles + "/../../TlvCa"), "", "a way out of the folder"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].source);
        // Leaves row 0 with no value at all and keeps a row from seeing the path of the one
        // before.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kVirtualPortToolKey);
        if (!rows[i].value.empty()) {
            // REG_EXPAND_SZ marks text that may hold environment references, which row 2 relies
            // on.
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kVirtualPortToolKey, u"Path", rows[i].value,
                                         REG_EXPAND_SZ),
                      ERROR_SUCCESS);
        }
        CPortSettingsParallel page;
        open(page);
        EXPECT_EQ(page.ToolPath(), rows[i].tool);
        // Path and button must agree: an empty path means a disabled button.
        EXPECT_EQ(enabled(page.m_hWnd, IDC_TOOL_BUTTON), !rows[i].tool.empty());
        page.DestroyWindow();
    }
}

// Follows a chain: the settings file gives a product code, the code completes the uninstall key,
// that key's InstallLocation gives a folder, and the tool is kNetworkToolName inside it.
TEST_F(PortPages, TheNetworkToolComesFromTheUninstallKeyTheSettingsName)
{
    const std::string settings = plat::joinPath(m_install->base(), "SETTING.INI");
    SetNetworkToolSettingsFile(settings);
    const std::string folder =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "TALVO/WL Config");
    ASSERT_TRUE(suitetest::writeText(plat::joinPath(folder, kNetworkToolName), "#!/bin/sh\n", 0755));
    // The code is appended with no separator in between, so kUninstallKey has to end in one.
    const std::u16string key = std::u16string(kUninstallKey) + u"{3C9E1F20-6A4B-4D87-9E52-B1A0C7D4F863}";
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"InstallLocation", plat::toUtf16(folder)),
              ERROR_SUCCESS);
    struct Row {
        const char* productCode;
        bool found;
        const char* source;
    };
    // Row 2 starts with the valid code of row 0 and adds a path. It must be refused as a whole,
    // not cut down to the part that would match.
    const Row rows[] = {
        /* 0 */ {"{3C9E1F20-6A4B-4D87-9E52-B1A0C7D4F863}", true, "the key the setting names"},
        /* 1 */ {"", false, "no setting: no tool"},
        /* 2 */
        {"{3C9E1F20-6A4B-4D87-9E52-B1A0C7D4F863}\\..\\Other", false, "a code that reaches another key"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].source);
        // The file is rewritten for each row, so FindNetworkTool must read it on every call and
        // keep no earlier answer.
        ASSERT_TRUE(suitetest::writeText(
            settings, std::string("[NetworkTool]\nUninstallProductCode=") + rows[i].productCode + "\n"));
        EXPECT_EQ(FindNetworkTool(),
                  rows[i].found ? plat::joinPath(folder, kNetworkToolName) : std::string());
    }
    // The last row's refused code is still in the settings file, so the page finds no tool. With
    // the table cleared, "SimpleAP" is missing, which is the layout that shows the tool button,
    // here disabled.
    m_host->appInfo.values.clear();
    CPortSettingsNetwork page;
    open(page);
    EXPECT_TRUE(page.NetworkToolPath().empty());
    EXPECT_FALSE(enabled(page.m_hWnd, IDC_NET_TOOL));
    page.DestroyWindow();
    // The path was set through a free function and does not end with the fixture, so it is emptied
    // here to keep later tests from reading this test's file.
    SetNetworkToolSettingsFile({});
}

TEST_F(PortPages, TheNetworkPageOffersItsButtonsBySimpleAp)
{
    struct Row {
        const char16_t* simpleAp;   // null: no key
        bool accessPoint, changeIp, tool;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {nullptr, false, false, true, "missing: the tool button only"},
        /* 1 */ {u"", false, false, true, "empty: the tool button only"},
        /* 2 */ {u"2", false, true, false, "2: the address change only"},
        /* 3 */ {u"1", true, true, false, "any other value: access point and address change"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].source);
        m_host->appInfo.values.clear();
        // ReadString returns true with an empty buffer for a missing key, just as for an empty
        // value, which is why rows 0 and 1 expect the same layout.
        if (rows[i].simpleAp) m_host->appInfo.values[{u"Port_Network", u"SimpleAP"}] = rows[i].simpleAp;
        CPortSettingsNetwork page;
        open(page);
        HWND h = page.m_hWnd;
        EXPECT_EQ(visible(h, IDC_SIMPLE_AP), rows[i].accessPoint);
        EXPECT_EQ(visible(h, IDC_CHANGE_IP), rows[i].changeIp);
        EXPECT_EQ(visible(h, IDC_NET_TOOL), rows[i].tool);
        // The page starts at its own address and searches from every local address.
        EXPECT_TRUE(page.HasPorts());
        // The fixture's address source lists a single interface, hence one socket.
        EXPECT_EQ(page.SearchSocketCount(), 1u);
        PortEntry record{};
        page.GetSelectedPort(&record);
        EXPECT_EQ(field(record.szPortName), u"192.168.192.168");
        EXPECT_EQ(field(record.szInterface), u"NET");
        page.DestroyWindow();
    }
}

// The network page with the two dialogs it opens recorded instead of shown.
class RecordingNetworkPage : public CPortSettingsNetwork {
public:
    // Caption and address of each call, in the order the dialogs were asked for.
    std::vector<std::pair<std::u16string, std::string>> ipDialogs;
    std::vector<std::u16string> accessPointDialogs;

protected:
    // Returns at once, so the page carries on with the new search that follows the dialog, and no
    // modal loop needs driving.
    void RunIpAddressDialog(const std::u16string& caption, const std::string& address) override
    {
        ipDialogs.emplace_back(caption, address);
    }
    void RunSimpleApDialog(const std::u16string& caption) override { accessPointDialogs.push_back(caption); }
};

TEST_F(PortPages, TheNetworkPagesButtonsOpenTheirDialogsAndSearchAgain)
{
    // The clock must be declared before the scope that installs it: locals are destroyed in
    // reverse, so the scope ends while the clock still exists.
    plat::ScaledClock fast{100.0};   // the pause after the access point
    plat::ScopedClock scope{fast};
    // The value "1" gives the layout in which both buttons clicked below are shown.
    m_host->appInfo.values[{u"Port_Network", u"SimpleAP"}] = u"1";
    RecordingNetworkPage page;
    open(page);
    SendDlgItemMessageW(page.m_hWnd, IDC_NET_ADDRESS, IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 1, 2, 3));
    // A planted entry that no search found. Nobody answers on the fixture's loopback address, so a
    // count of 0 after the click shows that the new search cleared the list.
    SendDlgItemMessageW(page.m_hWnd, IDC_NET_FOUND, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"10.9.9.9"));
    plat::ui::user::click(plat::ui::find::control(page.m_hWnd, IDC_CHANGE_IP));
    ASSERT_EQ(page.ipDialogs.size(), 1u);
    EXPECT_EQ(page.ipDialogs[0].first, u"Change IP...") << "the button's own text is the caption";
    EXPECT_EQ(page.ipDialogs[0].second, "10.1.2.3");
    EXPECT_EQ(SendDlgItemMessageW(page.m_hWnd, IDC_NET_FOUND, LB_GETCOUNT, 0, 0), 0) << "searched again";
    plat::ui::user::click(plat::ui::find::control(page.m_hWnd, IDC_SIMPLE_AP));
    ASSERT_EQ(page.accessPointDialogs.size(), 1u);
    EXPECT_EQ(page.accessPointDialogs[0], u"Simple AP...");
    // The repeated search has to replace the earlier socket; adding to it would give 2.
    EXPECT_EQ(page.SearchSocketCount(), 1u);
    // Choosing a found address puts it into the address control.
    SendDlgItemMessageW(page.m_hWnd, IDC_NET_FOUND, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"10.9.9.9"));
    plat::ui::user::chooseItem(plat::ui::find::control(page.m_hWnd, IDC_NET_FOUND), 0);
    PortEntry record{};
    page.GetSelectedPort(&record);
    EXPECT_EQ(field(record.szPortName), u"10.9.9.9");
    page.DestroyWindow();
}

// Builds datagrams from the real query, damages some of them by single bytes and checks the class
// each one gets.
TEST(NetworkSearchAnswers, OnlyAnswersToTheListQueryFromQualifyingPrintersCount)
{
    std::uint8_t query[14];
    BuildSearchQuery(query);
    // Six letters and eight zeros make the 14-byte head. memcmp is needed because a string
    // comparison would stop at the first zero.
    ASSERT_EQ(std::memcmp(query, "TALVOP\0\0\0\0\0\0\0\0", 14), 0);
    // An answer: the query's head with 'p', the status, the length of what follows.
    auto answer = [&](std::uint8_t status0, std::uint8_t status1, std::size_t body, const char* name) {
        // Starting from the query makes the answer echo its head, and the lines below change only
        // the bytes in which an answer differs.
        std::vector<std::uint8_t> d(query, query + 14);
        d[5] = 'p';
        d[10] = status0;
        d[11] = status1;
        d.resize(14 + body);
        // The length is big-endian and counts only what follows the head: 62 is stored as 0x00,
        // 0x3E, and the whole datagram is 76 bytes, so its last index is 75.
        d[12] = static_cast<std::uint8_t>(body >> 8);
        d[13] = static_cast<std::uint8_t>(body);
        // The name starts right after the head and is cut off where the body ends.
        for (size_t i = 0; name[i] && 14 + i < d.size(); ++i) d[14 + i] = static_cast<std::uint8_t>(name[i]);
        return d;
    };
    struct Row {
        std::vector<std::uint8_t> datagram;
        SearchAnswer expected;
        const char* source;
    };
    // Under status 00 00 the interface name decides, under E0 00 only the capability bit: row 2
    // qualifies in spite of "ZZ-A9" and row 3 fails in spite of "YQ-K1". Row 4 is 14 + 40 = 54
    // bytes long, so byte 75 does not exist and must not be read.
    std::vector<Row> rows = {
        /* 0 */ {answer(0x00, 0x00, 62, "YQ-K1 Ethernet"), SearchAnswer::Qualifying,
                 "status 00 00, \"YQ-K\" interface"},
        /* 1 */ {answer(0x00, 0x00, 62, "ZZ-A9 Ethernet"), SearchAnswer::NotQualifying, "another interface"},
        /* 2 */ {answer(0xE0, 0x00, 62, "ZZ-A9"), SearchAnswer::Qualifying, "E0 00 with capability bit 2"},
        /* 3 */ {answer(0xE0, 0x00, 62, "YQ-K1"), SearchAnswer::NotQualifying, "E0 00 without the bit"},
        /* 4 */ {answer(0xE0, 0x00, 40, "YQ-K1"), SearchAnswer::NotQualifying, "E0 00 too short for byte 75"},
        /* 5 */ {answer(0x00, 0x00, 62, "YQ-K1"), SearchAnswer::NotAnAnswer, "a length field that disagrees"},
        /* 6 */ {answer(0x00, 0x01, 62, "YQ-K1"), SearchAnswer::NotAnAnswer, "byte 11 not 0"},
        /* 7 */ {answer(0x10, 0x00, 62, "YQ-K1"), SearchAnswer::NotAnAnswer, "a refusal"},
        /* 8 */ {answer(0x00, 0x00, 62, "YQ-K1"), SearchAnswer::NotAnAnswer, "another command"},
        /* 9 */ {std::vector<std::uint8_t>(query, query + 14), SearchAnswer::NotAnAnswer, "the query itself"},
        /* 10 */
        {std::vector<std::uint8_t>(query, query + 10), SearchAnswer::NotAnAnswer, "shorter than a head"},
    };
    // 0x04 has just bit 2 set. The 0x03 of the next row has bits 0 and 1 set and bit 2 clear, so a
    // mere non-zero test would not tell the two apart properly.
    rows[2].datagram[75] = 0x04;
    rows[3].datagram[75] = 0x03;
    // The body is still 62 bytes long, so a stored 61 contradicts the datagram's size.
    rows[5].datagram[13] = 61;
    // Byte 9 belongs to the echoed part of the head, where the query has 0.
    rows[8].datagram[9] = 0x01;
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(ClassifySearchAnswer(query, rows[i].datagram.data(), rows[i].datagram.size()),
                  rows[i].expected)
            << "row " << i << ": " << rows[i].source;
}

}   // namespace
