// uidemo: the dialog with one control of every kind, on screen or in pictures.
#include "platform/ui-qt/UiQt.h"

#include "platform/ui/demo/DemoDialog.h"

#include <cstdio>

int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    if (screen.mode() == plat::uiqt::Mode::Headless) {
        // Nobody could see or close the dialog.
        std::fprintf(stderr, "uidemo: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
        return 0;
    }
    plat::ui::demo::registerDemoResources();
    plat::ui::demo::DemoDialog dialog;
    dialog.m_withMenu = true;
    INT_PTR result = dialog.DoModal();
    std::printf("uidemo: %s (%s)\n",
                result == IDOK           ? "OK"
                    : result == IDCANCEL ? "Cancel"
                                         : "failed",
                plat::uiqt::modeName(screen.mode()));
    return result == IDOK || result == IDCANCEL ? 0 : 1;
}
