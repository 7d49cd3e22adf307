// The mapping of each control kind to a widget. Every sync runs with the widget's signals blocked,
// so that any signal a binding hears comes from the person; what the person did is then done again
// on the model through plat::ui::user, and the widget shows the model's answer at the next sync.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui-qt/Bindings.h"

#include "platform/base/Thread.h"
#include "platform/gdi/Image.h"
#include "platform/ui/Afx.h"
#include "platform/ui/ImageList.h"

#include <optional>

namespace plat::uiqt::detail {

using plat::ui::ControlKind;
namespace user = plat::ui::user;

QString toQt(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string fromQt(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

QString withoutMnemonics(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

namespace {

QColor colourOf(COLORREF c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

}   // namespace

QImage Host::surfaceImage(HWND hwnd) { return imageOfBitmap(plat::ui::paintSurface(hwnd)); }

// A picture of an image list, its mask colour transparent.
QImage imageOfPicture(const plat::gdi::Dib& dib, COLORREF mask)
{
    QImage img(dib.width, dib.height, QImage::Format_ARGB32);
    for (int y = 0; y < dib.height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < dib.width; ++x) {
            const COLORREF c = dib.pixel(x, y) & 0xFFFFFFu;
            out[x] = mask != CLR_NONE && c == (mask & 0xFFFFFFu)
                ? qRgba(0, 0, 0, 0)
                : qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                       static_cast<int>((c >> 16) & 0xFF));
        }
    }
    return img;
}

QImage imageOfBitmap(HBITMAP bitmap)
{
    plat::gdi::BitmapView v;
    if (!bitmap || !plat::gdi::viewBitmap(bitmap, &v) || v.width <= 0 || v.height <= 0) return {};
    QImage img(v.width, v.height, QImage::Format_RGB32);
    if (v.bitCount == 32 && v.bits) {
        for (int y = 0; y < v.height; ++y) {
            const BYTE* row = v.bits + v.stride * static_cast<std::size_t>(v.topDown ? y : v.height - 1 - y);
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < v.width; ++x) out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        }
        return img;
    }
    auto dib = plat::gdi::toDib(bitmap);
    if (!dib) return {};
    for (int y = 0; y < dib->height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < dib->width; ++x) {
            COLORREF c = dib->pixel(x, y);
            out[x] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                          static_cast<int>((c >> 16) & 0xFF));
        }
    }
    return img;
}

Binding::~Binding()
{
    if (m_widget) delete m_widget.data();
}

namespace {

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
QString textOf(HWND h) { return toQt(plat::win::windowText(h)); }

// An event filter as a function.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<bool(QObject*, QEvent*)> fn)
        : QObject(watched), m_fn(std::move(fn))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override { return m_fn(watched, e); }

private:
    std::function<bool(QObject*, QEvent*)> m_fn;
};

struct KeyStroke {
    UINT vk = 0;
    char16_t ch = 0;
    UINT modifier = 0;
};

// A key as the headless controls take it: virtual key, character, held modifier.
std::optional<KeyStroke> strokeOf(const QKeyEvent* e)
{
    struct Named {
        int key;
        UINT vk;
        char16_t ch;
    };
    static const Named named[] = {
        {Qt::Key_Backspace, VK_BACK, 8},   {Qt::Key_Tab, VK_TAB, u'\t'},
        {Qt::Key_Backtab, VK_TAB, u'\t'},  {Qt::Key_Return, VK_RETURN, u'\r'},
        {Qt::Key_Enter, VK_RETURN, u'\r'}, {Qt::Key_Escape, VK_ESCAPE, 27},
        {Qt::Key_Delete, VK_DELETE, 0},    {Qt::Key_Left, VK_LEFT, 0},
        {Qt::Key_Right, VK_RIGHT, 0},      {Qt::Key_Up, VK_UP, 0},
        {Qt::Key_Down, VK_DOWN, 0},        {Qt::Key_Home, VK_HOME, 0},
        {Qt::Key_End, VK_END, 0},          {Qt::Key_PageUp, VK_PRIOR, 0},
        {Qt::Key_PageDown, VK_NEXT, 0},    {Qt::Key_Insert, VK_INSERT, 0},
    };
    const int key = e->key();
    KeyStroke s;
    if (e->modifiers() & Qt::ShiftModifier) s.modifier = VK_SHIFT;
    for (const auto& n : named)
        if (n.key == key) {
            s.vk = n.vk;
            s.ch = n.ch;
            if (key == Qt::Key_Backtab) s.modifier = VK_SHIFT;
            return s;
        }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        s.vk = static_cast<UINT>('A' + (key - Qt::Key_A));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        s.vk = static_cast<UINT>('0' + (key - Qt::Key_0));
    else if (key == Qt::Key_Space)
        s.vk = VK_SPACE;
    if ((e->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        s.ch = static_cast<char16_t>(1 + (key - Qt::Key_A));
        s.modifier = VK_CONTROL;
        return s;
    }
    if (!e->text().isEmpty() && e->text()[0].unicode() >= 0x20) s.ch = e->text()[0].unicode();
    if (s.vk == 0 && s.ch == 0) return std::nullopt;
    return s;
}

// Enter and Escape on any control go to the model, which gives them to the dialog.
void forwardDialogKeys(Host& host, HWND h, QWidget* w)
{
    new EventHook(w, [&host, h](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Escape)
            return false;
        auto s = strokeOf(k);
        host.later([h, s] { user::pressKey(h, s->vk, s->ch, s->modifier); });
        return true;
    });
}

class PlainBinding final : public Binding {
public:
    PlainBinding(Host& host, HWND h, ControlKind kind, QWidget* parent) : Binding(host, h, kind)
    {
        auto* f = new QFrame(parent);
        if (kind == ControlKind::Animation) f->setFrameStyle(QFrame::NoFrame);
        m_widget = f;
    }
};

// A window that shows the bitmap its owner painted; clicks go back as mouse messages (or as a
// button click for an owner-drawn button).
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(Host& host, HWND h, bool isButton, QWidget* parent)
        : QWidget(parent), m_host(host), m_hwnd(h), m_button(isButton)
    {}
    QSize sizeHint() const override { return size(); }
    // Moves of the pointer go back too (WM_MOUSEMOVE), and leaving the window as a move to a point
    // outside it, which is what a window that holds the capture is told.
    void trackMoves() { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QImage img = m_host.surfaceImage(m_hwnd);
        if (img.isNull())
            p.fillRect(rect(), palette().window());
        else
            p.drawImage(0, 0, img);
    }
    void mousePressEvent(QMouseEvent* e) override { mouse(e, true); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e, false); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!hasMouseTracking()) return;
        const QPoint at = e->position().toPoint();
        move((e->buttons() & Qt::LeftButton) ? 0x0001 : 0, at.x(), at.y());
    }
    void leaveEvent(QEvent*) override
    {
        if (hasMouseTracking()) move(0, -1, -1);
    }

private:
    void move(WPARAM keys, int x, int y)
    {
        HWND h = m_hwnd;
        const LPARAM lp = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
        m_host.later([h, keys, lp] { PostMessageW(h, WM_MOUSEMOVE, keys, lp); });
    }
    void mouse(QMouseEvent* e, bool down)
    {
        HWND h = m_hwnd;
        if (m_button) {
            if (!down && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
                m_host.later([h] { user::click(h); });
            return;
        }
        UINT msg = 0;
        WPARAM keys = 0;
        if (e->button() == Qt::LeftButton) {
            msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            keys = down ? 0x0001 : 0;
        } else if (e->button() == Qt::RightButton) {
            msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            keys = down ? 0x0002 : 0;
        }
        if (!msg) return;
        QPoint at = e->position().toPoint();
        LPARAM lp = MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y()));
        m_host.later([h, msg, keys, lp] { PostMessageW(h, msg, keys, lp); });
    }

    Host& m_host;
    HWND m_hwnd;
    bool m_button;
};

class SurfaceBinding final : public Binding {
public:
    SurfaceBinding(Host& host, HWND h, ControlKind kind, bool isButton, QWidget* parent)
        : Binding(host, h, kind)
    {
        m_widget = new SurfaceWidget(host, h, isButton, parent);
    }
    bool showsSurface() const override { return true; }
    void syncContent() override
    {
        m_widget->update();
        syncBar(SB_HORZ);
        syncBar(SB_VERT);
    }

private:
    // The window's own scroll bars at its right and bottom edges, over its children.
    void syncBar(int bar)
    {
        const plat::ui::ScrollBarState* s = plat::ui::scrollBarState(m_hwnd, bar);
        QPointer<QScrollBar>& q = m_bars[bar];
        if (!s || !s->shown()) {
            if (q) q->hide();
            return;
        }
        if (!q) {
            q = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, m_widget);
            HWND self = m_hwnd;
            QObject::connect(q.data(), &QScrollBar::valueChanged, q.data(), [this, self, bar](int v) {
                m_host.later([self, bar, v] { user::scrollWindow(self, bar, SB_THUMBPOSITION, v); });
            });
        }
        const QSignalBlocker quiet(q.data());
        q->setRange(s->min, std::max(s->min, s->max - std::max(0, static_cast<int>(s->page) - 1)));
        q->setPageStep(static_cast<int>(s->page));
        q->setValue(s->pos);
        const int thick = q->sizeHint().width() > 0 && bar == SB_VERT ? q->sizeHint().width() : 16;
        const int w = m_widget->width(), h = m_widget->height();
        if (bar == SB_VERT)
            q->setGeometry(w - thick, 0, thick, h - (m_bars[SB_HORZ] && m_bars[SB_HORZ]->isVisible() ? 16 : 0));
        else
            q->setGeometry(0, h - 16, w - (m_bars[SB_VERT] && m_bars[SB_VERT]->isVisible() ? 16 : 0), 16);
        q->show();
        q->raise();
    }
    QPointer<QScrollBar> m_bars[2];
};

// The menu bar of a top-level window: rebuilt from the model when its items change; a chosen item
// is chosen again on the model.
class MenuBarView {
public:
    MenuBarView(Host& host, HWND h, QWidget* window) : m_host(host), m_hwnd(h), m_window(window) {}
    void sync()
    {
        HMENU bar = GetMenu(m_hwnd);
        QString signature = bar ? describe(bar, 0) : QString();
        if (signature == m_signature) return;
        m_signature = signature;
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
    static QString describe(HMENU menu, int depth)
    {
        QString out;
        if (depth > 16) return out;
        for (const auto& i : plat::win::menuContents(menu).items) {
            out += QStringLiteral("%1:%2:%3[").arg(i.id).arg(i.flags).arg(toQt(i.text));
            if (i.popup) out += describe(i.popup, depth + 1);
            out += QLatin1Char(']');
        }
        return out;
    }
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
            if (i.flags & MF_CHECKED) {
                a->setCheckable(true);
                a->setChecked(true);
            }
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
    QPointer<QMenuBar> m_bar;
    QString m_signature;
};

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
                if (d->mimeData()->hasUrls() && plat::ui::dropTarget(m_hwnd)) d->acceptProposedAction();
                return true;
            }
            if (e->type() == QEvent::Drop) {
                auto* d = static_cast<QDropEvent*>(e);
                std::vector<std::u16string> files;
                for (const QUrl& u : d->mimeData()->urls())
                    if (u.isLocalFile()) files.push_back(fromQt(u.toLocalFile()));
                const QPoint at = d->position().toPoint();
                POINT p{at.x(), at.y() - (GetMenu(m_hwnd) ? plat::win::kMenuBarHeight : 0)};
                d->acceptProposedAction();
                HWND self = m_hwnd;
                if (!files.empty()) m_host.later([self, files, p] { user::dropFiles(self, files, p); });
                return true;
            }
            if (e->type() == QEvent::Resize) m_menus->resize(static_cast<QResizeEvent*>(e)->size().width());
            if (e->type() == QEvent::Resize && e->spontaneous()) {
                QSize s = static_cast<QResizeEvent*>(e)->size();
                RECT r;
                GetWindowRect(m_hwnd, &r);
                if (s.width() != r.right - r.left || s.height() != r.bottom - r.top) {
                    HWND self = m_hwnd;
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
        m_menus = std::make_unique<MenuBarView>(host, h, w);
    }
    bool showsSurface() const override { return m_kind == ControlKind::Custom; }
    void syncContent() override
    {
        m_widget->setWindowTitle(textOf(m_hwnd));
        m_widget->setAcceptDrops(static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES);
        m_menus->sync();
        // The dialog font of the template; its base units laid the controls out.
        int points = 8;
        QString family = QStringLiteral("DejaVu Sans");
        // The window object lives on its own thread: only this thread's are asked.
        CWnd* wnd = plat::win::windowThread(m_hwnd) == GetCurrentThreadId()
            ? static_cast<CWnd*>(plat::win::windowObject(m_hwnd))
            : nullptr;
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
        QFont f(family);
        f.setPixelSize(pixels);
        if (m_widget->font() != f) m_widget->setFont(f);
        m_widget->update();
    }

private:
    std::unique_ptr<MenuBarView> m_menus;
};

class StaticBinding final : public Binding {
public:
    StaticBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Static)
    {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        new EventHook(l, [this](QObject*, QEvent* e) {
            if (e->type() == QEvent::MouseButtonRelease && (styleOf(m_hwnd) & SS_NOTIFY)) {
                HWND self = m_hwnd;
                m_host.later([self] { user::click(self); });
                return true;
            }
            return false;
        });
        m_widget = l;
    }
    void syncContent() override
    {
        auto* l = static_cast<QLabel*>(m_widget.data());
        DWORD style = styleOf(m_hwnd);
        DWORD type = style & SS_TYPEMASK;
        Qt::Alignment a = Qt::AlignTop |
            (type == SS_CENTER      ? Qt::AlignHCenter
                 : type == SS_RIGHT ? Qt::AlignRight
                                    : Qt::AlignLeft);
        if (style & SS_CENTERIMAGE) a = (a & ~Qt::AlignTop) | Qt::AlignVCenter;
        l->setAlignment(a);
        // A box one line high shows its line cut rather than wrapped out of sight.
        l->setWordWrap(type <= SS_RIGHT && l->height() >= 2 * l->fontMetrics().height());
        bool frame = (type >= SS_BLACKRECT && type <= 0x9) || (type >= SS_ETCHEDHORZ && type <= 0x12);
        l->setFrameStyle(frame || (style & SS_SUNKEN) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        l->setText(frame ? QString() : withoutMnemonics(textOf(m_hwnd)));
    }
};

class PictureBinding final : public Binding {
public:
    PictureBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Picture)
    {
        m_widget = new QLabel(parent);
    }
    void syncContent() override
    {
        auto* l = static_cast<QLabel*>(m_widget.data());
        const auto* s = plat::ui::staticState(m_hwnd);
        QImage img = s ? imageOfBitmap(reinterpret_cast<HBITMAP>(s->image)) : QImage();
        l->setAlignment((styleOf(m_hwnd) & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        l->setFrameStyle((styleOf(m_hwnd) & SS_SUNKEN) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        if (img.isNull())
            l->clear();
        else
            l->setPixmap(QPixmap::fromImage(img));
    }
};

// Typing goes to the model key by key (its filters and limits decide); the caret a person sets
// with the mouse goes back as the selection.
template <class W> void forwardTyping(Host& host, HWND h, W* w)
{
    w->setContextMenuPolicy(Qt::NoContextMenu);
    w->setAcceptDrops(false);
    w->setAttribute(Qt::WA_InputMethodEnabled, false);
    QObject* target = w;
    if constexpr (std::is_same_v<W, QPlainTextEdit>) target = w->viewport();
    new EventHook(w, [&host, h](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto s = strokeOf(static_cast<QKeyEvent*>(e));
        if (s) host.later([h, s] { user::pressKey(h, s->vk, s->ch, s->modifier); });
        return true;
    });
    new EventHook(target, [&host, h, w](QObject*, QEvent* e) {
        if (e->type() != QEvent::MouseButtonRelease && e->type() != QEvent::MouseButtonDblClick) return false;
        int a, b;
        if constexpr (std::is_same_v<W, QLineEdit>) {
            a = w->hasSelectedText() ? static_cast<int>(w->selectionStart())
                                     : static_cast<int>(w->cursorPosition());
            b = w->hasSelectedText() ? a + static_cast<int>(w->selectionLength()) : a;
        } else {
            QTextCursor c = w->textCursor();
            a = c.selectionStart();
            b = c.selectionEnd();
        }
        host.later([h, a, b] { SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(a), b); });
        return false;
    });
}

class EditBinding final : public Binding {
public:
    EditBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Edit)
    {
        if (styleOf(h) & ES_MULTILINE) {
            auto* e = new QPlainTextEdit(parent);
            forwardTyping(host, h, e);
            m_widget = e;
        } else {
            auto* e = new QLineEdit(parent);
            e->setDragEnabled(false);
            forwardTyping(host, h, e);
            m_widget = e;
        }
    }
    void syncContent() override
    {
        const auto* s = plat::ui::editState(m_hwnd);
        QString text = textOf(m_hwnd);
        DWORD style = styleOf(m_hwnd);
        QSignalBlocker block(m_widget.data());
        if (auto* e = qobject_cast<QLineEdit*>(m_widget.data())) {
            if (e->text() != text) e->setText(text);
            e->setReadOnly(style & ES_READONLY);
            e->setEchoMode(s && s->passwordChar ? QLineEdit::Password : QLineEdit::Normal);
            e->setAlignment((style & ES_CENTER)      ? Qt::AlignHCenter
                                : (style & ES_RIGHT) ? Qt::AlignRight
                                                     : Qt::AlignLeft);
            if (s) {
                int n = static_cast<int>(text.size());
                int a = std::clamp(s->selStart, 0, n), b = std::clamp(s->selEnd, 0, n);
                if (a == b)
                    e->setCursorPosition(b);
                else
                    e->setSelection(a, b - a);
            }
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(m_widget.data())) {
            QString shown = text;
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (m->toPlainText() != shown) m->setPlainText(shown);
            m->setReadOnly(style & ES_READONLY);
        }
    }
};

class PushButtonBinding final : public Binding {
public:
    PushButtonBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::PushButton)
    {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, b, [&host, h] { host.later([h] { user::click(h); }); });
        forwardDialogKeys(host, h, b);
        m_widget = b;
    }
    void syncContent() override
    {
        auto* b = static_cast<QPushButton*>(m_widget.data());
        QSignalBlocker block(b);
        b->setText(textOf(m_hwnd));
        b->setDefault((styleOf(m_hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        if (const auto* s = plat::ui::buttonState(m_hwnd)) b->setDown(s->pushed);
    }
};

// Check and radio boxes take a click anywhere in their rectangle, as the system's do.
template <class Base> class WholeBox : public Base {
public:
    using Base::Base;

protected:
    bool hitButton(const QPoint& at) const override { return this->rect().contains(at); }
};

class CheckBinding final : public Binding {
public:
    CheckBinding(Host& host, HWND h, ControlKind kind, QWidget* parent) : Binding(host, h, kind)
    {
        QAbstractButton* b;
        if (kind == ControlKind::RadioButton) {
            auto* r = new WholeBox<QRadioButton>(parent);
            r->setAutoExclusive(false);   // the model keeps the group exclusive
            b = r;
        } else {
            auto* c = new WholeBox<QCheckBox>(parent);
            DWORD t = styleOf(h) & BS_TYPEMASK;
            c->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
            b = c;
        }
        QObject::connect(b, &QAbstractButton::clicked, b,
                         [&host, h] { host.later([h] { user::click(h); }); });
        forwardDialogKeys(host, h, b);
        m_widget = b;
    }
    void syncContent() override
    {
        auto* b = static_cast<QAbstractButton*>(m_widget.data());
        QSignalBlocker block(b);
        b->setText(textOf(m_hwnd));
        int check = 0;
        if (const auto* s = plat::ui::buttonState(m_hwnd)) check = s->check;
        if (auto* c = qobject_cast<QCheckBox*>(b))
            c->setCheckState(check == BST_CHECKED             ? Qt::Checked
                                 : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                              : Qt::Unchecked);
        else
            b->setChecked(check == BST_CHECKED);
    }
};

class GroupBinding final : public Binding {
public:
    GroupBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::GroupBox)
    {
        auto* g = new QGroupBox(parent);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_widget = g;
    }
    void syncContent() override
    {
        static_cast<QGroupBox*>(m_widget.data())->setTitle(withoutMnemonics(textOf(m_hwnd)));
    }
};

QStringList textsOf(const std::vector<plat::ui::ListEntry>& items)
{
    QStringList out;
    for (const auto& e : items) out << toQt(e.text);
    return out;
}

class ComboBinding final : public Binding {
public:
    ComboBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::ComboBox)
    {
        auto* c = new QComboBox(parent);
        c->setEditable((styleOf(h) & 0x3) != CBS_DROPDOWNLIST);
        QObject::connect(c, &QComboBox::activated, c,
                         [&host, h](int i) { host.later([h, i] { user::chooseItem(h, i); }); });
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [&host, h](const QString& t) {
                std::u16string text = fromQt(t);
                host.later([h, text] { user::chooseItemText(h, text); });
            });
        m_widget = c;
    }
    int shownHeight(int modelHeight) const override
    {
        return std::min(modelHeight, m_widget->sizeHint().height());
    }
    void syncContent() override
    {
        auto* c = static_cast<QComboBox*>(m_widget.data());
        const auto* s = plat::ui::comboState(m_hwnd);
        if (!s) return;
        QSignalBlocker block(c);
        QStringList texts = textsOf(s->items);
        QStringList shown;
        for (int i = 0; i < c->count(); ++i) shown << c->itemText(i);
        if (shown != texts) {
            c->clear();
            c->addItems(texts);
        }
        c->setCurrentIndex(s->current);
        if (c->isEditable()) {
            QString t = textOf(m_hwnd);
            if (c->currentText() != t) c->setEditText(t);
        }
    }
};

class ListBoxBinding final : public Binding {
public:
    ListBoxBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::ListBox)
    {
        auto* l = new QListWidget(parent);
        m_multi = styleOf(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
        l->setSelectionMode(m_multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
        QObject::connect(l, &QListWidget::currentRowChanged, l, [&host, h](int row) {
            if (row >= 0) host.later([h, row] { user::chooseItem(h, row); });
        });
        forwardDialogKeys(host, h, l);
        m_widget = l;
    }
    void syncContent() override
    {
        auto* l = static_cast<QListWidget*>(m_widget.data());
        const auto* s = plat::ui::listBoxState(m_hwnd);
        if (!s) return;
        QSignalBlocker block(l);
        QSignalBlocker blockSel(l->selectionModel());
        QStringList texts = textsOf(s->items);
        QStringList shown;
        for (int i = 0; i < l->count(); ++i) shown << l->item(i)->text();
        if (shown != texts) {
            l->clear();
            l->addItems(texts);
        }
        l->setCurrentRow(s->current, QItemSelectionModel::NoUpdate);
        for (int i = 0; i < l->count(); ++i) {
            const auto& e = s->items[static_cast<size_t>(i)];
            l->item(i)->setSelected(m_multi ? e.selected : i == s->current);
        }
    }

private:
    bool m_multi = false;
};

// What a list's parent drew over its cells at the last paint (custom draw's sub-item stages),
// laid over the rows Qt draws: each row's strip of the paint surface at that row, the surface's
// untouched pixels (the overlay key) clear. Clicks go through to the list.
class ListOverlayWidget : public QWidget {
public:
    ListOverlayWidget(Host& host, HWND h, QTreeWidget* list)
        : QWidget(list->viewport()), m_host(host), m_hwnd(h), m_list(list)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto* s = plat::ui::listViewState(m_hwnd);
        QImage img = m_host.surfaceImage(m_hwnd);
        if (!s || img.isNull()) return;
        img = img.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = qRgb(GetRValue(plat::ui::ListViewState::kOverlayKey),
                              GetGValue(plat::ui::ListViewState::kOverlayKey),
                              GetBValue(plat::ui::ListViewState::kOverlayKey));
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xFFFFFFu) == (key & 0xFFFFFFu)) line[x] = qRgba(0, 0, 0, 0);
        }
        const bool header = !s->columns.empty() && !(styleOf(m_hwnd) & LVS_NOCOLUMNHEADER);
        const int modelTop = header ? plat::ui::metrics::kRowHeight : 0;
        QPainter p(this);
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            const QRect row = m_list->visualItemRect(m_list->topLevelItem(i));
            if (row.isEmpty()) continue;
            const int from = modelTop + i * s->rowHeight;
            p.drawImage(QPoint(-m_list->horizontalScrollBar()->value(), row.top()), img,
                        QRect(0, from, img.width(), s->rowHeight));
        }
    }

private:
    Host& m_host;
    HWND m_hwnd;
    QTreeWidget* m_list;
};

class ListViewBinding final : public Binding {
public:
    ListViewBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::ListView)
    {
        auto* t = new QTreeWidget(parent);
        t->setRootIsDecorated(false);
        t->setUniformRowHeights(true);
        t->setAllColumnsShowFocus(true);
        t->header()->setSectionsClickable(true);
        t->header()->setStretchLastSection(false);
        QObject::connect(t, &QTreeWidget::itemClicked, t, [&host, h, t](QTreeWidgetItem* item, int col) {
            int row = t->indexOfTopLevelItem(item);
            if (row >= 0) host.later([h, row, col] { user::clickListItem(h, row, col); });
        });
        QObject::connect(t, &QTreeWidget::itemChanged, t, [&host, h, t](QTreeWidgetItem* item, int col) {
            int row = t->indexOfTopLevelItem(item);
            if (row < 0 || col != 0) return;
            bool ticked = item->checkState(0) == Qt::Checked;
            host.later([h, row, ticked] {
                const auto* s = plat::ui::listViewState(h);
                if (s && s->checked(row) != ticked) user::toggleListCheck(h, row);
            });
        });
        QObject::connect(t->header(), &QHeaderView::sectionClicked, t,
                         [&host, h](int col) { host.later([h, col] { user::clickListColumn(h, col); }); });
        forwardDialogKeys(host, h, t);
        m_overlay = new ListOverlayWidget(host, h, t);
        m_widget = t;
    }
    bool paintsOnChange() const override { return true; }
    void syncContent() override
    {
        auto* t = static_cast<QTreeWidget*>(m_widget.data());
        const auto* s = plat::ui::listViewState(m_hwnd);
        if (!s) return;
        m_overlay->setGeometry(t->viewport()->rect());
        m_overlay->setVisible(s->parentDrawsOver);
        if (s->parentDrawsOver) {
            m_overlay->raise();
            m_overlay->update();
        }
        QSignalBlocker block(t);
        QSignalBlocker blockSel(t->selectionModel());
        DWORD style = styleOf(m_hwnd);
        int columns = std::max<int>(1, static_cast<int>(s->columns.size()));
        t->setColumnCount(columns);
        QStringList heads;
        for (const auto& c : s->columns) heads << toQt(c.text);
        if (heads.isEmpty()) heads << QString();
        t->setHeaderLabels(heads);
        t->setHeaderHidden(s->columns.empty() || (style & LVS_NOCOLUMNHEADER));
        for (int i = 0; i < static_cast<int>(s->columns.size()); ++i)
            t->setColumnWidth(i, s->columns[static_cast<size_t>(i)].width);
        t->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::MultiSelection);
        // Rows made higher by a state image list are shown that high.
        const QString rows = s->rowHeight != plat::ui::metrics::kRowHeight
            ? QStringLiteral("QTreeView::item { height: %1px; }").arg(s->rowHeight)
            : QString();
        if (t->styleSheet() != rows) t->setStyleSheet(rows);
        const bool checks = s->extendedStyle & LVS_EX_CHECKBOXES;
        while (t->topLevelItemCount() > static_cast<int>(s->items.size()))
            delete t->takeTopLevelItem(t->topLevelItemCount() - 1);
        while (t->topLevelItemCount() < static_cast<int>(s->items.size()))
            t->addTopLevelItem(new QTreeWidgetItem);
        for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
            const auto& it = s->items[static_cast<size_t>(i)];
            QTreeWidgetItem* q = t->topLevelItem(i);
            for (int c = 0; c < columns; ++c)
                q->setText(c,
                           c < static_cast<int>(it.texts.size()) ? toQt(it.texts[static_cast<size_t>(c)])
                                                                 : QString());
            COLORREF mask = CLR_NONE;
            const plat::gdi::Dib* picture = s->smallImages && it.image >= 0
                ? plat::ui::imageListPicture(s->smallImages, it.image, &mask)
                : nullptr;
            if (picture) t->setIconSize(QSize(picture->width, picture->height));
            q->setIcon(0, picture ? QIcon(QPixmap::fromImage(imageOfPicture(*picture, mask))) : QIcon());
            if (checks) {
                q->setFlags(q->flags() | Qt::ItemIsUserCheckable);
                q->setCheckState(0, s->checked(i) ? Qt::Checked : Qt::Unchecked);
            }
            for (int c = 0; c < columns; ++c) {
                COLORREF fg = it.textColor != CLR_DEFAULT ? it.textColor : s->textColor;
                COLORREF bg = it.backColor != CLR_DEFAULT ? it.backColor : s->backColor;
                q->setForeground(c, fg != CLR_DEFAULT ? QBrush(colourOf(fg)) : QBrush());
                q->setBackground(c, bg != CLR_DEFAULT ? QBrush(colourOf(bg)) : QBrush());
            }
            q->setSelected(it.state & LVIS_SELECTED);
            if (it.state & LVIS_FOCUSED) t->setCurrentItem(q, 0, QItemSelectionModel::NoUpdate);
        }
    }

private:
    ListOverlayWidget* m_overlay = nullptr;   // owned by the list's viewport
};

class TreeViewBinding final : public Binding {
public:
    TreeViewBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::TreeView)
    {
        auto* t = new QTreeWidget(parent);
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        QObject::connect(t, &QTreeWidget::currentItemChanged, t,
                         [&host, h](QTreeWidgetItem* item, QTreeWidgetItem*) {
                             if (!item) return;
                             auto node = reinterpret_cast<HTREEITEM>(
                                 static_cast<std::uintptr_t>(item->data(0, Qt::UserRole).toULongLong()));
                             host.later([h, node] { user::selectTreeItem(h, node); });
                         });
        auto expand = [&host, h](QTreeWidgetItem* item, bool open) {
            auto node = reinterpret_cast<HTREEITEM>(
                static_cast<std::uintptr_t>(item->data(0, Qt::UserRole).toULongLong()));
            host.later([h, node, open] { user::expandTreeItem(h, node, open); });
        };
        QObject::connect(t, &QTreeWidget::itemExpanded, t, [expand](QTreeWidgetItem* i) { expand(i, true); });
        QObject::connect(t, &QTreeWidget::itemCollapsed, t,
                         [expand](QTreeWidgetItem* i) { expand(i, false); });
        forwardDialogKeys(host, h, t);
        // A tree whose parent draws the items shows the picture it painted, with the pointer's
        // moves and clicks going back to it.
        m_drawn = new SurfaceWidget(host, h, false, t);
        m_drawn->trackMoves();
        m_drawn->hide();
        new EventHook(t, [this](QObject*, QEvent* e) {
            if (e->type() == QEvent::Resize) m_drawn->setGeometry(m_widget->rect());
            return false;
        });
        m_widget = t;
    }
    bool paintsOnChange() const override { return true; }
    void syncContent() override
    {
        auto* t = static_cast<QTreeWidget*>(m_widget.data());
        auto* s = plat::ui::treeViewState(m_hwnd);
        if (!s) return;
        t->setHorizontalScrollBarPolicy((styleOf(m_hwnd) & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
        if (s->parentDraws) {
            m_drawn->setGeometry(t->rect());
            m_drawn->show();
            m_drawn->raise();
            m_drawn->update();
        } else {
            m_drawn->hide();
        }
        QSignalBlocker block(t);
        QSignalBlocker blockSel(t->selectionModel());
        // Built anew only when the items or their texts changed, so the view keeps its scrolling.
        std::u16string shape;
        walk(s, s->roots, [&](const plat::ui::TreeNode& n, int depth) {
            shape += std::u16string(static_cast<size_t>(depth), u'\t') + n.text + u'\n';
            shape +=
                std::u16string(1, static_cast<char16_t>(reinterpret_cast<std::uintptr_t>(n.handle) & 0xFFFF));
        });
        if (shape != m_shape) {
            m_shape = shape;
            t->clear();
            m_items.clear();
            build(s, s->roots, nullptr, t);
        }
        for (auto& [handle, item] : m_items) {
            const auto* n = s->node(handle);
            if (!n) continue;
            item->setExpanded(n->state & TVIS_EXPANDED);
            item->setSelected(handle == s->selected);
            COLORREF fg = n->textColor != CLR_DEFAULT ? n->textColor : s->textColor;
            COLORREF bg = n->backColor != CLR_DEFAULT ? n->backColor : s->backColor;
            item->setForeground(0, fg != CLR_DEFAULT ? QBrush(colourOf(fg)) : QBrush());
            item->setBackground(0, bg != CLR_DEFAULT ? QBrush(colourOf(bg)) : QBrush());
            if (handle == s->selected) t->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
        if (!s->selected) t->setCurrentItem(nullptr);
    }

private:
    template <class F>
    static void walk(plat::ui::TreeViewState* s, const std::vector<HTREEITEM>& level, F&& f, int depth = 0)
    {
        for (HTREEITEM h : level)
            if (const auto* n = s->node(h)) {
                f(*n, depth);
                walk(s, n->children, f, depth + 1);
            }
    }
    void build(plat::ui::TreeViewState* s, const std::vector<HTREEITEM>& level, QTreeWidgetItem* parent,
               QTreeWidget* t)
    {
        for (HTREEITEM h : level) {
            const auto* n = s->node(h);
            if (!n) continue;
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(t);
            item->setText(0, toQt(n->text));
            item->setData(0, Qt::UserRole,
                          QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(h)));
            if (n->childrenFlag && n->children.empty())
                item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            m_items.emplace_back(h, item);
            build(s, n->children, item, t);
        }
    }
    std::u16string m_shape;
    std::vector<std::pair<HTREEITEM, QTreeWidgetItem*>> m_items;
    SurfaceWidget* m_drawn = nullptr;
};

class IpAddressBinding final : public Binding {
public:
    IpAddressBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::IpAddress)
    {
        auto* box = new QFrame(parent);
        box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        box->setAutoFillBackground(true);
        box->setBackgroundRole(QPalette::Base);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(1, 1, 1, 1);
        row->setSpacing(0);
        for (int i = 0; i < 4; ++i) {
            if (i) row->addWidget(new QLabel(QStringLiteral("."), box));
            auto* f = new QLineEdit(box);
            f->setFrame(false);
            f->setAlignment(Qt::AlignCenter);
            f->setMaxLength(3);
            f->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), f));
            f->setContextMenuPolicy(Qt::NoContextMenu);
            QObject::connect(f, &QLineEdit::textEdited, f, [&host, h, i](const QString& t) {
                std::u16string text = fromQt(t);
                host.later([h, i, text] { user::setIpField(h, i, text); });
            });
            forwardDialogKeys(host, h, f);
            row->addWidget(f, 1);
            m_fields[i] = f;
        }
        m_widget = box;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::ipAddressState(m_hwnd);
        if (!s) return;
        for (int i = 0; i < 4; ++i) {
            QSignalBlocker block(m_fields[i]);
            QString t = s->blank[i] ? QString() : QString::number(s->value[i]);
            if (m_fields[i]->text() != t) m_fields[i]->setText(t);
        }
    }

private:
    QLineEdit* m_fields[4] = {};
};

class ProgressBinding final : public Binding {
public:
    ProgressBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Progress)
    {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        m_widget = p;
    }
    void syncContent() override
    {
        auto* p = static_cast<QProgressBar*>(m_widget.data());
        if (const auto* s = plat::ui::rangeState(m_hwnd)) {
            p->setRange(std::min(s->low, s->high), std::max(s->low, s->high));
            p->setValue(s->pos);
        }
    }
};

class SliderBinding final : public Binding {
public:
    SliderBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Slider)
    {
        auto* s = new QSlider((styleOf(h) & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        s->setTickPosition(QSlider::TicksBelow);
        QObject::connect(s, &QSlider::valueChanged, s,
                         [&host, h](int v) { host.later([h, v] { user::moveSlider(h, v); }); });
        forwardDialogKeys(host, h, s);
        m_widget = s;
    }
    void syncContent() override
    {
        auto* q = static_cast<QSlider*>(m_widget.data());
        const auto* s = plat::ui::rangeState(m_hwnd);
        if (!s) return;
        QSignalBlocker block(q);
        q->setRange(std::min(s->low, s->high), std::max(s->low, s->high));
        q->setValue(s->pos);
        q->setPageStep(std::max(1, s->step));
        q->setSingleStep(std::max(1, s->line));
        q->setTickInterval(std::max(1, s->ticFrequency));
    }
};

class UpDownBinding final : public Binding {
public:
    UpDownBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::UpDown)
    {
        auto* box = new QWidget(parent);
        const bool horizontal = styleOf(h) & UDS_HORZ;
        QBoxLayout* lay = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        struct Arrow {
            Qt::ArrowType type;
            int delta;
        };
        const Arrow arrows[2] = {{horizontal ? Qt::LeftArrow : Qt::UpArrow, horizontal ? -1 : 1},
                                 {horizontal ? Qt::RightArrow : Qt::DownArrow, horizontal ? 1 : -1}};
        for (const auto& a : arrows) {
            auto* b = new QToolButton(box);
            b->setArrowType(a.type);
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            int delta = a.delta;
            QObject::connect(b, &QToolButton::clicked, b,
                             [&host, h, delta] { host.later([h, delta] { user::spin(h, delta); }); });
            lay->addWidget(b, 1);
        }
        m_widget = box;
    }
};

class TabBinding final : public Binding {
public:
    TabBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Tab)
    {
        auto* box = new QWidget(parent);
        auto* lay = new QVBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        m_bar = new QTabBar(box);
        m_bar->setDrawBase(false);
        m_bar->setExpanding(false);
        auto* page = new QFrame(box);
        page->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        lay->addWidget(m_bar);
        lay->addWidget(page, 1);
        QObject::connect(m_bar, &QTabBar::tabBarClicked, m_bar, [&host, h](int i) {
            if (i >= 0) host.later([h, i] { user::selectTab(h, i); });
        });
        m_widget = box;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::tabState(m_hwnd);
        if (!s) return;
        QSignalBlocker block(m_bar);
        QStringList texts;
        for (const auto& t : s->items) texts << toQt(t.text);
        QStringList shown;
        for (int i = 0; i < m_bar->count(); ++i) shown << m_bar->tabText(i);
        if (shown != texts) {
            while (m_bar->count()) m_bar->removeTab(0);
            for (const auto& t : texts) m_bar->addTab(t);
        }
        m_bar->setCurrentIndex(s->current);
    }

private:
    QTabBar* m_bar = nullptr;
};

class DateBinding final : public Binding {
public:
    DateBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::DatePicker)
    {
        auto* d = new QDateEdit(parent);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        QObject::connect(d, &QDateEdit::dateChanged, d, [&host, h](QDate date) {
            SYSTEMTIME t{};
            t.wYear = static_cast<WORD>(date.year());
            t.wMonth = static_cast<WORD>(date.month());
            t.wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
            t.wDay = static_cast<WORD>(date.day());
            host.later([h, t] { user::pickDate(h, t); });
        });
        forwardDialogKeys(host, h, d);
        m_widget = d;
    }
    void syncContent() override
    {
        auto* d = static_cast<QDateEdit*>(m_widget.data());
        const auto* s = plat::ui::dateTimeState(m_hwnd);
        if (!s) return;
        QSignalBlocker block(d);
        auto qdate = [](const SYSTEMTIME& t) { return QDate(t.wYear, t.wMonth, t.wDay); };
        d->setMinimumDate(s->hasMin && qdate(s->min).isValid() ? qdate(s->min) : QDate(1752, 9, 14));
        d->setMaximumDate(s->hasMax && qdate(s->max).isValid() ? qdate(s->max) : QDate(9999, 12, 31));
        QDate shown = qdate(s->time);
        if (s->none || !shown.isValid()) {
            d->setSpecialValueText(QStringLiteral(" "));
            d->setDate(d->minimumDate());
        } else {
            d->setSpecialValueText(QString());
            d->setDate(shown);
        }
    }
};

}   // namespace

namespace {

// A person who clicks or tabs into a control gives it the focus in the model too (and the program
// its focus notifications); focus the presentation set itself comes with another reason.
// The status bar: one sunken label per part, at the model's edges.
class StatusBarBinding final : public Binding {
public:
    StatusBarBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::StatusBar)
    {
        auto* w = new QFrame(parent);
        w->setAutoFillBackground(true);
        m_widget = w;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::statusBarState(m_hwnd);
        if (!s) return;
        std::vector<std::u16string> texts = s->simple ? std::vector<std::u16string>{s->simpleText} : s->texts;
        std::vector<int> edges = s->simple ? std::vector<int>{-1} : s->parts;
        while (m_labels.size() < edges.size()) {
            auto* l = new QLabel(m_widget);
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setIndent(2);
            m_labels.push_back(l);
        }
        const int width = m_widget->width(), height = m_widget->height();
        int left = 0;
        for (size_t k = 0; k < m_labels.size(); ++k) {
            QLabel* l = m_labels[k];
            if (k >= edges.size()) {
                l->hide();
                continue;
            }
            int right = edges[k] < 0 ? width : std::min(edges[k], width);
            l->setGeometry(left, 2, std::max(0, right - left - 2), height - 2);
            l->setText(toQt(k < texts.size() ? texts[k] : std::u16string()));
            l->show();
            left = right;
        }
    }

private:
    std::vector<QPointer<QLabel>> m_labels;
};

// The month calendar: the first day of the selection is the widget's; a click picks that day.
class MonthCalendarBinding final : public Binding {
public:
    MonthCalendarBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::MonthCalendar)
    {
        auto* c = new QCalendarWidget(parent);
        c->setGridVisible(false);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        QObject::connect(c, &QCalendarWidget::clicked, c, [this](QDate d) {
            SYSTEMTIME t{};
            t.wYear = static_cast<WORD>(d.year());
            t.wMonth = static_cast<WORD>(d.month());
            t.wDay = static_cast<WORD>(d.day());
            HWND self = m_hwnd;
            m_host.later([self, t] { user::pickDays(self, t, t); });
        });
        m_widget = c;
    }
    void syncContent() override
    {
        auto* c = static_cast<QCalendarWidget*>(m_widget.data());
        if (const auto* s = plat::ui::monthCalendarState(m_hwnd)) {
            QDate first(s->first.wYear, s->first.wMonth, s->first.wDay);
            QDate last(s->last.wYear, s->last.wMonth, s->last.wDay);
            c->setSelectedDate(first);
            // The rest of the range is marked as the calendar marks a selection.
            QTextCharFormat plain;
            c->setDateTextFormat(QDate(), plain);
            QTextCharFormat marked;
            marked.setBackground(c->palette().highlight());
            marked.setForeground(c->palette().highlightedText());
            for (QDate d = first.addDays(1); d.isValid() && d <= last; d = d.addDays(1)) c->setDateTextFormat(d, marked);
        }
    }
};

// The tool bar: a flat tool button per button at the model's place, a line per separator; a
// control the program put into the bar is a child widget of its own.
class ToolBarBinding final : public Binding {
public:
    ToolBarBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::ToolBar)
    {
        auto* w = new QFrame(parent);
        w->setAutoFillBackground(true);
        m_widget = w;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::toolBarState(m_hwnd);
        if (!s) return;
        while (m_items.size() > s->buttons.size()) {
            delete m_items.back().data();
            m_items.pop_back();
        }
        for (size_t k = 0; k < s->buttons.size(); ++k) {
            const plat::ui::ToolButton& b = s->buttons[k];
            const bool separator = b.style & BTNS_SEP;
            QWidget* w = k < m_items.size() ? m_items[k].data() : nullptr;
            const bool fits = w && (separator ? qobject_cast<QToolButton*>(w) == nullptr
                                              : qobject_cast<QToolButton*>(w) != nullptr);
            if (!fits) {
                delete w;
                if (separator) {
                    auto* line = new QFrame(m_widget);
                    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
                    w = line;
                } else {
                    auto* t = new QToolButton(m_widget);
                    t->setAutoRaise(true);
                    t->setFocusPolicy(Qt::NoFocus);
                    HWND self = m_hwnd;
                    const int id = b.id;
                    QObject::connect(t, &QToolButton::clicked, t,
                                     [this, self, id] { m_host.later([self, id] { user::clickToolButton(self, id); }); });
                    w = t;
                }
                w->lower();
                if (k < m_items.size())
                    m_items[k] = w;
                else
                    m_items.push_back(w);
            }
            const RECT& r = b.rect;
            if (separator) {
                // A line in the middle of a separator's room (a wide one holds a control).
                const int x = (r.left + r.right) / 2;
                w->setGeometry(x - 1, r.top, 2, r.bottom - r.top);
                w->setVisible(!(b.state & TBSTATE_HIDDEN) && r.right - r.left <= plat::ui::metrics::kToolSeparatorWidth);
                continue;
            }
            auto* t = static_cast<QToolButton*>(w);
            t->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
            COLORREF mask = CLR_NONE;
            const plat::gdi::Dib* picture = s->images ? plat::ui::imageListPicture(s->images, b.image, &mask) : nullptr;
            if (picture) {
                t->setIconSize(QSize(picture->width, picture->height));
                t->setIcon(QIcon(QPixmap::fromImage(imageOfPicture(*picture, mask))));
            } else {
                t->setIcon(QIcon());
            }
            t->setEnabled(b.state & TBSTATE_ENABLED);
            t->setDown(b.state & TBSTATE_PRESSED);
            t->setVisible(!(b.state & TBSTATE_HIDDEN));
        }
    }

private:
    std::vector<QPointer<QWidget>> m_items;
};

// The splitter bar: a raised frame with the cursor of its way; the pointer's way between a press
// and a release on it is user::dragSplitter on the model (the widget itself does not move).
class SplitterBinding final : public Binding {
public:
    SplitterBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Splitter)
    {
        auto* w = new QFrame(parent);
        w->setAutoFillBackground(true);
        w->setFrameStyle(QFrame::Panel | QFrame::Raised);
        w->setLineWidth(1);
        w->setFocusPolicy(Qt::NoFocus);
        new EventHook(w, [this](QObject*, QEvent* e) {
            if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease) return false;
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton) return false;
            const QPoint at = m->globalPosition().toPoint();
            if (e->type() == QEvent::MouseButtonPress) {
                m_from = at;
                return true;
            }
            if (!m_from) return true;
            const bool vertical = styleOf(m_hwnd) & SPLS_VERTICAL;
            const int by = vertical ? at.x() - m_from->x() : at.y() - m_from->y();
            m_from.reset();
            HWND self = m_hwnd;
            if (by != 0) m_host.later([self, by] { user::dragSplitter(self, by); });
            return true;
        });
        m_widget = w;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::splitterState(m_hwnd);
        if (!s) return;
        auto* w = static_cast<QFrame*>(m_widget.data());
        const bool vertical = styleOf(m_hwnd) & SPLS_VERTICAL;
        w->setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
        w->setFrameShadow(s->pressed ? QFrame::Sunken : QFrame::Raised);
    }

private:
    std::optional<QPoint> m_from;   // where the button went down, on the screen
};

void forwardFocus(Host& host, HWND h, QWidget* w)
{
    new EventHook(w, [&host, h](QObject*, QEvent* e) {
        if (e->type() != QEvent::FocusIn) return false;
        Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::MouseFocusReason || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason ||
            why == Qt::ShortcutFocusReason)
            host.later([h] {
                if (GetFocus() != h && IsWindowEnabled(h) && IsWindowVisible(h)) SetFocus(h);
            });
        return false;
    });
}

std::unique_ptr<Binding> makeControl(Host& host, HWND hwnd, QWidget* parent);

}   // namespace

std::unique_ptr<Binding> makeBinding(Host& host, HWND hwnd, QWidget* parent)
{
    auto b = makeControl(host, hwnd, parent);
    if (parent && b->widget() && b->widget()->focusPolicy() != Qt::NoFocus)
        forwardFocus(host, hwnd, b->widget());
    return b;
}

namespace {

std::unique_ptr<Binding> makeControl(Host& host, HWND hwnd, QWidget* parent)
{
    const ControlKind kind = plat::ui::kindOf(hwnd);
    if (!parent) return std::make_unique<TopLevelBinding>(host, hwnd, kind);
    const DWORD style = styleOf(hwnd);
    switch (kind) {
    case ControlKind::Static:
        if ((style & SS_TYPEMASK) == SS_OWNERDRAW)
            return std::make_unique<SurfaceBinding>(host, hwnd, kind, false, parent);
        return std::make_unique<StaticBinding>(host, hwnd, parent);
    case ControlKind::Picture: return std::make_unique<PictureBinding>(host, hwnd, parent);
    case ControlKind::Edit: return std::make_unique<EditBinding>(host, hwnd, parent);
    case ControlKind::PushButton:
        if ((style & BS_TYPEMASK) == BS_OWNERDRAW)
            return std::make_unique<SurfaceBinding>(host, hwnd, kind, true, parent);
        return std::make_unique<PushButtonBinding>(host, hwnd, parent);
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return std::make_unique<CheckBinding>(host, hwnd, kind, parent);
    case ControlKind::GroupBox: return std::make_unique<GroupBinding>(host, hwnd, parent);
    case ControlKind::ComboBox: return std::make_unique<ComboBinding>(host, hwnd, parent);
    case ControlKind::ListBox: return std::make_unique<ListBoxBinding>(host, hwnd, parent);
    case ControlKind::ListView: return std::make_unique<ListViewBinding>(host, hwnd, parent);
    case ControlKind::TreeView: return std::make_unique<TreeViewBinding>(host, hwnd, parent);
    case ControlKind::IpAddress: return std::make_unique<IpAddressBinding>(host, hwnd, parent);
    case ControlKind::Progress: return std::make_unique<ProgressBinding>(host, hwnd, parent);
    case ControlKind::Slider: return std::make_unique<SliderBinding>(host, hwnd, parent);
    case ControlKind::UpDown: return std::make_unique<UpDownBinding>(host, hwnd, parent);
    case ControlKind::Tab: return std::make_unique<TabBinding>(host, hwnd, parent);
    case ControlKind::DatePicker: return std::make_unique<DateBinding>(host, hwnd, parent);
    case ControlKind::Custom: return std::make_unique<SurfaceBinding>(host, hwnd, kind, false, parent);
    case ControlKind::StatusBar: return std::make_unique<StatusBarBinding>(host, hwnd, parent);
    case ControlKind::MonthCalendar: return std::make_unique<MonthCalendarBinding>(host, hwnd, parent);
    case ControlKind::ToolBar: return std::make_unique<ToolBarBinding>(host, hwnd, parent);
    case ControlKind::Splitter: return std::make_unique<SplitterBinding>(host, hwnd, parent);
    case ControlKind::Animation:
    case ControlKind::Dialog:
    case ControlKind::Unknown: break;
    }
    return std::make_unique<PlainBinding>(host, hwnd, kind, parent);
}

}   // namespace

}   // namespace plat::uiqt::detail
