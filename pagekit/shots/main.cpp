// authdlgshots: the administrator-password dialog with its texts from the program's language
// folder, for the presentation's pictures (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "pagekit/AuthenticationDlg.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>

// Exit code 2 means no display, 1 no language file and 0 success.
int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    if (screen.mode() == plat::uiqt::Mode::Headless) {
        std::fprintf(stderr,
                     "authdlgshots: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
        return 2;
    }
    CAuthenticationDlg dlg(nullptr);
    const std::u16string langFolder = plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG"));
    // The dialog reads its texts from its own language member, so the file is opened and the
    // section loaded before DoModal puts the window up. A negative answer means that the file
    // could not be opened.
    if (dlg.m_lang.Open(langFolder, kEnglishLangId, kEnglishLangId) < 0) {
        std::fprintf(stderr, "authdlgshots: no language file in the program's LANG folder\n");
        return 1;
    }
    dlg.m_lang.LoadSection(authdlg::kSection);
    dlg.DoModal();
    std::printf("authdlgshots: %d pictures\n", plat::uiqt::screenshotsSaved());
    return 0;
}
