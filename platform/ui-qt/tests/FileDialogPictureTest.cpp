// A file dialog in the machine-drive view on Qt's offscreen platform, where nobody answers it: it is
// pictured as it would show (the folder as its drive path) and cancelled.
#include "platform/ui-qt/UiQt.h"

#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(FileDialogPicture, TheMachineRootShowsAsDriveC)
{
    // POSSUITE_SCREENSHOT_DIR, when given, keeps the picture for a person to look at.
    plat::testing::TempFolder own("filedialog-shots");
    const char* given = std::getenv("POSSUITE_SCREENSHOT_DIR");
    const std::string shots = given && *given ? given : own.path();
    ::setenv("POSSUITE_UI", "offscreen", 1);
    ::setenv("POSSUITE_SCREENSHOT_DIR", shots.c_str(), 1);
    ::unsetenv("POSSUITE_QUIT_AFTER_SHOT");
    static int argc = 1;
    static char name[] = "uiqt_FileDialogPictureTest";
    static char* argv[] = {name, nullptr};
    ASSERT_EQ(plat::uiqt::attach(argc, argv), plat::uiqt::Mode::Offscreen);

    const std::string temp = plat::knownFolder(plat::KnownFolder::Temp);
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(temp, "POSPrinter.log"), "log\n"));
    CFileDialog dialog(TRUE, u"log", u"POSPrinter.log", OFN_HIDEREADONLY,
                       u"LOG (*.log)|*.log|All Files (*.*)|*.*||");
    dialog.UseMachineDrive();
    dialog.m_ofn.lpstrInitialDir = u"C:\\Temp";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    plat::uiqt::detach();

    EXPECT_TRUE(plat::fileExists(plat::joinPath(shots, "Open-001.png")));
}

}   // namespace
