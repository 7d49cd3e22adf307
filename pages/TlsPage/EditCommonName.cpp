/*
 * Holds a common-name edit to the characters and lengths a certificate name may have. Each typed
 * character and each paste is tested against the text already present, while IsInputValid judges
 * the whole text. The character tests let unfinished text through, such as a trailing comma, so
 * only IsInputValid tells whether the names can be used.
 */
#include "pages/TlsPage/EditCommonName.h"

#include "pages/TlsPage/SelfSignedCertSettings.h"

#include "pagekit/FrameworkUtil.h"

#include <algorithm>

namespace {

std::u16string textOf(const CWnd& w)
{
    // An edit without a window yet counts as empty.
    CString t;
    if (w.m_hWnd) w.GetWindowText(t);
    return std::u16string(t.GetString());
}

}   // namespace

CEditCommonName::CEditCommonName()
{
    m_dwInputMask = kExEditDigits | kExEditUpper | kExEditLower | kExEditCtrlA | kExEditCtrlC | kExEditCtrlX |
        kExEditCtrlV;
    m_nMinLength = tlspage::kCommonNameMinLength;
    m_nMaxLength = tlspage::kCommonNameMaxLength;
}

BOOL CEditCommonName::IsInputValid()
{
    if (!CExEdit::IsInputValid()) return FALSE;
    return tlspage::IsCommonNameText(pagekit::WideToUtf8(textOf(*this)), m_nMinLength, m_nMaxLength) ? TRUE
                                                                                                     : FALSE;
}

BOOL CEditCommonName::IsCharRejected(UINT ch, UINT, UINT)
{
    // Backspace and the control keys' characters edit; they are not input.
    if (ch < 0x20) return FALSE;
    return tlspage::IsCommonNameCharAllowed(textOf(*this), static_cast<char16_t>(ch)) ? FALSE : TRUE;
}

BOOL CEditCommonName::IsTextAccepted(const char* text)
{
    if (!text) return TRUE;
    std::u16string all = textOf(*this);
    // The copy grows as if each character were typed, so commas add up: with three commas present,
    // "a,b,c" is refused at its second comma.
    for (const char* p = text; *p; ++p) {
        const auto ch = static_cast<unsigned char>(*p);
        if (ch >= 0x80 || !tlspage::IsCommonNameCharAllowed(all, char16_t(ch))) return FALSE;
        all += char16_t(ch);
    }
    return TRUE;
}
