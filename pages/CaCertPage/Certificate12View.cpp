/*
 * Puts a CCaCertList on a dialog and passes the host's function codes to it. A click selects a
 * row, Import and Delete change that row's mark in the list, and the row, buttons and details are
 * then redrawn from the list, which alone holds the state. The handlers share m_selected, where -1
 * means no row; Slot() returns null for it, which is how they notice that nothing is selected.
 * Marks reach the printer only through the codes in CallFunction, not through the settings
 * request.
 */
#include "pages/CaCertPage/Certificate12View.h"

#include "pagekit/LangBinding.h"
#include "pagekit/LangResMgr.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/crypto/Certificate.h"

using namespace cacertpage;
using pagekit::certslot::InUse;
using pagekit::certslot::NotInUse;

namespace cacertpage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_CA_CERTIFICATE, 250);
    // Widened for the button column: the buttons start at 330 and are 56 wide, so they end at 386,
    // level with the details box (8 + 378).
    t.cx = 392;
    // Single selection matches the one m_selected of the page; LVS_SHOWSELALWAYS keeps the row
    // visibly selected while the focus is on a button.
    constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
    using namespace netpages::style;
    t.items = {
        DialogItem{IDC_HEADING, ControlKind::Static, u"_CA Certificate_", 8, 6, 300, 8},
        DialogItem{IDC_LIST, ControlKind::ListView, u"", 8, 18, 316, 120, kList},
        DialogItem{IDC_IMPORT, ControlKind::PushButton, u"_Import_", 330, 18, 56, 14, WS_TABSTOP},
        DialogItem{IDC_DELETE, ControlKind::PushButton, u"_Delete_", 330, 36, 56, 14, WS_TABSTOP},
        DialogItem{IDC_DETAILS, ControlKind::GroupBox, u"cert_info", 8, 144, 378, 80},
        DialogItem{IDC_SUBJECT_LABEL, ControlKind::Static, u"cert1", 16, 160, 70, 8},
        DialogItem{IDC_SUBJECT, ControlKind::Edit, u"", 90, 158, 288, 12, kReadOnly},
        DialogItem{IDC_ISSUER_LABEL, ControlKind::Static, u"cert2", 16, 176, 70, 8},
        DialogItem{IDC_ISSUER, ControlKind::Edit, u"", 90, 174, 288, 12, kReadOnly},
        DialogItem{IDC_FROM_LABEL, ControlKind::Static, u"cert3", 16, 192, 70, 8},
        DialogItem{IDC_FROM, ControlKind::Edit, u"", 90, 190, 288, 12, kReadOnly},
        DialogItem{IDC_TO_LABEL, ControlKind::Static, u"cert4", 16, 208, 70, 8},
        DialogItem{IDC_TO, ControlKind::Edit, u"", 90, 206, 288, 12, kReadOnly},
    };
    return t;
}

}   // namespace cacertpage

namespace {

// Gives null both without a device and when the parser cannot be had, so callers have one case to
// test.
IDeviceJsonParser* settingsData(IDeviceInfoManager* info, int kind)
{
    IDeviceJsonParser* parser = nullptr;
    if (!info || info->GetJOSNParser(kind, &parser) != pagekit::util::Ok) return nullptr;
    return parser;
}

// Labels and fields together, so ShowDetails shows or hides the whole block at once.
constexpr int kDetailIds[] = {IDC_DETAILS, IDC_SUBJECT_LABEL, IDC_ISSUER_LABEL, IDC_FROM_LABEL, IDC_TO_LABEL,
                              IDC_SUBJECT, IDC_ISSUER,        IDC_FROM,         IDC_TO};

}   // namespace

CCertificate12View::CCertificate12View() : CNetworkPageView(Template(), std::u16string(kPage.section))
{
    // Kept as a replaceable function so the import can run without a dialog. An empty result means
    // the user cancelled.
    chooseFile = [this]() -> std::optional<std::u16string> {
        CFileDialog files(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kCaFilter, this);
        if (files.DoModal() != IDOK) return std::nullopt;
        return std::u16string(files.GetPathName().GetString());
    };
    onCommand(IDC_IMPORT, [this] { OnClickedImport(); });
    onCommand(IDC_DELETE, [this] { OnClickedDelete(); });
    onNotify(IDC_LIST, NM_CLICK, [this](NMHDR* h, LRESULT* result) {
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(h);
        LVHITTESTINFO hit{};
        hit.pt = click->ptAction;
        int row = click->iItem;
        // The notification may carry no item for a click outside the first column, so the point is
        // tested against the subitems too. If that finds nothing, row stays -1 and the click
        // clears the selection.
        if (row < 0 && m_rows.SubItemHitTest(&hit) >= 0) row = hit.iItem;
        OnClickList(row);
        *result = 0;
    });
}

std::u16string CCertificate12View::SlotName(int row) const
{
    std::u16string text;
    if (LookupLangText(m_pageTexts.m_mapStr, kSlotNameText, &text) != 0) text = u"CA Certificate %s";
    // Numbered from the row's position, starting at 1: row 0 becomes "CA Certificate 1" with the
    // fallback text.
    return FormatLangText(text, pagekit::Utf8ToWide(std::to_string(row + 1)));
}

std::u16string CCertificate12View::StateText(int state) const
{
    std::u16string text;
    LookupLangText(m_pageTexts.m_mapStr, kStateText + state, &text);
    return text;
}

void CCertificate12View::OnInitialUpdate()
{
    // The body may run only once, since the list control must not be subclassed a second time.
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    // m_rows has no window before this call, so it must come before FillRows; LoadSettings must
    // too, because it determines how many rows there are.
    m_rows.SubclassDlgItem(IDC_LIST, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    SetListColumns(m_pageTexts, m_hWnd);
    LoadSettings();
    EnableItems({IDC_IMPORT, IDC_DELETE}, false);
    FillRows();
    const int labels[] = {IDC_SUBJECT_LABEL, IDC_ISSUER_LABEL, IDC_FROM_LABEL, IDC_TO_LABEL};
    for (int i = 0; i < 4; ++i) {
        std::u16string text;
        // Label i has text 3000 + i. If the text is missing, the caption from the template stays.
        if (LookupLangText(m_pageTexts.m_mapStr, kDetailLabelText + i, &text) == 0)
            SetDlgItemText(labels[i], text.c_str());
    }
    ShowDetails(-1);
}

void CCertificate12View::FillRows()
{
    if (!m_hWnd) return;
    m_rows.DeleteAllItems();
    m_rows.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (std::size_t i = 0; i < m_list.Count(); ++i) {
        m_rows.InsertItem(int(i), SlotName(int(i)).c_str());
        // InsertItem fills only the first column; the others come from RefreshRow.
        RefreshRow(int(i));
    }
}

void CCertificate12View::RefreshRow(int row)
{
    const pagekit::CertEntry* slot = m_list.Slot(row);
    if (!slot || !m_hWnd) return;
    const int state = slot->status.status;
    const std::u16string stateText = StateText(state);
    // The third column shows the chosen path while an import is pending and repeats the state for
    // a registered certificate. It is blank for a slot that is empty or marked for deletion.
    const std::u16string file = state == pagekit::certslot::ImportPending ? slot->pageText1
        : state == NotInUse || state == InUse                             ? stateText
                                                                          : std::u16string();
    m_rows.SetItemText(row, 1, stateText.c_str());
    m_rows.SetItemText(row, 2, file.c_str());
    for (int column = 3; column <= 5; ++column) m_rows.SetItemText(row, column, u"");
}

void CCertificate12View::ShowDetails(int row)
{
    const pagekit::CertEntry* slot = m_list.Slot(row);
    // A pending slot shows no details: those in the list belong to the certificate the printer has
    // now, not to the chosen file.
    const bool shown = slot && (slot->status.status == NotInUse || slot->status.status == InUse);
    if (slot) SetDlgItemText(IDC_DETAILS, SlotName(row).c_str());
    // Blank details are written when nothing is shown, so the hidden fields do not keep the
    // previous certificate's data.
    const pagekit::CertStatusInfo empty;
    const pagekit::CertStatusInfo& d = shown ? slot->status : empty;
    SetDlgItemText(IDC_SUBJECT, pagekit::Utf8ToWide(d.subject).c_str());
    SetDlgItemText(IDC_ISSUER, pagekit::Utf8ToWide(d.issuer).c_str());
    SetDlgItemText(IDC_FROM, pagekit::Utf8ToWide(d.notBefore).c_str());
    SetDlgItemText(IDC_TO, pagekit::Utf8ToWide(d.notAfter).c_str());
    for (int id : kDetailIds)
        if (CWnd* c = GetDlgItem(id)) c->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

int CCertificate12View::LoadSettings()
{
    IDeviceJsonParser* parser = settingsData(m_pDeviceInfo, 0);
    const pagekit::JsonParserRef data(parser);
    // The marks made since the last store survive the re-read too.
    if (m_list.Count()) m_list.Keep();
    // Without a parser Read gets null and reads no slots. Only a settings file uses the unprefixed
    // keys.
    m_list.Read(parser ? &data : nullptr, RunMode() == runmode::File);
    return 1;
}

// The same for every kind: only the password goes into the request, as the certificates travel by
// their own function codes.
int CCertificate12View::BuildRequest(int)
{
    PutPasswordIntoRequest();
    return 1;
}

void CCertificate12View::CollectSettings() { m_list.Keep(); }

int CCertificate12View::CommitSettings()
{
    m_list.Keep();
    return 1;
}

// Marks alone count and nothing is compared with the kept list, so CommitSettings does not make
// the page unmodified; the marks have to be undone or settled by FinishBatchSave.
int CCertificate12View::IsModified() { return m_list.HasChanges() ? 1 : 0; }

int CCertificate12View::FinishBatchSave(INT_PTR result)
{
    m_list.FinishBatchSave(result);
    for (std::size_t i = 0; i < m_list.Count(); ++i) RefreshRow(int(i));
    // Runs the click again for the selected row because its state may have changed: after a
    // deletion the Delete button has to go grey and the details have to disappear.
    if (m_selected >= 0) OnClickList(m_selected);
    return 1;
}

void CCertificate12View::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    if (!m_hWnd) return;
    // The list may have got its length after the rows were made, for example when the first load
    // found no data.
    if (m_rows.GetItemCount() != int(m_list.Count())) FillRows();
    for (int i = 0; i < m_rows.GetItemCount(); ++i) {
        // The highlight is removed from every row to agree with m_selected, which is reset to -1
        // below.
        m_rows.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        RefreshRow(i);
    }
    m_selected = -1;
    EnableItems({IDC_IMPORT, IDC_DELETE}, false);
    ShowDetails(-1);
}

int CCertificate12View::CheckPageData()
{
    const int mode = RunMode();
    // In these two modes the page is accepted without looking for the count key.
    if (mode == runmode::Reserved4 || mode == runmode::FileCert) return pageresult::Done;
    std::string text;
    // Only the presence of the count key decides; its value is not looked at.
    return ReadHeld(pagekit::servercert::kCountKey, text) ? pageresult::Done : pageresult::NotListed;
}

// Besides handling clicks, this is the common way to bring buttons and details up to date after a
// row's state changed.
void CCertificate12View::OnClickList(int row)
{
    const pagekit::CertEntry* slot = m_list.Slot(row);
    m_selected = slot ? row : -1;
    EnableItems({IDC_IMPORT}, slot != nullptr);
    // Delete is also available on an empty slot with a chosen file, where it withdraws the import.
    // Only a slot with neither certificate nor file disables it.
    EnableItems({IDC_DELETE},
                slot &&
                    (!slot->pageText1.empty() || slot->status.status != pagekit::certslot::NoCertificate));
    ShowDetails(m_selected);
}

void CCertificate12View::OnClickedImport()
{
    if (!m_list.Slot(m_selected) || !chooseFile) return;
    const std::optional<std::u16string> path = chooseFile();
    // Cancelling leaves the slot and any earlier choice as they are.
    if (!path) return;
    plat::crypto::CertError why = plat::crypto::CertError::None;
    // On refusal the list has not changed the slot, so the row needs no redraw and the message is
    // all that is left to do.
    if (m_list.Import(m_selected, pagekit::WideToUtf8(*path), &why) != pagekit::util::Ok) {
        std::u16string format;
        if (LookupLangText(m_pageTexts.m_mapStr, kRefusedFileText, &format) != 0)
            format = u"The file was not taken: %s.";
        ShowBox(m_hWnd, msgbox::kWarning,
                FormatLangText(format, pagekit::Utf8ToWide(plat::crypto::certErrorText(why))));
        return;
    }
    RefreshRow(m_selected);
    OnClickList(m_selected);
}

void CCertificate12View::OnClickedDelete()
{
    if (!m_list.Slot(m_selected)) return;
    m_list.ToggleDelete(m_selected);
    // The row is redrawn first, then the buttons: withdrawing an import from an empty slot makes
    // it empty again, and OnClickList disables Delete.
    RefreshRow(m_selected);
    OnClickList(m_selected);
}

int CCertificate12ViewCtrl::CallFunction(int code, INT_PTR data)
{
    CCertificate12View* v = GetView();
    // Without a view the list check says the page is not listed; any other code counts as not
    // supported.
    if (!v) return code == pagefn::ListCheck ? pageresult::NotListed : pageresult::NoFunction;
    cacertpage::CCaCertList& list = v->List();
    switch (code) {
    case pagefn::ListCheck: return v->CheckPageData();
    case pagefn::Backup: return v->BackupSettings(data);
    case pagefn::TakeCertCommands: {
        // For this code data is a pointer to the caller's buffer and its capacity, so null is
        // refused before it is used.
        const auto* pair = reinterpret_cast<const CertCommandBuffer*>(data);
        if (!pair) return pageresult::InvalidInput;
        return list.TakeCommandBytes(pair->buffer, pair->capacity);
    }
    case pagefn::ResetCertSteps: list.ResetSteps(); return 1;
    case pagefn::NextCertImportCommand:
        // Here data points to the DWORD that receives the number of waiting bytes; null is allowed
        // and skips the report.
        return list.BuildNextImportCommand(v->DeviceInfo(), reinterpret_cast<DWORD*>(data));
    case pagefn::NextCertExportCommand:
        return list.BuildNextExportCommand(v->DeviceInfo(), reinterpret_cast<DWORD*>(data));
    case pagefn::CertNoOp:
    case pagefn::TakesPartInBatch: return 1;
    case pagefn::BatchBuild: return v->BuildBatchRequest();
    case pagefn::BatchStep36: return list.UploadPending(v->DeviceInfo());
    case pagefn::BatchStep37: return list.DeletePending(v->DeviceInfo());
    // To be called after the upload and delete steps, since it turns the marks they work from into
    // settled states; data carries the result of the save.
    case pagefn::BatchRefresh: return v->FinishBatchSave(data);
    case pagefn::Activate: v->OnActivatePage(); return 1;
    case pagefn::SaveIfChanged: return v->CheckAndStore();
    default: return pageresult::NoFunction;
    }
}
