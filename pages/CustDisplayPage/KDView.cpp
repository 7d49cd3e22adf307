#include "pages/CustDisplayPage/KDView.h"

#include "pages/common/ControlStyles.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/PageDefaults.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "pagekit/workstation/ToolPath.h"
#include "utility/include/IPortLibrary.h"

#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Dialog.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>

using namespace kdpage;

namespace kdpage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    using namespace netpages::style;
    plat::ui::DialogTemplate t;
    t.id = IDD_KD;
    t.cx = 300;
    t.cy = 200;
    t.style = WS_CHILD | DS_SETFONT;
    t.items = {
        DialogItem{IDC_TITLE, ControlKind::Static, u"Customer Display settings", 12, 10, 276, 8},
        DialogItem{IDC_STATUS, ControlKind::Static, u"Not connected", 12, 22, 276, 8},
        DialogItem{IDC_LIST, ControlKind::ListView, u"", 12, 34, 276, 86,
                   LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_LINE_GROUP, ControlKind::GroupBox, u"Communication settings", 12, 126, 276, 64},
        DialogItem{IDC_BAUD_LABEL, ControlKind::Static, u"Baudrate", 24, 142, 90, 8},
        DialogItem{IDC_BAUD, ControlKind::ComboBox, u"", 120, 140, 100, 120, kCombo},
        DialogItem{IDC_PARITY_LABEL, ControlKind::Static, u"Parity", 24, 158, 90, 8},
        DialogItem{IDC_PARITY, ControlKind::ComboBox, u"", 120, 156, 100, 120, kCombo},
        DialogItem{IDC_DATABIT_LABEL, ControlKind::Static, u"Data Bit", 24, 174, 90, 8},
        DialogItem{IDC_DATABIT, ControlKind::ComboBox, u"", 120, 172, 100, 120, kCombo},
        DialogItem{IDC_UTILITY_INFO, ControlKind::Static, u"_KDQ utility Information_", 12, 10, 276, 40, 0,
                   WS_VISIBLE},
        DialogItem{IDC_UTILITY, ControlKind::PushButton, u"_KDQ Utility_", 12, 56, 140, 16,
                   WS_TABSTOP | WS_DISABLED, WS_VISIBLE},
    };
    return t;
}

plat::ui::DialogTemplate RunningTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_KD_RUNNING;
    t.caption = u"_Run KDQ Utility_";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 200;
    t.cy = 50;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.items = {
        DialogItem{IDC_RUNNING_TEXT, ControlKind::Static, u"_KDQ Utiltiy Running..._", 12, 18, 176, 16},
    };
    return t;
}

namespace {
constexpr int kBauds[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr const char* kParities[] = {"None", "Odd", "Even"};
}   // namespace

int BaudFromText(const std::string& text)
{
    for (int baud : kBauds)
        if (text == std::to_string(baud)) return baud;
    return 9600;
}

std::string BaudText(int baud)
{
    return std::find(std::begin(kBauds), std::end(kBauds), baud) != std::end(kBauds) ? std::to_string(baud)
                                                                                      : "9600";
}

int DataBitsFromText(const std::string& text) { return text == "7" ? 7 : text == "8" ? 8 : 0; }
std::string DataBitsText(int bits) { return bits == 7 || bits == 8 ? std::to_string(bits) : ""; }

int ParityFromText(const std::string& text)
{
    for (int i = 0; i < 3; ++i)
        if (text == kParities[i]) return i;
    return 0;
}

std::string ParityText(int parity) { return parity >= 0 && parity <= 2 ? kParities[parity] : ""; }

std::string DisplayBaseName(const std::string& reported)
{
    const std::string name = reported.substr(0, reported.find('/'));
    const bool allowed = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == ' ';
    });
    return allowed ? name : std::string();
}

std::string PortArgument(const PortEntry& entry)
{
    const std::string kind = plat::toUtf8(entry.szInterface);
    const std::string name = plat::toUtf8(entry.szPortName);
    std::string description;
    if (kind == "COM" || kind == "SERIAL")
        description = "COM," + name + "," + std::to_string(entry.nBaudRate) + "," + std::to_string(entry.nParity) +
            "," + std::to_string(entry.nDataBits) + ",";
    else if (kind == "LPT")
        description = "LPT," + name;
    else if (kind == "USB")
        description = "USB," + plat::toUtf8(entry.szDeviceId);
    else if (kind == "NET")
        description = "NET," + name;
    else if (kind == "BT")
        description = "BT," + plat::toUtf8(entry.szBtAddress);
    return "-p" + description;
}

}   // namespace kdpage

namespace {

constexpr int kOk = 1;
constexpr size_t kModelValueSize = 256;

}   // namespace

void CKDList::Clear()
{
    DeleteAllItems();
    m_items.clear();
    m_bBuilt = false;
}

// The box shown while the setup program runs; it starts the program's thread once it is up.
class CKDRunningDlg : public CDialog {
public:
    CKDRunningDlg(CKDView& view, std::u16string caption, std::u16string text)
        : CDialog(RunningTemplate(), &view), m_view(view), m_caption(std::move(caption)), m_text(std::move(text))
    {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetWindowText(m_caption.c_str());
        SetDlgItemText(IDC_RUNNING_TEXT, m_text.c_str());
        if (!m_view.StartUtilityThread(m_hWnd)) EndDialog(0);
        return TRUE;
    }
    // Neither Esc nor Enter ends the box: the program's end does.
    void OnCancel() override {}
    void OnOK() override {}
    void End() { CDialog::EndDialog(0); }

private:
    CKDView& m_view;
    std::u16string m_caption;
    std::u16string m_text;
};

CKDView::CKDView() : CCommonFormView(Template(), kSection)
{
    onCommand(IDC_UTILITY, [this] { RunDisplayUtility(); });
    on(WM_UTILITY_STATE, [this](WPARAM wp, LPARAM) { return OnUtilityState(wp); });
}

CKDView::~CKDView()
{
    if (m_hUtilityThread) CloseHandle(m_hUtilityThread);
    ReleaseManagers();
}

std::u16string CKDView::PageText(int id) const
{
    std::u16string text;
    LookupLangText(m_pageTexts.m_mapStr, id, &text);
    return text;
}

int CKDView::AcquireManagers()
{
    if (!m_pEngines) {
        if (HWND host = HostWindow())
            ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager, reinterpret_cast<LPARAM>(&m_pEngines));
    }
    if (!m_pEngines) return kEngineNone;
    auto take = [this](int type, auto*& face) {
        if (face) return;
        void* got = nullptr;
        if (m_pEngines->GetManager(type, &got) == 0 && got) face = static_cast<std::remove_reference_t<decltype(face)>>(got);
    };
    take(enginetype::DeviceInfo, m_pDeviceInfo);
    take(enginetype::CustomerDisplay, m_pDisplay);
    take(enginetype::MemorySwitch, m_pSwitches);
    return m_pDeviceInfo ? kOk : kEngineNone;
}

void CKDView::ReleaseManagers()
{
    if (!m_pEngines) return;
    if (m_pDeviceInfo) m_pEngines->ReleaseManager(enginetype::DeviceInfo);
    if (m_pDisplay) m_pEngines->ReleaseManager(enginetype::CustomerDisplay);
    if (m_pSwitches) m_pEngines->ReleaseManager(enginetype::MemorySwitch);
    m_pDeviceInfo = nullptr;
    m_pDisplay = nullptr;
    m_pSwitches = nullptr;
}

void CKDView::LoadBlock(KDPageData& block)
{
    std::memset(&block, 0, sizeof block);
    GetPluginData(reinterpret_cast<BYTE*>(&block), sizeof block);
}

void CKDView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    AcquireManagers();
    CCommonFormView::OnInitialUpdate();
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_cmbBaud.SubclassDlgItem(IDC_BAUD, this);
    m_cmbParity.SubclassDlgItem(IDC_PARITY, this);
    m_cmbDataBit.SubclassDlgItem(IDC_DATABIT, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);

    char value[32] = {};
    m_bLineSupported = m_pModelInfo && m_pModelInfo->GetByPathA(kLineSupportKey, value, sizeof value, nullptr, 0);
    m_agent.SetSerialAllowed(m_pModelInfo && m_pModelInfo->GetByPathA(kSerialSupportKey, value, sizeof value, nullptr, 0));
    KDFaces faces{m_pModelInfo, m_pDeviceInfo, m_pSwitches, m_pDisplay};
    m_agent.SetFaces(faces);
    m_agent.Model().Init(faces, m_pageTexts, &m_list);
    m_agent.Serial().Init(faces, m_pageTexts, &m_list);
    m_pDriver = m_agent.SelectDriver();
    SetListColumns(m_pageTexts, m_hWnd);
    SetUpUtilityButton();
}

void CKDView::RefreshList()
{
    m_list.Clear();
    m_pDriver = m_agent.SelectDriver();
    if (m_pDriver)
        for (IListItem* item : m_pDriver->GetItems()) m_list.AddItem(item);
    m_list.Build();
}

void CKDView::OnActivatePage()
{
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_ENABLE, 1, 0);
    LoadBlock(m_block);
    if (m_list.m_hWnd) RefreshList();
    m_saved = m_block;
    std::u16string status;
    if (m_pDriver) {
        m_pDriver->ShowValues();
        status = plat::toUtf16(m_pDriver->GetName());
    } else {
        status = PageText(kTextNoDisplay);
    }
    if (m_list.m_hWnd) m_list.RefreshAll();
    if (m_hWnd) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TITLE), m_pDriver != nullptr);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LIST), m_pDriver != nullptr);
        ShowLineSettings();
        ::SetWindowTextW(::GetDlgItem(m_hWnd, IDC_STATUS), status.c_str());
    }
}

void CKDView::ShowLineSettings()
{
    if (!m_bLineSupported) {
        for (int id = IDC_LINE_GROUP; id <= IDC_DATABIT; ++id) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        return;
    }
    auto read = [this](const char* key, const char* fallback) {
        std::string text;
        if (pagekit::GetDeviceJsonText(m_pDeviceInfo, key, text) != kOk) text = fallback;
        return text;
    };
    m_cmbBaud.SelectByItemData(static_cast<DWORD>(BaudFromText(read(kBaudKey, "9600"))));
    m_cmbDataBit.SelectByItemData(static_cast<DWORD>(DataBitsFromText(read(kDataBitKey, "8"))));
    m_cmbParity.SelectByItemData(static_cast<DWORD>(ParityFromText(read(kParityKey, "None"))));
}

int CKDView::ReadLineSettings()
{
    // Every setting gets a value (its default when unreadable); the first failure is the result.
    int result = kOk;
    auto read = [&](const char* key, const char* fallback) {
        std::string text;
        const int r = pagekit::GetDeviceJsonText(m_pDeviceInfo, key, text);
        if (r != kOk) {
            text = fallback;
            if (result == kOk) result = r;
        }
        return text;
    };
    m_block.baudRate = BaudFromText(read(kBaudKey, "9600"));
    m_block.dataBits = DataBitsFromText(read(kDataBitKey, "8"));
    m_block.parity = ParityFromText(read(kParityKey, "None"));
    return result;
}

int CKDView::ReadPrinterSettings()
{
    AcquireManagers();
    LoadBlock(m_block);
    int result = kOk;
    if (m_pDriver) {
        m_agent.WaitDisplayIdle();
        result = m_pDriver->Read();
    }
    if (m_bLineSupported) {
        const int r = ReadLineSettings();
        if (result == kOk) result = r;
    }
    if (result == kOk) {
        m_saved = m_block;
        SetPluginData(reinterpret_cast<BYTE*>(&m_block), sizeof m_block);
    }
    OnActivatePage();
    return result;
}

int CKDView::LoadFromDeviceData()
{
    int result = m_pDriver ? m_pDriver->Load() : -9999;
    if (m_bLineSupported) result = ReadLineSettings();
    return result;
}

int CKDView::BuildDeviceData(int kind)
{
    int result = m_pDriver ? m_pDriver->Build(kind) : kNoDriverFunction;
    if (m_bLineSupported) {
        int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, kBaudKey, BaudText(m_block.baudRate));
        if (r == kOk) r = pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, kDataBitKey, DataBitsText(m_block.dataBits));
        if (r == kOk) r = pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, kParityKey, ParityText(m_block.parity));
        result = r;
    }
    return result;
}

int CKDView::BuildRequestFromStore()
{
    AcquireManagers();
    LoadBlock(m_block);
    return BuildDeviceData(1);
}

void CKDView::CollectValues()
{
    if (m_pDriver) m_pDriver->CollectValues();
    if (!m_bLineSupported) return;
    auto chosen = [](CExComboBox& combo, INT& to) {
        if (!combo.m_hWnd || combo.GetCount() <= 0) return;
        int at = combo.GetCurSel();
        if (at < 0) at = 0;
        to = static_cast<INT>(combo.GetItemData(at));
    };
    chosen(m_cmbBaud, m_block.baudRate);
    chosen(m_cmbDataBit, m_block.dataBits);
    chosen(m_cmbParity, m_block.parity);
}

int CKDView::HasChanges()
{
    CollectValues();
    const bool line = m_block.baudRate != m_saved.baudRate || m_block.dataBits != m_saved.dataBits ||
        m_block.parity != m_saved.parity;
    return line || (m_pDriver && m_pDriver->IsChanged()) ? 1 : 0;
}

int CKDView::StoreSettings()
{
    CollectValues();
    BuildDeviceData(0);
    SetPluginData(reinterpret_cast<BYTE*>(&m_block), sizeof m_block);
    m_saved = m_block;
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_SET_MODIFIED, 0, 0);
    return kOk;
}

int CKDView::CheckAndStore()
{
    if (HasChanges()) StoreSettings();
    return kOk;
}

int CKDView::FinishBatchSave(INT_PTR)
{
    BuildDeviceData(0);
    LoadFromDeviceData();
    return kOk;
}

int CKDView::GetCommandLength(int* length)
{
    if (!length || !m_pDriver) return kNoDriverFunction;
    m_command.clear();
    std::vector<BYTE> bytes;
    const int r = m_pDriver->GetCommand(bytes);
    if (r == kOk) m_command.insert(m_command.end(), bytes.begin(), bytes.end());
    *length = static_cast<int>(m_command.size());
    return r;
}

int CKDView::CopyCommand(CommandCopyRequest* request) { return pagekit::CopyCommandBytes(request, m_command); }

int CKDView::WriteDirect() { return m_pDriver ? m_pDriver->WriteDirect() : kOk; }

int CKDView::GetItemTexts(ItemTextsRequest* request)
{
    if (!request || !request->entries || request->count == 0) return kEngineBadArgument;
    auto* entries = static_cast<BYTE*>(request->entries);
    std::memset(entries, 0, request->count * kListEntrySize);
    if (!m_pDriver) return kOk;
    auto put = [](BYTE* at, const std::u16string& text) {
        const size_t n = std::min(text.size(), kListTextChars);
        std::memcpy(at, text.data(), n * sizeof(char16_t));
    };
    const std::vector<IListItem*> items = m_pDriver->GetItems();
    for (size_t i = 0; i < items.size() && i < request->count; ++i) {
        std::u16string title, value;
        items[i]->GetText(IListItem::kTitle, title);
        items[i]->GetText(IListItem::kValueText, value);
        put(entries + i * kListEntrySize, title);
        put(entries + i * kListEntrySize + kListValueOffset, value);
    }
    return kOk;
}

void CKDView::SetUpUtilityButton()
{
    const std::string name = DisplayBaseName(m_agent.GetDisplayName());
    if (name.empty() || !m_pModelInfo) return;
    std::string command(kModelValueSize, '\0');
    const std::string key = "Support/KD/" + name + "/RTCSupport";
    if (!m_pModelInfo->GetByPathA(key.c_str(), command.data(), static_cast<DWORD>(command.size()), nullptr, 0))
        return;
    command.resize(std::char_traits<char>::length(command.c_str()));

    m_utilityName = plat::toUtf16(name) + u" Utility";
    std::optional<std::u16string> path =
        plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\WOW6432Node\\TALVO\\" + m_utilityName, u"AppPath");
    if (!path) path = plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\" + m_utilityName, u"AppPath");
    // Only a program inside the program-files folder that nobody else may change is started.
    m_programPath = path ? portutil::TrustedToolFromRegistryText(*path) : std::string();

    ::SetWindowTextW(::GetDlgItem(m_hWnd, IDC_UTILITY),
                     FormatLangText(PageText(kTextUtilityButton), m_utilityName).c_str());
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_UTILITY), SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_UTILITY_INFO), SW_SHOW);
    for (int id = IDC_TITLE; id <= IDC_DATABIT; ++id) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);

    std::string ignored;
    const bool printerHasCommand =
        !command.empty() && pagekit::GetDeviceJsonText(m_pDeviceInfo, "Setting/Command/" + command, ignored) == kOk;
    std::u16string info;
    if (printerHasCommand) {
        info = FormatLangText(PageText(kTextUtilityInfo), m_utilityName);
    } else {
        const std::u16string wide = plat::toUtf16(name);
        info = FormatLangText(FormatLangText(PageText(kTextNoDisplayCommand), wide), wide);
    }
    ::SetWindowTextW(::GetDlgItem(m_hWnd, IDC_UTILITY_INFO), info.c_str());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_UTILITY), printerHasCommand && !m_programPath.empty());
}

void CKDView::RunDisplayUtility()
{
    if (m_bRunning || m_programPath.empty()) return;
    PortEntry entry{};
    if (m_pPort) m_pPort->GetPort(&entry);
    m_portArgument = PortArgument(entry);
    CKDRunningDlg box(*this, FormatLangText(PageText(kTextUtilityButton), m_utilityName),
                      FormatLangText(PageText(kTextUtilityRunning), m_utilityName));
    m_pRunning = &box;
    box.DoModal();
    m_pRunning = nullptr;
}

bool CKDView::StartUtilityThread(HWND dialog)
{
    (void)dialog;
    const HWND view = m_hWnd;
    const std::string program = m_programPath;
    const std::string argument = m_portArgument;
    m_hUtilityThread = plat::startThread([view, program, argument]() -> DWORD {
        ::SendMessageW(view, WM_UTILITY_STATE, 1, 0);
        // The program and its one argument as a vector: no shell, no command line to parse.
        if (HANDLE process = plat::startProcess(program, {argument})) {
            WaitForSingleObject(process, INFINITE);
            CloseHandle(process);
        }
        ::SendMessageW(view, WM_UTILITY_STATE, 0, 0);
        return 0;
    });
    return m_hUtilityThread != nullptr;
}

LRESULT CKDView::OnUtilityState(WPARAM state)
{
    HWND button = ::GetDlgItem(m_hWnd, IDC_UTILITY);
    if (state == 1) {
        m_bRunning = true;
        ::EnableWindow(button, FALSE);
        // The program has the port to itself while it runs.
        if (m_pPort) PortClose();
        return 0;
    }
    if (state == 0) {
        ::EnableWindow(button, TRUE);
        if (m_hUtilityThread) CloseHandle(m_hUtilityThread);
        m_hUtilityThread = nullptr;
        ReopenPort();
        m_bRunning = false;
        if (m_pRunning) m_pRunning->End();
        return 0;
    }
    return 87;
}

int CKDView::CallFunction(int code, INT_PTR data)
{
    switch (code) {
    case pagefn::ListCount: {
        auto* count = reinterpret_cast<int*>(data);
        if (!count) return kEngineBadArgument;
        if (!m_pDriver) return kNoDriverFunction;
        *count = static_cast<int>(m_pDriver->GetItems().size());
        return kOk;
    }
    case pagefn::ListLines: return GetItemTexts(reinterpret_cast<ItemTextsRequest*>(data));
    case pagefn::ListCheck: return kOk;
    case pagefn::Backup:
    case pagefn::BatchBuild: return BuildRequestFromStore();
    case pagefn::CommandSize: return GetCommandLength(reinterpret_cast<int*>(data));
    case pagefn::CommandCopy: return CopyCommand(reinterpret_cast<CommandCopyRequest*>(data));
    case pagefn::BatchStep33: return WriteDirect();
    case pagefn::BatchStep34: return m_pDriver ? m_pDriver->WriteMemorySwitches() : kOk;
    case pagefn::TakesPartInBatch: return kOk;
    case pagefn::BatchRefresh: return FinishBatchSave(data);
    case pagefn::Activate: OnActivatePage(); return kOk;
    case pagefn::SaveIfChanged: return CheckAndStore();
    case pagefn::BatchStep51: return m_pDriver ? m_pDriver->Read() : kOk;
    default: return pageresult::NoFunction;
    }
}

// ---- the controller ----

CKDViewCtrl::CKDViewCtrl() : CLaterPageCtrl(kPage) { m_dataSize = kKDBlockSize; }

void CKDViewCtrl::CreateViews() { AddView(new CKDView); }

CKDView* CKDViewCtrl::View() const
{
    if (auto* v = dynamic_cast<CKDView*>(ActiveView())) return v;
    return m_views.empty() ? nullptr : dynamic_cast<CKDView*>(m_views.front());
}

void CKDViewCtrl::OnPageShown()
{
    if (CKDView* v = dynamic_cast<CKDView*>(ActiveView())) v->OnActivatePage();
}

int CKDViewCtrl::SetDefaltDataToPluginDataMgr(DWORD id0)
{
    KDPageData block{};
    GetPluginDataHeader(&block.head);
    for (MemorySwitchRecord& record : block.records) record = MemorySwitchRecord::keepAll(255);
    if (int r = FillPluginDataDefaults(id0, &block); r != 0) return -1;
    IPluginDataMgr* store = GetPluginDataMgr();
    return store ? store->SetData(id0, reinterpret_cast<BYTE*>(&block), sizeof block) : -1;
}

int CKDViewCtrl::CallFunction(int code, INT_PTR data)
{
    CKDView* v = View();
    if (!v) return code == pagefn::ListCheck || code == pagefn::TakesPartInBatch ? 1 : pageresult::NoFunction;
    return v->CallFunction(code, data);
}
