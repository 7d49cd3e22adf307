/*
 * Asks for a password and keeps it in m_password until it is wiped. The template is registered
 * with the module during static initialisation, and the constructor ties the edit's change notice
 * and OK to their handlers. OnClickedOk moves the typed text into m_password, from which the
 * caller takes a copy through GetPassword. Nothing in this class loads m_lang, so its texts must
 * be in place before the dialog opens.
 */
#include "pagekit/AuthenticationDlg.h"

#include "pagekit/LangBinding.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/Resources.h"

#include <vector>

namespace authdlg {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

plat::ui::DialogTemplate Template()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_AUTHENTICATION;
    // A placeholder: OnInitDialog sets the window text from language entry 1.
    t.caption = u"Dialog";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 225;
    t.cy = 96;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.items = {
        DialogItem{IDC_AUTH_LABEL, ControlKind::Static, u"Enter the administrator's password.", 9, 9, 210, 21,
                   WS_GROUP},
        DialogItem{IDC_AUTH_PASSWORD, ControlKind::Edit, u"", 9, 46, 210, 14,
                   WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 39, 69, 60, 21, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 127, 69, 60, 21, WS_TABSTOP},
    };
    return t;
}

}   // namespace authdlg

namespace {

// Each module that links the dialog carries its template.
const plat::ui::ResourceRegistration kResources(plat::ui::thisModule(), {authdlg::Template()});

// The wipe must come before clear(), which sets the size to 0 and would leave nothing to
// overwrite.
void wipe(std::u16string& text)
{
    plat::crypto::wipe(text.data(), text.size() * sizeof(char16_t));
    text.clear();
}

}   // namespace

CAuthenticationDlg::CAuthenticationDlg(CWnd* parent) : CDialog(authdlg::IDD_AUTHENTICATION, parent)
{
    onCommand(authdlg::IDC_AUTH_PASSWORD, EN_CHANGE, [this] { OnChangePassword(); });
    onCommand(IDOK, [this] { OnClickedOk(); });
}

CAuthenticationDlg::~CAuthenticationDlg() { WipePassword(); }

void CAuthenticationDlg::WipePassword() { wipe(m_password); }

void CAuthenticationDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Binds the members to their controls; OnChangePassword and OnClickedOk work through these
    // members, not through control ids.
    DDX_Control(dx, authdlg::IDC_AUTH_PASSWORD, m_edtPassword);
    DDX_Control(dx, IDOK, m_btnOk);
}

BOOL CAuthenticationDlg::OnInitDialog()
{
    // The template and the texts are this module's.
    plat::ui::ModuleStateScope state(plat::ui::thisModule());
    // An object shown a second time must not still hold the password of its earlier run.
    WipePassword();
    CDialog::OnInitDialog();
    ApplyCaptions(m_lang, m_hWnd);
    SetListColumns(m_lang, m_hWnd);
    std::u16string title;
    LookupLangText(m_lang.m_mapStr, 1, &title);
    SetWindowText(title.c_str());
    return TRUE;
}

// Runs on each change of the edit: the first character enables OK, and deleting the last one
// disables it.
void CAuthenticationDlg::OnChangePassword() { m_btnOk.EnableWindow(m_edtPassword.GetWindowTextLength() > 0); }

void CAuthenticationDlg::OnClickedOk()
{
    CString text;
    m_edtPassword.GetWindowText(text);
    WipePassword();
    m_password = std::u16string(text.GetString());
    // The CString is a second copy of the password, so it is overwritten in place once m_password
    // is set. Its length counts characters, hence the factor: 8 characters are 16 bytes.
    plat::crypto::wipe(text.GetBuffer(), std::size_t(text.GetLength()) * sizeof(char16_t));
    OnOK();
}
