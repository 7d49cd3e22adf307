// The IEEE 802.1X page: the wired port authentication, the EAP method with the client's identities,
// the server-certificate validation with the server ID, the encryption strength, and the client
// and CA certificates in the certificate fragment. The record is Setting/IEEE802dot1XCfg/
// (Ieee8021xSettings.h); the EAP part is in use while wired 802.1X is on or the printer's Wi-Fi
// uses an Enterprise type. The certificates are stored, deleted and built into commands by the
// host's function codes through the fragment.
#pragma once

#include "pages/Ieee8021xPage/Ieee8021xSettings.h"
#include "pages/Ieee8021xPage/Ieee8021xTemplates.h"
#include "pages/common/NetworkPageView.h"

#include "pagekit/CertFragment.h"
#include "pagekit/ExComboBox.h"
#include "pagekit/ExEdit.h"
#include "pagekit/LaterPages.h"

#include <memory>
#include <vector>

namespace ieee8021xpage {
inline constexpr pagekit::LaterPage kPage{"Ieee8021xPage",
                                          "CIEEE8021XView",
                                          0x100D4,
                                          IDD_IEEE8021X,
                                          u"QVN_IEEE8021X",
                                          LeaveForm::RefusalQuestion,
                                          pagekit::PageFlavour::Network};
}   // namespace ieee8021xpage

class CIEEE8021XView : public netpages::CNetworkPageView {
public:
    CIEEE8021XView();
    ~CIEEE8021XView() override;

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
    void OnSelchangeWiredLan();
    void OnSelchangeAuthMethod();
    void UpdateAuthMethodControls(int method);
    void HideSettingControls();
    void SetReloadCertificates() { m_reloadCertificates = true; }

    const ieee8021xpage::Ieee8021xSettings& Current() const { return m_current; }
    bool Found() const { return m_found; }
    // Null until the page was first shown.
    CCASignedCertificateFragment* Fragment() const { return m_fragment.get(); }

    CExComboBox m_wired, m_method, m_validation, m_strength;
    CExEdit m_userId, m_password, m_anonymousName, m_serverId;

private:
    void CreateCertificateFragment();
    void ReadCertificates(const pagekit::JsonParserRef& data);
    void EnableFragment(bool listAndImport, bool deleteToo);

    ieee8021xpage::Ieee8021xSettings m_current, m_saved;
    bool m_found = false, m_savedFound = false;
    std::vector<pagekit::CertEntry> m_certificates;
    bool m_reloadCertificates = false;
    bool m_bReady = false;
    std::unique_ptr<CCASignedCertificateFragment> m_fragment;
};

class CIEEE8021XViewCtrl : public pagekit::CLaterPageCtrl {
public:
    CIEEE8021XViewCtrl() : CLaterPageCtrl(ieee8021xpage::kPage) {}
    CIEEE8021XView* GetView() const { return dynamic_cast<CIEEE8021XView*>(ActiveView()); }
    void CreateViews() override { AddView(new CIEEE8021XView); }
    void OnPageShown() override
    {
        if (CIEEE8021XView* v = GetView()) v->OnActivatePage();
    }
    int CallFunction(int code, INT_PTR data) override;
};
