// The main form on Qt's offscreen platform, driven as a person would: the picture after a receipt
// was chosen and zoomed out once, with the tool bar's widgets as the model left them.
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

#include "platform/ui-qt/UiQt.h"

#include "journalviewer/forms/MainForm.h"
#include "journalviewer/forms/OptionForm.h"
#include "journalviewer/tests/MainFormFixture.h"
#include "platform/base/Path.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace journalviewer;
using namespace journalviewer::formtest;
using namespace suitetest;

class MainFormPictureTest : public MachineRootTest {};

TEST_F(MainFormPictureTest, ChosenReceiptZoomedOutIsPicturedWithTheToolBar)
{
    // Ends in a slash because the model's folder is appended to it directly and it is also stored
    // as the journal Path.
    const std::string capture = plat::joinPath(dataFolder(), "capture/EJ/");
    // Two receipts lie on the day the form opens on and one on the next, which comes in with the
    // two-day report at the end.
    for (const char* name : {"20260314/[1]093015250.bin", "20260314/[1]170500000.bin", "20260315/[1]100000000.bin"})
        ASSERT_TRUE(writeText(capture + "QV-C47II/" + name, "\x1B@Receipt\n\x1DVA\x03"));
    ASSERT_TRUE(writeParserSettings("COM7", "QV-C47II", "COM7", capture));
    ::setenv("POSSUITE_UI", "offscreen", 1);
    ::unsetenv("POSSUITE_SCREENSHOT_DIR");
    // QApplication keeps references to argc and argv for as long as it lives, so they are static;
    // argv ends in null as main's does.
    static int argc = 1;
    static char name[] = "journalviewer_MainFormPictureTest";
    static char* argv[] = {name, nullptr};
    // The environment is set before this call, and the test stops unless the answer is offscreen,
    // since it must not depend on a display.
    ASSERT_EQ(plat::uiqt::attach(argc, argv), plat::uiqt::Mode::Offscreen);
    {
        // Lives in a block of its own, so the form is gone before Qt is detached.
        ShownMainForm viewer("COM7");
        ASSERT_TRUE(viewer.show());
        TMainForm& form = viewer.form();
        // Shows and layouts wait in Qt's event queue; they must have run before positions and
        // states are read from the widgets.
        plat::uiqt::processPending();
        HWND tools = ::GetDlgItem(form.m_hWnd, TMainForm::IDC_TOOLBAR);
        QWidget* bar = plat::uiqt::widgetOf(tools);
        ASSERT_NE(bar, nullptr);
        // findChildren answers in the order of the object tree, not of the screen, so the buttons
        // are sorted by x before an index means a certain button.
        auto buttons = bar->findChildren<QToolButton*>();
        ASSERT_EQ(buttons.size(), 6);
        // Left to right: save text, option, print, result, zoom out, zoom in.
        std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
        EXPECT_FALSE(buttons[0]->isEnabled()) << "save text waits for a receipt";
        EXPECT_FALSE(buttons[2]->isEnabled()) << "print too";
        EXPECT_TRUE(buttons[1]->isEnabled());
        EXPECT_FALSE(buttons[1]->icon().isNull());
        ASSERT_TRUE(plat::ui::user::clickListItem(::GetDlgItem(form.m_hWnd, TMainForm::IDC_LISTVIEW), 0));
        // The click only starts the rendering. Zooming and the enabled buttons need its picture,
        // so the test waits for the end.
        ASSERT_TRUE(form.waitForRender());
        ASSERT_TRUE(plat::ui::user::clickToolButton(tools, TMainForm::ID_ZOOMOUT));
        plat::uiqt::processPending();
        EXPECT_TRUE(buttons[0]->isEnabled());
        auto* zoom = qobject_cast<QLineEdit*>(plat::uiqt::widgetOf(::GetDlgItem(tools, TMainForm::IDC_ZOOMEDIT)));
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->text(), QStringLiteral(" 95 %"));
        QWidget* image = plat::uiqt::widgetOf(form.pictureControl());
        ASSERT_NE(image, nullptr);
        // Whole-number division as in the form: a natural width of 576, for instance, would give
        // 54720 / 100 = 547.
        EXPECT_EQ(image->width(), 95 * form.naturalWidth() / 100);
        QWidget* window = plat::uiqt::widgetOf(form.m_hWnd);
        ASSERT_NE(window, nullptr);
        // Set this variable to keep the pictures in a folder of your choice; otherwise they go to
        // the temporary folder below.
        const char* keep = std::getenv("JOURNALVIEWER_PICTURE_DIR");
        TempFolder shots("main-shots");
        const std::string file = plat::joinPath(keep ? keep : shots.path(), "MainForm-zoomed.png");
        EXPECT_TRUE(window->grab().save(QString::fromStdString(file)));
        // At 200 % the picture is wider than the box: the scroll bars show, a page down moves it.
        for (int k = 0; k < 21; ++k) ASSERT_TRUE(plat::ui::user::clickToolButton(tools, TMainForm::ID_ZOOMIN));
        ASSERT_TRUE(plat::ui::user::scrollWindow(form.scrollBox(), SB_HORZ, SB_PAGEDOWN));
        plat::uiqt::processPending();
        // Must be above 0, or the next check would also hold for a picture that never moved.
        EXPECT_GT(::GetScrollPos(form.scrollBox(), SB_HORZ), 0);
        // Scrolling moves the picture's widget to the left inside the box, by as much as the
        // scroll position.
        EXPECT_EQ(image->x(), -::GetScrollPos(form.scrollBox(), SB_HORZ));
        auto bars = plat::uiqt::widgetOf(form.scrollBox())->findChildren<QScrollBar*>();
        ASSERT_FALSE(bars.empty());
        EXPECT_TRUE(bars[0]->isVisible());
        EXPECT_EQ(bars[0]->value(), ::GetScrollPos(form.scrollBox(), SB_HORZ));
        EXPECT_TRUE(window->grab().save(QString::fromStdString(plat::joinPath(keep ? keep : shots.path(), "MainForm-scrolled.png"))));
        // In Japanese: its captions, the dates as YYYY/MM/DD.
        ASSERT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_JAPANESE));
        plat::uiqt::processPending();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("電子ジャーナル"));
        const std::string japanese = plat::joinPath(keep ? keep : shots.path(), "MainForm-japanese.png");
        EXPECT_TRUE(window->grab().save(QString::fromStdString(japanese)));
        // The report of both days with two coupon files.
        ASSERT_TRUE(writeText(capture + "QV-C47II/20260314/Coupon.ini",
                              "[Coupon]\nLoadNo=1\n[Load000]\nCount=2\nTime=0\nCoupon000=a.bmp\nCoupon001=b.bmp\n"
                              "[093015250]\nCoupon000=2\n[170500000]\nCoupon001=1\n"));
        ASSERT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_ENGLISH));
        // The coupon file was written after the form first listed these days; this selection lists
        // both again for the report.
        form.selectDays({2026, 3, 14}, {2026, 3, 15});
        bool reportPictured = false;
        // The result form is modal, so choosing the menu item does not return until it closes. The
        // handler is therefore set first, takes the picture while the form is open and closes it
        // with OK.
        plat::ui::setModalHandler([&](HWND result) {
            plat::uiqt::processPending();
            // Without a widget the flag stays false and the test fails below, but OK is still
            // clicked and the form cannot hang.
            if (QWidget* w = plat::uiqt::widgetOf(result))
                reportPictured = w->grab().save(QString::fromStdString(plat::joinPath(keep ? keep : shots.path(), "ResultForm.png")));
            plat::ui::user::click(::GetDlgItem(result, IDOK));
        });
        EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_RESULT));
        // The handler refers to locals of this test, so it is removed before they go out of scope.
        plat::ui::setModalHandler(nullptr);
        EXPECT_TRUE(reportPictured);
        form.SendMessage(WM_CLOSE);
    }
    // Leaves Qt detached, so the next test can attach with arguments of its own.
    plat::uiqt::detach();
}

// The option form in Japanese, filled from the simulated printer with one logo chosen: the
// picture of the list, the preview, the Kanji box and the progress at its end.
TEST_F(MainFormPictureTest, OptionFormFilledFromThePrinterIsPictured)
{
    // One logo: a 120 x 60 checker board of 20-dot squares under "1A", in two tones.
    LoopbackPrinter loopback;
    // The sum of the two square numbers decides the colour: dot (0, 0) gives 0 and is white, dot
    // (20, 0) gives 1 and is black. That makes 6 by 3 squares.
    ASSERT_TRUE(loopback.start(
        "RC80T", {Logo{120, 60, 'A', 2, [](int x, int y) { return (x / 20 + y / 20) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255); }}},
        dataFolder()));
    // WVNPRT012 is the name under which start() entered the loopback server in the port list; the
    // viewer reaches the simulated printer through it.
    ASSERT_TRUE(writeParserSettings("NET", "RC-80T", "WVNPRT012"));
    ::setenv("POSSUITE_UI", "offscreen", 1);
    ::unsetenv("POSSUITE_SCREENSHOT_DIR");
    static int argc = 1;
    static char name[] = "journalviewer_MainFormPictureTest";
    static char* argv[] = {name, nullptr};
    ASSERT_EQ(plat::uiqt::attach(argc, argv), plat::uiqt::Mode::Offscreen);
    {
        ShownMainForm viewer("NET");
        ASSERT_TRUE(viewer.show());
        TMainForm& form = viewer.form();
        // Chosen before the option form opens, because the form shows its Kanji box in Japanese
        // and hides it in English.
        ASSERT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_JAPANESE));
        const char* keep = std::getenv("JOURNALVIEWER_PICTURE_DIR");
        TempFolder shots("option-shots");
        bool pictured = false, kanjiShown = false;
        QSize size;
        plat::ui::setModalHandler([&](HWND option) {
            // Get has read the printer and refilled the list by the time the click returns, so the
            // row chosen next is already the printer's.
            plat::ui::user::click(::GetDlgItem(option, TOptionForm::IDC_GETBUTTON));
            // Rows 0 to 4 hold name, firmware, language, paper width and reduction; the only logo
            // follows as row 5, and choosing it brings up the preview.
            plat::ui::user::clickListItem(::GetDlgItem(option, TOptionForm::IDC_LISTVIEW), 5);
            plat::uiqt::processPending();
            if (QWidget* w = plat::uiqt::widgetOf(option)) {
                // Copied out because the widget is gone after the form closes. A QSize never
                // filled is -1 by -1 and would fail the size checks below.
                size = w->size();
                pictured = w->grab().save(QString::fromStdString(plat::joinPath(keep ? keep : shots.path(), "OptionForm.png")));
            }
            if (QWidget* k = plat::uiqt::widgetOf(::GetDlgItem(option, TOptionForm::IDC_KANJICHECKBOX)))
                kanjiShown = k->isVisible();
            // Esc leaves the form without OK, so the reading is not fed to the renderer.
            plat::ui::user::pressKey(::GetDlgItem(option, IDOK), VK_ESCAPE, 27);
        });
        EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_OPTION));
        plat::ui::setModalHandler(nullptr);
        EXPECT_TRUE(pictured);
        EXPECT_TRUE(kanjiShown);
        // 705 x 433 of client area, in whole dialog units.
        EXPECT_NEAR(size.width(), TOptionForm::kWidth, 6);
        EXPECT_NEAR(size.height(), TOptionForm::kHeight, 13);
        form.SendMessage(WM_CLOSE);
    }
    plat::uiqt::detach();
}

}   // namespace
