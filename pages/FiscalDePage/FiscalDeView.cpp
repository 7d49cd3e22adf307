/*
 * Builds the page's dialog, reads the TSE's storage information through two engine managers and
 * shows it in two lists. ReadPrinterSettings has to run before OnActivatePage: it hands the
 * managers to m_tse and fills m_info and m_bInfoRead, which the lists then merely display. A
 * failed read raises no message here; it appears as dashes and a disabled export button. The
 * export dialog works through the same m_tse, so the managers stay held after the read and are
 * released by the destructor. The controller passes the host's calls on to the active view.
 */
#include "pages/FiscalDePage/FiscalDeView.h"

#include "pages/FiscalDePage/ExportLogDlg.h"
#include "pages/FiscalDePage/ExportRules.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IEngineManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"

#include "platform/base/Strings.h"
#include "platform/ui/Resources.h"

#include <cstdio>

using namespace fiscaldepage;

namespace fiscaldepage {

plat::ui::DialogTemplate PageTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP;
    plat::ui::DialogTemplate t;
    t.id = IDD_FISCAL_INFORMATION;
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 380;
    t.cy = 263;
    // WS_CHILD with DS_CONTROL lets the dialog sit inside another window and share its Tab order;
    // without DS_SETFONT the font name and size above would have no effect.
    t.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
    t.items = {
        DialogItem{IDC_INFO_GROUP, ControlKind::GroupBox, u"_TSE Information_", 9, 9, 360, 189},
        DialogItem{IDC_INFO_LIST, ControlKind::ListView, u"", 18, 24, 339, 51, kList},
        DialogItem{IDC_DETAILS_LABEL, ControlKind::Static, u"_Details_", 18, 81, 76, 8},
        DialogItem{IDC_DETAILS_LIST, ControlKind::ListView, u"", 18, 93, 339, 93, kList},
        DialogItem{IDC_EXPORT_GROUP, ControlKind::GroupBox, u"_Export_", 8, 204, 360, 42},
        DialogItem{IDC_OPEN_EXPORT, ControlKind::PushButton, u"_Export_", 144, 216, 69, 21, WS_TABSTOP},
    };
    return t;
}

}   // namespace fiscaldepage

namespace {

constexpr char16_t kNone[] = u"-";

std::u16string percentText(std::int32_t v)
{
    // The longest text, "-2147483648%", takes 13 bytes with its closing zero, so 24 are enough.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%d%%", v);
    return plat::toUtf16(buffer);
}

std::u16string countText(std::int32_t v) { return plat::toUtf16(std::to_string(v)); }

// The first cell inserts the row and the others set texts in it, so the order of the cells is the
// order of the columns. Rows must be added in ascending order, since an index beyond the end of
// the list is merely appended.
void addRow(HWND list, int row, std::initializer_list<std::u16string> cells)
{
    int column = 0;
    for (const std::u16string& cell : cells) {
        LVITEMW it{};
        it.iItem = row;
        it.iSubItem = column;
        it.mask = LVIF_TEXT;
        // The structure wants a writable pointer although both messages only read the text.
        it.pszText = const_cast<LPWSTR>(cell.c_str());
        ::SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&it));
        ++column;
    }
}

}   // namespace

CFiscalDeView::CFiscalDeView()
    : CCommonFormView(PageTemplate(), std::u16string(CFiscalDeViewCtrl::kPage.section),
                      RunnerCopy::FiscalPage)
{
    onCommand(IDC_OPEN_EXPORT, [this] { OpenExportDialog(); });
}

CFiscalDeView::~CFiscalDeView() { ReleaseManagers(); }

IEngineManager* CFiscalDeView::EngineManager()
{
    // The host writes the interface straight into m_pEngines. While that stays null, because there
    // is no host or it gave no answer, the next call asks again.
    if (!m_pEngines)
        if (HWND host = HostWindow())
            ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager,
                           reinterpret_cast<LPARAM>(&m_pEngines));
    return m_pEngines;
}

void CFiscalDeView::OnInitialUpdate()
{
    // Leaves once the texts are loaded, so that a repeated call does not set up the list columns a
    // second time.
    if (IsTextsLoaded()) return;
    CCommonFormView::OnInitialUpdate();
    ApplyCaptions(m_pageTexts, m_hWnd);
    for (int id : {IDC_INFO_LIST, IDC_DETAILS_LIST})
        ::SendMessageW(::GetDlgItem(m_hWnd, id), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                       LVS_EX_FULLROWSELECT);
    SetListColumns(m_pageTexts, m_hWnd);
}

// Fetches only the managers not held yet, so repeated calls take each one once. When the second
// cannot be had, the first is kept and a later call asks just for the missing one.
int CFiscalDeView::AcquireManagers()
{
    IEngineManager* engines = EngineManager();
    if (!engines) return pageresult::NotBound;
    void* face = nullptr;
    if (!m_pRealTime) {
        if (engines->GetManager(enginetype::RealTimeCommand, &face) != 0 || !face)
            return pageresult::NotBound;
        // The manager arrives as a void pointer, so the cast has to match the type asked for
        // above.
        m_pRealTime = static_cast<IRealTimeCmdManager*>(face);
    }
    face = nullptr;
    if (!m_pPeripheral) {
        if (engines->GetManager(enginetype::PeripheralEquipment, &face) != 0 || !face)
            return pageresult::NotBound;
        m_pPeripheral = static_cast<IPeripheralEquipmentManager*>(face);
    }
    return pageresult::Done;
}

void CFiscalDeView::ReleaseManagers()
{
    // The client loses its pointers first, so it cannot reach a manager that has already been
    // released.
    m_tse.SetManagers(nullptr, nullptr);
    if (!m_pEngines) return;
    if (m_pRealTime) m_pEngines->ReleaseManager(enginetype::RealTimeCommand);
    if (m_pPeripheral) m_pEngines->ReleaseManager(enginetype::PeripheralEquipment);
    m_pRealTime = nullptr;
    m_pPeripheral = nullptr;
}

int CFiscalDeView::ReadPrinterSettings()
{
    m_pShared = SharedInfo();
    // The result may be dropped: with a manager missing, GetStorageInfo fails with NoEngine and
    // m_bInfoRead becomes false.
    AcquireManagers();
    m_tse.SetManagers(m_pRealTime, m_pPeripheral);
    // Starts from defaults so that values of an earlier read cannot survive a failed one.
    m_info = TSEStorageInfo{};
    m_bInfoRead = m_tse.GetStorageInfo(m_info) == tseresult::Ok;
    return 1;
}

void CFiscalDeView::OnActivatePage()
{
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_ENABLE, 1, 0);
    FillInformationList();
    FillDetailsList();
    // Without storage information the export is not offered.
    if (!m_bInfoRead)
        if (CWnd* w = GetDlgItem(IDC_OPEN_EXPORT)) w->EnableWindow(FALSE);
}

void CFiscalDeView::FillInformationList()
{
    HWND list = ::GetDlgItem(m_hWnd, IDC_INFO_LIST);
    ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const auto str = [this](int id) {
        std::u16string out;
        LookupLangText(m_pageTexts.m_mapStr, id, &out);
        return out;
    };
    addRow(list, 0, {str(text::Health), m_bInfoRead ? pagekit::Utf8ToWide(m_info.tseHealth) : kNone});
    addRow(list, 1,
           {str(text::Replacement),
            !m_bInfoRead ? kNone
                         : str(m_info.isReplacementNeeded ? text::ReplacementNeeded : text::NoReplacement)});
}

void CFiscalDeView::FillDetailsList()
{
    HWND list = ::GetDlgItem(m_hWnd, IDC_DETAILS_LIST);
    ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const auto str = [this](int id) {
        std::u16string out;
        LookupLangText(m_pageTexts.m_mapStr, id, &out);
        return out;
    };
    const bool read = m_bInfoRead;
    // The cells are built from m_info even after a failed read; this replaces them with a dash, so
    // default numbers such as 0% are not taken for measured ones.
    const auto value = [read](std::u16string v) { return read ? v : std::u16string(kNone); };
    addRow(
        list, 0,
        {str(text::SpareGroup), str(text::SpareHealth), value(pagekit::Utf8ToWide(m_info.spareBlockHealth))});
    addRow(list, 1, {u"", str(text::SpareRemaining), value(percentText(m_info.remainingSpareBlocks))});
    addRow(list, 2,
           {str(text::EraseGroup), str(text::EraseHealth),
            value(pagekit::Utf8ToWide(m_info.eraseLifetimeHealth))});
    addRow(list, 3, {u"", str(text::EraseRemaining), value(percentText(m_info.remainingEraseCounts))});
    addRow(list, 4,
           {str(text::IntegrityGroup), str(text::IntegrityHealth),
            value(pagekit::Utf8ToWide(m_info.dataIntegrityHealth))});
    addRow(list, 5, {u"", str(text::IntegrityErrors), value(countText(m_info.uncorrectableECCErrors))});
}

// Works without a preceding ReadPrinterSettings: it takes the device information manager for this
// one check and gives it back before returning. A missing engine or manager counts as NotListed.
int CFiscalDeView::CheckPageAvailable()
{
    IEngineManager* engines = EngineManager();
    if (!engines) return pageresult::NotListed;
    void* face = nullptr;
    if (engines->GetManager(enginetype::DeviceInfo, &face) != 0 || !face) return pageresult::NotListed;
    auto* deviceInfo = static_cast<IDeviceInfoManager*>(face);
    const int r = PageCheck([deviceInfo](const std::string& key, std::string& value) {
        return pagekit::GetDeviceJsonText(deviceInfo, key, value);
    });
    engines->ReleaseManager(enginetype::DeviceInfo);
    return r;
}

void CFiscalDeView::OpenExportDialog()
{
    bool usedUp = false;
    {
        // Declared before the dialog and therefore destroyed after it, so this module's state is
        // in force for the dialog's whole life, its destructor included.
        plat::ui::ModuleStateScope own(plat::ui::thisModule());
        CExportLogDlg dlg(this, m_pageTexts, &m_tse, GetMessageBox());
        BeginDialog();
        dlg.DoModal();
        EndDialog();
        // Copied out because the dialog ends with this block, while the button is disabled after
        // it.
        usedUp = dlg.UnblockUsedUp();
    }
    if (usedUp)
        if (CWnd* w = GetDlgItem(IDC_OPEN_EXPORT)) w->EnableWindow(FALSE);
}

// ---- the controller ----

void CFiscalDeViewCtrl::CreateViews() { AddView(new CFiscalDeView); }

// Null when there is no active view or it is of another class; both callers test for it.
CFiscalDeView* CFiscalDeViewCtrl::View() const { return dynamic_cast<CFiscalDeView*>(ActiveView()); }

void CFiscalDeViewCtrl::OnPageShown()
{
    if (CFiscalDeView* v = View()) v->OnActivatePage();
}

// Answers the list check and nothing else; any other code gets NoFunction, whether or not a view
// exists.
int CFiscalDeViewCtrl::CallFunction(int code, INT_PTR)
{
    if (code != pagefn::ListCheck) return pageresult::NoFunction;
    CFiscalDeView* v = View();
    return v ? v->CheckPageAvailable() : pageresult::NotListed;
}
