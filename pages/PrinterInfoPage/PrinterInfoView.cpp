/*
 * Shows the printer's name, font, serial number and firmware on a form page and opens the counter
 * dialog from it. The controller loads the counter library, creates the view with a copy of the
 * found entries, and passes page events on to it. On each activation the view reads the
 * information block from the controller's data store, fills the fields, and writes the block back
 * with the current model name. The engine handle belongs to the framework side; the dialog only
 * borrows it while it runs.
 */
#include "pages/PrinterInfoPage/PrinterInfoView.h"

#include "pages/PrinterInfoPage/PrinterInfoTexts.h"
#include "pages/common/ControlStyles.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/PageDefaults.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/Resources.h"

#include <algorithm>
#include <cstring>

using namespace printerinfopage;

namespace printerinfopage {

// The DIP switch and ink buttons are part of the template, but OnInitialUpdate hides both.
plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    using namespace netpages::style;
    plat::ui::DialogTemplate t;
    t.id = IDD_PRINTER_INFO;
    t.cx = 300;
    t.cy = 150;
    t.style = WS_CHILD | DS_SETFONT;
    t.items = {
        DialogItem{IDC_INFO_GROUP, ControlKind::GroupBox, u"Device Information", 7, 7, 286, 100},
        DialogItem{IDC_NAME_LABEL, ControlKind::Static, u"Printer Name", 16, 24, 80, 8},
        DialogItem{IDC_NAME, ControlKind::Edit, u"", 100, 22, 184, 12, kReadOnly},
        DialogItem{IDC_FONT_LABEL, ControlKind::Static, u"Font", 16, 44, 80, 8},
        DialogItem{IDC_FONT, ControlKind::Edit, u"", 100, 42, 184, 12, kReadOnly},
        DialogItem{IDC_SERIAL_LABEL, ControlKind::Static, u"Serial Number", 16, 64, 80, 8},
        DialogItem{IDC_SERIAL, ControlKind::Edit, u"", 100, 62, 184, 12, kReadOnly},
        DialogItem{IDC_FIRMWARE_LABEL, ControlKind::Static, u"Firmeware Version", 16, 84, 80, 8},
        DialogItem{IDC_FIRMWARE, ControlKind::Edit, u"", 100, 82, 184, 12, kReadOnly},
        DialogItem{IDC_MAINTENANCE, ControlKind::PushButton, u"Maintenance Counter", 7, 116, 90, 16,
                   WS_TABSTOP},
        DialogItem{IDC_DIP_SWITCH, ControlKind::PushButton, u"DIP Switch", 105, 116, 90, 16, WS_TABSTOP},
        DialogItem{IDC_INK, ControlKind::PushButton, u"Ink infromation", 203, 116, 90, 16, WS_TABSTOP,
                   WS_VISIBLE},
    };
    return t;
}

}   // namespace printerinfopage

PrinterInformationView::PrinterInformationView() : CCommonFormView(Template(), kSection)
{
    onCommand(IDC_MAINTENANCE, [this] { OnMaintenanceCounter(); });
}

PrinterInformationView::~PrinterInformationView()
{
    // Gives back the manager taken in OnInitialUpdate; without a successful GetManager there is
    // nothing to release.
    if (m_pEngines && m_pDeviceInfo) m_pEngines->ReleaseManager(enginetype::DeviceInfo);
}

void PrinterInformationView::OnInitialUpdate()
{
    // A repeated call must not take the manager again, as the destructor releases it once.
    if (m_bReady) return;
    m_bReady = true;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager,
                       reinterpret_cast<LPARAM>(&m_pEngines));
    if (m_pEngines && !m_pDeviceInfo) {
        void* face = nullptr;
        // The pointer is kept only when the call gives 0 and a face. Otherwise m_pDeviceInfo stays
        // null and the page works without a model name from the device data.
        if (m_pEngines->GetManager(enginetype::DeviceInfo, &face) == 0 && face)
            m_pDeviceInfo = static_cast<IDeviceInfoManager*>(face);
    }
    CCommonFormView::OnInitialUpdate();
    ApplyCaptions(m_pageTexts, m_hWnd);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DIP_SWITCH), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_INK), SW_HIDE);
}

void PrinterInformationView::OnActivatePage()
{
    FillInformation(m_pController ? m_pController->GetPluginDataMgr() : nullptr);
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_ENABLE, 0, 0);
}

void PrinterInformationView::FillInformation(IPluginDataMgr* store)
{
    // Without a store or a readable block the fields keep what they last showed.
    if (!store) return;
    PrinterInfoBlock block{};
    if (store->GetData(kPrinterInfoBlockId, reinterpret_cast<BYTE*>(&block), sizeof block) != 0) return;
    const std::u16string printerName = FieldText(block.productName, kPrinterInfoTextChars);
    std::u16string name;
    if (!printerName.empty()) {
        std::string model;
        std::u16string modelName;
        // The device text is converted from the OEM code page into a zeroed buffer. The explicit
        // length means the conversion adds no terminator, so FieldText bounds the read by the
        // buffer size.
        if (pagekit::GetDeviceJsonText(m_pDeviceInfo, kModelNameKey, model) == 1) {
            char16_t wide[kModelNameChars] = {};
            ::MultiByteToWideChar(CP_OEMCP, 0, model.c_str(), static_cast<int>(model.size()), wide,
                                  static_cast<int>(kModelNameChars));
            modelName = CutModelName(FieldText(wide, kModelNameChars));
        }
        // Clearing the field first removes the rest of a longer earlier name. It also means that a
        // model name not found this time is erased from the stored block.
        std::memset(block.modelName, 0, sizeof block.modelName);
        std::copy(modelName.begin(), modelName.end(), block.modelName);
        // The whole block goes back, with the other fields just as they were read. This happens
        // only when there is a printer name.
        store->SetData(kPrinterInfoBlockId, reinterpret_cast<BYTE*>(&block), sizeof block);
        name = NameText(printerName, modelName);
    } else {
        name = kUnknown;
    }
    const std::u16string firmware = FieldText(block.firmwareVersion, kPrinterInfoTextChars);
    SetDlgItemText(IDC_NAME, name.c_str());
    SetDlgItemText(IDC_FONT, FontText(FieldText(block.language, kPrinterInfoTextChars), firmware).c_str());
    SetDlgItemText(IDC_SERIAL, TextOrUnknown(FieldText(block.serialNumber, kPrinterInfoTextChars)).c_str());
    SetDlgItemText(IDC_FIRMWARE, TextOrUnknown(firmware).c_str());
}

void PrinterInformationView::OnMaintenanceCounter()
{
    // The host writes through these two addresses, so the message has to be sent, not posted: the
    // locals must still exist when it is handled. Without a host window usable stays false and the
    // warning appears.
    int state = -1;
    bool usable = false;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_STATUS_READY, reinterpret_cast<WPARAM>(&state),
                       reinterpret_cast<LPARAM>(&usable));
    if (!usable) {
        std::u16string text;
        LookupLangText(m_pageTexts.m_mapMsg, kMsgNotUsable, &text);
        ShowBox(m_hWnd, msgbox::kWarning, text);
        return;
    }
    CDetailDlg dlg(this);
    DetailContext context;
    // Without the shared block the context keeps its defaults; the port is then null and the
    // counter page shows no values.
    if (SharedAppInfo* block = SharedInfo()) {
        context.langFolder = std::u16string(block->szLangFolder);
        context.langId = block->nLangId;
        // A negative value cast to DWORD would become huge (-1 gives 4294967295), so it is turned
        // into 0, for which FormatFeedKm gives an empty text for a nonzero count.
        context.resolution = block->nResolution > 0 ? static_cast<DWORD>(block->nResolution) : 0;
        context.port = block->pPortLibrary;
        context.commLock = block->pCommLock;
    }
    dlg.SetContext(context);
    // Handle and entries have to be in place before DoModal, since the counter page closes itself
    // when it starts without a handle.
    dlg.CounterPage().SetHandle(reinterpret_cast<void*>(GetEngineHandle()));
    dlg.CounterPage().SetCounterFunctions(m_functions);
    dlg.LoadTexts();
    dlg.SetDeviceInfo(m_pDeviceInfo);
    dlg.SetMessageBox(GetMessageBox());
    dlg.SetMode(0);
    BeginDialog();
    dlg.DoModal();
    EndDialog();
}

// ---- the controller ----

CPrinterInformationViewCtrl::CPrinterInformationViewCtrl() : CLaterPageCtrl(kPage)
{
    m_dataSize = kPrinterInfoBlockSize;
    SetOutsideEngine({kInfoLibrary, kCreateHandle, kReleaseHandle});
}

CPrinterInformationViewCtrl::~CPrinterInformationViewCtrl()
{
    // The framework releases the handle before the library's counter entries go.
    Finalize();
    // Function pointers copied from m_functions are invalid from here on, so no view or dialog may
    // call them afterwards.
    if (m_hCounterLib) FreeLibrary(m_hCounterLib);
}

int CPrinterInformationViewCtrl::OnInitializePlugin()
{
    // The counter entries come from the same library the framework makes the handle with, by
    // absolute path from the program folder.
    if (m_hCounterLib) return 0;
    std::string folder = m_pSharedInfo ? plat::toUtf8(std::u16string(m_pSharedInfo->szProgramFolder)) : "";
    // An empty folder in the shared block, or no block, falls back to the folder
    // plat::programFolder() gives.
    if (folder.empty()) folder = plat::programFolder();
    m_hCounterLib = plat::loadModuleFromFolder(folder, kInfoLibrary);
    if (m_hCounterLib) {
        m_functions.get = plat::symbol<decltype(m_functions.get)>(m_hCounterLib, kGetCounter);
        m_functions.reset = plat::symbol<decltype(m_functions.reset)>(m_hCounterLib, kResetCounter);
    }
    // Gives 0 even when the library was not loaded. The entries are then null, and the counter
    // page answers with kNoHandle or kNotCarriedOut instead of calling them.
    return 0;
}

void CPrinterInformationViewCtrl::CreateViews()
{
    auto* view = new PrinterInformationView;
    // The view receives a copy, so OnInitializePlugin has to run before this; entries found later
    // would not reach it.
    view->SetCounterFunctions(m_functions);
    AddView(view);
}

PrinterInformationView* CPrinterInformationViewCtrl::View() const
{
    // Null when no view exists yet or the first one is of another type; callers test for it.
    return m_views.empty() ? nullptr : dynamic_cast<PrinterInformationView*>(m_views.front());
}

void CPrinterInformationViewCtrl::OnPageShown()
{
    if (PrinterInformationView* v = View()) v->OnActivatePage();
}

// Gives -1 for a foreign block id or a missing store, and passes on a nonzero result of
// FillPluginDataDefaults. In these cases nothing is stored.
int CPrinterInformationViewCtrl::SetDefaltDataToPluginDataMgr(DWORD id0)
{
    if (id0 != kPrinterInfoBlockId) return -1;
    PrinterInfoBlock block{};
    GetPluginDataHeader(&block.head);
    if (int r = FillPluginDataDefaults(kPrinterInfoBlockId, &block); r != 0) return r;
    IPluginDataMgr* store = GetPluginDataMgr();
    return store ? store->SetData(kPrinterInfoBlockId, reinterpret_cast<BYTE*>(&block), sizeof block) : -1;
}

int CPrinterInformationViewCtrl::CallFunction(int code, INT_PTR)
{
    switch (code) {
    case pagefn::BatchRefresh:
    case pagefn::Activate:
        if (PrinterInformationView* v = View()) v->OnActivatePage();
        // Reports 1 even when there is no view to refresh.
        return 1;
    case pagefn::ListCheck: return 1;
    default: return pageresult::NoFunction;
    }
}
