// The edit control: text, selection, limit, password character and the clipboard.
#include "platform/ui/ControlsInternal.h"

#include "platform/base/Strings.h"

#include <algorithm>

namespace plat::ui::detail {

namespace {

// Implements text editing on a selection given by two offsets into the window's stored text; equal
// offsets are the caret. Typing, deleting, cutting, pasting and EM_REPLACESEL all end in
// editReplace, which applies the length limit, moves the caret and notifies the parent. Keys that
// delete first widen an empty selection by one place and then replace it with nothing. WM_SETTEXT
// bypasses this path and resets the selection and the modified flag.
void editReplace(HWND hwnd, EditState* s, std::u16string_view insert, bool byUser)
{
    std::u16string t = plat::win::windowText(hwnd);
    // The offsets may lie in either order or beyond the present text, so they are sorted and
    // clamped before use.
    int a = std::clamp(std::min(s->selStart, s->selEnd), 0, static_cast<int>(t.size()));
    int b = std::clamp(std::max(s->selStart, s->selEnd), 0, static_cast<int>(t.size()));
    std::u16string ins(insert);
    // Selected text is about to go, so it does not count: with limit 10, 8 characters and 3
    // selected, there is room for 10 - 5 = 5. Text already over the limit gives 0, since a
    // negative number would turn into a huge size.
    size_t room = static_cast<size_t>(std::max(0, s->limit - (static_cast<int>(t.size()) - (b - a))));
    bool cut = ins.size() > room;
    if (cut) ins.resize(room);
    // Nothing to insert and nothing to remove leaves the text alone, so no change is reported. A
    // key swallowed by the limit still yields EN_MAXTEXT.
    if (ins.empty() && a == b) {
        if (cut && byUser) notifyCommand(hwnd, EN_MAXTEXT);
        return;
    }
    t.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
    s->selStart = s->selEnd = a + static_cast<int>(ins.size());
    s->modified = true;
    // Stored directly, because WM_SETTEXT would reset the caret and the modified flag. Everything
    // is up to date before the notifications, so handlers read the new text.
    plat::win::setStoredText(hwnd, t);
    changed(hwnd);
    notifyCommand(hwnd, EN_UPDATE);
    notifyCommand(hwnd, EN_CHANGE);
    if (cut && byUser) notifyCommand(hwnd, EN_MAXTEXT);
}

// The control characters a person types with Ctrl and a letter, and backspace.
constexpr char16_t kCtrlA = 1, kCtrlC = 3, kBackspace = 8, kCtrlV = 22, kCtrlX = 24;

// A typed character: the control characters select all, copy, paste, cut and delete backwards.
LRESULT editChar(HWND hwnd, EditState* s, DWORD style, WPARAM wp)
{
    if (style & ES_READONLY) return 0;
    char16_t ch = static_cast<char16_t>(wp);
    if (ch == kCtrlA) {
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
        return 0;
    }
    if (ch == kCtrlC) return SendMessageW(hwnd, WM_COPY, 0, 0);
    if (ch == kCtrlV) return SendMessageW(hwnd, WM_PASTE, 0, 0);
    if (ch == kCtrlX) return SendMessageW(hwnd, WM_CUT, 0, 0);
    if (ch == kBackspace) {
        // With the caret at 3 this selects 2 to 3, which the replacement then removes. At 0 the
        // selection stays empty and nothing happens.
        if (s->selStart == s->selEnd && s->selStart > 0) --s->selStart;
        editReplace(hwnd, s, u"", true);
        return 0;
    }
    if (ch == u'\r') {
        // Enter becomes a line break only if the edit is multi-line and asks for it; otherwise the
        // key is dropped.
        if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) editReplace(hwnd, s, u"\r\n", true);
        return 0;
    }
    if (ch < 0x20) return 0;
    // The digit and letter-case styles act on typed characters only; pasted text goes to
    // editReplace without passing here.
    if ((style & ES_NUMBER) && !(ch >= u'0' && ch <= u'9')) return 0;
    if (style & ES_UPPERCASE) ch = plat::toUpper(std::u16string(1, ch))[0];
    if (style & ES_LOWERCASE) ch = plat::toLower(std::u16string(1, ch))[0];
    editReplace(hwnd, s, std::u16string(1, ch), true);
    return 0;
}

// Delete, and the keys that move the caret.
LRESULT editKey(HWND hwnd, EditState* s, DWORD style, WPARAM wp)
{
    int n = textLength(hwnd);
    if (wp == VK_DELETE && !(style & ES_READONLY)) {
        // The mirror of backspace: it takes in the character after the caret, and at the end of
        // the text does nothing.
        if (s->selStart == s->selEnd && s->selEnd < n) ++s->selEnd;
        editReplace(hwnd, s, u"", true);
    } else if (wp == VK_LEFT || wp == VK_RIGHT || wp == VK_HOME || wp == VK_END) {
        // Movement starts from the selection's end and leaves no selection: with 2 to 5 selected,
        // Left puts the caret at 4.
        int c = s->selEnd;
        c = wp == VK_LEFT ? std::max(0, c - 1) : wp == VK_RIGHT ? std::min(n, c + 1) : wp == VK_HOME ? 0 : n;
        s->selStart = s->selEnd = c;
        changed(hwnd);
    }
    return 0;
}

// Serves WM_COPY and WM_CUT. Cutting from a read-only edit still copies but removes nothing.
LRESULT editCopy(HWND hwnd, EditState* s, DWORD style, UINT msg)
{
    if (s->passwordChar) return 0;   // a password is never copied out
    std::u16string t = plat::win::windowText(hwnd);
    int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
    setClipboardText(t.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
    if (msg == WM_CUT && !(style & ES_READONLY)) editReplace(hwnd, s, u"", true);
    return 0;
}

// A single-line edit takes the clipboard's first line only.
LRESULT editPaste(HWND hwnd, EditState* s, DWORD style)
{
    if (style & ES_READONLY) return 0;
    std::u16string t = clipboardText();
    if (!(style & ES_MULTILINE)) {
        auto nl = t.find_first_of(u"\r\n");
        if (nl != std::u16string::npos) t.resize(nl);
    }
    // A paste counts as user input, so text shortened by the limit is reported with EN_MAXTEXT.
    editReplace(hwnd, s, t, true);
    return 0;
}

}   // namespace

// The state is null until WM_NCCREATE attaches it, so the cases test it before use. The style is
// read once on entry, so a change made by a message counts from the next one.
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
        // The reply has 16 bits for each offset and stops at 65535; an offset of 70000 is complete
        // only through the two pointers.
        return MAKELONG(static_cast<WORD>(std::min(s->selStart, 0xFFFF)),
                        static_cast<WORD>(std::min(s->selEnd, 0xFFFF)));
    case EM_SETSEL: {
        if (!s) return 0;
        int n = textLength(hwnd);
        int a = static_cast<int>(static_cast<INT_PTR>(wp));
        int b = static_cast<int>(lp);
        // A start of -1 removes the selection and leaves the caret at its end.
        if (a == -1) {
            s->selStart = s->selEnd;
        } else {
            // A negative or too large end means the end of the text: 0 and -1 on five characters
            // select 0 to 5. Reversed offsets are sorted, so 4 and 2 become 2 to 4.
            if (b < 0 || b > n) b = n;
            a = std::clamp(a, 0, n);
            s->selStart = std::min(a, b);
            s->selEnd = std::max(a, b);
        }
        changed(hwnd);
        return 0;
    }
    case EM_REPLACESEL:
        // Passing false marks this as the program's edit: text over the limit is cut without
        // EN_MAXTEXT.
        if (s) editReplace(hwnd, s, textArg(lp), false);
        return 0;
    case EM_SETLIMITTEXT:
        // Zero asks for the largest limit, and greater values are capped there so that the cast to
        // int stays positive.
        if (s) s->limit = wp ? static_cast<int>(std::min<WPARAM>(wp, 0x7FFFFFFE)) : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT: return s ? s->limit : 0;
    case EM_GETMODIFY: return s && s->modified;
    case EM_SETMODIFY:
        if (s) s->modified = wp != 0;
        return 0;
    case EM_SETREADONLY:
        SetWindowLongW(hwnd, GWL_STYLE,
                       static_cast<LONG>(wp ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        return TRUE;
    case EM_SETPASSWORDCHAR:
        if (s) {
            // The character and the style bit change together. Setting zero also lets the text be
            // copied again, since editCopy tests this character.
            s->passwordChar = static_cast<char16_t>(wp);
            SetWindowLongW(hwnd, GWL_STYLE,
                           static_cast<LONG>(wp ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
            changed(hwnd);
        }
        return 0;
    case EM_GETPASSWORDCHAR: return s ? s->passwordChar : 0;
    case EM_GETLINECOUNT: {
        std::u16string t = plat::win::windowText(hwnd);
        // Counts line feeds, so empty text is one line and a CR LF pair adds one; wrapped lines
        // are not counted.
        return 1 + std::count(t.begin(), t.end(), u'\n');
    }
    case EM_SCROLLCARET:
    case EM_EMPTYUNDOBUFFER: return TRUE;
    case EM_CANUNDO:
    // No undo history is kept, so there is never anything to undo.
    case EM_UNDO: return FALSE;
    case WM_CHAR: return s ? editChar(hwnd, s, style, wp) : 0;
    case WM_KEYDOWN: return s ? editKey(hwnd, s, style, wp) : 0;
    case WM_COPY:
    case WM_CUT: return s ? editCopy(hwnd, s, style, msg) : 0;
    case WM_PASTE: return s ? editPaste(hwnd, s, style) : 0;
    case WM_CLEAR:
        if (s && !(style & ES_READONLY)) editReplace(hwnd, s, u"", true);
        return 0;
    case WM_SETFOCUS: notifyCommand(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notifyCommand(hwnd, EN_KILLFOCUS); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}   // namespace plat::ui::detail
