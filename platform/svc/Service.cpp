/*
 * Opens, queries, starts and stops services and appends events to a log file. A service name is
 * looked up first in g_emulated, a map that EmulatedService objects fill and empty; a name not in
 * it is answered from the status file that ServiceStatusReporter writes. No timer or thread moves
 * a pending service on: settle() does it by the clock when a state is about to be read or changed.
 * g_emulatedLock guards the map, and g_eventLock the writing of the log. Handles come from the
 * Open and Register calls, and the caller gives them back through CloseServiceHandle or
 * DeregisterEventSource.
 */
#include "platform/svc/Service.h"

#include "platform/base/Clock.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>

namespace {

constexpr char16_t kServicesKey[] = u"SYSTEM\\CurrentControlSet\\Services\\";

// What an SC_HANDLE really points to. With manager set it can open services but is refused where a
// service is expected; name is then empty.
struct ScHandle {
    bool manager = false;
    std::u16string name;
};

// Reporter and query both build the path here, so they meet at the same file. Bytes other than
// letters, digits, '_' and '-' become '_', which keeps separators and dots out of the name:
// "Pos.Demo" gives "Pos_Demo.status".
std::string statusPath(std::u16string_view name)
{
    const std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::Private), "services");
    plat::createDirectories(folder, 0700);
    std::string safe;
    for (char c : plat::toUtf8(name))
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return plat::joinPath(folder, safe + ".status");
}

class EventSource final : public plat::KernelObject {
public:
    explicit EventSource(std::u16string s) : source(std::move(s)) {}
    plat::AcquireResult tryAcquire() override { return plat::AcquireResult::NotSignalled; }
    bool isSignalled() override { return false; }
    std::u16string source;
};

std::mutex g_eventLock;

// The emulated services of this process, by lower-cased name.
struct Emulated {
    plat::svc::ServiceScript script;
    DWORD state = SERVICE_STOPPED;
    std::uint64_t settlesAt = 0;   // of a pending phase
    int starts = 0;
    int stops = 0;
};
std::mutex g_emulatedLock;
std::map<std::u16string, Emulated> g_emulated;

// Lowers A to Z and leaves other characters alone, so "PosDemo" and "POSDEMO" find the same entry
// "posdemo".
std::u16string serviceKey(std::u16string_view name)
{
    std::u16string key;
    for (char16_t c : name) key += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    return key;
}

// Ends a pending phase whose time has come. Called under g_emulatedLock.
void settle(Emulated& e)
{
    if (e.state != SERVICE_START_PENDING && e.state != SERVICE_STOP_PENDING) return;
    const DWORD phase = e.state == SERVICE_START_PENDING ? e.script.startMs : e.script.stopMs;
    if (phase == plat::svc::ServiceScript::kNeverSettles) return;
    // The end of the phase is inclusive: a stop entered at 5000 with stopMs 3000 is pending at
    // 7999 and done at 8000.
    if (plat::clock().nowMs() >= e.settlesAt)
        e.state = e.state == SERVICE_START_PENDING ? SERVICE_RUNNING : SERVICE_STOPPED;
}

// Called under g_emulatedLock. phaseMs must be the script's own time for that pending state, as
// settle() reads the script again to see whether the phase ends.
void enterPhase(Emulated& e, DWORD pending, DWORD phaseMs)
{
    e.state = pending;
    e.settlesAt = phaseMs == plat::svc::ServiceScript::kNeverSettles ? 0 : plat::clock().nowMs() + phaseMs;
    // Settling at once lets a phase of 0 ms end here, so callers see the final state and not the
    // pending one.
    settle(e);
}

}   // namespace

SC_HANDLE OpenSCManagerW(LPCWSTR, LPCWSTR, DWORD)
{
    auto* h = new ScHandle;
    h->manager = true;
    return reinterpret_cast<SC_HANDLE>(h);
}

SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD)
{
    auto* m = reinterpret_cast<ScHandle*>(manager);
    if (!m || !m->manager || !name) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!plat::regKeyExists(HKEY_LOCAL_MACHINE, std::u16string(kServicesKey) + name)) {
        SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
        return nullptr;
    }
    auto* h = new ScHandle;
    h->name = name;
    return reinterpret_cast<SC_HANDLE>(h);
}

BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status)
{
    auto* s = reinterpret_cast<ScHandle*>(service);
    if (!s || s->manager || !status) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *status = SERVICE_STATUS{SERVICE_WIN32_OWN_PROCESS, SERVICE_STOPPED, 0, 0, 0, 0, 0};
    {
        // The stopped status set above stands unless the map or a live status file says otherwise,
        // so a service that has never reported is a success and not an error.
        std::lock_guard<std::mutex> guard(g_emulatedLock);
        auto it = g_emulated.find(serviceKey(s->name));
        if (it != g_emulated.end()) {
            settle(it->second);
            status->dwCurrentState = it->second.state;
            return TRUE;
        }
    }
    auto text = plat::readFile(statusPath(s->name));
    if (!text) return TRUE;
    long pid = 0;
    unsigned long state = 0, checkPoint = 0, waitHint = 0;
    // The line is the one ServiceStatusReporter::set() writes: "4242 4 0 0" is process 4242 in
    // SERVICE_RUNNING. With fewer than four numbers nothing is taken over.
    if (std::sscanf(text->c_str(), "%ld %lu %lu %lu", &pid, &state, &checkPoint, &waitHint) != 4) return TRUE;
    // A status left by a process that ended is a stopped service.
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) return TRUE;
    // A kill() that failed with EPERM also arrives here: the process exists under another user, so
    // its status counts. Ids of 0 or less were turned away because kill() would take them for
    // process groups.
    status->dwCurrentState = static_cast<DWORD>(state);
    status->dwCheckPoint = static_cast<DWORD>(checkPoint);
    status->dwWaitHint = static_cast<DWORD>(waitHint);
    return TRUE;
}

BOOL CloseServiceHandle(SC_HANDLE handle)
{
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete reinterpret_cast<ScHandle*>(handle);
    return TRUE;
}

BOOL StartServiceW(SC_HANDLE service, DWORD, LPCWSTR*)
{
    auto* s = reinterpret_cast<ScHandle*>(service);
    if (!s || s->manager) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(g_emulatedLock);
    auto it = g_emulated.find(serviceKey(s->name));
    if (it == g_emulated.end()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    Emulated& e = it->second;
    // Counted before the checks, so startRequests() includes refused starts.
    ++e.starts;
    // Without this a service whose stop time has passed would still look pending and refuse the
    // start.
    settle(e);
    if (e.state != SERVICE_STOPPED) {
        SetLastError(ERROR_SERVICE_ALREADY_RUNNING);
        return FALSE;
    }
    if (e.script.refuseStart) {
        SetLastError(ERROR_SERVICE_REQUEST_TIMEOUT);
        return FALSE;
    }
    enterPhase(e, SERVICE_START_PENDING, e.script.startMs);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS* status)
{
    auto* s = reinterpret_cast<ScHandle*>(service);
    if (!s || s->manager || !status) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::unique_lock<std::mutex> guard(g_emulatedLock);
    auto it = g_emulated.find(serviceKey(s->name));
    if (it == g_emulated.end()) {
        // QueryServiceStatus takes the same mutex, which is not recursive, so holding it here
        // would deadlock.
        guard.unlock();
        QueryServiceStatus(service, status);
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    Emulated& e = it->second;
    settle(e);
    *status = SERVICE_STATUS{SERVICE_WIN32_OWN_PROCESS, e.state, 0, 0, 0, 0, 0};
    if (control == SERVICE_CONTROL_INTERROGATE) return TRUE;
    if (control != SERVICE_CONTROL_STOP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Counts refused stops too, but not other controls, which have returned by now.
    ++e.stops;
    if (e.state == SERVICE_STOPPED) {
        SetLastError(ERROR_SERVICE_NOT_ACTIVE);
        return FALSE;
    }
    if (e.script.refuseStop || e.state != SERVICE_RUNNING) {
        SetLastError(ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
        return FALSE;
    }
    enterPhase(e, SERVICE_STOP_PENDING, e.script.stopMs);
    // The status was filled before the change, so it is brought up to date: SERVICE_STOP_PENDING,
    // or SERVICE_STOPPED when stopMs is 0.
    status->dwCurrentState = e.state;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

HANDLE RegisterEventSourceW(LPCWSTR, LPCWSTR source)
{
    if (!source || !*source) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return new EventSource(source);
}

BOOL ReportEventW(HANDLE source, WORD type, WORD category, DWORD eventId, void*, WORD strings, DWORD,
                  LPCWSTR* texts, void*)
{
    auto* s = dynamic_cast<EventSource*>(source);
    if (!s || (strings && !texts)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string text;
    for (WORD i = 0; i < strings; ++i) {
        // A null entry counts as empty but keeps its separator: "a", null, "b" become "a", two
        // spaces and "b".
        if (i) text += ' ';
        for (char c : plat::toUtf8(texts[i] ? texts[i] : u""))
            text += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    const char* kind = type == EVENTLOG_ERROR_TYPE ? "error"
        : type == EVENTLOG_WARNING_TYPE            ? "warning"
                                                   : "information";
    const std::string line = plat::format("%s %s %s %u %u: ", stamp, plat::toUtf8(s->source).c_str(), kind,
                                          static_cast<unsigned>(category), static_cast<unsigned>(eventId)) +
        text + "\n";
    std::lock_guard<std::mutex> guard(g_eventLock);
    const std::string path = plat::svc::eventLogPath();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetLastError(plat::win32ErrorFromErrno(errno));
        return FALSE;
    }
    // The whole line goes out in one write on an O_APPEND descriptor, so it lands at the end of
    // the log even when other processes write there. A short write counts as failure.
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return ok ? TRUE : FALSE;
}

BOOL DeregisterEventSource(HANDLE source)
{
    auto* s = dynamic_cast<EventSource*>(source);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    s->release();
    return TRUE;
}

namespace plat::svc {

DWORD registerService(std::u16string_view name, std::u16string_view imagePath)
{
    return static_cast<DWORD>(regSetString(
        HKEY_LOCAL_MACHINE, std::u16string(kServicesKey) + std::u16string(name), u"ImagePath", imagePath));
}

std::string eventLogPath()
{
    const std::string folder = joinPath(knownFolder(KnownFolder::CommonAppData), "EventLog");
    createDirectories(folder);
    return joinPath(folder, "Application.log");
}

ServiceStatusReporter::ServiceStatusReporter(std::u16string_view name, DWORD state) : m_path(statusPath(name))
{
    set(state);
}

// Without the file QueryServiceStatus falls back to SERVICE_STOPPED.
ServiceStatusReporter::~ServiceStatusReporter() { removeFile(m_path); }

void ServiceStatusReporter::set(DWORD state, DWORD checkPoint, DWORD waitHint)
{
    // The order of fields must match the sscanf in QueryServiceStatus, which uses the process id
    // to tell a live status from a leftover.
    writeFileAtomic(m_path,
                    format("%ld %u %u %u\n", static_cast<long>(::getpid()), static_cast<unsigned>(state),
                           static_cast<unsigned>(checkPoint), static_cast<unsigned>(waitHint)),
                    0600);
}

EmulatedService::EmulatedService(std::u16string_view name, const ServiceScript& script) : m_name(name)
{
    const std::u16string key = std::u16string(kServicesKey) + m_name;
    // An existing record keeps its image path. The record stays when the object goes.
    if (!regKeyExists(HKEY_LOCAL_MACHINE, key)) registerService(m_name, u"");
    std::lock_guard<std::mutex> guard(g_emulatedLock);
    Emulated e;
    e.script = script;
    e.state = script.state;
    // A script may begin in a pending state; its time runs from here. For kNeverSettles the sum
    // has no effect, as settle() returns before reading settlesAt.
    if (e.state == SERVICE_START_PENDING || e.state == SERVICE_STOP_PENDING)
        e.settlesAt = clock().nowMs() + (e.state == SERVICE_START_PENDING ? script.startMs : script.stopMs);
    // A second object of the same name replaces the entry, and both counters start again at 0.
    g_emulated[serviceKey(m_name)] = e;
}

EmulatedService::~EmulatedService()
{
    std::lock_guard<std::mutex> guard(g_emulatedLock);
    // From here on StartServiceW answers ERROR_ACCESS_DENIED for the name, and queries go to the
    // status file.
    g_emulated.erase(serviceKey(m_name));
}

DWORD EmulatedService::state() const
{
    std::lock_guard<std::mutex> guard(g_emulatedLock);
    auto it = g_emulated.find(serviceKey(m_name));
    if (it == g_emulated.end()) return SERVICE_STOPPED;
    settle(it->second);
    return it->second.state;
}

int EmulatedService::startRequests() const
{
    std::lock_guard<std::mutex> guard(g_emulatedLock);
    auto it = g_emulated.find(serviceKey(m_name));
    return it == g_emulated.end() ? 0 : it->second.starts;
}

int EmulatedService::stopRequests() const
{
    std::lock_guard<std::mutex> guard(g_emulatedLock);
    auto it = g_emulated.find(serviceKey(m_name));
    return it == g_emulated.end() ? 0 : it->second.stops;
}

}   // namespace plat::svc
