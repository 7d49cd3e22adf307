// PosUtility: the class library's application object in front of the utility's own.
#include "utility/app/QVUtilHost.h"

#include "platform/ui/App.h"
#include "platform/window/Window.h"

#include <vector>

class CQVUtilApp : public CWinApp, public CQVUtilHost {
public:
    CQVUtilApp() : CWinApp(u"PosUtility") {}

    BOOL InitInstance() override
    {
        CWinApp::InitInstance();
        std::vector<std::u16string> args;
        for (const CString& a : CWinApp::m_args) args.emplace_back(a.GetString());
        if (!Startup(args)) return FALSE;
        // Without a main frame there is no window to close; the loop ends at once.
        if (!MainFrame()->HasMainFrame()) PostQuitMessage(0);
        return TRUE;
    }

    int ExitInstance() override { return Shutdown(); }
};

CQVUtilApp theApp;

int main(int argc, char** argv) { return plat::ui::runApplication(argc, argv); }
