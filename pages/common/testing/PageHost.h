// A host for the network pages' unit tests: the printer's data as two key maps (the data held and
// the request being built), the English language file of the build, a model database that may
// hold "Support/FW12" and further keys and name the model, a recording message box, a host window that records the
// marks of changed input, its close requests and the calls of other pages' functions, and the page loaded and shown as the host does.
#pragma once

#include "pages/common/testing/ModelTable.h"

#include "pagekit/QVNetworkAuthFormView.h"
#include "pagekit/tests/PageViewFixture.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/PageContract.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace pagehost {

class Engines : public IEngineManager {
public:
    Engines() : info(log), values(log) {}
    int GetManager(int type, void** out) override
    {
        if (type == enginetype::DeviceInfo) *out = static_cast<IDeviceInfoManager*>(&info);
        if (type == enginetype::CustomizeValue) *out = static_cast<ICustomizeValueManager*>(&values);
        if (type == enginetype::MemorySwitch && switches) *out = switches;
        if (type == enginetype::CustomerDisplay && display) *out = display;
        return 0;
    }
    int ReleaseManager(int) override { return 0; }
    std::vector<std::string> log;
    pvtest::KeyMapDeviceInfo info;
    pvtest::CustomizeValueDouble values;
    IMemorySwitchManager* switches = nullptr;   // none unless a test gives one
    IKDManager* display = nullptr;
};

class Models : public IModelInfoManager {
public:
    bool GetByPathA(const char* path, char* value, DWORD size, char*, DWORD) override
    {
        if (path && keys.count(path) && size >= 2) {
            std::strcpy(value, "1");
            return true;
        }
        if (!path || std::string(path) != "Support/FW12" || !fw12 || size < 2) return false;
        std::strcpy(value, "0");
        return true;
    }
    bool GetInt(DWORD, int*, char*, DWORD) override { return false; }
    bool GetStringW(DWORD key, char16_t* value, DWORD size, char16_t*, DWORD) override
    {
        if (key != modelkey::ModelName || modelName.empty() || size <= modelName.size()) return false;
        std::copy(modelName.begin(), modelName.end(), value);
        value[modelName.size()] = 0;
        return true;
    }
    bool GetStringA(DWORD, char*, DWORD, char*, DWORD) override { return false; }
    bool IsSupported(DWORD) override { return false; }
    bool Exists(const char* path) override { return path && fw12 && std::string(path) == "Support/FW12"; }
    bool Load(const std::u16string&) override { return true; }
    bool IsModelAvailable(const char16_t*) override { return true; }
    bool GetByPath(const std::string&, std::string&, std::string*) override { return false; }
    bool GetById(DWORD, std::string&, std::string*) override { return false; }
    void SetFolder(const std::u16string&) override {}
    bool LoadFile(const std::string&) override { return true; }
    bool GetModelList(std::vector<std::string>&) override { return false; }
    bool fw12 = true;
    std::set<std::string> keys;   // further keys the model has
    std::u16string modelName;     // empty: the model has no name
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
        on(WM_PAGE_CALL, [this](WPARAM w, LPARAM l) -> LRESULT {
            pageCalls.push_back(static_cast<int>(w));
            return pageCall ? pageCall(w, l) : pageresult::NotBound;
        });
        on(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
            ++closes;
            return 0;
        });
    }
    pvtest::RecordingBox box;
    pvtest::FixedCommandLine commandLine;
    Engines engines;
    Models models;
    std::vector<int> modified;   // wParam * 10 + lParam
    // Another page's function through the host (WM_PAGE_CALL's wParam and lParam); without one,
    // the page called is not loaded (-5002). The calls' wParams in turn.
    std::function<LRESULT(WPARAM, LPARAM)> pageCall;
    std::vector<int> pageCalls;
    int closes = 0;
};

// A row of a table of the host's function codes: the run mode, whether the printer holds the
// page's keys (else no data at all), the code with its argument, and its answer.
struct FunctionCodeRow {
    int mode;
    bool keys;
    int code;
    INT_PTR data;
    int expected;
    const char* source;
};

// The page of controller Ctrl, loaded and shown as the host does.
template <typename Ctrl, typename View> class PageTest : public ::testing::Test {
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
    }
    void TearDown() override
    {
        m_ctrl.reset();
        m_pane.DestroyWindow();
        m_host.DestroyWindow();
    }
    std::map<std::string, std::string>& held() { return m_host.engines.info.held.values; }
    std::map<std::string, std::string>& request() { return m_host.engines.info.request.values; }

    void start()
    {
        m_ctrl = std::make_unique<Ctrl>();
        ASSERT_EQ(m_ctrl->Initialize(&m_host, &m_pane, &m_block), 0);
        m_view = dynamic_cast<View*>(m_ctrl->ActiveView());
        ASSERT_NE(m_view, nullptr);
        ASSERT_EQ(m_ctrl->ReadPrinterSettings(), 1);
        ASSERT_EQ(m_ctrl->ShowPage(m_view), 1);
    }
    HWND item(int id) const { return ::GetDlgItem(m_view->m_hWnd, id); }
    std::u16string text(int id) const { return plat::win::windowText(item(id)); }
    bool checked(int id) const { return ::IsDlgButtonChecked(m_view->m_hWnd, id) == BST_CHECKED; }
    bool enabled(int id) const { return ::IsWindowEnabled(item(id)); }
    bool visible(int id) const { return ::IsWindowVisible(item(id)); }
    // The request after the host's build step: its keys and values (the password key aside).
    std::map<std::string, std::string> built(int expected = 1)
    {
        request().clear();
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), expected);
        auto r = request();
        r.erase(netauth::kRequestPasswordKey);
        return r;
    }
    // The host's store step of the shown page (code 50): what leaving it would store.
    int store() { return m_ctrl->CallFunction(pagefn::SaveIfChanged, 0); }

    // Each row of a table of function codes on a page of its own: started in the row's run mode on
    // keys() or on nothing, the code called and its answer compared, then shown(row, its index)
    // while the page is still there. It stops at a fatal failure.
    void callEach(std::span<const FunctionCodeRow> rows,
                  const std::function<std::map<std::string, std::string>()>& keys,
                  const std::function<void(const FunctionCodeRow&, int)>& shown = {})
    {
        for (const FunctionCodeRow& r : rows) {
            const int n = int(&r - rows.data());
            held() = r.keys ? keys() : std::map<std::string, std::string>{};
            m_host.commandLine.mode = r.mode;
            start();
            EXPECT_EQ(m_ctrl->CallFunction(r.code, r.data), r.expected) << "row " << n << ": " << r.source;
            if (shown) shown(r, n);
            m_ctrl.reset();
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    Host m_host;
    CWnd m_pane;
    SharedAppInfo m_block;
    std::unique_ptr<Ctrl> m_ctrl;
    View* m_view = nullptr;
};

}   // namespace pagehost
