// The combo box: a drop-down list of items with an edit field or a fixed text.
#include "platform/ui/controls/ItemStore.h"

#include "platform/base/Strings.h"

namespace plat::ui::detail {

namespace {

// The low style bits say simple, drop-down (editable) or drop-down list (fixed text).
constexpr DWORD kComboTypeMask = 0x3;

// Runs a combo box as a current index into an item list plus the window's stored text, which must
// be kept in step. Item messages are first offered to the shared item code, and the rest are
// handled here. Selections made by messages from the program send no selection notification,
// whereas a user's pick goes through comboChoose, which opens the list, selects, notifies and
// closes it again.
bool isEditable(HWND hwnd) { return (styleOf(hwnd) & kComboTypeMask) != CBS_DROPDOWNLIST; }

// Copies the current item's text to the window. With no current item a fixed box becomes blank,
// but an editable one keeps its text, since that may be what the user typed.
void comboSyncText(HWND hwnd, ComboState* s)
{
    if (!isEditable(hwnd) || s->current >= 0)
        plat::win::setStoredText(hwnd,
                                 s->current >= 0 ? s->items[static_cast<size_t>(s->current)].text : u"");
}

// Typing: an editable combo box edits its text; a fixed one chooses the next item with that initial.
LRESULT comboChar(HWND hwnd, ComboState* s, char16_t ch)
{
    if (!isEditable(hwnd)) {
        if (ch >= 0x20) {
            int i = findEntry(s->items, s->current, std::u16string(1, ch), false);
            // Going through comboChoose gives a typed initial the same notifications as a pick
            // from the list; landing on the current item does nothing.
            if (i >= 0 && i != s->current) comboChoose(hwnd, i);
        }
        return 0;
    }
    std::u16string t = plat::win::windowText(hwnd);
    if (ch == 8) {
        if (!t.empty()) t.pop_back();
    } else if (ch >= 0x20) {
        // A limit of zero or less means no limit. Backspace is handled above, so it still works
        // when the text is full.
        if (s->editLimit > 0 && static_cast<int>(t.size()) >= s->editLimit) return 0;
        t.push_back(ch);
    } else {
        return 0;
    }
    // CBN_EDITUPDATE comes before the new text is stored and CBN_EDITCHANGE after it, so only a
    // handler of the second reads the new text.
    notifyCommand(hwnd, CBN_EDITUPDATE);
    plat::win::setStoredText(hwnd, t);
    // Typed text belongs to no item, even if it happens to spell one.
    s->current = -1;
    changed(hwnd);
    notifyCommand(hwnd, CBN_EDITCHANGE);
    return 0;
}

// A fixed combo box takes only the text of one of its items; an editable one takes any.
LRESULT comboSetText(HWND hwnd, ComboState* s, LPARAM lp)
{
    if (!isEditable(hwnd)) {
        int i = findEntry(s->items, -1, textArg(lp), true);
        if (i < 0) return CB_ERR;
        s->current = i;
        comboSyncText(hwnd, s);
        changed(hwnd);
        return TRUE;
    }
    plat::win::setStoredText(hwnd, textArg(lp));
    // Unlike typing, text set by the program is looked up in the list and selects the item it
    // matches; with no match the text stays and nothing is current.
    s->current = findEntry(s->items, -1, textArg(lp), true);
    changed(hwnd);
    return TRUE;
}

}   // namespace

LRESULT comboProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<ComboState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    if (s) {
        // Taken before itemMessage, which gets the state by reference and may move the current
        // index. The comparison below then tells whether a deletion affected it.
        const int before = s->current;
        if (auto reply = itemMessage(*s, kComboItemMessages, msg, wp, lp, styleOf(hwnd) & CBS_SORT)) {
            // The text shows the current item: emptied with the items, and following a deleted one.
            if (msg == CB_RESETCONTENT)
                plat::win::setStoredText(hwnd, u"");
            else if (msg == CB_DELETESTRING && reply->changed && before != s->current)
                comboSyncText(hwnd, s);
            if (reply->changed) changed(hwnd);
            return reply->result;
        }
    }
    switch (msg) {
    case WM_NCCREATE: attachState<ComboState>(hwnd); return TRUE;
    case CB_SETCURSEL:
        // An index outside the list, such as -1, clears the selection. The reply is then CB_ERR
        // even though the clearing took effect.
        s->current = validItem(*s, wp) ? static_cast<int>(wp) : -1;
        if (s->current >= 0 || !isEditable(hwnd)) comboSyncText(hwnd, s);
        changed(hwnd);
        return s->current >= 0 ? s->current : CB_ERR;
    case CB_SELECTSTRING: {
        int i = findEntry(s->items, static_cast<int>(wp), textArg(lp), false);
        if (i < 0) return CB_ERR;
        s->current = i;
        comboSyncText(hwnd, s);
        changed(hwnd);
        return i;
    }
    case CB_SHOWDROPDOWN:
        // Only a real change is reported, so opening an open list sends no second CBN_DROPDOWN.
        if (s->dropped != (wp != 0)) {
            s->dropped = wp != 0;
            changed(hwnd);
            notifyCommand(hwnd, s->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped;
    case CB_LIMITTEXT: s->editLimit = static_cast<int>(wp); return TRUE;
    case CB_SETITEMHEIGHT: s->itemHeight = static_cast<int>(lp); return 0;
    case CB_GETITEMHEIGHT: return s->itemHeight;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL: return 0;
    case WM_SETTEXT: return comboSetText(hwnd, s, lp);
    case WM_CHAR: return comboChar(hwnd, s, static_cast<char16_t>(wp));
    case WM_SETFOCUS: notifyCommand(hwnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
        // Closing the list first makes CBN_CLOSEUP reach the parent before CBN_KILLFOCUS.
        if (s->dropped) SendMessageW(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
        notifyCommand(hwnd, CBN_KILLFOCUS);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Acts out a user's pick. The parent sees CBN_SELCHANGE, then CBN_SELENDOK, then CBN_CLOSEUP. An
// index out of range returns false before anything is sent.
bool comboChoose(HWND hwnd, int index)
{
    auto* s = comboState(hwnd);
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return false;
    SetFocus(hwnd);
    SendMessageW(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
    // Opening the list runs the parent's CBN_DROPDOWN handler, which may destroy the window, so
    // the state is fetched again.
    s = comboState(hwnd);
    if (!s) return false;
    // Compared before the index is overwritten: picking the current item again sends CBN_SELENDOK
    // but no CBN_SELCHANGE.
    bool moved = s->current != index;
    s->current = index;
    comboSyncText(hwnd, s);
    changed(hwnd);
    if (moved) notifyCommand(hwnd, CBN_SELCHANGE);
    // The handler just called may have destroyed the window, so from here on the state pointer is
    // not used and the window is checked before each message.
    if (IsWindow(hwnd)) notifyCommand(hwnd, CBN_SELENDOK);
    if (IsWindow(hwnd)) SendMessageW(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
    return true;
}

}   // namespace plat::ui::detail
