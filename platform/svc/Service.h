// Services: records below HKLM SYSTEM\CurrentControlSet\Services\<name>, and the status a live
// service process reports (a small file in the machine's private folder naming its process; a
// status whose process has ended reads as stopped). Services of the emulated machine
// (plat::svc::EmulatedService) are also started and stopped: their states and pending phases run
// on the platform clock, as their script says. The event log: RegisterEventSourceW and
// ReportEventW append to <CommonAppData>/EventLog/Application.log, one line per event (line
// breaks inside an event's text written as "\n").
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <string_view>

struct SC_HANDLE__;
using SC_HANDLE = SC_HANDLE__*;

struct SERVICE_STATUS {
    DWORD dwServiceType;
    DWORD dwCurrentState;
    DWORD dwControlsAccepted;
    DWORD dwWin32ExitCode;
    DWORD dwServiceSpecificExitCode;
    DWORD dwCheckPoint;
    DWORD dwWaitHint;
};

constexpr DWORD SC_MANAGER_CONNECT = 0x0001;
constexpr DWORD SC_MANAGER_ENUMERATE_SERVICE = 0x0004;
constexpr DWORD SERVICE_QUERY_STATUS = 0x0004;
constexpr DWORD SERVICE_START = 0x0010;
constexpr DWORD SERVICE_STOP = 0x0020;
constexpr DWORD SC_MANAGER_ALL_ACCESS = 0xF003F;
constexpr DWORD SERVICE_CONTROL_STOP = 1;
constexpr DWORD SERVICE_CONTROL_INTERROGATE = 4;
constexpr DWORD GENERIC_READ_ACCESS = 0x80000000u;
constexpr DWORD SERVICE_WIN32_OWN_PROCESS = 0x10;

constexpr DWORD SERVICE_STOPPED = 1;
constexpr DWORD SERVICE_START_PENDING = 2;
constexpr DWORD SERVICE_STOP_PENDING = 3;
constexpr DWORD SERVICE_RUNNING = 4;
constexpr DWORD SERVICE_PAUSED = 7;

constexpr DWORD ERROR_SERVICE_REQUEST_TIMEOUT = 1053;
constexpr DWORD ERROR_SERVICE_ALREADY_RUNNING = 1056;
constexpr DWORD ERROR_SERVICE_DOES_NOT_EXIST = 1060;
constexpr DWORD ERROR_SERVICE_CANNOT_ACCEPT_CTRL = 1061;
constexpr DWORD ERROR_SERVICE_NOT_ACTIVE = 1062;

SC_HANDLE OpenSCManagerW(LPCWSTR machine, LPCWSTR database, DWORD access);
SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD access);
BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status);
BOOL CloseServiceHandle(SC_HANDLE handle);
// Start and stop work on emulated services only; any other service refuses with
// ERROR_ACCESS_DENIED (nothing here starts or stops a process of the real system).
BOOL StartServiceW(SC_HANDLE service, DWORD argc, LPCWSTR* argv);
BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS* status);
#define StartService StartServiceW

// The event log.
constexpr WORD EVENTLOG_ERROR_TYPE = 0x0001;
constexpr WORD EVENTLOG_WARNING_TYPE = 0x0002;
constexpr WORD EVENTLOG_INFORMATION_TYPE = 0x0004;
HANDLE RegisterEventSourceW(LPCWSTR server, LPCWSTR source);
BOOL ReportEventW(HANDLE source, WORD type, WORD category, DWORD eventId, void* user, WORD strings,
                  DWORD dataBytes, LPCWSTR* texts, void* data);
BOOL DeregisterEventSource(HANDLE source);

namespace plat::svc {

// Records a service (its key and image path).
DWORD registerService(std::u16string_view name, std::u16string_view imagePath);
// The file the events go to.
std::string eventLogPath();

// The status this process reports for a service while the object lives (stopped after it).
class ServiceStatusReporter {
public:
    explicit ServiceStatusReporter(std::u16string_view name, DWORD state = SERVICE_RUNNING);
    ~ServiceStatusReporter();
    ServiceStatusReporter(const ServiceStatusReporter&) = delete;
    ServiceStatusReporter& operator=(const ServiceStatusReporter&) = delete;
    void set(DWORD state, DWORD checkPoint = 0, DWORD waitHint = 0);

private:
    std::string m_path;
};

// How an emulated service behaves. A pending phase lasts its time on the platform clock;
// kNeverSettles keeps it pending for good. A refused request fails with
// ERROR_SERVICE_REQUEST_TIMEOUT (start) or ERROR_SERVICE_CANNOT_ACCEPT_CTRL (stop).
struct ServiceScript {
    static constexpr DWORD kNeverSettles = 0xFFFFFFFFu;
    DWORD state = SERVICE_RUNNING;   // the state it starts in
    DWORD startMs = 0;               // time in SERVICE_START_PENDING
    DWORD stopMs = 0;                // time in SERVICE_STOP_PENDING
    bool refuseStart = false;
    bool refuseStop = false;
};

// A service of the emulated machine, in this process while the object lives: its record under
// Services (made when missing) and its state, which StartServiceW and ControlService change.
class EmulatedService {
public:
    EmulatedService(std::u16string_view name, const ServiceScript& script);
    ~EmulatedService();
    EmulatedService(const EmulatedService&) = delete;
    EmulatedService& operator=(const EmulatedService&) = delete;
    DWORD state() const;
    int startRequests() const;
    int stopRequests() const;

private:
    std::u16string m_name;
};

}   // namespace plat::svc
