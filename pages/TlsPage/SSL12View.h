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
#include "pages/common/NetworkPageView.h"

#include "pagekit/CertFragment.h"
#include "pagekit/LaterPages.h"

#include <functional>
#include <memory>
#include <vector>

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

class CSSL12View : public netpages::CNetworkPageView, public ICASignedCertificateFragment {
public:
    CSSL12View();
    ~CSSL12View() override;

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

    int CheckPageData() const;
    void OnClickedEditSelfSigned();
    void ApplyServerCertRule();
    void FillSummary();
    void SetReloadCertificates() { m_reloadCertificates = true; }

    // The host's certificate codes: the fragment's steps first, then the page's own.
    int TakeCommandBytes(void* buffer, DWORD capacity);
    void ResetSteps();
    int BuildNextImportCommand(DWORD* size);
    int BuildNextExportCommand(DWORD* size);
    int UploadPending();
    int DeletePending();

    const tlspage::TlsPageData& Current() const { return m_current; }
    const std::vector<pagekit::CertEntry>& Certificates() const { return m_certificates; }
    CCASignedCertificateFragment* Fragment() { return m_fragment.get(); }
    // How the self-signed certificate dialog is run on the current record (tests drive it):
    // IDOK or IDCANCEL.
    std::function<INT_PTR(CSSL12View&, tlspage::SelfSignedCertSettings&)> runSelfSignedDialog;

    CComboBox m_serverCert, m_strength, m_version, m_redirect, m_tls10, m_tls11, m_tls12;
    CListCtrl m_summary;

private:
    void ApplyLayout();
    void FillVersionEntries();
    void CreateCertificateFragment();
    void ReadCertificates(const pagekit::JsonParserRef& data);
    std::u16string ModelName() const;

    tlspage::TlsPageData m_current, m_kept;
    std::vector<pagekit::CertEntry> m_certificates;
    std::unique_ptr<CCASignedCertificateFragment> m_fragment;
    tlspage::CSelfSignedExport m_export;
    bool m_reloadCertificates = false;
    bool m_redirectClicked = false;   // the redirect box was clicked since the last read
    bool m_renewalSent = false;       // the last batch write carried a renewal
    bool m_bReady = false;
};

class CSSL12ViewCtrl : public pagekit::CLaterPageCtrl {
public:
    CSSL12ViewCtrl() : CLaterPageCtrl(tlspage::kPage) {}
    CSSL12View* GetView() const { return dynamic_cast<CSSL12View*>(ActiveView()); }
    void CreateViews() override { AddView(new CSSL12View); }
    void OnPageShown() override
    {
        if (CSSL12View* v = GetView()) v->OnActivatePage();
    }
    int CallFunction(int code, INT_PTR data) override;
};
