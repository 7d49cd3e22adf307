// The headless model of every standard control. The control's window procedure owns it; a
// presentation or a test reads it (on the window's thread) and is told of changes by
// plat::win::Change::State. Changes are made through the control's messages or through the
// person's actions in UserInput.h, never by writing these records directly.
#pragma once

#include "platform/ui/CommCtrl.h"
#include "platform/window/Window.h"

#include <string>
#include <vector>

namespace plat::ui {

// The fixed metrics of the headless controls: no font is measured.
namespace metrics {
constexpr int kRowHeight = 16;        // a row of a list view, tree view or drop-down list
constexpr int kCharWidth = 7;         // a character of item or heading text
constexpr int kColumnPadding = 12;    // around a list-view column's heading text
constexpr int kItemTextPadding = 4;   // after a tree item's text
constexpr int kStatusBarHeight = 22;  // a status bar at the bottom of its parent
constexpr int kToolBarHeight = 28;    // a tool bar at the top of its parent
constexpr int kToolButtonWidth = 23;  // a tool bar button (its picture and a frame)
constexpr int kToolButtonHeight = 22;
constexpr int kToolSeparatorWidth = 8;
}   // namespace metrics

enum class ControlKind {
    Unknown,
    Static,
    Picture,
    Edit,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    ComboBox,
    ListBox,
    ListView,
    TreeView,
    IpAddress,
    Progress,
    Slider,
    UpDown,
    Tab,
    DatePicker,
    Animation,
    StatusBar,
    MonthCalendar,
    ToolBar,
    Splitter,
    Dialog,
    Custom,   // a window of a class the program registered itself
};
// The kind of a window, from its class and style.
ControlKind kindOf(HWND hwnd);
const char* kindName(ControlKind kind);

struct ButtonState {
    int check = BST_UNCHECKED;
    bool pushed = false;
    HANDLE image = nullptr;
};

struct StaticState {
    HANDLE image = nullptr;   // an HBITMAP (SS_BITMAP) or icon
};

struct EditState {
    int selStart = 0;
    int selEnd = 0;
    int limit = 0x7FFFFFFE;
    bool modified = false;
    char16_t passwordChar = 0;
};

struct ListEntry {
    std::u16string text;
    LPARAM data = 0;
    bool selected = false;   // list boxes with several selections
};

// The items of a combo box or a list box, and the current one (-1: none).
struct ItemList {
    std::vector<ListEntry> items;
    int current = -1;
};

struct ComboState : ItemList {
    bool dropped = false;
    int editLimit = 0;
    int itemHeight = metrics::kRowHeight;
};

struct ListBoxState : ItemList {};

struct ListViewColumn {
    std::u16string text;
    int width = 0;
    int format = LVCFMT_LEFT;
    int subItem = 0;
    int image = 0;
    int order = 0;
};
struct ListViewItem {
    std::vector<std::u16string> texts;   // by sub-item
    UINT state = 0;                      // LVIS_*, with the check box in the state-image bits
    LPARAM param = 0;
    int image = 0;
    COLORREF textColor = CLR_DEFAULT;   // what custom drawing asked for at the last paint
    COLORREF backColor = CLR_DEFAULT;
};
struct ListViewState {
    std::vector<ListViewColumn> columns;
    std::vector<ListViewItem> items;
    DWORD extendedStyle = 0;
    COLORREF backColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    HIMAGELIST smallImages = nullptr;   // the rows' pictures, by their image index
    HIMAGELIST stateImages = nullptr;   // its height sets the rows' height when above the metrics'
    int rowHeight = metrics::kRowHeight;
    // The parent was sent the sub-item stages at the last paint: whatever it drew over the cells
    // is on the paint surface, whose untouched pixels are kOverlayKey.
    bool parentDrawsOver = false;
    static constexpr COLORREF kOverlayKey = RGB(255, 0, 255);
    bool checked(int item) const
    {
        return item >= 0 && item < static_cast<int>(items.size()) &&
            ((items[static_cast<size_t>(item)].state & LVIS_STATEIMAGEMASK) >> 12) == 2;
    }
};

struct TreeNode {
    HTREEITEM handle = nullptr;
    HTREEITEM parent = nullptr;   // null at the top
    std::vector<HTREEITEM> children;
    std::u16string text;
    LPARAM param = 0;
    UINT state = 0;   // TVIS_*
    int image = 0;
    int selectedImage = 0;
    int childrenFlag = 0;
    COLORREF textColor = CLR_DEFAULT;   // from custom drawing at the last paint
    COLORREF backColor = CLR_DEFAULT;
};
struct TreeViewState {
    std::vector<TreeNode> nodes;   // in insertion order; look up with node()
    std::vector<HTREEITEM> roots;
    HTREEITEM selected = nullptr;
    int indent = 19;
    int itemHeight = metrics::kRowHeight;
    COLORREF backColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    std::uintptr_t nextHandle = 1;
    // The parent drew the items itself at the last paint (custom draw answered CDRF_SKIPDEFAULT):
    // the paint surface is the picture of the tree.
    bool parentDraws = false;
    HTREEITEM pressed = nullptr;   // where the left button went down; a click ends on the same row
    bool redrawLocked = false;     // WM_SETREDRAW FALSE: paints wait for the unlock
    TreeNode* node(HTREEITEM h);
    const TreeNode* node(HTREEITEM h) const;
};

struct IpAddressState {
    int value[4] = {0, 0, 0, 0};
    bool blank[4] = {true, true, true, true};
    BYTE low[4] = {0, 0, 0, 0};
    BYTE high[4] = {255, 255, 255, 255};
};

struct RangeState {   // progress bar and slider
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;   // progress step, slider page size
    int line = 1;    // slider line size
    int ticFrequency = 1;
};

struct UpDownState {
    int low = 0;   // the control starts with the range 100 .. 0, as documented
    int high = 0;
    int pos = 0;
    HWND buddy = nullptr;
    UpDownState() : low(100), high(0) {}
};

struct TabEntry {
    std::u16string text;
    LPARAM param = 0;
    int image = -1;
};
struct TabState {
    std::vector<TabEntry> items;
    int current = -1;
};

struct DateTimeState {
    SYSTEMTIME time{};
    bool none = false;
    bool hasMin = false;
    bool hasMax = false;
    SYSTEMTIME min{};
    SYSTEMTIME max{};
    std::u16string format;
};

struct AnimationState {
    bool open = false;
    bool playing = false;
    HINSTANCE module = nullptr;
    std::uintptr_t resource = 0;   // resource id, or 0 when opened from a file
    std::u16string file;
    int repeat = 0;
};

struct StatusBarState {
    // The right edge of each part in client pixels; -1 reaches the right end.
    std::vector<int> parts{-1};
    std::vector<std::u16string> texts{u""};
    bool simple = false;   // SB_SIMPLE: one part with its own text
    std::u16string simpleText;
};

struct MonthCalendarState {
    SYSTEMTIME first{};   // the selection, first and last day (time of day 0)
    SYSTEMTIME last{};
    SYSTEMTIME today{};
    int maxSelCount = 7;
};
struct ToolButton {
    int image = 0;   // a separator: its width (0 for the standard one)
    int id = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = BTNS_BUTTON;
    RECT rect{};     // in the bar's client pixels
};
struct ToolBarState {
    std::vector<ToolButton> buttons;
    HIMAGELIST images = nullptr;   // not owned
};
struct SplitterState {
    bool vertical = false;   // SPLS_VERTICAL: upright, moved across
    bool pressed = false;    // the button went down on the bar and is not up yet
    POINT from{};            // where it went down, in the bar's client pixels
    int lastMove = 0;        // the way of the last move
};

// Days from a to b (b - a, by calendar date).
long daysBetween(const SYSTEMTIME& a, const SYSTEMTIME& b);

// A menu bar and its popups (plat::win's menus; the bar belongs to a top-level window).
using MenuItem = plat::win::MenuItem;
using MenuContents = plat::win::MenuContents;
inline MenuContents menuState(HMENU menu) { return plat::win::menuContents(menu); }

// Typed access; null when the window is not of that kind.
ButtonState* buttonState(HWND hwnd);
StaticState* staticState(HWND hwnd);
EditState* editState(HWND hwnd);
ComboState* comboState(HWND hwnd);
ListBoxState* listBoxState(HWND hwnd);
ListViewState* listViewState(HWND hwnd);
TreeViewState* treeViewState(HWND hwnd);
IpAddressState* ipAddressState(HWND hwnd);
RangeState* rangeState(HWND hwnd);   // progress bar or slider
UpDownState* upDownState(HWND hwnd);
TabState* tabState(HWND hwnd);
DateTimeState* dateTimeState(HWND hwnd);
AnimationState* animationState(HWND hwnd);
StatusBarState* statusBarState(HWND hwnd);
MonthCalendarState* monthCalendarState(HWND hwnd);
ToolBarState* toolBarState(HWND hwnd);
SplitterState* splitterState(HWND hwnd);

// The radio buttons of the group hwnd belongs to (from the WS_GROUP button before it to the next
// WS_GROUP), in order.
std::vector<HWND> radioGroup(HWND hwnd);

// Owner-drawn windows paint into a bitmap kept per window (BeginPaint/GetDC hand out a device
// context on it); the presentation shows it. Null until the window was painted once.
HBITMAP paintSurface(HWND hwnd);
// Paints hwnd now (WM_PAINT, which for owner-drawn controls sends WM_DRAWITEM or NM_CUSTOMDRAW to
// the parent) and returns its surface.
HBITMAP paintNow(HWND hwnd);

}   // namespace plat::ui

// Painting into a window's surface.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

namespace plat::ui {
// The clipboard's text (edits copy, cut and paste through it).
void setClipboardText(std::u16string_view text);
std::u16string clipboardText();
}   // namespace plat::ui
