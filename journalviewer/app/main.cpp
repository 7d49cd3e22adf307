// JournalViewer: the electronic journal of one printer. The only argument names the printer's
// section of RCMDParser.ini; without it the viewer shows the default model's store.
#include "platform/ui-qt/UiQt.h"

#include "journalviewer/forms/MainForm.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <exception>
#include <memory>

namespace {

constexpr const char16_t* kApplicationTitle = u"Electronic Journal";

class JournalViewerApp : public CWinApp {
public:
    JournalViewerApp() : CWinApp(kApplicationTitle) {}

    BOOL InitInstance() override
    {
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
        return m_pMainWnd != nullptr;
    }
    int ExitInstance() override
    {
        m_form.reset();
        return CWinApp::ExitInstance();
    }

private:
    journalviewer::StartUp m_startUp;
    std::unique_ptr<journalviewer::TMainForm> m_form;
};

}   // namespace

int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    JournalViewerApp app;
    return plat::ui::runApplication(argc, argv);
}
