// The standard controls without a screen: each keeps its model (ControlState.h), answers its
// messages and tells its parent of changes with the standard notifications.
#include "platform/ui/ControlsInternal.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <mutex>

namespace plat::ui {

namespace detail {

LRESULT notifyCommand(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent) return 0;
    return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                        reinterpret_cast<LPARAM>(control));
}

LRESULT notifyParent(HWND control, NMHDR* hdr, UINT code)
{
    hdr->hwndFrom = control;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    hdr->code = code;
    HWND parent = GetParent(control);
    if (!parent) return 0;
    return SendMessageW(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

void changed(HWND hwnd) { plat::win::notifyChange(hwnd, plat::win::Change::State); }

} // namespace detail

using detail::changed;
using detail::notifyCommand;
using detail::notifyParent;

namespace {

template <typename T>
T* stateAs(HWND hwnd)
{
    return static_cast<T*>(plat::win::controlState(hwnd));
}

template <typename T>
void attachState(HWND hwnd)
{
    plat::win::setControlState(hwnd, new T, [](void* p) { delete static_cast<T*>(p); });
}

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// The item views tell their parent of focus changes by WM_NOTIFY rather than WM_COMMAND.
LRESULT notifyFocus(HWND hwnd, UINT msg)
{
    NMHDR h{};
    notifyParent(hwnd, &h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

// The list and tree views share the custom-draw stages; only their items differ.
template <typename CustomDraw>
CustomDraw itemPrePaint(HDC dc, const RECT& rc, DWORD_PTR spec, bool selected, LPARAM param)
{
    CustomDraw item{};
    item.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    item.nmcd.hdc = dc;
    item.nmcd.rc = rc;
    item.nmcd.dwItemSpec = spec;
    item.nmcd.uItemState = selected ? CDIS_SELECTED : 0;
    item.nmcd.lItemlParam = param;
    item.clrText = CLR_DEFAULT;
    item.clrTextBk = CLR_DEFAULT;
    return item;
}

template <typename CustomDraw, typename DrawItems>
void customDrawPaint(HWND hwnd, DrawItems drawItems)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    CustomDraw cd{};
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = ps.rcPaint;
    LRESULT r = notifyParent(hwnd, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    if (r & CDRF_NOTIFYITEMDRAW) drawItems(dc, ps.rcPaint);
    if (r & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        notifyParent(hwnd, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    }
    EndPaint(hwnd, &ps);
}

int textLength(HWND hwnd) { return static_cast<int>(plat::win::windowText(hwnd).size()); }

LRESULT copyOut(const std::u16string& text, WPARAM max, LPARAM buffer)
{
    if (!buffer || max == 0) return 0;
    size_t n = std::min<size_t>(text.size(), max - 1);
    auto* out = reinterpret_cast<char16_t*>(buffer);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// Copies without a size, as CB_GETLBTEXT and LB_GETTEXT do: the caller sized the buffer.
LRESULT copyUnbounded(const std::u16string& text, LPARAM buffer)
{
    if (!buffer) return static_cast<LRESULT>(text.size());
    auto* out = reinterpret_cast<char16_t*>(buffer);
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    out[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
}

std::u16string textArg(LPARAM l) { return l ? std::u16string(reinterpret_cast<LPCWSTR>(l)) : std::u16string(); }

// Owner-drawn controls: WM_DRAWITEM to the parent with a device context on the control's surface.
void ownerDraw(HWND hwnd, UINT ctlType, UINT itemId, ULONG_PTR data, UINT state)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    DRAWITEMSTRUCT dis{ctlType, static_cast<UINT>(GetDlgCtrlID(hwnd)), itemId, ODA_DRAWENTIRE, state, hwnd, dc,
                       ps.rcPaint, data};
    if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    if (GetFocus() == hwnd) dis.itemState |= ODS_FOCUS;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------- Button
void buttonClicked(HWND hwnd)
{
    auto* s = stateAs<ButtonState>(hwnd);
    if (!s || !IsWindowEnabled(hwnd)) return;
    DWORD type = styleOf(hwnd) & BS_TYPEMASK;
    if (type == BS_GROUPBOX) return;
    if (type == BS_AUTOCHECKBOX) {
        s->check = s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        changed(hwnd);
    } else if (type == BS_AUTO3STATE) {
        s->check = (s->check + 1) % 3;
        changed(hwnd);
    } else if (type == BS_AUTORADIOBUTTON) {
        for (HWND other : radioGroup(hwnd))
            if (other != hwnd) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
        if (s->check != BST_CHECKED) {
            s->check = BST_CHECKED;
            changed(hwnd);
        }
    }
    notifyCommand(hwnd, BN_CLICKED);
}

LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<ButtonState>(hwnd);
    switch (msg) {
    case WM_NCCREATE:
        attachState<ButtonState>(hwnd);
        return TRUE;
    case BM_GETCHECK:
        return s ? s->check : 0;
    case BM_SETCHECK: {
        DWORD type = styleOf(hwnd) & BS_TYPEMASK;
        if (!s || type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX || type == BS_OWNERDRAW)
            return 0;
        int v = static_cast<int>(wp);
        if (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) v = BST_CHECKED;
        if (s->check != v) {
            s->check = v;
            changed(hwnd);
        }
        return 0;
    }
    case BM_GETSTATE:
        return s ? (s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0)) : 0;
    case BM_SETSTATE:
        if (s && s->pushed != (wp != 0)) {
            s->pushed = wp != 0;
            changed(hwnd);
        }
        return 0;
    case BM_SETSTYLE:
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((styleOf(hwnd) & 0xFFFF0000u) | LOWORD(wp)));
        return 0;
    case BM_SETIMAGE: {
        if (!s) return 0;
        HANDLE old = s->image;
        s->image = reinterpret_cast<HANDLE>(lp);
        changed(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
        return s ? reinterpret_cast<LRESULT>(s->image) : 0;
    case BM_CLICK:
        SendMessageW(hwnd, WM_LBUTTONDOWN, 0, 0);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case WM_LBUTTONDOWN:
        if (!s || !IsWindowEnabled(hwnd) || (styleOf(hwnd) & BS_TYPEMASK) == BS_GROUPBOX) return 0;
        SetFocus(hwnd);
        s->pushed = true;
        changed(hwnd);
        return 0;
    case WM_LBUTTONUP:
        if (s && s->pushed) {
            s->pushed = false;
            changed(hwnd);
            buttonClicked(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        if (styleOf(hwnd) & BS_NOTIFY) notifyCommand(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (styleOf(hwnd) & BS_NOTIFY) notifyCommand(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        if ((styleOf(hwnd) & BS_TYPEMASK) == BS_OWNERDRAW) {
            ownerDraw(hwnd, ODT_BUTTON, 0, 0, (s && s->pushed) ? ODS_SELECTED : 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- Static
LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<StaticState>(hwnd);
    switch (msg) {
    case WM_NCCREATE:
        attachState<StaticState>(hwnd);
        return TRUE;
    case STM_SETIMAGE:
    case STM_SETICON: {
        if (!s) return 0;
        HANDLE old = s->image;
        s->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? static_cast<LPARAM>(wp) : lp);
        changed(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON:
        return s ? reinterpret_cast<LRESULT>(s->image) : 0;
    case WM_LBUTTONUP:
        if ((styleOf(hwnd) & SS_NOTIFY) && IsWindowEnabled(hwnd)) notifyCommand(hwnd, STN_CLICKED);
        return 0;
    case WM_PAINT:
        if ((styleOf(hwnd) & SS_TYPEMASK) == SS_OWNERDRAW) {
            ownerDraw(hwnd, ODT_STATIC, 0, 0, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- Edit
void editReplace(HWND hwnd, EditState* s, std::u16string_view insert, bool byUser)
{
    std::u16string t = plat::win::windowText(hwnd);
    int a = std::clamp(std::min(s->selStart, s->selEnd), 0, static_cast<int>(t.size()));
    int b = std::clamp(std::max(s->selStart, s->selEnd), 0, static_cast<int>(t.size()));
    std::u16string ins(insert);
    size_t room = static_cast<size_t>(std::max(0, s->limit - (static_cast<int>(t.size()) - (b - a))));
    bool cut = ins.size() > room;
    if (cut) ins.resize(room);
    if (ins.empty() && a == b) {
        if (cut && byUser) notifyCommand(hwnd, EN_MAXTEXT);
        return;
    }
    t.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
    s->selStart = s->selEnd = a + static_cast<int>(ins.size());
    s->modified = true;
    plat::win::setStoredText(hwnd, t);
    changed(hwnd);
    notifyCommand(hwnd, EN_UPDATE);
    notifyCommand(hwnd, EN_CHANGE);
    if (cut && byUser) notifyCommand(hwnd, EN_MAXTEXT);
}

} // namespace

struct Clipboard {
    std::mutex m;
    std::u16string text;
};
// One clipboard for the process.
__attribute__((visibility("default"))) Clipboard& clipboard()
{
    static Clipboard* c = new Clipboard;
    return *c;
}

namespace {

LRESULT editProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<EditState>(hwnd);
    const DWORD style = styleOf(hwnd);
    switch (msg) {
    case WM_NCCREATE:
        attachState<EditState>(hwnd);
        if (style & ES_PASSWORD) stateAs<EditState>(hwnd)->passwordChar = u'*';
        return TRUE;
    case WM_SETTEXT: {
        std::u16string t = textArg(lp);
        plat::win::setStoredText(hwnd, t);
        if (s) {
            s->selStart = s->selEnd = 0;
            s->modified = false;
        }
        changed(hwnd);
        // A single-line edit reports text set by the program as a change; a multi-line one does not.
        if (!(style & ES_MULTILINE)) {
            notifyCommand(hwnd, EN_UPDATE);
            notifyCommand(hwnd, EN_CHANGE);
        }
        return TRUE;
    }
    case EM_GETSEL:
        if (!s) return 0;
        if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(s->selStart);
        if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(s->selEnd);
        return MAKELONG(static_cast<WORD>(std::min(s->selStart, 0xFFFF)), static_cast<WORD>(std::min(s->selEnd, 0xFFFF)));
    case EM_SETSEL: {
        if (!s) return 0;
        int n = textLength(hwnd);
        int a = static_cast<int>(static_cast<INT_PTR>(wp));
        int b = static_cast<int>(lp);
        if (a == -1) {
            s->selStart = s->selEnd;
        } else {
            if (b < 0 || b > n) b = n;
            a = std::clamp(a, 0, n);
            s->selStart = std::min(a, b);
            s->selEnd = std::max(a, b);
        }
        changed(hwnd);
        return 0;
    }
    case EM_REPLACESEL:
        if (s) editReplace(hwnd, s, textArg(lp), false);
        return 0;
    case EM_SETLIMITTEXT:
        if (s) s->limit = wp ? static_cast<int>(std::min<WPARAM>(wp, 0x7FFFFFFE)) : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT:
        return s ? s->limit : 0;
    case EM_GETMODIFY:
        return s && s->modified;
    case EM_SETMODIFY:
        if (s) s->modified = wp != 0;
        return 0;
    case EM_SETREADONLY:
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wp ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        return TRUE;
    case EM_SETPASSWORDCHAR:
        if (s) {
            s->passwordChar = static_cast<char16_t>(wp);
            SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wp ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
            changed(hwnd);
        }
        return 0;
    case EM_GETPASSWORDCHAR:
        return s ? s->passwordChar : 0;
    case EM_GETLINECOUNT: {
        std::u16string t = plat::win::windowText(hwnd);
        return 1 + std::count(t.begin(), t.end(), u'\n');
    }
    case EM_SCROLLCARET:
    case EM_EMPTYUNDOBUFFER:
        return TRUE;
    case EM_CANUNDO:
    case EM_UNDO:
        return FALSE;
    case WM_CHAR: {
        if (!s || (style & ES_READONLY)) return 0;
        char16_t ch = static_cast<char16_t>(wp);
        if (ch == 1) {
            SendMessageW(hwnd, EM_SETSEL, 0, -1);
            return 0;
        }
        if (ch == 3) return SendMessageW(hwnd, WM_COPY, 0, 0);
        if (ch == 22) return SendMessageW(hwnd, WM_PASTE, 0, 0);
        if (ch == 24) return SendMessageW(hwnd, WM_CUT, 0, 0);
        if (ch == 8) {
            if (s->selStart == s->selEnd && s->selStart > 0) --s->selStart;
            editReplace(hwnd, s, u"", true);
            return 0;
        }
        if (ch == u'\r') {
            if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) editReplace(hwnd, s, u"\r\n", true);
            return 0;
        }
        if (ch < 0x20) return 0;
        if ((style & ES_NUMBER) && !(ch >= u'0' && ch <= u'9')) return 0;
        if (style & ES_UPPERCASE) ch = plat::toUpper(std::u16string(1, ch))[0];
        if (style & ES_LOWERCASE) ch = plat::toLower(std::u16string(1, ch))[0];
        editReplace(hwnd, s, std::u16string(1, ch), true);
        return 0;
    }
    case WM_KEYDOWN: {
        if (!s) return 0;
        int n = textLength(hwnd);
        if (wp == VK_DELETE && !(style & ES_READONLY)) {
            if (s->selStart == s->selEnd && s->selEnd < n) ++s->selEnd;
            editReplace(hwnd, s, u"", true);
        } else if (wp == VK_LEFT || wp == VK_RIGHT || wp == VK_HOME || wp == VK_END) {
            int c = s->selEnd;
            c = wp == VK_LEFT ? std::max(0, c - 1) : wp == VK_RIGHT ? std::min(n, c + 1) : wp == VK_HOME ? 0 : n;
            s->selStart = s->selEnd = c;
            changed(hwnd);
        }
        return 0;
    }
    case WM_COPY:
    case WM_CUT: {
        if (!s || s->passwordChar) return 0;   // a password is never copied out
        std::u16string t = plat::win::windowText(hwnd);
        int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
        setClipboardText(t.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
        if (msg == WM_CUT && !(style & ES_READONLY)) editReplace(hwnd, s, u"", true);
        return 0;
    }
    case WM_PASTE: {
        if (!s || (style & ES_READONLY)) return 0;
        std::u16string t = clipboardText();
        if (!(style & ES_MULTILINE)) {
            auto nl = t.find_first_of(u"\r\n");
            if (nl != std::u16string::npos) t.resize(nl);
        }
        editReplace(hwnd, s, t, true);
        return 0;
    }
    case WM_CLEAR:
        if (s && !(style & ES_READONLY)) editReplace(hwnd, s, u"", true);
        return 0;
    case WM_SETFOCUS:
        notifyCommand(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notifyCommand(hwnd, EN_KILLFOCUS);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- Lists (combo box and list box)
int findEntry(const std::vector<ListEntry>& items, int start, std::u16string_view text, bool exact)
{
    int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    int first = (start < -1 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        const auto& t = items[static_cast<size_t>(i)].text;
        bool match = exact ? plat::equalsNoCase(t, text)
                           : (t.size() >= text.size() && plat::equalsNoCase(std::u16string_view(t).substr(0, text.size()), text));
        if (match) return i;
    }
    return -1;
}

int insertEntry(std::vector<ListEntry>& items, int& current, int index, std::u16string text, bool sorted)
{
    int n = static_cast<int>(items.size());
    int at;
    if (sorted) {
        at = n;
        for (int i = 0; i < n; ++i)
            if (plat::compareNoCase(items[static_cast<size_t>(i)].text, text) > 0) {
                at = i;
                break;
            }
    } else {
        at = (index < 0 || index > n) ? n : index;
    }
    items.insert(items.begin() + at, ListEntry{std::move(text), 0, false});
    if (current >= at) ++current;
    return at;
}

LRESULT deleteEntry(std::vector<ListEntry>& items, int& current, WPARAM wp)
{
    int i = static_cast<int>(wp);
    if (i < 0 || i >= static_cast<int>(items.size())) return CB_ERR;
    items.erase(items.begin() + i);
    if (current == i)
        current = -1;
    else if (current > i)
        --current;
    return static_cast<LRESULT>(items.size());
}

void comboSyncText(HWND hwnd, ComboState* s)
{
    if ((styleOf(hwnd) & 0x3) == CBS_DROPDOWNLIST || s->current >= 0)
        plat::win::setStoredText(hwnd, s->current >= 0 ? s->items[static_cast<size_t>(s->current)].text : u"");
}

LRESULT comboProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<ComboState>(hwnd);
    const DWORD style = styleOf(hwnd);
    const bool sorted = style & CBS_SORT;
    const bool editable = (style & 0x3) != CBS_DROPDOWNLIST;
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < static_cast<int>(s->items.size()); };
    switch (msg) {
    case WM_NCCREATE:
        attachState<ComboState>(hwnd);
        return TRUE;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        int at = insertEntry(s->items, s->current, msg == CB_INSERTSTRING ? static_cast<int>(wp) : -1, textArg(lp),
                             msg == CB_ADDSTRING && sorted);
        changed(hwnd);
        return at;
    }
    case CB_DELETESTRING: {
        int before = s->current;
        LRESULT r = deleteEntry(s->items, s->current, wp);
        if (r != CB_ERR) {
            if (before != s->current) comboSyncText(hwnd, s);
            changed(hwnd);
        }
        return r;
    }
    case CB_RESETCONTENT:
        s->items.clear();
        s->current = -1;
        plat::win::setStoredText(hwnd, u"");
        changed(hwnd);
        return CB_OKAY;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(s->items.size());
    case CB_GETCURSEL:
        return s->current;
    case CB_SETCURSEL:
        s->current = valid(wp) ? static_cast<int>(wp) : -1;
        if (s->current >= 0 || !editable) comboSyncText(hwnd, s);
        changed(hwnd);
        return s->current >= 0 ? s->current : CB_ERR;
    case CB_GETLBTEXT:
        return valid(wp) ? copyUnbounded(s->items[wp].text, lp) : CB_ERR;
    case CB_GETLBTEXTLEN:
        return valid(wp) ? static_cast<LRESULT>(s->items[wp].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
        return valid(wp) ? s->items[wp].data : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid(wp)) return CB_ERR;
        s->items[wp].data = lp;
        return CB_OKAY;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
        int i = findEntry(s->items, static_cast<int>(wp), textArg(lp), msg == CB_FINDSTRINGEXACT);
        return i >= 0 ? i : CB_ERR;
    }
    case CB_SELECTSTRING: {
        int i = findEntry(s->items, static_cast<int>(wp), textArg(lp), false);
        if (i < 0) return CB_ERR;
        s->current = i;
        comboSyncText(hwnd, s);
        changed(hwnd);
        return i;
    }
    case CB_SHOWDROPDOWN:
        if (s->dropped != (wp != 0)) {
            s->dropped = wp != 0;
            changed(hwnd);
            notifyCommand(hwnd, s->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped;
    case CB_LIMITTEXT:
        s->editLimit = static_cast<int>(wp);
        return TRUE;
    case CB_SETITEMHEIGHT:
        s->itemHeight = static_cast<int>(lp);
        return 0;
    case CB_GETITEMHEIGHT:
        return s->itemHeight;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
        return 0;
    case WM_SETTEXT:
        if (!editable) {
            int i = findEntry(s->items, -1, textArg(lp), true);
            if (i < 0) return CB_ERR;
            s->current = i;
            comboSyncText(hwnd, s);
            changed(hwnd);
            return TRUE;
        }
        plat::win::setStoredText(hwnd, textArg(lp));
        s->current = findEntry(s->items, -1, textArg(lp), true);
        changed(hwnd);
        return TRUE;
    case WM_CHAR: {
        char16_t ch = static_cast<char16_t>(wp);
        if (editable) {
            std::u16string t = plat::win::windowText(hwnd);
            if (ch == 8) {
                if (!t.empty()) t.pop_back();
            } else if (ch >= 0x20) {
                if (s->editLimit > 0 && static_cast<int>(t.size()) >= s->editLimit) return 0;
                t.push_back(ch);
            } else {
                return 0;
            }
            notifyCommand(hwnd, CBN_EDITUPDATE);
            plat::win::setStoredText(hwnd, t);
            s->current = -1;
            changed(hwnd);
            notifyCommand(hwnd, CBN_EDITCHANGE);
        } else if (ch >= 0x20) {
            int i = findEntry(s->items, s->current, std::u16string(1, ch), false);
            if (i >= 0 && i != s->current) detail::comboChoose(hwnd, i);
        }
        return 0;
    }
    case WM_SETFOCUS:
        notifyCommand(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (s->dropped) SendMessageW(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
        notifyCommand(hwnd, CBN_KILLFOCUS);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT listBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<ListBoxState>(hwnd);
    const DWORD style = styleOf(hwnd);
    const bool multi = style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < static_cast<int>(s->items.size()); };
    switch (msg) {
    case WM_NCCREATE:
        attachState<ListBoxState>(hwnd);
        return TRUE;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        int at = insertEntry(s->items, s->current, msg == LB_INSERTSTRING ? static_cast<int>(wp) : -1, textArg(lp),
                             msg == LB_ADDSTRING && (style & LBS_SORT));
        changed(hwnd);
        return at;
    }
    case LB_DELETESTRING: {
        LRESULT r = deleteEntry(s->items, s->current, wp);
        if (r != LB_ERR) changed(hwnd);
        return r;
    }
    case LB_RESETCONTENT:
        s->items.clear();
        s->current = -1;
        changed(hwnd);
        return 0;
    case LB_GETCOUNT:
        return static_cast<LRESULT>(s->items.size());
    case LB_GETCURSEL:
        return s->current;
    case LB_SETCURSEL:
        if (multi) return LB_ERR;
        s->current = valid(wp) ? static_cast<int>(wp) : -1;
        changed(hwnd);
        return s->current >= 0 ? s->current : LB_ERR;
    case LB_SETSEL:
        if (!multi) return LB_ERR;
        if (static_cast<int>(lp) == -1) {
            for (auto& e : s->items) e.selected = wp != 0;
        } else if (valid(static_cast<WPARAM>(lp))) {
            s->items[static_cast<size_t>(lp)].selected = wp != 0;
            s->current = static_cast<int>(lp);
        } else {
            return LB_ERR;
        }
        changed(hwnd);
        return 0;
    case LB_GETSEL:
        if (!valid(wp)) return LB_ERR;
        return multi ? s->items[wp].selected : static_cast<int>(wp) == s->current;
    case LB_GETSELCOUNT:
        if (!multi) return LB_ERR;
        return std::count_if(s->items.begin(), s->items.end(), [](const ListEntry& e) { return e.selected; });
    case LB_GETSELITEMS: {
        if (!multi) return LB_ERR;
        int n = 0;
        auto* out = reinterpret_cast<int*>(lp);
        for (size_t i = 0; i < s->items.size() && n < static_cast<int>(wp); ++i)
            if (s->items[i].selected) out[n++] = static_cast<int>(i);
        return n;
    }
    case LB_GETTEXT:
        return valid(wp) ? copyUnbounded(s->items[wp].text, lp) : LB_ERR;
    case LB_GETTEXTLEN:
        return valid(wp) ? static_cast<LRESULT>(s->items[wp].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return valid(wp) ? s->items[wp].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(wp)) return LB_ERR;
        s->items[wp].data = lp;
        return LB_OKAY;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        int i = findEntry(s->items, static_cast<int>(wp), textArg(lp), msg == LB_FINDSTRINGEXACT);
        return i >= 0 ? i : LB_ERR;
    }
    case LB_SELECTSTRING: {
        int i = findEntry(s->items, static_cast<int>(wp), textArg(lp), false);
        if (i < 0 || multi) return LB_ERR;
        s->current = i;
        changed(hwnd);
        return i;
    }
    case LB_GETTOPINDEX:
        return 0;
    case WM_SETFOCUS:
        if (style & LBS_NOTIFY) notifyCommand(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (style & LBS_NOTIFY) notifyCommand(hwnd, LBN_KILLFOCUS);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- List view
LRESULT listViewNotify(HWND hwnd, UINT code, int item, UINT newState, UINT oldState, UINT changedMask, LPARAM param,
                       int subItem = 0)
{
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changedMask;
    nm.lParam = param;
    return notifyParent(hwnd, &nm.hdr, code);
}

bool lvSetState(HWND hwnd, ListViewState* s, int i, UINT state, UINT mask)
{
    if (i < 0 || i >= static_cast<int>(s->items.size())) return false;
    UINT old = s->items[static_cast<size_t>(i)].state;
    UINT now = (old & ~mask) | (state & mask);
    if (now == old) return true;
    LPARAM param = s->items[static_cast<size_t>(i)].param;
    if (listViewNotify(hwnd, LVN_ITEMCHANGING, i, now, old, LVIF_STATE, param)) return false;
    if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (styleOf(hwnd) & LVS_SINGLESEL))
        for (int k = 0; k < static_cast<int>(s->items.size()); ++k)
            if (k != i && (s->items[static_cast<size_t>(k)].state & LVIS_SELECTED)) lvSetState(hwnd, s, k, 0, LVIS_SELECTED);
    if (i >= static_cast<int>(s->items.size())) return false;   // a handler deleted it
    s->items[static_cast<size_t>(i)].state = now;
    changed(hwnd);
    listViewNotify(hwnd, LVN_ITEMCHANGED, i, now, old, LVIF_STATE, param);
    return true;
}

void fillListItem(const ListViewItem& item, LVITEMW* out)
{
    int sub = out->iSubItem;
    if (out->mask & LVIF_TEXT)
        copyOut(sub >= 0 && sub < static_cast<int>(item.texts.size()) ? item.texts[static_cast<size_t>(sub)] : u"",
                static_cast<WPARAM>(std::max(out->cchTextMax, 0)), reinterpret_cast<LPARAM>(out->pszText));
    if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
    if (out->mask & LVIF_PARAM) out->lParam = item.param;
    if (out->mask & LVIF_IMAGE) out->iImage = item.image;
}

void setListText(ListViewItem& item, int sub, LPCWSTR text)
{
    if (sub < 0) return;
    if (item.texts.size() <= static_cast<size_t>(sub)) item.texts.resize(static_cast<size_t>(sub) + 1);
    item.texts[static_cast<size_t>(sub)] = (text && text != LPSTR_TEXTCALLBACKW) ? std::u16string(text) : u"";
}

// The order is left to the caller: inserting gives it a default, setting does not.
void applyColumn(ListViewColumn& col, const LVCOLUMNW* c)
{
    if (c->mask & LVCF_FMT) col.format = c->fmt;
    if (c->mask & LVCF_WIDTH) col.width = c->cx;
    if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
    if (c->mask & LVCF_SUBITEM) col.subItem = c->iSubItem;
    if (c->mask & LVCF_IMAGE) col.image = c->iImage;
}

void listViewPaint(HWND hwnd, ListViewState* s)
{
    customDrawPaint<NMLVCUSTOMDRAW>(hwnd, [&](HDC dc, const RECT& paint) {
        for (size_t i = 0; i < s->items.size(); ++i) {
            auto item = itemPrePaint<NMLVCUSTOMDRAW>(
                dc, RECT{0, static_cast<LONG>(i) * 16, paint.right, static_cast<LONG>(i + 1) * 16}, i,
                (s->items[i].state & LVIS_SELECTED) != 0, s->items[i].param);
            notifyParent(hwnd, &item.nmcd.hdr, NM_CUSTOMDRAW);
            if (i < s->items.size()) {
                s->items[i].textColor = item.clrText;
                s->items[i].backColor = item.clrTextBk;
            }
        }
    });
}

LRESULT listViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<ListViewState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    const int count = s ? static_cast<int>(s->items.size()) : 0;
    switch (msg) {
    case WM_NCCREATE:
        attachState<ListViewState>(hwnd);
        return TRUE;
    case LVM_INSERTCOLUMNW: {
        auto* c = reinterpret_cast<const LVCOLUMNW*>(lp);
        if (!c) return -1;
        int at = std::clamp(static_cast<int>(wp), 0, static_cast<int>(s->columns.size()));
        ListViewColumn col;
        col.subItem = at;
        applyColumn(col, c);
        col.order = (c->mask & LVCF_ORDER) ? c->iOrder : at;
        s->columns.insert(s->columns.begin() + at, col);
        changed(hwnd);
        return at;
    }
    case LVM_GETCOLUMNW: {
        auto* c = reinterpret_cast<LVCOLUMNW*>(lp);
        int i = static_cast<int>(wp);
        if (!c || i < 0 || i >= static_cast<int>(s->columns.size())) return FALSE;
        const auto& col = s->columns[static_cast<size_t>(i)];
        if (c->mask & LVCF_FMT) c->fmt = col.format;
        if (c->mask & LVCF_WIDTH) c->cx = col.width;
        if ((c->mask & LVCF_TEXT) && c->pszText)
            copyOut(col.text, static_cast<WPARAM>(std::max(c->cchTextMax, 0)), reinterpret_cast<LPARAM>(c->pszText));
        if (c->mask & LVCF_SUBITEM) c->iSubItem = col.subItem;
        if (c->mask & LVCF_IMAGE) c->iImage = col.image;
        if (c->mask & LVCF_ORDER) c->iOrder = col.order;
        return TRUE;
    }
    case LVM_SETCOLUMNW: {
        auto* c = reinterpret_cast<const LVCOLUMNW*>(lp);
        int i = static_cast<int>(wp);
        if (!c || i < 0 || i >= static_cast<int>(s->columns.size())) return FALSE;
        auto& col = s->columns[static_cast<size_t>(i)];
        applyColumn(col, c);
        if (c->mask & LVCF_ORDER) col.order = c->iOrder;
        changed(hwnd);
        return TRUE;
    }
    case LVM_DELETECOLUMN: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= static_cast<int>(s->columns.size())) return FALSE;
        s->columns.erase(s->columns.begin() + i);
        changed(hwnd);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
        int i = static_cast<int>(wp);
        return (i < 0 || i >= static_cast<int>(s->columns.size())) ? 0 : s->columns[static_cast<size_t>(i)].width;
    }
    case LVM_SETCOLUMNWIDTH: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= static_cast<int>(s->columns.size())) return FALSE;
        int w = static_cast<int>(lp);
        if (w < 0) w = 12 + 7 * static_cast<int>(s->columns[static_cast<size_t>(i)].text.size());
        s->columns[static_cast<size_t>(i)].width = w;
        changed(hwnd);
        return TRUE;
    }
    case LVM_INSERTITEMW: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        if (!it || it->iSubItem != 0) return -1;
        int at = std::clamp(it->iItem, 0, count);
        ListViewItem item;
        if (it->mask & LVIF_TEXT) setListText(item, 0, it->pszText);
        if (it->mask & LVIF_PARAM) item.param = it->lParam;
        if (it->mask & LVIF_IMAGE) item.image = it->iImage;
        if (it->mask & LVIF_STATE) item.state = it->state & it->stateMask;
        if ((s->extendedStyle & LVS_EX_CHECKBOXES) && !(item.state & LVIS_STATEIMAGEMASK))
            item.state |= INDEXTOSTATEIMAGEMASK(1);
        s->items.insert(s->items.begin() + at, item);
        changed(hwnd);
        listViewNotify(hwnd, LVN_INSERTITEM, at, 0, 0, 0, item.param);
        return at;
    }
    case LVM_SETITEMW: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        if (!it || it->iItem < 0 || it->iItem >= count) return FALSE;
        auto& item = s->items[static_cast<size_t>(it->iItem)];
        if (it->mask & LVIF_TEXT) setListText(item, it->iSubItem, it->pszText);
        if (it->mask & LVIF_PARAM) item.param = it->lParam;
        if (it->mask & LVIF_IMAGE) item.image = it->iImage;
        changed(hwnd);
        if (it->mask & LVIF_STATE) lvSetState(hwnd, s, it->iItem, it->state, it->stateMask);
        return TRUE;
    }
    case LVM_GETITEMW: {
        auto* it = reinterpret_cast<LVITEMW*>(lp);
        if (!it || it->iItem < 0 || it->iItem >= count) return FALSE;
        fillListItem(s->items[static_cast<size_t>(it->iItem)], it);
        return TRUE;
    }
    case LVM_SETITEMTEXTW: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        int i = static_cast<int>(wp);
        if (!it || i < 0 || i >= count) return FALSE;
        setListText(s->items[static_cast<size_t>(i)], it->iSubItem, it->pszText);
        changed(hwnd);
        return TRUE;
    }
    case LVM_GETITEMTEXTW: {
        auto* it = reinterpret_cast<LVITEMW*>(lp);
        int i = static_cast<int>(wp);
        if (!it || i < 0 || i >= count) return 0;
        const auto& texts = s->items[static_cast<size_t>(i)].texts;
        int sub = it->iSubItem;
        return copyOut(sub >= 0 && sub < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(sub)] : u"",
                       static_cast<WPARAM>(std::max(it->cchTextMax, 0)), reinterpret_cast<LPARAM>(it->pszText));
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        if (!it) return FALSE;
        int i = static_cast<int>(static_cast<INT_PTR>(wp));
        if (i == -1) {
            for (int k = 0; k < count; ++k) lvSetState(hwnd, s, k, it->state, it->stateMask);
            return TRUE;
        }
        return lvSetState(hwnd, s, i, it->state, it->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE: {
        int i = static_cast<int>(wp);
        return (i < 0 || i >= count) ? 0 : (s->items[static_cast<size_t>(i)].state & static_cast<UINT>(lp));
    }
    case LVM_DELETEITEM: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= count) return FALSE;
        listViewNotify(hwnd, LVN_DELETEITEM, i, 0, 0, 0, s->items[static_cast<size_t>(i)].param);
        if (i < static_cast<int>(s->items.size())) s->items.erase(s->items.begin() + i);
        changed(hwnd);
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        if (!listViewNotify(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0))
            for (int k = 0; k < static_cast<int>(s->items.size()); ++k)
                listViewNotify(hwnd, LVN_DELETEITEM, k, 0, 0, 0, s->items[static_cast<size_t>(k)].param);
        s->items.clear();
        changed(hwnd);
        return TRUE;
    }
    case LVM_GETITEMCOUNT:
        return count;
    case LVM_SETITEMCOUNT:
        s->items.reserve(static_cast<size_t>(wp));
        return TRUE;
    case LVM_GETNEXTITEM: {
        UINT flags = static_cast<UINT>(lp);
        for (int k = static_cast<int>(static_cast<INT_PTR>(wp)) + 1; k < count; ++k) {
            UINT st = s->items[static_cast<size_t>(k)].state;
            if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
            if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
            return k;
        }
        return -1;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s->items.begin(), s->items.end(), [](const ListViewItem& i) { return i.state & LVIS_SELECTED; });
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = s->extendedStyle;
        DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
        s->extendedStyle = (old & ~mask) | (static_cast<DWORD>(lp) & mask);
        if ((s->extendedStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
            for (auto& i : s->items)
                if (!(i.state & LVIS_STATEIMAGEMASK)) i.state |= INDEXTOSTATEIMAGEMASK(1);
        changed(hwnd);
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(s->extendedStyle);
    case LVM_FINDITEMW: {
        auto* f = reinterpret_cast<const LVFINDINFOW*>(lp);
        if (!f) return -1;
        for (int k = static_cast<int>(static_cast<INT_PTR>(wp)) + 1; k < count; ++k) {
            const auto& item = s->items[static_cast<size_t>(k)];
            if ((f->flags & LVFI_PARAM) && item.param == f->lParam) return k;
            if ((f->flags & LVFI_STRING) && f->psz && !item.texts.empty() && plat::equalsNoCase(item.texts[0], f->psz))
                return k;
        }
        return -1;
    }
    case LVM_SORTITEMS: {
        auto cmp = reinterpret_cast<PFNLVCOMPARE>(lp);
        if (!cmp) return FALSE;
        std::stable_sort(s->items.begin(), s->items.end(), [&](const ListViewItem& a, const ListViewItem& b) {
            return cmp(a.param, b.param, static_cast<LPARAM>(wp)) < 0;
        });
        changed(hwnd);
        return TRUE;
    }
    case LVM_SETBKCOLOR:
        s->backColor = static_cast<COLORREF>(lp);
        changed(hwnd);
        return TRUE;
    case LVM_SETTEXTCOLOR:
        s->textColor = static_cast<COLORREF>(lp);
        changed(hwnd);
        return TRUE;
    case LVM_SETTEXTBKCOLOR:
    case LVM_ENSUREVISIBLE:
        return TRUE;
    case LVM_REDRAWITEMS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_SETIMAGELIST:
        return 0;
    case WM_PAINT:
        listViewPaint(hwnd, s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return notifyFocus(hwnd, msg);
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- Tree view
HTREEITEM asItem(std::uintptr_t v) { return reinterpret_cast<HTREEITEM>(v); }

void fillTreeItem(const TreeNode& n, TVITEMW* out)
{
    if ((out->mask & TVIF_TEXT) && out->pszText)
        copyOut(n.text, static_cast<WPARAM>(std::max(out->cchTextMax, 0)), reinterpret_cast<LPARAM>(out->pszText));
    if (out->mask & TVIF_PARAM) out->lParam = n.param;
    if (out->mask & TVIF_STATE) out->state = n.state & (out->stateMask ? out->stateMask : 0xFFFFFFFFu);
    if (out->mask & TVIF_IMAGE) out->iImage = n.image;
    if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = n.selectedImage;
    if (out->mask & TVIF_CHILDREN) out->cChildren = n.childrenFlag ? n.childrenFlag : (n.children.empty() ? 0 : 1);
}

void applyTreeItem(TreeNode& n, const TVITEMW& in)
{
    if ((in.mask & TVIF_TEXT) && in.pszText && in.pszText != LPSTR_TEXTCALLBACKW) n.text = in.pszText;
    if (in.mask & TVIF_PARAM) n.param = in.lParam;
    if (in.mask & TVIF_STATE) n.state = (n.state & ~in.stateMask) | (in.state & in.stateMask);
    if (in.mask & TVIF_IMAGE) n.image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE) n.selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_CHILDREN) n.childrenFlag = in.cChildren;
}

std::vector<HTREEITEM>& siblingsOf(TreeViewState* s, HTREEITEM parent)
{
    if (parent) {
        if (TreeNode* p = s->node(parent)) return p->children;
    }
    return s->roots;
}

// The items a person could see, top to bottom (parents expanded).
void visibleItems(const TreeViewState* s, const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& out)
{
    for (HTREEITEM h : level) {
        out.push_back(h);
        const TreeNode* n = s->node(h);
        if (n && (n->state & TVIS_EXPANDED)) visibleItems(s, n->children, out);
    }
}

int levelOf(const TreeViewState* s, HTREEITEM h)
{
    int level = 0;
    for (const TreeNode* n = s->node(h); n && n->parent; n = s->node(n->parent)) ++level;
    return level;
}

void treeDelete(HWND hwnd, TreeViewState* s, HTREEITEM h)
{
    TreeNode* n = s->node(h);
    if (!n) return;
    std::vector<HTREEITEM> kids = n->children;
    for (HTREEITEM k : kids) treeDelete(hwnd, s, k);
    n = s->node(h);
    if (!n) return;
    NMTREEVIEW nm{};
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = h;
    nm.itemOld.lParam = n->param;
    auto& sib = siblingsOf(s, n->parent);
    sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
    if (s->selected == h) s->selected = nullptr;
    s->nodes.erase(std::remove_if(s->nodes.begin(), s->nodes.end(), [&](const TreeNode& x) { return x.handle == h; }),
                   s->nodes.end());
    notifyParent(hwnd, &nm.hdr, TVN_DELETEITEMW);
}

void treePaint(HWND hwnd, TreeViewState* s)
{
    customDrawPaint<NMTVCUSTOMDRAW>(hwnd, [&](HDC dc, const RECT& paint) {
        std::vector<HTREEITEM> shown;
        visibleItems(s, s->roots, shown);
        LONG y = 0;
        for (HTREEITEM h : shown) {
            TreeNode* n = s->node(h);
            if (!n) continue;
            auto item = itemPrePaint<NMTVCUSTOMDRAW>(dc, RECT{0, y, paint.right, y + s->itemHeight},
                                                     reinterpret_cast<DWORD_PTR>(h), (n->state & TVIS_SELECTED) != 0,
                                                     n->param);
            item.iLevel = levelOf(s, h);
            notifyParent(hwnd, &item.nmcd.hdr, NM_CUSTOMDRAW);
            if ((n = s->node(h))) {
                n->textColor = item.clrText;
                n->backColor = item.clrTextBk;
            }
            y += s->itemHeight;
        }
    });
}

LRESULT treeViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<TreeViewState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        attachState<TreeViewState>(hwnd);
        return TRUE;
    case TVM_INSERTITEMW: {
        auto* ins = reinterpret_cast<const TVINSERTSTRUCTW*>(lp);
        if (!ins) return 0;
        HTREEITEM parent = (ins->hParent == TVI_ROOT) ? nullptr : ins->hParent;
        if (parent && !s->node(parent)) return 0;
        TreeNode n;
        n.handle = asItem(s->nextHandle++);
        n.parent = parent;
        applyTreeItem(n, ins->item);
        n.state &= ~TVIS_SELECTED;
        auto& sib = siblingsOf(s, parent);
        auto at = sib.end();
        if (ins->hInsertAfter == TVI_FIRST) {
            at = sib.begin();
        } else if (ins->hInsertAfter == TVI_SORT) {
            at = std::find_if(sib.begin(), sib.end(), [&](HTREEITEM h) {
                const TreeNode* o = s->node(h);
                return o && plat::compareNoCase(o->text, n.text) > 0;
            });
        } else if (ins->hInsertAfter != TVI_LAST && ins->hInsertAfter) {
            auto it = std::find(sib.begin(), sib.end(), ins->hInsertAfter);
            if (it != sib.end()) at = it + 1;
        }
        HTREEITEM h = n.handle;
        sib.insert(at, h);
        s->nodes.push_back(std::move(n));
        changed(hwnd);
        return reinterpret_cast<LRESULT>(h);
    }
    case TVM_DELETEITEM: {
        auto h = reinterpret_cast<HTREEITEM>(lp);
        if (!h || h == TVI_ROOT) {
            std::vector<HTREEITEM> roots = s->roots;
            for (HTREEITEM r : roots) treeDelete(hwnd, s, r);
        } else {
            if (!s->node(h)) return FALSE;
            treeDelete(hwnd, s, h);
        }
        changed(hwnd);
        return TRUE;
    }
    case TVM_EXPAND: {
        TreeNode* n = s->node(reinterpret_cast<HTREEITEM>(lp));
        if (!n) return FALSE;
        UINT code = static_cast<UINT>(wp) & 0x3;
        bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !(n->state & TVIS_EXPANDED));
        UINT before = n->state;
        n->state = expand ? (n->state | TVIS_EXPANDED) : (n->state & ~TVIS_EXPANDED);
        if (before != n->state) changed(hwnd);
        return TRUE;
    }
    case TVM_GETNEXTITEM: {
        auto h = reinterpret_cast<HTREEITEM>(lp);
        const TreeNode* n = s->node(h);
        auto result = [](HTREEITEM x) { return reinterpret_cast<LRESULT>(x); };
        switch (static_cast<UINT>(wp)) {
        case TVGN_ROOT:
        case TVGN_FIRSTVISIBLE:
            return s->roots.empty() ? 0 : result(s->roots.front());
        case TVGN_CARET:
            return result(s->selected);
        case TVGN_PARENT:
            return n ? result(n->parent) : 0;
        case TVGN_CHILD:
            if (!h || h == TVI_ROOT) return s->roots.empty() ? 0 : result(s->roots.front());
            return (n && !n->children.empty()) ? result(n->children.front()) : 0;
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
            if (!n) return 0;
            auto& sib = siblingsOf(s, n->parent);
            auto it = std::find(sib.begin(), sib.end(), h);
            if (it == sib.end()) return 0;
            if (static_cast<UINT>(wp) == TVGN_NEXT) return (it + 1) == sib.end() ? 0 : result(*(it + 1));
            return it == sib.begin() ? 0 : result(*(it - 1));
        }
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE: {
            std::vector<HTREEITEM> shown;
            visibleItems(s, s->roots, shown);
            auto it = std::find(shown.begin(), shown.end(), h);
            if (it == shown.end()) return 0;
            if (static_cast<UINT>(wp) == TVGN_NEXTVISIBLE) return (it + 1) == shown.end() ? 0 : result(*(it + 1));
            return it == shown.begin() ? 0 : result(*(it - 1));
        }
        default:
            return 0;
        }
    }
    case TVM_SELECTITEM:
        if (static_cast<UINT>(wp) == TVGN_CARET) return detail::treeSelect(hwnd, reinterpret_cast<HTREEITEM>(lp), TVC_UNKNOWN);
        return TRUE;
    case TVM_GETITEMW: {
        auto* it = reinterpret_cast<TVITEMW*>(lp);
        const TreeNode* n = it ? s->node(it->hItem) : nullptr;
        if (!n) return FALSE;
        fillTreeItem(*n, it);
        return TRUE;
    }
    case TVM_SETITEMW: {
        auto* it = reinterpret_cast<const TVITEMW*>(lp);
        TreeNode* n = it ? s->node(it->hItem) : nullptr;
        if (!n) return FALSE;
        applyTreeItem(*n, *it);
        changed(hwnd);
        return TRUE;
    }
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(s->nodes.size());
    case TVM_GETITEMSTATE: {
        const TreeNode* n = s->node(reinterpret_cast<HTREEITEM>(wp));
        return n ? (n->state & static_cast<UINT>(lp)) : 0;
    }
    case TVM_GETINDENT:
        return s->indent;
    case TVM_SETINDENT:
        s->indent = static_cast<int>(wp);
        changed(hwnd);
        return 0;
    case TVM_GETITEMHEIGHT:
        return s->itemHeight;
    case TVM_SETITEMHEIGHT: {
        int old = s->itemHeight;
        s->itemHeight = static_cast<int>(static_cast<INT_PTR>(wp)) > 0 ? static_cast<int>(wp) : 16;
        changed(hwnd);
        return old;
    }
    case TVM_SETBKCOLOR: {
        COLORREF old = s->backColor;
        s->backColor = static_cast<COLORREF>(lp);
        changed(hwnd);
        return static_cast<LRESULT>(old == CLR_DEFAULT ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_SETTEXTCOLOR: {
        COLORREF old = s->textColor;
        s->textColor = static_cast<COLORREF>(lp);
        changed(hwnd);
        return static_cast<LRESULT>(old == CLR_DEFAULT ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_ENSUREVISIBLE: {
        TreeNode* n = s->node(reinterpret_cast<HTREEITEM>(lp));
        if (!n) return FALSE;
        for (TreeNode* p = s->node(n->parent); p; p = s->node(p->parent)) p->state |= TVIS_EXPANDED;
        changed(hwnd);
        return TRUE;
    }
    case TVM_GETITEMRECT: {
        auto* rc = reinterpret_cast<RECT*>(lp);
        if (!rc) return FALSE;
        HTREEITEM h;
        std::memcpy(&h, rc, sizeof h);
        std::vector<HTREEITEM> shown;
        visibleItems(s, s->roots, shown);
        auto it = std::find(shown.begin(), shown.end(), h);
        if (it == shown.end()) return FALSE;
        LONG row = static_cast<LONG>(it - shown.begin());
        RECT client;
        GetClientRect(hwnd, &client);
        LONG left = 0, right = client.right;
        if (wp) {
            const TreeNode* n = s->node(h);
            left = (levelOf(s, h) + ((styleOf(hwnd) & TVS_LINESATROOT) ? 1 : 0)) * s->indent;
            right = left + 7 * static_cast<LONG>(n ? n->text.size() : 0) + 4;
        }
        *rc = RECT{left, row * s->itemHeight, right, (row + 1) * s->itemHeight};
        return TRUE;
    }
    case TVM_SETIMAGELIST:
    case TVM_SETEXTENDEDSTYLE:
        return 0;
    case WM_PAINT:
        treePaint(hwnd, s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return notifyFocus(hwnd, msg);
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- IP address
void ipSyncText(HWND hwnd, const IpAddressState* s)
{
    std::u16string t;
    for (int i = 0; i < 4; ++i) {
        if (i) t += u'.';
        if (!s->blank[i]) t += plat::toUtf16(std::to_string(s->value[i]));
    }
    plat::win::setStoredText(hwnd, t);
    changed(hwnd);
}

LRESULT ipProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<IpAddressState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        attachState<IpAddressState>(hwnd);
        plat::win::setStoredText(hwnd, u"...");
        return TRUE;
    case WM_CREATE:
        ipSyncText(hwnd, s);
        return 0;
    case IPM_CLEARADDRESS:
        for (int i = 0; i < 4; ++i) s->blank[i] = true;
        ipSyncText(hwnd, s);
        return 0;
    case IPM_SETADDRESS: {
        DWORD a = static_cast<DWORD>(lp);
        for (int i = 0; i < 4; ++i) {
            s->value[i] = static_cast<int>((a >> (24 - 8 * i)) & 0xFF);
            s->blank[i] = false;
        }
        ipSyncText(hwnd, s);
        return TRUE;
    }
    case IPM_GETADDRESS: {
        DWORD a = 0;
        int filled = 0;
        for (int i = 0; i < 4; ++i) {
            if (!s->blank[i]) {
                a |= static_cast<DWORD>(s->value[i] & 0xFF) << (24 - 8 * i);
                ++filled;
            }
        }
        if (lp) *reinterpret_cast<DWORD*>(lp) = a;
        return filled;
    }
    case IPM_SETRANGE: {
        int f = static_cast<int>(wp);
        if (f < 0 || f > 3) return FALSE;
        s->low[f] = static_cast<BYTE>(lp & 0xFF);
        s->high[f] = static_cast<BYTE>((lp >> 8) & 0xFF);
        return TRUE;
    }
    case IPM_SETFOCUS:
        SetFocus(hwnd);
        return 0;
    case IPM_ISBLANK:
        return s->blank[0] && s->blank[1] && s->blank[2] && s->blank[3];
    case WM_SETTEXT: {
        std::u16string t = textArg(lp);
        size_t start = 0;
        for (int i = 0; i < 4; ++i) {
            size_t dot = t.find(u'.', start);
            std::u16string part = t.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start);
            s->blank[i] = part.empty();
            s->value[i] = part.empty() ? 0 : std::clamp(plat::wtoi(part.c_str()), 0, 255);
            start = dot == std::u16string::npos ? t.size() : dot + 1;
        }
        ipSyncText(hwnd, s);
        return TRUE;
    }
    case WM_SETFOCUS:
        notifyCommand(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notifyCommand(hwnd, EN_KILLFOCUS);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- Progress bar and slider
LRESULT progressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<RangeState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    auto setPos = [&](int p) {
        int old = s->pos;
        s->pos = std::clamp(p, std::min(s->low, s->high), std::max(s->low, s->high));
        if (old != s->pos) changed(hwnd);
        return old;
    };
    switch (msg) {
    case WM_NCCREATE:
        attachState<RangeState>(hwnd);
        return TRUE;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(static_cast<WORD>(s->low), static_cast<WORD>(s->high));
        if (msg == PBM_SETRANGE) {
            s->low = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp)));
            s->high = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp)));
        } else {
            s->low = static_cast<int>(wp);
            s->high = static_cast<int>(lp);
        }
        setPos(s->pos);
        changed(hwnd);
        return old;
    }
    case PBM_GETRANGE:
        if (lp) *reinterpret_cast<PBRANGE*>(lp) = PBRANGE{s->low, s->high};
        return wp ? s->low : s->high;
    case PBM_SETPOS:
        return setPos(static_cast<int>(wp));
    case PBM_GETPOS:
        return s->pos;
    case PBM_DELTAPOS:
        return setPos(s->pos + static_cast<int>(wp));
    case PBM_SETSTEP: {
        int old = s->step;
        s->step = static_cast<int>(wp);
        return old;
    }
    case PBM_STEPIT: {
        int old = s->pos;
        int next = s->pos + s->step;
        // Past the end the bar starts over from the beginning.
        if (next > s->high) next = s->low + (next - s->high);
        setPos(next);
        return old;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT sliderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<RangeState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    auto clampPos = [&] {
        int old = s->pos;
        s->pos = std::clamp(s->pos, s->low, std::max(s->low, s->high));
        if (old != s->pos) changed(hwnd);
    };
    switch (msg) {
    case WM_NCCREATE:
        attachState<RangeState>(hwnd);
        stateAs<RangeState>(hwnd)->step = 20;   // page size: a fifth of the default range
        return TRUE;
    case TBM_GETPOS:
        return s->pos;
    case TBM_SETPOS:
        s->pos = static_cast<int>(lp);
        clampPos();
        changed(hwnd);
        return 0;
    case TBM_SETRANGE:
        s->low = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp)));
        s->high = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp)));
        clampPos();
        changed(hwnd);
        return 0;
    case TBM_SETRANGEMIN:
        s->low = static_cast<int>(lp);
        clampPos();
        changed(hwnd);
        return 0;
    case TBM_SETRANGEMAX:
        s->high = static_cast<int>(lp);
        clampPos();
        changed(hwnd);
        return 0;
    case TBM_GETRANGEMIN:
        return s->low;
    case TBM_GETRANGEMAX:
        return s->high;
    case TBM_SETPAGESIZE: {
        int old = s->step;
        s->step = static_cast<int>(lp);
        return old;
    }
    case TBM_GETPAGESIZE:
        return s->step;
    case TBM_SETLINESIZE: {
        int old = s->line;
        s->line = static_cast<int>(lp);
        return old;
    }
    case TBM_GETLINESIZE:
        return s->line;
    case TBM_SETTICFREQ:
        s->ticFrequency = static_cast<int>(wp);
        changed(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- Up-down
void upDownShow(HWND hwnd, UpDownState* s)
{
    if (s->buddy && (styleOf(hwnd) & UDS_SETBUDDYINT))
        SetWindowTextW(s->buddy, plat::toUtf16(std::to_string(s->pos)).c_str());
}

int upDownClamp(const UpDownState* s, int p) { return std::clamp(p, std::min(s->low, s->high), std::max(s->low, s->high)); }

// The buddy's text is the position when the buddy shows it; a text that is no number in range is
// an error and leaves the position.
bool upDownRead(HWND hwnd, UpDownState* s)
{
    if (!s->buddy || !(styleOf(hwnd) & UDS_SETBUDDYINT)) return true;
    std::u16string t = plat::win::windowText(s->buddy);
    t.erase(std::remove(t.begin(), t.end(), u','), t.end());
    char16_t* end = nullptr;
    long v = plat::wcstol16(t.c_str(), &end, 10);
    if (t.empty() || !end || *end != 0 || upDownClamp(s, static_cast<int>(v)) != v) return false;
    s->pos = static_cast<int>(v);
    return true;
}

LRESULT upDownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<UpDownState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        attachState<UpDownState>(hwnd);
        return TRUE;
    case WM_CREATE:
        if (styleOf(hwnd) & UDS_AUTOBUDDY) {
            s->buddy = GetWindow(hwnd, GW_HWNDPREV);
            upDownShow(hwnd, s);
        }
        return 0;
    case UDM_SETRANGE:
        s->high = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp)));
        s->low = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp)));
        s->pos = upDownClamp(s, s->pos);
        changed(hwnd);
        return 0;
    case UDM_SETRANGE32:
        s->low = static_cast<int>(wp);
        s->high = static_cast<int>(lp);
        s->pos = upDownClamp(s, s->pos);
        changed(hwnd);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(s->high), static_cast<WORD>(s->low));
    case UDM_GETRANGE32:
        if (wp) *reinterpret_cast<int*>(wp) = s->low;
        if (lp) *reinterpret_cast<int*>(lp) = s->high;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = s->pos;
        int p = msg == UDM_SETPOS ? static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp))) : static_cast<int>(lp);
        s->pos = upDownClamp(s, p);
        upDownShow(hwnd, s);
        changed(hwnd);
        return old;
    }
    case UDM_GETPOS: {
        bool ok = upDownRead(hwnd, s);
        return MAKELONG(static_cast<WORD>(s->pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
        bool ok = upDownRead(hwnd, s);
        if (lp) *reinterpret_cast<BOOL*>(lp) = ok ? FALSE : TRUE;
        return s->pos;
    }
    case UDM_SETBUDDY: {
        HWND old = s->buddy;
        s->buddy = reinterpret_cast<HWND>(wp);
        upDownShow(hwnd, s);
        changed(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(s->buddy);
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- Tab control
LRESULT tabProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<TabState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    int count = s ? static_cast<int>(s->items.size()) : 0;
    int i = static_cast<int>(wp);
    switch (msg) {
    case WM_NCCREATE:
        attachState<TabState>(hwnd);
        return TRUE;
    case TCM_INSERTITEMW: {
        auto* it = reinterpret_cast<const TCITEMW*>(lp);
        if (!it) return -1;
        TabEntry e;
        if ((it->mask & TCIF_TEXT) && it->pszText) e.text = it->pszText;
        if (it->mask & TCIF_PARAM) e.param = it->lParam;
        if (it->mask & TCIF_IMAGE) e.image = it->iImage;
        int at = std::clamp(i, 0, count);
        s->items.insert(s->items.begin() + at, e);
        if (s->current < 0)
            s->current = 0;
        else if (s->current >= at && count > 0)
            ++s->current;
        changed(hwnd);
        return at;
    }
    case TCM_GETITEMW: {
        auto* it = reinterpret_cast<TCITEMW*>(lp);
        if (!it || i < 0 || i >= count) return FALSE;
        const auto& e = s->items[static_cast<size_t>(i)];
        if ((it->mask & TCIF_TEXT) && it->pszText)
            copyOut(e.text, static_cast<WPARAM>(std::max(it->cchTextMax, 0)), reinterpret_cast<LPARAM>(it->pszText));
        if (it->mask & TCIF_PARAM) it->lParam = e.param;
        if (it->mask & TCIF_IMAGE) it->iImage = e.image;
        return TRUE;
    }
    case TCM_SETITEMW: {
        auto* it = reinterpret_cast<const TCITEMW*>(lp);
        if (!it || i < 0 || i >= count) return FALSE;
        auto& e = s->items[static_cast<size_t>(i)];
        if ((it->mask & TCIF_TEXT) && it->pszText) e.text = it->pszText;
        if (it->mask & TCIF_PARAM) e.param = it->lParam;
        if (it->mask & TCIF_IMAGE) e.image = it->iImage;
        changed(hwnd);
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (i < 0 || i >= count) return FALSE;
        s->items.erase(s->items.begin() + i);
        if (s->current == i)
            s->current = s->items.empty() ? -1 : 0;
        else if (s->current > i)
            --s->current;
        changed(hwnd);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->items.clear();
        s->current = -1;
        changed(hwnd);
        return TRUE;
    case TCM_GETITEMCOUNT:
        return count;
    case TCM_GETCURSEL:
        return s->current;
    case TCM_SETCURSEL: {
        if (i < 0 || i >= count) return -1;
        int old = s->current;
        s->current = i;
        changed(hwnd);
        return old;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- Date picker
void dateSyncText(HWND hwnd, const DateTimeState* s)
{
    char buf[32] = "";
    if (!s->none) {
        if ((styleOf(hwnd) & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
            std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", s->time.wHour, s->time.wMinute, s->time.wSecond);
        else
            std::snprintf(buf, sizeof buf, "%04u/%02u/%02u", s->time.wYear, s->time.wMonth, s->time.wDay);
    }
    plat::win::setStoredText(hwnd, plat::toUtf16(buf));
    changed(hwnd);
}

LRESULT dateProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<DateTimeState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE: {
        attachState<DateTimeState>(hwnd);
        auto* st = stateAs<DateTimeState>(hwnd);
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        st->time = SYSTEMTIME{static_cast<WORD>(tm.tm_year + 1900), static_cast<WORD>(tm.tm_mon + 1),
                              static_cast<WORD>(tm.tm_wday), static_cast<WORD>(tm.tm_mday), static_cast<WORD>(tm.tm_hour),
                              static_cast<WORD>(tm.tm_min), static_cast<WORD>(tm.tm_sec), 0};
        return TRUE;
    }
    case WM_CREATE:
        dateSyncText(hwnd, s);
        return 0;
    case DTM_GETSYSTEMTIME:
        if (s->none) return GDT_NONE;
        if (lp) *reinterpret_cast<SYSTEMTIME*>(lp) = s->time;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME:
        if (static_cast<LRESULT>(wp) == GDT_NONE) {
            if (!(styleOf(hwnd) & DTS_SHOWNONE)) return FALSE;
            s->none = true;
        } else {
            if (!lp) return FALSE;
            s->time = *reinterpret_cast<const SYSTEMTIME*>(lp);
            s->none = false;
        }
        dateSyncText(hwnd, s);
        return TRUE;
    case DTM_SETRANGE: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lp);
        s->hasMin = (wp & GDTR_MIN) && st;
        s->hasMax = (wp & GDTR_MAX) && st;
        if (s->hasMin) s->min = st[0];
        if (s->hasMax) s->max = st[1];
        return TRUE;
    }
    case DTM_GETRANGE: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
        if (st) {
            if (s->hasMin) st[0] = s->min;
            if (s->hasMax) st[1] = s->max;
        }
        return (s->hasMin ? GDTR_MIN : 0) | (s->hasMax ? GDTR_MAX : 0);
    }
    case DTM_SETFORMATW:
        s->format = textArg(lp);
        changed(hwnd);
        return TRUE;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- Animation
LRESULT animateProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<AnimationState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        attachState<AnimationState>(hwnd);
        return TRUE;
    case ACM_OPENW:
        if (s->playing) SendMessageW(hwnd, ACM_STOP, 0, 0);
        s->module = reinterpret_cast<HINSTANCE>(wp);
        if (lp == 0) {
            s->open = false;
            s->resource = 0;
            s->file.clear();
        } else if (static_cast<std::uintptr_t>(lp) < 0x10000) {
            s->open = true;
            s->resource = static_cast<std::uintptr_t>(lp);
        } else {
            s->open = true;
            s->resource = 0;
            s->file = textArg(lp);
        }
        changed(hwnd);
        if (s->open && (styleOf(hwnd) & ACS_AUTOPLAY)) SendMessageW(hwnd, ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF));
        return TRUE;
    case ACM_PLAY:
        if (!s->open) return FALSE;
        s->playing = true;
        s->repeat = static_cast<int>(static_cast<INT_PTR>(wp));
        changed(hwnd);
        notifyCommand(hwnd, ACN_START);
        return TRUE;
    case ACM_STOP:
        if (s->playing) {
            s->playing = false;
            changed(hwnd);
            notifyCommand(hwnd, ACN_STOP);
        }
        return TRUE;
    case ACM_ISPLAYING:
        return s->playing;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

struct ClassEntry {
    const char16_t* name;
    WNDPROC proc;
};
const ClassEntry kClasses[] = {
    {WC_BUTTONW, buttonProc},         {WC_STATICW, staticProc},       {WC_EDITW, editProc},
    {WC_COMBOBOXW, comboProc},        {WC_LISTBOXW, listBoxProc},     {WC_LISTVIEWW, listViewProc},
    {WC_TREEVIEWW, treeViewProc},     {WC_IPADDRESSW, ipProc},        {PROGRESS_CLASSW, progressProc},
    {TRACKBAR_CLASSW, sliderProc},    {UPDOWN_CLASSW, upDownProc},    {WC_TABCONTROLW, tabProc},
    {DATETIMEPICK_CLASSW, dateProc},  {ANIMATE_CLASSW, animateProc},
};

template <typename T>
T* typed(HWND hwnd, std::initializer_list<const char16_t*> classes)
{
    std::u16string cls = plat::win::className(hwnd);
    for (const char16_t* c : classes)
        if (plat::equalsNoCase(cls, c)) return stateAs<T>(hwnd);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- The person's actions
namespace detail {

bool comboChoose(HWND hwnd, int index)
{
    auto* s = comboState(hwnd);
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return false;
    SetFocus(hwnd);
    SendMessageW(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
    s = comboState(hwnd);
    if (!s) return false;
    bool moved = s->current != index;
    s->current = index;
    comboSyncText(hwnd, s);
    changed(hwnd);
    if (moved) notifyCommand(hwnd, CBN_SELCHANGE);
    if (IsWindow(hwnd)) notifyCommand(hwnd, CBN_SELENDOK);
    if (IsWindow(hwnd)) SendMessageW(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
    return true;
}

bool listBoxChoose(HWND hwnd, int index)
{
    auto* s = listBoxState(hwnd);
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return false;
    SetFocus(hwnd);
    DWORD style = styleOf(hwnd);
    if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        auto& e = s->items[static_cast<size_t>(index)];
        e.selected = (style & LBS_MULTIPLESEL) ? !e.selected : true;
        if (style & LBS_EXTENDEDSEL)
            for (size_t i = 0; i < s->items.size(); ++i) s->items[i].selected = static_cast<int>(i) == index;
        s->current = index;
    } else if (s->current == index) {
        return true;
    } else {
        s->current = index;
    }
    changed(hwnd);
    if (style & LBS_NOTIFY) notifyCommand(hwnd, LBN_SELCHANGE);
    return true;
}

bool listViewSetState(HWND hwnd, int item, UINT state, UINT mask)
{
    auto* s = listViewState(hwnd);
    return s && lvSetState(hwnd, s, item, state, mask);
}

bool treeSelect(HWND hwnd, HTREEITEM item, UINT action)
{
    auto* s = treeViewState(hwnd);
    if (!s) return false;
    if (item && !s->node(item)) return false;
    if (item == s->selected) return true;
    NMTREEVIEW nm{};
    nm.action = action;
    nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    if (const TreeNode* o = s->node(s->selected)) {
        nm.itemOld.hItem = o->handle;
        nm.itemOld.state = o->state;
        nm.itemOld.lParam = o->param;
    }
    if (const TreeNode* n = s->node(item)) {
        nm.itemNew.hItem = n->handle;
        nm.itemNew.state = n->state;
        nm.itemNew.lParam = n->param;
    }
    if (notifyParent(hwnd, &nm.hdr, TVN_SELCHANGINGW)) return false;
    s = treeViewState(hwnd);
    if (!s) return false;
    if (TreeNode* o = s->node(s->selected)) o->state &= ~TVIS_SELECTED;
    s->selected = item;
    if (TreeNode* n = s->node(item)) {
        n->state |= TVIS_SELECTED;
        for (TreeNode* p = s->node(n->parent); p; p = s->node(p->parent)) p->state |= TVIS_EXPANDED;
        nm.itemNew.state = n->state;
    }
    changed(hwnd);
    notifyParent(hwnd, &nm.hdr, TVN_SELCHANGEDW);
    return true;
}

bool treeExpandByUser(HWND hwnd, HTREEITEM item, bool expand)
{
    auto* s = treeViewState(hwnd);
    TreeNode* n = s ? s->node(item) : nullptr;
    if (!n) return false;
    if (((n->state & TVIS_EXPANDED) != 0) == expand) return true;
    NMTREEVIEW nm{};
    nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    nm.itemNew.hItem = item;
    nm.itemNew.state = n->state;
    nm.itemNew.lParam = n->param;
    if (notifyParent(hwnd, &nm.hdr, TVN_ITEMEXPANDINGW)) return false;
    s = treeViewState(hwnd);
    n = s ? s->node(item) : nullptr;
    if (!n) return false;
    n->state = expand ? (n->state | TVIS_EXPANDED) : (n->state & ~TVIS_EXPANDED);
    nm.itemNew.state = n->state;
    changed(hwnd);
    notifyParent(hwnd, &nm.hdr, TVN_ITEMEXPANDEDW);
    return true;
}

bool ipTypeField(HWND hwnd, int field, std::u16string_view text)
{
    auto* s = ipAddressState(hwnd);
    if (!s || field < 0 || field > 3) return false;
    for (char16_t c : text)
        if (c < u'0' || c > u'9') return false;   // the field takes digits only
    if (text.size() > 3) text = text.substr(0, 3);
    SetFocus(hwnd);
    NMIPADDRESS nm{};
    nm.iField = field;
    nm.iValue = text.empty() ? -1 : plat::wtoi(std::u16string(text).c_str());
    notifyParent(hwnd, &nm.hdr, IPN_FIELDCHANGED);
    s = ipAddressState(hwnd);
    if (!s) return false;
    if (nm.iValue < 0) {
        s->blank[field] = true;
    } else {
        // Out of its range a field takes the nearest bound.
        s->value[field] = std::clamp(nm.iValue, static_cast<int>(s->low[field]), static_cast<int>(s->high[field]));
        s->blank[field] = false;
    }
    ipSyncText(hwnd, s);
    notifyCommand(hwnd, EN_CHANGE);
    return true;
}

bool sliderDrag(HWND hwnd, int pos)
{
    auto* s = rangeState(hwnd);
    if (!s || kindOf(hwnd) != ControlKind::Slider) return false;
    SetFocus(hwnd);
    s->pos = std::clamp(pos, s->low, std::max(s->low, s->high));
    changed(hwnd);
    UINT scroll = (styleOf(hwnd) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    HWND parent = GetParent(hwnd);
    WORD p = static_cast<WORD>(s->pos);
    SendMessageW(parent, scroll, MAKEWPARAM(TB_THUMBTRACK, p), reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(parent, scroll, MAKEWPARAM(TB_THUMBPOSITION, p), reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(parent, scroll, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(hwnd));
    return true;
}

bool upDownSpin(HWND hwnd, int delta)
{
    auto* s = upDownState(hwnd);
    if (!s || delta == 0) return false;
    upDownRead(hwnd, s);
    NMUPDOWN nm{};
    nm.iPos = s->pos;
    nm.iDelta = delta;
    if (notifyParent(hwnd, &nm.hdr, UDN_DELTAPOS)) return true;   // the parent refused the change
    s = upDownState(hwnd);
    if (!s) return false;
    // "Up" moves towards the upper bound of the range, whichever way round the range is.
    int step = s->high >= s->low ? nm.iDelta : -nm.iDelta;
    int lo = std::min(s->low, s->high), hi = std::max(s->low, s->high);
    int next = s->pos + step;
    if (next > hi) next = (styleOf(hwnd) & UDS_WRAP) ? lo : hi;
    if (next < lo) next = (styleOf(hwnd) & UDS_WRAP) ? hi : lo;
    s->pos = next;
    upDownShow(hwnd, s);
    changed(hwnd);
    UINT scroll = (styleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    HWND parent = GetParent(hwnd);
    SendMessageW(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(next)), reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(next)), reinterpret_cast<LPARAM>(hwnd));
    return true;
}

bool tabChoose(HWND hwnd, int index)
{
    auto* s = tabState(hwnd);
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return false;
    if (index == s->current) return true;
    NMHDR h{};
    if (notifyParent(hwnd, &h, TCN_SELCHANGING)) return false;
    s = tabState(hwnd);
    if (!s || index >= static_cast<int>(s->items.size())) return false;
    s->current = index;
    changed(hwnd);
    notifyParent(hwnd, &h, TCN_SELCHANGE);
    return true;
}

bool datePick(HWND hwnd, const SYSTEMTIME& time, bool none)
{
    auto* s = dateTimeState(hwnd);
    if (!s) return false;
    if (none && !(styleOf(hwnd) & DTS_SHOWNONE)) return false;
    s->none = none;
    if (!none) s->time = time;
    dateSyncText(hwnd, s);
    NMDATETIMECHANGE nm{};
    nm.dwFlags = none ? static_cast<DWORD>(GDT_NONE) : static_cast<DWORD>(GDT_VALID);
    nm.st = s->time;
    notifyParent(hwnd, &nm.nmhdr, DTN_DATETIMECHANGE);
    return true;
}

} // namespace detail

TreeNode* TreeViewState::node(HTREEITEM h)
{
    if (!h) return nullptr;
    for (auto& n : nodes)
        if (n.handle == h) return &n;
    return nullptr;
}

const TreeNode* TreeViewState::node(HTREEITEM h) const { return const_cast<TreeViewState*>(this)->node(h); }

ButtonState* buttonState(HWND h) { return typed<ButtonState>(h, {WC_BUTTONW}); }
StaticState* staticState(HWND h) { return typed<StaticState>(h, {WC_STATICW}); }
EditState* editState(HWND h) { return typed<EditState>(h, {WC_EDITW}); }
ComboState* comboState(HWND h) { return typed<ComboState>(h, {WC_COMBOBOXW}); }
ListBoxState* listBoxState(HWND h) { return typed<ListBoxState>(h, {WC_LISTBOXW}); }
ListViewState* listViewState(HWND h) { return typed<ListViewState>(h, {WC_LISTVIEWW}); }
TreeViewState* treeViewState(HWND h) { return typed<TreeViewState>(h, {WC_TREEVIEWW}); }
IpAddressState* ipAddressState(HWND h) { return typed<IpAddressState>(h, {WC_IPADDRESSW}); }
RangeState* rangeState(HWND h) { return typed<RangeState>(h, {PROGRESS_CLASSW, TRACKBAR_CLASSW}); }
UpDownState* upDownState(HWND h) { return typed<UpDownState>(h, {UPDOWN_CLASSW}); }
TabState* tabState(HWND h) { return typed<TabState>(h, {WC_TABCONTROLW}); }
DateTimeState* dateTimeState(HWND h) { return typed<DateTimeState>(h, {DATETIMEPICK_CLASSW}); }
AnimationState* animationState(HWND h) { return typed<AnimationState>(h, {ANIMATE_CLASSW}); }

ControlKind kindOf(HWND hwnd)
{
    if (!IsWindow(hwnd)) return ControlKind::Unknown;
    std::u16string cls = plat::win::className(hwnd);
    DWORD style = styleOf(hwnd);
    auto is = [&](const char16_t* c) { return plat::equalsNoCase(cls, c); };
    if (is(WC_BUTTONW)) {
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return ControlKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ControlKind::RadioButton;
        case BS_GROUPBOX: return ControlKind::GroupBox;
        default: return ControlKind::PushButton;
        }
    }
    if (is(WC_STATICW)) {
        DWORD t = style & SS_TYPEMASK;
        return (t == SS_BITMAP || t == SS_ICON) ? ControlKind::Picture : ControlKind::Static;
    }
    if (is(WC_EDITW)) return ControlKind::Edit;
    if (is(WC_COMBOBOXW)) return ControlKind::ComboBox;
    if (is(WC_LISTBOXW)) return ControlKind::ListBox;
    if (is(WC_LISTVIEWW)) return ControlKind::ListView;
    if (is(WC_TREEVIEWW)) return ControlKind::TreeView;
    if (is(WC_IPADDRESSW)) return ControlKind::IpAddress;
    if (is(PROGRESS_CLASSW)) return ControlKind::Progress;
    if (is(TRACKBAR_CLASSW)) return ControlKind::Slider;
    if (is(UPDOWN_CLASSW)) return ControlKind::UpDown;
    if (is(WC_TABCONTROLW)) return ControlKind::Tab;
    if (is(DATETIMEPICK_CLASSW)) return ControlKind::DatePicker;
    if (is(ANIMATE_CLASSW)) return ControlKind::Animation;
    if (is(WC_DIALOGW)) return ControlKind::Dialog;
    return ControlKind::Custom;
}

const char* kindName(ControlKind kind)
{
    static const char* const names[] = {"unknown", "static", "picture", "edit", "button", "check box", "radio button",
                                        "group box", "combo box", "list box", "list view", "tree view", "IP address",
                                        "progress bar", "slider", "up-down", "tab", "date picker", "animation",
                                        "dialog", "custom"};
    return names[static_cast<int>(kind)];
}

std::vector<HWND> radioGroup(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    std::vector<HWND> group;
    if (!parent) return group;
    std::vector<HWND> sib = plat::win::children(parent);
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    if (it == sib.end()) return group;
    auto start = it;
    while (start != sib.begin() && !(styleOf(*start) & WS_GROUP)) --start;
    for (auto k = start; k != sib.end(); ++k) {
        if (k != start && (styleOf(*k) & WS_GROUP)) break;
        if (kindOf(*k) == ControlKind::RadioButton) group.push_back(*k);
    }
    return group;
}

void setClipboardText(std::u16string_view text)
{
    auto& c = clipboard();
    std::lock_guard lk(c.m);
    c.text = std::u16string(text);
}

std::u16string clipboardText()
{
    auto& c = clipboard();
    std::lock_guard lk(c.m);
    return c.text;
}

} // namespace plat::ui

void InitCommonControls()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const auto& c : plat::ui::kClasses) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = c.proc;
            wc.lpszClassName = c.name;
            RegisterClassW(&wc);
        }
    });
}
