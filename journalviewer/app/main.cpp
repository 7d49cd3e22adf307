// JournalViewer: the electronic journal of one printer. The only argument names the printer's
// section of RCMDParser.ini; without it the viewer shows the default model's store.
#include "platform/ui-qt/UiQt.h"

#include "journalviewer/StartUp.h"
#include "journalviewer/forms/MainForm.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr const char16_t* kApplicationTitle = u"Electronic Journal";
// Asking for help ends the run with 0; 2 covers both a missing display and an offscreen run that
// nobody would see.
constexpr int kExitUnknownSection = 1;
constexpr int kExitNoDisplay = 2;

constexpr const char* kUsage =
    "usage: JournalViewer [SECTION]\n"
    "Shows the captured receipts of the printer whose section of RCMDParser.ini SECTION names (a\n"
    "USB device path names its serial number); without SECTION the default model's journal.\n"
    "  --help     this text (also -h, /?)\n"
    "Without a display: QT_QPA_PLATFORM=offscreen with POSSUITE_SCREENSHOT_DIR=FOLDER saves\n"
    "pictures of the windows; POSSUITE_QUIT_AFTER_SHOT=1 ends the run after the first ones.\n";

bool asksForHelp(int argc, char** argv)
{
    // Starts at 1 to pass over the program's own name. A help form counts at any place, so
    // "SECTION --help" prints the text and opens no window.
    for (int k = 1; k < argc; ++k)
        for (std::string_view form : {"--help", "-h", "/h", "-?", "/?"})
            if (argv[k] == form) return true;
    return false;
}

// The command line as one text, as the viewer takes it.
std::string commandLineOf(int argc, char** argv)
{
    std::string text;
    // Joins the arguments with one blank each, so a section name typed without quotes stays whole:
    // the two arguments AB and C1 become "AB C1". No argument gives an empty text, for which main
    // skips the section check.
    for (int k = 1; k < argc; ++k) text += (k > 1 ? " " : "") + std::string(argv[k]);
    return text;
}

class JournalViewerApp : public CWinApp {
public:
    JournalViewerApp() : CWinApp(kApplicationTitle) {}

    BOOL InitInstance() override
    {
        // The order matters: the window comes first so that an error in the later steps has an
        // owner for its box, and the parser settings are read before FormShow, which takes the
        // printer's profile from them.
        try {
            m_form = std::make_unique<journalviewer::TMainForm>(m_startUp, plat::programFolder());
            if (!m_form->CreateForm()) return FALSE;
            m_pMainWnd = m_form.get();
            m_startUp.ReadParserSettings(plat::toUtf8(m_lpCmdLine.GetString()));
            m_form->ShowWindow(SW_SHOW);
            m_form->FormShow();
        } catch (const std::exception& e) {
            // The form library's error box; the form stays as far as it came.
            ::MessageBoxW(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, plat::toUtf16(e.what()).c_str(),
                          kApplicationTitle, MB_OK | MB_ICONERROR);
        }
        // An exception after CreateForm still returns TRUE, because m_pMainWnd is set by then; the
        // program runs on with the window as it is.
        return m_pMainWnd != nullptr;
    }
    int ExitInstance() override
    {
        // The form goes before the base class ends the application, while m_startUp, which it was
        // given, still exists.
        m_form.reset();
        return CWinApp::ExitInstance();
    }

private:
    // Declared before m_form: members are destroyed in reverse order, so the start-up data
    // outlives the form that was built with it.
    journalviewer::StartUp m_startUp;
    std::unique_ptr<journalviewer::TMainForm> m_form;
};

}   // namespace

int main(int argc, char** argv)
{
    // All before a window exists: without a display it would wait for nobody.
    if (asksForHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const plat::uiqt::Environment environment = plat::uiqt::currentEnvironment();
    if (plat::uiqt::chooseMode(environment) == plat::uiqt::Mode::Headless) {
        std::fputs("JournalViewer: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so nobody could\n"
                   "see its window. Run it offscreen with QT_QPA_PLATFORM=offscreen and\n"
                   "POSSUITE_SCREENSHOT_DIR=FOLDER for pictures of the window; POSSUITE_QUIT_AFTER_SHOT=1 ends\n"
                   "the run after the first pictures.\n",
                   stderr);
        return kExitNoDisplay;
    }
    if (plat::uiqt::showsToNobody(environment)) {
        std::fputs("JournalViewer: offscreen, nobody sees its window and nobody closes it. Give\n"
                   "POSSUITE_SCREENSHOT_DIR=FOLDER for pictures of the window (POSSUITE_QUIT_AFTER_SHOT=1 ends the\n"
                   "run after the first ones), or run it on a display.\n",
                   stderr);
        return kExitNoDisplay;
    }
    const std::string commandLine = commandLineOf(argc, argv);
    if (!commandLine.empty()) {
        // Checked before any window opens, so a wrong section name ends in a line on stderr and
        // exit code 1.
        const std::string problem =
            journalviewer::parserSectionProblem(journalviewer::StartUp::sectionNameOf(commandLine));
        if (!problem.empty()) {
            std::fprintf(stderr, "JournalViewer: %s.\n", problem.c_str());
            return kExitUnknownSection;
        }
    }
    // Constructed before the application object and therefore destroyed after it; keep the two in
    // this order.
    plat::uiqt::Attachment screen(argc, argv);
    JournalViewerApp app;
    return plat::ui::runApplication(argc, argv);
}
