// uidemo: the dialog with one control of every kind, on screen or in pictures.
#include "platform/ui-qt/UiQt.h"

#include "platform/ui/demo/DemoDialog.h"

#include <cstdio>

namespace {
// Nobody could see or close the dialog.
constexpr int kExitNobodySees = 2;
}   // namespace

int main(int argc, char** argv)
{
    // The environment is judged before anything is attached, so a run that nobody could see or
    // close ends with exit code 2 instead of waiting in DoModal.
    const plat::uiqt::Environment environment = plat::uiqt::currentEnvironment();
    const plat::uiqt::Mode mode = plat::uiqt::chooseMode(environment);
    if (mode == plat::uiqt::Mode::Headless) {
        std::fprintf(stderr,
                     "uidemo: no display; set DISPLAY, or QT_QPA_PLATFORM=offscreen with "
                     "POSSUITE_SCREENSHOT_DIR=FOLDER for pictures\n");
        return kExitNobodySees;
    }
    if (plat::uiqt::showsToNobody(environment)) {
        std::fprintf(stderr,
                     "uidemo: offscreen, nobody sees the dialog; set POSSUITE_SCREENSHOT_DIR=FOLDER for "
                     "its pictures (POSSUITE_QUIT_AFTER_SHOT=1 closes it once pictured)\n");
        return kExitNobodySees;
    }
    // Made before the dialog and therefore destroyed after it, so the presentation is there for
    // the dialog's whole life.
    plat::uiqt::Attachment screen(argc, argv);
    plat::ui::demo::registerDemoResources();
    plat::ui::demo::DemoDialog dialog;
    dialog.m_withMenu = true;
    INT_PTR result = dialog.DoModal();
    std::printf("uidemo: %s (%s)\n",
                result == IDOK           ? "OK"
                    : result == IDCANCEL ? "Cancel"
                                         : "failed",
                plat::uiqt::modeName(screen.mode()));
    // Cancel is a proper end as well: both buttons give 0 and any other result gives 1, apart from
    // the 2 of the early returns.
    return result == IDOK || result == IDCANCEL ? 0 : 1;
}
