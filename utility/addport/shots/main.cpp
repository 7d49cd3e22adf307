// addportshots: the IP-address dialog filled from a simulated printer's agent on a loopback
// address of its own, for the presentation's pictures (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "outside/devsim/NetAgent.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/net/Net.h"
#include "utility/addport/IpAddressDlg.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/services/LocalizeManager.h"

#include <unistd.h>

#include <cstdio>

namespace {

class Host final : public IRequestApp, public IMessageBox {
public:
    Host() { m_localize.SetFolder(plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG"))); }
    int GetInterface(unsigned type, void** out) override
    {
        if (type == reqif::Localize)
            *out = static_cast<ILocalizeManager*>(&m_localize);
        else if (type == reqif::MessageBox)
            *out = static_cast<IMessageBox*>(this);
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
    std::printf("addportshots: %d pictures (%s)\n", plat::uiqt::screenshotsSaved(),
                plat::uiqt::modeName(screen.mode()));
    return 0;
}
