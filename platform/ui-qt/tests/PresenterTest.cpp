// The demo dialog on Qt's offscreen platform: the widgets show the model, and what a person does
// to the widgets reaches the program as the notifications the headless tests see.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/ui-qt/UiQt.h"

#include "platform/base/Sync.h"
#include "platform/ui/demo/DemoDialog.h"
#include "platform/ui/tests/TestWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

using namespace plat::ui;
using namespace plat::ui::demo;
using plat::uiqt::processPending;
using plat::uiqt::widgetOf;
using testwin::FrameApp;
using testwin::IDC_BATCH;
using testwin::MenuTree;
using testwin::PaneView;
using testwin::ValuePage;

namespace {

// Opens real modal dialogs on the offscreen platform and drives them from inside their own loop. A
// test hands run a function; the modal handler calls it once the dialog is up, and it compares
// widgets with model windows or sends Qt input and looks at what the program was told. Changes
// cross between the two sides through queued work, so processPending stands between an act and its
// check. The function has to end the dialog itself, mostly with IDCANCEL. Qt is attached once for
// the suite, while the modal handler and the message box answers are reset around each test.
class PresenterTest : public ::testing::Test {
public:
    // The environment decides the mode, so it is set before attach. The arguments are static
    // because QApplication keeps references to them for as long as it lives, beyond this function.
    static void SetUpTestSuite()
    {
        ::setenv("POSSUITE_UI", "offscreen", 1);
        ::unsetenv("POSSUITE_SCREENSHOT_DIR");
        ::unsetenv("POSSUITE_QUIT_AFTER_SHOT");
        static int argc = 1;
        static char name[] = "uiqt_PresenterTest";
        static char* argv[] = {name, nullptr};
        ASSERT_EQ(plat::uiqt::attach(argc, argv), plat::uiqt::Mode::Offscreen);
    }
    static void TearDownTestSuite() { plat::uiqt::detach(); }
    // Message box answers and their record outlive a single test: without this, the IDNO set by
    // one test and the boxes it recorded would show up in the next.
    void SetUp() override
    {
        answerMessageBoxesByDefault();
        clearMessageBoxes();
    }
    // The handlers capture a test's locals by reference, so none may stay installed once the test
    // has returned.
    void TearDown() override { setModalHandler(nullptr); }

    // The handler runs inside DoModal with the dialog's window. It notes the window in self, lets
    // the widgets be made, and only then calls drive. Capturing drive by reference holds because
    // DoModal returns before run does. If drive does not end the dialog, DoModal goes on waiting.
    INT_PTR run(const std::function<void(HWND)>& drive)
    {
        setModalHandler([&](HWND h) {
            self = h;
            processPending();
            drive(h);
        });
        return dialog.DoModal();
    }
    // Finds controls directly in the dialog. The tool bar sits in a panel of its own, so tests
    // look it up in two steps.
    HWND item(int id) const { return GetDlgItem(self, id); }
    // Runs pending work first, so the widget already shows the model's latest change. A widget of
    // another class gives null.
    template <class W> W* widget(int id) const
    {
        processPending();
        return qobject_cast<W*>(widgetOf(item(id)));
    }
    std::u16string text(int id) const { return plat::win::windowText(item(id)); }
    static QString q(const std::u16string& s)
    {
        return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
    }

    DemoDialog dialog;
    // Keeps its value after the dialog has ended, which lets a test ask whether the dead window
    // still has a widget.
    HWND self = nullptr;
};

// Walks a table of control ids and expected Qt classes, then checks the places, the tool bar, the
// scroll bars and the painted swatch on the same open dialog.
TEST_F(PresenterTest, EveryControlHasAWidgetOfItsKindWhereTheTemplatePutsIt)
{
    struct Row {
        int id;
        const char* widgetClass;
    };
    const Row rows[] = {
        /*  0 */ {IDC_NAME_LABEL, "QLabel"},    /*  1 */ {IDC_NAME, "QLineEdit"},
        /*  2 */ {IDC_PICTURE, "QLabel"},       /*  3 */ {IDC_APPLY, "QPushButton"},
        /*  4 */ {IDC_LOGGING, "QCheckBox"},    /*  5 */ {IDC_SMALL, "QRadioButton"},
        /*  6 */ {IDC_SIZE_GROUP, "QGroupBox"}, /*  7 */ {IDC_COLOUR, "QComboBox"},
        /*  8 */ {IDC_PORTS, "QListWidget"},    /*  9 */ {IDC_DEVICES, "QTreeWidget"},
        /* 10 */ {IDC_MENU, "QTreeWidget"},     /* 11 */ {IDC_PROGRESS, "QProgressBar"},
        /* 12 */ {IDC_LEVEL, "QSlider"},        /* 13 */ {IDC_DATE, "QDateEdit"},
        /* 14 */ {IDC_SPLITTER, "QFrame"},      /* 15 */ {IDC_DROPPED, "QListWidget"},
        /* 16 */ {IDC_FOLDER_BUTTON, "QPushButton"},
    };
    run([&](HWND h) {
        for (size_t i = 0; i < std::size(rows); ++i) {
            QWidget* w = widgetOf(item(rows[i].id));
            ASSERT_NE(w, nullptr) << "row " << i;
            // inherits also accepts a subclass, so a binding may derive from the class named in
            // the row.
            EXPECT_TRUE(w->inherits(rows[i].widgetClass))
                << "row " << i << " is a " << w->metaObject()->className();
            EXPECT_TRUE(w->isVisible()) << "row " << i;
        }
        // Where the model put it from the dialog units (50, 7, 100, 14) at 6 x 13 base units.
        RECT r, d;
        GetWindowRect(item(IDC_NAME), &r);
        // Both rectangles are in screen coordinates; taking the dialog's corner off gives the
        // place within the dialog, which is what geometry reports.
        GetWindowRect(h, &d);
        EXPECT_EQ(widgetOf(item(IDC_NAME))->geometry(),
                  QRect(r.left - d.left, r.top - d.top, r.right - r.left, r.bottom - r.top));
        // Four horizontal units make one base width and eight vertical units one base height: x is
        // 50 * 6 / 4 = 75 and y is 7 * 13 / 8 = 11 after rounding. The width below is 100 * 6 / 4
        // = 150.
        EXPECT_EQ(widgetOf(item(IDC_NAME))->geometry().topLeft(), QPoint(75, 11));
        EXPECT_EQ(widgetOf(item(IDC_NAME))->width(), 150);
        QWidget* top = widgetOf(h);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top->isWindow());
        EXPECT_EQ(top->size(), QSize(660, 406));
        // The tool bar in its panel: a button per button, the greyed one disabled, with pictures.
        QWidget* tools = widgetOf(GetDlgItem(item(IDC_TOOLS), IDC_TOOLBAR));
        ASSERT_NE(tools, nullptr);
        auto buttons = tools->findChildren<QToolButton*>();
        ASSERT_EQ(buttons.size(), 4);
        // findChildren gives no order by position, so the buttons are sorted from left to right
        // before an index is used.
        std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
        EXPECT_TRUE(buttons[0]->isEnabled());
        EXPECT_FALSE(buttons[1]->isEnabled()) << "Print is greyed";
        for (QToolButton* b : buttons) EXPECT_FALSE(b->icon().isNull());
        // The scroll box shows both bars: its picture is larger than it.
        auto bars = widgetOf(item(IDC_SCROLLER))->findChildren<QScrollBar*>();
        // Only visible bars count, as a hidden one would be found among the children too.
        EXPECT_EQ(std::count_if(bars.begin(), bars.end(), [](QScrollBar* b) { return b->isVisible(); }), 2);
        // The upright splitter shows the cursor of its way.
        EXPECT_EQ(widgetOf(item(IDC_SPLITTER))->cursor().shape(), Qt::SplitHCursor);
        EXPECT_EQ(top->windowTitle(), QStringLiteral("Control Demo"));
        // The owner-drawn swatch shows what its parent painted once the loop painted it.
        plat::win::pumpUntilIdle();
        processPending();
        // grab renders the widget as it would appear, so the pixel tells what a person would see
        // rather than what the model holds.
        QImage swatch = widgetOf(item(IDC_SWATCH))->grab().toImage();
        ASSERT_FALSE(swatch.isNull());
        EXPECT_EQ(QColor(swatch.pixel(2, 2)), QColor(225, 225, 225));
        EXPECT_GE(dialog.m_drawn, 1);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

// The rows run in order on one dialog and their changes stay. Rows 0 to 6 change nothing and check
// the starting state; later rows change the model and look for the result in the widget. Row 17
// lets go of the splitter that row 16 pressed.
TEST_F(PresenterTest, ChangesInTheModelShowInTheWidgets)
{
    struct Row {
        const char* what;
        std::function<void(PresenterTest&)> change;
        std::function<bool(PresenterTest&)> shown;
    };
    const Row rows[] = {
        /* 0 */ {"initial text", [](auto&) {},
                 [](auto& t) {
                     // t is a generic parameter, so the word template is needed for widget<...> to
                     // be read as a template call.
                     return t.template widget<QLineEdit>(IDC_NAME)->text() == q(t.dialog.m_name.GetString());
                 }},
        /* 1 */
        {"initial check", [](auto&) {},
         [](auto& t) { return t.template widget<QCheckBox>(IDC_LOGGING)->isChecked(); }},
        /* 2 */
        {"initial radio", [](auto&) {},
         [](auto& t) { return t.template widget<QRadioButton>(IDC_LARGE)->isChecked(); }},
        /* 3 */
        {"initial combo", [](auto&) {},
         [](auto& t) {
             return t.template widget<QComboBox>(IDC_COLOUR)->currentText() == QStringLiteral("Black");
         }},
        /* 4 */
        {"list items", [](auto&) {},
         [](auto& t) { return t.template widget<QListWidget>(IDC_PORTS)->count() == 3; }},
        /* 5 */
        {"list-view rows", [](auto&) {},
         [](auto& t) {
             // The count is checked first, so topLevelItem(1) is not asked for in a list too short
             // to have it.
             auto* v = t.template widget<QTreeWidget>(IDC_DEVICES);
             return v->topLevelItemCount() == 3 && v->topLevelItem(1)->text(1) == QStringLiteral("DK");
         }},
        /* 6 */
        {"tree roots", [](auto&) {},
         [](auto& t) { return t.template widget<QTreeWidget>(IDC_MENU)->topLevelItemCount() == 2; }},
        /* 7 */
        {"set text", [](auto& t) { SetDlgItemTextW(t.self, IDC_NAME, u"Kitchen"); },
         [](auto& t) { return t.template widget<QLineEdit>(IDC_NAME)->text() == QStringLiteral("Kitchen"); }},
        /* 8 */
        {"disable", [](auto& t) { EnableWindow(t.item(IDC_APPLY), FALSE); },
         [](auto& t) { return !t.template widget<QPushButton>(IDC_APPLY)->isEnabled(); }},
        /* 9 */
        {"hide", [](auto& t) { ShowWindow(t.item(IDC_PICTURE), SW_HIDE); },
         [](auto& t) { return !t.template widget<QLabel>(IDC_PICTURE)->isVisible(); }},
        /* 10 */
        {"progress", [](auto& t) { SendMessageW(t.item(IDC_PROGRESS), PBM_SETPOS, 60, 0); },
         [](auto& t) { return t.template widget<QProgressBar>(IDC_PROGRESS)->value() == 60; }},
        /* 11 */
        {"check", [](auto& t) { CheckDlgButton(t.self, IDC_LOGGING, BST_UNCHECKED); },
         [](auto& t) { return !t.template widget<QCheckBox>(IDC_LOGGING)->isChecked(); }},
        /* 12 */
        {"combo selection", [](auto& t) { SendMessageW(t.item(IDC_COLOUR), CB_SETCURSEL, 2, 0); },
         [](auto& t) {
             return t.template widget<QComboBox>(IDC_COLOUR)->currentText() == QStringLiteral("Blue");
         }},
        /* 13 */
        {"slider", [](auto& t) { SendMessageW(t.item(IDC_LEVEL), TBM_SETPOS, TRUE, 7); },
         [](auto& t) { return t.template widget<QSlider>(IDC_LEVEL)->value() == 7; }},
        /* 14 */
        {"list-view check", [](auto& t) { t.dialog.m_devices.SetCheck(2, TRUE); },
         [](auto& t) {
             return t.template widget<QTreeWidget>(IDC_DEVICES)->topLevelItem(2)->checkState(0) ==
                 Qt::Checked;
         }},
        /* 15 */
        {"move", [](auto& t) { MoveWindow(t.item(IDC_APPLY), 10, 20, 30, 40, TRUE); },
         [](auto& t) {
             // This dialog has no menu bar, so the widget's place equals the model's; with one,
             // the widgets lie lower by the bar's height.
             return t.template widget<QPushButton>(IDC_APPLY)->geometry() == QRect(10, 20, 30, 40);
         }},
        /* 16 */
        {"splitter pressed", [](auto& t) { SendMessageW(t.item(IDC_SPLITTER), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5)); },
         [](auto& t) { return t.template widget<QFrame>(IDC_SPLITTER)->frameShadow() == QFrame::Sunken; }},
        /* 17 */
        {"splitter let go", [](auto& t) { SendMessageW(t.item(IDC_SPLITTER), WM_LBUTTONUP, 0, MAKELPARAM(1, 5)); },
         [](auto& t) { return t.template widget<QFrame>(IDC_SPLITTER)->frameShadow() == QFrame::Raised; }},
        /* 18 */
        {"scrolled", [](auto& t) { user::scrollWindow(t.item(IDC_SCROLLER), SB_VERT, SB_LINEDOWN); },
         [](auto& t) {
             // widgetOf does not run pending work as the widget helper does, so the scroll has to
             // be brought over here.
             processPending();
             auto bars = widgetOf(t.item(IDC_SCROLLER))->template findChildren<QScrollBar*>();
             return std::any_of(bars.begin(), bars.end(), [](QScrollBar* b) {
                 // One line down moves this box by 10, and only the vertical bar may answer for
                 // it.
                 return b->orientation() == Qt::Vertical && b->value() == 10;
             });
         }},
    };
    run([&](HWND h) {
        for (size_t i = 0; i < std::size(rows); ++i) {
            rows[i].change(*this);
            // EXPECT lets the remaining rows run after a failure, and the row number tells which
            // one failed.
            EXPECT_TRUE(rows[i].shown(*this)) << "row " << i << ": " << rows[i].what;
        }
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

// Each row acts on a widget and names the control id and notification code that the dialog must
// then have seen. The rows share one dialog, and the checks after the loop read the sum of their
// effects, so adding, removing or reordering a row can change those values.
TEST_F(PresenterTest, PersonsActionsThroughQtArriveAsTheStandardNotifications)
{
    struct Row {
        const char* what;
        std::function<void(PresenterTest&)> act;
        int id;
        UINT code;
    };
    // Clicks at a point in the widget's own coordinates, for the rows where the middle of the
    // widget is not the target.
    auto clickAt = [](QWidget* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at); };
    const Row rows[] = {
        /*  0 */ {
            "click a button",
            [](auto& t) { QTest::mouseClick(t.template widget<QPushButton>(IDC_APPLY), Qt::LeftButton); },
            IDC_APPLY, BN_CLICKED},
        /*  1 */
        {"tick a box",
         [](auto& t) { QTest::mouseClick(t.template widget<QCheckBox>(IDC_LOGGING), Qt::LeftButton); },
         IDC_LOGGING, BN_CLICKED},
        /*  2 */
        {"pick a radio",
         [](auto& t) { QTest::mouseClick(t.template widget<QRadioButton>(IDC_SMALL), Qt::LeftButton); },
         IDC_SMALL, BN_CLICKED},
        /*  3 */
        {"type into an edit",
         [clickAt](auto& t) {
             auto* e = t.template widget<QLineEdit>(IDC_NAME);
             clickAt(e, QPoint(e->width() - 3, e->height() / 2));   // the caret to the end
             QTest::keyClicks(e, QStringLiteral("X"));
         },
         IDC_NAME, EN_CHANGE},
        /*  4 */
        {"choose a combo item",
         [](auto& t) { QTest::keyClick(t.template widget<QComboBox>(IDC_COLOUR), Qt::Key_Down); }, IDC_COLOUR,
         CBN_SELCHANGE},
        /*  5 */
        {"choose a list item",
         [clickAt](auto& t) {
             auto* l = t.template widget<QListWidget>(IDC_PORTS);
             // Item views take the mouse on their viewport, and visualItemRect is given in the
             // viewport's coordinates, so the click goes there and not to the list itself.
             clickAt(l->viewport(), l->visualItemRect(l->item(1)).center());
         },
         IDC_PORTS, LBN_SELCHANGE},
        /*  6 */
        {"click a list-view item",
         [clickAt](auto& t) {
             auto* v = t.template widget<QTreeWidget>(IDC_DEVICES);
             clickAt(v->viewport(), v->visualItemRect(v->topLevelItem(2)).center());
         },
         IDC_DEVICES, NM_CLICK},
        /*  7 */
        {"tick a list-view item",
         [](auto& t) {
             t.template widget<QTreeWidget>(IDC_DEVICES)->topLevelItem(0)->setCheckState(0, Qt::Checked);
         },
         IDC_DEVICES, LVN_ITEMCHANGED},
        /*  8 */
        {"select a tree item",
         [clickAt](auto& t) {
             auto* v = t.template widget<QTreeWidget>(IDC_MENU);
             clickAt(v->viewport(), v->visualItemRect(v->topLevelItem(1)).center());
         },
         IDC_MENU, TVN_SELCHANGED},
        /*  9 */
        {"expand a tree item",
         [](auto& t) {
             auto* v = t.template widget<QTreeWidget>(IDC_MENU);
             auto* first = v->topLevelItem(0);
             // Flips whichever state the item is in. Expanding and collapsing both go to
             // user::expandTreeItem and are expected under the same notification.
             first->setExpanded(!first->isExpanded());
         },
         IDC_MENU, TVN_ITEMEXPANDED},
        /* 10 */
        {"type an address field",
         [](auto& t) {
             auto fields = widgetOf(t.item(IDC_ADDRESS))->template findChildren<QLineEdit*>();
             // The fourth field is the last part of the address. Selecting its text first makes
             // the key replace it, and the whole address is then expected to end in .7.
             fields.at(3)->selectAll();
             QTest::keyClicks(fields.at(3), QStringLiteral("7"));
         },
         IDC_ADDRESS, IPN_FIELDCHANGED},
        /* 11 */
        {"move a slider",
         [](auto& t) { QTest::keyClick(t.template widget<QSlider>(IDC_LEVEL), Qt::Key_Right); }, IDC_LEVEL,
         TB_THUMBPOSITION},
        /* 12 */
        {"click an up-down",
         [](auto& t) {
             // UpDownBinding adds its buttons in a fixed order, so the first one found is the
             // first arrow; the number of copies is expected to be 2 after this click.
             auto arrows = widgetOf(t.item(IDC_COPIES_SPIN))->template findChildren<QToolButton*>();
             QTest::mouseClick(arrows.at(0), Qt::LeftButton);
         },
         IDC_COPIES_SPIN, UDN_DELTAPOS},
        /* 13 */
        {"click a tab",
         [clickAt](auto& t) {
             // The tab bar is a child of the control's widget, so it is looked up before tabRect
             // can give the click its place.
             auto* bar = widgetOf(t.item(IDC_TABS))->template findChild<QTabBar*>();
             clickAt(bar, bar->tabRect(1).center());
         },
         IDC_TABS, TCN_SELCHANGE},
        /* 14 */
        {"change a date",
         [](auto& t) { QTest::keyClick(t.template widget<QDateEdit>(IDC_DATE), Qt::Key_Up); }, IDC_DATE,
         DTN_DATETIMECHANGE},
        /* 15 */
        {"click an owner-drawn button",
         [](auto& t) { QTest::mouseClick(widgetOf(t.item(IDC_SWATCH)), Qt::LeftButton); }, IDC_SWATCH,
         BN_CLICKED},
        /* 16 */
        {"drag a splitter",
         [](auto& t) {
             QWidget* bar = widgetOf(t.item(IDC_SPLITTER));
             // Pressed at x 1 and let go at x 21, a drag of 20 pixels; the splitter reports the
             // move when the button is released.
             QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
             QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(21, 5));
         },
         IDC_SPLITTER, SPN_MOVED},
        /* 17 */
        {"click a tool button",
         [](auto& t) {
             // The first tool button sends the id of the Apply button, so the row expects
             // IDC_APPLY and not the tool bar's own id. Together with row 0 this makes the two
             // applications counted below.
             auto buttons = widgetOf(GetDlgItem(t.item(IDC_TOOLS), IDC_TOOLBAR))->template findChildren<QToolButton*>();
             std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
             QTest::mouseClick(buttons.at(0), Qt::LeftButton);
         },
         IDC_APPLY, BN_CLICKED},
    };
    run([&](HWND h) {
        // Read before the rows run, so the typed X can be checked as an addition to whatever text
        // the dialog started with.
        const std::u16string before = text(IDC_NAME);
        for (size_t i = 0; i < std::size(rows); ++i) {
            // Forgets the notifications of earlier rows; otherwise a code seen once would satisfy
            // a later row as well.
            dialog.m_seen.clear();
            rows[i].act(*this);
            processPending();
            EXPECT_TRUE(dialog.saw(rows[i].id, rows[i].code)) << "row " << i << ": " << rows[i].what;
        }
        // Clicking into a control gives it the model's focus, with the edit's focus notification.
        dialog.m_seen.clear();
        QApplication::setActiveWindow(widgetOf(h));   // the person's window has the keyboard
        QTest::mouseClick(widget<QLineEdit>(IDC_TIMEOUT), Qt::LeftButton);
        processPending();
        // Here the focus goes from Qt to the model: the click lands on a widget, and the model's
        // GetFocus must name the matching window.
        EXPECT_EQ(GetFocus(), item(IDC_TIMEOUT));
        EXPECT_TRUE(dialog.saw(IDC_TIMEOUT, EN_SETFOCUS));
        // The model followed, and the widgets show the model's answer.
        EXPECT_EQ(dialog.m_applied, 2) << "the Apply button and the tool bar's Apply";
        EXPECT_EQ(text(IDC_NAME), before + u"X");
        EXPECT_EQ(widget<QLineEdit>(IDC_NAME)->text(), q(text(IDC_NAME)));
        // The box starts ticked, so the single click of row 1 leaves it unticked.
        EXPECT_EQ(IsDlgButtonChecked(h, IDC_LOGGING), static_cast<UINT>(BST_UNCHECKED));
        // Picking the small size in row 2 takes the mark from the large one, which was set at the
        // start. The model and the widget are both asked.
        EXPECT_EQ(IsDlgButtonChecked(h, IDC_LARGE), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_FALSE(widget<QRadioButton>(IDC_LARGE)->isChecked());
        // One step down from Black, the colour selected at the start.
        EXPECT_EQ(text(IDC_COLOUR), u"Red");
        EXPECT_EQ(SendMessageW(item(IDC_PORTS), LB_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(listViewState(item(IDC_DEVICES))->checked(0));
        EXPECT_EQ(text(IDC_ADDRESS), u"192.168.192.7");
        EXPECT_EQ(SendMessageW(item(IDC_LEVEL), TBM_GETPOS, 0, 0), 4);
        EXPECT_EQ(text(IDC_COPIES), u"2");
        EXPECT_EQ(tabState(item(IDC_TABS))->current, 1);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

// While the program waits showing its windows only, a person's click reaches nothing, not even
// afterwards; the wait tells that the person turned to the program. Then the same click applies.
TEST_F(PresenterTest, AWaitThatOnlyShowsDropsThePersonsInputAndTellsTheyTurnedHere)
{
    run([&](HWND h) {
        QPushButton* apply = widget<QPushButton>(IDC_APPLY);
        ASSERT_NE(apply, nullptr);
        const QPointF at = QRectF(apply->rect()).center();
        const QPointF global = apply->mapToGlobal(at);
        // Posted and not sent, so that the click is still in Qt's queue when the wait below
        // begins. postEvent takes ownership of the events, hence the plain new.
        QCoreApplication::postEvent(apply, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(apply, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                           Qt::NoButton, Qt::NoModifier));
        // Nothing sets this event, so the wait lasts its full 200 milliseconds and ends with a
        // timeout.
        HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        bool turned = false;
        EXPECT_EQ(plat::win::waitShowingOnly(never, 200, &turned), static_cast<DWORD>(WAIT_TIMEOUT));
        EXPECT_TRUE(turned);
        CloseHandle(never);
        // Runs what is still queued: a click that had only been held back would arrive now and
        // raise m_applied above 0.
        processPending();
        EXPECT_EQ(dialog.m_applied, 0);
        // The same click outside the wait must count, which shows that the 0 above came from the
        // wait and not from a button that does not work.
        QTest::mouseClick(apply, Qt::LeftButton);
        processPending();
        EXPECT_EQ(dialog.m_applied, 1);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

// Each row acts on a fresh dialog, because the act itself is what ends it. No IDCANCEL is sent at
// the end here: if an act does not close the dialog, DoModal does not return.
TEST_F(PresenterTest, EscapeOkAndTheCloseBoxEndTheDialogAsAPersonWould)
{
    struct Row {
        const char* what;
        std::function<void(PresenterTest&)> act;
        INT_PTR result;
    };
    const Row rows[] = {
        /* 0 */ {"escape in an edit",
                 [](auto& t) { QTest::keyClick(t.template widget<QLineEdit>(IDC_NAME), Qt::Key_Escape); },
                 IDCANCEL},
        /* 1 */
        {"enter in an edit",
         [](auto& t) { QTest::keyClick(t.template widget<QLineEdit>(IDC_NAME), Qt::Key_Return); }, IDOK},
        /* 2 */ {"the close box", [](auto& t) { widgetOf(t.self)->close(); }, IDCANCEL},
        /* 3 */
        {"the OK button",
         [](auto& t) { QTest::mouseClick(t.template widget<QPushButton>(IDOK), Qt::LeftButton); }, IDOK},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The fixture's own dialog is not used. Setting self in the handler is enough for widget
        // and item to look in this one.
        DemoDialog d;
        setModalHandler([&](HWND h) {
            self = h;
            processPending();
            rows[i].act(*this);
            // The close box only queues user::closeWindow, so the pending work has to run before
            // the dialog hears of it.
            processPending();
        });
        EXPECT_EQ(d.DoModal(), rows[i].result) << "row " << i << ": " << rows[i].what;
        // self still holds the window's old handle, and no widget may be registered under it any
        // more.
        EXPECT_EQ(widgetOf(self), nullptr) << "row " << i << ": the widget goes with the window";
    }
}

// The dialog's loop waits inside Qt's event loop; input from other threads and timers still
// wake it.
TEST_F(PresenterTest, ModalLoopInsideQtServesOtherThreadsAndTimers)
{
    // Private messages start at WM_USER, but dialogs use the first values themselves, DM_GETDEFID
    // and DM_SETDEFID, so these lie well above them.
    constexpr UINT WM_STEP = WM_USER + 201;
    constexpr UINT WM_DONE = WM_USER + 202;
    struct Row {
        const char* what;
        bool fromThread;
        // Chooses between PostMessage and SendMessage for the worker; the timer row does not look
        // at it.
        bool post;
    };
    const Row rows[] = {
        /* 0 */ {"another thread's SendMessage", true, false},
        /* 1 */ {"another thread's PostMessage", true, true},
        /* 2 */ {"a timer", false, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        DemoDialog d;
        // No progress position is -1, so a finish that was not reached cannot be taken for a
        // result.
        int shown = -1;
        d.on(WM_STEP, [&](WPARAM pos, LPARAM) {
            d.SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, pos);
            return LRESULT{0};
        });
        // Runs on the dialog's thread, where widgets may be touched. The last step has to be
        // brought over to the progress bar before its value is read, and EndDialog comes after the
        // reading because the widget goes with the window.
        d.on(WM_DONE, [&](WPARAM, LPARAM) {
            processPending();
            shown = qobject_cast<QProgressBar*>(widgetOf(d.GetDlgItem(IDC_PROGRESS)->m_hWnd))->value();
            d.EndDialog(IDOK);
            return LRESULT{0};
        });
        d.on(WM_TIMER, [&](WPARAM, LPARAM) {
            // Stopped first, so that no later tick repeats the steps while the dialog is ending.
            d.KillTimer(7);
            d.SendMessage(WM_STEP, 100);
            d.SendMessage(WM_DONE);
            return LRESULT{0};
        });
        std::thread worker;
        // Returns without ending the dialog, unlike the handlers of most other tests: the loop
        // really has to wait, and only the timer or the worker can bring it to WM_DONE.
        setModalHandler([&](HWND h) {
            if (!rows[i].fromThread) {
                SetTimer(h, 7, 5, nullptr);
                return;
            }
            bool post = rows[i].post;
            // The worker runs on after the handler has returned, so it takes the window and the
            // flag as copies. WM_DONE goes last and by the same way as the steps, so it arrives
            // after them.
            worker = std::thread([h, post] {
                for (WPARAM p : {10, 60, 100})
                    post ? PostMessageW(h, WM_STEP, p, 0) : SendMessageW(h, WM_STEP, p, 0);
                post ? PostMessageW(h, WM_DONE, 0, 0) : SendMessageW(h, WM_DONE, 0, 0);
            });
        });
        EXPECT_EQ(d.DoModal(), IDOK) << "row " << i << ": " << rows[i].what;
        // The timer row starts no worker, hence the test. Destroying a thread that is still
        // joinable would end the program. Joining comes after DoModal, since a sent message is
        // answered only while the dialog's loop runs.
        if (worker.joinable()) worker.join();
        EXPECT_EQ(shown, 100) << "row " << i << ": " << rows[i].what;
    }
}

// Turns to the second page through the tab bar, ticks its box and presses OK. The sheet has to
// follow on the model's side, and the value must reach the store that both pages share.
TEST_F(PresenterTest, PropertySheetTabsAndButtonsWorkThroughQt)
{
    std::map<std::u16string, int> store;
    ValuePage first(store, u"General", 100), second(store, u"Advanced", 101);
    CPropertySheet sheet(u"Settings");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // Gives null when the id has no widget or the widget is not a push button.
    auto button = [](HWND sheetWindow, int id) {
        return qobject_cast<QPushButton*>(widgetOf(GetDlgItem(sheetWindow, id)));
    };
    setModalHandler([&](HWND h) {
        processPending();
        auto* bar = widgetOf(GetDlgItem(h, AFX_IDC_TAB_CONTROL))->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->count(), 2);
        EXPECT_EQ(bar->tabText(1), QStringLiteral("Advanced"));
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
        processPending();
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // Turning the page must show one page's widget and hide the other's, not merely move the
        // index.
        EXPECT_TRUE(widgetOf(second.m_hWnd)->isVisible());
        EXPECT_FALSE(widgetOf(first.m_hWnd)->isVisible());
        ASSERT_NE(button(h, ID_APPLY_NOW), nullptr);
        // Apply is greyed until something on a page changes; ticking the box below is what enables
        // it.
        EXPECT_FALSE(button(h, ID_APPLY_NOW)->isEnabled());
        // Anywhere in the box's rectangle, as on the system, not only on its caption.
        QWidget* flag = widgetOf(GetDlgItem(second.m_hWnd, ValuePage::IDC_FLAG));
        QTest::mouseClick(flag, Qt::LeftButton, Qt::NoModifier,
                          QPoint(flag->width() - 4, flag->height() / 2));
        processPending();
        EXPECT_TRUE(button(h, ID_APPLY_NOW)->isEnabled());
        QTest::mouseClick(button(h, IDOK), Qt::LeftButton);
        processPending();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The key is made of the page's name and the field's. Only OK was pressed, so the value got
    // here without Apply.
    EXPECT_EQ(store[u"Advanced.flag"], BST_CHECKED);
}

// Views made while the frame itself is still being created.
class SplitFrame : public CFrameWnd {
    DECLARE_DYNCREATE(SplitFrame)
public:
    // The frame is as wide as its two panes together, 200 + 400, and as high as each of them.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.cx = 600;
        cs.cy = 400;
        return TRUE;
    }
    // Called while the frame is being created, so the views and their windows exist before the
    // frame does as a finished window. Returning FALSE makes the creation of the frame fail.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* ctx) override
    {
        if (!split.CreateStatic(this, 1, 2)) return FALSE;
        split.CreateView(0, 0, RUNTIME_CLASS(MenuTree), SIZE{200, 400}, ctx);
        split.CreateView(0, 1, RUNTIME_CLASS(PaneView), SIZE{400, 400}, ctx);
        return TRUE;
    }
    CSplitterWnd split;
};
// Together with DECLARE_DYNCREATE this lets the application make the frame from its RUNTIME_CLASS.
IMPLEMENT_DYNCREATE(SplitFrame, CFrameWnd)

TEST_F(PresenterTest, FrameWithSplitterPanesShowsItsViewsAndEndsByItsCloseBox)
{
    // The panes are created from these resources, so they are registered before InitInstance makes
    // the frame.
    testwin::registerPaneResources();
    FrameApp app(RUNTIME_CLASS(SplitFrame));
    installMessageFilter();
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<SplitFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    // The handle is kept apart from the object, because closing a frame window deletes its
    // CFrameWnd and the last checks still need the handle.
    HWND frameWindow = frame->m_hWnd;
    processPending();
    QWidget* top = widgetOf(frameWindow);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->windowTitle(), QStringLiteral("PosUtility"));
    auto* treeView = static_cast<MenuTree*>(frame->split.GetPane(0, 0));
    auto* form = static_cast<PaneView*>(frame->split.GetPane(0, 1));
    auto* tree = qobject_cast<QTreeWidget*>(widgetOf(treeView->m_hWnd));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_TRUE(tree->isVisible());
    // Both panes side by side where the splitter put them.
    RECT r;
    // The pane's screen position is turned into the frame's client coordinates and compared with
    // the widget's place in the top widget, however many parents lie between.
    GetWindowRect(form->m_hWnd, &r);
    POINT at{r.left, r.top};
    ScreenToClient(frameWindow, &at);
    EXPECT_EQ(widgetOf(form->m_hWnd)->mapTo(top, QPoint(0, 0)), QPoint(at.x, at.y));

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(tree->topLevelItem(1)).center());
    QTest::mouseClick(qobject_cast<QPushButton*>(widgetOf(form->GetDlgItem(IDC_BATCH)->m_hWnd)),
                      Qt::LeftButton);
    processPending();
    // Exactly one of each: had the sync of the selected item been sent back as a person's choice,
    // there would be more.
    EXPECT_EQ(treeView->selections, 1);
    EXPECT_EQ(form->clicks, 1);
    // The tree repaints after the change, and its owner's colour for the selected item shows.
    plat::win::pumpUntilIdle();
    processPending();
    EXPECT_EQ(tree->topLevelItem(1)->foreground(0).color(),
              QColor(GetRValue(MenuTree::kSelectedText), GetGValue(MenuTree::kSelectedText),
                     GetBValue(MenuTree::kSelectedText)));
    // An item for which neither the node nor the tree sets a colour gets an empty brush, so the
    // owner's colour must not spill over to it.
    EXPECT_EQ(tree->topLevelItem(0)->foreground(0).style(), Qt::NoBrush);

    top->close();
    // The close event is ignored at first and handed on to the model, so the frame is destroyed
    // only when the pending work runs.
    processPending();
    EXPECT_FALSE(IsWindow(frameWindow));
    EXPECT_EQ(widgetOf(frameWindow), nullptr);
    MSG m;
    // PM_REMOVE also takes WM_QUIT out of the queue, where it would end the message loop of a
    // later test.
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));   // the main window's end quits
}

// With Qt attached but nobody watching, a box must still be answered by the set policy and
// recorded, not shown and waited for. The box is opened inside a running dialog.
TEST_F(PresenterTest, MessageBoxesKeepTheHeadlessPolicyOffscreen)
{
    answerMessageBoxesWith(IDNO);
    // Starts as 0, which is neither IDYES nor IDNO, so the check shows that the box did return an
    // answer.
    int answer = 0;
    run([&](HWND h) {
        answer = AfxMessageBox(u"Apply the settings?", MB_YESNO | MB_ICONQUESTION);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, u"Apply the settings?");
}

// Follows the menu in both directions: the model's items appear as actions, a triggered action
// runs the command, and a tick changed by the program appears in a new bar.
TEST_F(PresenterTest, MenuBarAndStatusBarShowTheModelAndAChosenActionIsTheCommand)
{
    // Set before run, because the menu has to be there when the dialog is created.
    dialog.m_withMenu = true;
    run([&](HWND h) {
        processPending();
        QWidget* top = widgetOf(h);
        ASSERT_NE(top, nullptr);
        auto* bar = top->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->geometry(), QRect(0, 0, top->width(), plat::win::kMenuBarHeight));
        QList<QAction*> heads = bar->actions();
        ASSERT_EQ(heads.size(), 2);
        // The ampersand that marks the access key stays in the action's text.
        EXPECT_EQ(heads[0]->text(), QStringLiteral("&File"));
        QMenu* file = heads[0]->menu();
        ASSERT_NE(file, nullptr);
        QList<QAction*> items = file->actions();
        // The separator counts as an action of the menu too.
        ASSERT_EQ(items.size(), 4);
        EXPECT_TRUE(items[0]->isEnabled());
        EXPECT_FALSE(items[1]->isEnabled());   // Print is greyed
        EXPECT_TRUE(items[2]->isSeparator());
        // The controls lie below the bar.
        EXPECT_EQ(widgetOf(item(IDC_NAME))->geometry().topLeft(), QPoint(75, 11 + plat::win::kMenuBarHeight));
        // The status bar: a label per part at the model's edges.
        QWidget* status = widgetOf(item(IDC_STATUS));
        ASSERT_NE(status, nullptr);
        // QRect's bottom is top + height - 1, so 1 is added to reach the edge shared with the
        // window.
        EXPECT_EQ(status->geometry().bottom() + 1, top->height());
        // Runs pending work on each call, so it can be used again after the command to read the
        // new text.
        auto texts = [&] {
            processPending();
            QStringList out;
            // Asks whether the label would show inside the status bar, whatever the state of the
            // windows around it, and leaves out labels that are hidden.
            for (auto* l : status->findChildren<QLabel*>())
                if (l->isVisibleTo(status)) out << l->text();
            return out;
        };
        EXPECT_EQ(texts(), (QStringList{QStringLiteral("Ready"), QStringLiteral("COM1")}));
        // A person's choice of Apply runs the command; the status text follows.
        items[0]->trigger();
        // The action queues the menu choice on the host, so both the pending work and the messages
        // must run before the command's effect can be seen.
        processPending();
        plat::win::pumpUntilIdle();
        EXPECT_EQ(dialog.m_applied, 1);
        EXPECT_EQ(texts().value(0), QStringLiteral("Settings were applied."));
        // The program's change of a tick shows in the rebuilt menu.
        CheckMenuItem(GetMenu(h), IDM_LOGGING, MF_UNCHECKED);
        processPending();
        // Looked up afresh: the changed tick made sync delete the old bar, so bar, heads, file and
        // items from above point to deleted objects now.
        QMenu* view = top->findChild<QMenuBar*>()->actions().value(1)->menu();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->actions().value(0)->isChecked());
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

// The month calendar: the widget shows the model's first day selected and marks the rest of the
// range; a day the person clicks is the model's one-day selection, told to the parent.
TEST_F(PresenterTest, MonthCalendarShowsTheRangeAndAClickedDayIsPicked)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Calendar", WS_OVERLAPPEDWINDOW, RECT{0, 0, 320, 240}, nullptr, 0));
    std::vector<UINT> told;
    // The parent gets the calendar's notifications. Each notification structure begins with an
    // NMHDR, so the code can be read without knowing the rest.
    window.on(WM_NOTIFY, [&](WPARAM, LPARAM l) {
        told.push_back(reinterpret_cast<NMHDR*>(l)->code);
        return LRESULT{0};
    });
    HWND cal = CreateWindowExW(0, MONTHCAL_CLASSW, u"", WS_CHILD | WS_VISIBLE | MCS_MULTISELECT, 0, 0, 300, 200,
                               window.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(40)), nullptr, nullptr);
    // The limit on the number of selected days is raised before a range is set, as a range longer
    // than the limit is refused. The range below takes three days.
    ASSERT_TRUE(SendMessageW(cal, MCM_SETMAXSELCOUNT, 366, 0));
    window.ShowWindow(SW_SHOW);
    // The fields that are not named stay zero; the calendar needs only the date.
    auto day = [](int y, int m, int d) {
        SYSTEMTIME t{};
        t.wYear = static_cast<WORD>(y);
        t.wMonth = static_cast<WORD>(m);
        t.wDay = static_cast<WORD>(d);
        return t;
    };
    const SYSTEMTIME range[2] = {day(2026, 3, 14), day(2026, 3, 16)};
    ASSERT_TRUE(SendMessageW(cal, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range)));
    processPending();
    auto* widget = qobject_cast<QCalendarWidget*>(widgetOf(cal));
    ASSERT_NE(widget, nullptr);
    // The widget can select just one day, so it takes the first of the range; the rest is shown by
    // the format of its days.
    EXPECT_EQ(widget->selectedDate(), QDate(2026, 3, 14));
    const QBrush marked = widget->palette().highlight();
    EXPECT_EQ(widget->dateTextFormat(QDate(2026, 3, 16)).background(), marked);
    // The 17th is the first day after the range, so this catches a marking that runs one day too
    // far.
    EXPECT_NE(widget->dateTextFormat(QDate(2026, 3, 17)).background(), marked);
    // A person's click on the 20th.
    Q_EMIT widget->clicked(QDate(2026, 3, 20));
    processPending();
    // Filled with the first and the last selected day; for a single day both are the same, here
    // the 20th.
    SYSTEMTIME now[2] = {};
    ASSERT_TRUE(SendMessageW(cal, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(now)));
    EXPECT_EQ(now[0].wDay, 20);
    EXPECT_EQ(now[1].wDay, 20);
    // Searched for rather than compared with the whole list, as the parent may be told other
    // things as well.
    EXPECT_NE(std::find(told.begin(), told.end(), MCN_SELECT), told.end());
    EXPECT_EQ(widget->selectedDate(), QDate(2026, 3, 20));
    EXPECT_NE(widget->dateTextFormat(QDate(2026, 3, 16)).background(), marked) << "the old range is no longer marked";
    window.DestroyWindow();
}

}   // namespace
