// The registry of windows: creation, destruction, relations, text, state, properties, focus.
#include "platform/window/WindowInternal.h"

#include "platform/base/Strings.h"
#include "platform/base/Thread.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace plat::win::detail {

// The static is set up once even if several threads arrive together. The registry's mutex is a
// plain std::mutex, so code that holds it must not call find, windowText or another function that
// locks it again; that would deadlock.
POS_PROCESS_WIDE Registry& registry()
{
    static Registry* r = new Registry;   // never destroyed: thread-exit cleanup may run late
    return *r;
}

std::shared_ptr<WindowData> find(HWND hwnd)
{
    // The placement pseudo handles (HWND_TOP 0, HWND_BOTTOM 1, HWND_TOPMOST -1, HWND_NOTOPMOST -2)
    // are no windows; asking for them must not make the registry (the class library's static
    // window objects holding them ask while their library unloads).
    const auto value = reinterpret_cast<std::intptr_t>(hwnd);
    // The value is compared as a signed number so that HWND_TOPMOST (-1) falls inside the range -2
    // to 1. Real handles start at 0x20000 and are not caught by it.
    if (value >= -2 && value <= 1) return nullptr;
    auto& r = registry();
    std::lock_guard lk(r.m);
    auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    // The shared_ptr is copied while the lock is held, so the caller's WindowData stays in memory
    // even if the window is destroyed right afterwards. It proves that the window was listed at
    // this moment, not that it still is.
    return it == r.windows.end() ? nullptr : it->second;
}

// Runs the window's procedure directly on the calling thread, without going through a queue. An
// unknown handle gives 0, which CreateWindowExW reads as a refusal for WM_NCCREATE but as success
// for WM_CREATE.
LRESULT callProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto w = find(hwnd);
    if (!w) return 0;
    WNDPROC proc;
    {
        // The procedure pointer is copied under the lock and called after it is released. Window
        // procedures call back into functions that take the same mutex.
        std::lock_guard lk(registry().m);
        proc = w->proc;
    }
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

namespace {

// The caller must hold the registry lock. The result points into the classes vector, so it is good
// only until the lock is released, as registering or removing a class can move the elements.
const ClassInfo* findClass(Registry& r, std::u16string_view name)
{
    for (auto& c : r.classes)
        if (plat::equalsNoCase(c.name, name)) return &c;
    return nullptr;
}

// Picks the z-order list the window belongs to: the parent's children, or the top-level list when
// there is no parent or the parent is no longer registered. The reference points into the
// registry, so it may be used only under the lock.
std::vector<HWND>& siblingList(Registry& r, WindowData& w)
{
    if (w.parent) {
        auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(w.parent));
        if (it != r.windows.end()) return it->second->children;
    }
    return r.topLevel;
}

// Removes the handle wherever it occurs and keeps the order of the rest. A handle that is not in
// the list changes nothing, so callers need not check first. Iterators into the list are invalid
// afterwards.
void unlink(std::vector<HWND>& list, HWND h)
{
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

// Origin of a window's client area on the screen (caller holds the lock).
POINT screenOrigin(Registry& r, HWND h)
{
    // Walks from the window up to its top-level ancestor, adding up positions, since a rect is
    // relative to the parent's client area. A child at (10,20) in a window at (100,50) without a
    // menu bar gives (110,70). A level with a menu bar adds that bar's height, because client
    // coordinates start below it.
    POINT p{0, 0};
    while (h) {
        auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(h));
        if (it == r.windows.end()) break;
        p.x += it->second->rect.left;
        p.y += it->second->rect.top;
        if (it->second->menu) p.y += plat::win::kMenuBarHeight;
        h = it->second->parent;
    }
    return p;
}

// The hook and its context are per thread, so a hook set on one thread cannot be picked up by a
// window that another thread creates in the meantime.
thread_local plat::win::CreateHook t_createHook = nullptr;
thread_local void* t_createContext = nullptr;

}   // namespace

// Works in two phases: under the lock the windows are taken out of the registry, then observers
// and deleters run without it. Window procedures are not called, because the thread they belong to
// has ended.
void dropThreadWindows(DWORD tid)
{
    std::vector<std::shared_ptr<WindowData>> gone;
    {
        auto& r = registry();
        std::lock_guard lk(r.m);
        for (auto it = r.windows.begin(); it != r.windows.end();) {
            if (it->second->tid == tid) {
                // The extra shared_ptr keeps the data alive past the erase; the second phase still
                // needs the handle, the deleters and the queue.
                gone.push_back(it->second);
                it = r.windows.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& w : gone) {
            unlink(r.topLevel, w->handle);
            // The dead window may be a child of a window on another thread, so the children lists
            // of the remaining windows are searched too.
            for (auto& [h, other] : r.windows) unlink(other->children, w->handle);
            if (r.foreground == w->handle) r.foreground = nullptr;
        }
    }
    for (auto& w : gone) {
        notifyChange(w->handle, Change::Destroyed);
        if (w->stateDeleter && w->state) w->stateDeleter(w->state);
        if (w->surfaceDeleter && w->surface) w->surfaceDeleter(w->surface);
        // Gives back the queue reference that CreateWindowExW took for this window.
        if (w->queue) w->queue->release();
    }
}

}   // namespace plat::win::detail

using namespace plat::win::detail;

namespace plat::win {

void setWindowObserver(WindowObserver* observer) { registry().observer.store(observer); }
WindowObserver* windowObserver() { return registry().observer.load(); }
// Call this without the registry lock held, as the callers here do. The observer is foreign code
// and may ask for window text, children or geometry, which lock the registry.
void notifyChange(HWND hwnd, Change what)
{
    if (auto* o = registry().observer.load()) o->windowChanged(hwnd, what);
}

void setWindowObject(HWND hwnd, void* object)
{
    if (auto w = find(hwnd)) {
        std::lock_guard lk(registry().m);
        w->object = object;
    }
}

void* windowObject(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) return nullptr;
    std::lock_guard lk(registry().m);
    return w->object;
}

namespace {

using Deleter = void (*)(void*);

// The window owns what the slot holds; the old value is freed outside the lock.
void replaceOwned(HWND hwnd, void* value, Deleter deleter, void* WindowData::*slot,
                  Deleter WindowData::*slotDeleter)
{
    // If the window is already gone, the value is freed at once with its own deleter. Ownership
    // therefore passes over in either case, and the caller must not free the value or go on using
    // it after a failed lookup.
    auto w = find(hwnd);
    if (!w) {
        if (deleter && value) deleter(value);
        return;
    }
    void* old;
    Deleter oldDeleter;
    {
        // Value and deleter are swapped together under one lock, so no other thread can see the
        // new value paired with the old deleter.
        std::lock_guard lk(registry().m);
        old = (*w).*slot;
        oldDeleter = (*w).*slotDeleter;
        (*w).*slot = value;
        (*w).*slotDeleter = deleter;
    }
    // Setting the same pointer again must not free it, since the slot still holds it. In that case
    // just the deleter is replaced.
    if (old && oldDeleter && old != value) oldDeleter(old);
}

}   // namespace

// Hands the window an object to own. It is freed when it is replaced, when the window is destroyed
// or when the window's thread ends.
void setControlState(HWND hwnd, void* state, void (*deleter)(void*))
{
    replaceOwned(hwnd, state, deleter, &WindowData::state, &WindowData::stateDeleter);
}

void setPaintSurface(HWND hwnd, void* surface, void (*deleter)(void*))
{
    replaceOwned(hwnd, surface, deleter, &WindowData::surface, &WindowData::surfaceDeleter);
}

// The pointer stays owned by the window. It dangles once the surface is replaced or the window
// destroyed, so callers should not keep it across such calls.
void* paintSurface(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) return nullptr;
    std::lock_guard lk(registry().m);
    return w->surface;
}

void* controlState(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) return nullptr;
    std::lock_guard lk(registry().m);
    return w->state;
}

// Arms the hook for the next window created on this thread. CreateWindowExW clears it when it
// fires; a creation that fails before that point leaves it armed for the following one.
void setNextCreateHook(CreateHook hook, void* context)
{
    t_createHook = hook;
    t_createContext = context;
}

std::u16string windowText(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) return {};
    std::lock_guard lk(registry().m);
    return w->text;
}

// Writes the text directly, without sending WM_SETTEXT; DefWindowProcW uses it as the final step
// of that message. Calling SetWindowTextW from here would loop back into this function.
void setStoredText(HWND hwnd, std::u16string_view text)
{
    auto w = find(hwnd);
    if (!w) return;
    {
        std::lock_guard lk(registry().m);
        // Unchanged text returns early, so observers hear only of real changes.
        if (w->text == text) return;
        w->text = std::u16string(text);
    }
    notifyChange(hwnd, Change::Text);
}

std::u16string className(HWND hwnd)
{
    auto w = find(hwnd);
    // The name is filled in before CreateWindowExW lists the window, so anyone who can find the
    // window sees it complete.
    return w ? w->className : std::u16string();
}

std::vector<HWND> children(HWND parent)
{
    auto w = find(parent);
    if (!w) return {};
    std::lock_guard lk(registry().m);
    // Returns a copy, so callers can walk it while windows are created or destroyed. Handles in it
    // may go stale during the walk and need a fresh check before use.
    return w->children;
}

std::vector<HWND> topLevelWindows()
{
    auto& r = registry();
    std::vector<HWND> out;
    std::lock_guard lk(r.m);
    for (HWND h : r.topLevel) {
        auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(h));
        // Message-only windows share the top-level list but are filtered out here, so EnumWindows,
        // GetTopWindow and ordinary searches do not see them.
        if (it != r.windows.end() && !it->second->messageOnly) out.push_back(h);
    }
    return out;
}

DWORD windowThread(HWND hwnd)
{
    auto w = find(hwnd);
    return w ? w->tid : 0;
}

// Changes just the numbers reported by GetSystemMetrics and by GetWindowRect for the desktop.
// Existing windows are neither moved nor notified.
void setScreenSize(int width, int height)
{
    auto& r = registry();
    std::lock_guard lk(r.m);
    r.screenWidth = width;
    r.screenHeight = height;
}

}   // namespace plat::win

using plat::win::Change;
using plat::win::notifyChange;

// ---- Classes ----

WORD RegisterClassW(const WNDCLASSW* wc)
{
    if (!wc || !wc->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& r = registry();
    std::lock_guard lk(r.m);
    std::u16string name(wc->lpszClassName);
    // Class names are compared without regard to case, so "Panel" and "PANEL" clash. The instance
    // handle plays no part: there is one set of names for the whole process.
    for (auto& c : r.classes)
        if (plat::equalsNoCase(c.name, name)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    ClassInfo ci{name, *wc};
    // The registry keeps its own copy of the name. The caller's pointer may not outlive the call,
    // so it is cleared rather than stored.
    ci.wc.lpszClassName = nullptr;
    r.classes.push_back(ci);
    return static_cast<WORD>(0xC000 + r.classes.size());
}

// Windows that already exist keep working, because CreateWindowExW copied the class name and
// procedure into them. Creating another window of this class fails from now on.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    if (!className) return FALSE;
    auto& r = registry();
    std::lock_guard lk(r.m);
    for (auto it = r.classes.begin(); it != r.classes.end(); ++it)
        if (plat::equalsNoCase(it->name, className)) {
            r.classes.erase(it);
            return TRUE;
        }
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* out)
{
    if (!className) return FALSE;
    auto& r = registry();
    std::lock_guard lk(r.m);
    for (auto& c : r.classes)
        if (plat::equalsNoCase(c.name, className)) {
            if (out) {
                *out = c.wc;
                // The stored pointer is null, so the name handed back is the caller's own string
                // and is valid for as long as the caller keeps it. A null out turns the call into
                // a plain test for existence.
                out->lpszClassName = className;
            }
            return TRUE;
        }
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
}

// ---- Creation and destruction ----

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    // Creation runs in stages: check and register under the lock, run the one-time hook, send
    // WM_NCCREATE and WM_CREATE, then tell the observer. The window is already listed when its
    // procedure first runs, so the handle works inside those messages.
    auto& r = registry();
    auto w = std::make_shared<WindowData>();
    ThreadQueue* q = currentQueue();
    {
        std::lock_guard lk(r.m);
        const ClassInfo* ci = className ? findClass(r, className) : nullptr;
        if (!ci) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // HWND_MESSAGE and the desktop are markers, not registered windows. They are turned into a
        // null parent before the lookup below, which would otherwise reject them. WS_CHILD with
        // one of them therefore fails as having no parent.
        bool messageOnly = parent == HWND_MESSAGE;
        if (messageOnly) parent = nullptr;
        if (parent == kDesktop) parent = nullptr;
        if (parent && !r.windows.count(reinterpret_cast<std::uintptr_t>(parent))) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if ((style & WS_CHILD) && !parent) {
            SetLastError(ERROR_INVALID_PARAMETER);   // a child needs a parent
            return nullptr;
        }
        // The default marker in x decides for both coordinates: y is then ignored and set to 0.
        // Width does the same for height, giving 640 by 480.
        if (x == CW_USEDEFAULT) {
            x = 0;
            y = 0;
        }
        if (width == CW_USEDEFAULT) {
            width = 640;
            height = 480;
        }
        w->handle = reinterpret_cast<HWND>(r.nextHandle);
        // Steps of 4 keep the low bits of a handle clear: 0x20000, 0x20004, 0x20008. System menu
        // handles depend on this, as they mark themselves by setting bit 0.
        r.nextHandle += 4;
        w->tid = GetCurrentThreadId();
        w->queue = q;
        // The window holds a counted reference to its thread's queue. DestroyWindow or
        // dropThreadWindows releases it.
        q->addRef();
        w->className = ci->name;
        w->proc = ci->wc.lpfnWndProc;
        w->text = windowName ? std::u16string(windowName) : std::u16string();
        w->style = style;
        w->exStyle = exStyle;
        w->rect = RECT{x, y, x + width, y + height};
        w->messageOnly = messageOnly;
        // The same arguments mean different things by style. For a child, parent is the containing
        // window and menuOrId a control id; otherwise parent becomes the owner and menuOrId is
        // taken as a menu bar, if it really is a menu.
        if (style & WS_CHILD) {
            w->parent = parent;
            w->id = reinterpret_cast<UINT_PTR>(menuOrId);
        } else {
            w->owner = parent;
            if (menuOrId && plat::win::isMenu(menuOrId)) w->menu = menuOrId;
        }
        w->instance = instance;
        r.windows[reinterpret_cast<std::uintptr_t>(w->handle)] = w;
        // A new child goes to the end of its parent's list, which gives dialogs their creation
        // order. A new top-level window goes to the front.
        if (w->parent)
            r.windows[reinterpret_cast<std::uintptr_t>(parent)]->children.push_back(w->handle);
        else
            r.topLevel.insert(r.topLevel.begin(), w->handle);
    }
    HWND hwnd = w->handle;
    if (plat::win::CreateHook hook = t_createHook) {
        void* ctx = t_createContext;
        // The hook is cleared before it runs. If it creates a window itself, that inner creation
        // must not fire the same hook again.
        t_createHook = nullptr;
        t_createContext = nullptr;
        hook(hwnd, ctx);
    }
    // The procedure sees the values after the defaults were resolved, for example 640 by 480 in
    // place of CW_USEDEFAULT, and a null parent for a message-only window.
    CREATESTRUCTW cs{param,      instance,  menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    // Either message can veto the window: WM_NCCREATE by returning 0, WM_CREATE by returning -1.
    // WM_CREATE is not sent after a refusal of WM_NCCREATE.
    if (!callProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        callProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        // The error is set after DestroyWindow, so that nothing run during the teardown can
        // overwrite it.
        SetLastError(ERROR_INVALID_FUNCTION);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;   // destroyed itself while being created
    notifyChange(hwnd, Change::Created);
    return hwnd;
}

// The order of teardown is owned windows, WM_DESTROY, children, WM_NCDESTROY, removal from the
// registry, then the owned objects. The handle stays valid through both messages. The local
// shared_ptr keeps the data usable after the registry has dropped it.
BOOL DestroyWindow(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A window can be destroyed just by the thread that created it. The queue fields cleared below
    // belong to that thread and are not locked.
    if (w->tid != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto& r = registry();
    std::vector<HWND> owned;
    std::vector<HWND> kids;
    {
        std::lock_guard lk(r.m);
        // The procedure or an observer may call DestroyWindow again during the teardown. The flag,
        // tested and set under one lock, turns such a call into a harmless success instead of a
        // second teardown.
        if (w->destroying) return TRUE;
        w->destroying = true;
        // Owned windows are collected first and destroyed after the lock is released, because each
        // destruction changes this list and takes the lock itself.
        for (HWND h : r.topLevel) {
            auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(h));
            if (it != r.windows.end() && it->second->owner == hwnd) owned.push_back(h);
        }
    }
    for (HWND h : owned) DestroyWindow(h);
    callProc(hwnd, WM_DESTROY, 0, 0);
    {
        std::lock_guard lk(r.m);
        // The children are copied after WM_DESTROY has run, so windows the handler added or
        // removed are accounted for. A child destroyed by a sibling's teardown simply fails its
        // lookup.
        kids = w->children;
    }
    for (HWND h : kids) DestroyWindow(h);
    ThreadQueue* q = w->queue;
    // Focus, active and capture are cleared before the observer and WM_NCDESTROY run, so these do
    // not find the dying window there.
    if (q->focus == hwnd) q->focus = nullptr;
    if (q->active == hwnd) q->active = nullptr;
    if (q->capture == hwnd) q->capture = nullptr;
    forgetWindow(q, hwnd);
    notifyChange(hwnd, Change::Destroyed);
    callProc(hwnd, WM_NCDESTROY, 0, 0);
    {
        std::lock_guard lk(r.m);
        // This must come after WM_NCDESTROY: callProc looks the handle up and would not deliver
        // the message once the entry is erased.
        unlink(siblingList(r, *w), hwnd);
        unlink(r.topLevel, hwnd);
        r.windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
        if (r.foreground == hwnd) r.foreground = nullptr;
    }
    // The control state is freed after the last message, as the procedure may still use it in
    // WM_NCDESTROY. The deleter runs without the lock, so it may call window functions.
    if (w->stateDeleter && w->state) w->stateDeleter(w->state);
    w->state = nullptr;
    if (w->surfaceDeleter && w->surface) w->surfaceDeleter(w->surface);
    w->surface = nullptr;
    // The window's menu bar goes with it.
    if (w->menu) DestroyMenu(w->menu);
    w->menu = nullptr;
    // Releasing the queue comes last, because the steps above still work on it.
    q->release();
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return find(hwnd) != nullptr; }

// A null procedure falls back to the default handling, so a subclass can pass on whatever it read
// as the previous procedure.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
        plat::win::setStoredText(hwnd, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
        return TRUE;
    case WM_GETTEXT: {
        // The zero check also protects the subtraction below: wParam is unsigned, and 0 - 1 would
        // become a huge length.
        if (wParam == 0 || !lParam) return 0;
        std::u16string t = plat::win::windowText(hwnd);
        // One place is kept for the terminator. With "Hello" and a buffer of 4, n is 3: the buffer
        // gets "Hel" and a 0, and 3 is returned.
        size_t n = std::min<size_t>(t.size(), wParam - 1);
        auto* buf = reinterpret_cast<char16_t*>(lParam);
        std::memcpy(buf, t.data(), n * sizeof(char16_t));
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(plat::win::windowText(hwnd).size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of wParam are masked off before the comparison, since they can carry
        // extra information: 0xF063 still counts as SC_CLOSE (0xF060). Closing goes through
        // WM_CLOSE so that the window's own procedure can refuse it.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    // A procedure that ignores WM_PAINT still has its paint request removed here; otherwise the
    // window would stay marked as waiting for paint.
    case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
    case WM_ERASEBKGND: return 1;
    // The font is kept in the extra map under a private index, as SetWindowLongPtrW puts an index
    // it does not know there. WM_GETFONT reads the same entry and gives 0 if no font was set.
    case WM_SETFONT: SetWindowLongPtrW(hwnd, -1000, static_cast<LONG_PTR>(wParam)); return 0;
    case WM_GETFONT: return GetWindowLongPtrW(hwnd, -1000);
    default: return 0;
    }
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount)
{
    auto w = find(hwnd);
    if (!w || !buffer || maxCount <= 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    size_t n = std::min<size_t>(w->className.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, w->className.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return static_cast<int>(n);
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    auto w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::lock_guard lk(registry().m);
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    // One index serves both relations: a child reports its parent, another window its owner.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    // The style passes through a signed LONG, so a style with the top bit set, such as 0x80000000,
    // comes back as a negative 64-bit number. The setter casts back to DWORD before comparing old
    // with new.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: {
        // Looks up with find rather than the index operator, so reading an unset index returns 0
        // without adding an entry.
        auto it = w->extra.find(index);
        return it == w->extra.end() ? 0 : it->second;
    }
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    auto w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    Change change = Change::State;
    bool notify = false;
    {
        std::lock_guard lk(registry().m);
        switch (index) {
        case GWLP_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_HINSTANCE:
            old = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(value);
            break;
        case GWLP_HWNDPARENT:
            old = reinterpret_cast<LONG_PTR>(w->owner);
            // This sets the owner and has no effect on a window with a parent. Moving a window to
            // another parent is the work of SetParent, which also updates the lists.
            if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
            break;
        case GWLP_ID:
            old = static_cast<LONG_PTR>(w->id);
            w->id = static_cast<UINT_PTR>(value);
            break;
        case GWL_STYLE:
            old = static_cast<LONG_PTR>(static_cast<LONG>(w->style));
            w->style = static_cast<DWORD>(value);
            // Observers are told of style changes only when the bits really differ. The call
            // itself waits until the lock is released.
            notify = w->style != static_cast<DWORD>(old);
            change = Change::Style;
            break;
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
            notify = w->exStyle != static_cast<DWORD>(old);
            change = Change::Style;
            break;
        case GWLP_USERDATA:
            old = w->userData;
            w->userData = value;
            break;
        default:
            // The index operator creates a missing entry with 0, so the first write to an index
            // reports 0 as the old value.
            old = w->extra[index];
            w->extra[index] = value;
            break;
        }
    }
    if (notify) notifyChange(hwnd, change);
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    auto w = find(hwnd);
    if (!w) return 0;
    if (processId) *processId = GetCurrentProcessId();
    return w->tid;
}

// ---- Relations ----

HWND GetParent(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) return nullptr;
    return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    auto w = find(hwnd);
    if (!w) return nullptr;
    auto& r = registry();
    HWND old;
    {
        std::lock_guard lk(r.m);
        if (newParent == kDesktop) newParent = nullptr;
        if (newParent && !r.windows.count(reinterpret_cast<std::uintptr_t>(newParent))) return nullptr;
        old = w->parent;
        // Must run before parent is changed: siblingList reads w->parent to find the list the
        // window is in now.
        unlink(siblingList(r, *w), hwnd);
        w->parent = newParent;
        // WS_CHILD is kept in step with the parent field. Under a new parent the window goes to
        // the end of the children; as a top-level window it goes to the front.
        if (newParent) {
            w->style |= WS_CHILD;
            r.windows[reinterpret_cast<std::uintptr_t>(newParent)]->children.push_back(hwnd);
        } else {
            w->style &= ~WS_CHILD;
            r.topLevel.insert(r.topLevel.begin(), hwnd);
        }
    }
    notifyChange(hwnd, Change::Parent);
    // A window that was top-level reports the desktop as its old parent, so a null result is left
    // to mean failure.
    return old ? old : kDesktop;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    auto w = find(hwnd);
    if (!w) return nullptr;
    auto& r = registry();
    std::lock_guard lk(r.m);
    // Looks up straight in the map, because find would take the lock that is already held. The raw
    // pointers stay good while the lock is held.
    auto get = [&](HWND h) -> WindowData* {
        auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(h));
        return it == r.windows.end() ? nullptr : it->second.get();
    };
    if (flags == GA_PARENT) return w->parent ? w->parent : kDesktop;
    WindowData* cur = w.get();
    // Climbs parents to the top-level window, which is the answer for GA_ROOT. A parent that is no
    // longer registered ends the climb at the last window found.
    while (cur->parent) {
        WindowData* p = get(cur->parent);
        if (!p) break;
        cur = p;
    }
    if (flags == GA_ROOTOWNER) {
        // For GA_ROOTOWNER, follows owners too, climbing to the root after each step, since an
        // owner may itself be a child. The limit of 64 steps ends the walk if owners form a
        // circle.
        for (int guard = 0; cur->owner && guard < 64; ++guard) {
            WindowData* o = get(cur->owner);
            if (!o) break;
            cur = o;
            while (cur->parent) {
                WindowData* p = get(cur->parent);
                if (!p) break;
                cur = p;
            }
        }
    }
    return cur->handle;
}

HWND GetWindow(HWND hwnd, UINT cmd)
{
    auto w = find(hwnd);
    if (!w) return nullptr;
    auto& r = registry();
    std::lock_guard lk(r.m);
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    // The remaining commands move within the window's own sibling list, whose front is the top of
    // the z-order. "Next" therefore means one place further down.
    auto& list = siblingList(r, *w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it + 1) == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    if (!hwnd || hwnd == kDesktop) {
        auto all = plat::win::topLevelWindows();
        return all.empty() ? nullptr : all.front();
    }
    return GetWindow(hwnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    if (!parent || !hwnd) return FALSE;
    auto& r = registry();
    std::lock_guard lk(r.m);
    // Climbs from hwnd towards the top until it meets parent, so grandchildren count as well and a
    // window is not its own child. The limit of 256 levels guards against a circle of parents.
    for (int guard = 0; guard < 256; ++guard) {
        auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
        if (it == r.windows.end() || !it->second->parent) return FALSE;
        if (it->second->parent == parent) return TRUE;
        hwnd = it->second->parent;
    }
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    auto w = find(dialog);
    if (!w) return nullptr;
    auto& r = registry();
    std::lock_guard lk(r.m);
    // Searches direct children, not deeper levels. If several share an id, the first in the list
    // wins.
    for (HWND h : w->children) {
        auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(h));
        if (it != r.windows.end() && static_cast<int>(it->second->id) == id) return h;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    auto w = find(hwnd);
    return w ? static_cast<int>(w->id) : 0;
}

HWND GetDesktopWindow() { return kDesktop; }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc) return FALSE;
    // Walks a copy of the list without the lock, so the callback may create or destroy windows.
    // Windows destroyed meanwhile are skipped, and new ones are not visited. A callback that
    // returns 0 stops the walk and makes the result FALSE.
    for (HWND h : plat::win::topLevelWindows())
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

namespace {
void collectDescendants(HWND parent, std::vector<HWND>& out)
{
    // Lists a window before its own descendants: a parent with A and B, where A contains C, gives
    // A, C, B. The whole tree is collected before the first callback runs.
    for (HWND h : plat::win::children(parent)) {
        out.push_back(h);
        collectDescendants(h, out);
    }
}
}   // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc) return FALSE;
    std::vector<HWND> all;
    if (!parent || parent == kDesktop)
        all = plat::win::topLevelWindows();
    else
        collectDescendants(parent, all);
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName)
{
    std::vector<HWND> list;
    // HWND_MESSAGE searches the message-only windows, which topLevelWindows leaves out; hence the
    // separate walk.
    if (parent == HWND_MESSAGE) {
        auto& r = registry();
        std::lock_guard lk(r.m);
        for (HWND h : r.topLevel) {
            auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(h));
            if (it != r.windows.end() && it->second->messageOnly) list.push_back(h);
        }
    } else if (!parent || parent == kDesktop) {
        list = plat::win::topLevelWindows();
    } else {
        list = plat::win::children(parent);
    }
    // Candidates are skipped up to and including childAfter, so passing the last hit finds the
    // next one. If childAfter is not in the list, the search never starts and the result is null.
    bool started = childAfter == nullptr;
    for (HWND h : list) {
        if (!started) {
            started = h == childAfter;
            continue;
        }
        auto w = find(h);
        if (!w) continue;
        // A null class or name matches everything. Both comparisons ignore case, and the name is
        // compared with the stored text without sending a message.
        if (className && !plat::equalsNoCase(w->className, className)) continue;
        if (windowName && !plat::equalsNoCase(plat::win::windowText(h), windowName)) continue;
        return h;
    }
    return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    return FindWindowExW(nullptr, nullptr, className, windowName);
}

// ---- Text and state ----

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes through the window procedure rather than straight to the stored text, so a control can
    // react to WM_SETTEXT. Null text is sent as an empty string.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0) return 0;
    auto w = find(hwnd);
    if (!w) {
        buffer[0] = 0;
        return 0;
    }
    // On the window's own thread the procedure is asked, so a control that answers WM_GETTEXT
    // itself gives its own text.
    if (w->tid == GetCurrentThreadId())
        return static_cast<int>(
            SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
    // Another thread's window: its stored text, without disturbing that thread.
    std::u16string t = plat::win::windowText(hwnd);
    size_t n = std::min<size_t>(t.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, t.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return static_cast<int>(n);
}

int GetWindowTextLengthW(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) return 0;
    // Makes the same choice as GetWindowTextW, so that the length and the text come from the same
    // source.
    if (w->tid == GetCurrentThreadId()) return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
    return static_cast<int>(plat::win::windowText(hwnd).size());
}

namespace {
// Sets or clears style bits; returns the previous style, or nullopt when nothing changed / no window.
bool changeStyle(HWND hwnd, DWORD bits, bool on, DWORD* previous)
{
    // False covers both a missing window and bits that already had the wanted value. Without a
    // window, previous is left untouched, so callers set it to 0 beforehand.
    auto w = find(hwnd);
    if (!w) return false;
    std::lock_guard lk(registry().m);
    *previous = w->style;
    DWORD now = on ? (w->style | bits) : (w->style & ~bits);
    if (now == w->style) return false;
    w->style = now;
    return true;
}
}   // namespace

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    DWORD prev = 0;
    if (!IsWindow(hwnd)) return FALSE;
    bool changed = changeStyle(hwnd, WS_DISABLED, !enable, &prev);
    if (changed) {
        if (!enable) {
            // Focus held by the window or something inside it is dropped before WM_ENABLE is sent,
            // so that a disabled window does not go on receiving keys. This looks at the calling
            // thread's focus.
            HWND f = GetFocus();
            if (f && (f == hwnd || IsChild(hwnd, f))) SetFocus(nullptr);
        }
        SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        notifyChange(hwnd, Change::Enabled);
    }
    // Reports whether the window was disabled before the call, not whether the call succeeded.
    return (prev & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    auto w = find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// Changes the visible bit first, then the minimized and maximized bits, and sends messages once
// for both. The result is whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int cmd)
{
    auto w = find(hwnd);
    if (!w) return FALSE;
    bool show = cmd != SW_HIDE;
    DWORD prev = 0;
    bool changed = changeStyle(hwnd, WS_VISIBLE, show, &prev);
    {
        std::lock_guard lk(registry().m);
        DWORD before = w->style;
        // Minimized and maximized exclude each other here: setting one clears the other, and
        // restoring clears both. Other commands, such as SW_SHOW, leave them as they are.
        if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE)
            w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        else if (cmd == SW_SHOWMAXIMIZED)
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL)
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        changed = changed || before != w->style;
    }
    if (changed) {
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        notifyChange(hwnd, Change::Visible);
        if (!show) {
            HWND f = GetFocus();
            if (f && (f == hwnd || IsChild(hwnd, f))) SetFocus(nullptr);
        }
    }
    // Activation is left out for the commands that ask for none, for child windows and for windows
    // of other threads, whose active window is kept in their own queue.
    bool activate = show && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE &&
        !(w->style & WS_CHILD) && w->tid == GetCurrentThreadId();
    if (activate && changed) SetActiveWindow(hwnd);
    return (prev & WS_VISIBLE) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    auto& r = registry();
    std::lock_guard lk(r.m);
    for (int guard = 0; hwnd && guard < 256; ++guard) {
        auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
        if (it == r.windows.end() || !(it->second->style & WS_VISIBLE)) return FALSE;
        // Moves on to the parent, so a window with WS_VISIBLE inside a hidden parent is reported
        // as not visible.
        hwnd = it->second->parent;
    }
    return TRUE;
}

BOOL IsIconic(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

// Works out position, size and z-order under one lock and records what really changed. Messages
// and notifications follow after the lock is released, because their handlers may call back into
// this function.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto& r = registry();
    bool moved = false, sized = false, zorder = false, style = false;
    RECT now;
    {
        std::lock_guard lk(r.m);
        RECT rc = w->rect;
        if (!(flags & SWP_NOMOVE)) {
            // A move keeps the size: the rect (10,10,110,60) moved to (0,0) becomes (0,0,100,50).
            LONG wdt = rc.right - rc.left, hgt = rc.bottom - rc.top;
            rc = RECT{x, y, x + wdt, y + hgt};
        }
        if (!(flags & SWP_NOSIZE)) {
            // A negative size is treated as 0, so right is not left of left and bottom is not
            // above top.
            rc.right = rc.left + std::max(cx, 0);
            rc.bottom = rc.top + std::max(cy, 0);
        }
        moved = rc.left != w->rect.left || rc.top != w->rect.top;
        sized = (rc.right - rc.left) != (w->rect.right - w->rect.left) ||
            (rc.bottom - rc.top) != (w->rect.bottom - w->rect.top);
        w->rect = rc;
        now = rc;
        if (!(flags & SWP_NOZORDER)) {
            auto& list = siblingList(r, *w);
            // These two markers also switch WS_EX_TOPMOST. HWND_TOPMOST moves the window to the
            // front as well, while HWND_NOTOPMOST clears the bit and leaves the order alone.
            if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
                DWORD ex = insertAfter == HWND_TOPMOST ? (w->exStyle | WS_EX_TOPMOST)
                                                       : (w->exStyle & ~WS_EX_TOPMOST);
                style = ex != w->exStyle;
                w->exStyle = ex;
                if (insertAfter == HWND_TOPMOST) {
                    unlink(list, hwnd);
                    list.insert(list.begin(), hwnd);
                    zorder = true;
                }
            } else if (insertAfter == HWND_TOP) {
                unlink(list, hwnd);
                list.insert(list.begin(), hwnd);
                zorder = true;
            } else if (insertAfter == HWND_BOTTOM) {
                unlink(list, hwnd);
                list.push_back(hwnd);
                zorder = true;
            } else if (insertAfter != hwnd) {
                auto it = std::find(list.begin(), list.end(), insertAfter);
                if (it != list.end()) {
                    unlink(list, hwnd);
                    // The position is searched again because unlink made the earlier iterator
                    // invalid. Moving A behind C in A, B, C gives B, C, A. An insertAfter that is
                    // not a sibling leaves the order unchanged.
                    it = std::find(list.begin(), list.end(), insertAfter);
                    list.insert(it + 1, hwnd);
                    zorder = true;
                }
            }
        }
    }
    // The coordinates are packed into 16 bits each, so a left edge of -8 travels as 0xFFF8 and the
    // receiver has to read it as a signed value.
    if (moved)
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(now.left), static_cast<WORD>(now.top)));
    if (sized)
        SendMessageW(
            hwnd, WM_SIZE, SIZE_RESTORED,
            MAKELPARAM(static_cast<WORD>(now.right - now.left), static_cast<WORD>(now.bottom - now.top)));
    if (moved || sized) notifyChange(hwnd, Change::Geometry);
    if (zorder) notifyChange(hwnd, Change::ZOrder);
    if (style) notifyChange(hwnd, Change::Style);
    // Showing and hiding come last, when the new geometry is already stored and announced.
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!rect) return FALSE;
    if (hwnd == kDesktop) {
        auto& r = registry();
        std::lock_guard lk(r.m);
        *rect = RECT{0, 0, r.screenWidth, r.screenHeight};
        return TRUE;
    }
    auto w = find(hwnd);
    if (!w) return FALSE;
    auto& r = registry();
    std::lock_guard lk(r.m);
    // Starts at the parent, not at the window itself: the window's own menu bar moves its client
    // area but not its outer rectangle.
    POINT o = w->parent ? screenOrigin(r, w->parent) : POINT{0, 0};
    *rect = RECT{w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    if (!rect) return FALSE;
    RECT wr;
    if (!GetWindowRect(hwnd, &wr)) return FALSE;
    // The client area is the window's rectangle moved to (0,0) and shortened by the menu bar. A
    // window lower than the bar gets height 0, not a negative one.
    LONG bar = GetMenu(hwnd) ? plat::win::kMenuBarHeight : 0;
    *rect = RECT{0, 0, wr.right - wr.left, std::max<LONG>(0, wr.bottom - wr.top - bar)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt)
{
    if (!pt || !IsWindow(hwnd)) return FALSE;
    auto& r = registry();
    std::lock_guard lk(r.m);
    POINT o = screenOrigin(r, hwnd);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt)
{
    if (!pt || !IsWindow(hwnd)) return FALSE;
    auto& r = registry();
    std::lock_guard lk(r.m);
    POINT o = screenOrigin(r, hwnd);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    POINT a{0, 0}, b{0, 0};
    // The result of the conversion is ignored on purpose of the arithmetic: null, the desktop and
    // a dead window count as origin (0,0), that is, screen coordinates.
    if (from && from != kDesktop) ClientToScreen(from, &a);
    if (to && to != kDesktop) ClientToScreen(to, &b);
    // One shift serves for the whole array. With origins (100,50) and (30,20) the shift is
    // (70,30), so the point (5,5) becomes (75,35).
    LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The rectangle is ignored: the window as a whole is marked for painting in the queue of its own
// thread, which may not be the caller's. QueueRef releases the queue on each way out.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL)
{
    auto w = find(hwnd);
    if (!w) return FALSE;
    QueueRef r(queueOfThread(w->tid));
    if (!r.q) return FALSE;
    addDirty(r.q, hwnd);
    notifyChange(hwnd, Change::Invalidated);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*)
{
    auto w = find(hwnd);
    if (!w) return FALSE;
    QueueRef r(queueOfThread(w->tid));
    if (r.q) removeDirty(r.q, hwnd);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) return FALSE;
    QueueRef r(queueOfThread(w->tid));
    // WM_PAINT is sent at once, but only if a paint request was waiting. The request is taken out
    // first, so the same one does not also lead to a later paint.
    if (r.q && removeDirty(r.q, hwnd)) SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    auto& r = registry();
    std::lock_guard lk(r.m);
    if (index == SM_CXSCREEN) return r.screenWidth;
    if (index == SM_CYSCREEN) return r.screenHeight;
    return 0;
}

// ---- Properties ----

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data)
{
    auto w = find(hwnd);
    if (!w || !name) return FALSE;
    std::lock_guard lk(registry().m);
    // Property names ignore case, and setting an existing name replaces its value. The old handle
    // is not closed or returned, so the caller has to keep track of it.
    for (auto& [n, v] : w->props)
        if (plat::equalsNoCase(n, name)) {
            v = data;
            return TRUE;
        }
    w->props.emplace_back(name, data);
    return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name)
{
    auto w = find(hwnd);
    if (!w || !name) return nullptr;
    std::lock_guard lk(registry().m);
    for (auto& [n, v] : w->props)
        if (plat::equalsNoCase(n, name)) return v;
    return nullptr;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name)
{
    auto w = find(hwnd);
    if (!w || !name) return nullptr;
    std::lock_guard lk(registry().m);
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (plat::equalsNoCase(it->first, name)) {
            // The handle is given back to the caller and not closed. Properties still present when
            // a window is destroyed are dropped without being freed either.
            HANDLE v = it->second;
            w->props.erase(it);
            return v;
        }
    return nullptr;
}

// ---- Focus and activation ----

HWND SetFocus(HWND hwnd)
{
    ThreadQueue* q = currentQueue();
    if (hwnd) {
        auto w = find(hwnd);
        // Focus belongs to a thread's queue, so a window of another thread is refused. Null is
        // allowed and clears the focus.
        if (!w || w->tid != GetCurrentThreadId()) return nullptr;
    }
    HWND old = IsWindow(q->focus) ? q->focus : nullptr;
    if (old == hwnd) return old;
    // The new focus is stored before the old window hears WM_KILLFOCUS, so GetFocus already gives
    // the new window inside that handler.
    q->focus = hwnd;
    if (old) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere. In that case the window asked
    // for did not keep it and must not be told that it has it.
    if (hwnd && q->focus == hwnd) {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        if (root && root != q->active) q->active = root;
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        notifyChange(hwnd, Change::Focus);
    }
    return old;
}

HWND GetFocus()
{
    ThreadQueue* q = currentQueue();
    return IsWindow(q->focus) ? q->focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    ThreadQueue* q = currentQueue();
    if (hwnd) {
        auto w = find(hwnd);
        if (!w || w->tid != GetCurrentThreadId()) return nullptr;
        // Activation applies to top-level windows, so a child is replaced by its root before the
        // comparison with the current one.
        hwnd = GetAncestor(hwnd, GA_ROOT);
    }
    HWND old = IsWindow(q->active) ? q->active : nullptr;
    if (old == hwnd) return old;
    q->active = hwnd;
    // The old window is told first, and lParam names the other window in both messages. The queue
    // already holds the new one at this point.
    if (old) SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    if (hwnd) SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    return old;
}

HWND GetActiveWindow()
{
    ThreadQueue* q = currentQueue();
    return IsWindow(q->active) ? q->active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    // A child brings its top-level window to the front. An unknown or null handle gives no root
    // and fails here.
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (!root) return FALSE;
    {
        auto& r = registry();
        std::lock_guard lk(r.m);
        r.foreground = root;
        auto& list = r.topLevel;
        unlink(list, root);
        list.insert(list.begin(), root);
    }
    // The active window is kept per thread, so it is changed only if the caller owns the window.
    // For a window of another thread, just the order and the foreground entry change.
    if (plat::win::windowThread(root) == GetCurrentThreadId()) SetActiveWindow(root);
    notifyChange(root, Change::Foreground);
    return TRUE;
}

HWND GetForegroundWindow()
{
    auto& r = registry();
    std::lock_guard lk(r.m);
    HWND f = r.foreground;
    return f && r.windows.count(reinterpret_cast<std::uintptr_t>(f)) ? f : nullptr;
}

HWND SetCapture(HWND hwnd)
{
    ThreadQueue* q = currentQueue();
    HWND old = q->capture;
    // The capture is switched before WM_CAPTURECHANGED is sent, so a handler that asks GetCapture
    // sees the new holder. Setting the same window again sends nothing.
    q->capture = hwnd;
    if (old && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    ThreadQueue* q = currentQueue();
    HWND old = q->capture;
    q->capture = nullptr;
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return currentQueue()->capture; }

// ---- Menus ----
// A system menu handle is the window handle with the low bit set.

namespace {
std::shared_ptr<WindowData> menuWindow(HMENU menu)
{
    auto v = reinterpret_cast<std::uintptr_t>(menu);
    // Window handles are multiples of 4, so bit 0 tells a system menu from a window: 0x20005 leads
    // back to window 0x20004. Without the bit the handle is no system menu and null is returned.
    if (!(v & 1)) return nullptr;
    return find(reinterpret_cast<HWND>(v & ~std::uintptr_t{1}));
}
}   // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    auto w = find(hwnd);
    if (!w) return nullptr;
    // Reverting restores the six standard commands and returns null, so a caller that wants the
    // handle has to ask again without revert.
    if (revert) {
        std::lock_guard lk(registry().m);
        w->systemMenu = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
        return nullptr;
    }
    return reinterpret_cast<HMENU>(reinterpret_cast<std::uintptr_t>(hwnd) | 1);
}

BOOL plat::win::detail::removeSystemMenuItem(HMENU menu, UINT item, UINT flags)
{
    auto w = menuWindow(menu);
    if (!w) return FALSE;
    {
        std::lock_guard lk(registry().m);
        auto& list = w->systemMenu;
        // An item is named either by its place or by its command. With the six standard entries,
        // position 5 is SC_CLOSE; after a removal the later entries move up by one, so positions
        // have to be worked out anew.
        if (flags & MF_BYPOSITION) {
            if (item >= list.size()) return FALSE;
            list.erase(list.begin() + item);
        } else {
            auto it = std::find(list.begin(), list.end(), item);
            if (it == list.end()) return FALSE;
            list.erase(it);
        }
    }
    notifyChange(w->handle, Change::Style);
    return TRUE;
}

int plat::win::detail::systemMenuItemCount(HMENU menu)
{
    auto w = menuWindow(menu);
    // -1 marks a handle that is not a system menu of a living window, as opposed to 0 for a menu
    // whose entries were all removed.
    if (!w) return -1;
    std::lock_guard lk(registry().m);
    return static_cast<int>(w->systemMenu.size());
}

HMENU GetMenu(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) return nullptr;
    std::lock_guard lk(registry().m);
    return w->menu;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    auto w = find(hwnd);
    // Child windows cannot have a menu bar, as CreateWindowExW takes their menu argument as an id.
    // Null is accepted and removes the bar.
    if (!w || (w->style & WS_CHILD)) return FALSE;
    if (menu && !plat::win::isMenu(menu)) return FALSE;
    {
        std::lock_guard lk(registry().m);
        // The previous menu is not destroyed and stays with the caller. The one attached when the
        // window is destroyed goes with it.
        w->menu = menu;
    }
    notifyChange(hwnd, Change::Style);
    // The client area lost or gained the bar's row.
    RECT r;
    GetClientRect(hwnd, &r);
    // The outer rectangle did not change, so SetWindowPos would send nothing. WM_SIZE is sent by
    // hand to let the window lay out its contents again.
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(r.right), static_cast<WORD>(r.bottom)));
    return TRUE;
}

namespace plat::win {

std::vector<UINT> systemMenuCommands(HWND hwnd)
{
    auto w = find(hwnd);
    if (!w) return {};
    std::lock_guard lk(registry().m);
    return w->systemMenu;
}

void setKeyDown(UINT vk, bool down)
{
    if (vk > 255) return;
    // The 256 keys are packed into eight 32-bit words: key 65 is bit 1 of word 2. The atomic
    // operations change one bit and leave the others intact, so no lock is needed.
    auto& word = registry().keysDown[vk / 32];
    std::uint32_t bit = 1u << (vk % 32);
    if (down)
        word.fetch_or(bit);
    else
        word.fetch_and(~bit);
}

}   // namespace plat::win

SHORT GetKeyState(int vk)
{
    if (vk < 0 || vk > 255) return 0;
    bool down = registry().keysDown[vk / 32].load() & (1u << (vk % 32));
    // Sets only the top bit, which makes the SHORT negative while the key is down. The toggle
    // state in the low bit is not tracked and reads as 0.
    return down ? static_cast<SHORT>(0x8000) : 0;
}

// Both functions read the same live key table, so there is no difference here between the state as
// of the last message and the state right now.
SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }
