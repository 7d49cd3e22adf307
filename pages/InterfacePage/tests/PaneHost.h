// A host for the interface page's panes, as the view makes them: the host's broker with a model
// database of keys (and the JSON-settings entry 768), the build's English language file, a
// command line, a recording message box and a connection manager; the printer's data as key
// maps; the page's block with its defaults; the connected-port record; and a parent window. The
// pane is created and fed in the view's order.
#pragma once

#include "pages/InterfacePage/ConfigPort.h"
#include "pages/common/testing/PageHost.h"

#include "pagekit/PageDefaults.h"
#include "pagekit/tests/PageViewFixture.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IModelInfo.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace panehost {

using namespace interfacepage;

class Models : public pagehost::ModelTable {
public:
    bool IsSupported(DWORD key) override
    {
        asked.insert(key);
        return key == 768 && jsonSettings;
    }
    bool jsonSettings = false;   // IsSupported(768)
    std::set<DWORD> asked;
};

// The build's language file, English.
class Localizer : public ILocalizeManager {
public:
    bool Load(const std::u16string& section, CLangResMgr* reader) override
    {
        if (!reader || section.empty()) return false;
        const std::u16string folder = plat::toUtf16(plat::joinPath(POS_BIN_DIR, "LANG"));
        return reader->Open(folder, kEnglishLangId, kEnglishLangId) > 0 && reader->LoadSection(section) == 0;
    }
    void SetLanguage(int) override {}
    int GetLanguage() override { return kEnglishLangId; }
};

// The port wrapper is the test's own (null: the library is not there).
class Connection : public IConnectionManager {
public:
    int CheckPort(PortEntry*, bool) override { return 0; }
    int Connect(PortEntry*, DWORD) override { return 0; }
    int Disconnect() override { return 0; }
    int Open(DWORD) override { return 0; }
    int Close() override { return 0; }
    bool GetPrinterTypeName(std::u16string&, bool) override { return false; }
    QVC* GetPortLib() override { return port; }
    bool IsConnected() override { return true; }
    bool IsOpened() override { return true; }
    QVC* port = nullptr;
};

class Broker : public IRequestApp {
public:
    int GetInterface(unsigned type, void** out) override
    {
        if (!out) return 0;
        if (type == reqif::ModelInfo || type == reqif::ModelInfoAlias)
            *out = static_cast<IModelInfoManager*>(&models);
        if (type == reqif::CommandLine) *out = static_cast<ICommandLineInfo*>(&commandLine);
        if (type == reqif::MessageBox) *out = static_cast<IMessageBox*>(&box);
        if (type == reqif::Localize) *out = static_cast<ILocalizeManager*>(&localizer);
        if (type == reqif::ConnectionManager) *out = static_cast<IConnectionManager*>(&connection);
        return 0;
    }
    Models models;
    pvtest::FixedCommandLine commandLine;
    pvtest::RecordingBox box;
    Localizer localizer;
    Connection connection;
};

// The page's side: broker, printer data, block, record, parent window.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        std::memset(&m_block, 0, sizeof m_block);
        ASSERT_EQ(FillPluginDataDefaults(kInterfaceBlockId, &m_block), 0);
        std::memset(&m_record, 0, sizeof m_record);
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, u"view", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 640, 400},
                                      nullptr, 0));
    }
    void TearDown() override
    {
        m_pane.reset();
        m_parent.DestroyWindow();
    }
    std::map<std::string, std::string>& held() { return m_info.held.values; }
    std::map<std::string, std::string>& request() { return m_info.request.values; }
    BYTE* block() { return reinterpret_cast<BYTE*>(&m_block); }
    void connectedThrough(int type)
    {
        m_record.nInterfaceType = type;
        m_connected = type;
    }
    void setEntryText(WCHAR* field, const std::u16string& text)
    {
        std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    }

    // Makes the pane and feeds it as the view does, then shows it.
    template <typename Pane> Pane& make()
    {
        auto pane = std::make_unique<Pane>();
        Pane& p = *pane;
        EXPECT_TRUE(p.CreatePane(&m_parent));
        p.SetConnectedInterface(m_connected);
        p.MoveTo(10, 10, 0, 0);
        p.SetPortInfo(&m_record);
        p.SetPluginData(block());
        p.SetRequestApp(&m_broker);
        p.SetDeviceInfoManager(m_deviceInfo);
        p.SetEngineCalls(&m_engine);
        p.Initialize(m_handle);
        p.ShowPane(SW_SHOW);
        m_pane = std::move(pane);
        return p;
    }
    HWND item(int id) const { return ::GetDlgItem(dynamic_cast<CWnd&>(*m_pane).m_hWnd, id); }
    bool visible(int id) const { return ::IsWindowVisible(item(id)); }
    bool checked(int id) const { return ::SendMessageW(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    std::u16string text(int id) const { return plat::win::windowText(item(id)); }
    int selected(int id) const { return static_cast<int>(::SendMessageW(item(id), CB_GETCURSEL, 0, 0)); }
    LPARAM selectedData(int id) const
    {
        const int i = selected(id);
        return i < 0 ? -1 : ::SendMessageW(item(id), CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    }
    int count(int id) const { return static_cast<int>(::SendMessageW(item(id), CB_GETCOUNT, 0, 0)); }

    Broker m_broker;
    std::vector<std::string> m_log;
    pvtest::KeyMapDeviceInfo m_info{m_log};
    IDeviceInfoManager* m_deviceInfo = &m_info;
    CSettingEngineCalls m_engine;
    INT_PTR m_handle = 0x1234;
    InterfaceBlock m_block;
    ConnectedPort m_record;
    int m_connected = 0;
    CWnd m_parent;
    std::unique_ptr<IConfigPort> m_pane;
};

}   // namespace panehost
