// The viewer's forms on Qt's offscreen platform: the pictures a person would see.
#include <QWidget>

#include "platform/ui-qt/UiQt.h"

#include "journalviewer/forms/AboutForm.h"
#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(FormsPicture, AboutFormIsPicturedAndEscCloses)
{
    ::setenv("POSSUITE_UI", "offscreen", 1);
    plat::testing::TempFolder shots("about-shots");
    // A folder of one's own keeps the picture to look at.
    const char* keep = std::getenv("JOURNALVIEWER_PICTURE_DIR");
    const std::string dir = keep ? keep : shots.path();
    ::setenv("POSSUITE_SCREENSHOT_DIR", dir.c_str(), 1);
    ::unsetenv("POSSUITE_QUIT_AFTER_SHOT");
    static int argc = 1;
    static char name[] = "journalviewer_FormsPictureTest";
    static char* argv[] = {name, nullptr};
    ASSERT_EQ(plat::uiqt::attach(argc, argv), plat::uiqt::Mode::Offscreen);
    journalviewer::TAboutForm about;
    bool pictured = false;
    QSize size;
    // The picture comes at the first idle moment after the form is shown: a timer looks for it.
    int ticks = 0;
    about.on(WM_TIMER, [&](WPARAM, LPARAM) {
        ++ticks;
        if (plat::uiqt::screenshotsSaved() >= 1 || ticks > 4000) {
            KillTimer(about.m_hWnd, 1);
            if (QWidget* w = plat::uiqt::widgetOf(about.m_hWnd)) size = w->size();
            pictured = plat::fileExists(plat::joinPath(dir, "About_Electronic_Journal-001.png"));
            plat::ui::user::pressKey(::GetDlgItem(about.m_hWnd, IDOK), VK_ESCAPE, 27);
        }
        return LRESULT{0};
    });
    plat::ui::setModalHandler([&](HWND h) { SetTimer(h, 1, 2, nullptr); });
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    plat::ui::setModalHandler(nullptr);
    plat::uiqt::detach();
    EXPECT_TRUE(pictured);
    // 392 x 273 of client area, in whole dialog units.
    EXPECT_NEAR(size.width(), 392, 6);
    EXPECT_NEAR(size.height(), 273, 13);
}

}   // namespace
