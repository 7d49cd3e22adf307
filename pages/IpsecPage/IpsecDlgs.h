// The IPsec settings dialog (1300) of a policy and its IKE dialog (1400) with the authentication
// method (3100) and pre-shared key (3200) fragments. Each dialog edits a copy and writes it into
// the record it was given only at its OK, so the outermost dialog's Cancel drops what nested
// dialogs confirmed. The pre-shared key and IDs stay in wiping holders; the key edit is emptied
// before its dialog ends.
#pragma once

#include "pages/IpsecPage/IpsecControls.h"
#include "pages/IpsecPage/IpsecSettings.h"

#include "pagekit/ExButton.h"
#include "pagekit/ExComboBox.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"

#include <memory>

class IIkeControl {
public:
    virtual ~IIkeControl() = default;
    virtual void NotifyValidity(int state) = 0;
};

class CIKEPreSharedKeyFragment : public CDialog {
public:
    CIKEPreSharedKeyFragment(const CLangResMgr& texts, const ipsecpage::IkeAuthSettings& side, int kind,
                             IIkeControl* owner, CWnd* parent);
    ~CIKEPreSharedKeyFragment() override;
    BOOL OnInitDialog() override;
    void OnSelchangeIdType();
    bool IsKeyValid();
    bool IsIdValid();
    bool IsComplete();
    // Takes the typed key and ID into side (the key edit is emptied).
    void SaveTo(ipsecpage::IkeAuthSettings& side);
    void EmptyKey();

    CExEdit m_key;
    CExComboBox m_idType;
    CEditIkeId m_id;
    CExIPCtrlOwnSm m_idAddress;

private:
    const CLangResMgr& m_texts;
    const ipsecpage::IkeAuthSettings& m_side;
    int m_kind;
    IIkeControl* m_owner;
};

class CIKEAuthMethodFragment : public CDialog {
public:
    CIKEAuthMethodFragment(const CLangResMgr& texts, const ipsecpage::IkeAuthSettings& side, int kind,
                           IIkeControl* owner, CWnd* parent);
    ~CIKEAuthMethodFragment() override;
    BOOL OnInitDialog() override;
    void OnSelchangeAuthMethod();
    bool IsComplete();
    void SaveToRecord(ipsecpage::IkeAuthSettings& side);
    CIKEPreSharedKeyFragment* KeyFragment() { return m_keyFragment.get(); }

    CExComboBox m_method;

private:
    const CLangResMgr& m_texts;
    const ipsecpage::IkeAuthSettings& m_side;
    int m_kind;
    IIkeControl* m_owner;
    std::unique_ptr<CIKEPreSharedKeyFragment> m_keyFragment;
};

class CIKEDlg : public CDialog, public IIkeControl {
public:
    // kind 1 IKEv1 (one side), 2 IKEv2 (local and remote).
    CIKEDlg(ipsecpage::IkeSettings& target, int kind, const CLangResMgr& texts, CWnd* parent);
    ~CIKEDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void NotifyValidity(int state) override;
    CIKEAuthMethodFragment* Side(int i) { return i == 0 ? m_local.get() : m_remote.get(); }

    CExComboBox m_encryption, m_authentication, m_keyExchange;

private:
    ipsecpage::IkeSettings& m_target;
    ipsecpage::IkeSettings m_ike;
    int m_kind;
    const CLangResMgr& m_texts;
    std::unique_ptr<CIKEAuthMethodFragment> m_local, m_remote;
};

class CIPSecDlg : public CDialog {
public:
    CIPSecDlg(ipsecpage::IpsecRuleSettings& target, const CLangResMgr& texts, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSelchangeIkeVersion();
    void OnClickedDetailedSettings();
    void OnSelchangeEncapsulation();
    void OnChangeRemoteGateway();
    void OnSelchangeSecurityProtocol();
    bool IsSelectedRuleComplete();
    // How the IKE dialog is run (tests drive it); by default modal.
    std::function<INT_PTR(CIKEDlg&)> runIkeDialog = [](CIKEDlg& dlg) { return dlg.DoModal(); };
    const ipsecpage::IpsecRuleSettings& Working() const { return m_rules; }

    CExComboBox m_ikeVersion, m_encapsulation, m_protocol, m_encryption, m_authentication;
    CExButton m_details;
    CExIPCtrlOwnSm m_gateway;

private:
    ipsecpage::IkeSettings& chosenIke();
    void EnableOk(bool on);

    ipsecpage::IpsecRuleSettings& m_target;
    ipsecpage::IpsecRuleSettings m_rules;
    const CLangResMgr& m_texts;
    int m_shownProtocol = -1;
};
