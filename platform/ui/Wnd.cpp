#include "platform/ui/Wnd.h"

#include "platform/ui/App.h"

#include "platform/base/Thread.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    if (!base) return false;
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base || std::strcmp(c->m_lpszClassName, base->m_lpszClassName) == 0) return true;
    return false;
}

struct CWndAccess {
    static WNDPROC& super(CWnd* w) { return w->m_pfnSuper; }
};

namespace {
// The message being handled on this thread; kept here, not in the object, because a handler may
// delete its own object (PostNcDestroy) while outer calls still unwind.
thread_local MSG t_current{};
}   // namespace

const MSG* CWnd::GetCurrentMessage() const { return &t_current; }

namespace {

const char16_t kPlainClass[] = u"PosWnd";

void ensureClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InitCommonControls();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = kPlainClass;
        RegisterClassW(&wc);
        plat::ui::installMessageFilter();
    });
}

// Temporary objects for windows that have none; dropped when their window is gone.
thread_local std::map<HWND, std::unique_ptr<CWnd>> t_temporary;

void attach(CWnd* w, HWND hwnd)
{
    w->m_hWnd = hwnd;
    plat::win::setWindowObject(hwnd, w);
}

void subclassHook(HWND hwnd, void* context)
{
    auto* w = static_cast<CWnd*>(context);
    attach(w, hwnd);
    CWndAccess::super(w) = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::windowProcOf)));
}

}   // namespace

namespace plat::ui::detail {
void ensureLibrary() { ensureClasses(); }
void hookNextWindow(CWnd* w) { plat::win::setNextCreateHook(subclassHook, w); }
}   // namespace plat::ui::detail

LRESULT CWnd::windowProcOf(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* w = static_cast<CWnd*>(plat::win::windowObject(hwnd));
    if (!w) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    MSG saved = t_current;
    t_current = MSG{hwnd, msg, wParam, lParam, 0, {0, 0}};
    LRESULT r = w->WindowProc(msg, wParam, lParam);
    t_current = saved;
    if (msg == WM_NCDESTROY && plat::win::windowObject(hwnd) == w) {
        plat::win::setWindowObject(hwnd, nullptr);
        w->m_hWnd = nullptr;
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == w) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        w->PostNcDestroy();
    }
    return r;
}

CWnd::~CWnd()
{
    if (m_hWnd && plat::win::windowObject(m_hWnd) == this) {
        if (IsWindow(m_hWnd) && plat::win::windowThread(m_hWnd) == GetCurrentThreadId()) {
            HWND h = m_hWnd;
            if (m_pfnSuper) SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
            plat::win::setWindowObject(h, nullptr);
            m_hWnd = nullptr;
            ::DestroyWindow(h);
        } else {
            plat::win::setWindowObject(m_hWnd, nullptr);
        }
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return static_cast<CWnd*>(plat::win::windowObject(hwnd)); }

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    for (auto it = t_temporary.begin(); it != t_temporary.end();)
        it = IsWindow(it->first) ? std::next(it) : t_temporary.erase(it);
    auto& slot = t_temporary[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

BOOL CWnd::Attach(HWND hwnd)
{
    if (!IsWindow(hwnd) || m_hWnd) return FALSE;
    attach(this, hwnd);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h && plat::win::windowObject(h) == this) plat::win::setWindowObject(h, nullptr);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!IsWindow(hwnd) || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    ensureClasses();
    subclassHook(hwnd, this);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND h = m_hWnd;
    if (!h) return nullptr;
    if (m_pfnSuper) SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    return h;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    ensureClasses();
    if (m_hWnd) return FALSE;
    plat::ui::detail::hookNextWindow(this);
    HWND h = CreateWindowExW(
        exStyle, className ? className : kPlainClass, windowName, style, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), AfxGetInstanceHandle(), param);
    plat::win::setNextCreateHook(nullptr, nullptr);
    return h != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, msg, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, msg, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageW(m_hWnd, id, msg, wParam, lParam);
}

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
int CWnd::GetWindowText(LPWSTR buffer, int maxCount) const
{
    return ::GetWindowTextW(m_hWnd, buffer, maxCount);
}
void CWnd::GetWindowText(CString& text) const
{
    int n = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, text.GetBufferSetLength(n + 1), n + 1);
    text.ReleaseBuffer();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND h = ::GetDlgItem(m_hWnd, id);
    text.Empty();
    if (!h) return 0;
    FromHandle(h)->GetWindowText(text);
    return text.GetLength();
}
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int first, int last, int check)
{
    ::CheckRadioButton(m_hWnd, first, last, check);
}
int CWnd::GetCheckedRadioButton(int first, int last) const
{
    for (int id = first; id <= last; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
    return 0;
}
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* parent)
{
    return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr));
}
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    DWORD s = GetStyle(), n = (s & ~remove) | add;
    if (s == n) return FALSE;
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(n));
    return TRUE;
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    DWORD s = GetExStyle(), n = (s & ~remove) | add;
    if (s == n) return FALSE;
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(n));
    return TRUE;
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(const RECT* r, BOOL repaint)
{
    if (r) ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // The class library passes &CWnd::wndTopMost and friends; here the HWND_* values are given as
    // fake window objects whose handle is the value.
    HWND after = insertAfter ? insertAfter->m_hWnd : HWND_TOP;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}
void CWnd::GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
void CWnd::GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
void CWnd::ScreenToClient(POINT* pt) const { ::ScreenToClient(m_hWnd, pt); }
void CWnd::ClientToScreen(POINT* pt) const { ::ClientToScreen(m_hWnd, pt); }
void CWnd::ScreenToClient(RECT* r) const { MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(r), 2); }
void CWnd::ClientToScreen(RECT* r) const { MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(r), 2); }

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT me, area;
    ::GetWindowRect(m_hWnd, &me);
    HWND around = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    bool child = GetStyle() & WS_CHILD;
    if (child) {
        ::GetClientRect(::GetParent(m_hWnd), &area);
    } else if (around && ::IsWindowVisible(around)) {
        ::GetWindowRect(around, &area);
    } else {
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    int w = me.right - me.left, h = me.bottom - me.top;
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* r, BOOL erase) { ::InvalidateRect(m_hWnd, r, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, id, elapseMs, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type)
{
    CWinApp* app = AfxGetApp();
    return ::MessageBoxW(m_hWnd, text, caption ? caption : (app ? app->m_pszAppName.GetString() : u"Error"),
                         type);
}
CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    thread_local CMenu menu;
    menu.m_hMenu = ::GetSystemMenu(m_hWnd, revert);
    return menu.m_hMenu ? &menu : nullptr;
}

void CWnd::SetFont(HFONT font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}
HFONT CWnd::GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }

int CWnd::RunModalLoop(DWORD)
{
    HWND self = m_hWnd;
    if (!self) return -1;
    m_modalRunning = true;
    m_modalResult = -1;
    bool quit = !plat::win::runModalLoop([&] { return m_modalRunning && IsWindow(self); }, self);
    m_modalRunning = false;
    return quit ? -1 : m_modalResult;
}

void CWnd::EndModalLoop(int result)
{
    m_modalResult = result;
    if (m_modalRunning) {
        m_modalRunning = false;
        if (m_hWnd) ::PostMessageW(m_hWnd, WM_NULL, 0, 0);   // wakes the loop if it waits
    }
}

namespace {
struct DataExchangeFailed {};
}   // namespace

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_hWndLastControl = h;
    m_bEditLastControl = false;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = true;
    return h;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw DataExchangeFailed{};
}

BOOL CWnd::UpdateData(BOOL save)
{
    CDataExchange dx(this, save);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_pfnSuper ? CallWindowProcW(m_pfnSuper, m_hWnd, msg, wParam, lParam)
                      : ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }

void CWnd::on(UINT msg, MessageHandler handler)
{
    m_map.push_back(MapEntry{0, msg, 0, 0, 0, false, std::move(handler), nullptr, nullptr, nullptr});
}

void CWnd::onCommand(UINT id, std::function<void()> handler) { onCommand(id, 0, std::move(handler)); }

void CWnd::onCommand(UINT id, WORD code, std::function<void()> handler)
{
    m_map.push_back(MapEntry{1, WM_COMMAND, id, id, code, false, nullptr,
                             [h = std::move(handler)](UINT) { h(); }, nullptr, nullptr});
}

void CWnd::onCommandRange(UINT first, UINT last, WORD code, std::function<void(UINT)> handler)
{
    m_map.push_back(
        MapEntry{1, WM_COMMAND, first, last, code, false, nullptr, std::move(handler), nullptr, nullptr});
}

void CWnd::onNotify(UINT id, UINT code, NotifyHandler handler)
{
    m_map.push_back(
        MapEntry{2, WM_NOTIFY, id, id, code, false, nullptr, nullptr, std::move(handler), nullptr});
}

void CWnd::onReflect(UINT msg, UINT code, ReflectHandler handler)
{
    m_map.push_back(MapEntry{3, msg, 0, 0, code, code == 0 && msg != WM_COMMAND, nullptr, nullptr, nullptr,
                             std::move(handler)});
}

BOOL CWnd::OnCmdMsg(UINT id, int code)
{
    for (auto it = m_map.rbegin(); it != m_map.rend(); ++it)
        if (it->kind == 1 && id >= it->first && id <= it->last && static_cast<int>(it->code) == code) {
            auto fn = it->command;   // the handler may change the map
            fn(id);
            return TRUE;
        }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    auto control = reinterpret_cast<HWND>(lParam);
    if (control) {
        if (CWnd* child = FromHandlePermanent(control); child && child != this) {
            LRESULT r = 0;
            if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
        }
    }
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    if (CWnd* child = FromHandlePermanent(hdr->hwndFrom); child && child != this)
        if (child->OnChildNotify(WM_NOTIFY, hdr->idFrom, lParam, result)) return TRUE;
    for (auto it = m_map.rbegin(); it != m_map.rend(); ++it)
        if (it->kind == 2 && it->first == hdr->idFrom && it->code == hdr->code) {
            auto fn = it->notify;
            fn(hdr, result);
            return TRUE;
        }
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    UINT code = 0;
    if (msg == WM_COMMAND) code = HIWORD(wParam);
    if (msg == WM_NOTIFY) code = reinterpret_cast<NMHDR*>(lParam)->code;
    for (auto it = m_map.rbegin(); it != m_map.rend(); ++it)
        if (it->kind == 3 && it->msg == msg && (it->anyCode || it->code == code)) {
            auto fn = it->reflect;
            LRESULT r = 0;
            bool handled = fn(wParam, lParam, &r);
            if (handled && result) *result = r;
            if (handled) return TRUE;
        }
    if (msg == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    if (msg == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (auto it = m_map.rbegin(); it != m_map.rend(); ++it)
        if (it->kind == 0 && it->msg == msg) {
            auto fn = it->message;
            return fn(wParam, lParam);
        }
    switch (msg) {
    case WM_COMMAND:
        if (OnCommand(wParam, lParam)) return 0;
        break;
    case WM_NOTIFY: {
        LRESULT r = 0;
        if (OnNotify(wParam, lParam, &r)) return r;
        break;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        HWND control = nullptr;
        if (msg == WM_DRAWITEM && lParam) control = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
        if (msg == WM_MEASUREITEM && lParam)
            control =
                ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID));
        LRESULT r = 0;
        if (CWnd* child = FromHandlePermanent(control);
            child && child != this && child->OnChildNotify(msg, wParam, lParam, &r))
            return r;
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG:
    case WM_HSCROLL:
    case WM_VSCROLL: {
        LRESULT r = 0;
        if (CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
            child && child != this && child->OnChildNotify(msg, wParam, lParam, &r))
            return r;
        break;
    }
    case WM_CREATE: return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)),
               HIWORD(static_cast<DWORD_PTR>(lParam)));
        return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    default: break;
    }
    return DefWindowProc(msg, wParam, lParam);
}

// ---- Drawing helpers ----

BOOL CDC::CreateCompatibleDC(CDC* other)
{
    m_hDC = ::CreateCompatibleDC(other ? other->m_hDC : nullptr);
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC()
{
    BOOL ok = m_hDC ? ::DeleteDC(m_hDC) : FALSE;
    m_hDC = nullptr;
    return ok;
}

void CDC::FillSolidRect(const RECT* rc, COLORREF color)
{
    HBRUSH b = CreateSolidBrush(color);
    ::FillRect(m_hDC, rc, b);
    DeleteObject(b);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = BeginPaint(m_hWnd, &m_ps); }
CPaintDC::~CPaintDC()
{
    if (m_hDC) EndPaint(m_hWnd, &m_ps);
}
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = GetDC(m_hWnd); }
CClientDC::~CClientDC()
{
    if (m_hDC) ReleaseDC(m_hWnd, m_hDC);
}

// ---- Dialog-item helpers ----

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND h = ::GetDlgItem(dialog, id);
    return h ? ::SetWindowTextW(h, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount)
{
    HWND h = ::GetDlgItem(dialog, id);
    if (!h) {
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(::GetWindowTextW(h, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    std::string t = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return ::SetDlgItemTextW(dialog, id, plat::toUtf16(t).c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated) *translated = FALSE;
    HWND h = ::GetDlgItem(dialog, id);
    if (!h) return 0;
    std::u16string t = plat::trim(plat::win::windowText(h));
    if (t.empty()) return 0;
    char16_t* end = nullptr;
    long long v = isSigned ? plat::wcstol16(t.c_str(), &end, 10)
                           : static_cast<long long>(plat::wcstoul16(t.c_str(), &end, 10));
    if (!end || *end != 0) return 0;
    if (!isSigned && t[0] == u'-') return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND h = ::GetDlgItem(dialog, id);
    if (!h) return FALSE;
    ::SendMessageW(h, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND h = ::GetDlgItem(dialog, id);
    return h ? static_cast<UINT>(::SendMessageW(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (int id = first; id <= last; ++id)
        if (HWND h = ::GetDlgItem(dialog, id))
            ::SendMessageW(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    if (!rect) return FALSE;
    *rect = plat::ui::dialogUnitsToPixels(*rect, plat::ui::dialogFontSize(dialog));
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    SIZE b = plat::ui::dialogBaseUnits(8);
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(b.cx), static_cast<WORD>(b.cy)));
}
