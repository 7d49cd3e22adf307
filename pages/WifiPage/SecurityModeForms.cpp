/*
 * Provides the small child forms for the details of a Wi-Fi security type: two that edit a
 * pre-shared key and one that shows only a fixed text. The key forms share a base that loads the
 * sealed key and its length range, moves the key between m_key and the edit, and seals it again
 * for a request. The derived forms decide what an empty key means. Initialize has to come before
 * LoadSettings, which needs the device information, and LoadSettings before Show, which hands the
 * length range to the edit.
 */
#include "pages/WifiPage/SecurityModeForms.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "platform/crypto/Crypto.h"

using namespace wifiform;
using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace {

plat::ui::DialogTemplate childTemplate(UINT id)
{
    plat::ui::DialogTemplate t;
    t.id = id;
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 250;
    t.cy = 44;
    t.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
    return t;
}

plat::ui::DialogTemplate keyTemplate(UINT id, int labelId, int keyId)
{
    plat::ui::DialogTemplate t = childTemplate(id);
    t.items = {
        DialogItem{labelId, ControlKind::Static, u"PSK (Pre-shared Key)", 7, 8, 96, 10},
        DialogItem{keyId, ControlKind::Edit, u"", 106, 6, 132, 13,
                   WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
    };
    return t;
}

void wipe(std::string& text)
{
    plat::crypto::wipe(text.data(), text.size());
    text.clear();
}

// A form window moved within its parent, its size kept.
void moveKeepingSize(CWnd& form, int x, int y)
{
    // The rectangle is in screen coordinates, but only its differences are used: left 300 and
    // right 550 give a width of 250. The new position is relative to the parent.
    RECT r{};
    form.GetWindowRect(&r);
    form.MoveWindow(x, y, r.right - r.left, r.bottom - r.top, TRUE);
}

}   // namespace

namespace wifiform {
plat::ui::DialogTemplate WpaTemplate() { return keyTemplate(IDD_WPA, IDC_WPA_LABEL, IDC_WPA_KEY); }
plat::ui::DialogTemplate AutoTemplate() { return keyTemplate(IDD_AUTO, IDC_AUTO_LABEL, IDC_AUTO_KEY); }
plat::ui::DialogTemplate EnterpriseTemplate()
{
    plat::ui::DialogTemplate t = childTemplate(IDD_ENTERPRISE);
    t.items = {DialogItem{IDC_ENTERPRISE_TEXT, ControlKind::Static,
                          u"The settings of this security type are made on the printer.", 7, 8, 236, 30}};
    return t;
}
}   // namespace wifiform

// ---- the key forms ----

CSecurityModeKeyForm::CSecurityModeKeyForm(const plat::ui::DialogTemplate& dialog, CWnd* parent, int keyId)
    : CDialog(dialog, parent), m_keyId(keyId)
{}

CSecurityModeKeyForm::~CSecurityModeKeyForm()
{
    // Both members hold the key in plain form, so both are overwritten before their memory is
    // given back.
    wipe(m_key);
    wipe(m_baseline);
}

void CSecurityModeKeyForm::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The id comes from the derived form's constructor, which lets one base class serve both
    // templates.
    DDX_Control(dx, m_keyId, m_edtKey);
}

BOOL CSecurityModeKeyForm::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_edtKey, so the input flags can be set
    // only after it.
    CDialog::OnInitDialog();
    m_edtKey.SetInputFlags(kExEditPrintable);
    return TRUE;
}

void CSecurityModeKeyForm::Initialize(const CLangResMgr* texts, IDeviceInfoManager* info)
{
    m_pDeviceInfo = info;
    m_pTexts = texts;
    // Captions are applied to the form's window, so it must already exist; without texts those of
    // the template stay.
    if (texts) ApplyCaptions(*texts, m_hWnd);
}

void CSecurityModeKeyForm::MoveTo(int x, int y) { moveKeepingSize(*this, x, y); }

int CSecurityModeKeyForm::LoadSettings()
{
    if (!m_pDeviceInfo) return 1;
    std::string sealed;
    // Wiped before reading, so that a missing or undecodable setting leaves an empty key and not
    // the one from an earlier load.
    wipe(m_key);
    if (pagekit::GetDeviceJsonText(m_pDeviceInfo, kKeyPath, sealed) == 1) {
        pagekit::Bytes envelope;
        if (!sealed.empty() && pagekit::Base64Decode(sealed, envelope))
            pagekit::DecryptToText(envelope, m_key);
    }
    std::string spec;
    // The default range stands in only when the printer gives no specification. The numbers reach
    // the edit at the next Show.
    if (pagekit::GetDeviceJsonText(m_pDeviceInfo, kKeyLenSpecPath, spec) != 1) spec = kDefaultKeyLenSpec;
    pagekit::ParseRangeSpec(spec, m_nMinLength, m_nMaxLength);
    return 1;
}

int CSecurityModeKeyForm::WriteKey(int kind)
{
    pagekit::Bytes envelope;
    std::string text;
    // If sealing or encoding fails, the request is left without a key and the caller gets
    // SealFailed.
    if (!pagekit::EncryptTextWithBuiltInPassPhrase(m_key, envelope) || !pagekit::Base64Encode(envelope, text))
        return pagekit::util::SealFailed;
    return pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, kKeyPath, text);
}

int CSecurityModeKeyForm::BuildRequest(int kind) { return WriteKey(kind); }

void CSecurityModeKeyForm::ShowSettings()
{
    const std::u16string wide = pagekit::Utf8ToWide(m_key);
    m_edtKey.SetWindowText(wide.c_str());
}

void CSecurityModeKeyForm::CollectSettings()
{
    CString text;
    m_edtKey.GetWindowText(text);
    // The old key is overwritten before the assignment, which may free its buffer.
    wipe(m_key);
    m_key = pagekit::WideToUtf8(std::u16string(text.GetString()));
    plat::crypto::wipe(text.GetBuffer(), std::size_t(text.GetLength()) * sizeof(char16_t));
}

int CSecurityModeKeyForm::CommitSettings()
{
    wipe(m_baseline);
    m_baseline = m_key;
    return 1;
}

void CSecurityModeKeyForm::Show(int command)
{
    // Set at each showing, since a load in between may have changed the range.
    m_edtKey.SetLengthLimit(m_nMinLength, m_nMaxLength);
    ShowWindow(command);
}

CSecurityModeAutoForm::CSecurityModeAutoForm(CWnd* parent)
    : CSecurityModeKeyForm(AutoTemplate(), parent, IDC_AUTO_KEY)
{}

// An empty key counts as success here and nothing is written, so the request does not touch the
// printer's key. IsValid accepts the empty field to match.
int CSecurityModeAutoForm::BuildRequest(int kind) { return m_key.empty() ? 1 : WriteKey(kind); }

bool CSecurityModeAutoForm::IsValid()
{
    return m_edtKey.GetWindowTextLength() == 0 || m_edtKey.IsInputValid();
}

CSecurityModeWPAForm::CSecurityModeWPAForm(CWnd* parent)
    : CSecurityModeKeyForm(WpaTemplate(), parent, IDC_WPA_KEY)
{}

// Here a key is required: an empty one is answered with EmptyKey before anything is sealed or
// written.
int CSecurityModeWPAForm::BuildRequest(int kind) { return m_key.empty() ? EmptyKey : WriteKey(kind); }

bool CSecurityModeWPAForm::IsValid() { return m_edtKey.IsInputValid(); }

int CSecurityModeWPAForm::GetEncType()
{
    static constexpr int kTypes[] = {enc::WpaPskAes, enc::Wpa2Psk, enc::Wpa3Sae, enc::WpaWpa2Psk};
    // The variant is the index into the table, so 1 gives Wpa2Psk. The bound 4 is the table's
    // length and has to grow with it; a variant outside 0 to 3 gives None.
    return m_nVariant >= 0 && m_nVariant < 4 ? kTypes[m_nVariant] : enc::None;
}

// ---- the enterprise form ----

CSecurityModeWPAEneterprise12Form::CSecurityModeWPAEneterprise12Form(CWnd* parent)
    : CDialog(EnterpriseTemplate(), parent)
{}

// The device information is accepted but not kept, because this form has no settings to read or
// write.
void CSecurityModeWPAEneterprise12Form::Initialize(const CLangResMgr* texts, IDeviceInfoManager*)
{
    m_pTexts = texts;
    if (texts) ApplyCaptions(*texts, m_hWnd);
}

void CSecurityModeWPAEneterprise12Form::MoveTo(int x, int y) { moveKeepingSize(*this, x, y); }

int CSecurityModeWPAEneterprise12Form::GetEncType()
{
    // Only variants 0 and 1 have a type here; another value gives None, as in the key form.
    return m_nVariant == 0 ? enc::Wpa2Enterprise : m_nVariant == 1 ? enc::Wpa2Wpa3Enterprise : enc::None;
}
