/*
 * Acts on windows as a person would, and finds the windows to act on. Most actions first check
 * that the control can be reached, then post input messages or call the control's own user-action
 * helper, and finally pump the queue, so that the program's handlers have run before the caller
 * looks at the result. A false result means that the action was refused or had no effect. The find
 * functions only read the window tree and send no input.
 */
#include "platform/ui/UserInput.h"

#include "platform/ui/ControlsInternal.h"
#include "platform/window/Window.h"

#include <algorithm>

namespace plat::ui {

namespace {

// A person reaches only controls that are there, shown and enabled.
bool reachable(HWND hwnd)
{
    // Visibility is the control's own WS_VISIBLE bit; its parents are not looked at here.
    return IsWindow(hwnd) && (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(hwnd);
}

// Letters and digits use their upper-case code as the virtual key, so 'a' and 'A' both give 0x41.
// Zero means there is no key for the character, and typeHere then sends WM_CHAR alone.
UINT keyOf(char16_t ch)
{
    if (ch >= u'a' && ch <= u'z') return static_cast<UINT>(ch - u'a' + 'A');
    if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')) return ch;
    if (ch == u' ') return VK_SPACE;
    if (ch == u'\r') return VK_RETURN;
    if (ch == 8) return VK_BACK;
    if (ch == 27) return VK_ESCAPE;
    return 0;
}

// Input arrives through the queue, so that PreTranslateMessage sees it as it would a person's.
void input(HWND hwnd, UINT msg, WPARAM wp) { PostMessageW(hwnd, msg, wp, 0); }

}   // namespace

namespace user {

// Types at the caret as it is.
bool typeHere(HWND hwnd, std::u16string_view text);

bool typeText(HWND hwnd, std::u16string_view text)
{
    if (!reachable(hwnd)) return false;
    SetFocus(hwnd);
    // As a click behind the last character puts it: the caret at the end.
    if (kindOf(hwnd) == ControlKind::Edit) {
        // Sent, not posted, so the caret has moved before the first queued character is handled.
        int n = GetWindowTextLengthW(hwnd);
        SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(n), n);
    }
    return typeHere(hwnd, text);
}

// Does not check the window; typeText and replaceText do that first. An 'a' posts WM_KEYDOWN 0x41,
// WM_CHAR 'a' and WM_KEYUP 0x41. The whole text is queued before the pump runs, and the key state
// is not set as pressKey does.
bool typeHere(HWND hwnd, std::u16string_view text)
{
    for (char16_t ch : text) {
        UINT vk = keyOf(ch);
        if (vk) input(hwnd, WM_KEYDOWN, vk);
        input(hwnd, WM_CHAR, ch);
        if (vk) input(hwnd, WM_KEYUP, vk);
    }
    plat::win::pumpUntilIdle();
    return true;
}

bool replaceText(HWND hwnd, std::u16string_view text)
{
    if (!reachable(hwnd)) return false;
    SetFocus(hwnd);
    if (kindOf(hwnd) == ControlKind::Edit) {
        // Selects everything so that the first character replaces it. With an empty text there is
        // no such character, so a backspace is typed to delete the selection.
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
        return typeHere(hwnd, text.empty() ? std::u16string_view(u"\b") : text);
    }
    if (kindOf(hwnd) == ControlKind::ComboBox) {
        // One backspace for each character now in the box, counted before any is handled; they are
        // queued ahead of the new text.
        for (size_t n = plat::win::windowText(hwnd).size(); n > 0; --n) input(hwnd, WM_CHAR, 8);
        return typeHere(hwnd, text);
    }
    return false;
}

// For Ctrl+A the order is Ctrl down, A down, A up, Ctrl up, with each message handled before the
// next is posted. The key state is changed just before its message, so a handler that asks for it
// sees the modifier held. True means that the keys were sent, not that the program acted on them.
bool pressKey(HWND hwnd, UINT virtualKey, char16_t character, UINT modifier)
{
    if (!reachable(hwnd)) return false;
    // Key state changes as each message is handled, so the held modifier is dispatched in order.
    auto step = [&](UINT msg, WPARAM wp) {
        input(hwnd, msg, wp);
        plat::win::pumpUntilIdle();
    };
    if (modifier) {
        plat::win::setKeyDown(modifier, true);
        step(WM_KEYDOWN, modifier);
    }
    plat::win::setKeyDown(virtualKey, true);
    step(WM_KEYDOWN, virtualKey);
    if (character) step(WM_CHAR, character);
    plat::win::setKeyDown(virtualKey, false);
    step(WM_KEYUP, virtualKey);
    if (modifier) {
        plat::win::setKeyDown(modifier, false);
        step(WM_KEYUP, modifier);
    }
    return true;
}

bool click(HWND hwnd)
{
    if (!reachable(hwnd)) return false;
    ControlKind k = kindOf(hwnd);
    // A static or picture takes clicks only with SS_NOTIFY, the style that makes it report them to
    // its parent.
    bool clickable = k == ControlKind::PushButton || k == ControlKind::CheckBox ||
        k == ControlKind::RadioButton ||
        ((k == ControlKind::Static || k == ControlKind::Picture) &&
         (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY));
    if (!clickable) return false;
    input(hwnd, WM_LBUTTONDOWN, 0);
    input(hwnd, WM_LBUTTONUP, 0);
    plat::win::pumpUntilIdle();
    return true;
}

bool tick(HWND hwnd, bool checked)
{
    if (kindOf(hwnd) != ControlKind::CheckBox && kindOf(hwnd) != ControlKind::RadioButton) return false;
    // A three-state box may need more than one click: from indeterminate it goes to unchecked and
    // then to checked. Indeterminate counts as not checked. A button that does not reach the
    // wanted state, because its program puts it back for example, gives false after three clicks.
    // If the state is already right, nothing is clicked.
    for (int i = 0; i < 3; ++i) {
        if ((SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked) return true;
        if (!click(hwnd)) return false;
    }
    return (SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked;
}

bool chooseItem(HWND hwnd, int index)
{
    if (!reachable(hwnd)) return false;
    bool ok = kindOf(hwnd) == ControlKind::ComboBox ? detail::comboChoose(hwnd, index)
        : kindOf(hwnd) == ControlKind::ListBox      ? detail::listBoxChoose(hwnd, index)
                                                    : false;
    // Pumped even when the choice failed; the result was taken before, so handlers cannot change
    // it.
    plat::win::pumpUntilIdle();
    return ok;
}

bool chooseItemText(HWND hwnd, std::u16string_view text)
{
    UINT find = kindOf(hwnd) == ControlKind::ComboBox ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
    // The view need not end in a null character, and the message passes a bare pointer, so the
    // text is copied first.
    std::u16string t(text);
    // A start of -1 searches the whole list from its beginning; a negative result means no match.
    LRESULT i = SendMessageW(hwnd, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t.c_str()));
    return i >= 0 && chooseItem(hwnd, static_cast<int>(i));
}

bool clickListItem(HWND hwnd, int item, int subItem)
{
    auto* s = listViewState(hwnd);
    if (!reachable(hwnd) || !s || item < 0 || item >= static_cast<int>(s->items.size())) return false;
    SetFocus(hwnd);
    UINT mask = LVIS_SELECTED | LVIS_FOCUSED;
    // A plain click leaves one item selected, so in a multiple-selection list the others lose
    // selection and focus first. This comes before the clicked item is set and before NM_CLICK, so
    // the parent's click handler finds the new selection.
    if (!(GetWindowLongW(hwnd, GWL_STYLE) & LVS_SINGLESEL))
        for (int k = 0; k < static_cast<int>(s->items.size()); ++k)
            if (k != item) detail::listViewSetState(hwnd, k, 0, mask);
    detail::listViewSetState(hwnd, item, mask, mask);
    NMITEMACTIVATE nm{};
    nm.iItem = item;
    nm.iSubItem = subItem;
    detail::notifyParent(hwnd, &nm.hdr, NM_CLICK);
    plat::win::pumpUntilIdle();
    return true;
}

bool toggleListCheck(HWND hwnd, int item)
{
    auto* s = listViewState(hwnd);
    if (!reachable(hwnd) || !s || !(s->extendedStyle & LVS_EX_CHECKBOXES) || item < 0 ||
        item >= static_cast<int>(s->items.size()))
        return false;
    bool on = s->checked(item);
    // State image 1 is the empty box and 2 the ticked one, so a checked item gets 1. The mask
    // limits the change to the check, leaving selection and focus alone.
    detail::listViewSetState(hwnd, item, INDEXTOSTATEIMAGEMASK(on ? 1 : 2), LVIS_STATEIMAGEMASK);
    plat::win::pumpUntilIdle();
    return true;
}

bool clickListColumn(HWND hwnd, int column)
{
    auto* s = listViewState(hwnd);
    if (!reachable(hwnd) || !s || column < 0 || column >= static_cast<int>(s->columns.size())) return false;
    NMLISTVIEW nm{};
    // A header click concerns no item, hence -1; the column goes in iSubItem.
    nm.iItem = -1;
    nm.iSubItem = column;
    detail::notifyParent(hwnd, &nm.hdr, LVN_COLUMNCLICK);
    plat::win::pumpUntilIdle();
    return true;
}

bool selectTreeItem(HWND hwnd, HTREEITEM item)
{
    if (!reachable(hwnd) || !treeViewState(hwnd) || !treeViewState(hwnd)->node(item)) return false;
    SetFocus(hwnd);
    // TVC_BYMOUSE lets the program tell this selection from one made by code. It happens before
    // NM_CLICK, so the click handler already sees the new item selected.
    detail::treeSelect(hwnd, item, TVC_BYMOUSE);
    NMHDR h{};
    detail::notifyParent(hwnd, &h, NM_CLICK);
    plat::win::pumpUntilIdle();
    return true;
}

bool expandTreeItem(HWND hwnd, HTREEITEM item, bool expand)
{
    if (!reachable(hwnd)) return false;
    bool ok = detail::treeExpandByUser(hwnd, item, expand);
    plat::win::pumpUntilIdle();
    return ok;
}

bool setIpField(HWND hwnd, int field, std::u16string_view text)
{
    if (!reachable(hwnd)) return false;
    bool ok = detail::ipTypeField(hwnd, field, text);
    plat::win::pumpUntilIdle();
    return ok;
}

// Like the similar actions around it, this leaves the kind of control and the range of the value
// to the detail helper, whose answer is returned once the queue is empty.
bool moveSlider(HWND hwnd, int pos)
{
    if (!reachable(hwnd)) return false;
    bool ok = detail::sliderDrag(hwnd, pos);
    plat::win::pumpUntilIdle();
    return ok;
}

bool spin(HWND hwnd, int delta)
{
    if (!reachable(hwnd)) return false;
    bool ok = detail::upDownSpin(hwnd, delta);
    plat::win::pumpUntilIdle();
    return ok;
}

bool selectTab(HWND hwnd, int index)
{
    if (!reachable(hwnd)) return false;
    bool ok = detail::tabChoose(hwnd, index);
    plat::win::pumpUntilIdle();
    return ok;
}

bool pickDate(HWND hwnd, const SYSTEMTIME& time, bool none)
{
    if (!reachable(hwnd)) return false;
    bool ok = detail::datePick(hwnd, time, none);
    plat::win::pumpUntilIdle();
    return ok;
}

namespace {

// The popups from the bar down to the item with that id (the item's own list last).
bool menuPath(HMENU menu, UINT id, std::vector<HMENU>& path, int depth = 0)
{
    // Bounds the recursion, so a popup that contains itself cannot loop without end.
    if (depth > 16) return false;
    path.push_back(menu);
    for (const auto& i : plat::win::menuContents(menu).items) {
        if (i.popup) {
            // A greyed popup cannot be opened, so the items below it are out of reach even if they
            // are enabled.
            if (i.flags & (MF_GRAYED | MF_DISABLED)) continue;
            if (menuPath(i.popup, id, path, depth + 1)) return true;
        } else if (!(i.flags & MF_SEPARATOR) && i.id == id) {
            return !(i.flags & (MF_GRAYED | MF_DISABLED));
        }
    }
    path.pop_back();
    return false;
}

}   // namespace

bool chooseMenuItem(HWND window, UINT id)
{
    if (!IsWindow(window) || !IsWindowEnabled(window) || !IsWindowVisible(window)) return false;
    HMENU bar = GetMenu(window);
    std::vector<HMENU> path;
    if (!bar || !menuPath(bar, id, path)) return false;
    // Opening each popup lets the program bring its items up to date; it may grey the item.
    for (size_t k = 1; k < path.size(); ++k) SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(path[k]), 0);
    // Read again because the handlers just called may have greyed the item or removed it; -1 means
    // it is gone.
    UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED))) return false;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    plat::win::pumpUntilIdle();
    return true;
}

bool pickDays(HWND hwnd, const SYSTEMTIME& first, const SYSTEMTIME& last)
{
    if (!reachable(hwnd)) return false;
    bool ok = detail::calendarPick(hwnd, first, last);
    plat::win::pumpUntilIdle();
    return ok;
}

bool clickToolButton(HWND toolBar, int id)
{
    if (!reachable(toolBar)) return false;
    bool ok = detail::toolButtonClick(toolBar, id);
    plat::win::pumpUntilIdle();
    return ok;
}

bool dragSplitter(HWND splitter, int by)
{
    if (!reachable(splitter)) return false;
    bool ok = detail::splitterDrag(splitter, by);
    plat::win::pumpUntilIdle();
    return ok;
}

// Needs both the system-menu style and a Close entry still in that menu, since a program can take
// the entry out. Visibility is not checked.
bool canClose(HWND hwnd)
{
    if (!IsWindow(hwnd) || !IsWindowEnabled(hwnd)) return false;
    if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_SYSMENU)) return false;
    const std::vector<UINT> menu = plat::win::systemMenuCommands(hwnd);
    return std::find(menu.begin(), menu.end(), static_cast<UINT>(SC_CLOSE)) != menu.end();
}

bool closeWindow(HWND hwnd)
{
    if (!canClose(hwnd)) return false;
    // Goes through WM_SYSCOMMAND as the Close entry does, so the program can still refuse. True
    // means the request was made, not that the window is gone.
    PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    plat::win::pumpUntilIdle();
    return true;
}

}   // namespace user

namespace find {

// Searches depth first and does not test root itself. A match nested inside an earlier child is
// returned before a later direct child with the same id.
HWND control(HWND root, int id)
{
    for (HWND c : plat::win::children(root)) {
        if (GetDlgCtrlID(c) == id) return c;
        if (HWND deeper = control(c, id)) return deeper;
    }
    return nullptr;
}

// Same order as control. The whole text must match exactly, and ControlKind::Unknown accepts any
// kind.
HWND byText(HWND root, std::u16string_view text, ControlKind kind)
{
    for (HWND c : plat::win::children(root)) {
        if (plat::win::windowText(c) == text && (kind == ControlKind::Unknown || kindOf(c) == kind)) return c;
        if (HWND deeper = byText(c, text, kind)) return deeper;
    }
    return nullptr;
}

// Hidden windows match too; if several share the caption, the first one listed is returned.
HWND topLevel(std::u16string_view caption)
{
    for (HWND h : plat::win::topLevelWindows())
        if (plat::win::windowText(h) == caption) return h;
    return nullptr;
}

}   // namespace find

}   // namespace plat::ui
