// What the network security pages with the certificate fragment share: their own certificate and
// its two CA certificates as slots (read with the page's settings, again after a batch save that
// sent them, and written back into a settings file after a save in run modes 4 and 7), the
// fragment placed over a control of the page, the host's certificate codes through it, and their
// controller's answers to the host's function codes.
#pragma once

#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/CertFragment.h"

#include <memory>
#include <vector>

namespace netpages {

// Where a page's certificates stand in the printer's data.
struct CertificateKinds {
    const char* itemFamily;   // the item names' family (pagekit::CertItemNamesFor)
    int statusKind;           // pagekit::certkind
    int fileStatusKind;       // the statuses of a settings file (run mode 6), under the bare prefixes
};

class CCertificatePageView : public CNetworkPageView {
public:
    CCertificatePageView(const plat::ui::DialogTemplate& dialog, std::u16string section,
                         const CertificateKinds& kinds);
    ~CCertificatePageView() override;

    // Code 6: listed in run modes 4 and 7, else when the page's settings were read.
    virtual int CheckPageData() const;
    // The next read takes the certificates' statuses from the printer again.
    void SetReloadCertificates() { m_reloadCertificates = true; }
    const std::vector<pagekit::CertEntry>& Certificates() const { return m_certificates; }

    // The host's certificate codes, through the fragment. Before it is made there is nothing to
    // build or take (-6000) and nothing to upload or delete (1).
    virtual int TakeCommandBytes(void* buffer, DWORD capacity);
    virtual void ResetSteps();
    virtual int BuildNextImportCommand(DWORD* size);
    virtual int BuildNextExportCommand(DWORD* size);
    virtual int UploadPending();
    virtual int DeletePending();

protected:
    // Whether the page's own settings were read from the printer's data.
    virtual bool SettingsFound() const = 0;

    void MakeFragment(UINT dialogId);
    // Makes the fragment's window (made with MakeFragment before) with the caption of the group
    // captionId, puts it at the top left of the control placeId and shows it.
    void PlaceFragment(int captionId, int placeId, ICASignedCertificateFragment* listener = nullptr);
    // The statuses from the printer's data (kind 0) when none are held yet or a reload was asked for.
    void LoadCertificates(IDeviceJsonParser* parser);
    // After a batch save that succeeded in run modes 4 and 7: the statuses into the settings file.
    void StoreCertificateStatuses(INT_PTR result);
    void RefreshFragment();
    int FragmentChanges() const { return m_fragment ? m_fragment->HasChanges() : 0; }

    std::vector<pagekit::CertEntry> m_certificates;
    std::unique_ptr<CCASignedCertificateFragment> m_fragment;

private:
    void ReadCertificates(const pagekit::JsonParserRef& data);

    CertificateKinds m_kinds;
    bool m_reloadCertificates = false;
};

// The host's function codes for a view on CCertificatePageView: its check (6) and backup (16), the
// certificate codes (18, 19, 25 to 27), the batch save (32 with the certificates read again
// afterwards, 35 to 37, 48), activation (49) and the save of a changed page (50).
int AnswerCertificatePageCode(CCertificatePageView* view, int code, INT_PTR data);

template <typename View> class CCertificatePageCtrl : public COneViewPageCtrl<View> {
public:
    using COneViewPageCtrl<View>::COneViewPageCtrl;
    int CallFunction(int code, INT_PTR data) override
    {
        return AnswerCertificatePageCode(this->GetView(), code, data);
    }
};

}   // namespace netpages
