#include "pages/ForwardingPage/ForwardingMessage.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"

namespace forwardingpage {

plat::ui::DialogTemplate AttributeTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_MESSAGE_ATTRIBUTE;
    t.caption = u"Message Attribute";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 200;
    t.cy = 150;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.items = {
        DialogItem{IDC_ATTR_FRAME, ControlKind::GroupBox, u"MessageAttrs", 7, 7, 186, 80},
        DialogItem{IDC_ATTR_BOLD, ControlKind::CheckBox, u"Bold", 16, 20, 80, 10, WS_TABSTOP},
        DialogItem{IDC_ATTR_BOLD + 1, ControlKind::CheckBox, u"Under Line", 16, 40, 80, 10, WS_TABSTOP},
        DialogItem{IDC_ATTR_BOLD + 2, ControlKind::CheckBox, u"2 x 1", 16, 60, 80, 10, WS_TABSTOP},
        DialogItem{IDC_ATTR_BOLD + 3, ControlKind::CheckBox, u"1 x 2", 104, 20, 80, 10, WS_TABSTOP},
        DialogItem{IDC_ATTR_BOLD + 4, ControlKind::CheckBox, u"Revers", 104, 40, 80, 10, WS_TABSTOP},
        DialogItem{IDC_ATTR_LAST, ControlKind::CheckBox, u"InvertedPrinting", 104, 60, 85, 10, WS_TABSTOP},
        DialogItem{IDC_POSITION_LABEL, ControlKind::Static, u"MessagePosition", 7, 98, 70, 8},
        DialogItem{IDC_POSITION, ControlKind::ComboBox, u"", 80, 96, 113, 60,
                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 80, 126, 55, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 138, 126, 55, 16, WS_TABSTOP},
    };
    return t;
}

int Utf8Bytes(UINT ch)
{
    if (ch < 0x80) return 1;
    if (ch < 0x800) return 2;
    if (ch >= 0xD800 && ch <= 0xDBFF) return 4;   // with the second half, one character of 4 bytes
    if (ch >= 0xDC00 && ch <= 0xDFFF) return 0;
    if (ch <= 0xFFFF) return 3;
    return 4;
}

}   // namespace forwardingpage

using namespace forwardingpage;

namespace {
std::string utf8TextOf(const CWnd& edit)
{
    if (!edit.m_hWnd) return {};
    CString text;
    edit.GetWindowText(text);
    return pagekit::WideToUtf8(std::u16string(text));
}
}   // namespace

CEditForwardingMessage::CEditForwardingMessage()
{
    m_dwInputMask = kExEditNoFilter;
    m_nMaxLength = 256;
}

BOOL CEditForwardingMessage::IsInputValid()
{
    const size_t bytes = utf8TextOf(*this).size();
    return bytes >= 1 && bytes <= static_cast<size_t>(kMaxMessageBytes);
}

BOOL CEditForwardingMessage::IsCharRejected(UINT ch, UINT repeat, UINT flags)
{
    if (ch == 8) return FALSE;
    const size_t n = utf8TextOf(*this).size();
    const size_t k = static_cast<size_t>(Utf8Bytes(ch));
    const size_t times = repeat == 0 ? 1 : repeat;
    if (n > static_cast<size_t>(kMaxMessageBytes) - 1 ||
        n + k * times > static_cast<size_t>(kMaxMessageBytes))
        return TRUE;
    return CExEdit::IsCharRejected(ch, repeat, flags);
}

CMessageAttributeDlg::CMessageAttributeDlg(CWnd* parent) : CDialog(AttributeTemplate(), parent) {}

bool CMessageAttributeDlg::OpenTexts(const std::u16string& folder, int langId)
{
    return m_texts.Open(folder, langId, kEnglishLangId) != -1 && m_texts.LoadSection(kAttributeSection) == 0;
}

BOOL CMessageAttributeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_caption.c_str());
    ApplyCaptions(m_texts, m_hWnd);
    FillComboBoxesOf(m_texts, m_hWnd, IDC_POSITION);
    for (int i = 0; i <= IDC_ATTR_LAST - IDC_ATTR_BOLD; ++i)
        CheckDlgButton(IDC_ATTR_BOLD + i, (m_attributes >> i) & 1u ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessage(IDC_POSITION, CB_SETCURSEL, static_cast<WPARAM>(m_position));
    return TRUE;
}

void CMessageAttributeDlg::OnOK()
{
    DWORD attributes = 0;
    for (int i = 0; i <= IDC_ATTR_LAST - IDC_ATTR_BOLD; ++i)
        if (IsDlgButtonChecked(IDC_ATTR_BOLD + i) == BST_CHECKED) attributes |= 1u << i;
    m_attributes = attributes;
    m_position = static_cast<int>(SendDlgItemMessage(IDC_POSITION, CB_GETCURSEL));
    CDialog::OnOK();
}
