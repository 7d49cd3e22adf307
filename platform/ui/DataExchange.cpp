// Data exchange between dialog controls and members, with the range checks that keep a dialog open.
#include "platform/ui/Wnd.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

std::u16string textOf(HWND h) { return plat::win::windowText(h); }

void setText(HWND h, const std::string& utf8) { ::SetWindowTextW(h, plat::toUtf16(utf8).c_str()); }

void complain(CDataExchange* dx, const std::string& text)
{
    AfxMessageBox(plat::toUtf16(text).c_str(), MB_ICONEXCLAMATION);
    dx->Fail();
}

// A whole number in the control: optional blanks, sign, digits, blanks; nothing else.
bool parseInteger(const std::u16string& t, long long& out)
{
    std::string s = plat::toUtf8(plat::trim(t));
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE || !end || *end != 0) return false;
    out = v;
    return true;
}

template <typename T>
void exchangeInteger(CDataExchange* dx, int id, T& value, long long lo, long long hi, const char* what)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        setText(h, std::to_string(value));
        return;
    }
    long long v = 0;
    if (!parseInteger(textOf(h), v) || v < lo || v > hi) complain(dx, what);
    value = static_cast<T>(v);
}

template <typename T> void checkRange(CDataExchange* dx, T value, T lo, T hi, const std::string& text)
{
    if (!dx->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
    complain(dx, text);
}

std::string number(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", 15, v);
    return buf;
}

}   // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = CString(textOf(h));
    else
        ::SetWindowTextW(h, value.GetString());
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    exchangeInteger(dx, id, value, INT_MIN, INT_MAX, "Please enter an integer.");
}
void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    exchangeInteger(dx, id, value, 0, UINT_MAX, "Please enter a positive integer.");
}
void DDX_Text(CDataExchange* dx, int id, long& value)
{
    exchangeInteger(dx, id, value, INT_MIN, INT_MAX, "Please enter an integer.");
}
void DDX_Text(CDataExchange* dx, int id, short& value)
{
    exchangeInteger(dx, id, value, SHRT_MIN, SHRT_MAX, "Please enter an integer.");
}
void DDX_Text(CDataExchange* dx, int id, BYTE& value)
{
    exchangeInteger(dx, id, value, 0, 255, "Please enter an integer between 0 and 255.");
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        setText(h, number(value));
        return;
    }
    std::string s = plat::toUtf8(plat::trim(textOf(h)));
    char* end = nullptr;
    double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
    if (s.empty() || !end || *end != 0 || !std::isfinite(v)) complain(dx, "Please enter a number.");
    value = v;
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int firstId, int& value)
{
    HWND first = dx->PrepareCtrl(firstId);
    std::vector<HWND> group = plat::ui::radioGroup(first);
    if (dx->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (::SendMessageW(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) value = static_cast<int>(i);
        return;
    }
    for (size_t i = 0; i < group.size(); ++i)
        ::SendMessageW(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

static void comboString(CDataExchange* dx, int id, CString& value, UINT find)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        value = CString(textOf(h));
        return;
    }
    LRESULT i = ::SendMessageW(h, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (i != CB_ERR)
        ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    else if ((GetWindowLongW(h, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST)
        ::SetWindowTextW(h, value.GetString());
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) { comboString(dx, id, value, CB_FINDSTRING); }
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value)
{
    comboString(dx, id, value, CB_FINDSTRINGEXACT);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        LRESULT i = ::SendMessageW(h, LB_GETCURSEL, 0, 0);
        value.Empty();
        if (i != LB_ERR) {
            LRESULT n = ::SendMessageW(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            ::SendMessageW(h, LB_GETTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(value.GetBufferSetLength(static_cast<int>(n) + 1)));
            value.ReleaseBuffer();
        }
        return;
    }
    LRESULT i = ::SendMessageW(h, LB_FINDSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(value.GetString()));
    ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void DDX_Slider(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(h, TBM_GETPOS, 0, 0));
    else
        ::SendMessageW(h, TBM_SETPOS, TRUE, value);
}

void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        ::SendMessageW(h, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value));
    else
        ::SendMessageW(h, IPM_SETADDRESS, 0, static_cast<LPARAM>(value));
}

void DDX_DateTimeCtrl(CDataExchange* dx, int id, SYSTEMTIME& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        ::SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value));
    else
        ::SendMessageW(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    control.SubclassWindow(h);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int lo, int hi)
{
    checkRange(dx, value, lo, hi,
               "Please enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".");
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT lo, UINT hi)
{
    checkRange(dx, value, lo, hi,
               "Please enter a positive integer between " + std::to_string(lo) + " and " +
                   std::to_string(hi) + ".");
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long lo, long hi)
{
    checkRange(dx, value, lo, hi,
               "Please enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".");
}
void DDV_MinMaxShort(CDataExchange* dx, short value, short lo, short hi)
{
    checkRange(dx, value, lo, hi,
               "Please enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".");
}
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE lo, BYTE hi)
{
    checkRange(dx, value, lo, hi,
               "Please enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".");
}
void DDV_MinMaxDouble(CDataExchange* dx, double value, double lo, double hi)
{
    checkRange(dx, value, lo, hi, "Please enter a number between " + number(lo) + " and " + number(hi) + ".");
}
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (!dx->m_bSaveAndValidate) {
        if (dx->m_hWndLastControl)
            ::SendMessageW(dx->m_hWndLastControl, EM_SETLIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        return;
    }
    if (value.GetLength() > maxChars)
        complain(dx, "Please enter no more than " + std::to_string(maxChars) + " characters.");
}
