/*
 * Connects the window model to Qt: the environment decides whether windows go to a screen, to an
 * offscreen platform or nowhere, and message boxes and file dialogs are routed to match. Attaching
 * starts Qt if needed, makes the presenter for the calling thread, installs the handlers and hands
 * over existing windows; detaching takes the hooks out before the presenter goes. Both work on one
 * static State, which the handlers read too. A dialog for a person is shown without blocking in
 * Qt: the thread's own modal loop runs until a signal handler records the result and wakes it.
 */
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "platform/ui-qt/Presenter.h"
#include "platform/ui-qt/RuntimeFolder.h"
#include "platform/ui-qt/UiQt.h"

#include "platform/base/Path.h"
#include "platform/base/Thread.h"
#include "platform/ui/MessageBox.h"

#include <cstdlib>
#include <memory>

namespace plat::uiqt {

using detail::fromQt;
using detail::toQt;

const char* modeName(Mode mode)
{
    switch (mode) {
    case Mode::Headless: return "headless";
    case Mode::Offscreen: return "offscreen";
    case Mode::Screen: return "screen";
    }
    return "?";
}

namespace {

// Unset and empty read the same. The value is copied, so a later change to the environment does
// not touch it.
std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

struct State {
    // A program that never detached: the windows it leaves must not call a presenter that is gone.
    ~State()
    {
        if (attached && !asksPerson) plat::ui::reportMessageBoxesTo(nullptr);
        if (!presenter) return;
        plat::ui::setPresentation(nullptr);
        plat::win::setEventPump(nullptr, 0);
    }
    Mode mode = Mode::Headless;
    bool attached = false;
    // True only when attach made the QApplication; one the program already had is left running by
    // detach.
    bool ownsApp = false;
    // Tells which set of handlers attach installed, and so which set has to be taken back.
    bool asksPerson = false;
    // Members are destroyed in reverse order, so the presenter goes before the application that
    // its widgets need. Keep these two in this order.
    std::unique_ptr<QApplication> app;
    std::unique_ptr<detail::Presenter> presenter;
};
State& state()
{
    static State s;
    return s;
}

// Also false while there is no presenter: before attach, after detach and in headless mode.
// Callers that touch widgets check this first, because Qt allows widgets only on its own GUI
// thread.
bool onPresenterThread()
{
    auto& s = state();
    return s.presenter && GetCurrentThreadId() == s.presenter->thread();
}

// Runs until done() while the thread's messages and Qt's events go on, as a modal box does.
void runUntil(const std::function<bool()>& done)
{
    plat::win::runModalLoop([&] { return !done(); });
}

// WM_NULL asks for nothing; posting it makes a waiting message loop return and test its end
// condition again.
void wakeLoop() { PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0); }

const char16_t* buttonText(int id)
{
    switch (id) {
    case IDOK: return u"OK";
    case IDCANCEL: return u"Cancel";
    case IDABORT: return u"&Abort";
    case IDRETRY: return u"&Retry";
    case IDIGNORE: return u"&Ignore";
    case IDYES: return u"&Yes";
    case IDNO: return u"&No";
    case IDTRYAGAIN: return u"&Try Again";
    case IDCONTINUE: return u"&Continue";
    }
    return u"?";
}

// The caption, text, icon and buttons of a box; the buttons with their answers.
std::vector<std::pair<QAbstractButton*, int>> dressBox(QMessageBox& m, const plat::ui::MessageBoxRecord& box)
{
    const int fallback = plat::ui::defaultAnswer(box.type);
    m.setWindowTitle(toQt(box.caption));
    m.setText(toQt(box.text));
    switch (box.type & MB_ICONMASK) {
    case MB_ICONERROR: m.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: m.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: m.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: m.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int id : plat::ui::buttonsOf(box.type)) {
        // Qt lets Escape press the button with the reject role when there is just one, so Escape
        // in an OK/Cancel box answers Cancel.
        auto* b =
            m.addButton(toQt(buttonText(id)),
                        id == IDCANCEL || id == IDNO ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        // A button added by its text has no standard code of its own, so this pair is what leads
        // from a click back to the answer.
        buttons.emplace_back(b, id);
        if (id == fallback) m.setDefaultButton(static_cast<QPushButton*>(b));
    }
    return buttons;
}

int askPerson(const plat::ui::MessageBoxRecord& box)
{
    const int fallback = plat::ui::defaultAnswer(box.type);
    if (!onPresenterThread()) return fallback;
    // The owner may be a control inside a window, so the box is parented to the widget of its
    // top-level window.
    QWidget* owner = box.owner ? widgetOf(GetAncestor(box.owner, GA_ROOT)) : nullptr;
    QMessageBox m(owner);
    const auto buttons = dressBox(m, box);
    // 0 stands for no answer yet; the button ids start at 1 (IDOK).
    int answer = 0;
    QObject::connect(&m, &QMessageBox::buttonClicked, &m, [&](QAbstractButton* b) {
        for (auto& [button, id] : buttons)
            if (button == b) answer = id;
        wakeLoop();
    });
    QObject::connect(&m, &QDialog::finished, &m, [&](int) {
        // A click has already set the answer and keeps it. Closed in another way, a box with one
        // button answers IDOK, any other IDCANCEL.
        if (!answer) answer = plat::ui::buttonsOf(box.type).size() == 1 ? IDOK : IDCANCEL;
        wakeLoop();
    });
    m.setWindowModality(Qt::ApplicationModal);
    m.show();
    // The visibility test ends the loop even if the box is hidden without a signal; the default
    // answer is then returned.
    runUntil([&] { return answer != 0 || !m.isVisible(); });
    return answer ? answer : fallback;
}

// Where nobody answers the boxes, what they say goes to standard error, and into a picture when
// pictures are taken. The box is drawn without being shown, so nothing else on screen changes.
void reportUnseenBox(const plat::ui::MessageBoxRecord& box)
{
    plat::ui::reportMessageBoxToStandardError(box);
    // The text above is written from whichever thread raised the box; the picture needs widgets
    // and so the presenter's thread.
    if (!onPresenterThread() || !state().presenter->takesPictures()) return;
    QMessageBox m;
    dressBox(m, box);
    // The box is never shown, so it has to be given its size here before it is drawn.
    m.adjustSize();
    state().presenter->savePicture(m.grab().toImage(), box.caption);
}

// "Text files (*.txt)|*.txt|All (*.*)|*.*||" as Qt's ";;" list.
QString qtFilter(const std::u16string& filter)
{
    // The example splits into two name and pattern pairs and two empty parts; the loop stops at
    // the empty name and gives "Text files (*.txt) (*.txt);;All (*.*) (*.*)". Inside a pattern ';'
    // becomes a space, as Qt expects: "*.bmp;*.jpg" turns into "*.bmp *.jpg".
    QStringList parts = toQt(filter).split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

// Sets a file dialog up as asked. In the machine-drive view it opens in the folder the drive path
// names (the root when that is missing), keeps to the machine root and says which drive path it
// shows.
void dressFileDialog(QFileDialog& d, const plat::ui::FileDialogRequest& r)
{
    d.setWindowTitle(toQt(r.title.empty() ? (r.folder ? u"Browse For Folder" : r.open ? u"Open" : u"Save As") : r.title));
    if (!r.filter.empty()) {
        d.setNameFilter(qtFilter(r.filter));
        const QStringList filters = d.nameFilters();
        // The caller's index counts from 1, Qt's list from 0. An index out of range leaves Qt's
        // own choice.
        if (r.filterIndex && *r.filterIndex >= 1 && *r.filterIndex <= filters.size())
            d.selectNameFilter(filters[*r.filterIndex - 1]);
    }
    d.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    d.setFileMode(r.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (r.folder) {
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        d.setOption(QFileDialog::DontUseNativeDialog);
    }
    if (!r.defaultExtension.empty()) d.setDefaultSuffix(toQt(r.defaultExtension));
    if (!r.machineDrive) {
        if (!r.initialFolder.empty()) d.setDirectory(toQt(r.initialFolder));
        if (!r.fileName.empty()) d.selectFile(toQt(r.fileName));
        return;
    }
    // The side bar, the label and the child widgets changed below belong to Qt's own dialog; a
    // native one would not have them.
    d.setOption(QFileDialog::DontUseNativeDialog);
    const QString root = QString::fromStdString(plat::machineRoot());
    std::string start = plat::ui::machinePathOfDrive(r.initialFolder).value_or(plat::machineRoot());
    if (!plat::directoryExists(start)) start = plat::machineRoot();
    d.setSidebarUrls({QUrl::fromLocalFile(root)});
    // The root is captured by value because this runs on later folder changes, after
    // dressFileDialog has returned. A folder without a drive path sends the dialog back to the
    // root.
    auto showDrive = [&d, root](const QString& folder) {
        const auto drive = plat::ui::drivePathOfMachine(folder.toStdString());
        if (!drive) {
            d.setDirectory(root);
            return;
        }
        d.setLabelText(QFileDialog::LookIn, toQt(*drive));
    };
    QObject::connect(&d, &QFileDialog::directoryEntered, &d, showDrive);
    d.setDirectory(QString::fromStdString(start));
    // Called directly so that the first folder gets its label without waiting for a
    // directoryEntered signal.
    showDrive(QString::fromStdString(start));
    // The folder shows as its drive path only: the list of host folders goes, and the one place of
    // the side bar, the machine root, is named C:.
    if (auto* lookIn = d.findChild<QComboBox*>(QStringLiteral("lookInCombo"))) lookIn->hide();
    // Found by the object name Qt gives it; if there is no such child, the renaming is skipped and
    // the dialog still works.
    if (auto* places = d.findChild<QListView*>(QStringLiteral("sidebar")))
        if (QAbstractItemModel* m = places->model(); m && m->rowCount() > 0)
            m->setData(m->index(0, 0), QStringLiteral("C:"), Qt::DisplayRole);
    if (!r.fileName.empty()) d.selectFile(toQt(r.fileName));
}

std::optional<std::u16string> askFile(const plat::ui::FileDialogRequest& r)
{
    if (!onPresenterThread()) return std::nullopt;
    QFileDialog d;
    dressFileDialog(d, r);
    bool done = false;
    QObject::connect(&d, &QDialog::finished, &d, [&](int) {
        done = true;
        wakeLoop();
    });
    d.setWindowModality(Qt::ApplicationModal);
    d.show();
    runUntil([&] { return done || !d.isVisible(); });
    if (d.result() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    if (r.filterIndex) {
        // Hands the chosen filter back counted from 1. With no filters the search gives -1 and the
        // caller's value stays.
        const qsizetype chosen = d.nameFilters().indexOf(d.selectedNameFilter());
        if (chosen >= 0) *r.filterIndex = static_cast<int>(chosen) + 1;
    }
    return fromQt(d.selectedFiles().front());
}

// A file dialog nobody is there to answer: pictured as it would show, then cancelled.
std::optional<std::u16string> pictureUnseenFile(const plat::ui::FileDialogRequest& r)
{
    if (!onPresenterThread() || !state().presenter->takesPictures()) return std::nullopt;
    QFileDialog d;
    dressFileDialog(d, r);
    d.resize(640, 400);
    d.show();
    // Delivers the waiting show and layout events, so the picture has the dialog laid out.
    QApplication::processEvents();
    state().presenter->savePicture(d.grab().toImage(), fromQt(d.windowTitle()));
    d.hide();
    return std::nullopt;
}

}   // namespace

Environment currentEnvironment()
{
    return Environment{env("DISPLAY"), env("WAYLAND_DISPLAY"), env("QT_QPA_PLATFORM"), env("POSSUITE_UI"),
                       env("POSSUITE_SCREENSHOT_DIR")};
}

// The first rule that matches wins: POSSUITE_UI, then the Qt platform, then a display, then a
// screenshot folder. An unknown POSSUITE_UI value falls through to the later rules. "screen"
// without a display gives Offscreen, as does a platform such as "xcb".
Mode chooseMode(const Environment& e)
{
    const bool display = !e.display.empty() || !e.waylandDisplay.empty();
    const Mode onScreen = display ? Mode::Screen : Mode::Offscreen;
    if (e.ui == "headless") return Mode::Headless;
    if (e.ui == "offscreen") return Mode::Offscreen;
    if (e.ui == "screen") return onScreen;
    if (e.qpaPlatform == "offscreen" || e.qpaPlatform == "minimal") return Mode::Offscreen;
    if (!e.qpaPlatform.empty()) return onScreen;
    if (display) return Mode::Screen;
    if (!e.screenshotDir.empty()) return Mode::Offscreen;
    return Mode::Headless;
}

bool showsToNobody(const Environment& e) { return chooseMode(e) == Mode::Offscreen && e.screenshotDir.empty(); }

Mode attach(int& argc, char** argv)
{
    auto& s = state();
    // A second call changes nothing and does not read the environment again.
    if (s.attached) return s.mode;
    const Environment e = currentEnvironment();
    s.attached = true;
    s.mode = chooseMode(e);
    if (s.mode == Mode::Headless) {
        plat::ui::reportMessageBoxesTo(plat::ui::reportMessageBoxToStandardError);
        return s.mode;
    }
    // Without a display only the offscreen platform can start; another would end the program.
    if (s.mode == Mode::Offscreen && e.qpaPlatform != "offscreen" && e.qpaPlatform != "minimal")
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) {
        // Qt complains on every start without a runtime folder; a session without one gets ours.
        detail::ensureRuntimeFolder();
        // QApplication keeps references to argc and argv, so the caller's variables must outlive
        // it.
        s.app = std::make_unique<QApplication>(argc, argv);
        s.ownsApp = true;
    }
    const bool quitAfterShot = env("POSSUITE_QUIT_AFTER_SHOT") == "1";
    s.presenter = std::make_unique<detail::Presenter>(GetCurrentThreadId(), e.screenshotDir, quitAfterShot);
    s.presenter->setOpensBranches(env("POSSUITE_OPEN_BRANCHES") == "1");
    s.asksPerson = s.mode == Mode::Screen && !quitAfterShot;
    if (s.mode == Mode::Screen)
        if (QScreen* screen = QGuiApplication::primaryScreen())
            plat::win::setScreenSize(screen->geometry().width(), screen->geometry().height());
    // A person is there to answer, unless the run is one that ends by itself.
    if (s.asksPerson) {
        plat::ui::answerMessageBoxesBy(askPerson);
        plat::ui::answerFileDialogsBy(askFile);
    } else {
        plat::ui::reportMessageBoxesTo(reportUnseenBox);
        if (s.presenter->takesPictures()) plat::ui::answerFileDialogsBy(pictureUnseenFile);
    }
    // The hooks go in before adoptExisting, so windows made from here on are reported and the
    // older ones are picked up by that call.
    plat::win::setEventPump(s.presenter.get(), GetCurrentThreadId());
    plat::ui::setPresentation(s.presenter.get());
    s.presenter->adoptExisting();
    return s.mode;
}

void detach()
{
    auto& s = state();
    if (!s.attached) return;
    // Covers headless mode too, where there is no presenter but a report handler was set. The
    // conditions here mirror those in attach.
    if (!s.asksPerson) {
        plat::ui::reportMessageBoxesTo(nullptr);
        if (s.presenter && s.presenter->takesPictures()) plat::ui::answerFileDialogsBy(nullptr);
    }
    if (s.presenter) {
        plat::ui::setPresentation(nullptr);
        plat::win::setEventPump(nullptr, 0);
        if (s.asksPerson) {
            plat::ui::answerMessageBoxesByDefault();
            plat::ui::answerFileDialogsBy(nullptr);
        }
        // The presenter goes after its hooks are out and before the application, since widgets
        // must not outlive QApplication.
        s.presenter.reset();
    }
    if (s.ownsApp) s.app.reset();
    s.ownsApp = false;
    s.asksPerson = false;
    s.attached = false;
    s.mode = Mode::Headless;
}

// Headless before attach and again after detach.
Mode mode() { return state().mode; }

QWidget* widgetOf(HWND hwnd)
{
    auto& s = state();
    return s.presenter ? s.presenter->widgetOf(hwnd) : nullptr;
}

void processPending()
{
    // Does nothing on other threads or without a presenter.
    if (onPresenterThread()) state().presenter->processPending();
}

// The count lives in the presenter, so read it before detach; afterwards it is 0.
int screenshotsSaved()
{
    auto& s = state();
    return s.presenter ? s.presenter->screenshotsSaved() : 0;
}

}   // namespace plat::uiqt
