#include "pagekit/CertFragment.h"

#include "pagekit/CertDialogs.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IRequestApp.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

using namespace certui;

namespace certui {

plat::ui::DialogTemplate FragmentTemplate(UINT id)
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    const bool small = id == IDD_FRAGMENT_SMALL;
    const int cx = small ? 361 : 378, cy = small ? 68 : 84;
    plat::ui::DialogTemplate t;
    t.id = id;
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = cx;
    t.cy = cy;
    t.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
    const int listHeight = cy - 30;
    t.items = {
        DialogItem{IDC_FRAGMENT_GROUP, ControlKind::GroupBox, u"", 0, 0, cx, cy},
        DialogItem{IDC_FRAGMENT_LIST, ControlKind::ListView, u"", 7, 12, cx - 14, listHeight,
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_FRAGMENT_IMPORT, ControlKind::PushButton, u"_Import_", cx - 120, cy - 16, 54, 13,
                   WS_TABSTOP},
        DialogItem{IDC_FRAGMENT_DELETE, ControlKind::PushButton, u"_Delete_", cx - 61, cy - 16, 54, 13,
                   WS_TABSTOP},
    };
    return t;
}

}   // namespace certui

namespace {

std::u16string text(const LangTextMap& map, int id, std::u16string_view otherwise)
{
    std::u16string out;
    if (LookupLangText(map, id, &out) != 0) out = otherwise;
    return out;
}

}   // namespace

CCASignedCertificateFragment::CCASignedCertificateFragment(UINT dialogId)
    : CDialog(FragmentTemplate(dialogId), nullptr), m_dialogId(dialogId)
{
    onCommand(IDC_FRAGMENT_IMPORT, [this] { OnClickedImport(); });
    onCommand(IDC_FRAGMENT_DELETE, [this] { OnClickedDelete(); });
    onNotify(IDC_FRAGMENT_LIST, NM_DBLCLK, [this](NMHDR* h, LRESULT*) {
        OnDoubleClickRow(reinterpret_cast<const NMITEMACTIVATE*>(h)->iItem);
    });
}

CCASignedCertificateFragment::~CCASignedCertificateFragment() = default;

BOOL CCASignedCertificateFragment::Initialize(CWnd* parent, const std::u16string& caption,
                                              IRequestApp* request, std::vector<pagekit::CertEntry>* slots,
                                              const pagekit::CertItemNames& names)
{
    IAppInfo* app = nullptr;
    ILocalizeManager* localize = nullptr;
    if (request) {
        request->GetInterface(reqif::AppInfo, reinterpret_cast<void**>(&app));
        request->GetInterface(reqif::Localize, reinterpret_cast<void**>(&localize));
    }
    std::u16string folder;
    if (app && app->GetPath(0))
        folder = plat::toUtf16(plat::joinPath(plat::toUtf8(app->GetPath(0)), "LANG"));
    else
        folder = plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG"));
    const int lang = localize ? localize->GetLanguage() : kEnglishLangId;
    return InitializeFromFolder(parent, caption, folder, lang, slots, names);
}

BOOL CCASignedCertificateFragment::InitializeFromFolder(CWnd* parent, const std::u16string& caption,
                                                        const std::u16string& langFolder, int langId,
                                                        std::vector<pagekit::CertEntry>* slots,
                                                        const pagekit::CertItemNames& names)
{
    if (m_texts.Open(langFolder, langId, kEnglishLangId) != -1) m_texts.LoadSection(kFragmentSection);
    return CreateWindowIn(parent, caption, slots, names);
}

BOOL CCASignedCertificateFragment::CreateWindowIn(CWnd* parent, const std::u16string& caption,
                                                  std::vector<pagekit::CertEntry>* slots,
                                                  const pagekit::CertItemNames& names)
{
    if (!slots || slots->size() < 3) return FALSE;
    m_caption = caption;
    m_slots = slots;
    m_set = std::make_unique<pagekit::CCertSlotSet>(slots, names);
    m_pParentWnd = parent;
    return createFromTemplate(parent ? parent->m_hWnd : nullptr, true, m_dialogId) ? TRUE : FALSE;
}

BOOL CCASignedCertificateFragment::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_FRAGMENT_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    ApplyCaptions(m_texts, m_hWnd);
    SetListColumns(m_texts, m_hWnd);
    SetDlgItemText(IDC_FRAGMENT_GROUP, m_caption.c_str());
    for (int i = 0; i < 3; ++i) m_list.InsertItem(i, RowName(i).c_str());
    RefreshRows();
    return TRUE;
}

std::u16string CCASignedCertificateFragment::RowName(int slot) const
{
    static constexpr std::u16string_view kNames[3] = {u"Certificate", u"CA Certificate 1",
                                                      u"CA Certificate 2"};
    return text(m_texts.m_mapStr, kRowNameText + slot, kNames[slot]);
}

std::u16string CCASignedCertificateFragment::StateText(int state) const
{
    static constexpr std::u16string_view kStates[5] = {u"No Certificate", u"Unused", u"Used",
                                                       u"Import pending", u"Delete pending"};
    if (state < 0 || state > 4) return {};
    return text(m_texts.m_mapStr, kStateText + state, kStates[state]);
}

void CCASignedCertificateFragment::RefreshRows()
{
    if (!m_slots || !m_list.m_hWnd) return;
    for (int i = 0; i < 3 && i < m_list.GetItemCount(); ++i) {
        const pagekit::CertEntry& s = (*m_slots)[std::size_t(i)];
        const int state = s.status.status;
        const std::u16string stateText = StateText(state);
        m_list.SetItemText(i, 1, stateText.c_str());
        std::u16string detail;
        if (state == pagekit::certslot::ImportPending)
            detail = s.pageText1;
        else if (state == pagekit::certslot::NotInUse || state == pagekit::certslot::InUse)
            detail = stateText;
        m_list.SetItemText(i, 2, detail.c_str());
        for (int column = 3; column <= 5; ++column) m_list.SetItemText(i, column, u"");
    }
    UpdateDeleteButton();
}

// Delete follows the rows: it is there for the own certificate (registered or pending) and for
// marks that a second Delete withdraws, never while the printer uses a certificate. A page that
// has closed the fragment (Import disabled) keeps Delete closed too.
void CCASignedCertificateFragment::UpdateDeleteButton()
{
    CWnd* del = GetDlgItem(IDC_FRAGMENT_DELETE);
    if (!del) return;
    const CWnd* import = GetDlgItem(IDC_FRAGMENT_IMPORT);
    if (import && !import->IsWindowEnabled()) {
        del->EnableWindow(FALSE);
        return;
    }
    bool inUse = false, marked = false;
    for (int i = 0; i < 3; ++i) {
        const pagekit::CertEntry& s = (*m_slots)[std::size_t(i)];
        inUse = inUse || s.status.statusAsRead == pagekit::certslot::InUse;
        marked = marked || s.status.status == pagekit::certslot::DeletePending;
    }
    const bool own = (*m_slots)[0].status.status != pagekit::certslot::NoCertificate;
    del->EnableWindow(!inUse && (own || marked) ? TRUE : FALSE);
}

void CCASignedCertificateFragment::OnClickedImport()
{
    if (!m_slots) return;
    CImportCASignedCertDlg dlg(*m_slots, m_caption, m_texts.GetFolder(), m_texts.GetLangId(), m_texts, this);
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK) RefreshRows();
    if (m_listener) m_listener->OnImported(result);
}

void CCASignedCertificateFragment::OnClickedDelete()
{
    if (!m_set) return;
    m_set->ToggleDeleteMarks();
    RefreshRows();
    if (m_listener) m_listener->OnDeleted();
}

void CCASignedCertificateFragment::OnDoubleClickRow(int row)
{
    if (!m_slots || row < 0 || row > 2) return;
    const pagekit::CertEntry& s = (*m_slots)[std::size_t(row)];
    if (s.status.status == pagekit::certslot::NoCertificate) return;
    CertInfoTexts info;
    info.title = RowName(row);
    info.group = info.title + u" : " + StateText(s.status.status);
    static constexpr std::u16string_view kLabels[4] = {u"Subject", u"Issuer", u"Valid from", u"Valid to"};
    for (int i = 0; i < 4; ++i) info.labels[i] = text(m_texts.m_mapStr, kDetailLabelText + i, kLabels[i]);
    info.values[0] = s.status.subject;
    info.values[1] = s.status.issuer;
    info.values[2] = s.status.notBefore;
    info.values[3] = s.status.notAfter;
    CCertInfoDlg dlg(std::move(info), this);
    dlg.DoModal();
}

int CCASignedCertificateFragment::UploadPending(IDeviceInfoManager* manager)
{
    return m_set ? m_set->UploadPending(manager) : pagekit::certslot::NothingLeft;
}

int CCASignedCertificateFragment::DeletePending(IDeviceInfoManager* manager)
{
    return m_set ? m_set->DeletePending(manager) : 1;
}

void CCASignedCertificateFragment::ResetSteps()
{
    if (m_set) m_set->ResetSteps();
}

int CCASignedCertificateFragment::BuildNextImportCommand(IDeviceInfoManager* manager, DWORD* size)
{
    return m_set ? m_set->BuildNextImportCommand(manager, size) : pagekit::certslot::NothingLeft;
}

int CCASignedCertificateFragment::BuildNextExportCommand(IDeviceInfoManager* manager, DWORD* size)
{
    return m_set ? m_set->BuildNextExportCommand(manager, size) : pagekit::certslot::NothingLeft;
}

int CCASignedCertificateFragment::TakeCommandBytes(void* buffer, DWORD capacity)
{
    return m_set ? m_set->TakeCommandBytes(buffer, capacity) : pagekit::certslot::NothingLeft;
}
