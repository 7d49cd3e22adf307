// journalshots: the electronic-journal page in a window of its own, on a spooler queue of the port
// connector (so both controls are enabled) with the journal on in RCMDParser.ini, for the
// presentation's pictures (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "pages/JournalPage/EJView.h"

#include "utility/include/HostMessages.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <cstdio>
#include <cstring>

namespace {

void put(WCHAR* field, const std::u16string& text)
{
    std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
}

class PageWindow : public CDialog {
public:
    PageWindow() : CDialog(frame(), nullptr)
    {
        std::memset(&m_block, 0, sizeof m_block);
        m_block.nLangId = 0x409;
        put(m_block.szLangFolder, plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG")));
        m_block.pPortLibrary = &m_port;
        put(m_block.szPrinterName, u"RC-80T");
        put(m_block.portEntry.szInterface, u"NET");
        put(m_block.portEntry.szPortName, u"192.168.0.9");
        m_block.portEntry.bUsePortPath = 1;
        put(m_block.portEntry.szPortPath, u"sim://RC80T/WVNPRT1");
        m_block.portEntry.nOrigin = 3;
        on(WM_REQUEST_INTERFACE, [](WPARAM, LPARAM) -> LRESULT { return 0; });
        // The page's view is a child of this window: it goes before the window does.
        on(WM_DESTROY, [this](WPARAM, LPARAM) -> LRESULT {
            m_ctrl.Finalize();
            return 0;
        });
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (m_ctrl.Initialize(this, this, &m_block) != 0) return TRUE;
        m_ctrl.OnPageShown();
        if (CEJView* v = m_ctrl.View()) v->ShowWindow(SW_SHOW);
        return TRUE;
    }

private:
    static plat::ui::DialogTemplate frame()
    {
        plat::ui::DialogTemplate t;
        t.caption = u"Electronic journal page";
        t.cx = 366;
        t.cy = 120;
        return t;
    }
    QVC m_port{"/nonexistent"};
    SharedAppInfo m_block;
    CEJViewCtrl m_ctrl;
};

}   // namespace

int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    if (screen.mode() == plat::uiqt::Mode::Headless) {
        std::fprintf(stderr,
                     "journalshots: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
        return 2;
    }
    const std::string mirror =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO/CommandMirror");
    plat::createDirectories(mirror);
    const std::u16string ini = plat::toUtf16(plat::joinPath(mirror, "RCMDParser.ini"));
    WritePrivateProfileStringW(u"192.168.0.9", u"Model", u"RC-80T", ini.c_str());
    WritePrivateProfileStringW(u"192.168.0.9", u"JournalEnable", u"1", ini.c_str());
    {
        PageWindow w;
        w.DoModal();
    }
    std::printf("journalshots: %d pictures\n", plat::uiqt::screenshotsSaved());
    return 0;
}
