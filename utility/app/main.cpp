// PosUtility: the class library's application object in front of the utility's own.
#include "utility/app/LaunchChecks.h"
#include "utility/app/QVUtilHost.h"
#include "utility/frame/FileSaveMode.h"
#include "utility/frame/FrameHost.h"
#include "utility/frame/MainFrame.h"
#include "utility/frame/PrinterSettingView.h"
#include "pagekit/workstation/EmulatorSettings.h"
#include "utility/portwrap/QVC.h"
#include "utility/select/PrinterSelectDlg.h"

#include "platform/spooler/CupsBackend.h"
#include "platform/ui/App.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef POS_WITH_UI_QT
#include "platform/ui-qt/UiQt.h"
#endif

namespace {
constexpr int kExitNoDisplay = 2;
constexpr int kExitBadCommandLine = 2;

// Without a presentation nobody could see or close the main frame.
bool g_nobodySees = true;

// The main frame and its pages; the other parts keep their defaults.
HostParts utilityParts()
{
    HostParts parts;
    FrameContext frame;
    // The settings-file run modes save through the backup library.
    frame.saveSettingsFile = [](CWnd* mainFrame) {
        SaveSettingsFileWithBackupLibrary(static_cast<CMainFrame*>(mainFrame));
    };
    parts.mainFrame = std::make_unique<CMainFrameHost>(std::move(frame));
    return parts;
}
}   // namespace

class CQVUtilApp : public CWinApp, public CQVUtilHost {
public:
    CQVUtilApp() : CWinApp(u"PosUtility"), CQVUtilHost(utilityParts())
    {
        static_cast<CMainFrameHost*>(MainFrame())->Attach(this, &Info(), [this] {
            return ConnectionResult();
        });
    }

    BOOL InitInstance() override
    {
        CWinApp::InitInstance();
        std::vector<std::u16string> args;
        for (const CString& a : CWinApp::m_args) args.emplace_back(a.GetString());
        if (!Startup(args)) return FALSE;
        // Without a main frame there is no window to close; the loop ends at once.
        if (!MainFrame()->HasMainFrame()) {
            PostQuitMessage(0);
        } else if (g_nobodySees && AfxGetMainWnd()) {
            std::fprintf(stderr,
                         "PosUtility: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
            AfxGetMainWnd()->PostMessage(WM_CLOSE);
        }
        return TRUE;
    }

    int ExitInstance() override { return Shutdown(); }
};

CQVUtilApp theApp;

int main(int argc, char** argv)
{
    // All before anything that could wait: the printer selection would wait for a person.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (launch::asksForHelp(args)) {
        std::fputs(launch::usageText(), stdout);
        return 0;
    }
    if (const std::string problem = launch::commandLineProblem(args); !problem.empty()) {
        std::fprintf(stderr, "PosUtility: %s\n%s", problem.c_str(), launch::usageText());
        return kExitBadCommandLine;
    }
    if (launch::nobodyCanSee()) {
        std::fputs(launch::noDisplayText(), stderr);
        return kExitNoDisplay;
    }
#ifdef POS_WITH_UI_QT
    const plat::uiqt::Environment environment = plat::uiqt::currentEnvironment();
    if (plat::uiqt::chooseMode(environment) == plat::uiqt::Mode::Offscreen &&
        environment.screenshotDir.empty()) {
        std::fputs(launch::offscreenWithoutPicturesText(), stderr);
        return kExitNoDisplay;
    }
    plat::uiqt::Attachment screen(argc, argv);
    g_nobodySees = screen.mode() == plat::uiqt::Mode::Headless;
#else
    // Nobody sees the boxes: what they say goes to standard error.
    plat::ui::reportMessageBoxesTo(plat::ui::reportMessageBoxToStandardError);
#endif
    // After every read of the printer's information the selected printer is bound to the command
    // emulator's settings (switching its routing on when its journal or coupons want it); the
    // information tells whether its printing goes through the emulator.
    printerinfo::setRoutingCheck([](const PortEntry& entry) {
        size_t n = 0;
        while (n < QVC_TEXT && entry.szDeviceName[n]) ++n;
        const std::u16string model(entry.szDeviceName, n);
        CEmulatorSettings settings;
        return settings.BindPrinter(theApp.PortLibrary(), model.c_str(), &entry) == 1 &&
            settings.IsCommandMirrorRouted();
    });
    // The spooler is CUPS: the selection lists its queues (run mode 100), and a queue's driver is
    // its make and model.
    static plat::spooler::CupsBackend spooler;
    plat::spooler::installBackend(&spooler);
    prtsel::setSpoolerQueueSource(&prtsel::SpoolerQueuesOfSystem);
    // The selection lists the virtual COM and LPT ports of the machine.
    prtsel::setVirtualPortCheck(
        [](const std::u16string& port) { return CEmulatorSettings::IsVirtualPort(port.c_str()); });
    return plat::ui::runApplication(argc, argv);
}
