// The printer-class co-installer TalvoQVCoInstaller: it points a family device at the port of an
// existing queue of its driver, or watches for the queue the installation makes and deletes it
// when the installation finishes.
#include "portmonitor/CoInstaller.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/Winspool.h"
#include "portmonitor/CoInstallerLists.h"
#include "portmonitor/Log.h"

#include <algorithm>
#include <mutex>

namespace portmonitor {

namespace {

constexpr DWORD kWatchFilter = 0x7F77FFFF;
constexpr DWORD kFinishWaitMs = 10000;
constexpr size_t kPortChars = 260;

// Process-wide, as the installation process keeps them from one call to the next.
std::vector<std::u16string> g_driverNames;
std::vector<std::u16string> g_hardwareIds;
std::optional<std::u16string> g_savedPortName;
HKEY g_deviceKey = nullptr;

struct QueueWatcher {
    HANDLE thread = nullptr;
    HANDLE stop = nullptr;
    HANDLE server = nullptr;
    HANDLE change = INVALID_HANDLE_VALUE;
    HDEVINFO set = nullptr;
    SP_DEVINFO_DATA element{};
    std::mutex lock;
    std::u16string found;
};
QueueWatcher g_watcher;

std::vector<std::u16string> multiStrings(const std::vector<BYTE>& bytes)
{
    std::vector<std::u16string> out;
    const std::u16string_view all(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / sizeof(char16_t));
    for (size_t i = 0; i < all.size() && all[i];) {
        const size_t end = std::min(all.find(u'\0', i), all.size());
        out.emplace_back(all.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

std::optional<std::vector<std::u16string>> deviceIds(HDEVINFO set, PSP_DEVINFO_DATA element, DWORD property)
{
    DWORD needed = 0, type = 0;
    SetupDiGetDeviceRegistryPropertyW(set, element, property, &type, nullptr, 0, &needed);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return std::nullopt;
    std::vector<BYTE> data(needed);
    if (!SetupDiGetDeviceRegistryPropertyW(set, element, property, &type, data.data(), needed, &needed))
        return std::nullopt;
    return multiStrings(data);
}

bool anyListed(const std::vector<std::u16string>& ids)
{
    return std::any_of(ids.begin(), ids.end(), [](const std::u16string& id) {
        return std::find(g_hardwareIds.begin(), g_hardwareIds.end(), id) != g_hardwareIds.end();
    });
}

// The device's "PortName" now (what the installation gave it), empty when it has none.
std::u16string devicePortName(HDEVINFO set, PSP_DEVINFO_DATA element)
{
    HKEY k = SetupDiOpenDevRegKey(set, element, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (k == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE) || !k) return {};
    WCHAR port[kPortChars + 1] = {};
    DWORD type = 0, size = kPortChars * sizeof(WCHAR);
    if (RegQueryValueExW(k, u"PortName", nullptr, &type, reinterpret_cast<LPBYTE>(port), &size) != ERROR_SUCCESS)
        port[0] = 0;
    RegCloseKey(k);
    return port;
}

// An added queue of a family driver that the installation made on the device's own port.
bool IsInstallationQueue(const std::u16string& printer, const std::u16string& driver)
{
    if (std::find(g_driverNames.begin(), g_driverNames.end(), driver) == g_driverNames.end()) return false;
    std::u16string port;
    if (!GetPrinterPortName(printer, &port)) return false;
    if (port.compare(0, 6, u"WVNPRT") == 0 || port.compare(0, 5, u"QVUSB") == 0) return false;
    // Only the queue on the port the device itself holds: a queue somebody adds meanwhile on
    // another port stays.
    const std::u16string own = devicePortName(g_watcher.set, &g_watcher.element);
    return !own.empty() && plat::equalsNoCase(own, port);
}

DWORD WatchQueues(void*)
{
    const HANDLE events[2] = {g_watcher.stop, g_watcher.change};
    for (;;) {
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) break;
        DWORD changes = 0;
        void* data = nullptr;
        if (!FindNextPrinterChangeNotification(g_watcher.change, &changes, nullptr, &data)) break;
        auto* info = static_cast<PRINTER_NOTIFY_INFO*>(data);
        if ((changes & PRINTER_CHANGE_ADD_PRINTER) && info) {
            // The printer and driver names of one queue share their id.
            std::vector<std::pair<DWORD, std::u16string>> printers, drivers;
            for (DWORD i = 0; i < info->Count; ++i) {
                const auto& d = info->aData[i];
                if (d.Type != PRINTER_NOTIFY_TYPE || !d.NotifyData.Data.pBuf) continue;
                const std::u16string text(static_cast<const char16_t*>(d.NotifyData.Data.pBuf));
                if (d.Field == PRINTER_NOTIFY_FIELD_PRINTER_NAME) printers.emplace_back(d.Id, text);
                if (d.Field == PRINTER_NOTIFY_FIELD_DRIVER_NAME) drivers.emplace_back(d.Id, text);
            }
            for (const auto& [id, printer] : printers) {
                auto driver = std::find_if(drivers.begin(), drivers.end(), [id = id](const auto& d) { return d.first == id; });
                if (driver == drivers.end() || !IsInstallationQueue(printer, driver->second)) continue;
                {
                    std::lock_guard<std::mutex> guard(g_watcher.lock);
                    g_watcher.found = printer;
                }
                SetEvent(g_watcher.stop);
                break;
            }
        }
        FreePrinterNotifyInfo(info);
    }
    FindClosePrinterChangeNotification(g_watcher.change);
    g_watcher.change = INVALID_HANDLE_VALUE;
    ClosePrinter(g_watcher.server);
    g_watcher.server = nullptr;
    return 0;
}

// The watch is asked for before the installation goes on, so that its queue cannot come first.
void StartWatcher(HDEVINFO set, PSP_DEVINFO_DATA element)
{
    g_watcher.set = set;
    g_watcher.element = *element;
    g_watcher.found.clear();
    if (!OpenPrinterW(nullptr, &g_watcher.server, nullptr)) return;
    WORD fields[] = {PRINTER_NOTIFY_FIELD_PRINTER_NAME, PRINTER_NOTIFY_FIELD_DRIVER_NAME};
    PRINTER_NOTIFY_OPTIONS_TYPE type{PRINTER_NOTIFY_TYPE, 0, 0, 0, 2, fields};
    PRINTER_NOTIFY_OPTIONS options{2, 0, 1, &type};
    g_watcher.change = FindFirstPrinterChangeNotification(g_watcher.server, kWatchFilter, 0, &options);
    g_watcher.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (g_watcher.change != INVALID_HANDLE_VALUE && g_watcher.stop)
        g_watcher.thread = CreateThread(nullptr, 0, WatchQueues, nullptr, 0, nullptr);
    if (!g_watcher.thread) {
        if (g_watcher.change != INVALID_HANDLE_VALUE) FindClosePrinterChangeNotification(g_watcher.change);
        g_watcher.change = INVALID_HANDLE_VALUE;
        ClosePrinter(g_watcher.server);
        g_watcher.server = nullptr;
        if (g_watcher.stop) CloseHandle(g_watcher.stop);
        g_watcher.stop = nullptr;
    }
}

void CloseDeviceKey()
{
    if (g_deviceKey) RegCloseKey(g_deviceKey);
    g_deviceKey = nullptr;
}

DWORD InstallDevice(HDEVINFO set, PSP_DEVINFO_DATA element, PCOINSTALLER_CONTEXT_DATA context)
{
    LogPrint(5, u"Info,:0,,TalvoQVCoInstaller:Enter DIF_INSTALLDEVICE");
    const auto leave = [](DWORD result) {
        LogPrint(5, u"<-,:0,,TalvoQVCoInstaller:Exit");
        return result;
    };
    if (context && context->PostProcessing) {
        if (g_savedPortName && g_deviceKey) {
            const std::u16string& port = *g_savedPortName;
            RegSetValueExW(g_deviceKey, u"PortName", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                           static_cast<DWORD>((port.size() + 1) * sizeof(char16_t)));
            LogPrint(5, u"Info,:0,,TalvoQVCoInstaller:RegSetValueEx(PortName)");
        }
        g_savedPortName.reset();
        CloseDeviceKey();
        return leave(NO_ERROR);
    }
    if (!CreateDriverList(&g_driverNames) || !CreateDeviceIDList(&g_hardwareIds)) {
        LogPrint(5, u"Info,:0,,TalvoQVCoInstaller:CreateDriverList/CreateDeviceIDList failure");
        return leave(NO_ERROR);
    }
    if (!AllowDeviceReplacement(set, element)) {
        LogPrint(5, u"Info,:0,,TalvoQVCoInstaller:AllowDeviceReplacement failure");
        return leave(NO_ERROR);
    }
    std::u16string port;
    if (!FindPort(set, element, &port, kPortChars)) {
        LogPrint(5, u"Info,:0,,TalvoQVCoInstaller:FindPort failure");
    } else {
        g_deviceKey = SetupDiOpenDevRegKey(set, element, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ | KEY_WRITE);
        if (g_deviceKey == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) {
            g_deviceKey = nullptr;
            LogPrint(5, u"Info,:0,,TalvoQVCoInstaller:SetupDiOpenDevRegKey failure");
        } else {
            std::vector<BYTE> saved(260);
            DWORD type = 0, size = static_cast<DWORD>(saved.size());
            LSTATUS rc = RegQueryValueExW(g_deviceKey, u"PortName", nullptr, &type, saved.data(), &size);
            if (rc == ERROR_MORE_DATA) {
                saved.resize(size);
                rc = RegQueryValueExW(g_deviceKey, u"PortName", nullptr, &type, saved.data(), &size);
            }
            if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA)
                LogPrint(5, u"Info,:0,,TalvoQVCoInstaller:RegQueryValueEx(PortName) failure");
            if (rc == ERROR_SUCCESS) {
                g_savedPortName = std::u16string(reinterpret_cast<const char16_t*>(saved.data()),
                                                 size / sizeof(char16_t));
                while (!g_savedPortName->empty() && g_savedPortName->back() == u'\0') g_savedPortName->pop_back();
                if (RegSetValueExW(g_deviceKey, u"PortName", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                                   static_cast<DWORD>((port.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS) {
                    LogPrint(5, u"Info,:0,,PnP:Supress queue creation,%s", port.c_str());
                    LogPrint(5, u"Info,:0,,TalvoQVCoInstaller ERROR_DI_POSTPROCESSING_REQUIRED");
                    return ERROR_DI_POSTPROCESSING_REQUIRED;
                }
            }
        }
    }
    CloseDeviceKey();
    g_savedPortName.reset();
    StartWatcher(set, element);
    return leave(NO_ERROR);
}

DWORD FinishInstall()
{
    LogPrint(5, u"Info,:0,,TalvoQVCoInstaller:Enter DIF_NEWDEVICEWIZARD_FINISHINSTALL");
    if (g_watcher.thread) {
        if (WaitForSingleObject(g_watcher.thread, kFinishWaitMs) == WAIT_TIMEOUT) {
            SetEvent(g_watcher.stop);
            WaitForSingleObject(g_watcher.thread, INFINITE);
        }
    }
    std::u16string found;
    {
        std::lock_guard<std::mutex> guard(g_watcher.lock);
        found.swap(g_watcher.found);
    }
    if (!found.empty()) DeleteQueue(found);
    if (g_watcher.thread) CloseHandle(g_watcher.thread);
    if (g_watcher.stop) CloseHandle(g_watcher.stop);
    g_watcher.thread = g_watcher.stop = nullptr;
    LogPrint(5, u"<-,:0,,TalvoQVCoInstaller:Exit");
    return NO_ERROR;
}

}   // namespace

bool AllowDeviceReplacement(HDEVINFO set, PSP_DEVINFO_DATA element)
{
    auto hardware = deviceIds(set, element, SPDRP_HARDWAREID);
    if (!hardware) return false;
    if (anyListed(*hardware)) return true;
    auto compatible = deviceIds(set, element, SPDRP_COMPATIBLEIDS);
    return compatible && anyListed(*compatible);
}

bool FindPort(HDEVINFO set, PSP_DEVINFO_DATA element, std::u16string* port, size_t portChars)
{
    SP_DRVINFO_DATA_W driver{};
    driver.cbSize = sizeof driver;
    if (!SetupDiGetSelectedDriverW(set, element, &driver)) return false;
    const std::u16string description(driver.Description);
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    if (!needed) return false;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return false;
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (!printers[i].pDriverName || description != printers[i].pDriverName) continue;
        const std::u16string name = printers[i].pPortName ? printers[i].pPortName : u"";
        if (name.size() + 1 > portChars) continue;
        *port = name;
        return true;
    }
    return false;
}

}   // namespace portmonitor

extern "C" __attribute__((visibility("default"))) DWORD TalvoQVCoInstaller(DI_FUNCTION function, HDEVINFO set,
                                                                          PSP_DEVINFO_DATA element,
                                                                          PCOINSTALLER_CONTEXT_DATA context)
{
    using namespace portmonitor;
    CLogFlusher flusher;
    LogPrint(5, u"->,:0,,TalvoQVCoInstaller:Enter");
    if (function == DIF_INSTALLDEVICE) return InstallDevice(set, element, context);
    if (function == DIF_NEWDEVICEWIZARD_FINISHINSTALL) return FinishInstall();
    LogPrint(5, u"<-,:0,,TalvoQVCoInstaller:Exit");
    return NO_ERROR;
}
