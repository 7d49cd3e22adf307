// The USB arrival handling: one manager from InitializePrintMonitor2 to Shutdown, with a hidden
// window ("QVPMUSBMonitor") told of the family's devices coming and going, and a worker that
// gives each arrived device its port and queues (or finds it has one already).
#pragma once

#include "platform/base/Sync.h"
#include "platform/base/Types.h"
#include "platform/window/Messages.h"

#include <atomic>
#include <string>
#include <vector>

using HDEVNOTIFY = void*;

namespace portmonitor {

inline constexpr char16_t kUsbMonitorClass[] = u"QVPMUSBMonitor";
inline constexpr UINT kRescanMessage = 0x464;   // WM_USER + 100
inline constexpr char16_t kPnpInstallValue[] = u"Enable PnP Install 6";

class CEventMgr {
public:
    CEventMgr();
    virtual ~CEventMgr();
    CEventMgr(const CEventMgr&) = delete;
    CEventMgr& operator=(const CEventMgr&) = delete;

    // The window thread, then the worker; true when both run.
    bool StartPnPThreads();
    // Ends both threads and waits until they have ended.
    void StopPnP();

    // The pending list emptied and filled anew with the watched devices present now.
    void RescanDevices();
    // A device that came (queued once) or went (taken off the list).
    void DeviceArrived(const std::u16string& path);
    void DeviceRemoved(const std::u16string& path);

    // The window of the running manager (for tests and the rescan command).
    HWND window() const { return m_window.load(); }

private:
    static DWORD WindowThread(void* self);
    static DWORD UpdatePnPDeviceThread(void* self);
    void RunWindow();
    void RunWorker();
    void HandleDevice(const std::u16string& path);
    // False when the device is assigned by the link hub service already; ends at the stop event
    // or when the device is no longer pending.
    bool WaitForLinkHub(const std::u16string& path);
    bool IsPending(const std::u16string& path);
    void RemovePending(const std::u16string& path);
    void TakePresentDevices();

    std::vector<std::u16string> m_pending;
    HANDLE m_workEvent = nullptr;
    CRITICAL_SECTION m_listLock;
    HANDLE m_stopEvent = nullptr;
    HANDLE m_windowReady = nullptr;   // set once the window thread has registered (or failed)
    HDEVNOTIFY m_notifyVendor = nullptr;
    HDEVNOTIFY m_notifyPrinter = nullptr;
    std::atomic<HWND> m_window{nullptr};
    std::vector<std::u16string> m_present;
    HANDLE m_windowThread = nullptr;
    HANDLE m_workerThread = nullptr;
    DWORD m_windowThreadId = 0;
};

// The process's one manager (set by the monitor's start-up; null while none runs).
CEventMgr* eventManager();
void setEventManager(CEventMgr* manager);

bool IsLinkHubEnabled();
bool IsWatchedDevice(const std::u16string& path);
bool IsPrinterClassPath(const std::u16string& path);
bool GetPrinterClassInformation(const std::u16string& path, std::u16string* model);
bool GetVendorClassInformation(const std::u16string& path, std::u16string* model);
DWORD GetInfoFromHlkProperties(const std::u16string& path, std::u16string* port, std::u16string* model);
// The watched device paths present now, vendor class first.
std::vector<std::u16string> PresentDevices();

}   // namespace portmonitor
