// The USB arrival handling: the hidden window's thread, the worker, and how an arrived device is
// recognised, named and given its port and queues.
#include "portmonitor/CEventMgr.h"

#include "platform/base/File.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/devices/Devices.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/Winspool.h"
#include "platform/window/Window.h"
#include "portmonitor/DeviceReplace.h"
#include "portmonitor/Log.h"
#include "portmonitor/PortMonitor.h"
#include "portmonitor/QueueSetup.h"
#include "posshared/UsbIdentity.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace portmonitor {

namespace {

constexpr UINT kClassStyles = 0x0002 | 0x0001;   // CS_VREDRAW | CS_HREDRAW
constexpr DWORD kShareReadWrite = 0x1 | 0x2;
constexpr DWORD kVendorDeviceDescriptor = 0x222040;
constexpr DWORD kVendorStrings = 0x222048;
constexpr DWORD kStopWaitMs = 5000;
constexpr DWORD kLinkHubLookMs = 1000;
constexpr size_t kModelChars = 255;
constexpr size_t kTextChars = 260;
constexpr char16_t kSwitchKey[] = u"SOFTWARE\\TALVO\\TALVO Zone Raster Writer 6";
constexpr char kLinkHubFolder[] = "TALVO/LinkHubService";
constexpr char kPortSetupLib[] = "PortSetupLib.DLL";
constexpr char16_t kTalvoPrefix[] = u"TALVO ";

std::atomic<CEventMgr*> g_manager{nullptr};

// PortSetupLib's entries; every size counts bytes.
using EnumPortNameFn = DWORD (*)(DWORD, DWORD*, WCHAR*);
using GetPortStringFn = DWORD (*)(DWORD, LPCWSTR, DWORD, DWORD*, WCHAR*);
using GetCustomStringFn = DWORD (*)(DWORD, LPCWSTR, LPCWSTR, DWORD*, WCHAR*);
using AddPortFn = DWORD (*)(DWORD, LPCWSTR, DWORD, LPCWSTR);

struct LinkHubLibrary {
    LinkHubLibrary()
    {
        const std::string folder =
            plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), kLinkHubFolder);
        module = plat::loadModuleFromFolder(folder, kPortSetupLib);
        if (!module) return;
        enumPorts = plat::symbol<EnumPortNameFn>(module, "HLK_EnumPortName");
        portString = plat::symbol<GetPortStringFn>(module, "HLK_GetPortSetupLibString");
        customString = plat::symbol<GetCustomStringFn>(module, "HLK_GetCustomValueString");
        addPort = plat::symbol<AddPortFn>(module, "HLK_AddPort");
    }
    ~LinkHubLibrary()
    {
        if (module) FreeLibrary(module);
    }
    LinkHubLibrary(const LinkHubLibrary&) = delete;
    LinkHubLibrary& operator=(const LinkHubLibrary&) = delete;

    std::vector<std::u16string> ports() const
    {
        std::vector<std::u16string> out;
        DWORD bytes = 0;
        enumPorts(0, &bytes, nullptr);
        if (bytes < sizeof(WCHAR)) return out;
        std::vector<WCHAR> buffer(bytes / sizeof(WCHAR) + 1, 0);
        enumPorts(0, &bytes, buffer.data());
        for (size_t i = 0; i < buffer.size() && buffer[i];) {
            std::u16string name(buffer.data() + i);
            i += name.size() + 1;
            out.push_back(std::move(name));
        }
        return out;
    }
    std::u16string setting(const std::u16string& port, DWORD which) const
    {
        WCHAR buffer[kTextChars] = {};
        DWORD bytes = sizeof(buffer) - sizeof(WCHAR);
        portString(0, port.c_str(), which, &bytes, buffer);
        return buffer;
    }
    std::u16string custom(const std::u16string& port, const char16_t* name) const
    {
        WCHAR buffer[kTextChars] = {};
        DWORD bytes = sizeof(buffer) - sizeof(WCHAR);
        customString(0, port.c_str(), name, &bytes, buffer);
        return buffer;
    }

    HMODULE module = nullptr;
    EnumPortNameFn enumPorts = nullptr;
    GetPortStringFn portString = nullptr;
    GetCustomStringFn customString = nullptr;
    AddPortFn addPort = nullptr;
};

class ListLock {
public:
    explicit ListLock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
    ~ListLock() { LeaveCriticalSection(m_cs); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

private:
    CRITICAL_SECTION* m_cs;
};

std::u16string prefixOf(const char* productId)
{
    return u"\\\\?\\USB#VID_" + plat::toUtf16(posshared::usb::kVendorId) + u"&PID_" + plat::toUtf16(productId);
}

bool startsWithNoCase(const std::u16string& text, const std::u16string& prefix)
{
    return text.size() >= prefix.size() && plat::equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// A leading "TALVO " goes (without regard to case), and so do blanks around the model: a port
// description "TALVO  QV-C47II " still names QV-C47II.
std::u16string modelWithoutMaker(std::u16string model)
{
    if (startsWithNoCase(model, kTalvoPrefix)) model.erase(0, 6);
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!model.empty() && blank(model.front())) model.erase(model.begin());
    while (!model.empty() && blank(model.back())) model.pop_back();
    return model;
}

std::vector<std::u16string> usbPortNames()
{
    std::vector<std::u16string> out;
    DWORD needed = 0, count = 0;
    EnumPortsW(nullptr, 2, nullptr, 0, &needed, &count);
    if (!needed) return out;
    std::vector<BYTE> buffer(needed);
    if (!EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &count)) return out;
    const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        const std::u16string name = ports[i].pPortName ? ports[i].pPortName : u"";
        if (name.compare(0, 5, kUsbPrefix) == 0) out.push_back(name);
    }
    return out;
}

// A port already serving the device key.
bool HasPortFor(const std::vector<std::u16string>& ports, const std::u16string& deviceKey)
{
    for (const auto& port : ports) {
        const std::u16string key = std::u16string(kMonitorKeyPath) + u"\\Ports\\" + port;
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) continue;
        WCHAR sl[kTextChars + 1] = {};
        DWORD type = 0, size = kTextChars * sizeof(WCHAR);
        if (RegQueryValueExW(k, u"SL", nullptr, &type, reinterpret_cast<LPBYTE>(sl), &size) != ERROR_SUCCESS) sl[0] = 0;
        DWORD replaced = 0;
        size = sizeof(replaced);
        if (RegQueryValueExW(k, u"Replaced", nullptr, &type, reinterpret_cast<LPBYTE>(&replaced), &size) !=
            ERROR_SUCCESS)
            replaced = 0;
        RegCloseKey(k);
        if (replaced == 0 && plat::equalsNoCase(std::u16string(sl), deviceKey)) return true;
    }
    return false;
}

bool PnpInstallEnabled()
{
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMonitorKeyPath, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    DWORD value = 0, type = 0, size = sizeof(value);
    const bool read =
        RegQueryValueExW(k, kPnpInstallValue, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS;
    RegCloseKey(k);
    return read && value == 1;
}

void DeletePnPPort(const std::u16string& port, const std::u16string& deviceKey)
{
    std::u16string name = std::u16string(u",XcvMonitor ") + kMonitorName;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    HANDLE xcv = nullptr;
    if (!OpenPrinterW(name.data(), &xcv, &defaults)) {
        LogPrint(5, u"Info,:0,,PnP:DeletePort OpenPrinter failed,%s,%s", deviceKey.c_str(), port.c_str());
        return;
    }
    std::u16string input = port;
    DWORD needed = 0, status = 0;
    if (XcvDataW(xcv, u"DeletePort", reinterpret_cast<PBYTE>(input.data()),
                 static_cast<DWORD>((input.size() + 1) * sizeof(WCHAR)), nullptr, 0, &needed, &status))
        LogPrint(5, u"Info,:0,,PnP:DeletePort XcvData(%d),%s,%s", status, deviceKey.c_str(), port.c_str());
    else
        LogPrint(5, u"Info,:0,,PnP:DeletePort XcvData failed(%d),%s,%s", status, deviceKey.c_str(), port.c_str());
    ClosePrinter(xcv);
}

LRESULT UsbWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CLogFlusher flusher;
    LogPrint(5, u"->,:0,,QVPM:WinMsg Enter(%d, %d).", static_cast<int>(msg), static_cast<int>(wParam));
    LRESULT result = 0;
    CEventMgr* manager = g_manager.load();
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
    } else if (msg == WM_CLOSE) {
        DestroyWindow(hwnd);
    } else if (msg == WM_DEVICECHANGE) {
        const auto* b = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
        if ((wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) && b &&
            b->dbcc_devicetype == DBT_DEVTYP_DEVICEINTERFACE && manager) {
            const bool linkHub = IsLinkHubEnabled();
            const std::u16string path(b->dbcc_name);
            if (wParam == DBT_DEVICEARRIVAL) {
                if (!linkHub) LogPrint(5, u"Info,:0,,PnP:Attach,%s", path.c_str());
                if (IsWatchedDevice(path)) manager->DeviceArrived(path);
            } else {
                if (!linkHub) LogPrint(5, u"Info,:0,,PnP:Detach,%s", path.c_str());
                manager->DeviceRemoved(path);
            }
        }
    } else if (msg == kRescanMessage) {
        if (manager) manager->RescanDevices();
    } else {
        result = DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    LogPrint(5, u"<-,:0,,QVPM:WinMsg Exit.");
    return result;
}

}   // namespace

CEventMgr* eventManager() { return g_manager.load(); }
void setEventManager(CEventMgr* manager) { g_manager.store(manager); }

bool IsLinkHubEnabled()
{
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSwitchKey, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    DWORD value = 0, type = 0, size = sizeof(value);
    const bool read =
        RegQueryValueExW(k, u"HLK", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS;
    RegCloseKey(k);
    return read && value == 1;
}

bool IsPrinterClassPath(const std::u16string& path)
{
    return startsWithNoCase(path, prefixOf(posshared::usb::kPrinterProductPrefix));
}

bool IsWatchedDevice(const std::u16string& path)
{
    return IsPrinterClassPath(path) || startsWithNoCase(path, prefixOf(posshared::usb::kVendorClassProductId));
}

bool GetPrinterClassInformation(const std::u16string& path, std::u16string* model)
{
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, plat::devices::deviceParametersKey(path).c_str(), 0, KEY_READ, &k) !=
        ERROR_SUCCESS)
        return false;
    WCHAR text[kTextChars + 1] = {};
    DWORD type = 0, size = kTextChars * sizeof(WCHAR);
    const bool read =
        RegQueryValueExW(k, u"Port Description", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) == ERROR_SUCCESS;
    RegCloseKey(k);
    if (!read) return false;
    const std::u16string description(text);
    if (description.size() < 6 || description.compare(0, 5, u"TALVO") != 0) return false;
    std::u16string rest = description.substr(5);
    const size_t dash = rest.find(u'-');
    if (dash == std::u16string::npos) return false;
    const size_t second = rest.find(u'-', dash + 1);
    if (second != std::u16string::npos) rest.resize(second);
    *model = rest;
    return true;
}

bool GetVendorClassInformation(const std::u16string& path, std::u16string* model)
{
    CLogFlusher flusher;
    HANDLE device = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 10 && device == INVALID_HANDLE_VALUE; ++attempt)
        device = CreateFileW(path.c_str(), GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        LogPrint(5, u"--,:0,,QVPM::GetVendorClassInformation CreateFile failed(%d), %s, %s",
                 static_cast<int>(GetLastError()), path.c_str(), model->c_str());
        return false;
    }
    bool found = false;
    BYTE descriptor[18] = {};
    DWORD returned = 0;
    if (DeviceIoControl(device, kVendorDeviceDescriptor, nullptr, 0, descriptor, sizeof descriptor, &returned,
                        nullptr)) {
        const unsigned index = descriptor[15];
        std::vector<BYTE> strings((index + 1) * 255u, 0);
        returned = 0;
        if (DeviceIoControl(device, kVendorStrings, nullptr, 0, strings.data(), static_cast<DWORD>(strings.size()),
                            &returned, nullptr) &&
            returned > 0) {
            // Descriptor 0 first; each step goes on by the current one's length byte.
            size_t at = 0;
            unsigned steps = 0;
            while (steps < index) {
                const size_t next = at + strings[at];
                if (strings[at] == 0 || next >= returned || next + strings[next] > returned) break;
                at = next;
                ++steps;
            }
            if (steps == index && strings[at] >= 2) {
                const size_t bytes = std::min<size_t>((strings[at] - 2u) & ~size_t{1}, (returned - at - 2) & ~size_t{1});
                std::u16string text;
                for (size_t i = 0; i < bytes; i += 2)
                    text += static_cast<char16_t>(strings[at + 2 + i] | (strings[at + 3 + i] << 8));
                *model = text.substr(0, kModelChars);
                found = true;
            }
        }
    }
    CloseHandle(device);
    return found;
}

DWORD GetInfoFromHlkProperties(const std::u16string& path, std::u16string* port, std::u16string* model)
{
    CLogFlusher flusher;
    LinkHubLibrary lib;
    if (!lib.module) {
        LogPrint(5, u"Info,:0,,QVPM::GetInfoFromHlkProperties failed, not found DLL.");
        return 1157;
    }
    if (!lib.enumPorts || !lib.portString || !lib.addPort) return 1168;
    for (const auto& name : lib.ports()) {
        if (!plat::equalsNoCase(lib.setting(name, 1), path)) continue;
        *port = name;
        if (!model->empty()) return 1168;
        *model = lib.setting(name, 4);
        return 0;
    }
    return 1168;
}

std::vector<std::u16string> PresentDevices()
{
    std::vector<std::u16string> out;
    const GUID classes[] = {posshared::usb::kVendorClass, GUID_DEVINTERFACE_USBPRINT};
    for (const GUID& cls : classes) {
        HDEVINFO set = SetupDiGetClassDevsW(&cls, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (set == INVALID_HANDLE_VALUE) continue;
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &cls, i, &data); ++i) {
            alignas(8) BYTE buffer[528];
            auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer);
            detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
            if (!SetupDiGetDeviceInterfaceDetailW(set, &data, detail, sizeof buffer, nullptr, nullptr)) continue;
            const std::u16string path(detail->DevicePath);
            if (IsWatchedDevice(path) && std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
        }
        SetupDiDestroyDeviceInfoList(set);
    }
    return out;
}

CEventMgr::CEventMgr()
{
    InitializeCriticalSection(&m_listLock);
    m_workEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_windowReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CEventMgr::~CEventMgr()
{
    if (m_workEvent) {
        SetEvent(m_workEvent);
        CloseHandle(m_workEvent);
    }
    if (m_stopEvent) {
        SetEvent(m_stopEvent);
        CloseHandle(m_stopEvent);
    }
    if (m_windowReady) CloseHandle(m_windowReady);
    DeleteCriticalSection(&m_listLock);
}

bool CEventMgr::StartPnPThreads()
{
    if (!m_workEvent || !m_stopEvent || !m_windowReady) return false;
    m_windowThread = CreateThread(nullptr, 0, WindowThread, this, 0, &m_windowThreadId);
    if (!m_windowThread) return false;
    // The window and its registrations are in place (or have failed) before the monitor goes on,
    // so that a device plugged right after the monitor loaded is told.
    const HANDLE setUp[2] = {m_windowReady, m_windowThread};
    WaitForMultipleObjects(2, setUp, FALSE, kStopWaitMs);
    m_workerThread = CreateThread(nullptr, 0, UpdatePnPDeviceThread, this, 0, nullptr);
    return m_workerThread != nullptr;
}

void CEventMgr::StopPnP()
{
    if (m_stopEvent) SetEvent(m_stopEvent);
    // The window thread ends its own registrations once its loop ends: on that thread they end
    // without waiting for a notice on its way to the window.
    const HWND window = m_window.load();
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    // Both threads end at the stop request; the manager goes only after they have ended.
    const auto await = [](HANDLE& thread, const char16_t* which) {
        if (!thread) return;
        if (WaitForSingleObject(thread, kStopWaitMs) == WAIT_TIMEOUT) {
            LogPrint(5, u"Info,:0,,QVPM::StopPnP, the %s thread still runs", which);
            WaitForSingleObject(thread, INFINITE);
        }
        CloseHandle(thread);
        thread = nullptr;
    };
    await(m_windowThread, u"window");
    await(m_workerThread, u"worker");
}

void CEventMgr::DeviceArrived(const std::u16string& path)
{
    {
        ListLock lock(&m_listLock);
        if (std::find(m_pending.begin(), m_pending.end(), path) == m_pending.end()) m_pending.push_back(path);
    }
    SetEvent(m_workEvent);
}

void CEventMgr::DeviceRemoved(const std::u16string& path) { RemovePending(path); }

void CEventMgr::RescanDevices()
{
    {
        ListLock lock(&m_listLock);
        m_pending.clear();
        for (const auto& path : PresentDevices())
            if (std::find(m_pending.begin(), m_pending.end(), path) == m_pending.end()) m_pending.push_back(path);
    }
    SetEvent(m_workEvent);
}

bool CEventMgr::IsPending(const std::u16string& path)
{
    ListLock lock(&m_listLock);
    return std::find(m_pending.begin(), m_pending.end(), path) != m_pending.end();
}

void CEventMgr::RemovePending(const std::u16string& path)
{
    ListLock lock(&m_listLock);
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), path), m_pending.end());
}

void CEventMgr::TakePresentDevices() { m_present = PresentDevices(); }

DWORD CEventMgr::WindowThread(void* self)
{
    static_cast<CEventMgr*>(self)->RunWindow();
    return 0;
}

DWORD CEventMgr::UpdatePnPDeviceThread(void* self)
{
    static_cast<CEventMgr*>(self)->RunWorker();
    return 0;
}

void CEventMgr::RunWindow()
{
    WNDCLASSW wc{};
    wc.style = kClassStyles;
    wc.lpfnWndProc = UsbWindowProc;
    wc.lpszClassName = kUsbMonitorClass;
    if (!RegisterClassW(&wc)) return;
    HWND window = CreateWindowExW(0, kUsbMonitorClass, u"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        UnregisterClassW(kUsbMonitorClass, nullptr);
        return;
    }
    m_window.store(window);
    const auto registerFor = [&](const GUID& cls) -> HDEVNOTIFY {
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = sizeof filter;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = cls;
        return RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    };
    m_notifyVendor = registerFor(posshared::usb::kVendorClass);
    m_notifyPrinter = m_notifyVendor ? registerFor(GUID_DEVINTERFACE_USBPRINT) : nullptr;
    SetEvent(m_windowReady);
    if (m_notifyVendor && m_notifyPrinter && WaitForSingleObject(m_stopEvent, 0) == WAIT_TIMEOUT) {
        MSG msg{};
        for (;;) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0 || got == -1) break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (m_notifyVendor) UnregisterDeviceNotification(m_notifyVendor);
    if (m_notifyPrinter) UnregisterDeviceNotification(m_notifyPrinter);
    m_notifyVendor = m_notifyPrinter = nullptr;
    m_window.store(nullptr);
    if (IsWindow(window)) DestroyWindow(window);
    UnregisterClassW(kUsbMonitorClass, nullptr);
}

void CEventMgr::RunWorker()
{
    const HANDLE events[2] = {m_stopEvent, m_workEvent};
    for (;;) {
        const DWORD w = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (w != WAIT_OBJECT_0 + 1) return;
        std::u16string path;
        {
            ListLock lock(&m_listLock);
            if (m_pending.empty()) {
                ResetEvent(m_workEvent);
                continue;
            }
            path = m_pending.front();
        }
        CLogFlusher flusher;
        LogPrint(5, u"->,:0,,QVPM::UpdatePnPDeviceThread,%s", path.c_str());
        if (!path.empty()) HandleDevice(path);
        RemovePending(path);
        LogPrint(5, u"<-,:0,,QVPM::UpdatePnPDeviceThread,%s", path.c_str());
    }
}

bool CEventMgr::WaitForLinkHub(const std::u16string& path)
{
    LinkHubLibrary lib;
    if (!lib.module || !lib.enumPorts || !lib.portString || !lib.customString) return true;
    for (;;) {
        if (!IsPending(path)) return true;
        for (const auto& port : lib.ports()) {
            if (!plat::equalsNoCase(lib.setting(port, 1), path)) continue;
            std::u16string value = lib.custom(port, u"ZRW.spooler.portname");
            if (value.empty()) value = lib.custom(port, u"ZRW.spooler.portname.KD");
            if (!value.empty()) {
                LogPrint(5, u"Info,:0,,QVPM::UpdatePnPDeviceThread find hlk port, but already assigned,%s,%s",
                         value.c_str(), path.c_str());
                return false;
            }
            LogPrint(5, u"Info,:0,,QVPM::UpdatePnPDeviceThread find hlk port,%s,%s", value.c_str(), path.c_str());
            return true;
        }
        // The look repeats each second until the device goes or the manager stops.
        if (WaitForSingleObject(m_stopEvent, kLinkHubLookMs) != WAIT_TIMEOUT) return false;
    }
}

void CEventMgr::HandleDevice(const std::u16string& path)
{
    const bool linkHub = IsLinkHubEnabled();
    const bool printerClass = IsPrinterClassPath(path);
    if (linkHub && !WaitForLinkHub(path)) return;

    std::u16string model, deviceKey;
    if (printerClass) {
        if (GetPrinterClassInformation(path, &model))
            LogPrint(5, u"Info,:0,,QVPM::GetPrinterClassInformation success,%s,%s", path.c_str(), model.c_str());
        else
            LogPrint(5, u"Info,:0,,QVPM::GetPrinterClassInformation failed,%s", path.c_str());
        deviceKey = path;
    } else if (GetVendorClassInformation(path, &model)) {
        LogPrint(5, u"Info,:0,,QVPM::GetVendorClassInformation success,%s,%s", path.c_str(), model.c_str());
        model = modelWithoutMaker(model);
        deviceKey = path + (startsWithNoCase(model, u"KD-Q") ? u"\\KD" : u"\\QV");
    } else {
        LogPrint(5, u"Info,:0,,QVPM::GetVendorClassInformation failed,%s", path.c_str());
        deviceKey = path + u"\\QV";
    }

    const std::vector<std::u16string> ports = usbPortNames();
    if (HasPortFor(ports, deviceKey)) return;

    if (model.empty()) {
        std::u16string hlkPort;
        const DWORD rc = GetInfoFromHlkProperties(path, &hlkPort, &model);
        if (rc != 0)
            LogPrint(5, u"Info,:0,,QVPM::GetInfoFromHlkProperties failed(%d),%s", static_cast<int>(rc), path.c_str());
        else
            LogPrint(5, u"Info,:0,,QVPM::GetInfoFromHlkProperties success,%s,%s", path.c_str(), model.c_str());
        if (model.empty()) return;
    }
    model = modelWithoutMaker(model);

    TakePresentDevices();
    if (DeviceReplace(ports, deviceKey, model, m_present, nullptr)) return;

    std::u16string iniName;
    if (!FindDriverIni(model, &iniName)) {
        LogPrint(5, u"Info,:0,,PnP:%s driver is not installed", model.c_str());
        return;
    }
    if (!PnpInstallEnabled()) {
        LogPrint(5, u"Info,:0,,QVPM::PnP did not work,%s", path.c_str());
        return;
    }
    std::u16string port = u"QVUSBxxx";
    if (!AddPnPPort(&port, model, iniName, deviceKey)) {
        LogPrint(5, u"Info,:0,,PnP:AddPort failed,%s", path.c_str());
        return;
    }
    if (AddPnPPrinter(port, iniName)) return;
    LogPrint(5, u"Info,:0,,PnP:AddPrinter failed,%s,%s", port.c_str(), path.c_str());
    DeletePnPPort(port, deviceKey);
    LogPrint(5, u"Info,:0,,PnP:AddPort failed,%s", path.c_str());
}

}   // namespace portmonitor
