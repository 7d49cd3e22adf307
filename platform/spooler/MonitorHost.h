// The spooler's side of port monitors: loads every monitor listed below HKLM
// SYSTEM\CurrentControlSet\Control\Print\Monitors, hands it its key through the MONITORREG
// callbacks, and drives it through its MONITOR2 table: EnumPorts, jobs on its ports, Xcv and
// Shutdown.
//
// A monitor's "Driver" value names a file in the driver folder (the program folder unless the
// options say otherwise); it is loaded by absolute path and refused when anybody but its owner
// (the user or root) can write it. No lock of the host is held while a monitor entry runs:
// monitors call the spooler back (EnumPortsW, OpenPrinterW, SetJobW).
#pragma once

#include "platform/spooler/Monitor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::spooler {

inline constexpr char16_t kMonitorsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors";

class MonitorHost {
public:
    struct Options {
        std::string driverFolder;     // empty: the program folder
        DWORD stallLimitMs = 60000;   // a job whose port takes nothing for this long fails
    };
    // The host with every monitor that loaded and started; what went wrong with the others is in
    // *problems, one line each ("TALVO QV Port Monitor: InitializePrintMonitor2 failed (5)").
    static std::unique_ptr<MonitorHost> start(const Options& options, std::vector<std::string>* problems);
    ~MonitorHost();
    MonitorHost(const MonitorHost&) = delete;
    MonitorHost& operator=(const MonitorHost&) = delete;

    std::vector<std::u16string> monitorNames() const;

    // A running monitor's own table and handle, for tools and tests that call it directly.
    struct MonitorView {
        const MONITOR2* table = nullptr;
        HANDLE monitor = nullptr;
    };
    std::optional<MonitorView> monitor(std::u16string_view name) const;

    // The ports of every monitor, level 1 or 2, in one buffer packed as EnumPortsW gives them.
    BOOL enumPorts(DWORD level, LPBYTE buffer, DWORD bufBytes, LPDWORD needed, LPDWORD returned);

    // Xcv: ERROR_SUCCESS and a handle of the host, or ERROR_UNKNOWN_PORT-style failures
    // (ERROR_INVALID_PRINTER_NAME for an unknown monitor).
    DWORD openXcv(std::u16string_view monitorName, std::u16string_view object, ACCESS_MASK granted,
                  HANDLE* xcv);
    // The monitor's own status in *status; the result says whether the command reached it.
    DWORD xcvData(HANDLE xcv, LPCWSTR dataName, PBYTE in, DWORD inBytes, PBYTE out, DWORD outBytes,
                  PDWORD needed, PDWORD status);
    DWORD closeXcv(HANDLE xcv);

    // Prints one job on `port` through the monitor that owns it: OpenPort, StartDocPort, WritePort
    // until `read` has nothing more (it returns false on a read failure), EndDocPort, ClosePort.
    // ERROR_SUCCESS when the job went out; the failure otherwise, with what failed in *why. *written
    // (when given) is what the port took, also of a job that failed part way: the printer may have
    // printed that much.
    using JobReader = std::function<bool(std::string* chunk)>;
    DWORD printJob(const std::u16string& printer, const std::u16string& port, DWORD jobId,
                   const std::u16string& title, const JobReader& read, std::string* why,
                   std::uint64_t* written = nullptr);

    // Shuts every monitor down (later calls fail with ERROR_INVALID_HANDLE). The destructor does it too.
    void shutdown();

private:
    struct Loaded;
    struct XcvEntry {
        size_t monitor = 0;
        HANDLE handle = nullptr;
        bool live = false;
    };
    explicit MonitorHost(const Options& options);
    bool loadMonitor(const std::u16string& name, std::string* problem);
    bool findOwner(const std::u16string& port, size_t* monitor, HANDLE* portHandle);

    Options m_options;
    std::vector<std::unique_ptr<Loaded>> m_monitors;
    mutable std::mutex m_lock;   // guards m_xcv and m_stopped, never held across a monitor call
    std::vector<XcvEntry> m_xcv;
    bool m_stopped = false;
};

// The host of the process that the spooler calls (EnumPortsW, Xcv) go to; nullptr: none.
void installHost(MonitorHost* host);
MonitorHost* installedHost();

}   // namespace plat::spooler
