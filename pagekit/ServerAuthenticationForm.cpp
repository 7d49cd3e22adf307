#include "pagekit/ServerAuthenticationForm.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/QVNetworkAuthFormView.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/Resources.h"

namespace serverauth {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

plat::ui::DialogTemplate Template(Layout layout)
{
    const bool wide = layout == Layout::Wide;
    const int edit = wide ? 111 : 99;
    plat::ui::DialogTemplate t;
    t.id = IDD_SERVER_AUTHENTICATION;
    t.caption = u"";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = wide ? 360 : 342;
    t.cy = 27;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    // One row in the frame: the ID, then the password.
    const int passwordLabel = 62 + edit + 10;
    const int passwordEdit = passwordLabel + 50;
    t.items = {
        DialogItem{IDC_SA_FRAME, ControlKind::GroupBox, u"", 0, 0, t.cx, 27, 0},
        DialogItem{IDC_SA_ID_LABEL, ControlKind::Static, u"ID:", 8, 12, 50, 8, 0},
        DialogItem{IDC_SA_ID, ControlKind::Edit, u"", 62, 10, edit, 12,
                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        DialogItem{IDC_SA_PASSWORD_LABEL, ControlKind::Static, u"Password:", passwordLabel, 12, 48, 8, 0},
        DialogItem{IDC_SA_PASSWORD, ControlKind::Edit, u"", passwordEdit, 10, edit, 12,
                   WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
    };
    return t;
}

}   // namespace serverauth

namespace {

// Each module that links the form carries its template.
const plat::ui::ResourceRegistration kResources(plat::ui::thisModule(), {serverauth::Template()});

void wipe(std::string& text)
{
    plat::crypto::wipe(text.data(), text.size());
    text.clear();
}

std::string editText(const CWnd& edit)
{
    if (!edit.m_hWnd) return {};
    CString t;
    edit.GetWindowText(t);
    std::u16string wide(t);
    std::string text = pagekit::WideToUtf8(wide);
    plat::crypto::wipe(wide.data(), wide.size() * sizeof(char16_t));
    return text;
}

}   // namespace

CEditSAText::CEditSAText()
{
    m_dwInputMask = kExEditPrintable | kExEditCtrlA | kExEditCtrlC | kExEditCtrlX | kExEditCtrlV;
    m_nMinLength = 0;
    m_nMaxLength = serverauth::kMaxLength;
}

BOOL CEditSAText::IsCharRejected(UINT ch, UINT, UINT)
{
    if (ch == 8 || ch == 17) return FALSE;
    const bool allowed = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
        ch == '-' || ch == '.' || ch == '_';
    return !allowed;
}

CServerAuthenticationForm::CServerAuthenticationForm()
    : CDialog(serverauth::IDD_SERVER_AUTHENTICATION, nullptr)
{
    onCommand(serverauth::IDC_SA_ID, EN_CHANGE, [this] { NotifyListener(); });
    onCommand(serverauth::IDC_SA_PASSWORD, EN_CHANGE, [this] { NotifyListener(); });
}

CServerAuthenticationForm::~CServerAuthenticationForm()
{
    wipe(m_id);
    wipe(m_password);
    wipe(m_savedId);
    wipe(m_savedPassword);
}

BOOL CServerAuthenticationForm::CreateForm(CWnd* parent, serverauth::Layout layout)
{
    plat::ui::ModuleStateScope state(plat::ui::thisModule());
    m_ownTemplate = serverauth::Template(layout);
    m_hasOwnTemplate = true;
    return Create(serverauth::IDD_SERVER_AUTHENTICATION, parent);
}

void CServerAuthenticationForm::SetParameter(INT_PTR listener)
{
    m_pListener = reinterpret_cast<IServerFormListener*>(listener);
}

void CServerAuthenticationForm::NotifyListener()
{
    if (!m_pListener) return;
    std::string id = editText(m_edtId), password = editText(m_edtPassword);
    const bool valid = ValidTexts(id, password);
    wipe(id);
    wipe(password);
    m_pListener->OnValidityChanged(valid);
}

void CServerAuthenticationForm::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, serverauth::IDC_SA_ID, m_edtId);
    DDX_Control(dx, serverauth::IDC_SA_PASSWORD, m_edtPassword);
}

BOOL CServerAuthenticationForm::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edtId.SetLengthLimit(0, serverauth::kMaxLength);
    m_edtPassword.SetLengthLimit(0, serverauth::kMaxLength);
    return TRUE;
}

void CServerAuthenticationForm::Init(const std::u16string& langFolder, int langId,
                                     IDeviceInfoManager* manager)
{
    m_pDeviceInfo = manager;
    if (m_lang.Open(langFolder, langId, kEnglishLangId) > 0) m_lang.LoadSection(serverauth::kSection);
    if (m_hWnd) {
        ApplyCaptions(m_lang, m_hWnd);
        ShowWindow(SW_SHOW);
    }
}

void CServerAuthenticationForm::MoveTo(int x, int y)
{
    if (!m_hWnd) return;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CServerAuthenticationForm::SetKeys(const std::string& idKey, const std::string& passwordKey)
{
    m_idKey = idKey;
    m_passwordKey = passwordKey;
}

void CServerAuthenticationForm::Enable(bool enabled)
{
    if (!m_hWnd) return;
    for (int id : {serverauth::IDC_SA_ID_LABEL, serverauth::IDC_SA_ID, serverauth::IDC_SA_PASSWORD_LABEL,
                   serverauth::IDC_SA_PASSWORD})
        if (HWND child = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(child, enabled ? TRUE : FALSE);
}

int CServerAuthenticationForm::ReadSealed(const std::string& key, std::string& out) const
{
    wipe(out);
    std::string sealed;
    const int r = pagekit::GetDeviceJsonText(m_pDeviceInfo, key, sealed);
    if (r != pagekit::util::Ok || sealed.empty()) return r;
    pagekit::Bytes envelope;
    // A value that does not open reads as an empty text.
    if (pagekit::Base64Decode(sealed, envelope)) pagekit::DecryptToText(envelope, out);
    return r;
}

int CServerAuthenticationForm::LoadSettings()
{
    ReadSealed(m_idKey, m_id);
    ReadSealed(m_passwordKey, m_password);
    return 1;
}

int CServerAuthenticationForm::BuildRequest(int parserKind)
{
    if (!m_pDeviceInfo) return pagekit::util::NoParser;
    // Both are sealed before either is written: a text that cannot be sealed writes nothing. An
    // empty text has no envelope: it is written empty.
    std::string sealed[2];
    const std::string* texts[2] = {&m_id, &m_password};
    for (int i = 0; i < 2; ++i) {
        if (texts[i]->empty()) continue;
        sealed[i] = EncryptPasswordText(*texts[i]);
        if (sealed[i].empty()) return pagekit::util::SealFailed;
    }
    const std::string* keys[2] = {&m_idKey, &m_passwordKey};
    for (int i = 0; i < 2; ++i) {
        const int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, parserKind, *keys[i], sealed[i]);
        if (r != pagekit::util::Ok) return r;
    }
    return 1;
}

void CServerAuthenticationForm::ShowSettings()
{
    if (!m_hWnd) return;
    std::u16string id = pagekit::Utf8ToWide(m_id), password = pagekit::Utf8ToWide(m_password);
    m_edtId.SetWindowText(id.c_str());
    m_edtPassword.SetWindowText(password.c_str());
    plat::crypto::wipe(password.data(), password.size() * sizeof(char16_t));
}

void CServerAuthenticationForm::CollectSettings()
{
    if (!m_hWnd) return;
    wipe(m_id);
    wipe(m_password);
    m_id = editText(m_edtId);
    m_password = editText(m_edtPassword);
}

int CServerAuthenticationForm::CommitSettings()
{
    MarkSaved();
    return 1;
}

void CServerAuthenticationForm::MarkSaved()
{
    m_savedId = m_id;
    m_savedPassword = m_password;
}

int CServerAuthenticationForm::IsModified()
{
    return m_id != m_savedId || m_password != m_savedPassword ? 1 : 0;
}

bool CServerAuthenticationForm::LengthOk(const std::string& text)
{
    return text.size() <= static_cast<size_t>(serverauth::kMaxLength);
}

bool CServerAuthenticationForm::ValidTexts(const std::string& id, const std::string& password)
{
    if (!id.empty() && !LengthOk(id)) return false;
    if (password.empty()) return true;
    return LengthOk(password) && !id.empty();
}

bool CServerAuthenticationForm::IsValid() { return ValidTexts(m_id, m_password); }

void CServerAuthenticationForm::SetTexts(const std::string& id, const std::string& password)
{
    m_id = id;
    m_password = password;
}
