// The IPv4 address page against a host double: the printer's data as a key map, the English
// language file of the build, a person's clicks and typing. Which addresses each field takes, what
// each store writes, when a change counts, the question on a network port and the end of a write
// the printer does not survive.
#include "pages/IpAddressPage/IPAddress12View.h"
#include "pages/IpAddressPage/IPAddress12ViewCtrl.h"
#include "pages/IpAddressPage/IpAddressTemplate.h"

#include "pagekit/tests/PageViewFixture.h"
#include "utility/include/IModelInfo.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace ipaddrpage;

namespace {

class MapParser : public IDeviceJsonParser {
public:
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    int Reserved3() override { return 0; }
    int ReadKey(const char* key, DWORD n, char* buffer, DWORD size, DWORD* needed) override
    {
        auto it = values.find(std::string(key, n));
        if (it == values.end()) return -5003;
        *needed = DWORD(it->second.size() + 1);
        if (!buffer || size < *needed) return -5001;
        std::memcpy(buffer, it->second.c_str(), *needed);
        return 1;
    }
    int Reserved5() override { return 0; }
    int Reserved6() override { return 0; }
    int WriteKey(const char* key, DWORD n, const char* v, DWORD vn) override
    {
        auto it = values.find(std::string(key, n));
        if (it == values.end()) return -5003;
        it->second.assign(v, vn);
        return 1;
    }
    int AddKey(const char* key, DWORD n, const char* v, DWORD vn) override
    {
        values[std::string(key, n)].assign(v, vn);
        return 1;
    }
    std::map<std::string, std::string> values;
};

class SettingsData : public pvtest::DeviceInfoDouble {
public:
    explicit SettingsData(std::vector<std::string>& log) : DeviceInfoDouble(log) { loaded = true; }
    int GetJOSNParser(int kind, IDeviceJsonParser** parser) override
    {
        if (kind != 0 && kind != 1) return -5000;
        *parser = kind == 0 ? &held : &request;
        return 1;
    }
    MapParser held, request;
};

class Engines : public IEngineManager {
public:
    Engines() : info(log), values(log) {}
    int GetManager(int type, void** out) override
    {
        if (type == enginetype::DeviceInfo) *out = static_cast<IDeviceInfoManager*>(&info);
        if (type == enginetype::CustomizeValue) *out = static_cast<ICustomizeValueManager*>(&values);
        return 0;
    }
    int ReleaseManager(int) override { return 0; }
    std::vector<std::string> log;
    SettingsData info;
    pvtest::CustomizeValueDouble values;
};

class ModelNames : public IModelInfoManager {
public:
    bool GetByPathA(const char*, char*, DWORD, char*, DWORD) override { return false; }
    bool GetInt(DWORD, int*, char*, DWORD) override { return false; }
    bool GetStringW(DWORD key, char16_t* value, DWORD size, char16_t*, DWORD) override
    {
        if (key != modelkey::ModelName || size < 7) return false;
        std::u16string name = u"RC-80T";
        std::copy(name.begin(), name.end(), value);
        value[name.size()] = 0;
        return true;
    }
    bool GetStringA(DWORD, char*, DWORD, char*, DWORD) override { return false; }
    bool IsSupported(DWORD) override { return false; }
    bool Exists(const char*) override { return false; }
    bool Load(const std::u16string&) override { return true; }
    bool IsModelAvailable(const char16_t*) override { return true; }
    bool GetByPath(const std::string&, std::string&, std::string*) override { return false; }
    bool GetById(DWORD, std::string&, std::string*) override { return false; }
    void SetFolder(const std::u16string&) override {}
    bool LoadFile(const std::string&) override { return true; }
    bool GetModelList(std::vector<std::string>&) override { return false; }
};

class Box : public IMessageBox {
public:
    int Show(HWND, unsigned kind, const std::u16string& text, const std::u16string*) override
    {
        kinds.push_back(kind);
        texts.push_back(text);
        return (kind & 0xF0000) == msgbox::kQuestionYesNo ? answer : IDOK;
    }
    int answer = IDYES;
    std::vector<unsigned> kinds;
    std::vector<std::u16string> texts;
};

class Host : public CWnd {
public:
    Host()
    {
        on(WM_REQUEST_INTERFACE, [this](WPARAM type, LPARAM out) -> LRESULT {
            void** p = reinterpret_cast<void**>(out);
            if (type == reqif::MessageBox) *p = static_cast<IMessageBox*>(&box);
            if (type == reqif::CommandLine) *p = static_cast<ICommandLineInfo*>(&commandLine);
            if (type == reqif::EngineManager) *p = static_cast<IEngineManager*>(&engines);
            if (type == reqif::ModelInfo || type == reqif::ModelInfoAlias)
                *p = static_cast<IModelInfoManager*>(&models);
            return 0;
        });
        on(WM_STATUS_QUERY, [](WPARAM w, LPARAM) -> LRESULT {
            *reinterpret_cast<int*>(w) = 0;
            return 1;
        });
        on(WM_BATCH_SET_MODIFIED, [this](WPARAM w, LPARAM l) -> LRESULT {
            modified.push_back(static_cast<int>(w * 10 + l));
            return 1;
        });
        on(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
            ++closes;
            return 0;
        });
    }
    Box box;
    pvtest::FixedCommandLine commandLine;
    Engines engines;
    ModelNames models;
    std::vector<int> modified;   // wParam * 10 + lParam
    int closes = 0;
};

const std::map<std::string, std::string> kAutoPrinter = {
    {"Setting/TcpIpCfg/IpV4/Acquiring_Select", "Auto"},
    {"Setting/TcpIpCfg/IpV4/Apipa_Select", "Enable"},
    {"Setting/TcpIpCfg/IpV4/IpAddlessPrint_Select", "Disable"},
    {"Setting/TcpIpCfg/IpV4/Ip", "192.168.10.20"},
    {"Setting/TcpIpCfg/IpV4/Sm", "255.255.255.0"},
    {"Setting/TcpIpCfg/IpV4/Gw", "192.168.10.1"},
    {"Setting/NwDevInfo/PasswordAuth", "Disable"},
};

class IpAddressPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        std::memset(&m_block, 0, sizeof m_block);
        m_block.nLangId = 0x409;
        m_block.nInterfaceType = iftype::Usb;
        m_block.nAuthState = netauth::kNotAsked;
        const std::u16string lang = plat::toUtf16(plat::joinPath(POS_BIN_DIR, "LANG"));
        std::copy(lang.begin(), lang.end(), m_block.szLangFolder);
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 700, 500}, nullptr, 0));
        ASSERT_TRUE(m_pane.CreateEx(0, nullptr, u"pane", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 600, 400},
                                    nullptr, 0));
        held() = kAutoPrinter;
    }
    void TearDown() override
    {
        m_ctrl.reset();
        m_pane.DestroyWindow();
        m_host.DestroyWindow();
    }
    std::map<std::string, std::string>& held() { return m_host.engines.info.held.values; }
    std::map<std::string, std::string>& request() { return m_host.engines.info.request.values; }

    // The page loaded as the host loads it and shown.
    void start()
    {
        m_ctrl = std::make_unique<CIPAddress12ViewCtrl>();
        ASSERT_EQ(m_ctrl->Initialize(&m_host, &m_pane, &m_block), 0);
        m_view = m_ctrl->View();
        ASSERT_NE(m_view, nullptr);
        ASSERT_EQ(m_ctrl->ReadPrinterSettings(), 1);
        ASSERT_EQ(m_ctrl->ShowPage(m_view), 1);
    }
    HWND item(int id) const { return ::GetDlgItem(m_view->m_hWnd, id); }
    std::u16string text(int id) const { return plat::win::windowText(item(id)); }
    bool checked(int id) const { return ::IsDlgButtonChecked(m_view->m_hWnd, id) == BST_CHECKED; }
    bool enabled(int id) const { return ::IsWindowEnabled(item(id)); }
    void type(int id, const std::u16string& address) { ::SetWindowTextW(item(id), address.c_str()); }
    // The keys of the request after the host's build step, without the prefix.
    std::vector<std::string> requestKeys()
    {
        request().clear();
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
        std::vector<std::string> keys;
        for (const auto& [k, v] : request())
            keys.push_back(k.rfind(kKeyPrefix, 0) == 0 ? k.substr(std::string(kKeyPrefix).size()) : k);
        return keys;
    }

    Host m_host;
    CWnd m_pane;
    SharedAppInfo m_block;
    std::unique_ptr<CIPAddress12ViewCtrl> m_ctrl;
    CIPAddress12View* m_view = nullptr;
};

TEST(IpAddressFields, WhichAddressesEachFieldTakes)
{
    enum Field { Ip, Sm, Gw };
    struct Row {
        Field field;
        std::uint32_t address;
        bool accepted;
    };
    // From the address page's field table; the mask rows 7 and 10 to 12 are the contiguous
    // one-bits rule (255.0.255.0 refused).
    const Row rows[] = {
        /* 0 */ {Ip, 0x7F000001, false},  /* 1 */ {Ip, 0x00000000, false},
        /* 2 */ {Ip, 0xE0000001, false},
        /* 3 */ {Ip, 0x7F000000, true},   /* 4 */ {Ip, 0x7F000002, true},
        /* 5 */ {Ip, 0x00FFFFFF, false},
        /* 6 */ {Ip, 0xDFFFFFFF, true},   /* 7 */ {Sm, 0xFF00FF00, false},
        /* 8 */ {Sm, 0x00000000, false},
        /* 9 */ {Sm, 0xFFFFFFFF, false},  /* 10 */ {Sm, 0xFFFFFF00, true},
        /* 11 */ {Sm, 0x80000000, true},
        /* 12 */ {Sm, 0xFFFFFFFE, true},  /* 13 */ {Gw, 0x00000000, true},
        /* 14 */ {Gw, 0x00000001, false},
        /* 15 */ {Gw, 0x7F000001, false}, /* 16 */ {Gw, 0xC0A80001, true},
        /* 17 */ {Gw, 0xE0000000, false},
        /* 18 */ {Sm, 0x7FFFFFFF, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const bool got = r.field == Ip ? ipaddr::IsHostAddress(r.address)
            : r.field == Sm            ? ipaddr::IsSubnetMask(r.address)
                                       : ipaddr::IsGatewayAddress(r.address);
        EXPECT_EQ(got, r.accepted) << "row " << i;
    }
}

TEST_F(IpAddressPage, AutomaticShowsTheAddressesDisabledAndWritesOnlyTheChoices)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_AUTOMATIC));
    EXPECT_FALSE(checked(IDC_MANUAL));
    EXPECT_TRUE(checked(IDC_APIPA));
    EXPECT_FALSE(checked(IDC_PRINT));
    EXPECT_TRUE(::IsWindowVisible(item(IDC_PRINT)));
    EXPECT_EQ(text(IDC_ADDRESS), u"192.168.10.20");
    EXPECT_EQ(text(IDC_MASK), u"255.255.255.0");
    EXPECT_EQ(text(IDC_GATEWAY), u"192.168.10.1");
    for (int id : {IDC_APIPA, IDC_PRINT}) EXPECT_TRUE(enabled(id)) << id;
    for (int id : {IDC_ADDRESS_LABEL, IDC_ADDRESS, IDC_MASK_LABEL, IDC_MASK, IDC_GATEWAY_LABEL, IDC_GATEWAY})
        EXPECT_FALSE(enabled(id)) << id;
    // The captions of the page's section.
    EXPECT_EQ(text(IDC_APIPA), u"Set using Automatic Private IP Addressing (APIPA)");
    EXPECT_EQ(text(IDC_GATEWAY_LABEL), u"Default Gateway");

    EXPECT_EQ(requestKeys(),
              (std::vector<std::string>{"Acquiring_Select", "Apipa_Select", "IpAddlessPrint_Select"}));
    EXPECT_EQ(request()[kAcquiringKey], "Auto");

    // Manual and back again, with an address typed meanwhile: no change.
    ASSERT_TRUE(plat::ui::user::click(item(IDC_MANUAL)));
    EXPECT_TRUE(enabled(IDC_ADDRESS));
    EXPECT_FALSE(enabled(IDC_APIPA));
    type(IDC_ADDRESS, u"10.0.0.9");
    ASSERT_TRUE(plat::ui::user::click(item(IDC_AUTOMATIC)));
    EXPECT_EQ(m_view->HasChanges(), 0);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 1);
    EXPECT_TRUE(m_host.modified.empty());
}

TEST_F(IpAddressPage, ManualWritesTheAddressesWhenAllThreeAreValid)
{
    held()[kAcquiringKey] = "Manual";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_MANUAL));
    EXPECT_FALSE(enabled(IDC_APIPA));
    EXPECT_TRUE(enabled(IDC_MASK));
    struct Row {
        const char16_t *ip, *sm, *gw;
        bool valid;
    };
    const Row rows[] = {
        /* 0 */ {u"192.168.10.20", u"255.255.0.0", u"0.0.0.0", true},   // no gateway
        /* 1 */ {u"127.0.0.1", u"255.255.0.0", u"0.0.0.0", false},
        /* 2 */ {u"127.0.0.2", u"255.0.0.0", u"127.0.0.0", true},
        /* 3 */ {u"192.168.10.20", u"255.0.255.0", u"192.168.10.1", false},
        /* 4 */ {u"192.168.10.20", u"255.255.255.255", u"192.168.10.1", false},
        /* 5 */ {u"0.0.0.0", u"255.255.255.0", u"192.168.10.1", false},
        /* 6 */ {u"224.0.0.1", u"255.255.255.0", u"192.168.10.1", false},
        /* 7 */ {u"192.168.10.20", u"255.255.255.0", u"127.0.0.1", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        type(IDC_ADDRESS, rows[i].ip);
        type(IDC_MASK, rows[i].sm);
        type(IDC_GATEWAY, rows[i].gw);
        EXPECT_EQ(m_view->IsValid(), rows[i].valid) << "row " << i;
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), rows[i].valid ? 1 : -5000) << "row " << i;
    }
    // Row 0's values were stored into the held data, over USB without a question, flag 0.
    EXPECT_EQ(held()["Setting/TcpIpCfg/IpV4/Sm"], "255.0.0.0");
    EXPECT_EQ(held()["Setting/TcpIpCfg/IpV4/Gw"], "127.0.0.0");
    EXPECT_TRUE(m_host.box.texts.empty());
    ASSERT_FALSE(m_host.modified.empty());
    EXPECT_EQ(m_host.modified.back(), 0);
    EXPECT_EQ(requestKeys(),
              (std::vector<std::string>{"Acquiring_Select", "Apipa_Select", "Gw", "Ip",
                                        "IpAddlessPrint_Select", "Sm"}));
}

TEST_F(IpAddressPage, OverTheNetworkEveryStoreAsksFirst)
{
    m_block.nInterfaceType = iftype::Net;
    held()[kAcquiringKey] = "Manual";
    ASSERT_NO_FATAL_FAILURE(start());
    type(IDC_MASK, u"255.255.0.0");
    m_host.box.answer = IDNO;
    EXPECT_EQ(m_view->StoreSettings(), 100);
    EXPECT_EQ(held()["Setting/TcpIpCfg/IpV4/Sm"], "255.255.255.0");   // nothing stored
    EXPECT_TRUE(m_host.modified.empty());
    ASSERT_EQ(m_host.box.texts.size(), 1u);
    EXPECT_EQ(m_host.box.kinds[0], msgbox::kQuestionYesNo);
    EXPECT_EQ(m_host.box.texts[0],
              u"Changing these settings can end the connection to the printer over the "
              u"network.\r\nDo you want to continue?\r\n");

    m_host.box.answer = IDYES;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 1);
    EXPECT_EQ(held()["Setting/TcpIpCfg/IpV4/Sm"], "255.255.0.0");
    EXPECT_EQ(m_host.box.texts.size(), 2u);
    EXPECT_EQ(m_host.modified, (std::vector<int>{11}));
}

TEST_F(IpAddressPage, WithoutThePrintKeyTheBoxIsHiddenAndNeverWritten)
{
    held().erase("Setting/TcpIpCfg/IpV4/IpAddlessPrint_Select");
    held()["Setting/TcpIpCfg/IpV4/Apipa_Select"] = "Sometimes";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(::IsWindowVisible(item(IDC_PRINT)));
    EXPECT_EQ(m_view->Current().apipa, -1);
    EXPECT_FALSE(checked(IDC_APIPA));
    EXPECT_EQ(requestKeys(), (std::vector<std::string>{"Acquiring_Select", "Apipa_Select"}));
    EXPECT_EQ(request()["Setting/TcpIpCfg/IpV4/Apipa_Select"], "");   // not a word of the key: written empty
    ASSERT_TRUE(plat::ui::user::click(item(IDC_APIPA)));
    EXPECT_EQ(m_view->HasChanges(), 1);
    EXPECT_EQ(requestKeys(), (std::vector<std::string>{"Acquiring_Select", "Apipa_Select"}));
    EXPECT_EQ(request()["Setting/TcpIpCfg/IpV4/Apipa_Select"], "Enable");
}

TEST_F(IpAddressPage, PageCheckAndTheHeldDataOfRunMode4)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), 1);
    held().erase(kAcquiringKey);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), -8000);
    EXPECT_EQ(m_ctrl->CallFunction(99, 0), -9995);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::TakesPartInBatch, 0), 1);
    m_ctrl.reset();

    // Run mode 4: the check passes without the key, and the first update shows the held data.
    m_host.commandLine.mode = runmode::Reserved4;
    m_block.nRunMode = runmode::Reserved4;
    held()[kAcquiringKey] = "Manual";
    held().erase("Setting/TcpIpCfg/IpV4/Ip");
    m_ctrl = std::make_unique<CIPAddress12ViewCtrl>();
    ASSERT_EQ(m_ctrl->Initialize(&m_host, &m_pane, &m_block), 0);
    m_view = m_ctrl->View();
    EXPECT_TRUE(checked(IDC_MANUAL));
    EXPECT_EQ(text(IDC_MASK), u"255.255.255.0");
    held().clear();
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), 1);
}

TEST_F(IpAddressPage, APrinterNotReachedAfterTheWriteClosesTheUtility)
{
    ASSERT_NO_FATAL_FAILURE(start());
    for (int result : {pageview::NoAnswer, pageview::NotReady}) {
        m_host.box.texts.clear();
        m_host.closes = 0;
        EXPECT_EQ(m_view->ReportWriteError(result), 1);
        plat::win::pumpUntilIdle();
        ASSERT_EQ(m_host.box.texts.size(), 1u) << result;
        EXPECT_EQ(m_host.box.kinds[0], msgbox::kWarning);
        EXPECT_EQ(m_host.box.texts[0],
                  u"The printer (RC-80T) could not be reached again after the settings were sent.\n"
                  u"Check the printer's network settings, then start the utility again.\n"
                  u"The utility will close now.\n");
        EXPECT_EQ(m_host.closes, 1) << result;
    }
    // Other failures: the framework's message, and the utility stays.
    m_host.box.texts.clear();
    m_host.closes = 0;
    m_view->ReportWriteError(-5000);
    plat::win::pumpUntilIdle();
    ASSERT_EQ(m_host.box.texts.size(), 1u);
    EXPECT_EQ(m_host.box.texts[0], u"Failed to change settings.");
    EXPECT_EQ(m_host.closes, 0);
    EXPECT_EQ(m_view->ReportWriteError(1), 1);
    EXPECT_EQ(m_host.box.texts.size(), 1u);
}

}   // namespace
