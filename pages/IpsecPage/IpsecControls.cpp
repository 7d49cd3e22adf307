/*
 * Filters and judges input for the IPsec page's edits and address controls, and moves values
 * between combo boxes and records. The port and ID edits work in two steps: character and paste
 * checks refuse input as it arrives, while IsInputValid judges the whole text, which may be
 * unfinished during typing. The judging sits in IsPortListText and IsIdText, which need no window.
 * Combo items carry their record value as item data, and -1 stands for no selection both on
 * reading and on selecting.
 */
#include "pages/IpsecPage/IpsecControls.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/ExComboBox.h"
#include "pagekit/LangResMgr.h"
#include "pagekit/NetworkEdits.h"

#include <algorithm>

namespace ipsecpage {

bool IsPortListText(std::u16string_view text)
{
    if (text.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(u',', start);
        // Takes the text up to the next comma or the end. "80,443" gives "80", then "443" with no
        // comma left, which returns true; "80," gives "80" and then an empty piece, which is
        // refused.
        const std::u16string_view piece =
            text.substr(start, comma == std::u16string_view::npos ? text.npos : comma - start);
        // The length is checked before the digits are added up, so value stays at or below 99999
        // and cannot overflow.
        if (piece.empty() || piece.size() > 5) return false;
        long value = 0;
        for (char16_t c : piece) {
            if (c < u'0' || c > u'9') return false;
            value = value * 10 + (c - u'0');
        }
        if (value < 1 || value > 65535) return false;
        if (comma == std::u16string_view::npos) return true;
        start = comma + 1;
    }
}

std::string AddressText(const CIPAddressCtrl& control)
{
    if (control.IsBlank()) return {};
    DWORD a = 0;
    control.GetAddress(a);
    return std::to_string(FIRST_IPADDRESS(a)) + "." + std::to_string(SECOND_IPADDRESS(a)) + "." +
        std::to_string(THIRD_IPADDRESS(a)) + "." + std::to_string(FOURTH_IPADDRESS(a));
}

void ShowAddress(CIPAddressCtrl& control, const std::string& dotted)
{
    if (dotted.empty())
        control.ClearAddress();
    else
        control.SetWindowText(pagekit::Utf8ToWide(dotted).c_str());
}

}   // namespace ipsecpage

namespace {

std::u16string textOf(const CWnd& w)
{
    CString t;
    // A control without a window yet reads as empty text.
    if (w.m_hWnd) w.GetWindowText(t);
    return std::u16string(t.GetString());
}

std::size_t pieces(std::u16string_view text)
{
    // Counts list places rather than valid ports: "80," counts as 2, because its comma has opened
    // a second place.
    return text.empty() ? 0 : std::size_t(std::count(text.begin(), text.end(), u',')) + 1;
}

}   // namespace

CEditPortNumber::CEditPortNumber() { m_dwInputMask = kExEditDigits | kExEditComma; }

BOOL CEditPortNumber::IsInputValid() { return ipsecpage::IsPortListText(textOf(*this)) ? TRUE : FALSE; }

BOOL CEditPortNumber::IsCharRejected(UINT ch, UINT repeat, UINT flags)
{
    if (CExEdit::IsCharRejected(ch, repeat, flags)) return TRUE;
    // With ten places in use, one more comma would open an eleventh; digits still pass.
    return ch == ',' && pieces(textOf(*this)) >= std::size_t(ipsecpage::kMaxPorts);
}

BOOL CEditPortNumber::IsTextAccepted(const char* text)
{
    if (!text) return TRUE;
    // Asks the base class directly, not this class's override, so the port limit is judged once,
    // on the joined text below.
    for (const char* p = text; *p; ++p)
        if (CExEdit::IsCharRejected(static_cast<UINT>(static_cast<unsigned char>(*p)), 1, 0)) return FALSE;
    // The pasted text joins the current one; together they may hold at most ten ports.
    std::u16string joined = textOf(*this);
    joined.append(std::u16string(text, text + std::char_traits<char>::length(text)));
    return pieces(joined) <= std::size_t(ipsecpage::kMaxPorts) ? TRUE : FALSE;
}

bool CEditIkeId::IsIdText(std::u16string_view text, int idType)
{
    if (text.empty() || text.size() > 255) return false;
    if (text[0] == u'@' || text[0] == u'#' || text[0] == u'=') return false;
    switch (idType) {
    case 1: return text.find(u'=') != text.npos;
    case 3: return CEditFQDN::IsDomainText(text);
    case 4: return text.find(u'@') != text.npos && text.find(u'=') == text.npos;
    default: return true;
    }
}

BOOL CEditIkeId::IsInputValid()
{
    if (!CExEdit::IsInputValid()) return FALSE;
    return IsIdText(textOf(*this), m_idType) ? TRUE : FALSE;
}

BOOL CEditIkeId::IsCharRejected(UINT ch, UINT, UINT)
{
    // Character 8 is backspace; it must pass for each ID type, or typed text could not be deleted.
    if (ch == 8) return FALSE;
    if (m_idType == 3) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-')
            return FALSE;
        if (ch != '.') return TRUE;
        const std::u16string t = textOf(*this);
        // A dot is refused while the text is empty or already ends in a dot.
        return t.empty() || t.back() == u'.';
    }
    if (m_idType == 4) return ch == '=';
    return FALSE;
}

BOOL CExIPCtrlOwnSm::IsInputValid()
{
    if (IsBlank()) return FALSE;
    DWORD a = 0;
    GetAddress(a);
    return a != 0 && a != 0xFFFFFFFFu ? TRUE : FALSE;
}

namespace ipsecpage {

int ComboValue(const CComboBox& box)
{
    const int sel = box.GetCurSel();
    return sel < 0 ? -1 : static_cast<int>(box.GetItemData(sel));
}

void SelectValue(CComboBox& box, int value)
{
    if (value < 0 || SelectComboItemByData(&box, static_cast<DWORD_PTR>(value)) < 0) box.SetCurSel(-1);
}

void FillOfferedCombo(CComboBox& box, const CLangResMgr& texts, int controlId,
                      const std::vector<int>& offered, int value)
{
    box.ResetContent();
    std::vector<int> values;
    // Keeps the offered order but drops negative values and repeats: {1, -1, 1, 3} becomes {1, 3}.
    for (int v : offered)
        if (v >= 0 && std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    if (values.empty() && value >= 0) values.push_back(value);
    for (int v : values) {
        std::u16string text = texts.GetComboText(controlId, v);
        if (text.empty()) text = pagekit::Utf8ToWide(std::to_string(v));
        // The data goes to the index AddString returns, so value and text stay together wherever
        // the box places the item.
        box.SetItemData(box.AddString(text.c_str()), static_cast<DWORD_PTR>(v));
    }
    SelectValue(box, value);
}

std::u16string NumberedTitle(const std::u16string& text, int number)
{
    return text + u" " + pagekit::Utf8ToWide(std::to_string(number));
}

std::u16string ControlText(const CWnd& control) { return textOf(control); }

}   // namespace ipsecpage
