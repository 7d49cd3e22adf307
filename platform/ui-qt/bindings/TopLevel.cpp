// A top-level window: its caption, dialog font, menu bar, close box, dropped files and resizing.
#include <QAction>
#include <QDropEvent>
#include <QEvent>
#include <QFont>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QResizeEvent>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"
#include "platform/ui-qt/bindings/SurfaceWidget.h"

namespace plat::uiqt::detail {

namespace {

// The menu bar of a top-level window: rebuilt from the model when its items change; a chosen item
// is chosen again on the model.
class MenuBarView {
public:
    MenuBarView(Host& host, HWND h, QWidget* window) : m_host(host), m_hwnd(h), m_window(window) {}
    // The whole menu is turned into one text by describe and compared with the text of the last
    // build, so the bar is rebuilt only when an id, a flag, a caption or the nesting has changed.
    // A window without a menu gives the empty text, which is also the initial m_signature, and
    // returns at once.
    void sync()
    {
        HMENU bar = GetMenu(m_hwnd);
        QString signature = bar ? describe(bar, 0) : QString();
        if (signature == m_signature) return;
        m_signature = signature;
        // The bar owns its menus and actions, so they and their connections go with it. fill adds
        // the top level to m_bar, so the new bar must be in place before fill runs.
        delete m_bar;
        m_bar = nullptr;
        if (!bar) return;
        m_bar = new QMenuBar(m_window);
        m_bar->setNativeMenuBar(false);
        fill(bar, nullptr, 0);
        m_bar->setGeometry(0, 0, m_window->width(), plat::win::kMenuBarHeight);
        m_bar->show();
    }
    void resize(int width)
    {
        if (m_bar) m_bar->setGeometry(0, 0, width, plat::win::kMenuBarHeight);
    }

private:
    // An item with id 7, flags 0 and text Open gives 7:0:Open[] and a popup's own items stand
    // between its brackets, so moving an item into another popup changes the text too.
    static QString describe(HMENU menu, int depth)
    {
        QString out;
        // Keeps a popup that contains itself from recursing without end. fill has the same limit,
        // so the signature covers the levels that get built, depths 0 to 16.
        if (depth > 16) return out;
        for (const auto& i : plat::win::menuContents(menu).items) {
            out += QStringLiteral("%1:%2:%3[").arg(i.id).arg(i.flags).arg(toQt(i.text));
            if (i.popup) out += describe(i.popup, depth + 1);
            out += QLatin1Char(']');
        }
        return out;
    }
    // A null into means the bar itself, where separators are dropped; deeper levels pass the QMenu
    // they fill.
    void fill(HMENU menu, QMenu* into, int depth)
    {
        if (depth > 16) return;
        for (const auto& i : plat::win::menuContents(menu).items) {
            if (i.flags & MF_SEPARATOR) {
                if (into) into->addSeparator();
                continue;
            }
            QString text = toQt(i.text);
            // A tab parts the caption from its shortcut text.
            QString shortcut;
            // "&Save\tCtrl+S" becomes the caption "&Save" and the shortcut "Ctrl+S"; without a tab
            // the whole text is the caption.
            if (int tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
                shortcut = text.mid(tab + 1);
                text = text.left(tab);
            }
            const bool enabled = !(i.flags & (MF_GRAYED | MF_DISABLED));
            if (i.popup) {
                QMenu* sub = into ? into->addMenu(text) : m_bar->addMenu(text);
                sub->setEnabled(enabled);
                fill(i.popup, sub, depth + 1);
                continue;
            }
            QAction* a = into ? into->addAction(text) : m_bar->addAction(text);
            if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
            a->setEnabled(enabled);
            // The tick is one of the flags in the signature, so a changed tick makes the next sync
            // rebuild the bar.
            if (i.flags & MF_CHECKED) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            // Copies, so the handler holds no pointer to this view. The action is the connection's
            // context: deleting the bar ends the connection.
            HWND self = m_hwnd;
            UINT id = i.id;
            Host* host = &m_host;
            QObject::connect(a, &QAction::triggered, a, [host, self, id] {
                host->later([self, id] { user::chooseMenuItem(self, id); });
            });
        }
    }

    Host& m_host;
    HWND m_hwnd;
    QWidget* m_window;
    // The window owns the bar as its child; should it delete the bar first, this pointer turns
    // null and resize leaves it alone.
    QPointer<QMenuBar> m_bar;
    QString m_signature;
};

// State flows to the widget in syncContent; closing, dropping and resizing flow back through the
// event hook, which hands calls to m_host.later with the HWND copied, not this.
class TopLevelBinding final : public Binding {
public:
    TopLevelBinding(Host& host, HWND h, ControlKind kind) : Binding(host, h, kind)
    {
        auto* w = new SurfaceWidget(host, h, false, nullptr);
        w->setWindowFlag(Qt::Window);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        new EventHook(w, [this](QObject*, QEvent* e) {
            if (e->type() == QEvent::Close) {
                // The close box asks the model; the window goes when the program destroys it.
                e->ignore();
                HWND self = m_hwnd;
                m_host.later([self] { user::closeWindow(self); });
                return true;
            }
            if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
                // Local files only, to a window that takes them.
                auto* d = static_cast<QDropEvent*>(e);
                // Enter and move events both derive from QDropEvent, so one cast fits both. A URL
                // of any sort is enough here; the drop picks out the local ones.
                if (d->mimeData()->hasUrls() && plat::ui::dropTarget(m_hwnd)) d->acceptProposedAction();
                return true;
            }
            if (e->type() == QEvent::Drop) {
                auto* d = static_cast<QDropEvent*>(e);
                std::vector<std::u16string> files;
                for (const QUrl& u : d->mimeData()->urls())
                    if (u.isLocalFile()) files.push_back(fromQt(u.toLocalFile()));
                const QPoint at = d->position().toPoint();
                // The widget includes the menu bar, the model's point does not: a drop at (40, 60)
                // becomes (40, 60 - kMenuBarHeight) with a menu and stays (40, 60) without one.
                POINT p{at.x(), at.y() - (GetMenu(m_hwnd) ? plat::win::kMenuBarHeight : 0)};
                d->acceptProposedAction();
                HWND self = m_hwnd;
                if (!files.empty()) m_host.later([self, files, p] { user::dropFiles(self, files, p); });
                return true;
            }
            if (e->type() == QEvent::Resize) m_menus->resize(static_cast<QResizeEvent*>(e)->size().width());
            // Spontaneous events come from the window system. Resizes made by Qt calls are not, so
            // sizes set by the program are not sent back to it.
            if (e->type() == QEvent::Resize && e->spontaneous()) {
                QSize s = static_cast<QResizeEvent*>(e)->size();
                RECT r;
                GetWindowRect(m_hwnd, &r);
                if (s.width() != r.right - r.left || s.height() != r.bottom - r.top) {
                    HWND self = m_hwnd;
                    // The position is read again when the call runs, as the window may have moved
                    // by then; if it is gone, GetWindowRect fails and nothing is moved.
                    m_host.later([self, s] {
                        RECT now;
                        if (GetWindowRect(self, &now))
                            MoveWindow(self, now.left, now.top, s.width(), s.height(), TRUE);
                    });
                }
            }
            return false;
        });
        forwardDialogKeys(host, h, w);
        m_widget = w;
        // The hook's Resize branch uses m_menus, so this must exist before a resize event reaches
        // the window.
        m_menus = std::make_unique<MenuBarView>(host, h, w);
    }
    bool showsSurface() const override { return m_kind == ControlKind::Custom; }
    void syncContent() override
    {
        m_widget->setWindowTitle(textOf(m_hwnd));
        // DragAcceptFiles sets this style bit. Qt sends no drag events to a widget that does not
        // accept drops, so the hook's drag branches depend on it.
        m_widget->setAcceptDrops(static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES);
        m_menus->sync();
        // The dialog font of the template; its base units laid the controls out.
        int points = 8;
        QString family = QStringLiteral("DejaVu Sans");
        // The window object lives on its own thread: only this thread's are asked.
        CWnd* wnd = plat::win::windowThread(m_hwnd) == GetCurrentThreadId()
            ? static_cast<CWnd*>(plat::win::windowObject(m_hwnd))
            : nullptr;
        // Windows that are not a CDialog, and dialogs without a template, keep 8 points and DejaVu
        // Sans.
        if (wnd)
            if (auto* dlg = dynamic_cast<CDialog*>(wnd))
                if (const auto* t = dlg->dialogTemplate()) {
                    points = t->pointSize > 0 ? t->pointSize : 8;
                    QString name = toQt(t->fontName);
                    if (!name.startsWith(QStringLiteral("MS ")) && !name.isEmpty()) family = name;
                }
        // The faces here are wider than the one the templates were laid out for: a size that keeps
        // a caption inside the box its dialog units give.
        int pixels = std::max(6, static_cast<int>(plat::ui::dialogBaseUnits(points).cy) * 10 / 13);
        // A base unit height of 13 gives 13 * 10 / 13 = 10 pixels, 16 gives 12, and 6 is the
        // floor.
        QFont f(family);
        f.setPixelSize(pixels);
        // Setting a font passes a change on to the child widgets, so an unchanged one is not set
        // again.
        if (m_widget->font() != f) m_widget->setFont(f);
        m_widget->update();
    }

private:
    std::unique_ptr<MenuBarView> m_menus;
};

}   // namespace

std::unique_ptr<Binding> makeTopLevelBinding(Host& host, HWND h, ControlKind kind)
{
    return std::make_unique<TopLevelBinding>(host, h, kind);
}

}   // namespace plat::uiqt::detail
