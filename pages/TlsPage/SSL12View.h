// The SSL/TLS page: which certificate the printer's secure server presents, the encryption
// strength, the HTTPS redirect and the TLS versions (the rows the printer's layout asks for), the
// summary of the self-signed certificate with its dialog, and the CA-signed server certificate
// with its CA certificates in the certificate fragment. The record is Setting/SslTlsCfg/
// (TlsSettings.h) and the self-signed certificate's under Setting/CertCfg/SelfSignedCertUpdate/;
// the certificates are stored, deleted and built into commands by the host's function codes
// through the fragment, and the self-signed certificate by the page's own export.
#pragma once

#include "pages/TlsPage/SelfSignedCertSettings.h"
#include "pages/TlsPage/TlsSettings.h"
#include "pages/TlsPage/TlsTemplates.h"
#include "pages/common/CertificatePageView.h"

#include "pagekit/LaterPageCtrl.h"

#include <functional>

namespace tlspage {
inline constexpr pagekit::LaterPage kPage{"TlsPage",
                                          "CSSL12View",
                                          0x100D4,
                                          IDD_SSL12,
                                          u"QVN_SSL12",
                                          LeaveForm::RefusalQuestion,
                                          pagekit::PageFlavour::Network};
constexpr int kCertKindFile = 5;

// What the page holds of the printer: whether its data was read, the TLS record and the
// self-signed certificate's record.
struct TlsPageData {
    bool loaded = false;
    TlsSettings tls;
    SelfSignedCertSettings selfSigned;
};
}   // namespace tlspage

class CSSL12View : public netpages::CCertificatePageView, public ICASignedCertificateFragment {
public:
    CSSL12View();

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override { return true; }
    int BuildBatchRequest() override;
    int FinishBatchSave(INT_PTR result) override;

    // ICASignedCertificateFragment
    void OnImported(INT_PTR result) override;
    void OnDeleted() override;

    void OnClickedEditSelfSigned();
    void ApplyServerCertRule();
    void FillSummary();

    // The host's certificate codes: the fragment's steps first, then the page's own export.
    int TakeCommandBytes(void* buffer, DWORD capacity) override;
    void ResetSteps() override;
    int BuildNextExportCommand(DWORD* size) override;

    const tlspage::TlsPageData& Current() const { return m_current; }
    CCASignedCertificateFragment* Fragment() { return m_fragment.get(); }
    // How the self-signed certificate dialog is run on the current record (tests drive it):
    // IDOK or IDCANCEL.
    std::function<INT_PTR(CSSL12View&, tlspage::SelfSignedCertSettings&)> runSelfSignedDialog;

    CComboBox m_serverCert, m_strength, m_version, m_redirect, m_tls10, m_tls11, m_tls12;
    CListCtrl m_summary;

protected:
    bool SettingsFound() const override { return m_current.loaded; }

private:
    void ApplyLayout();
    void FillVersionEntries();
    std::u16string ModelName() const;

    tlspage::TlsPageData m_current, m_kept;
    tlspage::CSelfSignedExport m_export;
    bool m_redirectClicked = false;   // the redirect box was clicked since the last read
    bool m_renewalSent = false;       // the last batch write carried a renewal
    bool m_bReady = false;
};

class CSSL12ViewCtrl : public netpages::CCertificatePageCtrl<CSSL12View> {
public:
    CSSL12ViewCtrl() : CCertificatePageCtrl(tlspage::kPage) {}
};
