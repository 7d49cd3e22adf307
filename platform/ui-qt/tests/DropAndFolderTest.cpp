// Files a person drops on a window that accepts them, and the folder chooser nobody answers, on
// Qt's offscreen platform.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform/ui-qt/UiQt.h"

#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs one window through a whole drop: the widget refuses drops until DragAcceptFiles, then takes
// a drag of two local files and one web address, and the WM_DROPFILES handler collects the paths
// it is given. After that a folder chooser is opened with nobody to answer it, which must return
// null and leave a picture in the screenshot folder.
TEST(DropAndFolder, DroppedLocalFilesBecomeWmDropFilesAndAnUnansweredChooserIsPictured)
{
    plat::testing::TempFolder own("drop-shots");
    const char* given = std::getenv("POSSUITE_SCREENSHOT_DIR");
    // An empty value counts as not given. The text is copied before setenv below, which may
    // invalidate what getenv returned.
    const std::string shots = given && *given ? given : own.path();
    ::setenv("POSSUITE_UI", "offscreen", 1);
    ::setenv("POSSUITE_SCREENSHOT_DIR", shots.c_str(), 1);
    ::unsetenv("POSSUITE_QUIT_AFTER_SHOT");
    // QApplication keeps references to argc and argv, so they have to outlive this function's
    // ordinary locals.
    static int argc = 1;
    static char name[] = "uiqt_DropAndFolderTest";
    static char* argv[] = {name, nullptr};
    ASSERT_EQ(plat::uiqt::attach(argc, argv), plat::uiqt::Mode::Offscreen);
    {
        CWnd window;
        ASSERT_TRUE(window.CreateEx(0, nullptr, u"Drop here", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    RECT{0, 0, 300, 200}, nullptr, 0));
        std::vector<std::u16string> dropped;
        window.on(WM_DROPFILES, [&](WPARAM w, LPARAM) {
            HDROP drop = reinterpret_cast<HDROP>(w);
            // The index 0xFFFFFFFF asks for the number of files instead of a path.
            for (UINT k = 0; k < DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0); ++k) {
                char16_t path[MAX_PATH] = {};
                DragQueryFileW(drop, k, path, MAX_PATH);
                dropped.emplace_back(path);
            }
            // Releases the drop; the openDrops check below counts on it.
            DragFinish(drop);
            return LRESULT{0};
        });
        plat::uiqt::processPending();
        QWidget* widget = plat::uiqt::widgetOf(window.m_hWnd);
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(widget->acceptDrops()) << "not accepted yet";
        DragAcceptFiles(window.m_hWnd, TRUE);
        window.SetWindowText(u"Drop files here");   // a change the presentation shows
        // The widget's acceptDrops is set from the window's style when its content is synced, so
        // pending work runs before the check.
        plat::uiqt::processPending();
        EXPECT_TRUE(widget->acceptDrops());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.bin")), QUrl(QStringLiteral("https://example.invalid/b")),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/c.bin"))});
        // As a drag arrives: it enters, is taken, and is dropped.
        QDragEnterEvent enter(QPoint(40, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(40, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        // The drop event only hands its files to Host::later, so the queued call and its message
        // must run before dropped is compared.
        plat::uiqt::processPending();
        plat::win::pumpUntilIdle();
        EXPECT_EQ(dropped, (std::vector<std::u16string>{u"/tmp/a.bin", u"/tmp/c.bin"})) << "local files only";
        EXPECT_EQ(plat::ui::openDrops(), 0);

        // Nobody answers the chooser: it is pictured with its title and cancelled.
        BROWSEINFOW info{};
        info.hwndOwner = window.m_hWnd;
        info.lpszTitle = u"Please select target folder for EJ.";
        info.ulFlags = BIF_RETURNONLYFSDIRS;
        EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
        window.DestroyWindow();
    }
    // The window's block has ended, so the window is gone before the presentation is detached.
    plat::uiqt::detach();
    // The picture is named after the chooser's title, with underscores for its spaces, and a
    // running number.
    EXPECT_TRUE(plat::fileExists(plat::joinPath(shots, "Please_select_target_folder_for_EJ.-001.png")));
}

}   // namespace
