// The IEEE 802.1X page: the wired port authentication, the EAP method with the client's identities,
// the server-certificate validation with the server ID, the encryption strength, and the client
// and CA certificates in the certificate fragment. The record is Setting/IEEE802dot1XCfg/
// (Ieee8021xSettings.h); the EAP part is in use while wired 802.1X is on or the printer's Wi-Fi
// uses an Enterprise type. The certificates are stored, deleted and built into commands by the
// host's function codes through the fragment.
#pragma once

#include "pages/Ieee8021xPage/Ieee8021xSettings.h"
#include "pages/Ieee8021xPage/Ieee8021xTemplates.h"
#include "pages/common/CertificatePageView.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/ExEdit.h"
#include "pagekit/LaterPageCtrl.h"

namespace ieee8021xpage {
inline constexpr pagekit::LaterPage kPage{"Ieee8021xPage",
                                          "CIEEE8021XView",
                                          0x100D4,
                                          IDD_IEEE8021X,
                                          u"QVN_IEEE8021X",
                                          LeaveForm::RefusalQuestion,
                                          pagekit::PageFlavour::Network};
}   // namespace ieee8021xpage

class CIEEE8021XView : public netpages::CCertificatePageView {
public:
    CIEEE8021XView();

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

    void OnSelchangeWiredLan();
    void OnSelchangeAuthMethod();
    void UpdateAuthMethodControls(int method);
    void HideSettingControls();

    const ieee8021xpage::Ieee8021xSettings& Current() const { return m_current; }
    bool Found() const { return m_found; }
    // Null until the page was first shown.
    CCASignedCertificateFragment* Fragment() const { return m_fragment.get(); }

    CExComboBox m_wired, m_method, m_validation, m_strength;
    CExEdit m_userId, m_password, m_anonymousName, m_serverId;

protected:
    bool SettingsFound() const override { return m_found; }

private:
    // Which of the certificate fragment's controls a change reaches: its list and Import, or those
    // with its group and Delete.
    enum class FragmentControls { ListAndImport, All };
    void EnableFragment(bool enable, FragmentControls controls);

    ieee8021xpage::Ieee8021xSettings m_current, m_saved;
    bool m_found = false, m_savedFound = false;
    bool m_bReady = false;
};

class CIEEE8021XViewCtrl : public netpages::CCertificatePageCtrl<CIEEE8021XView> {
public:
    CIEEE8021XViewCtrl() : CCertificatePageCtrl(ieee8021xpage::kPage) {}
};
