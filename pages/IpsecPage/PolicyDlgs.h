// The default-policy (1100) and group-policy (1200) dialogs with their fragments: access control
// (3000, opening the IPsec settings dialog), service names (3300) and port numbers (3400). A
// dialog edits a copy of its policy and writes it back only at its OK; the fragments report
// changes of validity to their dialog, which enables OK from them.
#pragma once

#include "pages/IpsecPage/IpsecControls.h"
#include "pages/IpsecPage/IpsecDlgs.h"
#include "pages/IpsecPage/IpsecSettings.h"

#include "pagekit/ExButton.h"
#include "pagekit/ExComboBox.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"

#include <functional>
#include <memory>

// Lets a fragment report to either policy dialog without knowing which one contains it.
class IFragmentControl {
public:
    virtual ~IFragmentControl() = default;
    // Nonzero means the sender finds its input valid. CDefaultPolicyDlg takes the value as it is,
    // CGroupPolicyDlg treats it as a signal to check everything again.
    virtual void NotifyValidity(int state) = 0;
};

class CAccessControlFragment : public CDialog {
public:
    CAccessControlFragment(const CLangResMgr& texts, int& accessControl, ipsecpage::IpsecRuleSettings& rules,
                           IFragmentControl* owner, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnSelchangeAccessControl();
    void OnClickedIpsecSettings();
    bool IsAccessControlComplete();
    // Negative while nothing is selected.
    int Value() const { return ipsecpage::ComboValue(m_combo); }
    // The step that runs the nested dialog, replaceable so that a caller can drive it. A
    // replacement must return the dialog's result, because a result other than IDOK is handled as
    // a cancel.
    std::function<INT_PTR(CIPSecDlg&)> runIpsecDialog = [](CIPSecDlg& dlg) { return dlg.DoModal(); };

    CExComboBox m_combo;
    CExButton m_settings;

private:
    const CLangResMgr& m_texts;
    // Read once, to select the first item; the fragment never writes it. The dialog fetches the
    // new value with Value() at its OK.
    int& m_accessControl;
    // Lies in the dialog's copy and is handed on to CIPSecDlg, so it must outlive this fragment.
    ipsecpage::IpsecRuleSettings& m_rules;
    IFragmentControl* m_owner;
};

// Lists the services with check boxes and turns the ticks into the bits of the ports record, with
// the value 1 for all services.
class CCPServiceNameFragment : public CDialog {
public:
    CCPServiceNameFragment(const CLangResMgr& texts, ipsecpage::PortChoiceSettings& ports,
                           IFragmentControl* owner, CWnd* parent);
    BOOL OnInitDialog() override;
    void FillServiceList();
    bool HasSelection();
    void SaveToRecord();
    void OnClickedAll();
    void UpdateCounter();
    int Checked() const { return m_checked; }

    CListCtrl m_list;

private:
    const CLangResMgr& m_texts;
    ipsecpage::PortChoiceSettings& m_ports;
    IFragmentControl* m_owner;
    // Number of ticked rows. The list's notifications maintain it and also use it to refuse a tick
    // beyond the limit, so it has to match the rows.
    int m_checked = 0;
};

// Edits the transport and the two port lists. It shares the ports record with the service
// fragment, and each saves different fields of it.
class CCPPortNumberFragment : public CDialog {
public:
    CCPPortNumberFragment(const CLangResMgr& texts, ipsecpage::PortChoiceSettings& ports,
                          IFragmentControl* owner, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnSelchangeTransport();
    bool IsValid();
    void SaveToRecord();

    CExComboBox m_transport;
    CEditPortNumber m_local, m_remote;

private:
    const CLangResMgr& m_texts;
    ipsecpage::PortChoiceSettings& m_ports;
    IFragmentControl* m_owner;
};

class CDefaultPolicyDlg : public CDialog, public IFragmentControl {
public:
    CDefaultPolicyDlg(ipsecpage::DefaultPolicySettings& target, const CLangResMgr& texts, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void NotifyValidity(int state) override;
    // Null until OnInitDialog has created the fragment.
    CAccessControlFragment* Access() { return m_access.get(); }

private:
    ipsecpage::DefaultPolicySettings& m_target;
    // Declared before the fragment that refers to it, so it is destroyed after that fragment.
    ipsecpage::DefaultPolicySettings m_policy;
    const CLangResMgr& m_texts;
    std::unique_ptr<CAccessControlFragment> m_access;
};

class CGroupPolicyDlg : public CDialog, public IFragmentControl {
public:
    CGroupPolicyDlg(ipsecpage::GroupPolicySettings& target, const CLangResMgr& texts, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void NotifyValidity(int state) override;
    void OnClickedEnablePolicy();
    void OnSelchangeRemoteAddress();
    void OnSelchangePortMethod();
    CAccessControlFragment* Access() { return m_access.get(); }
    CCPServiceNameFragment* Services() { return m_services.get(); }
    CCPPortNumberFragment* Ports() { return m_portNumbers.get(); }

    CExComboBox m_local, m_remoteType, m_prefix, m_method;
    CExIPCtrlOwnSm m_remote;

private:
    ipsecpage::GroupPolicySettings& m_target;
    // All three fragments hold references into this copy; it must stay declared ahead of them.
    ipsecpage::GroupPolicySettings m_policy;
    const CLangResMgr& m_texts;
    std::unique_ptr<CAccessControlFragment> m_access;
    std::unique_ptr<CCPServiceNameFragment> m_services;
    std::unique_ptr<CCPPortNumberFragment> m_portNumbers;
};

namespace ipsecpage {
// "%s %d" of the group-policy caption of the page (control 1004) and the policy's number.
std::u16string GroupPolicyTitle(const CLangResMgr& texts, int index);
}   // namespace ipsecpage
