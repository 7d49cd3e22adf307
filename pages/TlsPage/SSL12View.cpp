/*
 * Keeps a record of the TLS settings in step with the page's controls and carries it into the
 * printer's data. LoadSettings fills m_current and copies it to m_kept; ShowSettings puts
 * m_current into the controls, CollectSettings takes it back, and IsModified compares the two
 * records. BuildBatchRequest notes whether a renewal goes out, and FinishBatchSave settles that
 * renewal and then reads the data again. Export commands come from the certificate base class
 * first and from m_export once that has nothing left.
 */
#include "pages/TlsPage/SSL12View.h"

#include "pages/TlsPage/SelfSignedCertDlg.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

using namespace tlspage;

namespace {

constexpr int kSelfSigned = 0;
constexpr int kCaSigned = 1;
constexpr std::size_t kModelNameChars = 64;

// Selects the entry at a position; -1 (or a position the list lacks) selects none.
void selectPosition(CComboBox& box, int position)
{
    if (!box.m_hWnd) return;
    box.SetCurSel(position >= 0 && position < box.GetCount() ? position : -1);
}
void selectData(CComboBox& box, int value)
{
    // The value is matched against the items' data, not their positions, so the entries must be
    // filled before this is called.
    if (box.m_hWnd) SelectComboItemByData(&box, DWORD_PTR(value));
}
// The choice the user made: the selected item's data or position; `value` stays when none is.
void takeData(const CComboBox& box, int& value)
{
    const int sel = box.m_hWnd ? box.GetCurSel() : -1;
    if (sel >= 0) value = int(box.GetItemData(sel));
}
// Only for boxes whose entry positions are themselves the stored values, 0 for the first entry and
// 1 for the second.
void takePosition(const CComboBox& box, int& value)
{
    const int sel = box.m_hWnd ? box.GetCurSel() : -1;
    if (sel >= 0) value = sel;
}

}   // namespace

CSSL12View::CSSL12View()
    : CCertificatePageView(PageTemplate(), std::u16string(kPage.section),
                           {"SslTls", pagekit::certkind::SslTls, kCertKindFile})
{
    onCommand(IDC_EDIT_SELF_SIGNED, [this] { OnClickedEditSelfSigned(); });
    onCommand(IDC_REDIRECT_BOX, [this] { m_redirectClicked = true; });
    // The dialog gets the record by reference and changes it at OK, so the caller decides which
    // record that is. Parser 0 supplies the data for the default common names.
    runSelfSignedDialog = [](CSSL12View& view, SelfSignedCertSettings& record) -> INT_PTR {
        CSelfSignedCertificateDlg dlg(record, view.PageTexts(), view.SettingsParser(0), view.GetMessageBox(),
                                      &view);
        return dlg.DoModal();
    };
}

void CSSL12View::OnInitialUpdate()
{
    // The setup runs once: a second pass would subclass the controls again and hand the version
    // entries, already rewritten, to VersionEntryText once more.
    if (m_bReady) return;
    m_bReady = true;
    CCertificatePageView::OnInitialUpdate();
    m_serverCert.SubclassDlgItem(IDC_SERVER_CERT, this);
    m_strength.SubclassDlgItem(IDC_STRENGTH, this);
    m_version.SubclassDlgItem(IDC_VERSION, this);
    m_redirect.SubclassDlgItem(IDC_REDIRECT, this);
    m_tls10.SubclassDlgItem(IDC_TLS10, this);
    m_tls11.SubclassDlgItem(IDC_TLS11, this);
    m_tls12.SubclassDlgItem(IDC_TLS12, this);
    m_summary.SubclassDlgItem(IDC_SUMMARY, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    SetListColumns(m_pageTexts, m_hWnd);
    // The record must be read before the entries, summary and layout below, which are all built
    // from it.
    LoadSettings();
    if (RunMode() == runmode::FileCert) {
        ShowItems({IDC_SERVER_FRAME,
                   IDC_SELF_SIGNED_GROUP,
                   IDC_SUMMARY,
                   IDC_EDIT_SELF_SIGNED,
                   IDC_SERVER_CERT_LABEL,
                   IDC_SERVER_CERT,
                   IDC_STRENGTH_LABEL,
                   IDC_STRENGTH,
                   IDC_REDIRECT_BOX,
                   IDC_VERSION_LABEL,
                   IDC_VERSION,
                   IDC_CA_SIGNED_GROUP,
                   IDC_TLS10_LABEL,
                   IDC_TLS11_LABEL,
                   IDC_TLS10,
                   IDC_TLS11,
                   IDC_REDIRECT_LABEL,
                   IDC_REDIRECT,
                   IDC_TLS12_LABEL,
                   IDC_TLS12,
                   IDC_NOTE},
                  false);
    } else {
        FillComboBoxesOf(m_pageTexts, m_hWnd);
        FillVersionEntries();
        FillSummary();
        ApplyLayout();
    }
    // Zeroed so that the text is empty when there is no model info to fill it.
    char hide[32] = {};
    if (m_pModelInfo) m_pModelInfo->GetByPathA(kNoteHideKey, hide, sizeof hide, nullptr, 0);
    const bool fileCert = RunMode() == runmode::FileCert;
    if (!fileCert) ShowItems({IDC_NOTE}, !NoteLineHidden(ModelName(), hide));
    MakeFragment(fileCert ? certui::IDD_FRAGMENT : certui::IDD_FRAGMENT_SMALL);
    PlaceFragment(IDC_CA_SIGNED_GROUP, fileCert ? IDC_SERVER_FRAME : IDC_CA_SIGNED_GROUP, this);
}

std::u16string CSSL12View::ModelName() const
{
    std::u16string name;
    if (m_pAppInfo) name = m_pAppInfo->GetModelName();
    // The model info is asked only when the application info is absent or gives an empty name.
    if (name.empty() && m_pModelInfo) {
        char16_t model[kModelNameChars] = {};
        m_pModelInfo->GetStringW(modelkey::ModelName, model, kModelNameChars, nullptr, 0);
        name = model;
    }
    return name;
}

void CSSL12View::FillVersionEntries()
{
    // A version of -1 means the printer's data has no single version setting, so there are no
    // entries to complete.
    if (!m_version.m_hWnd || m_current.tls.tlsVersion == -1) return;
    // Each choice says which versions it stands for.
    for (int i = 0; i < m_version.GetCount(); ++i) {
        const int data = int(m_version.GetItemData(i));
        // Data 0 stands for all versions; any other value takes the text of the latest ones.
        const std::string& versions = data == 0 ? m_current.tls.allVersions : m_current.tls.latestVersions;
        CString own;
        m_version.GetLBText(i, own);
        const std::u16string entry = VersionEntryText(own.str(), pagekit::Utf8ToWide(versions));
        // An entry's text is changed by deleting and reinserting it at the same position, which
        // keeps the count and order steady during the loop. The new item starts without data, so
        // the value read above is set again; selectData and takeData depend on it.
        m_version.DeleteString(UINT(i));
        m_version.InsertString(i, entry.c_str());
        m_version.SetItemData(i, DWORD_PTR(data));
    }
}

void CSSL12View::ApplyLayout()
{
    // The version choice comes with the redirect box, and the box can also stand alone. The
    // per-version rows bring their own redirect combo box instead, and TLS 1.2 joins them only in
    // the three-version layout. A layout that is none of these four hides all of these rows.
    const TlsLayout layout = LayoutOf(m_current.tls);
    const bool choice = layout == TlsLayout::VersionChoice;
    const bool box = choice || layout == TlsLayout::RedirectBox;
    const bool versions = layout == TlsLayout::TwoVersions || layout == TlsLayout::ThreeVersions;
    ShowItems({IDC_VERSION_LABEL, IDC_VERSION}, choice);
    ShowItems({IDC_REDIRECT_BOX}, box);
    ShowItems({IDC_TLS10_LABEL, IDC_TLS10, IDC_TLS11_LABEL, IDC_TLS11, IDC_REDIRECT_LABEL, IDC_REDIRECT},
              versions);
    ShowItems({IDC_TLS12_LABEL, IDC_TLS12}, layout == TlsLayout::ThreeVersions);
}

void CSSL12View::FillSummary()
{
    if (!m_summary.m_hWnd) return;
    // The list is rebuilt from nothing, so the method can run again after each accepted dialog.
    m_summary.DeleteAllItems();
    m_summary.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SelfSignedSummaryValues v;
    v.keySize = m_current.selfSigned.keySize;
    v.commonName = m_current.selfSigned.commonName;
    v.organisation = m_current.selfSigned.organization;
    v.notBefore = m_current.selfSigned.notBefore;
    v.validityYears = m_current.selfSigned.validityPeriod;
    const SummaryRows rows = BuildSummaryRows(m_pageTexts, v);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m_summary.InsertItem(int(i), rows[i].first.c_str());
        m_summary.SetItemText(int(i), 1, rows[i].second.c_str());
    }
}

int CSSL12View::LoadSettings()
{
    IDeviceJsonParser* parser = SettingsParser(0);
    // Without a parser, or when the TLS record cannot be read, loaded stays false and the
    // self-signed record is not read; BuildRequest then writes neither record.
    m_current.loaded = parser && LoadTlsSettings(pagekit::JsonParserRef(parser), m_current.tls);
    if (m_current.loaded) LoadSelfSignedSettings(pagekit::JsonParserRef(parser), m_current.selfSigned);
    m_redirectClicked = false;
    // Both records start out equal, so freshly read data does not count as modified.
    m_kept = m_current;
    LoadCertificates(parser);
    return 1;
}

int CSSL12View::BuildRequest(int kind)
{
    PutPasswordIntoRequest();
    IDeviceJsonParser* parser = SettingsParser(kind);
    // Returns 1 here as well: having no settings to write is not a failure of the request.
    if (!parser || !m_current.loaded) return 1;
    StoreTlsSettings(m_current.tls, pagekit::JsonParserRef(parser));
    StoreSelfSignedSettings(m_current.selfSigned, pagekit::JsonParserRef(parser));
    return 1;
}

int CSSL12View::BuildBatchRequest()
{
    // Taken before the base class builds the request, because loaded is cleared further down.
    const bool renewal = m_current.loaded && m_current.selfSigned.renewalRequested;
    const int r = CNetworkPageView::BuildBatchRequest();
    if (r == 1) {
        m_renewalSent = renewal;
        // Once the request is built, the held data counts as not found until FinishBatchSave reads
        // it again.
        m_current.loaded = false;
    }
    return r;
}

void CSSL12View::ShowSettings()
{
    if (!m_hWnd || RunMode() == runmode::FileCert) return;
    const TlsSettings& t = m_current.tls;
    selectData(m_serverCert, t.serverCert);
    selectData(m_strength, t.encryptionStrength);
    SetChecked(IDC_REDIRECT_BOX, t.redirectHttps == 1);
    // A version other than -1 means one combo box holds the choice. Otherwise the per-version rows
    // are used, but only when both TLS 1.0 and 1.1 are known; TLS 1.2 is optional. CollectSettings
    // must branch in the same way, or it would read controls that were never set.
    if (t.tlsVersion != -1) {
        selectData(m_version, t.tlsVersion);
    } else if (t.tls10 != -1 && t.tls11 != -1) {
        selectPosition(m_redirect, t.redirectHttps);
        selectPosition(m_tls10, t.tls10);
        selectPosition(m_tls11, t.tls11);
        if (t.tls12 != -1) selectPosition(m_tls12, t.tls12);
    }
    ApplyServerCertRule();
}

void CSSL12View::CollectSettings()
{
    if (!m_hWnd || RunMode() == runmode::FileCert) return;
    TlsSettings& t = m_current.tls;
    takeData(m_serverCert, t.serverCert);
    takeData(m_strength, t.encryptionStrength);
    // An unknown redirect stays unknown until the box is clicked.
    if (t.redirectHttps != -1 || m_redirectClicked) t.redirectHttps = IsChecked(IDC_REDIRECT_BOX) ? 1 : 0;
    if (t.tlsVersion != -1) {
        takeData(m_version, t.tlsVersion);
    } else if (t.tls10 != -1 && t.tls11 != -1) {
        // The box above and this combo box write the same field. In this layout the combo box is
        // the visible one, so its selection is taken last and wins.
        takePosition(m_redirect, t.redirectHttps);
        takePosition(m_tls10, t.tls10);
        takePosition(m_tls11, t.tls11);
        if (t.tls12 != -1) takePosition(m_tls12, t.tls12);
    }
}

int CSSL12View::CommitSettings()
{
    // From here on IsModified measures changes against the values just committed.
    m_kept = m_current;
    return 1;
}

int CSSL12View::IsModified()
{
    // The controls are read first, since a choice made on screen reaches m_current only through
    // CollectSettings.
    CollectSettings();
    if (!SameTlsSettings(m_current.tls, m_kept.tls)) return 1;
    if (!SameSelfSignedSettings(m_current.selfSigned, m_kept.selfSigned)) return 1;
    return FragmentChanges();
}

int CSSL12View::FinishBatchSave(INT_PTR result)
{
    StoreCertificateStatuses(result);
    // A renewal the write carried is done once it succeeded, so later saves make no new one.
    if (m_renewalSent) {
        // Both records are settled alike; clearing the request in only one would make
        // SameSelfSignedSettings report a change.
        FinishSelfSignedRenewal(m_current.selfSigned, int(result));
        FinishSelfSignedRenewal(m_kept.selfSigned, int(result));
    }
    m_renewalSent = false;
    // Comes after the renewal is settled, because reading the settings leaves renewalRequested
    // alone and copies m_current over m_kept.
    LoadSettings();
    return 1;
}

void CSSL12View::OnActivatePage()
{
    CCertificatePageView::OnActivatePage();
    m_kept = m_current;
    ApplyServerCertRule();
    RefreshFragment();
}

void CSSL12View::ApplyServerCertRule()
{
    // The CA-signed choice needs a registered certificate. In any state but the three below, the
    // combo box is set to self-signed and disabled. Only the control changes here; the record
    // follows at the next CollectSettings.
    if (!m_serverCert.m_hWnd || m_certificates.empty()) return;
    const int state = m_certificates[0].status.status;
    const bool registered = state == pagekit::certslot::NotInUse || state == pagekit::certslot::InUse ||
        state == pagekit::certslot::ImportPending;
    if (!registered) selectData(m_serverCert, kSelfSigned);
    m_serverCert.EnableWindow(registered ? TRUE : FALSE);
}

void CSSL12View::OnImported(INT_PTR result)
{
    if (result != IDOK) return;
    // The rule runs first because it may select self-signed; the CA-signed choice made after it is
    // the one that stays.
    ApplyServerCertRule();
    selectData(m_serverCert, kCaSigned);
}

void CSSL12View::OnDeleted()
{
    // The reverse of OnImported: the rule runs last, so CA-signed stays selected only while the
    // certificate's state still counts as registered.
    selectData(m_serverCert, kCaSigned);
    ApplyServerCertRule();
}

void CSSL12View::OnClickedEditSelfSigned()
{
    if (!runSelfSignedDialog) return;
    // The dialog works on a copy that only OK brings back.
    SelfSignedCertSettings edited = m_current.selfSigned;
    if (runSelfSignedDialog(*this, edited) != IDOK) return;
    m_current.selfSigned = edited;
    // A new self-signed certificate was asked for, so the server is set to present that one.
    if (m_current.selfSigned.renewalRequested) selectData(m_serverCert, kSelfSigned);
    FillSummary();
}

int CSSL12View::TakeCommandBytes(void* buffer, DWORD capacity)
{
    const int r = CCertificatePageView::TakeCommandBytes(buffer, capacity);
    // Any result other than NothingLeft, errors included, goes back unchanged. The order must
    // match BuildNextExportCommand, so that the bytes taken belong to the command that was built.
    if (r != pagekit::certslot::NothingLeft) return r;
    return m_export.TakeCommandBytes(buffer, capacity);
}

void CSSL12View::ResetSteps()
{
    // Both sequences start over together; resetting just one would leave the other partway through
    // its commands.
    CCertificatePageView::ResetSteps();
    m_export.ResetSteps();
}

int CSSL12View::BuildNextExportCommand(DWORD* size)
{
    const int r = CCertificatePageView::BuildNextExportCommand(size);
    if (r != pagekit::certslot::NothingLeft) return r;
    return m_export.BuildNextCommand(m_pDeviceInfo, size);
}
