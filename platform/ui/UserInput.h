// What a person does to the controls, done the way the person would: through the control's own
// input messages, so that filters, subclasses and notifications run exactly as they would. A test
// and the screen presentation both use these. Call them on the window's thread; each returns false
// when the control does not exist, is disabled or hidden, or is of another kind.
#pragma once

#include "platform/ui/ControlState.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat::ui::user {

// Focus (caret at the end of an edit), then typing character by character (WM_KEYDOWN, WM_CHAR, WM_KEYUP posted and dispatched
// through the message filter): filters and length limits apply.
bool typeText(HWND hwnd, std::u16string_view text);
// Replaces the whole text as a person would by selecting all and typing.
bool replaceText(HWND hwnd, std::u16string_view text);
// A key press (down, character when it has one, up) to the window, through the filter; modifier
// (VK_CONTROL, VK_SHIFT) is held meanwhile.
bool pressKey(HWND hwnd, UINT virtualKey, char16_t character = 0, UINT modifier = 0);
// A click on a button, check box, radio button, or static with SS_NOTIFY.
bool click(HWND hwnd);
// Sets a check box to checked or not by clicking it as often as needed.
bool tick(HWND hwnd, bool checked);
// Chooses an item of a combo box or list box (drop down, select, close up).
bool chooseItem(HWND hwnd, int index);
bool chooseItemText(HWND hwnd, std::u16string_view text);
// List view: a click on an item (selects it), a click on its check box, a click on a column head.
bool clickListItem(HWND hwnd, int item, int subItem = 0);
bool toggleListCheck(HWND hwnd, int item);
bool clickListColumn(HWND hwnd, int column);
// Tree view: select an item with the mouse; expand or collapse it with its button.
bool selectTreeItem(HWND hwnd, HTREEITEM item);
bool expandTreeItem(HWND hwnd, HTREEITEM item, bool expand);
// IP-address field: type one field ("" leaves it blank).
bool setIpField(HWND hwnd, int field, std::u16string_view text);
// Slider: drag the thumb to pos. Up-down: one click on the up (+1) or down (-1) arrow.
bool moveSlider(HWND hwnd, int pos);
bool spin(HWND hwnd, int delta);
// Tab control: click a tab.
bool selectTab(HWND hwnd, int index);
// Date picker: pick a date (none: clear the box of a DTS_SHOWNONE picker).
bool pickDate(HWND hwnd, const SYSTEMTIME& time, bool none = false);
// Month calendar: a person picks the day first (a click) and, in a multi-select calendar, drags
// to last; the calendar refuses a range beyond its maximum count (false, nothing sent).
bool pickDays(HWND hwnd, const SYSTEMTIME& first, const SYSTEMTIME& last);
// Tool bar: a click on the button with that command id (press and release on it, through the
// queue); false for a separator, a hidden or disabled button, or an id the bar lacks.
bool clickToolButton(HWND toolBar, int id);
// Splitter bar: a person presses the button on the bar, moves the pointer `by` pixels across an
// upright bar (along a lying one) and lets it go, through the queue; false for a move of 0.
bool dragSplitter(HWND splitter, int by);
// Menu bar: a person opens the menus down to the item with that command id and chooses it
// (WM_INITMENUPOPUP to each popup on the way, then WM_COMMAND with the id); false for an item
// that is not in the window's bar, is greyed or disabled, or when the window is disabled.
bool chooseMenuItem(HWND window, UINT id);
// A window's own scroll bar (SB_HORZ or SB_VERT, ScrollBars.h): the arrows, the page areas or
// the thumb dragged to pos (SB_THUMBPOSITION), as WM_HSCROLL / WM_VSCROLL; false for a window
// without that bar, disabled or hidden.
bool scrollWindow(HWND hwnd, int bar, WORD code, int pos = 0);
// Files dragged from elsewhere and dropped on hwnd at a client point: WM_DROPFILES is posted to
// hwnd or its nearest ancestor that accepts files (Drop.h); false, and nothing sent, when none does,
// when that window is disabled or for no files.
bool dropFiles(HWND hwnd, const std::vector<std::u16string>& files, POINT at = {});
// Whether a person can use the window's close box now: the window is enabled and has one (a
// system menu with its close command).
bool canClose(HWND hwnd);
// Asks a window to close as its close box does (WM_SYSCOMMAND SC_CLOSE); false, and nothing
// sent, where a person could not.
bool closeWindow(HWND hwnd);

}   // namespace plat::ui::user

namespace plat::ui::find {

// A child control by id, searching all descendants (GetDlgItem looks at direct children only).
HWND control(HWND root, int id);
// The first descendant whose text is text (case sensitive), optionally of one kind.
HWND byText(HWND root, std::u16string_view text, ControlKind kind = ControlKind::Unknown);
// A top-level window by its caption.
HWND topLevel(std::u16string_view caption);

}   // namespace plat::ui::find
