// addportshots: the IP-address dialog filled from a simulated printer's agent on a loopback
// address of its own, the Add Port dialog on its network page with that printer found (the
// search goes from one loopback address to the agent's), and the simple access point's list on a
// scripted WLAN client, for the presentation's pictures (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "outside/devsim/NetAgent.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/net/Net.h"
#include "platform/ui/MessageBox.h"
#include "platform/wlan/Wlan.h"
#include "utility/addport/AddPortDlg.h"
#include "utility/addport/IpAddressDlg.h"
#include "utility/addport/SimpleApDlg.h"
#include "utility/connection/ConnectionManager.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/services/LocalizeManager.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

// The application information of the pictures: every page, the network page first shown.
class PictureAppInfo final : public IAppInfo {
public:
    std::u16string GetUtilityName() override { return u"PosUtility"; }
    std::u16string GetUtilityVersion() override { return u"1.00"; }
    std::u16string GetModelName() override { return u"RC-80T"; }
    std::u16string GetAutoSaveTLGFile() override { return {}; }
    const char16_t* GetPath(int) override { return u""; }
    bool ReadString(const char16_t* section, const char16_t* key, char16_t* buffer, DWORD size) override
    {
        static const std::map<std::pair<std::u16string, std::u16string>, std::u16string> values = {
            {{u"Port", u"PortList"}, u"0,1,2,3,4"},
            {{u"Port", u"DefaultPort"}, u"3"},
            {{u"Port_Network", u"SimpleAP"}, u"1"},
        };
        if (!section || !key || !buffer || size == 0) return false;
        buffer[0] = 0;
        auto it = values.find({section, key});
        if (it != values.end() && it->second.size() < size)
            std::copy(it->second.c_str(), it->second.c_str() + it->second.size() + 1, buffer);
        return true;
    }
};

class Host final : public IRequestApp, public IMessageBox {
public:
    Host() : m_connection(plat::programFolder())
    {
        m_localize.SetFolder(plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG")));
    }
    int GetInterface(unsigned type, void** out) override
    {
        if (type == reqif::Localize)
            *out = static_cast<ILocalizeManager*>(&m_localize);
        else if (type == reqif::MessageBox)
            *out = static_cast<IMessageBox*>(this);
        else if (type == reqif::AppInfo)
            *out = static_cast<IAppInfo*>(&m_appInfo);
        else if (type == reqif::ConnectionManager)
            *out = static_cast<IConnectionManager*>(&m_connection);
        else
            return -1;
        return 0;
    }
    int Show(HWND, unsigned, const std::u16string& text, const std::u16string*) override
    {
        std::fprintf(stderr, "addportshots: %s\n", plat::toUtf8(text).c_str());
        return IDOK;
    }

private:
    CLocalizeManager m_localize;
    PictureAppInfo m_appInfo;
    CConnectionManager m_connection;
};

std::uint32_t ipv4(const std::string& text)
{
    std::uint32_t v = 0;
    plat::net::parseIPv4(text, &v);
    return v;
}

}   // namespace

int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    if (screen.mode() == plat::uiqt::Mode::Headless) {
        std::fprintf(stderr,
                     "addportshots: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
        return 2;
    }
    devsim::NetSettings s;
    s.mask = ipv4("255.255.255.0");
    s.gateway = ipv4("192.168.0.1");
    s.admin = "Store manager";
    s.location = "Front counter";
    s.serialNumber = "SIM00042";
    const unsigned pid = static_cast<unsigned>(getpid());
    const std::string address =
        "127." + std::to_string(30 + pid % 200) + "." + std::to_string((pid / 200) % 250) + ".9";
    s.address = ipv4(address);
    devsim::NetAgent::Options o;
    o.address = address;
    std::string error;
    auto agent = devsim::NetAgent::start(s, o, &error);
    if (!agent) {
        std::fprintf(stderr, "addportshots: %s\n", error.c_str());
        return 1;
    }
    Host host;
    CIpAddressDlg dlg;
    dlg.m_pBroker = &host;
    dlg.m_pMessageBox = &host;
    dlg.m_caption = u"Change IP Address";
    dlg.m_address = address;
    dlg.DoModal();

    // The network page searches from a loopback address of its own to the agent's.
    plat::net::InterfaceAddress from;
    from.address = ipv4(address.substr(0, address.rfind('.')) + ".1");
    from.mask = ipv4("255.0.0.0");
    plat::net::FixedAddressSource source({from}, s.address);
    plat::net::ScopedAddressSource scope(source);
    CAddPortDlg addPort;
    addPort.m_pBroker = &host;
    addPort.m_pMessageBox = &host;
    addPort.m_caption = u"Add Port";
    // The picture waits for the printer's answer (at most five seconds).
    plat::ui::setModalHandler([&addPort](HWND) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (addPort.NetworkPage() && addPort.NetworkPage()->DatagramsRead() == 0 &&
               std::chrono::steady_clock::now() < end) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    addPort.DoModal();
    plat::ui::setModalHandler(nullptr);
    // The simple access point's list with its signal pictures, on a scripted WLAN client.
    plat::wlan::ScriptedBackend wlan;
    const char* guid = "{6B1C2A10-0000-4000-8000-00000000A001}";
    wlan.interfaceList = {{guid, u"Adapter"}};
    wlan.networkList = {{guid, {"TALVO_Printer", 95, true, false, u""}},
                        {guid, {"DIRECT-QV-AB12", 60, true, false, u""}},
                        {guid, {"Shop", 30, true, false, u"Shop"}},
                        {guid, {"Office", 10, true, false, u""}}};
    plat::wlan::ScopedBackend installed(wlan);
    CSimpleAp simpleAp;
    simpleAp.m_pBroker = &host;
    simpleAp.m_pMessageBox = &host;
    simpleAp.m_caption = u"Simple AP";
    simpleAp.DoModal();
    std::printf("addportshots: %d pictures (%s)\n", plat::uiqt::screenshotsSaved(),
                plat::uiqt::modeName(screen.mode()));
    return 0;
}
