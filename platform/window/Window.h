// Windows without a screen: handles, a registry of live windows, parent and child, text, state,
// properties, one message queue per thread, sent and posted messages, timers on the platform clock,
// and the message loops. A presentation (a real screen) watches the registry through
// plat::win::WindowObserver and feeds a person's actions back as the same messages.
//
// Threads: a window belongs to the thread that created it and its procedure runs only there.
// PostMessage works from any thread and keeps the order per queue. SendMessage to a window of the
// own thread calls its procedure directly; to another thread it blocks the sender until the owner
// has dispatched it, which the owner does whenever it waits in GetMessage, PeekMessage, a modal or
// message loop, a pumping wait, or a SendMessage of its own. A sender is released with result 0 when
// the receiving thread ends; a message for a window destroyed meanwhile answers 0. SendMessageTimeout
// bounds the wait.
#pragma once

#include "platform/base/Types.h"
#include "platform/window/Messages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    void* hIcon;
    void* hCursor;
    void* hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
using WNDCLASS = WNDCLASSW;

// ---- Classes and windows ----
WORD RegisterClassW(const WNDCLASSW* wc);   // 0 when the name is taken (ERROR_CLASS_ALREADY_EXISTS)
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* out);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// ---- Relations ----
HWND GetParent(HWND hwnd);   // the parent of a child, the owner of a popup
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);   // direct children only
int GetDlgCtrlID(HWND hwnd);
HWND GetDesktopWindow();
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);                     // top-level windows, front to back
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);   // all descendants
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);

// ---- Text and state ----
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);   // sends WM_SETTEXT
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);   // nonzero when it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);   // nonzero when it was visible before
BOOL IsWindowVisible(HWND hwnd);       // it and all its ancestors
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND hwnd, RECT* rect);   // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);   // (0, 0, width, height): no non-client area
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);      // sends WM_PAINT now when invalid
int GetSystemMetrics(int index);   // SM_CXSCREEN, SM_CYSCREEN
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// ---- Properties ----
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);

// ---- Focus, activation, foreground ----
HWND SetFocus(HWND hwnd);   // windows of the calling thread only
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// ---- Messages ----
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Waits at most timeoutMs for another thread's answer; 0 and ERROR_TIMEOUT on expiry.
LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            DWORD_PTR* result);
// Sent without waiting for the answer (another thread dispatches it as a sent message).
BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // hwnd 0: the own thread
BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
// 0 on WM_QUIT, -1 on error, else nonzero. Waits without limit for input, as a message loop must.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
// Characters reach windows as WM_CHAR from the input source itself, so this only reports whether
// msg is a key message.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetQueueStatus(UINT flags);
// Returns WAIT_OBJECT_0 + count when the thread's queue has input (sent or posted messages, a due
// timer, a window to paint, a quit request); wakeMask is accepted but any input counts.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs,
                                DWORD wakeMask);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeoutMs, DWORD wakeMask,
                                  DWORD flags);

// ---- Menus ----
// A window's system menu is its list of commands; a menu bar (SetMenu on a top-level window) is a
// tree of menus made with CreateMenu and CreatePopupMenu. The bar takes a row of kMenuBarHeight
// above the client area. Choosing an item sends WM_COMMAND with its id (plat::ui::user).
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MF_RIGHTJUSTIFY = 0x4000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_CHECKED = MF_CHECKED;
HMENU CreateMenu();
HMENU CreatePopupMenu();
// item is the command id, or the popup's HMENU with MF_POPUP.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
// The previous state (MF_CHECKED or MF_UNCHECKED; MF_ENABLED/MF_GRAYED/MF_DISABLED), -1 when
// there is no such item. By command the item is looked for in the popups too.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Checks item and unchecks the others from first to last, showing a radio mark.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuItemID(HMENU menu, int position);
BOOL IsMenu(HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
// The window's system menu (revert: back to the full list). Valid while the window lives.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
// Destroys the menu and its popups.
BOOL DestroyMenu(HMENU menu);

// ---- Keyboard state (what the input source reports as held) ----
SHORT GetKeyState(int virtualKey);   // high bit set while held
SHORT GetAsyncKeyState(int virtualKey);

// ---- Timers (on the platform clock) ----
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

#define CreateWindowEx CreateWindowExW
#define RegisterClass RegisterClassW
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW
#define GetClassName GetClassNameW
#define GetWindowLongPtr GetWindowLongPtrW
#define SetWindowLongPtr SetWindowLongPtrW
#define GetWindowLong GetWindowLongW
#define SetWindowLong SetWindowLongW
#define FindWindow FindWindowW
#define FindWindowEx FindWindowExW
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
#define SetProp SetPropW
#define GetProp GetPropW
#define RemoveProp RemovePropW
#define SendMessage SendMessageW
#define SendMessageTimeout SendMessageTimeoutW
#define SendNotifyMessage SendNotifyMessageW
#define PostMessage PostMessageW
#define PostThreadMessage PostThreadMessageW
#define SendDlgItemMessage SendDlgItemMessageW
#define GetMessage GetMessageW
#define PeekMessage PeekMessageW
#define DispatchMessage DispatchMessageW

namespace plat::win {

// What changed about a window, for the presentation.
enum class Change {
    Created,     // after WM_CREATE succeeded
    Destroyed,   // before the handle goes away
    Text,
    Enabled,
    Visible,
    Geometry,   // position or size
    Style,
    Parent,
    ZOrder,
    Focus,   // the window gained the focus
    Foreground,
    Invalidated,   // needs repainting (owner-drawn areas)
    State,         // a control's own state (items, selection, check, position, ...)
    Painted,       // new pixels in the window's paint surface (platform/ui)
    ModalBegin,    // a modal loop for this window starts
    ModalEnd,
};

// Watches every window of the process. Calls come on the thread that made the change (the window's
// own thread, as a rule) and must not block. Null by default.
class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void windowChanged(HWND hwnd, Change what) = 0;
};
void setWindowObserver(WindowObserver* observer);
WindowObserver* windowObserver();
// Raised by the window layer itself and by the controls of platform/ui.
void notifyChange(HWND hwnd, Change what);

// A foreign event loop (a toolkit's) that must keep running while a thread waits for messages.
// When installed for a thread, that thread's waits call waitForEvents instead of blocking, and any
// new input for the thread calls wake (from any thread).
class EventPump {
public:
    virtual ~EventPump() = default;
    // Runs the foreign loop until wake() is called or about the given real time has passed.
    virtual void waitForEvents(DWORD maxMs) = 0;
    virtual void wake() = 0;
    // Keeps the thread's windows shown (painted) for about maxMs while nothing the person does
    // reaches the program: their clicks, keys and close boxes are dropped. True when the person
    // turned to one of the thread's windows meanwhile (activated or clicked it).
    virtual bool showOnly(DWORD maxMs)
    {
        (void)maxMs;
        return false;
    }
};
void setEventPump(EventPump* pump, DWORD threadId);
// Waits for the object while the thread's windows stay shown and take no input (EventPump::
// showOnly; without a pump, a plain wait). *turnedHere: whether the person turned to one of the
// thread's windows meanwhile.
DWORD waitShowingOnly(HANDLE object, DWORD timeoutMs, bool* turnedHere);

// The window object of the class library (CWnd*) and the model state of a control, kept with the
// window. Both are owned elsewhere; the window layer only stores them.
void setWindowObject(HWND hwnd, void* object);
void* windowObject(HWND hwnd);
void setControlState(HWND hwnd, void* state, void (*deleter)(void*));
void* controlState(HWND hwnd);
// The bitmap an owner-drawn window paints into (platform/ui keeps it here so that it goes with the
// window).
void setPaintSurface(HWND hwnd, void* surface, void (*deleter)(void*));
void* paintSurface(HWND hwnd);

// Called on the creating thread for the next window it creates, after the handle exists and
// before WM_NCCREATE (the class library attaches its object there).
using CreateHook = void (*)(HWND hwnd, void* context);
void setNextCreateHook(CreateHook hook, void* context);

// Window text and class without sending messages.
std::u16string windowText(HWND hwnd);
void setStoredText(HWND hwnd, std::u16string_view text);   // what DefWindowProc's WM_SETTEXT does
std::u16string className(HWND hwnd);
std::vector<HWND> children(HWND parent);   // direct children, in z-order
std::vector<HWND> topLevelWindows();       // front to back
DWORD windowThread(HWND hwnd);

// Messages the loops hand to the filter first; true means handled (not dispatched). The class
// library installs its PreTranslateMessage walk here.
using MessageFilter = bool (*)(MSG* msg);
void setMessageFilter(MessageFilter filter);
bool filterMessage(MSG* msg);

// The message loop of a thread: until WM_QUIT, whose exit code it returns.
int runMessageLoop();
// A nested loop that runs while keepRunning() holds. On WM_QUIT it posts the quit again for the
// outer loop and returns false; otherwise true.
bool runModalLoop(const std::function<bool()>& keepRunning, HWND modalWindow = nullptr);
// Dispatches everything pending on this thread (sent, posted, paint, timers that are due) until
// nothing is left or maxMessages were dispatched; returns the number dispatched. Does not wait.
int pumpUntilIdle(int maxMessages = 100000);
// The pumping sleep of the service objects: on threadId's own thread, dispatches messages in
// [first, last] (sent messages always) for ms on the platform clock; on any other thread a plain
// sleep.
void pumpingSleep(DWORD ownerThreadId, DWORD ms, UINT first, UINT last);
// The calling thread's queue as a kernel object (signalled while it has input) for the base waits.
// The reference belongs to the queue; do not close it.
HANDLE queueHandle();
// Message-queue time of the calling thread's last retrieved message (GetMessageTime).
DWORD lastMessageTime();
// The screen the windows are laid out on (GetSystemMetrics); 1920 x 1080 by default.
void setScreenSize(int width, int height);
// The commands left in a window's system menu (SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE,
// SC_CLOSE, SC_RESTORE at first, and any the program did not remove).
std::vector<UINT> systemMenuCommands(HWND hwnd);
// The menu bar's row above a window's client area.
constexpr int kMenuBarHeight = 20;
// One item of a menu: a command, a separator or a popup.
struct MenuItem {
    UINT id = 0;
    UINT flags = 0;   // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED, MFT_RADIOCHECK
    std::u16string text;
    HMENU popup = nullptr;
};
struct MenuContents {
    bool popup = false;   // made by CreatePopupMenu
    std::vector<MenuItem> items;
};
bool isMenu(HMENU menu);
// A copy of the menu's items (empty for no menu).
MenuContents menuContents(HMENU menu);
// The item with that command id in the menu or its popups, or nothing.
bool findMenuCommand(HMENU menu, UINT id, MenuItem* found);
// The input source (a test, the presentation) reports keys held down, for GetKeyState.
void setKeyDown(UINT virtualKey, bool down);

}   // namespace plat::win

// Errors of the window layer (last-error values).
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
