/*
 * Shows and edits the IPsec settings with two copies of the record: the working one and the one
 * last loaded or committed, against which changes are judged. Loading fills both, the policy
 * dialogs edit the working copy, and building a request writes it out. Certificates travel beside
 * the record through the base class and its fragment. In run mode FileCert the IPsec controls are
 * hidden and the certificate fragment is what remains.
 */
#include "pages/IpsecPage/IPSecView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

using namespace ipsecpage;

namespace {

constexpr COLORREF kNormal = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kIpsec = 2;
constexpr int kPolicyOffText = 1000;   // + enabled

}   // namespace

CIPSecView::CIPSecView()
    : CCertificatePageView(PageTemplate(), std::u16string(kPage.section),
                           {"Ipsec", kCertKindIpsec, kCertKindFile})
{
    MakeFragment(certui::IDD_FRAGMENT);
    onCommand(IDC_ENABLE, [this] { OnClickedEnable(); });
    onCommand(IDC_DEFAULT_EDIT, [this] { OnClickedEditDefaultPolicy(); });
    onCommand(IDC_GROUP_EDIT, [this] { OnClickedEditGroupPolicy(); });
    onNotify(IDC_GROUP_LIST, NM_CLICK, [this](NMHDR* h, LRESULT* result) {
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(h);
        LVHITTESTINFO hit{};
        hit.pt = click->ptAction;
        // If the notification names no row, the click point is tested again across the columns; a
        // click outside the rows disables the button.
        const bool onRow = click->iItem >= 0 || (m_groupList.SubItemHitTest(&hit) >= 0 && hit.iItem >= 0);
        EnableItems({IDC_GROUP_EDIT}, onRow);
        *result = 0;
    });
}

void CIPSecView::OnInitialUpdate()
{
    // A second call would subclass the controls and fill the lists again.
    if (m_bReady) return;
    m_bReady = true;
    CCertificatePageView::OnInitialUpdate();
    m_defaultList.SubclassDlgItem(IDC_DEFAULT_LIST, this);
    m_groupList.SubclassDlgItem(IDC_GROUP_LIST, this);
    m_defaultEdit.SubclassDlgItem(IDC_DEFAULT_EDIT, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    // The columns have to exist before the lists are filled, because the rows write their texts
    // into columns 1 and 2.
    SetListColumns(m_pageTexts, m_hWnd);
    LoadSettings();
    if (RunMode() == runmode::FileCert) {
        SetChecked(IDC_ENABLE, false);
        EnableItems({IDC_ENABLE}, false);
        ShowItems({IDC_IPSEC_FRAME, IDC_ENABLE, IDC_DEFAULT_GROUP, IDC_DEFAULT_LIST, IDC_DEFAULT_EDIT,
                   IDC_GROUP_GROUP, IDC_GROUP_LIST, IDC_GROUP_EDIT, IDC_CERT_GROUP},
                  false);
    } else {
        FillDefaultPolicyList();
        FillGroupPolicyList();
        OnClickedEnable();
    }
    // With the IPsec frame hidden, the fragment takes that frame's place.
    PlaceFragment(IDC_CERT_GROUP, RunMode() == runmode::FileCert ? IDC_IPSEC_FRAME : IDC_CERT_GROUP);
}

int CIPSecView::LoadSettings()
{
    // Without a parser the working copy keeps its values. It becomes the saved copy either way, so
    // the record shows no change after a load.
    IDeviceJsonParser* parser = SettingsParser(0);
    if (parser) LoadIpsecSettings(pagekit::JsonParserRef(parser), m_current);
    m_saved = m_current;
    LoadCertificates(parser);
    return 1;
}

int CIPSecView::BuildRequest(int kind)
{
    // The password goes in even if there is no parser for the settings.
    PutPasswordIntoRequest();
    if (IDeviceJsonParser* parser = SettingsParser(kind))
        StoreIpsecSettings(m_current, pagekit::JsonParserRef(parser));
    return 1;
}

void CIPSecView::ShowSettings()
{
    if (!m_hWnd) return;
    if (m_current.enabled != -1) SetChecked(IDC_ENABLE, m_current.enabled == 1);
    OnClickedEnable();
}

void CIPSecView::CollectSettings()
{
    // An unread switch stays -1; taking 0 from its unticked box would count as a change.
    if (m_hWnd && m_current.enabled != -1) m_current.enabled = IsChecked(IDC_ENABLE) ? 1 : 0;
}

int CIPSecView::CommitSettings()
{
    m_saved = m_current;
    return 1;
}

int CIPSecView::IsModified()
{
    // Ticking the box does not touch the record, so its state is fetched before the comparison.
    CollectSettings();
    if (!(m_current == m_saved)) return 1;
    return FragmentChanges();
}

// Rules matter only where access control is 2; with another value even empty rules pass.
bool CIPSecView::PolicyIncomplete(int accessControl, const IpsecRuleSettings& rules) const
{
    return accessControl == kIpsec && !IsIpsecRuleComplete(rules);
}

bool CIPSecView::IsValid()
{
    // Before the window exists the record answers in place of the box.
    const bool on = m_hWnd ? IsChecked(IDC_ENABLE) : m_current.enabled == 1;
    if (!on || RunMode() == runmode::FileCert) return true;
    if (PolicyIncomplete(m_current.defaultPolicy.accessControl, m_current.defaultPolicy.rules)) return false;
    // A group policy that is off or unread may stay incomplete without holding up the page.
    for (const GroupPolicySettings& g : m_current.groupPolicies)
        if (g.enabled == 1 && PolicyIncomplete(g.accessControl, g.rules)) return false;
    return true;
}

int CIPSecView::FinishBatchSave(INT_PTR result)
{
    // The certificate statuses are taken from the result first; the reload then replaces both
    // copies of the record.
    StoreCertificateStatuses(result);
    LoadSettings();
    return 1;
}

void CIPSecView::OnActivatePage()
{
    CCertificatePageView::OnActivatePage();
    // Run after the base class's own activation, so that the two copies are equal when the page
    // comes up.
    m_saved = m_current;
    RefreshFragment();
}

void CIPSecView::OnClickedEnable()
{
    if (!m_hWnd) return;
    const bool on = IsChecked(IDC_ENABLE);
    EnableItems({IDC_DEFAULT_LIST, IDC_GROUP_LIST, IDC_DEFAULT_EDIT}, on);
    // Disabled at each switch, on or off, until a click on a row enables it, because editing needs
    // a selected row.
    EnableItems({IDC_GROUP_EDIT}, false);
    // Red marks a default policy that IsValid would refuse; the normal colour comes back when its
    // dialog ends with OK.
    if (on && PolicyIncomplete(m_current.defaultPolicy.accessControl, m_current.defaultPolicy.rules))
        m_defaultEdit.SetTextColor(kRed);
}

void CIPSecView::OnClickedEditDefaultPolicy()
{
    CDefaultPolicyDlg dlg(m_current.defaultPolicy, m_pageTexts, this);
    if (runDefaultPolicyDialog(dlg) != IDOK) return;
    UpdateDefaultPolicyRow();
    m_defaultEdit.SetTextColor(kNormal);
}

void CIPSecView::OnClickedEditGroupPolicy()
{
    const int row = m_groupList.GetNextItem(-1, LVNI_SELECTED);
    // GetNextItem gives -1 when no row is selected.
    if (row < 0 || std::size_t(row) >= m_current.groupPolicies.size()) return;
    CGroupPolicyDlg dlg(m_current.groupPolicies[std::size_t(row)], m_pageTexts, this);
    if (runGroupPolicyDialog(dlg) != IDOK) return;
    UpdateGroupPolicyRow(row);
}

void CIPSecView::FillDefaultPolicyList()
{
    m_defaultList.DeleteAllItems();
    m_defaultList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // SetItemText only changes an existing row, so an empty one is inserted first.
    m_defaultList.InsertItem(0, u"");
    UpdateDefaultPolicyRow();
}

void CIPSecView::FillGroupPolicyList()
{
    m_groupList.DeleteAllItems();
    m_groupList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (std::size_t i = 0; i < m_current.groupPolicies.size(); ++i) {
        // Rows count from 0 and titles from 1, so row 0 gets the title for 1. Row and vector index
        // must stay equal, since editing uses the row as the index.
        m_groupList.InsertItem(int(i), GroupPolicyTitle(m_pageTexts, int(i) + 1).c_str());
        UpdateGroupPolicyRow(int(i));
    }
}

void CIPSecView::UpdateDefaultPolicyRow()
{
    const std::u16string access =
        m_pageTexts.GetComboText(IDC_AC_COMBO, m_current.defaultPolicy.accessControl);
    m_defaultList.SetItemText(0, 0, access.c_str());
}

void CIPSecView::UpdateGroupPolicyRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_current.groupPolicies.size()) return;
    const GroupPolicySettings& g = m_current.groupPolicies[std::size_t(row)];
    std::u16string state;
    // An unread state leaves the cell blank; otherwise 0 looks up text 1000 and 1 looks up 1001.
    if (g.enabled >= 0) LookupLangText(m_pageTexts.m_mapStr, kPolicyOffText + g.enabled, &state);
    m_groupList.SetItemText(row, 1, state.c_str());
    m_groupList.SetItemText(row, 2, m_pageTexts.GetComboText(IDC_AC_COMBO, g.accessControl).c_str());
}
