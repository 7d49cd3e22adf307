// The trap-destination dialog of the SNMP page (template 2000): whether the destination is used,
// its address (any but 127.0.0.1 and 255.255.255.255), community and port. OK stores into the
// entry it was given; Cancel changes nothing.
#pragma once

#include "pages/SnmpPage/SnmpRecord.h"

#include "pagekit/ExEdit.h"
#include "pagekit/LangResMgr.h"
#include "pagekit/NetworkEdits.h"
#include "platform/ui/Afx.h"

namespace snmppage {
constexpr UINT IDD_IP_TRAP = 2000;
enum : int {
    IDC_TRAP_ENABLE = 2001,
    IDC_TRAP_ADDRESS_LABEL = 2002,
    IDC_TRAP_ADDRESS = 2003,
    IDC_TRAP_COMMUNITY_LABEL = 2004,
    IDC_TRAP_COMMUNITY = 2005,
    IDC_TRAP_PORT_LABEL = 2006,
    IDC_TRAP_PORT = 2007,
    IDC_TRAP_PORT_SPIN = 2008,
};
constexpr int kTrapNameText = 1000;
constexpr int kTrapEnableFormat = 1001;
constexpr int kTrapOffText = 1002;
constexpr int kTrapOnText = 1003;
plat::ui::DialogTemplate TrapTemplate();
// "%s %d" of the destination name and number, the name never used as a format.
std::u16string TrapTitle(const CLangResMgr& texts, int number);
}   // namespace snmppage

class CIPTrapDlg : public CDialog {
public:
    CIPTrapDlg(SnmpTrapEntry& entry, const CLangResMgr& texts, CWnd* parent);
    ~CIPTrapDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void ApplyEnableRule();

    CExIPCtrlServer2 m_address;
    CExEdit m_community;
    CExEdit m_port;

private:
    SnmpTrapEntry& m_entry;
    const CLangResMgr& m_texts;
};
