/*
 * Filters typing in two edit controls and judges the finished contents of those and of a server
 * address control. Each edit sets its input mask in its constructor, refuses characters in
 * IsCharRejected as they arrive, and has IsInputValid hand the window text to a static check that
 * needs no window. The address control has only the final judgement. The typing filters and the
 * static checks test different things, so a changed rule may have to be changed in both.
 */
#include "pagekit/NetworkEdits.h"

#include <string>

namespace {

constexpr DWORD kShortcuts = kExEditCtrlA | kExEditCtrlC | kExEditCtrlX | kExEditCtrlV;
// The filter decides alone (IsCharRejected below); the mask carries the shortcuts, and the
// printable bit keeps the base paste from applying its one-minus rule.
constexpr DWORD kOwnFilterMask = kExEditPrintable | kShortcuts;

bool isLetter(UINT ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool isDigit(UINT ch) { return ch >= '0' && ch <= '9'; }
bool passesAlways(UINT ch) { return ch == 8 || ch == 17; }   // backspace, and Ctrl+Q's code

std::u16string windowText(const CWnd& w)
{
    // Before the window exists there is no text to fetch; the empty result fails both IsUrlText
    // and IsDomainText.
    if (!w.m_hWnd) return {};
    CString t;
    w.GetWindowText(t);
    return std::u16string(t);
}

}   // namespace

// ---- CEditUrl ----

CEditUrl::CEditUrl() { m_dwInputMask = kOwnFilterMask; }

BOOL CEditUrl::IsCharRejected(UINT ch, UINT, UINT)
{
    if (passesAlways(ch)) return FALSE;
    if (isLetter(ch) || isDigit(ch)) return FALSE;
    return std::u16string_view(u"!#$%&'()*+,-./:;=?_~@").find(static_cast<char16_t>(ch)) ==
        std::u16string_view::npos;
}

bool CEditUrl::IsUrlText(std::u16string_view text)
{
    for (std::u16string_view prefix : {std::u16string_view(u"http://"), std::u16string_view(u"https://")})
        if (text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix) return true;
    return false;
}

BOOL CEditUrl::IsInputValid() { return CExEdit::IsInputValid() && IsUrlText(windowText(*this)); }

// ---- CEditFQDN ----

CEditFQDN::CEditFQDN() { m_dwInputMask = kOwnFilterMask; }

BOOL CEditFQDN::IsCharRejected(UINT ch, UINT, UINT)
{
    if (passesAlways(ch)) return FALSE;
    if (isLetter(ch)) return FALSE;
    // Letters have already passed, so this stops a leading digit, hyphen or dot.
    if (m_hWnd && GetWindowTextLength() == 0) return TRUE;   // the name begins with a letter
    return !(isDigit(ch) || ch == '-' || ch == '.');
}

// Accepts or refuses the text as a whole. The first character must be a letter only while the
// field is empty: "1a" is refused there but accepted when the field already holds text.
BOOL CEditFQDN::IsTextAccepted(const char* text)
{
    if (!text || !*text) return TRUE;
    const bool empty = !m_hWnd || GetWindowTextLength() == 0;
    for (const char* p = text; *p; ++p) {
        const UINT ch = static_cast<unsigned char>(*p);
        if (isLetter(ch)) continue;
        if ((empty && p == text) || !(isDigit(ch) || ch == '-' || ch == '.')) return FALSE;
    }
    return TRUE;
}

bool CEditFQDN::IsDomainText(std::u16string_view text)
{
    if (text.empty() || !isLetter(text.front())) return false;
    if (!isLetter(text.back()) && !isDigit(text.back())) return false;
    size_t partLength = 0;
    for (char16_t ch : text) {
        if (ch == u'.') {
            // A dot with nothing before it in its part ends the check, as the second dot of "a..b"
            // does.
            if (partLength == 0) return false;
            partLength = 0;
        } else if (++partLength > 63) {
            // The count is raised before it is compared, so 63 characters pass and the 64th fails.
            return false;
        }
    }
    return partLength > 0;
}

BOOL CEditFQDN::IsInputValid() { return CExEdit::IsInputValid() && IsDomainText(windowText(*this)); }

// ---- CExIPCtrlServer2 ----

bool CExIPCtrlServer2::IsServerAddress(DWORD address)
{
    return address != 0x7F000001u && address != 0xFFFFFFFFu;
}

BOOL CExIPCtrlServer2::IsInputValid()
{
    DWORD address = 0;
    // Without a window the address stays 0, which IsServerAddress accepts.
    if (m_hWnd) GetAddress(address);
    return IsServerAddress(address);
}
