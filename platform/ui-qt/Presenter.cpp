#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/ui-qt/Presenter.h"

#include "platform/base/Thread.h"
#include "platform/base/Trace.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/UserInput.h"

#include <string_view>
#include <tuple>

namespace plat::uiqt::detail {

using plat::win::Change;

namespace {

constexpr DWORD kBranchRetryMs = 50;

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
bool isChild(HWND h) { return styleOf(h) & WS_CHILD; }

HTREEITEM nextTreeItem(HWND tree, HTREEITEM item, UINT code)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

BOOL collectTree(HWND hwnd, LPARAM to)
{
    char16_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (std::u16string_view(name) == WC_TREEVIEWW) reinterpret_cast<std::vector<HWND>*>(to)->push_back(hwnd);
    return TRUE;
}

}   // namespace

Presenter::Presenter(DWORD thread, std::string screenshotDir, bool quitAfterShot)
    : m_thread(thread), m_shots(std::move(screenshotDir)), m_quitAfterShot(quitAfterShot)
{
    m_dispatcher.store(QAbstractEventDispatcher::instance());
}

Presenter::~Presenter()
{
    m_dispatcher.store(nullptr);
    m_timer.stop();
    // Children first, so no binding deletes a widget another one still points at.
    std::vector<HWND> order;
    for (auto& [h, b] : m_bindings)
        if (b->widget() && b->widget()->parentWidget()) order.push_back(h);
    for (HWND h : order) m_bindings.erase(h);
    m_bindings.clear();
}

void Presenter::adoptExisting()
{
    for (HWND top : plat::win::topLevelWindows()) {
        // Another thread's window is shown only when it is an owner-drawn top-level one.
        ensure(top);
        if (plat::win::windowThread(top) != m_thread) continue;
        std::function<void(HWND)> walk = [&](HWND parent) {
            for (HWND c : plat::win::children(parent)) {
                ensure(c);
                walk(c);
            }
        };
        walk(top);
    }
}

Binding* Presenter::ensure(HWND hwnd)
{
    if (auto it = m_bindings.find(hwnd); it != m_bindings.end()) return it->second.get();
    if (!IsWindow(hwnd)) return nullptr;
    const bool foreign = plat::win::windowThread(hwnd) != m_thread;
    if (foreign && !isForeignTop(hwnd)) return nullptr;
    QWidget* parent = nullptr;
    if (isChild(hwnd)) {
        HWND p = GetParent(hwnd);
        Binding* pb = p ? ensure(p) : nullptr;
        if (!pb || !pb->widget()) return nullptr;
        parent = pb->widget();
    }
    auto b = makeBinding(*this, hwnd, parent);
    Binding* raw = b.get();
    m_bindings.emplace(hwnd, std::move(b));
    if (!parent) m_tops[hwnd] = TopState{};
    // Owner-drawn windows have pixels only once painted: ask for the first paint.
    if (foreign) {
        bool painted;
        {
            std::lock_guard lk(m_foreignMutex);
            painted = m_foreignSurfaces.count(hwnd) != 0;
        }
        if (!painted) InvalidateRect(hwnd, nullptr, TRUE);
    } else if ((raw->showsSurface() && !plat::ui::paintSurface(hwnd)) || raw->paintsOnChange()) {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    mark(hwnd);
    return raw;
}

void Presenter::drop(HWND hwnd)
{
    m_tops.erase(hwnd);
    if (m_focus == hwnd) m_focus = nullptr;
    if (m_front == hwnd) m_front = nullptr;
    auto it = m_bindings.find(hwnd);
    if (it == m_bindings.end()) return;
    std::unique_ptr<Binding> b = std::move(it->second);
    m_bindings.erase(it);
    b.reset();
}

void Presenter::mark(HWND hwnd)
{
    auto it = m_bindings.find(hwnd);
    if (it == m_bindings.end()) return;
    if (!it->second->dirty) {
        it->second->dirty = true;
        m_dirty.push_back(hwnd);
    }
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (auto t = m_tops.find(root ? root : hwnd); t != m_tops.end()) t->second.changed = true;
}

bool Presenter::isForeignTop(HWND hwnd) const
{
    return IsWindow(hwnd) && plat::win::windowThread(hwnd) != m_thread && !isChild(hwnd) &&
        plat::ui::kindOf(hwnd) == plat::ui::ControlKind::Custom;
}

void Presenter::foreignChanged(HWND hwnd, Change what)
{
    // The window's own thread copies its pixels as they are painted; this thread never reads
    // a surface another thread may be painting or freeing.
    QImage picture;
    const bool painted = what == Change::Painted && plat::win::windowThread(hwnd) == GetCurrentThreadId();
    if (painted) picture = imageOfBitmap(plat::ui::paintSurface(hwnd));
    {
        std::lock_guard lk(m_foreignMutex);
        if (what == Change::Destroyed)
            m_foreignSurfaces.erase(hwnd);
        else if (painted && !picture.isNull())
            m_foreignSurfaces[hwnd] = std::move(picture);
        m_foreignTopChanges.emplace_back(hwnd, what);
    }
    wake();
}

void Presenter::applyForeign()
{
    std::vector<std::pair<HWND, Change>> changes;
    {
        std::lock_guard lk(m_foreignMutex);
        changes.swap(m_foreignTopChanges);
    }
    for (auto [h, what] : changes) {
        if (what == Change::Destroyed)
            drop(h);
        else if (m_bindings.count(h))
            mark(h);
        else
            ensure(h);
    }
}

QImage Presenter::surfaceImage(HWND hwnd)
{
    if (plat::win::windowThread(hwnd) == m_thread) return Host::surfaceImage(hwnd);
    std::lock_guard lk(m_foreignMutex);
    auto it = m_foreignSurfaces.find(hwnd);
    return it == m_foreignSurfaces.end() ? QImage() : it->second;
}

void Presenter::windowChanged(HWND hwnd, Change what)
{
    if (const DWORD owner = plat::win::windowThread(hwnd); owner && owner != m_thread) {
        // Other threads' windows: only their top-level owner-drawn ones are shown.
        if (isForeignTop(hwnd)) foreignChanged(hwnd, what);
        return;
    }
    if (GetCurrentThreadId() != m_thread) {
        {
            std::lock_guard lk(m_foreignMutex);
            m_foreign.push_back(hwnd);
        }
        wake();
        return;
    }
    if (what != Change::Destroyed && plat::win::windowThread(hwnd) != m_thread) return;
    switch (what) {
    case Change::Created: ensure(hwnd); break;
    case Change::Destroyed: drop(hwnd); break;
    case Change::Parent:
    case Change::Style: {
        // A window that moved to another parent or became another kind is shown anew.
        auto it = m_bindings.find(hwnd);
        bool again = what == Change::Parent ||
            (it != m_bindings.end() && it->second->kind() != plat::ui::kindOf(hwnd));
        if (again) {
            std::vector<HWND> below;
            std::function<void(HWND)> walk = [&](HWND p) {
                for (HWND c : plat::win::children(p)) {
                    below.push_back(c);
                    walk(c);
                }
            };
            walk(hwnd);
            for (auto c = below.rbegin(); c != below.rend(); ++c) drop(*c);
            drop(hwnd);
            ensure(hwnd);
            for (HWND c : below) ensure(c);
        } else {
            mark(hwnd);
        }
        break;
    }
    case Change::Focus:
        m_focus = hwnd;
        m_focusPending = true;
        mark(hwnd);
        break;
    case Change::Foreground:
        m_front = hwnd;
        m_frontPending = true;
        mark(hwnd);
        break;
    case Change::Invalidated: break;
    case Change::State:
        mark(hwnd);
        if (auto it = m_bindings.find(hwnd); it != m_bindings.end() && it->second->paintsOnChange())
            InvalidateRect(hwnd, nullptr, TRUE);
        break;
    default: mark(hwnd); break;
    }
}

void Presenter::sync(Binding& b)
{
    QWidget* w = b.widget();
    HWND h = b.hwnd();
    if (!w) return;
    RECT r;
    GetWindowRect(h, &r);
    int width = std::max<LONG>(0, r.right - r.left), height = std::max<LONG>(0, r.bottom - r.top);
    const DWORD style = styleOf(h);
    if (w->isWindow()) {
        b.syncContent();
        if (!(style & WS_THICKFRAME))
            w->setFixedSize(width, height);
        else
            w->resize(width, height);
        w->move(r.left, r.top);
        w->setEnabled(!(style & WS_DISABLED));
        bool show = style & WS_VISIBLE;
        if (show != w->isVisible()) w->setVisible(show);
    } else {
        POINT at{r.left, r.top};
        if (HWND p = GetParent(h)) {
            ScreenToClient(p, &at);
            // The widget of a window with a menu bar holds the bar above its client area.
            if (GetMenu(p)) at.y += plat::win::kMenuBarHeight;
        }
        w->setGeometry(at.x, at.y, width, b.shownHeight(height));
        w->setEnabled(!(style & WS_DISABLED));
        b.syncContent();
        w->setVisible(style & WS_VISIBLE);
    }
}

void Presenter::flush()
{
    std::vector<HWND> foreign;
    {
        std::lock_guard lk(m_foreignMutex);
        foreign.swap(m_foreign);
    }
    for (HWND h : foreign) mark(h);
    applyForeign();
    // Syncing only reads the model, but bindings made meanwhile join the list.
    while (!m_dirty.empty()) {
        std::vector<HWND> list;
        list.swap(m_dirty);
        for (HWND h : list) {
            auto it = m_bindings.find(h);
            if (it == m_bindings.end()) continue;
            it->second->dirty = false;
            if (IsWindow(h)) sync(*it->second);
        }
    }
    if (m_frontPending) {
        m_frontPending = false;
        raiseFront();
    }
    if (m_focusPending) {
        m_focusPending = false;
        HWND f = GetFocus();
        if (auto it = m_bindings.find(f); it != m_bindings.end() && it->second->widget()) {
            QWidget* w = it->second->widget();
            if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
        }
    }
}

// The window the program brought to the front comes before the others on screen and takes the
// keyboard, as far as the window manager lets a program do so.
void Presenter::raiseFront()
{
    auto it = m_bindings.find(m_front);
    QWidget* w = it != m_bindings.end() ? it->second->widget() : nullptr;
    if (!w || !w->isWindow() || !w->isVisible()) return;
    w->raise();
    w->activateWindow();
    plat::traceW(u"T shown in front: " + plat::win::windowText(m_front));
}

void Presenter::later(std::function<void()> action)
{
    m_actions.push_back(std::move(action));
    wake();
}

bool Presenter::runActions()
{
    bool ran = false;
    while (!m_actions.empty()) {
        auto a = std::move(m_actions.front());
        m_actions.pop_front();
        a();
        ran = true;
    }
    if (ran) {
        flush();
        // The action may have ended a loop whose wait only returns on input.
        PostThreadMessageW(m_thread, WM_NULL, 0, 0);
    }
    return ran;
}

void Presenter::takeShots()
{
    if (!m_shots.enabled()) return;
    bool saved = false;
    // Layouts and polish that Qt has queued, so the picture shows what a person would see.
    QCoreApplication::sendPostedEvents();
    for (HWND top : plat::win::topLevelWindows()) {
        auto t = m_tops.find(top);
        if (t == m_tops.end() || !t->second.changed || !IsWindowVisible(top)) continue;
        auto b = m_bindings.find(top);
        if (b == m_bindings.end() || !b->second->widget()) continue;
        // Another thread's window has pixels only once its thread painted it; until then it
        // stays due, and its first paint brings it back here.
        if (plat::win::windowThread(top) != m_thread && surfaceImage(top).isNull()) continue;
        t->second.changed = false;
        QImage img = b->second->widget()->grab().toImage();
        if (!m_shots.save(img, plat::win::windowText(top)).empty()) saved = true;
    }
    if (saved) m_shotSaved = true;
    quitIfDue();
}

void Presenter::quitIfDue()
{
    // Each shown window is asked once through its close box. A busy dialog without one ends with
    // its job; the window shown after it (the main window, as a rule) is asked once pictured.
    if (!m_shotSaved || !m_quitAfterShot) return;
    for (HWND top : plat::win::topLevelWindows()) {
        if (!m_tops.count(top) || !IsWindowVisible(top)) continue;
        // A window disabled under a running job (or a dialog) waits until it is usable again.
        if (!IsWindowEnabled(top)) continue;
        // Its folded branches opened first, one a picture.
        if (m_opensBranches && !m_branchesDone.count(top)) {
            if (!m_branchRefused.count(top) && m_branchPending.insert(top).second)
                later([this, top] { openNextBranch(top); });
            continue;
        }
        // One a person cannot close now (a busy dialog without a close box, a window disabled
        // under a dialog) is asked when it can be.
        if (!plat::ui::user::canClose(top)) continue;
        if (m_closeAsked.insert(top).second) later([top] { plat::ui::user::closeWindow(top); });
    }
}

void Presenter::openNextBranch(HWND top)
{
    // Folding and opening pump the loop, whose pictures come back here through quitIfDue: the
    // window stays pending until this step has ended, so that its steps never run inside another.
    struct StepEnd {
        std::set<HWND>& pending;
        HWND top;
        ~StepEnd() { pending.erase(top); }
    } stepEnd{m_branchPending, top};
    m_branchRefused.erase(top);
    // Disabled since it was queued: asked again once it is usable.
    if (!IsWindow(top) || !IsWindowEnabled(top)) return;
    std::vector<HWND> trees;
    EnumChildWindows(top, collectTree, reinterpret_cast<LPARAM>(&trees));
    // The one opened for the last picture is folded again; the search goes on after it. A tree
    // busy with a job refuses the fold as it does a person's click: the fold is tried again in a
    // moment, so that no picture shows two branches open (an item gone meanwhile counts as folded).
    if (auto open = m_branchOpen.find(top); open != m_branchOpen.end()) {
        const auto [tree, item] = open->second;
        if (!plat::ui::user::expandTreeItem(tree, item, false) && IsWindow(tree) &&
            (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
             TVIS_EXPANDED)) {
            m_branchRefused.insert(top);
            return;
        }
        // By key: the fold pumped the loop, and the map may have changed meanwhile.
        m_branchOpen.erase(top);
    }
    HWND lastTree = nullptr;
    HTREEITEM last = nullptr;
    if (auto after = m_branchAfter.find(top); after != m_branchAfter.end())
        std::tie(lastTree, last) = after->second;
    bool past = last == nullptr;
    for (HWND tree : trees) {
        if (!IsWindowVisible(tree)) continue;
        if (!past && tree != lastTree) continue;
        // Bounded: no tree of the programs has this many entries on its first level.
        int left = 4096;
        for (HTREEITEM item = nextTreeItem(tree, nullptr, TVGN_ROOT); item && left > 0;
             item = nextTreeItem(tree, item, TVGN_NEXT), --left) {
            if (!past) {
                past = item == last;
                continue;
            }
            const UINT state = static_cast<UINT>(
                SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED));
            if (!nextTreeItem(tree, item, TVGN_CHILD) || (state & TVIS_EXPANDED)) continue;
            if (!plat::ui::user::expandTreeItem(tree, item, true)) {
                // A tree busy with a job refuses, as it does a person's click: the same branch is
                // tried again in a moment.
                m_branchRefused.insert(top);
                return;
            }
            m_branchOpen[top] = {tree, item};
            m_branchAfter[top] = {tree, item};
            if (auto t = m_tops.find(top); t != m_tops.end()) t->second.changed = true;
            return;
        }
        past = true;
    }
    m_branchesDone.insert(top);
    m_branchAfter.erase(top);
    if (!last) return;
    if (auto t = m_tops.find(top); t != m_tops.end()) t->second.changed = true;
}

void Presenter::processPending()
{
    flush();
    runActions();
    flush();
}

void Presenter::waitForEvents(DWORD maxMs)
{
    flush();
    // What the person did is done first; the model then has input to handle.
    if (runActions()) return;
    takeShots();
    if (runActions()) return;
    auto* d = m_dispatcher.load();
    if (!d) return;
    // A refused branch is tried again after a short pause, not in a busy loop.
    if (!m_branchRefused.empty()) {
        if (maxMs > kBranchRetryMs) maxMs = kBranchRetryMs;
        m_branchRefused.clear();
    }
    if (maxMs > 0) m_timer.start(static_cast<int>(maxMs), Qt::PreciseTimer, &m_timerTarget);
    d->processEvents(maxMs > 0 ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    m_timer.stop();
    runActions();
}

namespace {

// While it lives, the person's input to the program's windows is dropped (not kept for later), and
// whether the person turned to one of them (activated or clicked it) is noted.
class InputDrop : public QObject {
public:
    InputDrop() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDrop() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool turned() const { return m_turned; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::WindowActivate: m_turned = true; return false;
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress: m_turned = true; return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close: return true;
        default: return false;
        }
    }

private:
    bool m_turned = false;
};

}   // namespace

bool Presenter::showOnly(DWORD maxMs)
{
    flush();
    auto* d = m_dispatcher.load();
    if (!d) return false;
    InputDrop drop;
    if (maxMs > 0) m_timer.start(static_cast<int>(maxMs), Qt::PreciseTimer, &m_timerTarget);
    d->processEvents(maxMs > 0 ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    m_timer.stop();
    return drop.turned();
}

void Presenter::wake()
{
    if (auto* d = m_dispatcher.load()) d->wakeUp();
}

QWidget* Presenter::widgetOf(HWND hwnd) const
{
    auto it = m_bindings.find(hwnd);
    return it == m_bindings.end() ? nullptr : it->second->widget();
}

}   // namespace plat::uiqt::detail
