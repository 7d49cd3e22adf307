/*
 * Shows the device settings held by a CRegistryInfo and writes them back on OK. Init supplies the
 * settings and builds the matching template, so it has to run before the dialog opens.
 * OnInitDialog fills the controls and sets which boxes are enabled, and the radio handlers keep
 * that state in step with the user's choices.
 */
#include "micr/dialogs/CMicrDSS.h"

#include "micr/settings/CRegistryInfo.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"

namespace micr {

CMicrDSS::CMicrDSS()
{
    m_nIDTemplate = IDD_MICR_DSS;
    onCommand(IDC_RADIO_ERREVENT17, [this] { OnRadioErrevent17(); });
    onCommand(IDC_RADIO_ERREVENT15, [this] { OnRadioErrevent15(); });
    onCommand(IDC_RADIO_E13B, [this] { OnRadioE13b(); });
    onCommand(IDC_RADIO_CMC7, [this] { OnRadioCmc7(); });
}

void CMicrDSS::Init(CRegistryInfo*& info, int autoRemoveSelectable)
{
    m_pRegistry = info;
    m_autoRemoveSelectable = autoRemoveSelectable;
    m_ownTemplate = settingDialogTemplate(variant());
    m_hasOwnTemplate = true;
}

// Without settings the ServiceL numbering applies, both for the template and for the box lookups,
// so the two agree.
MicrVariant CMicrDSS::variant() const { return m_pRegistry ? m_pRegistry->variant() : MicrVariant::ServiceL; }

void CMicrDSS::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, removalBoxId(variant()), m_removalBox);
    DDX_Control(dx, parityBoxId(variant()), m_parityBox);
}

BOOL CMicrDSS::OnInitDialog()
{
    // As in MFC, the base call runs the data exchange that attaches m_removalBox and m_parityBox,
    // so it comes before their first use.
    CDialog::OnInitDialog();
    // These values are what the dialog shows when no settings object is held.
    int fireErrorEvent = 0, removeOption = 0, parityOption = 0, validation = 0;
    DWORD readFont = CRegistryInfo::kFontE13B;
    if (m_pRegistry) m_pRegistry->GetDSSSetting(fireErrorEvent, removeOption, readFont, parityOption, validation);
    // Only the lowest bit counts: a stored 2 selects E-13B and a stored 3 selects CMC7.
    const bool e13b = readFont % 2 == 0;
    CheckRadioButton(IDC_RADIO_ERREVENT17, IDC_RADIO_ERREVENT15,
                     fireErrorEvent ? IDC_RADIO_ERREVENT17 : IDC_RADIO_ERREVENT15);
    // Both boxes apply only while the "every error" option is off. The removal box also needs a
    // device that allows the choice, and the parity box needs the E-13B font.
    m_removalBox.EnableWindow(m_autoRemoveSelectable != 0 && fireErrorEvent == 0);
    m_parityBox.EnableWindow(fireErrorEvent == 0 && e13b);
    m_removalBox.SetCheck(removeOption ? BST_CHECKED : BST_UNCHECKED);
    m_parityBox.SetCheck(parityOption ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_VALIDATION, validation ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_RADIO_E13B, IDC_RADIO_CMC7, e13b ? IDC_RADIO_E13B : IDC_RADIO_CMC7);
    return TRUE;
}

// Disabling a box keeps its check mark.
void CMicrDSS::OnRadioErrevent17()
{
    m_removalBox.EnableWindow(FALSE);
    m_parityBox.EnableWindow(FALSE);
}

void CMicrDSS::OnRadioErrevent15()
{
    if (m_autoRemoveSelectable) m_removalBox.EnableWindow(TRUE);
    // The parity box comes back only if E-13B is selected; with CMC7 it stays disabled until
    // OnRadioE13b runs.
    if (checked(IDC_RADIO_E13B)) m_parityBox.EnableWindow(TRUE);
}

void CMicrDSS::OnRadioE13b()
{
    if (checked(IDC_RADIO_ERREVENT15)) m_parityBox.EnableWindow(TRUE);
}

void CMicrDSS::OnRadioCmc7() { m_parityBox.EnableWindow(FALSE); }

void CMicrDSS::OnOK()
{
    // A dialog without settings takes the failure path too: it shows the message and stays open.
    const LONG r = m_pRegistry ? m_pRegistry->SetDSSSetting(checked(IDC_RADIO_ERREVENT17) ? 1 : 0,
                                                            m_removalBox.GetCheck() == BST_CHECKED ? 1 : 0,
                                                            checked(IDC_RADIO_E13B) ? CRegistryInfo::kFontE13B
                                                                                    : CRegistryInfo::kFontCMC7,
                                                            m_parityBox.GetCheck() == BST_CHECKED ? 1 : 0,
                                                            checked(IDC_CHECK_VALIDATION) ? 1 : 0)
                               : plat::opos::OPOS_E_FAILURE;
    if (r != plat::opos::OPOS_SUCCESS) {
        AfxMessageBox(u"Failed to save. Please run it with administrative privileges.", MB_OK | MB_ICONWARNING);
        return;
    }
    EndDialog(IDOK);
}

}   // namespace micr
