#include "utility/select/PrinterSelectDlg.h"

#include "pagekit/LangBinding.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Clock.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/base/Trace.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace prtsel {

namespace {

std::atomic<SpoolerQueueSource> g_spoolerSource{nullptr};
std::atomic<VirtualPortCheck> g_virtualPortCheck{nullptr};

}   // namespace

void setSpoolerQueueSource(SpoolerQueueSource source) { g_spoolerSource = source; }
void setVirtualPortCheck(VirtualPortCheck check) { g_virtualPortCheck = check; }

INT InterfaceTypeOf(const std::u16string& kind)
{
    static const struct {
        const char16_t* kind;
        INT type;
    } table[] = {{u"COM", iftype::Com},
                 {u"LPT", iftype::Lpt},
                 {u"USB", iftype::Usb},
                 {u"NET", iftype::Net},
                 {u"BT", iftype::Bt}};
    for (const auto& row : table)
        if (kind == row.kind) return row.type;
    return 0;
}

std::u16string PortNameOfPath(const std::u16string& path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string PortLabelOfPath(const std::u16string& path)
{
    const std::u16string lower = plat::toLower(path);
    const size_t pipe = lower.find(u"pipe://qv/");
    if (pipe == std::u16string::npos) return {};
    size_t word = std::u16string::npos;
    for (const char16_t* w : {u"ksdprt", u"qvsprt"}) {
        const size_t at = lower.find(w, pipe + 10);
        if (at != std::u16string::npos && at < word) word = at;
    }
    if (word == std::u16string::npos) return {};
    const size_t end = path.find_first_of(u"\"/", word);
    return path.substr(word, end == std::u16string::npos ? std::u16string::npos : end - word);
}

int ReadDeviceInfo(IDeviceInfoManager& manager, const std::function<void(WPARAM kind, int position)>& report)
{
    const std::uint64_t start = plat::clock().nowMs();
    int result = manager.Load();
    if (result == kBusy) {
        report(kProgressBusy, 5);
        while (result == kBusy && plat::clock().nowMs() - start < kBusyGiveUpMs) {
            plat::sleepMs(kBusyRetryMs);
            const std::uint64_t seconds = (plat::clock().nowMs() - start) / 1000;
            report(kProgressPosition, static_cast<int>(seconds * 100 / 60) + 1);
            result = manager.Load();
        }
    }
    report(kProgressPosition, 100);
    return result;
}

}   // namespace prtsel

namespace {

using namespace prtsel;

constexpr const char16_t* kSection = u"PRT_SELECT_DLG";
constexpr const char16_t* kPortAddSection = u"PORT_ADD_DLG";
constexpr const char16_t* kNoLanguageFiles = u"Could not find the required files.\nClosing application.";
constexpr const char16_t* kEnglishFallback =
    u"Could not find the required files.\nDisplaying the screen in English.";
constexpr const char16_t* kNoSelection = u"Please select the printer you want to setup.";
constexpr const char16_t* kCannotCommunicate = u"Cannot communicate with the printer.";
constexpr const char16_t* kOposPrinters = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter";
constexpr UINT_PTR kProgressTimer = 1;
constexpr DWORD kDevicePortRoom = 128;
// Longer than a busy read can last (its give-up time and one slow last try).
constexpr DWORD kWorkerEndWaitMs = prtsel::kBusyGiveUpMs + 30000;

std::u16string textOf(const WCHAR* field, size_t max = QVC_TEXT)
{
    size_t n = 0;
    while (n < max && field[n]) ++n;
    return std::u16string(field, n);
}

template <size_t N> void setText(WCHAR (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1) * sizeof(WCHAR));
}

// The language file's text with its first "%s" replaced: the text is never used as a format.
std::u16string withName(std::u16string text, const std::u16string& name)
{
    const size_t at = text.find(u"%s");
    if (at != std::u16string::npos) text.replace(at, 2, name);
    return text;
}

// The decimal number after the first six characters ("QVSPRT12" gives 12); 0 when there is none.
int portNumberOf(const std::u16string& text)
{
    if (text.size() <= 6) return 0;
    return plat::wtoi(text.c_str() + 6);
}

// The "Port" values of the installed printer devices, with their "PhysicalPort".
struct OposDevice {
    std::u16string port;
    std::u16string physicalPort;
};

std::u16string regString(HKEY key, const char16_t* name)
{
    WCHAR buffer[MAX_PATH] = {};
    DWORD size = sizeof buffer - sizeof(WCHAR);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    return textOf(buffer, MAX_PATH);
}

std::vector<OposDevice> oposPrinterDevices()
{
    std::vector<OposDevice> out;
    HKEY root = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kOposPrinters, 0, KEY_READ, &root) != ERROR_SUCCESS) return out;
    for (DWORD i = 0;; ++i) {
        WCHAR name[MAX_PATH] = {};
        DWORD length = MAX_PATH;
        if (RegEnumKeyExW(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY device = nullptr;
        if (RegOpenKeyExW(root, name, 0, KEY_READ, &device) != ERROR_SUCCESS) continue;
        out.push_back({regString(device, u"Port"), regString(device, u"PhysicalPort")});
        RegCloseKey(device);
    }
    RegCloseKey(root);
    return out;
}

std::u16string findOposDeviceByPortNumber(const std::u16string& label)
{
    const int number = portNumberOf(label);
    if (number <= 0) return {};
    for (const OposDevice& d : oposPrinterDevices())
        if (portNumberOf(d.port) == number) return d.port;
    return {};
}

std::u16string findOposDeviceByPhysicalPort(const std::u16string& portName)
{
    for (const OposDevice& d : oposPrinterDevices())
        if (!portName.empty() && d.physicalPort == portName) return d.port;
    return {};
}

plat::ui::DialogTemplate selectTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_PRT_SELECT;
    t.cx = 340;
    t.cy = 214;
    t.style |= DS_CENTER;
    t.items = {
        DialogItem{IDC_PICTURE, ControlKind::Picture, u"", 0, 0, 340, 28, SS_BITMAP},
        DialogItem{IDC_HEADING, ControlKind::Static, u"Printer Selection", 10, 8, 240, 12},
        DialogItem{IDC_PORT_LIST, ControlKind::ListView, u"", 10, 34, 320, 120,
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_HINT, ControlKind::Static, u"", 10, 158, 250, 18},
        DialogItem{IDC_ADD_PORT, ControlKind::PushButton, u"Add Port", 270, 158, 60, 14, WS_TABSTOP},
        DialogItem{IDC_DELETE_PORT, ControlKind::PushButton, u"Delete Port", 270, 174, 60, 14, WS_TABSTOP},
        DialogItem{IDC_LANGUAGE_LABEL, ControlKind::Static, u"", 10, 180, 180, 10},
        DialogItem{IDC_SELECT_LANGUAGE, ControlKind::PushButton, u"Select Language", 10, 194, 70, 14,
                   WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 206, 194, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 270, 194, 60, 14, WS_TABSTOP},
    };
    return t;
}

}   // namespace

void prtsel::RegisterSelectDialogResource()
{
    static std::once_flag once;
    std::call_once(once, [] { plat::ui::registerDialog(plat::ui::programModule(), selectTemplate()); });
}

// ---------------------------------------------------------------- Construction

CPrinterSelectDlg::CPrinterSelectDlg(CWnd* parent) : CDialog(IDD_PRT_SELECT, parent)
{
    RegisterSelectDialogResource();
    onCommand(IDOK, [this] { OnBnClickedOk(); });
    onCommand(IDCANCEL, [this] { OnBnClickedCancel(); });
    onCommand(IDC_ADD_PORT, [this] { OnBnClickedAddPort(); });
    onCommand(IDC_DELETE_PORT, [this] { OnBnClickedDeletePort(); });
    onCommand(IDC_SELECT_LANGUAGE, [this] { OnBnClickedSelectLanguage(); });
    onNotify(IDC_PORT_LIST, LVN_ITEMCHANGED, [this](NMHDR*, LRESULT*) { OnListItemChanged(); });
    onNotify(IDC_PORT_LIST, NM_DBLCLK, [this](NMHDR*, LRESULT*) { OnListDoubleClick(); });
    on(WM_DEVICEINFO_READ, [this](WPARAM result, LPARAM) {
        OnDeviceInfoRead(static_cast<int>(result));
        return LRESULT{0};
    });
    on(WM_DEVICEINFO_PROGRESS, [this](WPARAM kind, LPARAM position) {
        OnDeviceInfoProgress(kind, static_cast<int>(position));
        return LRESULT{0};
    });
    on(WM_TIMER, [this](WPARAM id, LPARAM) {
        if (id != kProgressTimer) return Default();
        m_nProgress += 3;
        m_dlgProgress.SetPos(m_nProgress);
        return LRESULT{0};
    });
}

CPrinterSelectDlg::~CPrinterSelectDlg()
{
    // The window is gone, so the worker's messages fail at once and it cannot hang on us.
    if (m_hThread) {
        WaitForSingleObject(m_hThread, kWorkerEndWaitMs);
        CloseHandle(m_hThread);
    }
    if (m_hDoneEvent) CloseHandle(m_hDoneEvent);
}

void CPrinterSelectDlg::SetAppInfo(const SharedAppInfo& info)
{
    std::memcpy(&m_appInfo, &info, sizeof m_appInfo);
}

void CPrinterSelectDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PORT_LIST, m_lstPorts);
    DDX_Control(dx, IDC_HEADING, m_stHeading);
    DDX_Control(dx, IDC_PICTURE, m_stPicture);
}

bool CPrinterSelectDlg::PortLibraryLoaded() const
{
    return m_host.portLibrary && m_host.portLibrary->IsLoaded();
}

int CPrinterSelectDlg::RunMode() const { return m_host.commandLine ? m_host.commandLine->GetMode() : 0; }

std::u16string CPrinterSelectDlg::Str(int id) const
{
    std::u16string text;
    LookupLangText(m_lang.m_mapStr, id, &text);
    return text;
}

std::u16string CPrinterSelectDlg::Msg(int id) const
{
    std::u16string text;
    LookupLangText(m_lang.m_mapMsg, id, &text);
    return text;
}

// ---------------------------------------------------------------- Initialisation and texts

BOOL CPrinterSelectDlg::OnInitDialog()
{
    plat::trace("T OnInitDialog");
    CDialog::OnInitDialog();
    m_nSpoolerIndex = -1;
    m_dlgLang.SetAppInfo(m_appInfo);
    if (m_host.appInfo) {
        const std::u16string property = u"QV_UTILITY_" + m_host.appInfo->GetModelName();
        SetPropW(m_hWnd, property.c_str(), reinterpret_cast<HANDLE>(AfxGetInstanceHandle()));
        SetWindowText(plat::formatW(u"%s Ver.%s", m_host.appInfo->GetUtilityName().c_str(),
                                    m_host.appInfo->GetUtilityVersion().c_str())
                          .c_str());
    }
    m_stHeading.m_clrBack = GetSysColor(COLOR_BTNFACE);
    m_stHeading.SetBoldFont();
    m_lstPorts.SetExtendedStyle(m_lstPorts.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (LoadDialogTexts() == -1) {
        OnBnClickedCancel();
        return FALSE;
    }
    const int mode = RunMode();
    if (mode == runmode::Zrw5 || mode == runmode::Zrw5Logo)
        for (int id : {IDC_HINT, IDC_ADD_PORT, IDC_DELETE_PORT})
            if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    return TRUE;
}

int CPrinterSelectDlg::LoadDialogTexts()
{
    const std::u16string folder = textOf(m_appInfo.szLangFolder);
    const int found = m_lang.Open(folder, m_appInfo.nLangId, kEnglishLangId);
    if (found < 0) {
        if (m_host.messageBox) m_host.messageBox->Show(nullptr, msgbox::kWarning, kNoLanguageFiles, nullptr);
        return -1;
    }
    if (found == 1) {
        if (m_host.messageBox) m_host.messageBox->Show(nullptr, msgbox::kWarning, kEnglishFallback, nullptr);
        m_appInfo.nLangId = kEnglishLangId;
        setText(m_appInfo.szLangId, u"0409");
    }
    if (m_langPortAdd.Open(folder, m_appInfo.nLangId, kEnglishLangId) > 0)
        m_langPortAdd.LoadSection(kPortAddSection);
    m_lang.LoadSection(kSection);
    ApplyCaptions(m_lang, m_hWnd);
    FillComboBoxes(m_lang, m_hWnd);
    SetListColumns(m_lang, m_hWnd);
    UpdateLanguageLabel();
    m_lstPorts.SendMessage(WM_SETREDRAW, FALSE);
    RefreshPorts();
    m_lstPorts.SendMessage(WM_SETREDRAW, TRUE);
    return found;
}

void CPrinterSelectDlg::UpdateLanguageLabel()
{
    const std::u16string name = m_dlgLang.GetLanguageName(m_appInfo.nLangId).GetString();
    SetDlgItemText(IDC_LANGUAGE_LABEL, plat::formatW(u"%s: %s", Str(5).c_str(), name.c_str()).c_str());
}

// ---------------------------------------------------------------- Ports

bool CPrinterSelectDlg::EnumPorts()
{
    if (!PortLibraryLoaded()) return false;
    const DWORD flag = (RunMode() == runmode::Zrw5 || RunMode() == runmode::Zrw5Logo) ? 1 : 0;
    DWORD count = 0;
    if (m_host.portLibrary->Call(&QVCEntryPoints::EnumPort, static_cast<PortEntry**>(nullptr), 0u, &count,
                                 flag) != 0)
        return false;
    std::vector<std::unique_ptr<PortEntry>> ports;
    std::vector<PortEntry*> pointers;
    for (DWORD i = 0; i < count; ++i) {
        ports.push_back(std::make_unique<PortEntry>());
        std::memset(ports.back().get(), 0, sizeof(PortEntry));
        pointers.push_back(ports.back().get());
    }
    DWORD filled = count;
    if (m_host.portLibrary->Call(&QVCEntryPoints::EnumPort, pointers.empty() ? nullptr : pointers.data(),
                                 count, &filled, flag) != 0)
        return false;
    // A port added between the two calls waits for the next refresh.
    ports.resize(std::min(filled, count));
    m_ports = std::move(ports);
    return true;
}

void CPrinterSelectDlg::EnumSpoolerPrinters()
{
    m_spoolerRows.clear();
    if (m_strDriverFilter.empty()) return;
    const SpoolerQueueSource source = g_spoolerSource.load();
    if (!source) return;
    static const char16_t* const kKinds[] = {u" Receipt5", u" Slip5", u" Validation5", u" Endorse5",
                                             u" Label5"};
    for (const SpoolerQueue& q : source()) {
        if (!m_strPrinterName.empty() && m_strPrinterName != q.printerName) continue;
        if (q.driverName.find(m_strDriverFilter) == std::u16string::npos) continue;
        if (std::none_of(std::begin(kKinds), std::end(kKinds),
                         [&](const char16_t* k) { return q.driverName.find(k) != std::u16string::npos; }))
            continue;
        SpoolerPrinterEntry row;
        row.printerName = q.printerName;
        for (const auto& p : m_ports)
            if (PortNameOfPath(textOf(p->szPortPath)) == q.portName) {
                row.entry = p.get();
                break;
            }
        if (!row.entry) {
            row.owned = std::make_unique<PortEntry>();
            std::memset(row.owned.get(), 0, sizeof(PortEntry));
            setText(row.owned->szPortName, q.portName);
            setText(row.owned->szDeviceName, q.driverName);
            row.owned->nOrigin = 3;
            row.entry = row.owned.get();
        }
        m_spoolerRows.push_back(std::move(row));
    }
}

std::u16string CPrinterSelectDlg::TypeText(const std::u16string& kind) const
{
    static const struct {
        const char16_t* kind;
        int str;
    } table[] = {{u"COM", 1}, {u"LPT", 2}, {u"USB", 3}, {u"NET", 4}, {u"BT", 6}};
    for (const auto& row : table)
        if (kind == row.kind) return Str(row.str);
    return {};
}

int CPrinterSelectDlg::AddRow(int index, const std::u16string& name, const PortEntry& record,
                              const std::u16string& label, bool keepWithoutType)
{
    const std::u16string type = TypeText(textOf(record.szInterface));
    if (type.empty() && !keepWithoutType) return -1;
    const int row = m_lstPorts.InsertItem(index, name.c_str());
    if (row < 0) return -1;
    m_lstPorts.SetItemText(row, 1, type.c_str());
    m_lstPorts.SetItemText(row, 2, textOf(record.szPortName).c_str());
    m_lstPorts.SetItemText(row, 3, label.c_str());
    m_lstPorts.SetItemData(row, reinterpret_cast<DWORD_PTR>(&record));
    return row;
}

void CPrinterSelectDlg::FitFirstColumn(const std::vector<std::u16string>& texts)
{
    if (!m_lstPorts.GetSafeHwnd()) return;
    int widest = 0;
    {
        CClientDC dc(&m_lstPorts);
        HGDIOBJ old = dc.SelectObject(m_lstPorts.GetFont());
        for (const std::u16string& t : texts) {
            SIZE size{};
            if (GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &size))
                widest = std::max<int>(widest, size.cx);
        }
        dc.SelectObject(old);
    }
    m_lstPorts.SetColumnWidth(0, std::max(widest, 100) * 12 / 10);
}

void CPrinterSelectDlg::FillPortList()
{
    m_lstPorts.DeleteAllItems();
    const bool filtered = !m_strDriverFilter.empty();
    std::vector<std::pair<std::u16string, PortEntry*>> rows;
    if (filtered) {
        for (const SpoolerPrinterEntry& s : m_spoolerRows) rows.emplace_back(s.printerName, s.entry);
    } else {
        for (const auto& p : m_ports) rows.emplace_back(textOf(p->szDeviceName), p.get());
    }
    for (const auto& [name, record] : rows) {
        if (!filtered &&
            !(m_host.modelInfo && m_host.modelInfo->IsModelAvailable(textOf(record->szDeviceName).c_str())))
            continue;
        std::u16string label = PortLabelOfPath(textOf(record->szPortPath));
        if (!label.empty()) {
            const std::u16string device = findOposDeviceByPortNumber(label);
            if (!device.empty()) label += u"(" + device + u")";
        }
        AddRow(m_lstPorts.GetItemCount(), name, *record, label, false);
    }
}

void CPrinterSelectDlg::EnumDevicePorts()
{
    m_devicePortRows.clear();
    if (!PortLibraryLoaded()) return;
    const VirtualPortCheck isVirtual = g_virtualPortCheck.load();
    for (const char16_t* kind : {u"COM", u"LPT", u""}) {
        if (!*kind) break;
        std::vector<PortEntry> records(kDevicePortRoom);
        std::vector<PortEntry*> pointers;
        for (PortEntry& r : records) {
            std::memset(&r, 0, sizeof r);
            pointers.push_back(&r);
        }
        DWORD count = 0;
        m_host.portLibrary->Call(&QVCEntryPoints::EnumDevPort, kind, pointers.data(), kDevicePortRoom,
                                 &count);
        if (count > kDevicePortRoom) {
            records.assign(count, PortEntry{});
            pointers.clear();
            for (PortEntry& r : records) pointers.push_back(&r);
            const DWORD room = count;
            m_host.portLibrary->Call(&QVCEntryPoints::EnumDevPort, kind, pointers.data(), room, &count);
            count = std::min(count, room);
        }
        for (DWORD i = 0; i < count && i < records.size(); ++i) {
            const std::u16string name = textOf(records[i].szPortName);
            if (!isVirtual || !isVirtual(name)) continue;
            SpoolerPrinterEntry row;
            row.owned = std::make_unique<PortEntry>();
            std::memset(row.owned.get(), 0, sizeof(PortEntry));
            setText(row.owned->szInterface, kind);
            setText(row.owned->szPortName, name);
            row.owned->nOrigin = 0;
            row.entry = row.owned.get();
            if (m_host.portLibrary->Call(&QVCEntryPoints::CommunicationTest, row.entry) != 0)
                setText(row.entry->szDeviceName, u"QV Device");
            m_devicePortRows.push_back(std::move(row));
        }
    }
}

void CPrinterSelectDlg::AppendDevicePortRows()
{
    for (const SpoolerPrinterEntry& d : m_devicePortRows) {
        const PortEntry& record = *d.entry;
        std::u16string label = u"Virtual port";
        const std::u16string device = findOposDeviceByPhysicalPort(textOf(record.szPortName));
        if (!device.empty()) label += u"(" + device + u")";
        AddRow(m_lstPorts.GetItemCount(), textOf(record.szDeviceName), record, label, true);
    }
}

void CPrinterSelectDlg::RefreshPorts()
{
    // The rows point into the records about to be replaced: they go first.
    if (m_lstPorts.GetSafeHwnd()) m_lstPorts.DeleteAllItems();
    if (EnumPorts()) {
        EnumSpoolerPrinters();
        if (m_lstPorts.GetSafeHwnd()) FillPortList();
    }
    EnumDevicePorts();
    if (!m_lstPorts.GetSafeHwnd()) return;
    AppendDevicePortRows();
    // The first column fits every row, device ports and the others alike.
    std::vector<std::u16string> names;
    for (int i = 0, n = m_lstPorts.GetItemCount(); i < n; ++i)
        names.emplace_back(m_lstPorts.GetItemText(i, 0).GetString());
    FitFirstColumn(names);
    const bool any = m_lstPorts.GetItemCount() > 0;
    if (any) m_lstPorts.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    for (int id : {IDOK, IDC_DELETE_PORT})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(any);
}

int CPrinterSelectDlg::SelectedRow() const
{
    return m_lstPorts.GetSafeHwnd() ? m_lstPorts.GetNextItem(-1, LVNI_SELECTED) : -1;
}

PortEntry* CPrinterSelectDlg::FindPortByName(const std::u16string& name)
{
    EnumPorts();
    EnumSpoolerPrinters();
    PortEntry* found = nullptr;
    for (const auto& p : m_ports)
        if (PortNameOfPath(textOf(p->szPortPath)) == name) {
            found = p.get();
            break;
        }
    for (size_t i = 0; i < m_spoolerRows.size(); ++i)
        if (PortNameOfPath(textOf(m_spoolerRows[i].entry->szPortPath)).rfind(name, 0) == 0) {
            m_nSpoolerIndex = static_cast<int>(i);
            break;
        }
    if (found) SelectPort(found);
    return found;
}

DWORD CPrinterSelectDlg::OpenPort(PortEntry* entry)
{
    if (!entry) return QVC_ERR_ARGUMENT;
    if (!PortLibraryLoaded()) return QVC_NOT_BOUND;
    CQVCEx& lib = *m_host.portLibrary;
    if (DWORD r = lib.Call(&QVCEntryPoints::SetPort, static_cast<const PortEntry*>(entry))) return r;
    if (DWORD r = lib.Call(&QVCEntryPoints::GetPort, entry)) return r;
    const DWORD opened = lib.Call(&QVCEntryPoints::Open, 1u);
    if (opened != 0 && opened != QVC_ERR_ALREADY_OPEN) return opened;
    return lib.Call(&QVCEntryPoints::Initialize);
}

DWORD CPrinterSelectDlg::TestPort(PortEntry* entry)
{
    if (!entry) return QVC_ERR_ARGUMENT;
    m_dwLastResult = m_host.portLibrary ? m_host.portLibrary->Call(&QVCEntryPoints::CommunicationTest, entry)
                                        : QVC_NOT_BOUND;
    return m_dwLastResult;
}

void CPrinterSelectDlg::SelectPort(const PortEntry* entry)
{
    if (!entry) return;
    if (entry != &m_appInfo.portEntry) std::memcpy(&m_appInfo.portEntry, entry, sizeof(PortEntry));
    if (const INT type = InterfaceTypeOf(textOf(entry->szInterface))) m_appInfo.nInterfaceType = type;
}

bool CPrinterSelectDlg::GetSelectedPrinterName(char16_t (&buffer)[MAX_PATH]) const
{
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    if (m_nSpoolerIndex < 0 || m_nSpoolerIndex >= static_cast<int>(m_spoolerRows.size())) return false;
    const std::u16string& name = m_spoolerRows[static_cast<size_t>(m_nSpoolerIndex)].printerName;
    std::copy_n(name.begin(), std::min<size_t>(name.size(), MAX_PATH - 1), buffer);
    return true;
}

// ---------------------------------------------------------------- Buttons

void CPrinterSelectDlg::OnBnClickedOk()
{
    plat::trace("T OnBnClickedOk");
    if (m_bReading) return;
    const int row = SelectedRow();
    if (row < 0) {
        const std::u16string text = Msg(0);
        if (m_host.messageBox)
            m_host.messageBox->Show(m_hWnd, msgbox::kWarning, text.empty() ? kNoSelection : text, nullptr);
        return;
    }
    PortEntry* record = reinterpret_cast<PortEntry*>(m_lstPorts.GetItemData(row));
    if (!record) return;
    if (m_host.modelInfo) m_host.modelInfo->Load(textOf(record->szDeviceName));
    if (m_host.deviceInfo) {
        IDeviceJsonParser* parser = nullptr;
        m_host.deviceInfo->GetJOSNParser(0, &parser);
        if (parser) parser->Reserved1();   // clears what an earlier printer left
    }
    m_dwLastResult = 0;
    OpenPort(record);
    SelectPort(record);
    WriteLanguageSetting();
    const bool readable = m_host.modelInfo && m_host.modelInfo->IsSupported(modelkey::DeviceInfoSupport);
    if (readable && m_host.deviceInfo) {
        const INT type = m_appInfo.nInterfaceType;
        BYTE mode = 0;
        if (type == iftype::Usb || type == iftype::Bt) mode = 1;
        if (type == iftype::Net && textOf(record->szInterfaceUnit) != u"YQ-Z96") mode = 1;
        m_host.deviceInfo->SetLoadFlag(mode);
        if (!m_host.deviceInfo->IsLoad()) {
            StartDeviceInfoRead();
            return;
        }
    }
    // Nothing left to read: the port is open and chosen.
    EndDialog(IDOK);
}

void CPrinterSelectDlg::StartDeviceInfoRead()
{
    m_bReading = true;
    m_dlgProgress.Open(this, plat::formatW(u"%s...", Str(98).c_str()).c_str());
    if (m_hDoneEvent) CloseHandle(m_hDoneEvent);
    m_hDoneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_nProgress = 3;
    m_dlgProgress.SetPos(m_nProgress);
    // The timer belongs to the dialog's own thread; the worker only sends messages.
    m_nTimer = SetTimer(kProgressTimer, 100);
    IDeviceInfoManager* manager = m_host.deviceInfo;
    const HWND dialog = m_hWnd;
    const HANDLE done = m_hDoneEvent;
    if (m_hThread) {
        WaitForSingleObject(m_hThread, kWorkerEndWaitMs);
        CloseHandle(m_hThread);
    }
    m_hThread = plat::startThread([manager, dialog, done]() -> DWORD {
        const int result = ReadDeviceInfo(*manager, [dialog](WPARAM kind, int position) {
            ::SendMessageW(dialog, WM_DEVICEINFO_PROGRESS, kind, position);
        });
        SetEvent(done);
        ::PostMessageW(dialog, WM_DEVICEINFO_READ, static_cast<WPARAM>(result), 0);
        return 0;
    });
}

void CPrinterSelectDlg::OnDeviceInfoProgress(WPARAM kind, int position)
{
    if (kind == kProgressBusy) {
        if (m_nTimer) KillTimer(m_nTimer);
        m_nTimer = 0;
        m_dlgProgress.SetWindowText(plat::formatW(u"%s...", Str(99).c_str()).c_str());
    }
    m_nProgress = position;
    m_dlgProgress.SetPos(position);
}

void CPrinterSelectDlg::OnDeviceInfoRead(int result)
{
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = 0;
    m_dlgProgress.Close();
    if (m_hThread) {
        WaitForSingleObject(m_hThread, kWorkerEndWaitMs);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    m_bReading = false;
    if (result == 1) {
        EndDialog(IDOK);
        return;
    }
    if (m_host.connection) m_host.connection->Close();
    std::u16string text = Msg(3);
    if (text.empty()) text = kCannotCommunicate;
    const std::u16string model = m_host.appInfo ? m_host.appInfo->GetModelName() : std::u16string();
    if (m_host.messageBox) m_host.messageBox->Show(m_hWnd, msgbox::kWarning, withName(text, model), nullptr);
}

void CPrinterSelectDlg::OnBnClickedAddPort()
{
    if (!m_addPort || m_bReading) return;
    CString caption;
    if (CWnd* button = GetDlgItem(IDC_ADD_PORT)) button->GetWindowText(caption);
    PortEntry record{};
    if (m_addPort(caption.GetString(), record) != IDOK || record.szInterface[0] == 0) return;
    if (!PortLibraryLoaded() ||
        m_host.portLibrary->Call(&QVCEntryPoints::AddPort, static_cast<const PortEntry*>(&record)) != 0)
        return;
    RefreshPorts();
    for (int i = 0, n = m_lstPorts.GetItemCount(); i < n; ++i) {
        const auto* r = reinterpret_cast<const PortEntry*>(m_lstPorts.GetItemData(i));
        if (r && textOf(r->szInterface) == textOf(record.szInterface) &&
            textOf(r->szPortName) == textOf(record.szPortName)) {
            m_lstPorts.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            break;
        }
    }
}

void CPrinterSelectDlg::OnBnClickedDeletePort()
{
    if (m_bReading) return;
    const int row = SelectedRow();
    if (row < 0) return;
    if (m_host.messageBox && m_host.messageBox->Show(m_hWnd, msgbox::kQuestionYesNo, Msg(1), nullptr) == IDNO)
        return;
    const auto* record = reinterpret_cast<const PortEntry*>(m_lstPorts.GetItemData(row));
    if (record && PortLibraryLoaded() && m_host.portLibrary->Call(&QVCEntryPoints::RemovePort, record) == 0)
        RefreshPorts();
}

void CPrinterSelectDlg::OnBnClickedSelectLanguage()
{
    if (m_bReading) return;
    if (m_dlgLang.DoModal() != IDOK) return;
    if (m_host.broker) {
        void* out = nullptr;
        m_host.broker->GetInterface(reqif::Localize, &out);
        if (out) static_cast<ILocalizeManager*>(out)->SetLanguage(m_dlgLang.m_appInfo.nLangId);
    }
    m_dlgLang.CopyLanguageTo(m_appInfo);
    if (LoadDialogTexts() == -1) OnBnClickedCancel();
}

void CPrinterSelectDlg::OnBnClickedCancel()
{
    // A read in progress ends first: its result is for a dialog that is still there.
    if (m_bReading) return;
    WriteLanguageSetting();
    EndDialog(IDCANCEL);
}

void CPrinterSelectDlg::OnListItemChanged()
{
    const bool selected = SelectedRow() >= 0;
    for (int id : {IDOK, IDC_DELETE_PORT})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(selected);
}

void CPrinterSelectDlg::OnListDoubleClick()
{
    if (SelectedRow() >= 0) OnBnClickedOk();
}

void CPrinterSelectDlg::WriteLanguageSetting()
{
    const char16_t* folder = m_host.appInfo ? m_host.appInfo->GetPath(appinfo::kProgramFolder) : nullptr;
    if (!folder || !*folder) return;
    const std::u16string file = std::u16string(folder) + u"SETTING.INI";
    WritePrivateProfileStringW(u"LANGUAGE", u"LANGID", textOf(m_appInfo.szLangId, MAX_PATH).c_str(),
                               file.c_str());
}
