// What the port-page and Add Port tests share: a machine of their own with the port library's
// port list, the host's objects as the dialog asks the broker for them (application information
// from a table, the English language file, the model database of the build, a connection
// manager whose check and type name a test scripts over the real port library), and a network
// seam that keeps the network page's search on a loopback address of the test's own.
#pragma once

#include "utility/addport/AddPortDlg.h"
#include "utility/connection/ConnectionManager.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/model/ModelInfo.h"
#include "utility/netconfig/tests/NcfTestSupport.h"
#include "utility/services/LocalizeManager.h"

#include "pagekit/LangFile.h"
#include "platform/base/Strings.h"
#include "platform/net/Net.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/UserInput.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace porttest {

inline std::u16string text(HWND window, int id)
{
    char16_t b[512] = {};
    GetDlgItemTextW(window, id, b, 512);
    return b;
}

inline std::u16string field(const WCHAR* f)
{
    size_t n = 0;
    while (n < QVC_TEXT && f[n]) ++n;
    return std::u16string(f, n);
}

inline bool visible(HWND window, int id)
{
    HWND item = plat::ui::find::control(window, id);
    return item && (GetWindowLongPtrW(item, GWL_STYLE) & WS_VISIBLE);
}

inline bool enabled(HWND window, int id)
{
    HWND item = plat::ui::find::control(window, id);
    return item && IsWindowEnabled(item);
}

// "AppInfo.ini" as a table of section/key → value.
class AppInfo final : public IAppInfo {
public:
    std::map<std::pair<std::u16string, std::u16string>, std::u16string> values;
    std::u16string model = u"RC-80T";
    std::u16string GetUtilityName() override { return u"PosUtility"; }
    std::u16string GetUtilityVersion() override { return u"1.00"; }
    std::u16string GetModelName() override { return model; }
    std::u16string GetAutoSaveTLGFile() override { return {}; }
    const char16_t* GetPath(int) override { return u""; }
    bool ReadString(const char16_t* section, const char16_t* key, char16_t* buffer, DWORD size) override
    {
        if (!section || !key || !buffer || size == 0) return false;
        buffer[0] = 0;
        auto it = values.find({section, key});
        if (it != values.end()) {
            const size_t n = std::min<size_t>(it->second.size(), size - 1);
            std::copy_n(it->second.data(), n, buffer);
            buffer[n] = 0;
        }
        return true;
    }
};

// The connection manager: the real one's port library, a scripted check and type name.
class Connection final : public IConnectionManager {
public:
    explicit Connection(CConnectionManager& real) : m_real(real) {}
    int checkResult = 0;
    std::u16string reportedDevice = u"RC-80T";   // what the check writes into the record
    std::u16string typeName;
    int checks = 0, opens = 0, closes = 0;
    int CheckPort(PortEntry* port, bool) override
    {
        ++checks;
        if (checkResult != 0) return checkResult;
        std::memset(port->szDeviceName, 0, sizeof port->szDeviceName);
        std::copy(reportedDevice.begin(), reportedDevice.end(), port->szDeviceName);
        return 0;
    }
    int Connect(PortEntry*, DWORD) override { return 0; }
    int Disconnect() override { return 0; }
    int Open(DWORD) override
    {
        ++opens;
        return 0;
    }
    int Close() override
    {
        ++closes;
        return 0;
    }
    bool GetPrinterTypeName(std::u16string& out, bool) override
    {
        out = typeName;
        return !out.empty();
    }
    QVC* GetPortLib() override { return m_real.GetPortLib(); }
    bool IsConnected() override { return false; }
    bool IsOpened() override { return false; }

private:
    CConnectionManager& m_real;
};

struct Box {
    unsigned kind;
    std::u16string text;
};

class Host final : public IRequestApp, public IMessageBox {
public:
    explicit Host(CConnectionManager& real) : connection(real)
    {
        m_localize.SetFolder(plat::toUtf16(std::string(POS_SOURCE_DIR) + "/utility/data/LANG"));
        models.SetFolder(plat::toUtf16(POS_BIN_DIR));
    }
    int GetInterface(unsigned type, void** out) override
    {
        switch (type) {
        case reqif::Localize: *out = static_cast<ILocalizeManager*>(&m_localize); return 0;
        case reqif::MessageBox: *out = static_cast<IMessageBox*>(this); return 0;
        case reqif::AppInfo: *out = static_cast<IAppInfo*>(&appInfo); return 0;
        case reqif::ModelInfo: *out = static_cast<IModelInfoManager*>(&models); return 0;
        case reqif::ConnectionManager: *out = connectionFace; return 0;
        default: return -1;
        }
    }
    int Show(HWND, unsigned kind, const std::u16string& text, const std::u16string*) override
    {
        boxes.push_back({kind, text});
        return IDOK;
    }
    std::u16string message(int id)
    {
        CLangResMgr store;
        m_localize.Load(u"ADD_PORT_DLG", &store);
        std::u16string t;
        LookupLangText(store.m_mapMsg, id, &t);
        return t;
    }

    AppInfo appInfo;
    CModelInfoManager models;
    Connection connection;
    IConnectionManager* connectionFace = &connection;   // the double, or the real manager
    std::vector<Box> boxes;

private:
    CLocalizeManager m_localize;
};

// A machine of the test's own; the network page searches from one loopback address to another,
// where nobody answers unless the test puts an agent there.
class PortFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLangFile::clearCache();
        m_install.emplace("addporttest");
        ASSERT_TRUE(suitetest::writePortList(""));
        m_real = std::make_unique<CConnectionManager>(std::string(POS_BIN_DIR));
        ASSERT_TRUE(m_real->GetPortLib()->IsLoaded());
        m_host.emplace(*m_real);
        m_searchFrom = ncftest::freshLoopback();
        m_searchTo = ncftest::freshLoopback();
        plat::net::InterfaceAddress a;
        a.address = ncftest::ipv4(m_searchFrom);
        a.mask = ncftest::ipv4("255.0.0.0");
        m_addresses.emplace(std::vector<plat::net::InterfaceAddress>{a}, ncftest::ipv4(m_searchTo));
        m_scope.emplace(*m_addresses);
        plat::ui::setModalHandler(nullptr);
    }
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        m_scope.reset();
        m_host.reset();
        m_real.reset();
        m_install.reset();
    }

    std::optional<suitetest::Installation> m_install;
    std::unique_ptr<CConnectionManager> m_real;
    std::optional<Host> m_host;
    std::string m_searchFrom, m_searchTo;
    std::optional<plat::net::FixedAddressSource> m_addresses;
    std::optional<plat::net::ScopedAddressSource> m_scope;
};

}   // namespace porttest
