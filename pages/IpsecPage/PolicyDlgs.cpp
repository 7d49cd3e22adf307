/*
 * Runs two modal policy dialogs and the child fragments embedded in them. Each dialog works on a
 * copy of its target, lends references into that copy to its fragments, and assigns the copy back
 * in OnOK. A fragment reports through NotifyValidity, and the dialog turns the report into the
 * enabled state of its OK button. Combo, list and port values reach the copy when OnOK collects
 * them, while confirmed IPsec rules are edited in the copy directly. In the group dialog the
 * fragments must exist before the enable and selection handlers run, because those handlers
 * dereference them.
 */
#include "pages/IpsecPage/PolicyDlgs.h"

#include "pages/IpsecPage/IpsecTemplates.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"

using namespace ipsecpage;

namespace {

constexpr COLORREF kNormal = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
// The item value of the access control combo that makes the detailed rules, and with them the
// settings button, matter.
constexpr int kIpsec = 2;
// Limits the rows ticked one by one. The box for all services is stored as a value of its own, so
// it is not bound by this limit.
constexpr int kMaxCheckedServices = 10;
// Number of the text whose placeholder receives the policy title for the caption of the enable
// box.
constexpr int kPolicyEnableFormat = 1002;

// Moves a fragment to the top-left corner of a placeholder control and keeps the fragment's own
// size. GetWindowRect answers in screen coordinates but a child window is moved in its parent's
// client coordinates, hence the conversion. If the dialog lacks the placeholder, the fragment
// lands at 0,0.
void placeAt(CDialog& parent, CWnd& fragment, int placeholderId)
{
    RECT place{}, own{};
    if (CWnd* p = parent.GetDlgItem(placeholderId)) {
        p->GetWindowRect(&place);
        parent.ScreenToClient(&place);
    }
    fragment.GetWindowRect(&own);
    fragment.MoveWindow(place.left, place.top, own.right - own.left, own.bottom - own.top, TRUE);
}

// An id the dialog does not have is passed over, so callers can loop over lists of ids without
// checking each.
void enable(CWnd& dialog, int id, bool on)
{
    if (CWnd* w = dialog.GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

bool checked(CWnd& dialog, int id) { return dialog.IsDlgButtonChecked(id) == BST_CHECKED; }

// A list view keeps a row's check box as a state image index in bits 12 to 15: 1 is unticked, 2 is
// ticked, 0 means no image yet. For example 0x2000 shifted right by 12 gives 2.
bool rowChecked(UINT state) { return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2; }

}   // namespace

namespace ipsecpage {
// Joins the caption from the language file, or the built-in English name when that caption is
// empty, with the policy's number: index 1 gives "Group Policy 1" in English.
std::u16string GroupPolicyTitle(const CLangResMgr& texts, int index)
{
    std::u16string name = texts.GetCaption(IDC_GROUP_GROUP);
    if (name.empty()) name = u"Group Policy";
    return NumberedTitle(name, index);
}
}   // namespace ipsecpage

// ---- access control ----

CAccessControlFragment::CAccessControlFragment(const CLangResMgr& texts, int& accessControl,
                                               IpsecRuleSettings& rules, IFragmentControl* owner,
                                               CWnd* parent)
    : CDialog(AccessControlTemplate(), parent), m_texts(texts), m_accessControl(accessControl),
      m_rules(rules), m_owner(owner)
{
    onCommand(IDC_AC_COMBO, CBN_SELCHANGE, [this] { OnSelchangeAccessControl(); });
    onCommand(IDC_AC_SETTINGS, [this] { OnClickedIpsecSettings(); });
}

// The combo has to be subclassed and filled before the stored value can be selected. The closing
// call sets the button's state and colour and makes the first report to the owner, since selecting
// from code raises no CBN_SELCHANGE.
BOOL CAccessControlFragment::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_combo.SubclassDlgItem(IDC_AC_COMBO, this);
    m_settings.SubclassDlgItem(IDC_AC_SETTINGS, this);
    ApplyCaptions(m_texts, m_hWnd);
    FillComboBoxesOf(m_texts, m_hWnd, IDC_AC_COMBO);
    SelectValue(m_combo, m_accessControl);
    OnSelchangeAccessControl();
    return TRUE;
}

// Brings the settings button and the owner in line with the combo. For IPsec the button is usable,
// and red while the rules are incomplete; for other values it is disabled and the rules are not
// looked at. A negative value means no selection and is reported as not valid.
void CAccessControlFragment::OnSelchangeAccessControl()
{
    if (Value() == kIpsec) {
        const bool valid = IsIpsecRuleComplete(m_rules);
        m_settings.SetTextColor(valid ? kNormal : kRed);
        m_settings.EnableWindow(TRUE);
        m_owner->NotifyValidity(valid ? 1 : 0);
    } else {
        m_settings.EnableWindow(FALSE);
        m_owner->NotifyValidity(Value() >= 0 ? 1 : 0);
    }
}

// The nested dialog gets the rules inside the owner's copy, so its OK changes that copy at once,
// yet the owner's Cancel still discards the change. A result other than IDOK leaves colour and
// validity as they were.
void CAccessControlFragment::OnClickedIpsecSettings()
{
    CIPSecDlg dlg(m_rules, m_texts, this);
    if (runIpsecDialog(dlg) != IDOK) return;
    m_settings.SetTextColor(kNormal);
    m_owner->NotifyValidity(1);
}

// Answers from the current selection, not from the value the fragment was opened with. Rules count
// for IPsec alone: value 0 or 1 is complete even if the rules are empty.
bool CAccessControlFragment::IsAccessControlComplete()
{
    if (Value() < 0) return false;
    return Value() != kIpsec || IsIpsecRuleComplete(m_rules);
}

// ---- service names ----

CCPServiceNameFragment::CCPServiceNameFragment(const CLangResMgr& texts, PortChoiceSettings& ports,
                                               IFragmentControl* owner, CWnd* parent)
    : CDialog(ServiceNameTemplate(), parent), m_texts(texts), m_ports(ports), m_owner(owner)
{
    onCommand(IDC_SN_ALL, [this] { OnClickedAll(); });
    // Sent before a row changes; a nonzero result refuses the change. Just the step from unticked
    // to ticked is refused once ten rows are ticked, so unticking and plain row selection still
    // work at the limit.
    onNotify(IDC_SN_LIST, LVN_ITEMCHANGING, [this](NMHDR* h, LRESULT* result) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(h);
        const bool toChecked = (change->uChanged & LVIF_STATE) && rowChecked(change->uNewState) &&
            !rowChecked(change->uOldState);
        *result = toChecked && m_checked >= kMaxCheckedServices ? 1 : 0;
    });
    // Sent after a row has changed, and keeps m_checked in step for the refusal above. An old
    // state image of 0 is a new row receiving its first check box, not a tick being removed or
    // set, so it is not counted.
    onNotify(IDC_SN_LIST, LVN_ITEMCHANGED, [this](NMHDR* h, LRESULT*) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(h);
        if ((change->uChanged & LVIF_STATE) &&
            rowChecked(change->uNewState) != rowChecked(change->uOldState) &&
            (change->uOldState & LVIS_STATEIMAGEMASK) != 0) {
            m_checked += rowChecked(change->uNewState) ? 1 : -1;
            UpdateCounter();
        }
        m_owner->NotifyValidity(1);
    });
}

BOOL CCPServiceNameFragment::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SN_LIST, this);
    ApplyCaptions(m_texts, m_hWnd);
    SetListColumns(m_texts, m_hWnd);
    FillServiceList();
    // The value 1 stands for all services. CheckDlgButton sends no click notification, so the
    // handler is called by hand to disable the list and tick its rows.
    if (m_ports.serviceBits == 1) {
        CheckDlgButton(IDC_SN_ALL, BST_CHECKED);
        OnClickedAll();
    }
    return TRUE;
}

void CCPServiceNameFragment::FillServiceList()
{
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    m_list.DeleteAllItems();
    m_checked = 0;
    // The services as the language file names them; the printer offers the first ones.
    for (int n = 1;; ++n) {
        const std::u16string text = m_texts.GetComboTextAt(IDC_SN_LIST, n);
        if (text.empty()) break;
        if (m_ports.offeredServices >= 0 && n > m_ports.offeredServices) continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), text.c_str());
        // The row remembers its service number, which SaveToRecord uses as the bit position.
        m_list.SetItemData(row, DWORD_PTR(n));
        // Bit n belongs to service n, and bit 0 is kept for the value 1, all services, which ticks
        // no row here. Thus 0x7FE ticks services 1 to 10. The bound on n keeps the shift within an
        // int.
        const bool on = m_ports.serviceBits > 1 && n < 31 && (m_ports.serviceBits >> n) & 1;
        if (on && m_checked < kMaxCheckedServices) {
            m_list.SetCheck(row, TRUE);
        }
    }
    // Counted afresh from the rows, so the total does not depend on the notifications that arrived
    // while the list was being filled.
    m_checked = 0;
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_checked += m_list.GetCheck(i) ? 1 : 0;
    // With ten rows or fewer the limit cannot refuse a tick, so the counter is hidden. Its text is
    // still kept up to date.
    if (m_list.GetItemCount() <= kMaxCheckedServices)
        if (CWnd* c = GetDlgItem(IDC_SN_COUNTER)) c->ShowWindow(SW_HIDE);
    UpdateCounter();
}

void CCPServiceNameFragment::UpdateCounter()
{
    const std::string text = std::to_string(m_checked) + "/" + std::to_string(kMaxCheckedServices);
    SetDlgItemText(IDC_SN_COUNTER, pagekit::Utf8ToWide(text).c_str());
}

// SetCheck passes through the same refusal as a user's click, so with twelve rows just ten show
// ticked although all services are meant. Clearing the box unticks every row; an earlier selection
// of single services does not come back.
void CCPServiceNameFragment::OnClickedAll()
{
    const bool all = checked(*this, IDC_SN_ALL);
    m_list.EnableWindow(all ? FALSE : TRUE);
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, all ? TRUE : FALSE);
    m_owner->NotifyValidity(1);
}

bool CCPServiceNameFragment::HasSelection() { return checked(*this, IDC_SN_ALL) || m_checked > 0; }

// Writes 1 for all services, otherwise one bit per ticked row: services 1 and 3 give 2 | 8 = 10.
// Because row numbers start at 1, single rows can never add up to the value 1.
void CCPServiceNameFragment::SaveToRecord()
{
    if (checked(*this, IDC_SN_ALL)) {
        m_ports.serviceBits = 1;
        return;
    }
    int bits = 0;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetCheck(i)) bits |= 1 << int(m_list.GetItemData(i));
    m_ports.serviceBits = bits;
}

// ---- port numbers ----

CCPPortNumberFragment::CCPPortNumberFragment(const CLangResMgr& texts, PortChoiceSettings& ports,
                                             IFragmentControl* owner, CWnd* parent)
    : CDialog(PortNumberTemplate(), parent), m_texts(texts), m_ports(ports), m_owner(owner)
{
    onCommand(IDC_PN_TRANSPORT, CBN_SELCHANGE, [this] { OnSelchangeTransport(); });
    onCommand(IDC_PN_LOCAL, EN_CHANGE, [this] { m_owner->NotifyValidity(1); });
    onCommand(IDC_PN_REMOTE, EN_CHANGE, [this] { m_owner->NotifyValidity(1); });
}

BOOL CCPPortNumberFragment::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_transport.SubclassDlgItem(IDC_PN_TRANSPORT, this);
    m_local.SubclassDlgItem(IDC_PN_LOCAL, this);
    m_remote.SubclassDlgItem(IDC_PN_REMOTE, this);
    ApplyCaptions(m_texts, m_hWnd);
    FillComboBoxesOf(m_texts, m_hWnd, IDC_PN_TRANSPORT);
    // Ten ports of five digits with nine commas make 59 characters, which fits into 60.
    m_local.SetLengthLimit(0, 60);
    m_remote.SetLengthLimit(0, 60);
    SelectValue(m_transport, m_ports.transport);
    m_local.SetWindowText(pagekit::Utf8ToWide(m_ports.localPorts).c_str());
    m_remote.SetWindowText(pagekit::Utf8ToWide(m_ports.remotePorts).c_str());
    OnSelchangeTransport();
    return TRUE;
}

// Port fields are usable for transports 1 and 2. For other values they are disabled but keep their
// text, so switching back shows it again.
void CCPPortNumberFragment::OnSelchangeTransport()
{
    const int t = ComboValue(m_transport);
    for (int id : {IDC_PN_LOCAL_LABEL, IDC_PN_LOCAL, IDC_PN_REMOTE_LABEL, IDC_PN_REMOTE})
        enable(*this, id, t == 1 || t == 2);
    m_owner->NotifyValidity(1);
}

// No transport chosen is invalid. A transport other than 1 or 2 is valid whatever the disabled
// port fields contain.
bool CCPPortNumberFragment::IsValid()
{
    const int t = ComboValue(m_transport);
    if (t < 0) return false;
    if (t != 1 && t != 2) return true;
    return m_local.IsInputValid() && m_remote.IsInputValid();
}

// For a transport without ports the function returns early, and the port texts already in the
// record stay there.
void CCPPortNumberFragment::SaveToRecord()
{
    m_ports.transport = ComboValue(m_transport);
    if (m_ports.transport != 1 && m_ports.transport != 2) return;
    m_ports.localPorts = pagekit::WideToUtf8(ControlText(m_local));
    m_ports.remotePorts = pagekit::WideToUtf8(ControlText(m_remote));
}

// ---- default policy ----

CDefaultPolicyDlg::CDefaultPolicyDlg(DefaultPolicySettings& target, const CLangResMgr& texts, CWnd* parent)
    : CDialog(DefaultPolicyTemplate(), parent), m_target(target), m_policy(target), m_texts(texts)
{}

BOOL CDefaultPolicyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyCaptions(m_texts, m_hWnd);
    const std::u16string title = m_texts.GetCaption(IDC_DEFAULT_GROUP);
    SetWindowText(title.empty() ? u"Default Policy" : title.c_str());
    // The fragment receives references to members of m_policy, not of m_target, which is what lets
    // Cancel leave the target untouched.
    m_access =
        std::make_unique<CAccessControlFragment>(m_texts, m_policy.accessControl, m_policy.rules, this, this);
    m_access->createFromTemplate(m_hWnd, true, IDD_ACCESS_CONTROL);
    placeAt(*this, *m_access, IDC_DP_PLACE);
    m_access->ShowWindow(SW_SHOW);
    NotifyValidity(m_access->IsAccessControlComplete() ? 1 : 0);
    return TRUE;
}

// This dialog has a single fragment, so the reported state decides about OK by itself.
void CDefaultPolicyDlg::NotifyValidity(int state) { enable(*this, IDOK, state != 0); }

// Confirmed IPsec rules are already in m_policy through the fragment's reference; the combo value
// is the one thing left to fetch before the copy replaces the target.
void CDefaultPolicyDlg::OnOK()
{
    m_policy.accessControl = m_access->Value();
    m_target = m_policy;
    EndDialog(IDOK);
}

// ---- group policy ----

CGroupPolicyDlg::CGroupPolicyDlg(GroupPolicySettings& target, const CLangResMgr& texts, CWnd* parent)
    : CDialog(GroupPolicyTemplate(), parent), m_target(target), m_policy(target), m_texts(texts)
{
    onCommand(IDC_GP_ENABLE, [this] { OnClickedEnablePolicy(); });
    onCommand(IDC_GP_REMOTE_TYPE, CBN_SELCHANGE, [this] { OnSelchangeRemoteAddress(); });
    onCommand(IDC_GP_METHOD, CBN_SELCHANGE, [this] { OnSelchangePortMethod(); });
    onCommand(IDC_GP_REMOTE_IP, EN_CHANGE, [this] {
        m_remote.Invalidate();
        NotifyValidity(1);
    });
}

// Builds in a fixed order: own controls and lists, then the three fragments, then the stored
// values, and last the handlers that derive enabled and visible states from those values.
BOOL CGroupPolicyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_local.SubclassDlgItem(IDC_GP_LOCAL, this);
    m_remoteType.SubclassDlgItem(IDC_GP_REMOTE_TYPE, this);
    m_remote.SubclassDlgItem(IDC_GP_REMOTE_IP, this);
    m_prefix.SubclassDlgItem(IDC_GP_PREFIX, this);
    m_method.SubclassDlgItem(IDC_GP_METHOD, this);
    ApplyCaptions(m_texts, m_hWnd);
    for (int id : {IDC_GP_LOCAL, IDC_GP_REMOTE_TYPE, IDC_GP_METHOD}) FillComboBoxesOf(m_texts, m_hWnd, id);
    // Fills the prefix lengths from 32 down to 1 unless the combo has entries already. The length
    // is kept as item data, as it differs from the position: row 8 holds 24.
    if (m_prefix.GetCount() == 0)
        for (int bits = 32; bits >= 1; --bits)
            m_prefix.SetItemData(m_prefix.AddString(pagekit::Utf8ToWide(std::to_string(bits)).c_str()),
                                 DWORD_PTR(bits));
    const std::u16string title = GroupPolicyTitle(m_texts, m_policy.index);
    SetWindowText(title.c_str());
    std::u16string format;
    // A result of 0 means the text was found; otherwise the box keeps the caption it has.
    if (LookupLangText(m_texts.m_mapStr, kPolicyEnableFormat, &format) == 0)
        SetDlgItemText(IDC_GP_ENABLE, FormatLangText(format, title).c_str());

    m_access =
        std::make_unique<CAccessControlFragment>(m_texts, m_policy.accessControl, m_policy.rules, this, this);
    m_access->createFromTemplate(m_hWnd, true, IDD_ACCESS_CONTROL);
    placeAt(*this, *m_access, IDC_GP_PLACE_ACCESS);
    m_access->ShowWindow(SW_SHOW);
    // Service names and port numbers share one placeholder and one ports record. Neither is shown
    // here; OnSelchangePortMethod picks the visible one.
    m_services = std::make_unique<CCPServiceNameFragment>(m_texts, m_policy.ports, this, this);
    m_services->createFromTemplate(m_hWnd, true, IDD_SERVICE_NAME);
    placeAt(*this, *m_services, IDC_GP_PLACE_PORTS);
    m_portNumbers = std::make_unique<CCPPortNumberFragment>(m_texts, m_policy.ports, this, this);
    m_portNumbers->createFromTemplate(m_hWnd, true, IDD_PORT_NUMBER);
    placeAt(*this, *m_portNumbers, IDC_GP_PLACE_PORTS);

    CheckDlgButton(IDC_GP_ENABLE, m_policy.enabled == 1 ? BST_CHECKED : BST_UNCHECKED);
    SelectValue(m_local, m_policy.localAddress);
    // The remote type is not stored by itself: an empty address selects type 0, any other text
    // type 1.
    SelectValue(m_remoteType, m_policy.remoteAddress.empty() ? 0 : 1);
    ShowAddress(m_remote, m_policy.remoteAddress);
    SelectValue(m_prefix, m_policy.prefixLength);
    SelectValue(m_method, m_policy.ports.method);
    OnClickedEnablePolicy();
    OnSelchangePortMethod();
    return TRUE;
}

// First switches everything by the enable box, then lets the narrower rules correct it: the access
// handler disables the settings button again when IPsec is not selected, the service list stays
// disabled while all services are ticked, and the remote handler, called last, settles the address
// fields and rechecks validity.
void CGroupPolicyDlg::OnClickedEnablePolicy()
{
    const bool on = checked(*this, IDC_GP_ENABLE);
    for (int id : {IDC_AC_LABEL, IDC_AC_COMBO, IDC_AC_SETTINGS}) enable(*m_access, id, on);
    if (on) m_access->OnSelchangeAccessControl();
    for (int id : {IDC_SN_LABEL, IDC_SN_COUNTER, IDC_SN_ALL}) enable(*m_services, id, on);
    enable(*m_services, IDC_SN_LIST, on && !checked(*m_services, IDC_SN_ALL));
    for (int id : {IDC_GP_LOCAL_LABEL, IDC_GP_LOCAL, IDC_GP_REMOTE_TYPE, IDC_GP_REMOTE_GROUP,
                   IDC_GP_REMOTE_IP, IDC_GP_METHOD_LABEL, IDC_GP_METHOD})
        enable(*this, id, on);
    OnSelchangeRemoteAddress();
}

// Address and prefix need both an enabled policy and a remote type other than 0.
void CGroupPolicyDlg::OnSelchangeRemoteAddress()
{
    const bool address = ComboValue(m_remoteType) != 0 && checked(*this, IDC_GP_ENABLE);
    for (int id :
         {IDC_GP_REMOTE_GROUP, IDC_GP_REMOTE_IP_LABEL, IDC_GP_REMOTE_IP, IDC_GP_PREFIX_LABEL, IDC_GP_PREFIX})
        enable(*this, id, address);
    NotifyValidity(1);
}

// Method 0 shows the service names, any other value the port numbers. Hiding a fragment keeps its
// input.
void CGroupPolicyDlg::OnSelchangePortMethod()
{
    const bool numbers = ComboValue(m_method) != 0;
    m_portNumbers->ShowWindow(numbers ? SW_SHOW : SW_HIDE);
    m_services->ShowWindow(numbers ? SW_HIDE : SW_SHOW);
    NotifyValidity(1);
}

// Ignores the reported state and checks the whole dialog again, as one fragment cannot judge the
// others. Reports arriving before all three fragments exist are dropped. A disabled policy can be
// confirmed whatever it contains; an enabled one needs, for instance under method 0, at least one
// service ticked or the box for all.
void CGroupPolicyDlg::NotifyValidity(int)
{
    if (!m_access || !m_services || !m_portNumbers) return;
    bool ok = true;
    if (checked(*this, IDC_GP_ENABLE)) {
        const int method = ComboValue(m_method);
        ok = m_access->IsAccessControlComplete() && ComboValue(m_local) >= 0 &&
            (ComboValue(m_remoteType) == 0 || (m_remote.IsInputValid() && ComboValue(m_prefix) >= 0)) &&
            method >= 0 && (method != 0 || m_services->HasSelection()) &&
            (method == 0 || m_portNumbers->IsValid());
    }
    enable(*this, IDOK, ok);
}

// Saves the fragment that the chosen method shows; the other's part of the ports record keeps its
// former values. Remote type 0 is stored as an empty address with prefix 0, which selects type 0
// again at the next opening. The input is stored for a disabled policy too.
void CGroupPolicyDlg::OnOK()
{
    m_policy.accessControl = m_access->Value();
    const int method = ComboValue(m_method);
    if (method != 0)
        m_portNumbers->SaveToRecord();
    else
        m_services->SaveToRecord();
    m_policy.enabled = checked(*this, IDC_GP_ENABLE) ? 1 : 0;
    m_policy.localAddress = ComboValue(m_local);
    if (ComboValue(m_remoteType) != 0) {
        m_policy.remoteAddress = AddressText(m_remote);
        m_policy.prefixLength = ComboValue(m_prefix);
    } else {
        m_policy.remoteAddress.clear();
        m_policy.prefixLength = 0;
    }
    m_policy.ports.method = method;
    m_target = m_policy;
    EndDialog(IDOK);
}
