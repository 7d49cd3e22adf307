#include "pagekit/ExEdit.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::int64_t kInt32Max = 2147483647;
constexpr std::int64_t kUInt32Max = 4294967295;

// Decimal number as the C library reads it: blanks, a sign, digits up to the first other
// character; anything else is 0, overflow saturates to the 32-bit limits.
std::int64_t parseBounded(const std::u16string& text, bool isSigned)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > kUInt32Max + 1) value = kUInt32Max + 1;   // enough to saturate either way
    }
    if (isSigned) {
        if (negative) return std::max(-value, -kInt32Max - 1);
        return std::min(value, kInt32Max);
    }
    value = std::min(value, kUInt32Max);
    // An unsigned read of a negative number wraps, as the C library's does.
    return negative && value ? (kUInt32Max + 1 - value) : value;
}

std::u16string decimal(std::int64_t value) { return plat::toUtf16(std::to_string(value)); }

}   // namespace

CExEdit::CExEdit()
{
    on(WM_KILLFOCUS, [this](WPARAM wp, LPARAM) {
        OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wp)));
        return LRESULT{0};
    });
    on(WM_KEYDOWN, [this](WPARAM wp, LPARAM lp) {
        OnKeyDown(static_cast<UINT>(wp), LOWORD(static_cast<DWORD_PTR>(lp)),
                  HIWORD(static_cast<DWORD_PTR>(lp)));
        return LRESULT{0};
    });
    on(WM_KEYUP, [this](WPARAM wp, LPARAM lp) {
        OnKeyUp(static_cast<UINT>(wp), LOWORD(static_cast<DWORD_PTR>(lp)),
                HIWORD(static_cast<DWORD_PTR>(lp)));
        return LRESULT{0};
    });
    on(WM_CHAR, [this](WPARAM wp, LPARAM lp) {
        OnChar(static_cast<UINT>(wp), LOWORD(static_cast<DWORD_PTR>(lp)), HIWORD(static_cast<DWORD_PTR>(lp)));
        return LRESULT{0};
    });
    on(WM_PASTE, [this](WPARAM, LPARAM) {
        OnPaste();
        return LRESULT{0};
    });
    auto colour = [this](UINT msg) {
        return [this, msg](WPARAM wp, LPARAM, LRESULT* result) {
            CDC dc(reinterpret_cast<HDC>(wp));
            HBRUSH brush = CtlColor(&dc, msg - WM_CTLCOLORMSGBOX);
            if (!brush) return false;
            *result = reinterpret_cast<LRESULT>(brush);
            return true;
        };
    };
    onReflect(WM_CTLCOLOREDIT, 0, colour(WM_CTLCOLOREDIT));
    onReflect(WM_CTLCOLORSTATIC, 0, colour(WM_CTLCOLORSTATIC));
}

CExEdit::~CExEdit()
{
    if (m_hBackBrush) DeleteObject(m_hBackBrush);
}

void CExEdit::SetLengthLimit(int minLength, int maxLength)
{
    m_nMinLength = minLength;
    m_nMaxLength = maxLength;
    if (maxLength != -1 && m_hWnd) SetLimitText(static_cast<UINT>(maxLength));
}

void CExEdit::SetRange(std::int64_t minimum, std::int64_t maximum)
{
    const bool signedText = m_dwInputMask == kExEditMinus;
    const std::int64_t ceiling = signedText ? kInt32Max : kUInt32Max;
    m_llRangeMin = std::min(minimum, ceiling);
    m_llRangeMax = std::min(maximum, ceiling);
    if (m_llRangeMin == m_llRangeMax) return;
    auto text = [signedText](std::int64_t v) {
        return signedText ? std::to_string(v) : std::to_string(static_cast<std::uint32_t>(v));
    };
    const size_t longest = std::max(text(m_llRangeMin).size(), text(m_llRangeMax).size());
    if (m_hWnd) SetLimitText(static_cast<UINT>(longest));
}

void CExEdit::ClampToRange()
{
    if (m_llRangeMin == m_llRangeMax || !m_hWnd) return;
    CString text;
    GetWindowText(text);
    std::int64_t value = parseBounded(std::u16string(text), m_llRangeMin < 0);
    if (value > m_llRangeMax) value = m_llRangeMax;
    if (value < m_llRangeMin) value = m_llRangeMin;
    SetWindowText(decimal(value).c_str());
}

void CExEdit::SetInputFlags(DWORD mask) { m_dwInputMask = mask; }

BOOL CExEdit::IsInputValid()
{
    const int length = m_hWnd ? GetWindowTextLength() : 0;
    const bool longEnough = m_nMinLength == -1 || length >= m_nMinLength;
    const bool shortEnough = m_nMaxLength == -1 || length <= m_nMaxLength;
    return longEnough && shortEnough;
}

void CExEdit::OnKeyDown(UINT, UINT, UINT)
{
    m_bCtrlDown = GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
    Default();
}

void CExEdit::OnKeyUp(UINT key, UINT, UINT)
{
    if (m_bCtrlDown) {
        if (key == 'A' && (m_dwInputMask & kExEditCtrlA)) {
            SetSel(0, -1);
            SendMessage(EM_SCROLLCARET);
        } else if (key == 'C' && (m_dwInputMask & kExEditCtrlC)) {
            SendMessage(WM_COPY);
        } else if (key == 'V' && (m_dwInputMask & kExEditCtrlV)) {
            SendMessage(WM_PASTE);
        } else if (key == 'X' && (m_dwInputMask & kExEditCtrlX)) {
            SendMessage(WM_CUT);
        }
    }
    m_bCtrlDown = 0;
    Default();
}

void CExEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (m_nMaxLength != -1) SetLimitText(static_cast<UINT>(m_nMaxLength));
    if (!IsCharRejected(ch, repeat, flags)) Default();
}

void CExEdit::OnKillFocus(CWnd* next)
{
    // Before the parent hears of the focus loss, so that it reads the clamped value.
    ClampToRange();
    CEdit::OnKillFocus(next);
}

void CExEdit::OnPaste()
{
    std::u16string clip = plat::ui::clipboardText();
    if (clip.empty()) return;
    // The clipboard's text as the ANSI page has it; characters it lacks arrive as '?'.
    std::string bytes = plat::encode(CP_ACP, clip);
    if (!IsTextAccepted(bytes.c_str())) return;
    // Typed one by one, a minus after the first character would be refused; so it is here.
    const bool minusRule =
        m_dwInputMask != kExEditNoFilter && !(m_dwInputMask & (kExEditPrintable | kExEditDigitsOnly));
    if (minusRule && bytes.find('-', 1) != std::string::npos) return;
    std::u16string text = plat::decode(CP_ACP, bytes);
    if (!(GetStyle() & ES_MULTILINE)) {
        auto end = text.find_first_of(u"\r\n");
        if (end != std::u16string::npos) text.resize(end);
    }
    ReplaceSel(text.c_str(), FALSE);
}

HBRUSH CExEdit::CtlColor(CDC* dc, UINT ctlColor)
{
    if (!IsWindowEnabled()) return nullptr;
    if (!m_hBackBrush) m_hBackBrush = CreateSolidBrush(RGB(255, 255, 255));
    if (ctlColor != kCtlColorEdit) return nullptr;
    dc->SetTextColor(IsInputValid() ? RGB(0, 0, 0) : RGB(255, 0, 0));
    return m_hBackBrush;
}

BOOL CExEdit::IsCharRejected(UINT ch, UINT, UINT)
{
    if (m_dwInputMask == kExEditNoFilter || ch == 8 || ch == 17) return FALSE;
    if (ch >= 256) return TRUE;
    if (m_dwInputMask & kExEditPrintable) return !(ch >= 32 && ch <= 126);
    if (m_dwInputMask & kExEditDigitsOnly) return !(ch >= '0' && ch <= '9');
    // A character of one rule's class can pass only by that rule; the rest only as a comma.
    if ((ch >= '0' && ch <= '9') || ch == '-') return FilterDigitOrMinus(ch);
    if (ch >= 'A' && ch <= 'Z') return FilterUpperCase(ch);
    if (ch >= 'a' && ch <= 'z') return FilterLowerCase(ch);
    return !(ch == ',' && (m_dwInputMask & kExEditComma));
}

BOOL CExEdit::FilterDigitOrMinus(UINT ch)
{
    if (ch >= '0' && ch <= '9') return !(m_dwInputMask & kExEditDigits);
    if (ch != '-') return TRUE;
    if (!(m_dwInputMask & kExEditMinus)) return TRUE;
    CString text;
    if (m_hWnd) GetWindowText(text);
    int start = 0, end = 0;
    if (m_hWnd) GetSel(start, end);
    const bool hasMinus = std::u16string(text).find(u'-') != std::u16string::npos;
    return hasMinus || start != 0;
}

BOOL CExEdit::FilterUpperCase(UINT ch) { return !(ch >= 'A' && ch <= 'Z' && (m_dwInputMask & kExEditUpper)); }

BOOL CExEdit::FilterLowerCase(UINT ch) { return !(ch >= 'a' && ch <= 'z' && (m_dwInputMask & kExEditLower)); }

BOOL CExEdit::IsTextAccepted(const char* text)
{
    if (!text) return TRUE;
    for (const char* p = text; *p; ++p)
        // A byte above 127 widens as the system's signed characters do, to a code the filter refuses.
        if (IsCharRejected(static_cast<UINT>(static_cast<int>(static_cast<signed char>(*p))), 1, 0))
            return FALSE;
    return TRUE;
}
