/*
 * Moves the 802.1X settings between the printer's record, the page's controls and the request to
 * be sent, and enables the controls that fit the chosen wired mode and EAP method. m_current holds
 * the working values and m_saved those to compare with; loading and committing make the two equal.
 * Controls reach m_current only through CollectSettings(), which IsModified() calls, so it has to
 * run before BuildRequest() writes m_current out. In the certificate-file mode the settings are
 * hidden and neither collected nor checked, and only the certificate fragment is used.
 */
#include "pages/Ieee8021xPage/IEEE8021XView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "platform/crypto/Crypto.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

using namespace ieee8021xpage;

namespace {

constexpr int kFileCertKind = 7;
// A method value that opens the fragment's list and Import and leaves the other controls as they
// are.
constexpr int kMethodFragmentOnly = 100;

// The value of the chosen item; -1 while nothing is chosen.
int chosenValue(const CComboBox& box)
{
    // The members have no window until OnInitialUpdate() binds them, so an unbound box counts as
    // nothing chosen.
    if (!box.m_hWnd) return -1;
    const int at = box.GetCurSel();
    // The value is the item's data and not its index, so the order of the list can change without
    // changing what is stored.
    return at < 0 ? -1 : static_cast<int>(box.GetItemData(at));
}

void choose(CComboBox& box, int value)
{
    if (box.m_hWnd) SelectComboItemByData(&box, static_cast<DWORD_PTR>(value));
}

// Counts UTF-16 units, not the UTF-8 bytes that are stored.
int textLength(const CWnd& edit) { return edit.m_hWnd ? edit.GetWindowTextLength() : 0; }

std::string typedText(const CWnd& edit)
{
    CString t;
    edit.GetWindowText(t);
    return pagekit::WideToUtf8(std::u16string(t.GetString()));
}

SecretBytes typedSecret(const CWnd& edit)
{
    CString t;
    edit.GetWindowText(t);
    std::string utf8 = pagekit::WideToUtf8(std::u16string(t.GetString()));
    if (t.GetLength() > 0) plat::crypto::wipe(t.GetBuffer(), std::size_t(t.GetLength()) * sizeof(char16_t));
    SecretBytes out(utf8);
    plat::crypto::wipe(utf8.data(), utf8.size());
    return out;
}

// A value that did not open is shown as an empty edit. An empty edit therefore does not prove an
// empty value, which is why collectSecret() looks at the known flag and the edit's modify flag.
void showSecret(CWnd& edit, const SealedText& value)
{
    std::u16string wide =
        value.known ? pagekit::Utf8ToWide(std::string(value.text.view())) : std::u16string();
    edit.SetWindowText(wide.c_str());
    plat::crypto::wipe(wide.data(), wide.size() * sizeof(char16_t));
}

// A sealed value that did not open stays unknown until the person types into its edit.
void collectSecret(const CEdit& edit, SealedText& value)
{
    // Taking the empty edit here would replace a stored identity that could not be read with an
    // empty one. Once the person has typed, the text is taken and the value counts as known.
    if (!value.known && !edit.GetModify()) return;
    value.text = typedSecret(edit);
    value.known = true;
}

}   // namespace

CIEEE8021XView::CIEEE8021XView()
    : CCertificatePageView(PageTemplate(), std::u16string(kPage.section),
                           {"IEEE802dot1X", pagekit::certkind::Ieee8021x, kFileCertKind})
{
    onCommand(IDC_WIRED, CBN_SELCHANGE, [this] { OnSelchangeWiredLan(); });
    onCommand(IDC_METHOD, CBN_SELCHANGE, [this] { OnSelchangeAuthMethod(); });
}

void CIEEE8021XView::OnInitialUpdate()
{
    // A repeated call must stop here: the controls are already subclassed and the fragment already
    // made.
    if (m_bReady) return;
    m_bReady = true;
    CCertificatePageView::OnInitialUpdate();
    m_wired.SubclassDlgItem(IDC_WIRED, this);
    m_method.SubclassDlgItem(IDC_METHOD, this);
    m_validation.SubclassDlgItem(IDC_VALIDATION, this);
    m_strength.SubclassDlgItem(IDC_STRENGTH, this);
    m_userId.SubclassDlgItem(IDC_USER_ID, this);
    m_password.SubclassDlgItem(IDC_PASSWORD, this);
    m_anonymousName.SubclassDlgItem(IDC_ANONYMOUS, this);
    m_serverId.SubclassDlgItem(IDC_SERVER_ID, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    SetListColumns(m_pageTexts, m_hWnd);
    LoadSettings();
    if (RunMode() == runmode::FileCert) {
        HideSettingControls();
    } else {
        FillComboBoxes(m_pageTexts, m_hWnd);
        // The user ID and password need at least one character, the anonymous name and server ID
        // may be empty. The password's minimum changes later with the method.
        for (CExEdit* e : {&m_userId, &m_password}) {
            e->SetInputFlags(kExEditPrintable);
            e->SetLengthLimit(1, kMaxTextLength);
        }
        for (CExEdit* e : {&m_anonymousName, &m_serverId}) {
            e->SetInputFlags(kExEditPrintable);
            e->SetLengthLimit(0, kMaxTextLength);
        }
    }
    const bool fileCert = RunMode() == runmode::FileCert;
    // The certificate-file mode has the page to itself and gets the large fragment in its own
    // place; otherwise a small one sits in the certificate group.
    MakeFragment(fileCert ? certui::IDD_FRAGMENT : certui::IDD_FRAGMENT_SMALL);
    PlaceFragment(IDC_CERT_GROUP, fileCert ? IDC_FRAGMENT_PLACE : IDC_CERT_GROUP);
}

void CIEEE8021XView::HideSettingControls()
{
    ShowItems({IDC_WIRED_LABEL, IDC_WIRED, IDC_METHOD_LABEL, IDC_METHOD, IDC_STRENGTH_LABEL, IDC_STRENGTH,
               IDC_CLIENT_GROUP, IDC_USER_ID_LABEL, IDC_USER_ID, IDC_PASSWORD_LABEL, IDC_PASSWORD,
               IDC_ANONYMOUS_LABEL, IDC_ANONYMOUS, IDC_CERT_GROUP, IDC_SERVER_GROUP, IDC_VALIDATION_LABEL,
               IDC_VALIDATION, IDC_SERVER_ID_LABEL, IDC_SERVER_ID},
              false);
}

int CIEEE8021XView::LoadSettings()
{
    IDeviceJsonParser* parser = SettingsParser(0);
    // Without a parser m_current and m_found keep their earlier values, and the certificates are
    // still asked to load.
    if (parser) m_found = LoadIeee8021xSettings(pagekit::JsonParserRef(parser), m_current);
    m_saved = m_current;
    m_savedFound = m_found;
    LoadCertificates(parser);
    return 1;
}

int CIEEE8021XView::BuildRequest(int kind)
{
    PutPasswordIntoRequest();
    IDeviceJsonParser* parser = SettingsParser(kind);
    // A record that was not found is not written, so defaults never go out as if they were the
    // printer's settings. The result is 1 in that case too.
    if (parser && m_found) StoreIeee8021xSettings(m_current, pagekit::JsonParserRef(parser));
    return 1;
}

void CIEEE8021XView::ShowSettings()
{
    if (!m_hWnd) return;
    const EapSettings& e = m_current.eap;
    choose(m_wired, m_current.wired);
    choose(m_method, e.method);
    showSecret(m_userId, e.userId);
    showSecret(m_password, e.password);
    m_anonymousName.SetWindowText(pagekit::Utf8ToWide(e.anonymousName).c_str());
    choose(m_validation, e.certificateValidation);
    showSecret(m_serverId, e.serverId);
    choose(m_strength, e.strength);
}

void CIEEE8021XView::CollectSettings()
{
    if (!m_hWnd || RunMode() == runmode::FileCert) return;
    // A box with nothing chosen gives -1 and leaves the field as loaded, so a stored value missing
    // from the list survives a collect.
    auto take = [](const CComboBox& box, int& field) {
        if (const int v = chosenValue(box); v >= 0) field = v;
    };
    take(m_wired, m_current.wired);
    // The wired value is taken first because it decides this test. With 802.1X off and no
    // Enterprise Wi-Fi, texts left in the disabled edits are ignored and the loaded EAP values
    // stay.
    if (!EapInUse(m_current.wired, m_current.wifiEnterprise)) return;
    EapSettings& e = m_current.eap;
    take(m_method, e.method);
    collectSecret(m_userId, e.userId);
    // Depends on the method taken just above: a password the method does not send keeps its loaded
    // value.
    if (MethodSendsPassword(e.method)) collectSecret(m_password, e.password);
    if (MethodSendsAnonymousName(e.method)) e.anonymousName = typedText(m_anonymousName);
    take(m_validation, e.certificateValidation);
    collectSecret(m_serverId, e.serverId);
    take(m_strength, e.strength);
}

int CIEEE8021XView::CommitSettings()
{
    m_saved = m_current;
    m_savedFound = m_found;
    return 1;
}

int CIEEE8021XView::IsModified()
{
    // Comparing changes m_current, as the controls are collected first. If the settings are equal,
    // the certificate fragment's changes decide.
    CollectSettings();
    if (IsIeee8021xModified(m_current, m_saved)) return 1;
    return FragmentChanges();
}

bool CIEEE8021XView::IsValid()
{
    if (!m_hWnd || RunMode() == runmode::FileCert) return true;
    EapInput in;
    // Reads the controls directly and leaves m_current untouched; the loaded value stands in where
    // nothing is chosen.
    in.wired = chosenValue(m_wired) >= 0 ? chosenValue(m_wired) : m_current.wired;
    in.method = chosenValue(m_method) >= 0 ? chosenValue(m_method) : m_current.eap.method;
    in.userIdLength = std::size_t(textLength(m_userId));
    in.passwordLength = std::size_t(textLength(m_password));
    in.anonymousNameLength = std::size_t(textLength(m_anonymousName));
    // Tells a user ID that could not be opened, and so shows as empty, from one the person has
    // emptied.
    in.userIdUnknown = !m_current.eap.userId.known && !m_userId.GetModify();
    return IsEapInputValid(in, m_current.wifiEnterprise);
}

int CIEEE8021XView::FinishBatchSave(INT_PTR result)
{
    StoreCertificateStatuses(result);
    // Reads the settings again after the batch, which also makes them the new saved copy.
    LoadSettings();
    return 1;
}

void CIEEE8021XView::OnActivatePage()
{
    CCertificatePageView::OnActivatePage();
    // Taken after the base class's activation, so that the page starts with no difference between
    // m_current and m_saved.
    m_saved = m_current;
    m_savedFound = m_found;
    OnSelchangeWiredLan();
    RefreshFragment();
}

void CIEEE8021XView::EnableFragment(bool enable, FragmentControls controls)
{
    // The fragment is made in OnInitialUpdate(), so there may be none yet.
    if (!m_fragment || !m_fragment->m_hWnd) return;
    for (int id : {certui::IDC_FRAGMENT_LIST, certui::IDC_FRAGMENT_IMPORT})
        if (CWnd* c = m_fragment->GetDlgItem(id)) c->EnableWindow(enable);
    // For ListAndImport the group and Delete keep their present state; they are not disabled.
    if (controls != FragmentControls::All) return;
    for (int id : {certui::IDC_FRAGMENT_GROUP, certui::IDC_FRAGMENT_DELETE})
        if (CWnd* c = m_fragment->GetDlgItem(id)) c->EnableWindow(enable);
}

void CIEEE8021XView::OnSelchangeWiredLan()
{
    if (!m_hWnd) return;
    if (RunMode() == runmode::FileCert) return EnableFragment(true, FragmentControls::ListAndImport);
    const bool on = EapInUse(chosenValue(m_wired), m_current.wifiEnterprise);
    EnableItems({IDC_METHOD_LABEL, IDC_METHOD, IDC_STRENGTH_LABEL, IDC_STRENGTH, IDC_CLIENT_GROUP,
                 IDC_USER_ID_LABEL, IDC_USER_ID, IDC_PASSWORD_LABEL, IDC_PASSWORD, IDC_ANONYMOUS_LABEL,
                 IDC_ANONYMOUS, IDC_SERVER_GROUP, IDC_VALIDATION_LABEL, IDC_VALIDATION, IDC_SERVER_ID_LABEL,
                 IDC_SERVER_ID, IDC_CERT_GROUP},
                on);
    // Has to follow the general enabling, which also opens the password and anonymous name; the
    // method then closes those it does not send. While 802.1X is off this is skipped, or the
    // method would open them again.
    if (on) UpdateAuthMethodControls(chosenValue(m_method));
}

void CIEEE8021XView::OnSelchangeAuthMethod()
{
    if (RunMode() == runmode::FileCert) return EnableFragment(true, FragmentControls::ListAndImport);
    UpdateAuthMethodControls(chosenValue(m_method));
}

void CIEEE8021XView::UpdateAuthMethodControls(int method)
{
    if (method == kMethodFragmentOnly) return EnableFragment(true, FragmentControls::ListAndImport);
    // The range test needs the method values from Tls to Ttls to be consecutive.
    const bool known = method >= eap::Tls && method <= eap::Ttls;
    EnableItems({IDC_PASSWORD_LABEL, IDC_PASSWORD}, MethodSendsPassword(method));
    EnableItems({IDC_ANONYMOUS_LABEL, IDC_ANONYMOUS}, MethodSendsAnonymousName(method));
    // A minimum of 0 lets the password stay empty for a method that does not send one.
    if (known) m_password.SetLengthLimit(MethodSendsPassword(method) ? 1 : 0, kMaxTextLength);
    if (method == eap::Tls) EnableItems({IDC_CERT_GROUP}, true);
    // No method chosen yet leaves the certificates as they are; a value the list cannot hold
    // closes them.
    if (!known && method != -1) EnableFragment(false, FragmentControls::All);
}
