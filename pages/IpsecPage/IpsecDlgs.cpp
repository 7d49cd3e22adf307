/*
 * Runs the IPsec settings dialog and, nested in it, the IKE dialog with its authentication
 * fragments. Each dialog loads its controls from a working copy, and the fragments read their
 * initial values from the IKE dialog's copy by reference. A change in a fragment travels up
 * through NotifyValidity to the IKE dialog, which then asks its fragments whether they are
 * complete and sets its OK button. On OK the data goes the other way: the fragments save into the
 * copy, and the copy replaces the target. For the IKE dialog that target lies inside the outer
 * dialog's own copy, so two confirmations are needed to reach the caller's record.
 */
#include "pages/IpsecPage/IpsecDlgs.h"

#include "pages/IpsecPage/IpsecTemplates.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "platform/crypto/Crypto.h"

using namespace ipsecpage;

namespace {

constexpr COLORREF kNormal = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kIdTypeAddress = 2;

// A window moved within its parent to the top-left corner of a placeholder, its size kept.
void placeAt(CDialog& parent, CWnd& fragment, int placeholderId)
{
    // Without a placeholder the rectangle stays zero, and the fragment goes to the parent's
    // top-left corner.
    RECT place{}, own{};
    if (CWnd* p = parent.GetDlgItem(placeholderId)) {
        p->GetWindowRect(&place);
        // GetWindowRect gives screen coordinates, while MoveWindow places a child by its parent's
        // client area, so the corner is converted first.
        parent.ScreenToClient(&place);
    }
    fragment.GetWindowRect(&own);
    fragment.MoveWindow(place.left, place.top, own.right - own.left, own.bottom - own.top, TRUE);
}

void enable(CWnd& dialog, int id, bool on)
{
    if (CWnd* w = dialog.GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

void show(CWnd& dialog, int id, bool on)
{
    if (CWnd* w = dialog.GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// Turns the edit's text into a SecretBytes by way of a wide and a UTF-8 copy, and wipes both once
// they have been used.
SecretBytes typedSecret(const CWnd& edit)
{
    CString t;
    edit.GetWindowText(t);
    std::string utf8 = pagekit::WideToUtf8(std::u16string(t.GetString()));
    // The wipe counts bytes, not characters: 8 characters of two bytes each make 16.
    if (t.GetLength() > 0) plat::crypto::wipe(t.GetBuffer(), std::size_t(t.GetLength()) * sizeof(char16_t));
    SecretBytes out(utf8);
    plat::crypto::wipe(utf8.data(), utf8.size());
    return out;
}

// A secret that is not known shows as an empty edit. The temporary wide copy is wiped after the
// control has taken the text.
void showSecret(CWnd& edit, const SecretBytes& secret, bool known)
{
    std::u16string wide = known ? pagekit::Utf8ToWide(std::string(secret.view())) : std::u16string();
    edit.SetWindowText(wide.c_str());
    plat::crypto::wipe(wide.data(), wide.size() * sizeof(char16_t));
}

std::u16string caption(const CLangResMgr& texts, int id, std::u16string_view otherwise)
{
    std::u16string t = texts.GetCaption(id);
    return t.empty() ? std::u16string(otherwise) : t;
}

template <typename Fragment> void createFragment(Fragment& f, CDialog& parent, UINT id, int placeholder)
{
    // The window must exist before placeAt can measure and move it.
    f.createFromTemplate(parent.m_hWnd, true, id);
    placeAt(parent, f, placeholder);
}

}   // namespace

// ---- pre-shared key and ID ----

CIKEPreSharedKeyFragment::CIKEPreSharedKeyFragment(const CLangResMgr& texts, const IkeAuthSettings& side,
                                                   int kind, IIkeControl* owner, CWnd* parent)
    : CDialog(PreSharedKeyTemplate(), parent), m_texts(texts), m_side(side), m_kind(kind), m_owner(owner)
{
    // Each edit handler reports just its own half. A 0 disables OK at once; a 1 makes the owner
    // check everything again, so a valid key cannot enable OK beside an invalid ID.
    onCommand(IDC_PSK, EN_CHANGE, [this] { m_owner->NotifyValidity(IsKeyValid() ? 1 : 0); });
    onCommand(IDC_PSK_IDTYPE, CBN_SELCHANGE, [this] { OnSelchangeIdType(); });
    onCommand(IDC_PSK_ID, EN_CHANGE, [this] { m_owner->NotifyValidity(IsIdValid() ? 1 : 0); });
    onCommand(IDC_PSK_ID_IP, EN_CHANGE, [this] { m_owner->NotifyValidity(IsIdValid() ? 1 : 0); });
}

CIKEPreSharedKeyFragment::~CIKEPreSharedKeyFragment() = default;

BOOL CIKEPreSharedKeyFragment::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The member controls get their windows here, so these calls come before any line that fills
    // or reads them.
    m_key.SubclassDlgItem(IDC_PSK, this);
    m_idType.SubclassDlgItem(IDC_PSK_IDTYPE, this);
    m_id.SubclassDlgItem(IDC_PSK_ID, this);
    m_idAddress.SubclassDlgItem(IDC_PSK_ID_IP, this);
    ApplyCaptions(m_texts, m_hWnd);
    FillComboBoxesOf(m_texts, m_hWnd, IDC_PSK_IDTYPE);
    m_key.SetInputFlags(kExEditPrintable);
    m_key.SetLengthLimit(1, 127);
    showSecret(m_key, m_side.preSharedKey, m_side.preSharedKeyKnown);
    // The ID controls belong to kind 2 alone. For kind 1 they are hidden and the method ends here,
    // without filling them.
    if (m_kind != 2) {
        for (int id : {IDC_PSK_IDTYPE_LABEL, IDC_PSK_IDTYPE, IDC_PSK_ID_LABEL, IDC_PSK_ID, IDC_PSK_ID_IP})
            show(*this, id, false);
        return TRUE;
    }
    SelectValue(m_idType, m_side.idType);
    m_id.SetLengthLimit(1, 255);
    // The ID lives in one of two controls: type 2 uses the address control, the others the text
    // edit. Just the one that matches the stored type is filled.
    if (m_side.idType == kIdTypeAddress)
        ShowAddress(m_idAddress, m_side.idKnown ? std::string(m_side.id.view()) : std::string());
    else
        showSecret(m_id, m_side.id, m_side.idKnown);
    // Selecting by code sends no CBN_SELCHANGE, so the handler is called directly to show the
    // right ID control and to pass the type to m_id.
    OnSelchangeIdType();
    return TRUE;
}

void CIKEPreSharedKeyFragment::OnSelchangeIdType()
{
    const int type = ComboValue(m_idType);
    show(*this, IDC_PSK_ID_IP, type == kIdTypeAddress);
    show(*this, IDC_PSK_ID, type != kIdTypeAddress);
    // IsInputValid and IsCharRejected of m_id go by this member, so it must follow the combo. For
    // an address the edit is hidden and keeps its former type.
    if (type != kIdTypeAddress) m_id.m_idType = type;
    m_id.Invalidate();
    m_owner->NotifyValidity(IsKeyValid() && IsIdValid() ? 1 : 0);
}

// The owner may ask before this fragment has its window; the key then counts as not valid.
bool CIKEPreSharedKeyFragment::IsKeyValid() { return m_key.m_hWnd && m_key.IsInputValid(); }

bool CIKEPreSharedKeyFragment::IsIdValid()
{
    // Kind 1 has no ID to enter, so nothing about it can hold up completion.
    if (m_kind != 2) return true;
    if (ComboValue(m_idType) < 0) return false;
    return ComboValue(m_idType) == kIdTypeAddress ? m_idAddress.IsInputValid() != FALSE
                                                  : m_id.IsInputValid() != FALSE;
}

bool CIKEPreSharedKeyFragment::IsComplete() { return IsKeyValid() && IsIdValid(); }

// Reads the typed values into side and leaves the edits as they are; CIKEDlg empties the key edit
// later through EmptyKey. Call it on a complete fragment, since it checks nothing itself and marks
// what it read as known.
void CIKEPreSharedKeyFragment::SaveTo(IkeAuthSettings& side)
{
    side.preSharedKey = typedSecret(m_key);
    side.preSharedKeyKnown = true;
    // For kind 1 the ID fields of side keep what they held.
    if (m_kind != 2) return;
    side.idType = ComboValue(m_idType);
    if (side.idType == kIdTypeAddress)
        side.id = SecretBytes(AddressText(m_idAddress));
    else
        side.id = typedSecret(m_id);
    side.idKnown = true;
}

void CIKEPreSharedKeyFragment::EmptyKey()
{
    if (m_key.m_hWnd) m_key.SetWindowText(u"");
}

// ---- authentication method ----

CIKEAuthMethodFragment::CIKEAuthMethodFragment(const CLangResMgr& texts, const IkeAuthSettings& side,
                                               int kind, IIkeControl* owner, CWnd* parent)
    : CDialog(AuthMethodTemplate(), parent), m_texts(texts), m_side(side), m_kind(kind), m_owner(owner)
{
    onCommand(IDC_AM_METHOD, CBN_SELCHANGE, [this] { OnSelchangeAuthMethod(); });
}

CIKEAuthMethodFragment::~CIKEAuthMethodFragment() = default;

BOOL CIKEAuthMethodFragment::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_method.SubclassDlgItem(IDC_AM_METHOD, this);
    ApplyCaptions(m_texts, m_hWnd);
    FillComboBoxesOf(m_texts, m_hWnd, IDC_AM_METHOD);
    // The key fragment gets the same side, kind and owner, so its reports go straight to the IKE
    // dialog and do not pass through this fragment.
    m_keyFragment = std::make_unique<CIKEPreSharedKeyFragment>(m_texts, m_side, m_kind, m_owner, this);
    createFragment(*m_keyFragment, *this, IDD_PRESHARED_KEY, IDC_AM_PLACE);
    show(*this, IDC_AM_PLACE, false);
    SelectValue(m_method, m_side.method);
    // The key fragment is created whatever the method, and just shown or hidden. What was typed
    // therefore survives a change to another method and back.
    m_keyFragment->ShowWindow(ComboValue(m_method) == 0 ? SW_SHOW : SW_HIDE);
    // Here 1 does not claim that the input is valid; it asks the owner to check all sides again.
    m_owner->NotifyValidity(1);
    return TRUE;
}

void CIKEAuthMethodFragment::OnSelchangeAuthMethod()
{
    m_keyFragment->ShowWindow(ComboValue(m_method) == 0 ? SW_SHOW : SW_HIDE);
    m_owner->NotifyValidity(1);
}

bool CIKEAuthMethodFragment::IsComplete()
{
    const int method = ComboValue(m_method);
    if (method < 0) return false;
    // Method 0 needs a valid key, and for kind 2 an ID; another chosen method asks for nothing
    // more here.
    return method != 0 || m_keyFragment->IsComplete();
}

void CIKEAuthMethodFragment::SaveToRecord(IkeAuthSettings& side)
{
    side.method = ComboValue(m_method);
    // With another method the key and ID already in side are left alone.
    if (side.method == 0) m_keyFragment->SaveTo(side);
}

// ---- IKE dialog ----

CIKEDlg::CIKEDlg(IkeSettings& target, int kind, const CLangResMgr& texts, CWnd* parent)
    : CDialog(IkeTemplate(), parent), m_target(target), m_ike(target), m_kind(kind == 2 ? 2 : 1),
      m_texts(texts)
{
    // The kind is set in the copy as well, since IsIkeComplete decides by it how many sides to
    // check.
    m_ike.kind = m_kind;
    // The sides must have their final number before OnInitDialog, because the fragments hold
    // references to the elements and a later resize could leave those dangling.
    if (m_ike.sides.size() < std::size_t(m_kind)) m_ike.sides.resize(std::size_t(m_kind));
}

CIKEDlg::~CIKEDlg() = default;

BOOL CIKEDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_encryption.SubclassDlgItem(IDC_IKE_ENCRYPTION, this);
    m_authentication.SubclassDlgItem(IDC_IKE_AUTH, this);
    m_keyExchange.SubclassDlgItem(IDC_IKE_KEYX, this);
    ApplyCaptions(m_texts, m_hWnd);
    SetWindowText(m_texts.GetComboTextAt(IDC_IS_IKE_VERSION, m_kind).c_str());
    // This dialog is passed twice, first as the owner that hears about validity and then as the
    // parent window.
    m_local = std::make_unique<CIKEAuthMethodFragment>(m_texts, m_ike.sides[0], m_kind, this, this);
    createFragment(*m_local, *this, IDD_AUTH_METHOD, IDC_IKE_PLACE_LOCAL);
    m_local->ShowWindow(SW_SHOW);
    // Kind 1 has one side, so m_remote stays null, which NotifyValidity and OnOK allow for.
    if (m_kind == 1) {
        SetDlgItemText(IDC_IKE_LOCAL_GROUP, u"");
        show(*this, IDC_IKE_REMOTE_GROUP, false);
        show(*this, IDC_IKE_PLACE_REMOTE, false);
    } else {
        m_remote = std::make_unique<CIKEAuthMethodFragment>(m_texts, m_ike.sides[1], m_kind, this, this);
        createFragment(*m_remote, *this, IDD_AUTH_METHOD, IDC_IKE_PLACE_REMOTE);
        m_remote->ShowWindow(SW_SHOW);
    }
    // A value the printer did not report keeps the language file's items and shows no choice.
    const AlgorithmSettings& a = m_ike.algorithms;
    auto fill = [this](CExComboBox& box, int id, const std::vector<int>& offered, int value) {
        if (value < 0)
            FillComboBoxesOf(m_texts, m_hWnd, id);
        else
            FillOfferedCombo(box, m_texts, id, offered, value);
    };
    fill(m_encryption, IDC_IKE_ENCRYPTION, a.offeredEncryption, a.encryption);
    fill(m_authentication, IDC_IKE_AUTH, a.offeredAuthentication, a.authentication);
    fill(m_keyExchange, IDC_IKE_KEYX, a.offeredKeyExchange, a.keyExchange);
    // The fragments cover their placeholders.
    show(*this, IDC_IKE_PLACE_LOCAL, false);
    show(*this, IDC_IKE_PLACE_REMOTE, false);
    // Now that both sides are in place, this sets the OK button for the values loaded.
    NotifyValidity(1);
    return TRUE;
}

// A state other than 1 disables OK without asking further. With 1 the answer comes from the
// fragments; while m_local is not yet set, during start-up, OK stays disabled. The algorithm
// combos play no part in it.
void CIKEDlg::NotifyValidity(int state)
{
    CWnd* ok = GetDlgItem(IDOK);
    if (!ok) return;
    if (state != 1 || !m_local) {
        ok->EnableWindow(FALSE);
        return;
    }
    const bool complete = m_local->IsComplete() && (!m_remote || m_remote->IsComplete());
    ok->EnableWindow(complete ? TRUE : FALSE);
}

void CIKEDlg::OnOK()
{
    // The fragments write into m_ike first and the target takes the whole copy afterwards, so it
    // receives sides and algorithms together.
    m_local->SaveToRecord(m_ike.sides[0]);
    if (m_remote) m_remote->SaveToRecord(m_ike.sides[1]);
    AlgorithmSettings& a = m_ike.algorithms;
    a.encryption = ComboValue(m_encryption);
    a.authentication = ComboValue(m_authentication);
    a.keyExchange = ComboValue(m_keyExchange);
    m_target = m_ike;
    // The key edits are emptied after SaveToRecord has read them and before EndDialog, while their
    // windows still exist.
    for (auto* side : {m_local.get(), m_remote.get()})
        if (side && side->KeyFragment()) side->KeyFragment()->EmptyKey();
    EndDialog(IDOK);
}

// Leaves the target untouched, but empties the key edits just as OnOK does.
void CIKEDlg::OnCancel()
{
    for (auto* side : {m_local.get(), m_remote.get()})
        if (side && side->KeyFragment()) side->KeyFragment()->EmptyKey();
    EndDialog(IDCANCEL);
}

// ---- IPsec settings dialog ----

CIPSecDlg::CIPSecDlg(IpsecRuleSettings& target, const CLangResMgr& texts, CWnd* parent)
    : CDialog(IpsecSettingsTemplate(), parent), m_target(target), m_rules(target), m_texts(texts)
{
    onCommand(IDC_IS_IKE_VERSION, CBN_SELCHANGE, [this] { OnSelchangeIkeVersion(); });
    onCommand(IDC_IS_DETAILS, [this] { OnClickedDetailedSettings(); });
    onCommand(IDC_IS_ENCAPSULATION, CBN_SELCHANGE, [this] { OnSelchangeEncapsulation(); });
    onCommand(IDC_IS_GATEWAY, EN_CHANGE, [this] { OnChangeRemoteGateway(); });
    onCommand(IDC_IS_PROTOCOL, CBN_SELCHANGE, [this] { OnSelchangeSecurityProtocol(); });
}

BOOL CIPSecDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ikeVersion.SubclassDlgItem(IDC_IS_IKE_VERSION, this);
    m_details.SubclassDlgItem(IDC_IS_DETAILS, this);
    m_encapsulation.SubclassDlgItem(IDC_IS_ENCAPSULATION, this);
    m_gateway.SubclassDlgItem(IDC_IS_GATEWAY, this);
    m_protocol.SubclassDlgItem(IDC_IS_PROTOCOL, this);
    m_encryption.SubclassDlgItem(IDC_IS_ENCRYPTION, this);
    m_authentication.SubclassDlgItem(IDC_IS_AUTH, this);
    ApplyCaptions(m_texts, m_hWnd);
    for (int id : {IDC_IS_IKE_VERSION, IDC_IS_ENCAPSULATION, IDC_IS_PROTOCOL})
        FillComboBoxesOf(m_texts, m_hWnd, id);
    SetWindowText(caption(m_texts, IDC_AC_SETTINGS, u"IPsec Settings").c_str());
    SelectValue(m_ikeVersion, m_rules.ikeVersion);
    SelectValue(m_encapsulation, m_rules.encapsulation);
    ShowAddress(m_gateway, m_rules.remoteGateway);
    SelectValue(m_protocol, m_rules.securityProtocol);
    // This call fills the algorithm combos, and m_shownProtocol is still -1, so nothing is read
    // back from the empty boxes. The next call colours the details button and goes on to the
    // gateway and the OK button.
    OnSelchangeSecurityProtocol();
    OnSelchangeIkeVersion();
    return TRUE;
}

// Without a selection this gives ikeV1, so callers must test for -1 themselves where that matters.
IkeSettings& CIPSecDlg::chosenIke() { return ComboValue(m_ikeVersion) == 1 ? m_rules.ikeV2 : m_rules.ikeV1; }

bool CIPSecDlg::IsSelectedRuleComplete()
{
    if (ComboValue(m_ikeVersion) < 0 || ComboValue(m_encapsulation) < 0 || ComboValue(m_protocol) < 0)
        return false;
    // Works on a copy, so that setting the kind for the check does not change m_rules.
    IkeSettings ike = chosenIke();
    ike.kind = ComboValue(m_ikeVersion) == 1 ? 2 : 1;
    if (!IsIkeComplete(ike)) return false;
    // The gateway counts in tunnel mode alone, which is value 1.
    return ComboValue(m_encapsulation) != 1 || m_gateway.IsInputValid();
}

void CIPSecDlg::EnableOk(bool on)
{
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(on ? TRUE : FALSE);
}

void CIPSecDlg::OnSelchangeIkeVersion()
{
    IkeSettings ike = chosenIke();
    ike.kind = ComboValue(m_ikeVersion) == 1 ? 2 : 1;
    // Red marks IKE settings that are still incomplete or a version not yet chosen.
    m_details.SetTextColor(ComboValue(m_ikeVersion) >= 0 && IsIkeComplete(ike) ? kNormal : kRed);
    m_details.EnableWindow(ComboValue(m_ikeVersion) >= 0 ? TRUE : FALSE);
    OnSelchangeEncapsulation();
}

void CIPSecDlg::OnClickedDetailedSettings()
{
    const int version = ComboValue(m_ikeVersion);
    if (version < 0) return;
    // The IKE dialog writes into m_rules at its OK. The caller's record is still unchanged then,
    // and Cancel in this dialog drops the result.
    CIKEDlg dlg(chosenIke(), version == 1 ? 2 : 1, m_texts, this);
    if (runIkeDialog(dlg) != IDOK) return;
    // The IKE dialog enables its OK just for complete sides, so the button returns to the normal
    // colour without another check.
    m_details.SetTextColor(kNormal);
    EnableOk(IsSelectedRuleComplete());
}

void CIPSecDlg::OnSelchangeEncapsulation()
{
    const bool tunnel = ComboValue(m_encapsulation) == 1;
    enable(*this, IDC_IS_GATEWAY_LABEL, tunnel);
    enable(*this, IDC_IS_GATEWAY, tunnel);
    EnableOk(IsSelectedRuleComplete());
}

void CIPSecDlg::OnChangeRemoteGateway()
{
    m_gateway.Invalidate();
    EnableOk(IsSelectedRuleComplete());
}

// ESP and AH share one pair of combos. On a change from ESP to AH, m_shownProtocol is 0, so the
// shown choices go to esp; then it becomes 1 and the combos are filled from ah.
void CIPSecDlg::OnSelchangeSecurityProtocol()
{
    const int protocol = ComboValue(m_protocol);
    // What was chosen for the other protocol stays in the copy.
    if (m_shownProtocol >= 0) {
        AlgorithmSettings& before = m_shownProtocol == 1 ? m_rules.ah : m_rules.esp;
        before.encryption = ComboValue(m_encryption);
        before.authentication = ComboValue(m_authentication);
    }
    // Set after the old choices are stored, since the block above uses it to find the record they
    // belong to.
    m_shownProtocol = protocol;
    const AlgorithmSettings& a = protocol == 1 ? m_rules.ah : m_rules.esp;
    show(*this, IDC_IS_ENCRYPTION_LABEL, protocol != 1);
    show(*this, IDC_IS_ENCRYPTION, protocol != 1);
    // Nothing offered for a value not reported: the language file's items, no choice shown.
    auto fill = [this](CExComboBox& box, int id, const std::vector<int>& offered, int value) {
        // Here an unreported value still gets the offered list when there is one. The reset
        // removes the other protocol's items, because this runs again at each change.
        if (offered.empty() && value < 0) {
            box.ResetContent();
            FillComboBoxesOf(m_texts, m_hWnd, id);
        } else {
            FillOfferedCombo(box, m_texts, id, offered, value);
        }
    };
    fill(m_encryption, IDC_IS_ENCRYPTION, a.offeredEncryption, a.encryption);
    fill(m_authentication, IDC_IS_AUTH, a.offeredAuthentication, a.authentication);
    EnableOk(IsSelectedRuleComplete());
}

void CIPSecDlg::OnOK()
{
    m_rules.ikeVersion = ComboValue(m_ikeVersion);
    m_rules.encapsulation = ComboValue(m_encapsulation);
    // In transport mode the gateway stored earlier is kept, although its control is disabled.
    if (m_rules.encapsulation == 1) m_rules.remoteGateway = AddressText(m_gateway);
    m_rules.securityProtocol = ComboValue(m_protocol);
    // Just the protocol in force is read from the combos; choices for the other one were stored
    // when the protocol changed.
    AlgorithmSettings& a = m_rules.securityProtocol == 1 ? m_rules.ah : m_rules.esp;
    a.encryption = ComboValue(m_encryption);
    a.authentication = ComboValue(m_authentication);
    m_target = m_rules;
    EndDialog(IDOK);
}
