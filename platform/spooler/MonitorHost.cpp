#include "platform/spooler/MonitorHost.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/spooler/Winspool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace plat::spooler {

namespace {

std::atomic<MonitorHost*> g_host{nullptr};

HKEY keyOf(HANDLE h) { return reinterpret_cast<HKEY>(h); }
HANDLE handleOf(HKEY k) { return reinterpret_cast<HANDLE>(k); }

// ---- the MONITORREG callbacks, straight onto the registry ----

LONG regCreateKey(HANDLE key, LPCWSTR sub, DWORD options, REGSAM desired, SECURITY_ATTRIBUTES*,
                  PHANDLE result, PDWORD disposition, HANDLE)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    HKEY out = nullptr;
    LONG rc = RegCreateKeyExW(keyOf(key), sub, 0, nullptr, options, desired, nullptr, &out, disposition);
    *result = rc == ERROR_SUCCESS ? handleOf(out) : nullptr;
    return rc;
}

LONG regOpenKey(HANDLE key, LPCWSTR sub, REGSAM desired, PHANDLE result, HANDLE)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    HKEY out = nullptr;
    LONG rc = RegOpenKeyExW(keyOf(key), sub, 0, desired, &out);
    *result = rc == ERROR_SUCCESS ? handleOf(out) : nullptr;
    return rc;
}

LONG regCloseKey(HANDLE key, HANDLE) { return RegCloseKey(keyOf(key)); }
LONG regDeleteKey(HANDLE key, LPCWSTR sub, HANDLE) { return RegDeleteKeyW(keyOf(key), sub); }

LONG regEnumKey(HANDLE key, DWORD index, LPWSTR name, PDWORD chars, FILETIME* lastWrite, HANDLE)
{
    return RegEnumKeyExW(keyOf(key), index, name, chars, nullptr, nullptr, nullptr, lastWrite);
}

LONG regQueryInfoKey(HANDLE key, PDWORD subKeys, PDWORD maxSubKey, PDWORD values, PDWORD maxValueName,
                     PDWORD maxValueBytes, PDWORD securityBytes, FILETIME* lastWrite, HANDLE)
{
    return RegQueryInfoKeyW(keyOf(key), nullptr, nullptr, nullptr, subKeys, maxSubKey, nullptr, values,
                            maxValueName, maxValueBytes, securityBytes, lastWrite);
}

LONG regSetValue(HANDLE key, LPCWSTR value, DWORD type, const BYTE* data, DWORD bytes, HANDLE)
{
    return RegSetValueExW(keyOf(key), value, 0, type, data, bytes);
}

LONG regDeleteValue(HANDLE key, LPCWSTR value, HANDLE) { return RegDeleteValueW(keyOf(key), value); }

LONG regEnumValue(HANDLE key, DWORD index, LPWSTR value, PDWORD chars, PDWORD type, PBYTE data,
                  PDWORD dataBytes, HANDLE)
{
    return RegEnumValueW(keyOf(key), index, value, chars, nullptr, type, data, dataBytes);
}

LONG regQueryValue(HANDLE key, LPCWSTR value, PDWORD type, PBYTE data, PDWORD dataBytes, HANDLE)
{
    return RegQueryValueExW(keyOf(key), value, nullptr, type, data, dataBytes);
}

MONITORREG g_monitorReg = {sizeof(MONITORREG), regCreateKey, regOpenKey,      regCloseKey,
                           regDeleteKey,       regEnumKey,   regQueryInfoKey, regSetValue,
                           regDeleteValue,     regEnumValue, regQueryValue};

// A monitor file anybody but its owner can change would run their code in the spooler.
bool writableByOthers(const std::string& path, std::string* why)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        *why = "cannot read " + path;
        return true;
    }
    if (st.st_uid != 0 && st.st_uid != ::geteuid()) {
        *why = path + " belongs to another user";
        return true;
    }
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        *why = path + " can be written by others";
        return true;
    }
    return false;
}

}   // namespace

struct MonitorHost::Loaded {
    std::u16string name;
    HMODULE module = nullptr;
    HKEY key = nullptr;
    MONITORINIT init{};
    MONITOR2* table = nullptr;
    HANDLE monitor = nullptr;
    bool running = false;
};

MonitorHost::MonitorHost(const Options& options) : m_options(options)
{
    if (m_options.driverFolder.empty()) m_options.driverFolder = programFolder();
}

std::unique_ptr<MonitorHost> MonitorHost::start(const Options& options, std::vector<std::string>* problems)
{
    std::unique_ptr<MonitorHost> host(new MonitorHost(options));
    for (const auto& name : regSubKeys(HKEY_LOCAL_MACHINE, kMonitorsKey)) {
        std::string problem;
        if (!host->loadMonitor(name, &problem) && problems)
            problems->push_back(toUtf8(name) + ": " + problem);
    }
    return host;
}

bool MonitorHost::loadMonitor(const std::u16string& name, std::string* problem)
{
    auto m = std::make_unique<Loaded>();
    m->name = name;
    const std::u16string keyPath = std::u16string(kMonitorsKey) + u"\\" + name;
    auto driver = regGetString(HKEY_LOCAL_MACHINE, keyPath, u"Driver");
    if (!driver || driver->empty()) {
        *problem = "no \"Driver\" value";
        return false;
    }
    std::string file = toUtf8(*driver);
    while (!file.empty() && file.back() == '\0') file.pop_back();
    if (!isSafeName(file)) {
        *problem = "\"Driver\" is not a plain file name: " + file;
        return false;
    }
    if (file.size() > 4 && equalsNoCase(std::string_view(file).substr(file.size() - 4), ".dll"))
        file = file.substr(0, file.size() - 4) + ".so";
    const std::string path = joinPath(m_options.driverFolder, file);
    if (writableByOthers(path, problem)) return false;
    m->module = loadModule(path);
    if (!m->module) {
        *problem = lastModuleError();
        return false;
    }
    auto init = symbol<InitializePrintMonitor2Fn>(m->module, "InitializePrintMonitor2");
    if (!init) {
        *problem = path + " has no InitializePrintMonitor2";
        FreeLibrary(m->module);
        return false;
    }
    LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_ALL_ACCESS, &m->key);
    if (rc != ERROR_SUCCESS) {
        *problem = format("cannot open its key (%d)", static_cast<int>(rc));
        FreeLibrary(m->module);
        return false;
    }
    m->init.cbSize = sizeof(MONITORINIT);
    m->init.hSpooler = reinterpret_cast<HANDLE>(this);
    m->init.hckRegistryRoot = handleOf(m->key);
    m->init.pMonitorReg = &g_monitorReg;
    m->init.bLocal = TRUE;
    m->init.pszServerName = nullptr;
    SetLastError(ERROR_SUCCESS);
    m->table = init(&m->init, &m->monitor);
    if (!m->table || m->table->cbSize < offsetof(MONITOR2, pfnShutdown) + sizeof(void*)) {
        *problem = format("InitializePrintMonitor2 failed (%u)", static_cast<unsigned>(GetLastError()));
        RegCloseKey(m->key);
        FreeLibrary(m->module);
        return false;
    }
    m->running = true;
    m_monitors.push_back(std::move(m));
    return true;
}

MonitorHost::~MonitorHost()
{
    shutdown();
    if (g_host.load() == this) g_host.store(nullptr);
}

std::vector<std::u16string> MonitorHost::monitorNames() const
{
    std::vector<std::u16string> names;
    for (const auto& m : m_monitors) names.push_back(m->name);
    return names;
}

std::optional<MonitorHost::MonitorView> MonitorHost::monitor(std::u16string_view name) const
{
    for (const auto& m : m_monitors)
        if (m->running && equalsNoCase(m->name, name)) return MonitorView{m->table, m->monitor};
    return std::nullopt;
}

void MonitorHost::shutdown()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stopped) return;
        m_stopped = true;
        for (auto& x : m_xcv) x.live = false;
    }
    for (auto& m : m_monitors) {
        if (!m->running) continue;
        m->running = false;
        m->table->pfnShutdown(m->monitor);
        RegCloseKey(m->key);
        FreeLibrary(m->module);
        m->table = nullptr;
    }
}

BOOL MonitorHost::enumPorts(DWORD level, LPBYTE buffer, DWORD bufBytes, LPDWORD needed, LPDWORD returned)
{
    if (!needed || !returned || (!buffer && bufBytes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (level != 1 && level != 2) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stopped) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    // Each monitor fills a buffer of its own; the entries are then packed again into the caller's.
    struct Port {
        std::u16string name, monitor, description;
        DWORD type = 0;
    };
    std::vector<Port> ports;
    for (const auto& m : m_monitors) {
        if (!m->running || !m->table->pfnEnumPorts) continue;
        DWORD need = 0, count = 0;
        if (m->table->pfnEnumPorts(m->monitor, nullptr, level, nullptr, 0, &need, &count)) continue;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return FALSE;
        std::vector<BYTE> own(need);
        if (!m->table->pfnEnumPorts(m->monitor, nullptr, level, own.data(), need, &need, &count))
            return FALSE;
        for (DWORD i = 0; i < count; ++i) {
            Port p;
            if (level == 1) {
                auto* e = reinterpret_cast<PORT_INFO_1W*>(own.data()) + i;
                p.name = e->pName ? e->pName : u"";
            } else {
                auto* e = reinterpret_cast<PORT_INFO_2W*>(own.data()) + i;
                p.name = e->pPortName ? e->pPortName : u"";
                p.monitor = e->pMonitorName ? e->pMonitorName : u"";
                p.description = e->pDescription ? e->pDescription : u"";
                p.type = e->fPortType;
            }
            ports.push_back(std::move(p));
        }
    }
    const size_t entry = level == 1 ? sizeof(PORT_INFO_1W) : sizeof(PORT_INFO_2W);
    size_t total = 0;
    for (const auto& p : ports) {
        total += entry + (p.name.size() + 1) * 2;
        if (level == 2) total += (p.monitor.size() + 1) * 2 + (p.description.size() + 1) * 2;
    }
    *needed = static_cast<DWORD>(total);
    *returned = 0;
    if (!buffer || bufBytes < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    BYTE* end = buffer + bufBytes;
    auto put = [&end](const std::u16string& s) {
        end -= (s.size() + 1) * 2;
        std::memcpy(end, s.c_str(), (s.size() + 1) * 2);
        return reinterpret_cast<LPWSTR>(end);
    };
    for (size_t i = 0; i < ports.size(); ++i) {
        if (level == 1) {
            reinterpret_cast<PORT_INFO_1W*>(buffer)[i].pName = put(ports[i].name);
        } else {
            auto& e = reinterpret_cast<PORT_INFO_2W*>(buffer)[i];
            e.pPortName = put(ports[i].name);
            e.pMonitorName = put(ports[i].monitor);
            e.pDescription = put(ports[i].description);
            e.fPortType = ports[i].type;
            e.Reserved = 0;
        }
        ++*returned;
    }
    return TRUE;
}

DWORD MonitorHost::openXcv(std::u16string_view monitorName, std::u16string_view object, ACCESS_MASK granted,
                           HANDLE* xcv)
{
    if (!xcv) return ERROR_INVALID_PARAMETER;
    *xcv = nullptr;
    size_t index = m_monitors.size();
    for (size_t i = 0; i < m_monitors.size(); ++i)
        if (m_monitors[i]->running && equalsNoCase(m_monitors[i]->name, monitorName)) index = i;
    if (index == m_monitors.size()) return ERROR_INVALID_PRINTER_NAME;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stopped) return ERROR_INVALID_HANDLE;
    }
    auto& m = *m_monitors[index];
    if (!m.table->pfnXcvOpenPort) return ERROR_NOT_SUPPORTED;
    std::u16string obj(object);
    HANDLE own = nullptr;
    SetLastError(ERROR_SUCCESS);
    if (!m.table->pfnXcvOpenPort(m.monitor, obj.c_str(), granted, &own)) {
        DWORD e = GetLastError();
        return e ? e : ERROR_NOT_ENOUGH_MEMORY;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_xcv.push_back({index, own, true});
    *xcv = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(m_xcv.size()));
    return ERROR_SUCCESS;
}

DWORD MonitorHost::xcvData(HANDLE xcv, LPCWSTR dataName, PBYTE in, DWORD inBytes, PBYTE out, DWORD outBytes,
                           PDWORD needed, PDWORD status)
{
    if (!status || !dataName) return ERROR_INVALID_PARAMETER;
    XcvEntry entry;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto i = reinterpret_cast<std::uintptr_t>(xcv);
        if (m_stopped || i == 0 || i > m_xcv.size() || !m_xcv[i - 1].live) return ERROR_INVALID_HANDLE;
        entry = m_xcv[i - 1];
    }
    auto& m = *m_monitors[entry.monitor];
    if (!m.table->pfnXcvDataPort) return ERROR_NOT_SUPPORTED;
    *status = m.table->pfnXcvDataPort(entry.handle, dataName, in, inBytes, out, outBytes, needed);
    return ERROR_SUCCESS;
}

DWORD MonitorHost::closeXcv(HANDLE xcv)
{
    XcvEntry entry;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto i = reinterpret_cast<std::uintptr_t>(xcv);
        if (i == 0 || i > m_xcv.size() || !m_xcv[i - 1].live)
            return m_stopped ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
        entry = m_xcv[i - 1];
        m_xcv[i - 1].live = false;
    }
    auto& m = *m_monitors[entry.monitor];
    if (m.table->pfnXcvClosePort) m.table->pfnXcvClosePort(entry.handle);
    return ERROR_SUCCESS;
}

bool MonitorHost::findOwner(const std::u16string& port, size_t* monitor, HANDLE* portHandle)
{
    std::u16string name = port;
    for (size_t i = 0; i < m_monitors.size(); ++i) {
        auto& m = *m_monitors[i];
        if (!m.running || !m.table->pfnOpenPort) continue;
        HANDLE h = nullptr;
        if (m.table->pfnOpenPort(m.monitor, name.data(), &h)) {
            *monitor = i;
            *portHandle = h;
            return true;
        }
    }
    return false;
}

DWORD MonitorHost::printJob(const std::u16string& printer, const std::u16string& port, DWORD jobId,
                            const std::u16string& title, const JobReader& read, std::string* why,
                            std::uint64_t* written)
{
    std::string scratch;
    if (!why) why = &scratch;
    std::uint64_t taken = 0;
    if (!written) written = &taken;
    *written = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stopped) {
            *why = "the spooler is shutting down";
            return ERROR_INVALID_HANDLE;
        }
    }
    size_t index = 0;
    HANDLE h = nullptr;
    if (!findOwner(port, &index, &h)) {
        *why = "no monitor has the port " + toUtf8(port);
        return ERROR_UNKNOWN_PORT;
    }
    const MONITOR2& t = *m_monitors[index]->table;
    auto fail = [&](const std::string& what) {
        DWORD e = GetLastError();
        *why = format("%s failed (%u)", what.c_str(), static_cast<unsigned>(e));
        if (t.pfnClosePort) t.pfnClosePort(h);
        return e ? e : static_cast<DWORD>(ERROR_GEN_FAILURE);
    };
    if (!t.pfnStartDocPort || !t.pfnWritePort || !t.pfnEndDocPort)
        return fail("the port's monitor cannot print: it");
    std::u16string printerName = printer;
    std::u16string docName = title;
    std::u16string rawType = u"RAW";
    DOC_INFO_1W doc{docName.data(), nullptr, rawType.data()};
    SetLastError(ERROR_SUCCESS);
    // A monitor says why its port did not open as the thread's failure reason.
    clearFailureReason();
    if (!t.pfnStartDocPort(h, printerName.data(), jobId, 1, reinterpret_cast<LPBYTE>(&doc))) {
        const std::string reason = failureReason();
        const DWORD e = fail("StartDocPort on " + toUtf8(port));
        if (!reason.empty()) *why += ": " + reason;
        return e;
    }
    std::string chunk;
    bool ok = true;
    std::string problem;
    DWORD error = ERROR_SUCCESS;
    while (ok) {
        chunk.clear();
        if (!read(&chunk)) {
            problem = "reading the job";
            error = ERROR_SPOOL_FILE_NOT_FOUND;
            ok = false;
            break;
        }
        if (chunk.empty()) break;
        size_t sent = 0;
        DWORD idleSince = GetTickCount();
        while (sent < chunk.size()) {
            DWORD took = 0;
            SetLastError(ERROR_SUCCESS);
            if (!t.pfnWritePort(h, reinterpret_cast<LPBYTE>(chunk.data() + sent),
                                static_cast<DWORD>(chunk.size() - sent), &took)) {
                error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
                problem = format("WritePort failed (%u)", static_cast<unsigned>(error));
                ok = false;
                break;
            }
            if (took > chunk.size() - sent) took = static_cast<DWORD>(chunk.size() - sent);
            sent += took;
            *written += took;
            if (took) {
                idleSince = GetTickCount();
            } else if (GetTickCount() - idleSince >= m_options.stallLimitMs) {
                error = ERROR_TIMEOUT;
                problem =
                    format("the port took nothing for %u ms", static_cast<unsigned>(m_options.stallLimitMs));
                ok = false;
                break;
            }
        }
    }
    t.pfnEndDocPort(h);
    if (t.pfnClosePort) t.pfnClosePort(h);
    if (!ok) {
        *why = problem;
        return error;
    }
    return ERROR_SUCCESS;
}

void installHost(MonitorHost* host) { g_host.store(host); }
MonitorHost* installedHost() { return g_host.load(); }

}   // namespace plat::spooler
