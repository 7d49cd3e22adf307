// The class library's window object and its message routing. A CWnd is attached to one window;
// messages reach its virtual WindowProc, which looks in the object's message map first (entries
// registered by constructors, the most derived class's last and so first found), then routes
// commands, notifications and owner drawing (reflected to the control's own object first), then the
// common overridable handlers, then the window's previous procedure.
//
//   CMyDialog::CMyDialog() : CDialog(IDD) {
//       on(WM_TIMER, [this](WPARAM id, LPARAM) { OnTimer(id); return 0; });
//       onCommand(IDC_APPLY, [this] { OnApply(); });
//       onCommand(IDC_NAME, EN_CHANGE, [this] { SetModified(); });
//       onNotify(IDC_TREE, TVN_SELCHANGED, [this](NMHDR* h, LRESULT*) { OnSelChanged(h); });
//   }
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/ui/CString.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/window/Window.h"

#include <functional>
#include <vector>

#define SetDlgItemText SetDlgItemTextW
#define GetDlgItemText GetDlgItemTextW

class CObject;
class CWnd;
class CDataExchange;

// ---- Run-time classes: creation by class object, and kind checks that work across modules ----
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    // Compared by name, so that a class seen from two modules is one class.
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    static const CRuntimeClass classCObject;
};

#define DECLARE_DYNAMIC(cls)                                                                                 \
public:                                                                                                      \
    static const CRuntimeClass class##cls;                                                                   \
    const CRuntimeClass* GetRuntimeClass() const override;
#define DECLARE_DYNCREATE(cls)                                                                               \
    DECLARE_DYNAMIC(cls)                                                                                     \
    static CObject* CreateObject();
#define IMPLEMENT_DYNAMIC(cls, base)                                                                         \
    const CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)), nullptr,                     \
                                           &base::class##base};                                              \
    const CRuntimeClass* cls::GetRuntimeClass() const { return &cls::class##cls; }
#define IMPLEMENT_DYNCREATE(cls, base)                                                                       \
    CObject* cls::CreateObject() { return new cls; }                                                         \
    const CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)), &cls::CreateObject,          \
                                           &base::class##base};                                              \
    const CRuntimeClass* cls::GetRuntimeClass() const { return &cls::class##cls; }
#define RUNTIME_CLASS(cls) (&cls::class##cls)
#define DECLARE_MESSAGE_MAP()

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
};

// A device context as the class library hands it to drawing code.
class CDC {
public:
    CDC() = default;
    explicit CDC(HDC dc) : m_hDC(dc) {}
    virtual ~CDC() = default;
    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL CreateCompatibleDC(CDC* other);
    BOOL DeleteDC();
    HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
    }
    void FillSolidRect(const RECT* rc, COLORREF color);
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
};
// BeginPaint/EndPaint for a scope.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

class CMenu : public CObject {
public:
    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    BOOL RemoveMenu(UINT item, UINT flags) { return ::RemoveMenu(m_hMenu, item, flags); }
    BOOL DeleteMenu(UINT item, UINT flags) { return ::DeleteMenu(m_hMenu, item, flags); }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
};

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    // The places in the window order that SetWindowPos takes (&CWnd::wndTopMost, ...).
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to a window, or a temporary one for a window without (owned by the
    // library, valid until that window is destroyed).
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Attaches to an existing window and routes its messages through this object first.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // className null: the library's plain window class.
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // ---- Messages ----
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // The message being handled on this thread.
    const MSG* GetCurrentMessage() const;

    // ---- Text, state, relations ----
    void SetWindowText(LPCWSTR text);
    int GetWindowText(LPWSTR buffer, int maxCount) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int id, LPCWSTR text);
    int GetDlgItemText(int id, CString& text) const;
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last) const;
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* parent);
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT cmd) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ScreenToClient(RECT* rect) const;
    void ScreenToClient(POINT* pt) const;
    void ClientToScreen(RECT* rect) const;
    void ClientToScreen(POINT* pt) const;
    // Centres on the owner (or the given window, or the screen).
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    BOOL SetForegroundWindow();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);
    // The window's system menu (a temporary object owned by the library).
    CMenu* GetSystemMenu(BOOL revert) const;
    void SetFont(HFONT font, BOOL redraw = TRUE);
    HFONT GetFont() const;

    // ---- Modal loop of this window (dialogs run theirs through DoModal) ----
    // Runs until EndModalLoop, the window's destruction, or WM_QUIT (then -1, the quit passed on).
    virtual int RunModalLoop(DWORD flags = 0);
    virtual void EndModalLoop(int result);
    BOOL ContinueModal() const { return m_modalRunning; }

    // ---- Data exchange ----
    // save: controls to members with validation (false when a check failed); else members to controls.
    BOOL UpdateData(BOOL save = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    // ---- Routing ----
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The current message to the window's previous procedure.
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A command id from a control, a menu or an accelerator (code 0); true when handled.
    virtual BOOL OnCmdMsg(UINT id, int code);
    // A notification of this control, reflected from its parent before the parent handles it.
    virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Called after the window is gone; frames and views delete themselves here.
    virtual void PostNcDestroy() {}
    // Owner drawing of this control (reflected WM_DRAWITEM / WM_MEASUREITEM).
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}

    // The common handlers; each defaults to Default().
    virtual int OnCreate(LPCREATESTRUCT cs);
    virtual void OnDestroy();
    virtual void OnClose();
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnPaint();
    virtual void OnSetFocus(CWnd* old);
    virtual void OnKillFocus(CWnd* next);

    // ---- Message map ----
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    using NotifyHandler = std::function<void(NMHDR*, LRESULT*)>;
    // Reflected: return true when handled (the parent then does not see it).
    using ReflectHandler = std::function<bool(WPARAM, LPARAM, LRESULT*)>;
    void on(UINT msg, MessageHandler handler);
    void onCommand(UINT id, std::function<void()> handler);              // code 0: button click, menu
    void onCommand(UINT id, WORD code, std::function<void()> handler);   // a control's notification
    void onCommandRange(UINT first, UINT last, WORD code, std::function<void(UINT id)> handler);
    void onNotify(UINT id, UINT code, NotifyHandler handler);
    // On a control's own object: its WM_COMMAND code or WM_NOTIFY code, or another reflected message
    // (WM_CTLCOLOR..., WM_HSCROLL) with code 0.
    void onReflect(UINT msg, UINT code, ReflectHandler handler);

    // The library's window procedure for attached windows.
    static LRESULT windowProcOf(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    WNDPROC m_pfnSuper = nullptr;

private:
    explicit CWnd(HWND place) : m_hWnd(place) {}
    struct MapEntry {
        int kind;   // 0 message, 1 command, 2 notify, 3 reflect
        UINT msg;
        UINT first;
        UINT last;
        UINT code;
        bool anyCode;
        MessageHandler message;
        std::function<void(UINT)> command;
        NotifyHandler notify;
        ReflectHandler reflect;
    };
    std::vector<MapEntry> m_map;
    bool m_modalRunning = false;
    int m_modalResult = -1;
    friend struct CWndAccess;
};

// ---- Data exchange ----
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
    {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    bool m_bEditLastControl = false;
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange: the focus goes to the last control and UpdateData returns false.
    [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int firstId, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
void DDX_Slider(CDataExchange* dx, int id, int& value);
void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value);
void DDX_DateTimeCtrl(CDataExchange* dx, int id, SYSTEMTIME& value);
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue);
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);

// Dialog-item helpers of the window layer's style.
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
BOOL MapDialogRect(HWND dialog, RECT* rect);
// Enter and Escape of a dialog as its buttons (true: the message was the dialog's).
BOOL IsDialogMessageW(HWND dialog, MSG* msg);
#define IsDialogMessage IsDialogMessageW
LONG GetDialogBaseUnits();

// Pane and control ids of the class library.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT WM_INITIALUPDATE = 0x0364;
