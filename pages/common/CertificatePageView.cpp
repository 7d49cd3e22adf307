#include "pages/common/CertificatePageView.h"

#include "pagekit/FrameworkUtil.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

namespace netpages {

namespace {

constexpr std::size_t kSlots = 3;   // the own certificate and CA certificates 1 and 2

bool savesIntoFile(int mode) { return mode == runmode::Reserved4 || mode == runmode::FileCert; }

}   // namespace

CCertificatePageView::CCertificatePageView(const plat::ui::DialogTemplate& dialog, std::u16string section,
                                           const CertificateKinds& kinds)
    : CNetworkPageView(dialog, std::move(section)), m_kinds(kinds)
{}

CCertificatePageView::~CCertificatePageView()
{
    for (pagekit::CertEntry& c : m_certificates) pagekit::WipeText(c.pkcs12Password);
}

int CCertificatePageView::CheckPageData() const
{
    if (savesIntoFile(RunMode())) return pageresult::Done;
    return SettingsFound() ? pageresult::Done : pageresult::NotListed;
}

void CCertificatePageView::MakeFragment(UINT dialogId)
{
    m_fragment = std::make_unique<CCASignedCertificateFragment>(dialogId);
}

void CCertificatePageView::PlaceFragment(int captionId, int placeId, ICASignedCertificateFragment* listener)
{
    if (!m_fragment) return;
    CString caption;
    if (CWnd* group = GetDlgItem(captionId)) group->GetWindowText(caption);
    RECT place{};
    if (CWnd* p = GetDlgItem(placeId)) {
        p->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    IRequestApp* request = nullptr;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::Broker, reinterpret_cast<LPARAM>(&request));
    if (m_certificates.size() < kSlots) m_certificates.resize(kSlots);
    const SharedAppInfo* block = SharedInfo();
    const std::u16string captionText(caption.GetString());
    const pagekit::CertItemNames names = pagekit::CertItemNamesFor(m_kinds.itemFamily);
    const bool made = request || !block
        ? m_fragment->Initialize(this, captionText, request, &m_certificates, names)
        : m_fragment->InitializeFromFolder(this, captionText, std::u16string(block->szLangFolder),
                                           block->nLangId, &m_certificates, names);
    if (!made) return;
    RECT own{};
    m_fragment->GetWindowRect(&own);
    m_fragment->MoveWindow(place.left, place.top, own.right - own.left, own.bottom - own.top, TRUE);
    if (listener) m_fragment->SetListener(listener);
    m_fragment->ShowWindow(SW_SHOW);
}

void CCertificatePageView::ReadCertificates(const pagekit::JsonParserRef& data)
{
    if (m_certificates.size() < kSlots) m_certificates.resize(kSlots);
    for (pagekit::CertEntry& c : m_certificates) pagekit::CCertSlotSet::ClearChoice(c);
    data.ReadCertStatuses(RunMode() == runmode::File ? m_kinds.fileStatusKind : m_kinds.statusKind,
                          m_certificates);
}

void CCertificatePageView::LoadCertificates(IDeviceJsonParser* parser)
{
    if (!m_certificates.empty() && !m_reloadCertificates) return;
    if (parser) ReadCertificates(pagekit::JsonParserRef(parser));
    m_reloadCertificates = false;
    RefreshFragment();
}

void CCertificatePageView::StoreCertificateStatuses(INT_PTR result)
{
    if (result != 1 || !savesIntoFile(RunMode()) || m_certificates.empty()) return;
    if (IDeviceJsonParser* parser = SettingsParser(0))
        pagekit::JsonParserRef(parser).WriteCertStatuses(m_kinds.statusKind, m_certificates);
}

void CCertificatePageView::RefreshFragment()
{
    if (m_fragment) m_fragment->RefreshRows();
}

int CCertificatePageView::TakeCommandBytes(void* buffer, DWORD capacity)
{
    return m_fragment ? m_fragment->TakeCommandBytes(buffer, capacity) : pagekit::certslot::NothingLeft;
}

void CCertificatePageView::ResetSteps()
{
    if (m_fragment) m_fragment->ResetSteps();
}

int CCertificatePageView::BuildNextImportCommand(DWORD* size)
{
    return m_fragment ? m_fragment->BuildNextImportCommand(m_pDeviceInfo, size)
                      : pagekit::certslot::NothingLeft;
}

int CCertificatePageView::BuildNextExportCommand(DWORD* size)
{
    return m_fragment ? m_fragment->BuildNextExportCommand(m_pDeviceInfo, size)
                      : pagekit::certslot::NothingLeft;
}

int CCertificatePageView::UploadPending()
{
    return m_fragment ? m_fragment->UploadPending(m_pDeviceInfo) : 1;
}

int CCertificatePageView::DeletePending()
{
    return m_fragment ? m_fragment->DeletePending(m_pDeviceInfo) : 1;
}

int AnswerCertificatePageCode(CCertificatePageView* v, int code, INT_PTR data)
{
    if (!v) return code == pagefn::ListCheck ? pageresult::NotListed : pageresult::NoFunction;
    switch (code) {
    case pagefn::ListCheck: return v->CheckPageData();
    case pagefn::Backup: return v->BackupSettings(data);
    case pagefn::TakeCertCommands: {
        const auto* pair = reinterpret_cast<const CertCommandBuffer*>(data);
        if (!pair || !pair->buffer) return pageresult::InvalidInput;
        return v->TakeCommandBytes(pair->buffer, pair->capacity);
    }
    case pagefn::ResetCertSteps: v->ResetSteps(); return 1;
    case pagefn::NextCertImportCommand: return v->BuildNextImportCommand(reinterpret_cast<DWORD*>(data));
    case pagefn::NextCertExportCommand: return v->BuildNextExportCommand(reinterpret_cast<DWORD*>(data));
    case pagefn::CertNoOp:
    case pagefn::TakesPartInBatch: return 1;
    case pagefn::BatchBuild: {
        const int r = v->BuildBatchRequest();
        v->SetReloadCertificates();
        return r;
    }
    case pagefn::BatchStep36: return v->UploadPending();
    case pagefn::BatchStep37: return v->DeletePending();
    case pagefn::BatchRefresh: v->FinishBatchSave(data); return 1;
    case pagefn::Activate: v->OnActivatePage(); return 1;
    case pagefn::SaveIfChanged: return v->CheckAndStore();
    default: return pageresult::NoFunction;
    }
}

}   // namespace netpages
