// The class library's control objects: thin faces over the controls' messages.
#pragma once

#include "platform/ui/Wnd.h"

#include <cstring>

// Turns C++ calls into window messages, so that callers need not pack WPARAM and LPARAM
// themselves. The control classes here add no data members: contents, selection and ranges stay in
// the control, and each getter asks for them again. An object therefore needs a window, made by
// Create or otherwise attached through CWnd, before its other methods mean anything. Convenience
// overloads fill a message structure on the stack and pass it to the overload that sends it, which
// relies on SendMessage finishing before it returns. Failures come back as the message's own
// reply, often -1 or FALSE, rather than as exceptions.
struct __POSITION;
using POSITION = __POSITION*;

// Each control's own Create, beside CWnd's general one (which stays callable, not hidden).
#define POS_CONTROL_CREATE(cls)                                                                              \
    using CWnd::Create;                                                                                      \
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)                                        \
    {                                                                                                        \
        return CWnd::Create(cls, nullptr, style, rect, parent, id);                                          \
    }

// Unlike the controls that use the macro, its Create takes a caption, since a static's text is
// normally fixed when it is made.
class CStatic : public CWnd {
public:
    using CWnd::Create;
    // The default id 0xFFFF is the 16-bit form of -1, the customary id for statics that are never
    // looked up individually.
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    {
        return CWnd::Create(WC_STATICW, text, style, rect, parent, id);
    }
    // By the message's standard contract the reply is the bitmap shown before, so the caller can
    // dispose of it; null removes the picture.
    HBITMAP SetBitmap(HBITMAP bm)
    {
        return reinterpret_cast<HBITMAP>(
            SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
};

// The check state and the pushed state are separate: GetCheck and SetCheck deal with the mark,
// SetState only with the pressed look.
class CButton : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_BUTTONW, text, style, rect, parent, id);
    }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    // The reply is a set of BST_ bits combining check, pushed and focus state, so test it with
    // masks rather than comparing it whole.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed)); }
    // The low 16 style bits belong to the button class and the high 16 are general WS_ bits, which
    // the mask drops.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HBITMAP SetBitmap(HBITMAP bm)
    {
        return reinterpret_cast<HBITMAP>(
            SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
};

// Character positions are zero-based and a selection's end is exclusive, so 2 to 5 covers three
// characters.
class CEdit : public CWnd {
public:
    POS_CONTROL_CREATE(WC_EDITW)
    void SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
    // In the standard message a limit of 0 does not forbid typing but asks for the control's
    // largest limit, which is what the default argument requests.
    void LimitText(int max = 0) { SendMessage(EM_SETLIMITTEXT, static_cast<WPARAM>(max)); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    // Passing 0 and -1 selects the whole text, and a start of -1 removes the selection. The
    // unnamed last argument is accepted for callers that give it but has no effect here.
    void SetSel(int start, int end, BOOL = FALSE) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    // Takes both ends packed in one value, start in the low word: 0x00050002 selects from 2 to 5.
    // Positions above 65535 do not fit and need the overload with two integers.
    void SetSel(DWORD sel, BOOL = FALSE) { SendMessage(EM_SETSEL, LOWORD(sel), HIWORD(sel)); }
    void GetSel(int& start, int& end) const
    {
        // EM_GETSEL writes DWORDs through both pointers, so it gets locals of that type; starting
        // them at zero gives a defined result even if nothing is written.
        DWORD a = 0, b = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        start = static_cast<int>(a);
        end = static_cast<int>(b);
    }
    // Both ends share 32 bits, start in the low word and end in the high word, so this form suits
    // only texts whose positions fit in 16 bits.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    // Replaces the current selection, or inserts at the caret when nothing is selected. canUndo
    // decides whether Undo can take the change back.
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
    }
    BOOL SetReadOnly(BOOL readOnly = TRUE)
    {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly));
    }
    void SetPasswordChar(WCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }
    WCHAR GetPasswordChar() const { return static_cast<WCHAR>(SendMessage(EM_GETPASSWORDCHAR)); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
};

// List positions are zero-based, and the standard messages report failure with negative replies,
// CB_ERR being -1, so test for values below zero.
class CComboBox : public CWnd {
public:
    POS_CONTROL_CREATE(WC_COMBOBOXW)
    int AddString(LPCWSTR text)
    {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // An index of -1 appends at the end without sorting, whereas AddString honours a sorted list.
    int InsertString(int index, LPCWSTR text)
    {
        return static_cast<int>(
            SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    // The reply is the number of entries left, and the entries after the deleted one move down by
    // one. Delete from the highest index when removing several.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // An index of -1 clears the selection; the standard reply is then CB_ERR as well, so -1 does
    // not prove a failure in that case.
    int SetCurSel(int index)
    {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    int GetLBTextLen(int index) const
    {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    // The message carries no buffer size, so the buffer must already hold GetLBTextLen(index) + 1
    // characters, the extra one being for the terminator.
    int GetLBText(int index, LPWSTR buffer) const
    {
        return static_cast<int>(
            SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    // Asks for the length first and then lets the control write straight into the string's own
    // buffer. For "Oslo" the length is 4, and the string reserves a fifth place for the
    // terminator.
    void GetLBText(int index, CString& text) const
    {
        int n = GetLBTextLen(index);
        // A bad index gives a negative length, which must not reach GetBufferSetLength; the caller
        // gets an empty string instead.
        if (n < 0) {
            text.Empty();
            return;
        }
        GetLBText(index, text.GetBufferSetLength(n));
        text.ReleaseBuffer(n);
    }
    // An invalid index replies CB_ERR, which cannot be told from stored data of -1, so check the
    // index first if that value is in use.
    DWORD_PTR GetItemData(int index) const
    {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // Matches entries that begin with the text, ignoring case. The search starts after the given
    // index and wraps round, so -1 searches from the top and passing the last hit finds the next.
    int FindString(int start, LPCWSTR text) const
    {
        return static_cast<int>(
            SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCWSTR text) const
    {
        return static_cast<int>(
            SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // Searches by prefix as FindString does, but also makes the hit the current selection; without
    // a match the selection stays as it was.
    int SelectString(int start, LPCWSTR text)
    {
        return static_cast<int>(
            SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    BOOL LimitText(int max) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max))); }
    // An index of -1 addresses the selection field instead of a list entry.
    int SetItemHeight(int index, UINT height)
    {
        return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
    }
    int GetItemHeight(int index) const
    {
        return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
    }
};

// Mirrors the combo box calls with the LB_ messages and adds multiple selection. GetCurSel and
// SetCurSel are meant for single-selection lists, SetSel and GetSelItems for multiple-selection
// ones.
class CListBox : public CWnd {
public:
    POS_CONTROL_CREATE(WC_LISTBOXW)
    int AddString(LPCWSTR text)
    {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, LPCWSTR text)
    {
        return static_cast<int>(
            SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index)
    {
        return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    int GetTextLen(int index) const
    {
        return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
    }
    // The length must be fetched before the text because LB_GETTEXT, too, copies without knowing
    // the buffer's size.
    void GetText(int index, CString& text) const
    {
        int n = GetTextLen(index);
        if (n < 0) {
            text.Empty();
            return;
        }
        SendMessage(LB_GETTEXT, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(text.GetBufferSetLength(n)));
        text.ReleaseBuffer(n);
    }
    DWORD_PTR GetItemData(int index) const
    {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    int FindString(int start, LPCWSTR text) const
    {
        return static_cast<int>(
            SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCWSTR text) const
    {
        return static_cast<int>(
            SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start, LPCWSTR text)
    {
        return static_cast<int>(
            SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // This message takes the flag in WPARAM and the index in LPARAM, the reverse of its
    // neighbours. An index of -1 applies the flag to every entry.
    int SetSel(int index, BOOL select = TRUE)
    {
        return static_cast<int>(SendMessage(LB_SETSEL, select, index));
    }
    int GetSel(int index) const
    {
        return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index)));
    }
    // On a single-selection list the standard reply is LB_ERR, not 0 or 1.
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // The array must have room for max integers; the reply is how many indices were written. Call
    // GetSelCount first to size it.
    int GetSelItems(int max, int* out) const
    {
        return static_cast<int>(
            SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(out)));
    }
};

// Rows and columns are addressed by zero-based index, with sub item 0 as the row's own label.
// Indices shift when rows are inserted, deleted or sorted, so keep lasting references in the item
// data.
class CListCtrl : public CWnd {
public:
    POS_CONTROL_CREATE(WC_LISTVIEWW)
    // The previous list; the control draws the list's pictures but never owns it.
    HIMAGELIST SetImageList(HIMAGELIST list, int kind)
    {
        return reinterpret_cast<HIMAGELIST>(
            SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list)));
    }
    int InsertColumn(int col, const LVCOLUMNW* column)
    {
        return static_cast<int>(
            SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
    }
    // A width or sub item of -1 means not given: its mask bit stays off and the control uses its
    // own value. InsertColumn(0, u"Name") thus sends only format and text.
    int InsertColumn(int col, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1)
    {
        LVCOLUMNW c{};
        c.mask = LVCF_FMT | LVCF_TEXT;
        c.fmt = format;
        // The structure also serves for reading and so has a non-const pointer; inserting only
        // reads through it, which makes the cast acceptable.
        c.pszText = const_cast<LPWSTR>(heading);
        if (width != -1) {
            c.mask |= LVCF_WIDTH;
            c.cx = width;
        }
        if (subItem != -1) {
            c.mask |= LVCF_SUBITEM;
            c.iSubItem = subItem;
        }
        return InsertColumn(col, &c);
    }
    BOOL GetColumn(int col, LVCOLUMNW* column) const
    {
        return static_cast<BOOL>(
            SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
    }
    BOOL SetColumn(int col, const LVCOLUMNW* column)
    {
        return static_cast<BOOL>(
            SendMessage(LVM_SETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
    }
    BOOL DeleteColumn(int col)
    {
        return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(col)));
    }
    int GetColumnWidth(int col) const
    {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col)));
    }
    BOOL SetColumnWidth(int col, int width)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), width));
    }
    int InsertItem(const LVITEMW* item)
    {
        return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    int InsertItem(int index, LPCWSTR text)
    {
        LVITEMW it{};
        it.mask = LVIF_TEXT;
        it.iItem = index;
        it.pszText = const_cast<LPWSTR>(text);
        return InsertItem(&it);
    }
    int InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM param)
    {
        // Filled by position, so the values must follow the field order of LVITEMW. The zeros are
        // the sub item, the text capacity, unused when setting, and the indent.
        LVITEMW it{mask, index, 0, state, stateMask, const_cast<LPWSTR>(text), 0, image, param, 0};
        return InsertItem(&it);
    }
    BOOL SetItem(const LVITEMW* item)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItem(LVITEMW* item) const
    {
        return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    // LVM_SETITEMTEXTW takes the row in WPARAM and reads only the sub item and text, so no mask or
    // iItem is set.
    BOOL SetItemText(int index, int subItem, LPCWSTR text)
    {
        LVITEMW it{};
        it.iSubItem = subItem;
        it.pszText = const_cast<LPWSTR>(text);
        return static_cast<BOOL>(
            SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it)));
    }
    CString GetItemText(int index, int subItem) const
    {
        LVCOLUMNW unused{};
        (void)unused;
        CString t;
        // Retries with a doubled buffer until the text fits, since the message gives only the
        // count copied and not the full length. A text of 300 characters fills the first buffer
        // with 255, then comes back whole from the 512 one.
        for (int size = 256;; size *= 2) {
            LVITEMW it{};
            it.iSubItem = subItem;
            it.cchTextMax = size;
            it.pszText = t.GetBufferSetLength(size);
            int n = static_cast<int>(
                SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it)));
            // A count of size - 1 may mean the text was cut, so only a smaller one proves it
            // complete. The second test ends the growth: the last size tried is 2097152, and
            // whatever that pass copied is returned.
            if (n < size - 1 || size > (1 << 20)) {
                // Cuts the string from the buffer's size back to the characters really copied.
                t.ReleaseBuffer(n);
                return t;
            }
        }
    }
    // max counts the terminator, so at most max - 1 characters arrive and a longer text is cut.
    int GetItemText(int index, int subItem, LPWSTR buffer, int max) const
    {
        LVITEMW it{};
        it.iSubItem = subItem;
        it.cchTextMax = max;
        it.pszText = buffer;
        return static_cast<int>(
            SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it)));
    }
    BOOL SetItemData(int index, DWORD_PTR data)
    {
        LVITEMW it{};
        // Only the parameter is flagged as valid, so the row's text, image and state are left
        // alone.
        it.mask = LVIF_PARAM;
        it.iItem = index;
        it.lParam = static_cast<LPARAM>(data);
        return SetItem(&it);
    }
    DWORD_PTR GetItemData(int index) const
    {
        LVITEMW it{};
        it.mask = LVIF_PARAM;
        it.iItem = index;
        // A failed read gives 0, the same as a row whose data is 0.
        return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
    }
    // Only the bits in mask change, to their values in state; to clear a bit, name it in mask and
    // leave it out of state. An index of -1 addresses every row.
    BOOL SetItemState(int index, UINT state, UINT mask)
    {
        LVITEMW it{};
        it.state = state;
        it.stateMask = mask;
        return static_cast<BOOL>(
            SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it)));
    }
    UINT GetItemState(int index, UINT mask) const
    {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    BOOL SetCheck(int index, BOOL check = TRUE)
    {
        // A check box is state image 2 when ticked and 1 when clear, kept in bits 12 to 15:
        // ticking sends 0x2000, clearing 0x1000, and the mask protects the other state bits.
        return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
    }
    // Reverses SetCheck: 0x2000 shifts to 2 and gives 1, so true; 0x1000 gives 0. A row without a
    // state image wraps from 0 to the largest unsigned value and also reads as unchecked.
    BOOL GetCheck(int index) const { return ((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // The rectangle of a sub item in client coordinates (kind LVIR_BOUNDS or LVIR_LABEL).
    BOOL GetSubItemRect(int item, int subItem, int kind, RECT& rect) const
    {
        // On the way in the rectangle carries the request, the kind in left and the sub item in
        // top, and the control overwrites it with the answer. Use rect only when the call
        // succeeds.
        rect = RECT{kind, subItem, 0, 0};
        return static_cast<BOOL>(
            SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)));
    }
    // The row under info->pt (-1 when none), with the column in info->iSubItem.
    int SubItemHitTest(LVHITTESTINFO* info) const
    {
        return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    BOOL DeleteItem(int index)
    {
        return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The search begins after start, so -1 includes row 0; the reply is -1 when no further row
    // matches the flags.
    int GetNextItem(int start, int flags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // A position is the row index plus one, disguised as a pointer: row 0 becomes 1, and the -1 of
    // an empty selection becomes null, which ends the usual loop.
    POSITION GetFirstSelectedItemPosition() const
    {
        int i = GetNextItem(-1, LVNI_SELECTED);
        return reinterpret_cast<POSITION>(static_cast<std::intptr_t>(i + 1));
    }
    // Returns the row that pos stands for and moves pos to the next selected one. With rows 2 and
    // 5 selected, pos goes 3, 6, null while the calls return 2 and 5. Pos must not be null on
    // entry. Since it holds an index, deleting rows inside the loop makes it point at a different
    // row.
    int GetNextSelectedItem(POSITION& pos) const
    {
        int i = static_cast<int>(reinterpret_cast<std::intptr_t>(pos)) - 1;
        int next = GetNextItem(i, LVNI_SELECTED);
        pos = reinterpret_cast<POSITION>(static_cast<std::intptr_t>(next + 1));
        return i;
    }
    DWORD SetExtendedStyle(DWORD style)
    {
        // A mask of 0 in WPARAM means that the whole extended style is replaced. To add one bit,
        // combine it with GetExtendedStyle first.
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // partialOk set to TRUE accepts a row that is only partly in view and then does not scroll.
    BOOL EnsureVisible(int index, BOOL partialOk)
    {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk));
    }
    int FindItem(LVFINDINFOW* info, int start = -1) const
    {
        return static_cast<int>(
            SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(info)));
    }
    // The comparison receives the data of two rows, not their indices, plus the data argument
    // passed here, so give rows distinguishing item data before sorting.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
    {
        return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(compare)));
    }
    BOOL SetBkColor(COLORREF c)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c)));
    }
    BOOL SetTextColor(COLORREF c)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c)));
    }
    BOOL SetTextBkColor(COLORREF c)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(c)));
    }
    // Both ends are included, so a single row is redrawn by passing its index twice.
    BOOL RedrawItems(int first, int last)
    {
        return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
    }
};

// Items are addressed by handle rather than index, so inserting or removing siblings does not
// change a handle; deleting an item ends the use of its handle and those of its descendants.
class CTreeCtrl : public CWnd {
public:
    POS_CONTROL_CREATE(WC_TREEVIEWW)
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* ins)
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(ins)));
    }
    // With the defaults the item becomes the last one at the top level. Pass the returned handle
    // as parent to build a branch below it.
    HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST)
    {
        TVINSERTSTRUCTW ins{};
        ins.hParent = parent;
        ins.hInsertAfter = after;
        ins.item.mask = TVIF_TEXT;
        ins.item.pszText = const_cast<LPWSTR>(text);
        return InsertItem(&ins);
    }
    HTREEITEM InsertItem(UINT mask, LPCWSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM param, HTREEITEM parent, HTREEITEM after)
    {
        TVINSERTSTRUCTW ins{};
        ins.hParent = parent;
        ins.hInsertAfter = after;
        // The values follow the field order of TVITEMW; the handle stays null because the control
        // assigns it. A text, image or state takes effect only if its bit is in mask.
        ins.item = TVITEMW{mask, nullptr, state,         stateMask, const_cast<LPWSTR>(text),
                           0,    image,   selectedImage, 0,         param};
        return InsertItem(&ins);
    }
    BOOL DeleteItem(HTREEITEM item)
    {
        return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    // The root pseudo-handle stands for the whole tree, so one message removes every item.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code)
    {
        return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
    }
    // The navigation getters below all pass through here and differ only in the relation code;
    // null means that there is no such item.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(
            SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // Visible here means not hidden under a collapsed parent; the item may still be scrolled out
    // of view.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    // Null clears the selection. The caret item and the selected item are the same thing in a
    // tree.
    BOOL SelectItem(HTREEITEM item)
    {
        return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItem(TVITEMW* item) const
    {
        return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(const TVITEMW* item)
    {
        return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    CString GetItemText(HTREEITEM item) const
    {
        char16_t buf[1024];
        TVITEMW it{};
        it.mask = TVIF_TEXT | TVIF_HANDLE;
        it.hItem = item;
        it.pszText = buf;
        it.cchTextMax = 1024;
        // The read's result is not checked, so the terminator set beforehand makes a failed read
        // return an empty string. Texts are cut to 1023 characters.
        buf[0] = 0;
        GetItem(&it);
        return CString(buf);
    }
    BOOL SetItemText(HTREEITEM item, LPCWSTR text)
    {
        TVITEMW it{};
        it.mask = TVIF_TEXT | TVIF_HANDLE;
        it.hItem = item;
        it.pszText = const_cast<LPWSTR>(text);
        return SetItem(&it);
    }
    DWORD_PTR GetItemData(HTREEITEM item) const
    {
        TVITEMW it{};
        it.mask = TVIF_PARAM | TVIF_HANDLE;
        it.hItem = item;
        // Failure and stored data of 0 both read as 0.
        return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
    }
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data)
    {
        TVITEMW it{};
        it.mask = TVIF_PARAM | TVIF_HANDLE;
        it.hItem = item;
        it.lParam = static_cast<LPARAM>(data);
        return SetItem(&it);
    }
    UINT GetItemState(HTREEITEM item, UINT mask) const
    {
        return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    // Works like the list's SetItemState but through the general TVITEMW message, so the state bit
    // has to be in the mask; stateMask limits the change to the named bits.
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask)
    {
        TVITEMW it{};
        it.mask = TVIF_STATE | TVIF_HANDLE;
        it.hItem = item;
        it.state = state;
        it.stateMask = mask;
        return SetItem(&it);
    }
    BOOL ItemHasChildren(HTREEITEM item) const
    {
        TVITEMW it{};
        it.mask = TVIF_CHILDREN | TVIF_HANDLE;
        it.hItem = item;
        // Turns the count field into a plain true or false and reads a failed lookup as no
        // children. The field may also be set by the program to show an expand button before any
        // children exist.
        return GetItem(&it) && it.cChildren;
    }
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
    void SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
    UINT GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }
    // A height of -1 asks the standard control for its default height; the reply is the previous
    // height.
    SHORT SetItemHeight(SHORT h)
    {
        return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(h)));
    }
    SHORT GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT)); }
    // The shown item whose row holds the point (client coordinates); null for none.
    HTREEITEM HitTest(POINT pt, UINT* flags = nullptr) const
    {
        // The point goes in, and the control fills in flags and item in the same structure.
        TVHITTESTINFO hit{pt, 0, nullptr};
        SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (flags) *flags = hit.flags;
        return hit.hItem;
    }
    BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const
    {
        if (!rect) return FALSE;
        // The message expects the item's handle in the first bytes of the rectangle, which it then
        // overwrites with the answer. Copying bytes avoids a pointer cast, as a RECT may be less
        // strictly aligned than a handle.
        std::memcpy(rect, &item, sizeof item);
        return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
    }
    BOOL EnsureVisible(HTREEITEM item)
    {
        return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
    }
    // Replies with the previous colour, unlike the list view's call, which replies with success or
    // failure.
    COLORREF SetBkColor(COLORREF c)
    {
        return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(c)));
    }
    COLORREF SetTextColor(COLORREF c)
    {
        return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c)));
    }
};

// The address travels as one 32-bit number with the first field in the highest byte, whatever the
// machine's byte order.
class CIPAddressCtrl : public CWnd {
public:
    POS_CONTROL_CREATE(WC_IPADDRESSW)
    void SetAddress(DWORD address) { SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); }
    // For 192, 168, 1 and 10 the packed value is 0xC0A8010A.
    void SetAddress(BYTE a, BYTE b, BYTE c, BYTE d) { SetAddress(MAKEIPADDRESS(a, b, c, d)); }
    // The standard reply is the number of fields that are filled in, so fewer than 4 means an
    // incomplete address even though a value is delivered.
    int GetAddress(DWORD& address) const
    {
        return static_cast<int>(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
    }
    int GetAddress(BYTE& a, BYTE& b, BYTE& c, BYTE& d) const
    {
        DWORD x = 0;
        int n = GetAddress(x);
        a = FIRST_IPADDRESS(x);
        b = SECOND_IPADDRESS(x);
        c = THIRD_IPADDRESS(x);
        d = FOURTH_IPADDRESS(x);
        return n;
    }
    void ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
    BOOL IsBlank() const { return static_cast<BOOL>(SendMessage(IPM_ISBLANK)); }
    void SetFieldRange(int field, BYTE low, BYTE high)
    {
        // Both limits share one word, low in the lower byte: 10 to 200 becomes 0xC80A.
        SendMessage(IPM_SETRANGE, static_cast<WPARAM>(field), MAKEIPRANGE(low, high));
    }
    void SetFieldFocus(WORD field) { SendMessage(IPM_SETFOCUS, field); }
};

class CProgressCtrl : public CWnd {
public:
    POS_CONTROL_CREATE(PROGRESS_CLASSW)
    void SetRange(short low, short high)
    {
        // Both limits share one LPARAM, so each is first reduced to its 16-bit pattern; -10
        // travels as 0xFFF6. Use SetRange32 for limits beyond 16 bits.
        SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(low), static_cast<WORD>(high)));
    }
    void SetRange32(int low, int high) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(low), high); }
    void GetRange(int& low, int& high) const
    {
        PBRANGE r{};
        // Both limits are taken from the structure; the reply, which would hold only one of them,
        // is ignored.
        SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
        low = r.iLow;
        high = r.iHigh;
    }
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    // Moves relative to the current position, and the standard reply is the position before the
    // move, as with SetPos and StepIt.
    int OffsetPos(int delta)
    {
        return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
    }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CSliderCtrl : public CWnd {
public:
    POS_CONTROL_CREATE(TRACKBAR_CLASSW)
    void SetRange(int low, int high, BOOL redraw = FALSE)
    {
        // Sent as two messages because the combined one packs both limits into 16 bits each. The
        // first suppresses its redraw, leaving at most one repaint, for the second.
        SendMessage(TBM_SETRANGEMIN, FALSE, low);
        SendMessage(TBM_SETRANGEMAX, redraw, high);
    }
    void SetRangeMin(int low, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, low); }
    void SetRangeMax(int high, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, high); }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    void GetRange(int& low, int& high) const
    {
        low = GetRangeMin();
        high = GetRangeMax();
    }
    // TRUE asks for the thumb to be redrawn; the value itself goes in LPARAM.
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
    int GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
    int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
    int GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
    void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
};

class CSpinButtonCtrl : public CWnd {
public:
    POS_CONTROL_CREATE(UPDOWN_CLASSW)
    void SetRange(short lower, short upper)
    {
        // The upper limit belongs in the low word and the lower one in the high word, against the
        // order of the arguments: 0 to 100 is sent as 0x00000064.
        SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
    }
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange32(int& lower, int& upper) const
    {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    // Uses the 32-bit message, so values set through SetRange32 are not cut to 16 bits.
    int SetPos(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS32, 0, 0)); }
    int SetPos32(int pos) { return SetPos(pos); }
    // The control reports through error whether reading the value failed; null leaves the report
    // out.
    int GetPos32(BOOL* error = nullptr) const
    {
        return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
    }
    // The buddy is the window whose value the arrows change. Null detaches it, and the reply is
    // the previous buddy.
    CWnd* SetBuddy(CWnd* buddy)
    {
        return CWnd::FromHandle(reinterpret_cast<HWND>(
            SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};

class CTabCtrl : public CWnd {
public:
    POS_CONTROL_CREATE(WC_TABCONTROLW)
    LONG InsertItem(int index, TCITEMW* item)
    {
        return static_cast<LONG>(
            SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    LONG InsertItem(int index, LPCWSTR text)
    {
        TCITEMW it{};
        it.mask = TCIF_TEXT;
        it.pszText = const_cast<LPWSTR>(text);
        return InsertItem(index, &it);
    }
    // The caller sets the mask to choose which fields are filled; for text, pszText and cchTextMax
    // must also describe a buffer.
    BOOL GetItem(int index, TCITEMW* item) const
    {
        return static_cast<BOOL>(
            SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, TCITEMW* item)
    {
        return static_cast<BOOL>(
            SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index)
    {
        return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // The standard reply is the previously selected index, or -1 if there was none.
    int SetCurSel(int index)
    {
        return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)));
    }
};

class CDateTimeCtrl : public CWnd {
public:
    POS_CONTROL_CREATE(DATETIMEPICK_CLASSW)
    DWORD GetTime(SYSTEMTIME* time) const
    {
        return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
    }
    // Null clears a picker with DTS_SHOWNONE.
    BOOL SetTime(const SYSTEMTIME* time)
    {
        return static_cast<BOOL>(
            SendMessage(DTM_SETSYSTEMTIME, time ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(time)));
    }
    BOOL SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime)
    {
        SYSTEMTIME both[2] = {minTime ? *minTime : SYSTEMTIME{}, maxTime ? *maxTime : SYSTEMTIME{}};
        // The flags tell the control which of the two entries to use, so a null limit is sent as a
        // zeroed time that is not marked as valid. With both null the flags are 0.
        WPARAM flags = (minTime ? GDTR_MIN : 0) | (maxTime ? GDTR_MAX : 0);
        return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(both)));
    }
    BOOL SetFormat(LPCWSTR format)
    {
        return static_cast<BOOL>(SendMessage(DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format)));
    }
};

class CAnimateCtrl : public CWnd {
public:
    POS_CONTROL_CREATE(ANIMATE_CLASSW)
    BOOL Open(UINT resourceId)
    {
        // The module handle in WPARAM tells the control where to find the clip, and the number in
        // LPARAM takes the place of a name.
        return static_cast<BOOL>(SendMessage(ACM_OPENW, reinterpret_cast<WPARAM>(AfxGetResourceHandle()),
                                             static_cast<LPARAM>(resourceId)));
    }
    BOOL Open(LPCWSTR file)
    {
        return static_cast<BOOL>(SendMessage(ACM_OPENW, 0, reinterpret_cast<LPARAM>(file)));
    }
    BOOL Play(UINT from, UINT to, UINT repeat)
    {
        // The first frame is in the low word and the last in the high word. An end of -1 becomes
        // 0xFFFF, meaning the final frame, and a repeat of -1 plays until stopped.
        return static_cast<BOOL>(
            SendMessage(ACM_PLAY, repeat, MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to))));
    }
    BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }
    // Opening with neither module nor name is the message's way of unloading the current clip.
    BOOL Close() { return static_cast<BOOL>(SendMessage(ACM_OPENW, 0, 0)); }
    BOOL IsPlaying() const { return static_cast<BOOL>(SendMessage(ACM_ISPLAYING)); }
};
