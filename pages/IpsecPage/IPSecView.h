// The IPsec page: the IPsec/IP filter switch, the default policy and the group policies (each
// edited in its dialog), and the client and CA certificates in the certificate fragment. The
// record is Setting/IpsecCfg/ (IpsecSettings.h); the certificates are stored, deleted and built
// into commands by the host's function codes through the fragment.
#pragma once

#include "pages/IpsecPage/IpsecSettings.h"
#include "pages/IpsecPage/IpsecTemplates.h"
#include "pages/IpsecPage/PolicyDlgs.h"
#include "pages/common/CertificatePageView.h"

#include "pagekit/ExButton.h"
#include "pagekit/LaterPageCtrl.h"

#include <functional>

namespace ipsecpage {
inline constexpr pagekit::LaterPage kPage{"IpsecPage",
                                          "CIPSecView",
                                          0x100D4,
                                          IDD_IPSEC,
                                          u"QVN_IPSEC",
                                          LeaveForm::RefusalQuestion,
                                          pagekit::PageFlavour::Network};
constexpr int kCertKindIpsec = pagekit::certkind::Ipsec;
constexpr int kCertKindFile = 6;
}   // namespace ipsecpage

class CIPSecView : public netpages::CCertificatePageView {
public:
    CIPSecView();

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override;
    int FinishBatchSave(INT_PTR result) override;

    void OnClickedEnable();
    void OnClickedEditDefaultPolicy();
    void OnClickedEditGroupPolicy();
    void FillDefaultPolicyList();
    void FillGroupPolicyList();
    void UpdateDefaultPolicyRow();
    void UpdateGroupPolicyRow(int row);

    const ipsecpage::IpsecSettings& Current() const { return m_current; }
    // Made with the view, its window when the page is first shown.
    CCASignedCertificateFragment& Fragment() { return *m_fragment; }
    // How the policy dialogs are run (tests drive them); by default modal.
    std::function<INT_PTR(CDefaultPolicyDlg&)> runDefaultPolicyDialog = [](CDefaultPolicyDlg& d) {
        return d.DoModal();
    };
    std::function<INT_PTR(CGroupPolicyDlg&)> runGroupPolicyDialog = [](CGroupPolicyDlg& d) {
        return d.DoModal();
    };

    CListCtrl m_defaultList, m_groupList;
    CExButton m_defaultEdit;

protected:
    bool SettingsFound() const override { return m_current.found != 0; }

private:
    bool PolicyIncomplete(int accessControl, const ipsecpage::IpsecRuleSettings& rules) const;

    ipsecpage::IpsecSettings m_current, m_saved;
    bool m_bReady = false;
};

class CIPSecViewCtrl : public netpages::CCertificatePageCtrl<CIPSecView> {
public:
    CIPSecViewCtrl() : CCertificatePageCtrl(ipsecpage::kPage) {}
};
