// A small monitor for the host's tests: its ports are the value names of its key's "Ports";
// WritePort takes at most the key's "TakePerCall" bytes per call (0: takes nothing) and fails with
// ERROR_NOT_READY, as a printer that went away, once a document reached the key's "FailAfter"
// bytes; what its ports received is kept for TestMonitorReceived.
#include "platform/base/Clock.h"
#include "platform/spooler/Winspool.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The address of a Port is its handle, so the vector holding the ports must not grow or shrink
// once a port is open.
struct Port {
    std::u16string name;
    std::string received;
    bool inDoc = false;
};

// One of these is made per initialisation and deleted by shutdownMonitor. The two defaults are the
// largest DWORD, which here means no limit.
struct Monitor {
    MONITORINIT* init = nullptr;
    std::vector<Port> ports;
    DWORD takePerCall = 0xFFFFFFFFu;
    DWORD failAfter = 0xFFFFFFFFu;
};

// Guards the two values below, which the exported functions read from the test's side.
std::mutex g_lock;
std::string g_received;
int g_shutdowns = 0;

BOOL enumPorts(HANDLE monitor, LPWSTR, DWORD level, LPBYTE buffer, DWORD bytes, LPDWORD needed,
               LPDWORD returned)
{
    auto* m = reinterpret_cast<Monitor*>(monitor);
    if (level != 1) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    DWORD total = 0;
    // Each port needs its structure plus its name with terminator at 2 bytes a character. For "P1"
    // and "P2" with 8-byte pointers that is 2 * (8 + 6) = 28 bytes.
    for (auto& p : m->ports) total += sizeof(PORT_INFO_1W) + static_cast<DWORD>((p.name.size() + 1) * 2);
    *needed = total;
    *returned = 0;
    if (!buffer || bytes < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // Structures fill the buffer from the front and names from the back, so the two meet without
    // overlapping. In a 28-byte buffer "P1" lands at offset 22 and "P2" at 16, just behind the two
    // pointers.
    LPBYTE end = buffer + bytes;
    for (size_t i = 0; i < m->ports.size(); ++i) {
        end -= (m->ports[i].name.size() + 1) * 2;
        std::memcpy(end, m->ports[i].name.c_str(), (m->ports[i].name.size() + 1) * 2);
        reinterpret_cast<PORT_INFO_1W*>(buffer)[i].pName = reinterpret_cast<LPWSTR>(end);
        ++*returned;
    }
    return TRUE;
}

// The match is exact, including letter case. The handle is the address of the vector element, so
// nothing has to be freed in closePort.
BOOL openPort(HANDLE monitor, LPWSTR name, PHANDLE port)
{
    auto* m = reinterpret_cast<Monitor*>(monitor);
    for (auto& p : m->ports)
        if (p.name == name) {
            *port = reinterpret_cast<HANDLE>(&p);
            return TRUE;
        }
    return FALSE;
}

BOOL startDoc(HANDLE port, LPWSTR, DWORD, DWORD, LPBYTE)
{
    reinterpret_cast<Port*>(port)->inDoc = true;
    return TRUE;
}

// A port handle does not lead back to its monitor, so writePort finds the limits here. That allows
// for one live monitor at a time.
Monitor* g_monitor = nullptr;

BOOL writePort(HANDLE port, LPBYTE data, DWORD bytes, LPDWORD written)
{
    auto* p = reinterpret_cast<Port*>(port);
    // Checked before anything is taken, so a limit of 0 fails the very first write.
    if (p->received.size() >= g_monitor->failAfter) {
        *written = 0;
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    DWORD take = bytes < g_monitor->takePerCall ? bytes : g_monitor->takePerCall;
    // Stops exactly at the limit: with 3 bytes a call and a limit of 5, the second call takes 2.
    // The subtraction cannot wrap, because the check above has ensured that received is below
    // failAfter.
    take = std::min<DWORD>(take, g_monitor->failAfter - static_cast<DWORD>(p->received.size()));
    p->received.append(reinterpret_cast<const char*>(data), take);
    *written = take;
    // Taking nothing counts as success, so the caller will try again; the pause lets time pass
    // between tries instead of a busy loop.
    if (take == 0) Sleep(1000);
    return TRUE;
}

BOOL endDoc(HANDLE port)
{
    auto* p = reinterpret_cast<Port*>(port);
    std::lock_guard<std::mutex> guard(g_lock);
    // The document is published only here, and the port's buffer is then emptied, so failAfter
    // counts anew for the next document.
    g_received = p->received;
    p->received.clear();
    p->inDoc = false;
    return TRUE;
}

BOOL closePort(HANDLE) { return TRUE; }

// The handle is a heap copy of the granted mask, which xcvData reads and xcvClose deletes.
BOOL xcvOpen(HANDLE monitor, LPCWSTR, ACCESS_MASK granted, PHANDLE xcv)
{
    *xcv = reinterpret_cast<HANDLE>(new ACCESS_MASK(granted));
    (void)monitor;
    return TRUE;
}

// "Granted" answers the access the handle was opened with.
DWORD xcvData(HANDLE xcv, LPCWSTR name, PBYTE, DWORD, PBYTE out, DWORD outBytes, PDWORD needed)
{
    if (std::u16string_view(name) != u"Granted") return ERROR_INVALID_PARAMETER;
    *needed = 4;
    // The size has already been reported at this point, so a caller with too small a buffer learns
    // what it needs.
    if (outBytes < 4) return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(out, reinterpret_cast<ACCESS_MASK*>(xcv), 4);
    return ERROR_SUCCESS;
}

BOOL xcvClose(HANDLE xcv)
{
    delete reinterpret_cast<ACCESS_MASK*>(xcv);
    return TRUE;
}

// Frees the monitor with its ports, so port handles are invalid afterwards. The count goes up on
// every call, which lets a test notice a repeated shutdown.
void shutdownMonitor(HANDLE monitor)
{
    std::lock_guard<std::mutex> guard(g_lock);
    ++g_shutdowns;
    delete reinterpret_cast<Monitor*>(monitor);
    g_monitor = nullptr;
}

// Entries are matched by position, so the nulls must stay in place for the functions this monitor
// does not offer.
MONITOR2 g_table = {sizeof(MONITOR2), enumPorts, openPort,  nullptr, startDoc, writePort,
                    nullptr,          endDoc,    closePort, nullptr, nullptr,  nullptr,
                    nullptr,          nullptr,   nullptr,   xcvOpen, xcvData,  xcvClose,
                    shutdownMonitor,  nullptr,   nullptr,   nullptr, nullptr};

}   // namespace

// Reads the whole configuration through the registry functions supplied by the host, not through
// the registry directly. Later changes to the key have no effect on this instance.
extern "C" __attribute__((visibility("default"))) MONITOR2* InitializePrintMonitor2(MONITORINIT* init,
                                                                                    PHANDLE monitor)
{
    auto* m = new Monitor;
    m->init = init;
    const MONITORREG& reg = *init->pMonitorReg;
    HANDLE ports = nullptr;
    if (reg.fpCreateKey(init->hckRegistryRoot, u"Ports", 0, KEY_READ, nullptr, &ports, nullptr,
                        init->hSpooler) == ERROR_SUCCESS) {
        for (DWORD i = 0;; ++i) {
            char16_t name[256];
            // Goes in as the capacity and comes out as the length of the name, so it has to be set
            // again on each pass.
            DWORD chars = 256;
            if (reg.fpEnumValue(ports, i, name, &chars, nullptr, nullptr, nullptr, init->hSpooler) !=
                ERROR_SUCCESS)
                break;
            m->ports.push_back({std::u16string(name, chars), {}, false});
        }
        reg.fpCloseKey(ports, init->hSpooler);
    }
    // The value is read into a local, so a missing TakePerCall leaves the default of no limit
    // untouched.
    DWORD take = 0, type = 0, size = 4;
    if (reg.fpQueryValue(init->hckRegistryRoot, u"TakePerCall", &type, reinterpret_cast<PBYTE>(&take), &size,
                         init->hSpooler) == ERROR_SUCCESS)
        m->takePerCall = take;
    size = 4;
    // This query writes straight into the field, so the default is stored again when it fails.
    if (reg.fpQueryValue(init->hckRegistryRoot, u"FailAfter", &type, reinterpret_cast<PBYTE>(&m->failAfter),
                         &size, init->hSpooler) != ERROR_SUCCESS)
        m->failAfter = 0xFFFFFFFFu;
    g_monitor = m;
    *monitor = reinterpret_cast<HANDLE>(m);
    return &g_table;
}

// The pointer leads into g_received itself and holds only until the next endDoc assigns to it.
extern "C" __attribute__((visibility("default"))) const char* TestMonitorReceived()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_received.c_str();
}

extern "C" __attribute__((visibility("default"))) int TestMonitorShutdowns()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_shutdowns;
}
