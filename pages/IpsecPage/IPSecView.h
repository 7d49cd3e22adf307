// The IPsec page: the IPsec/IP filter switch, the default policy and the group policies (each
// edited in its dialog), and the client and CA certificates in the certificate fragment. The
// record is Setting/IpsecCfg/ (IpsecSettings.h); the certificates are stored, deleted and built
// into commands by the host's function codes through the fragment.
#pragma once

#include "pages/IpsecPage/IpsecSettings.h"
#include "pages/IpsecPage/IpsecTemplates.h"
#include "pages/IpsecPage/PolicyDlgs.h"
#include "pages/common/NetworkPageView.h"

#include "pagekit/CertFragment.h"
#include "pagekit/ExButton.h"
#include "pagekit/LaterPages.h"

#include <functional>
#include <memory>
#include <vector>

namespace ipsecpage {
inline constexpr pagekit::LaterPage kPage{"IpsecPage",
                                          "CIPSecView",
                                          0x100D4,
                                          IDD_IPSEC,
                                          u"QVN_IPSEC",
                                          LeaveForm::RefusalQuestion,
                                          pagekit::PageFlavour::Network};
constexpr int kCertKindIpsec = 2;
constexpr int kCertKindFile = 6;
}   // namespace ipsecpage

class CIPSecView : public netpages::CNetworkPageView {
public:
    CIPSecView();
    ~CIPSecView() override;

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

    virtual int CheckPageData();
    void OnClickedEnable();
    void OnClickedEditDefaultPolicy();
    void OnClickedEditGroupPolicy();
    void FillDefaultPolicyList();
    void FillGroupPolicyList();
    void UpdateDefaultPolicyRow();
    void UpdateGroupPolicyRow(int row);
    void SetReloadCertificates() { m_reloadCertificates = true; }

    const ipsecpage::IpsecSettings& Current() const { return m_current; }
    const std::vector<pagekit::CertEntry>& Certificates() const { return m_certificates; }
    CCASignedCertificateFragment& Fragment() { return m_fragment; }
    // How the policy dialogs are run (tests drive them); by default modal.
    std::function<INT_PTR(CDefaultPolicyDlg&)> runDefaultPolicyDialog = [](CDefaultPolicyDlg& d) {
        return d.DoModal();
    };
    std::function<INT_PTR(CGroupPolicyDlg&)> runGroupPolicyDialog = [](CGroupPolicyDlg& d) {
        return d.DoModal();
    };

    CListCtrl m_defaultList, m_groupList;
    CExButton m_defaultEdit;

private:
    bool PolicyIncomplete(int accessControl, const ipsecpage::IpsecRuleSettings& rules) const;
    void CreateCertificateFragment();
    void ReadCertificates(const pagekit::JsonParserRef& data);

    ipsecpage::IpsecSettings m_current, m_saved;
    std::vector<pagekit::CertEntry> m_certificates;
    bool m_reloadCertificates = false;
    bool m_bReady = false;
    CCASignedCertificateFragment m_fragment{certui::IDD_FRAGMENT};
};

class CIPSecViewCtrl : public pagekit::CLaterPageCtrl {
public:
    CIPSecViewCtrl() : CLaterPageCtrl(ipsecpage::kPage) {}
    CIPSecView* GetView() const { return dynamic_cast<CIPSecView*>(ActiveView()); }
    void CreateViews() override { AddView(new CIPSecView); }
    void OnPageShown() override
    {
        if (CIPSecView* v = GetView()) v->OnActivatePage();
    }
    int CallFunction(int code, INT_PTR data) override;
};
