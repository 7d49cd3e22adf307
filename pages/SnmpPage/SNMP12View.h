// The SNMP page: SNMP v1 and v2 with their access authority, communities, the well-known
// community and the trap destinations (edited in CIPTrapDlg), and SNMP v3 with its first user slot
// and context name. Secrets are read and written sealed with the built-in pass phrase and never
// traced. Values not reported, or outside their vocabulary, stay unknown and are not written
// until the user sets them.
#pragma once

#include "pages/SnmpPage/IPTrapDlg.h"
#include "pages/SnmpPage/SnmpRecord.h"
#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/ExEdit.h"
#include "pagekit/FrameworkUtil.h"

#include <array>
#include <functional>

namespace snmppage {
constexpr UINT IDD_SNMP = 101;
enum : int {
    IDC_V1 = 1001,
    IDC_V2 = 1002,
    IDC_ACCESS_LABEL = 1003,
    IDC_ACCESS = 1004,
    IDC_COMMUNITY_FRAME = 1102,
    IDC_RO_LABEL = 1103,
    IDC_RO = 1104,
    IDC_RW_LABEL = 1105,
    IDC_RW = 1106,
    IDC_WELLKNOWN_LABEL = 1107,
    IDC_WELLKNOWN = 1108,
    IDC_TRAPS = 1201,
    IDC_TRAP_EDIT = 1202,
    IDC_V3 = 1301,
    IDC_USER_LABEL = 1302,
    IDC_USER = 1303,
    IDC_AUTH_FRAME = 1304,
    IDC_AUTH_ALG_LABEL = 1305,
    IDC_AUTH_ALG = 1306,
    IDC_AUTH_PW_LABEL = 1307,
    IDC_AUTH_PW = 1308,
    IDC_ENC_FRAME = 1309,
    IDC_ENC_ALG_LABEL = 1310,
    IDC_ENC_ALG = 1311,
    IDC_ENC_PW_LABEL = 1312,
    IDC_ENC_PW = 1313,
    IDC_CONTEXT_LABEL = 1314,
    IDC_CONTEXT = 1315,
};
inline constexpr char kV3Key[] = "Setting/SnmpV3Cfg/SnmpV3_Select";
plat::ui::DialogTemplate Template();
inline constexpr pagekit::LaterPage kPage{"SnmpPage",
                                          "CSNMP12View",
                                          0x100CE,
                                          IDD_SNMP,
                                          u"QVN_SNMP12",
                                          LeaveForm::RefusalQuestion,
                                          pagekit::PageFlavour::Network};
// Base64 of the sealed text, and back; a text that does not open reads as empty.
std::string DecryptPasswordText(const std::string& sealed);
}   // namespace snmppage

class CSNMP12View : public netpages::CNetworkPageView {
public:
    CSNMP12View();
    ~CSNMP12View() override;

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override;

    virtual int CheckPageData();
    void ApplyV12Rule();
    void ApplyV3Rule();
    void FillTrapList();
    // Runs the trap dialog on the selected destination; true when it ended with OK.
    bool EditSelectedTrap();

    const SnmpSettings& Current() const { return m_current; }
    const SnmpSettings& Saved() const { return m_saved; }
    // How the trap dialog is run (tests drive it); by default modal.
    std::function<INT_PTR(CIPTrapDlg&)> runTrapDialog = [](CIPTrapDlg& dlg) { return dlg.DoModal(); };

    CExComboBox m_cmbAccess, m_cmbWellKnown, m_cmbAuth, m_cmbEnc;
    std::array<CExEdit, 6> m_edits;   // 1104, 1106, 1303, 1308, 1313, 1315
    CListCtrl m_traps;

private:
    void ReadRecord(const pagekit::JsonParserRef& data);
    void WriteRecord(const pagekit::JsonParserRef& out) const;
    bool V12Equal() const;
    bool V3Equal() const;

    SnmpSettings m_current, m_saved;
    std::array<bool, 3> m_touched{};   // v1, v2, v3 boxes
    bool m_bReady = false;
};

class CSNMP12ViewCtrl : public netpages::COneViewPageCtrl<CSNMP12View> {
public:
    CSNMP12ViewCtrl() : COneViewPageCtrl(snmppage::kPage) {}
};
