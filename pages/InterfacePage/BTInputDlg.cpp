/*
 * Builds the input dialog from a template in code and runs it around one subclassed edit. The
 * setters only store values, so they must be called before the dialog is shown; OnInitDialog then
 * applies them to the controls. After that EN_CHANGE drives the OK button, and OnOK moves the
 * edit's text into m_text. After Cancel m_text still holds the first text, so a caller must look
 * at the dialog's result before using GetText.
 */
#include "pages/InterfacePage/BTInputDlg.h"

#include "pagekit/LangBinding.h"

#include <algorithm>

namespace interfacepage {

namespace {
constexpr WCHAR kMaskChar = u'*';

void wipe(std::u16string& s)
{
    std::fill(s.begin(), s.end(), u'\0');
    s.clear();
}
}   // namespace

plat::ui::DialogTemplate BtInputTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_DLG_BT_INPUT;
    t.caption = u"Dialog";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 200;
    t.cy = 62;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.items = {
        DialogItem{IDC_BT_INPUT, ControlKind::Edit, u"", 10, 10, 180, 14,
                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 40, 36, 55, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 105, 36, 55, 16, WS_TABSTOP},
    };
    return t;
}

CBTInputDlg::CBTInputDlg(const CLangResMgr& texts, CWnd* parent)
    : CDialog(BtInputTemplate(), parent), m_texts(texts)
{
    onCommand(IDC_BT_INPUT, EN_CHANGE, [this] { OnTextChanged(); });
}

CBTInputDlg::~CBTInputDlg() { wipe(m_text); }

void CBTInputDlg::SetInitialText(std::u16string text)
{
    wipe(m_text);
    m_text = std::move(text);
}

void CBTInputDlg::SetInputMode(int mode, InputSecrecy secrecy)
{
    m_mode = mode;
    m_secrecy = secrecy;
}

// Both limits start at 0, a range that only an empty text meets.
void CBTInputDlg::SetLengthRange(int minLength, int maxLength)
{
    m_minLength = minLength;
    m_maxLength = maxLength;
}

BOOL CBTInputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit.SubclassDlgItem(IDC_BT_INPUT, this);
    ApplyCaptions(m_texts, m_hWnd);
    // Set after ApplyCaptions, so the caller's caption is the one that stands.
    SetWindowText(m_caption.c_str());
    m_edit.SetInputMode(m_mode);
    if (m_secrecy == InputSecrecy::Secret) m_edit.SetPasswordChar(kMaskChar);
    // The first text is shown whole, even past the limit, and is not checked.
    m_edit.SetWindowText(m_text.c_str());
    if (m_maxLength > 0) m_edit.SetLimitText(static_cast<UINT>(m_maxLength));
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
    m_ready = true;
    return TRUE;
}

void CBTInputDlg::OnTextChanged()
{
    // Filling the edit in OnInitDialog can raise EN_CHANGE too; until m_ready is set it must not
    // disable OK.
    if (!m_ready) return;
    const int n = m_edit.GetWindowTextLength();
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(n >= m_minLength && n <= m_maxLength);
}

void CBTInputDlg::OnOK()
{
    CString text;
    m_edit.GetWindowText(text);
    wipe(m_text);
    m_text = std::u16string(text);
    // Emptied only after the text was read; the change this raises can at most disable OK on a
    // closing dialog.
    if (m_secrecy == InputSecrecy::Secret) m_edit.SetWindowText(u"");
    EndDialog(IDOK);
}

}   // namespace interfacepage
