#include "platform/svc/Service.h"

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
#include <mutex>

namespace {

constexpr char16_t kServicesKey[] = u"SYSTEM\\CurrentControlSet\\Services\\";

struct ScHandle {
    bool manager = false;
    std::u16string name;
};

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
    auto text = plat::readFile(statusPath(s->name));
    if (!text) return TRUE;
    long pid = 0;
    unsigned long state = 0, checkPoint = 0, waitHint = 0;
    if (std::sscanf(text->c_str(), "%ld %lu %lu %lu", &pid, &state, &checkPoint, &waitHint) != 4) return TRUE;
    // A status left by a process that ended is a stopped service.
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) return TRUE;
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

ServiceStatusReporter::~ServiceStatusReporter() { removeFile(m_path); }

void ServiceStatusReporter::set(DWORD state, DWORD checkPoint, DWORD waitHint)
{
    writeFileAtomic(m_path,
                    format("%ld %u %u %u\n", static_cast<long>(::getpid()), static_cast<unsigned>(state),
                           static_cast<unsigned>(checkPoint), static_cast<unsigned>(waitHint)),
                    0600);
}

}   // namespace plat::svc
