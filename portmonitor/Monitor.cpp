// Module entry, start-up and shut-down, the port list, the port registry and EnumPorts.
#include "portmonitor/PortMonitor.h"

#include "portmonitor/CEventMgr.h"

#include "platform/base/Strings.h"
#include "platform/spooler/Winspool.h"
#include "portmonitor/Log.h"

#include <cstring>

namespace portmonitor {

namespace {

// Created when the module loads, deleted when it unloads.
struct ModuleLock {
    // The lock lives as long as the module's static objects, so it is there before the spooler can
    // call an entry point.
    ModuleLock() { InitializeCriticalSection(&cs); }
    ~ModuleLock() { DeleteCriticalSection(&cs); }
    CRITICAL_SECTION cs;
};
ModuleLock g_lock;

// Borrowed from the spooler, not owned. The registry helpers below dereference it unchecked, so it
// has to be set before they run; startMonitor sets it and QvPmShutdown clears it.
MONITORINIT* g_init = nullptr;

struct ModuleString {
    DWORD id;
    const char16_t* text;
};
constexpr ModuleString kStrings[] = {
    {kIdsUsb, u"USB"},
    {kIdsBluetooth, u"BT"},
};

// Compares case-sensitively, unlike FindPortRecord. A name shorter than the prefix yields a
// shorter substr and so does not match.
bool startsWith(std::u16string_view name, std::u16string_view prefix)
{
    return name.substr(0, prefix.size()) == prefix;
}

// The spooler's registry callbacks on the monitor key.
const MONITORREG& reg() { return *g_init->pMonitorReg; }
HANDLE spooler() { return g_init->hSpooler; }
HANDLE root() { return g_init->hckRegistryRoot; }

std::u16string portKeyName(std::u16string_view name) { return u"Ports\\" + std::u16string(name); }

void freeXcvRecords(MonitorRecord* monitor)
{
    while (XcvRecord* x = monitor->xcvs) {
        monitor->xcvs = x->next;
        delete x;
    }
}

void freePortList(PortRecord*& head)
{
    while (PortRecord* p = head) {
        head = p->next;
        // The device has to be closed here, since FreePortRecord closes the printer handle but not
        // the device.
        CloseDevice(p);
        FreePortRecord(p);
    }
}

// The value names below an open key: the room for them from the key's info, then one
// fpEnumValue per name until ERROR_NO_MORE_ITEMS.
DWORD enumValueNames(HANDLE key, std::vector<std::u16string>* names)
{
    DWORD values = 0, longest = 0;
    LONG rc =
        reg().fpQueryInfoKey(key, nullptr, nullptr, &values, &longest, nullptr, nullptr, nullptr, spooler());
    if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
    // Room for each name with its terminator, plus one character so that the last call, which
    // finds no more items, still gets a buffer. Two names of 6 characters give 2 * 7 + 1 = 15;
    // after both, 14 are used and 1 is left. A longer name added in the meantime ends in an error
    // from fpEnumValue, not in an overrun.
    std::vector<char16_t> buffer(static_cast<size_t>(values) * (longest + 1) + 1);
    size_t used = 0;
    for (DWORD i = 0;; ++i) {
        DWORD room = static_cast<DWORD>(buffer.size() - used);
        rc = reg().fpEnumValue(key, i, buffer.data() + used, &room, nullptr, nullptr, nullptr, spooler());
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
        names->emplace_back(buffer.data() + used, room);
        used += room + 1;
        if (used >= buffer.size()) break;
    }
    return ERROR_SUCCESS;
}

}   // namespace

CRITICAL_SECTION* monitorLock() { return &g_lock.cs; }
MONITORINIT* monitorInit() { return g_init; }

bool IsUsbPortName(std::u16string_view name) { return startsWith(name, kUsbPrefix); }
bool IsBluetoothPortName(std::u16string_view name) { return startsWith(name, kBluetoothPrefix); }

std::u16string LoadModuleString(DWORD id)
{
    for (const auto& s : kStrings)
        if (s.id == id) return s.text;
    return {};
}

// Appends at the tail, so QvPmEnumPorts lists ports in the order they were added. It does not look
// for an equal name, so a caller that wants none twice has to search first. startMonitor calls it
// with MonitorLock already held, so that lock must allow nesting.
PortRecord* AddPortRecord(MonitorRecord* monitor, std::u16string_view name)
{
    if (name.empty() || name.size() > kMaxPortName) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    auto* port = new PortRecord;
    port->name = std::u16string(name);
    port->owner = monitor;
    MonitorLock lock;
    PortRecord** tail = &monitor->ports;
    while (*tail) tail = &(*tail)->next;
    *tail = port;
    return port;
}

// Takes no lock. The caller holds MonitorLock for the search and for as long as it relies on the
// result, as QvPmOpenPort does until it has counted the open.
PortRecord* FindPortRecord(PortRecord* head, std::u16string_view name)
{
    for (PortRecord* p = head; p; p = p->next)
        if (plat::equalsNoCase(p->name, name)) return p;
    return nullptr;
}

// The record must already be off its list and its device closed; this frees what is left.
void FreePortRecord(PortRecord* port)
{
    if (port->printer) ClosePrinter(port->printer);
    delete port;
}

// Takes no lock, so the caller must hold MonitorLock. Walking the links instead of the records
// lets the first record be unlinked like the others. The record has to leave this list before its
// next pointer is reused for the released list.
bool RemovePortRecord(MonitorRecord* monitor, std::u16string_view name)
{
    for (PortRecord** link = &monitor->ports; *link; link = &(*link)->next) {
        PortRecord* p = *link;
        if (!plat::equalsNoCase(p->name, name)) continue;
        *link = p->next;
        if (p->opens) {
            // The spooler still holds the port: it is freed at its last ClosePort.
            p->deleted = true;
            p->next = monitor->released;
            monitor->released = p;
        } else {
            FreePortRecord(p);
        }
        return true;
    }
    return false;
}

// Registers a port in two places: a value named after it below "Ports", which enumValueNames
// lists, and a sub-key "Ports\<name>" with its settings. The result covers the value and the
// creation of the sub-key; the three settings are written without a check. For a port that already
// exists they are overwritten, its SL included.
DWORD WritePortKeys(std::u16string_view name)
{
    if (name.empty() || !g_init) return ERROR_INVALID_DATA;
    const std::u16string port(name);
    // The keys are written with the spooler's own rights, not those of the client it is
    // impersonating; the token puts the client back at the end, on the failure paths too.
    HANDLE token = RevertToPrinterSelf();
    HANDLE ports = nullptr, sub = nullptr;
    const char16_t empty[] = u"";
    LONG rc = reg().fpCreateKey(root(), u"Ports", 0, KEY_SET_VALUE, nullptr, &ports, nullptr, spooler());
    if (rc == ERROR_SUCCESS)
        rc = reg().fpSetValue(ports, port.c_str(), REG_SZ, reinterpret_cast<const BYTE*>(empty),
                              sizeof(empty), spooler());
    if (rc == ERROR_SUCCESS) {
        rc = reg().fpCreateKey(root(), portKeyName(name).c_str(), 0, KEY_SET_VALUE, nullptr, &sub, nullptr,
                               spooler());
        if (rc == ERROR_SUCCESS) {
            const DWORD zero = 0;
            reg().fpSetValue(sub, u"SL", REG_SZ, reinterpret_cast<const BYTE*>(empty), sizeof(empty),
                             spooler());
            reg().fpSetValue(sub, u"Vendor", REG_SZ, reinterpret_cast<const BYTE*>(empty), sizeof(empty),
                             spooler());
            reg().fpSetValue(sub, u"DeviceID", REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof(zero),
                             spooler());
        }
    }
    if (sub) reg().fpCloseKey(sub, spooler());
    if (ports) reg().fpCloseKey(ports, spooler());
    if (token) ImpersonatePrinterClient(token);
    return static_cast<DWORD>(rc);
}

void DeletePortKeys(std::u16string_view name)
{
    if (!g_init) return;
    const std::u16string port(name);
    HANDLE token = RevertToPrinterSelf();
    HANDLE ports = nullptr;
    if (reg().fpCreateKey(root(), u"Ports", 0, KEY_SET_VALUE, nullptr, &ports, nullptr, spooler()) ==
        ERROR_SUCCESS) {
        // The sub-key goes only when a value of that name was there to delete, so a name that is
        // not a registered port loses nothing.
        if (reg().fpDeleteValue(ports, port.c_str(), spooler()) == ERROR_SUCCESS)
            reg().fpDeleteKey(root(), portKeyName(name).c_str(), spooler());
        reg().fpCloseKey(ports, spooler());
    }
    if (token) ImpersonatePrinterClient(token);
}

DWORD ReadPortNames(std::vector<std::u16string>* names)
{
    if (!names) return ERROR_INVALID_PARAMETER;
    names->clear();
    if (!g_init) return ERROR_INVALID_HANDLE;
    HANDLE ports = nullptr;
    // Creating instead of opening makes a missing "Ports" key an empty list rather than an error.
    LONG rc = reg().fpCreateKey(root(), u"Ports", 0, KEY_READ, nullptr, &ports, nullptr, spooler());
    if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
    DWORD result = enumValueNames(ports, names);
    reg().fpCloseKey(ports, spooler());
    return result;
}

namespace {

std::u16string descriptionOf(const PortRecord* port)
{
    return LoadModuleString(IsBluetoothPortName(port->name) ? kIdsBluetooth : kIdsUsb);
}

// Size with the terminator: a name of 6 characters takes 14 bytes.
DWORD stringBytes(std::u16string_view s) { return static_cast<DWORD>((s.size() + 1) * sizeof(char16_t)); }

// Strings fill the buffer from its end downwards while the fixed entries grow from its start.
// Nothing is checked here; the caller must have made room by PortEntrySize.
LPWSTR packString(std::u16string_view s, LPBYTE* end)
{
    *end -= stringBytes(s);
    std::memcpy(*end, s.data(), s.size() * sizeof(char16_t));
    reinterpret_cast<char16_t*>(*end)[s.size()] = u'\0';
    return reinterpret_cast<LPWSTR>(*end);
}

}   // namespace

// Has to count exactly the strings that FillPortEntry packs for the same level, because the sum is
// the one check against overrunning the buffer. With 8-byte pointers, a level 1 entry for a
// 6-character name takes 8 + 14 = 22 bytes.
DWORD PortEntrySize(const PortRecord* port, DWORD level)
{
    if (level == 1) return sizeof(PORT_INFO_1W) + stringBytes(port->name);
    return sizeof(PORT_INFO_2W) + stringBytes(port->name) + stringBytes(kMonitorName) +
        stringBytes(descriptionOf(port));
}

LPBYTE FillPortEntry(const PortRecord* port, DWORD level, LPBYTE entry, LPBYTE end)
{
    if (level == 1) {
        reinterpret_cast<PORT_INFO_1W*>(entry)->pName = packString(port->name, &end);
        return end;
    }
    auto* e = reinterpret_cast<PORT_INFO_2W*>(entry);
    e->pPortName = packString(port->name, &end);
    e->pMonitorName = packString(kMonitorName, &end);
    e->pDescription = packString(descriptionOf(port), &end);
    e->fPortType = PORT_TYPE_WRITE | PORT_TYPE_READ;
    e->Reserved = 0;
    return end;
}

// Serves the spooler's two-call pattern: a first call with too little room gets the size in needed
// and ERROR_INSUFFICIENT_BUFFER, a second one gets the entries. Nothing is written to the buffer
// unless the whole list fits.
BOOL QvPmEnumPorts(HANDLE monitor, LPWSTR name, DWORD level, LPBYTE ports, DWORD bufBytes, LPDWORD needed,
                   LPDWORD returned)
{
    CLogFlusher flusher;
    LogPrint(5, u"-> QvPmEnumPorts(%p, %s, %d, %p, %d, %p, %p)", monitor, name ? name : u"(null)", level,
             ports, bufBytes, needed, returned);
    auto failWith = [](DWORD error) {
        LogPrint(5, u"<- QvPmEnumPorts(0) <%08x>", error);
        SetLastError(error);
        return FALSE;
    };
    if (!needed || !returned || (!ports && bufBytes)) return failWith(ERROR_INVALID_PARAMETER);
    if (level != 1 && level != 2) return failWith(ERROR_INVALID_LEVEL);
    auto* m = reinterpret_cast<MonitorRecord*>(monitor);
    *returned = 0;
    DWORD error = ERROR_SUCCESS;
    {
        // Measuring and filling share one hold of the lock, so the list cannot grow between them
        // and overrun the buffer.
        MonitorLock lock;
        DWORD total = 0;
        for (PortRecord* p = m->ports; p; p = p->next) total += PortEntrySize(p, level);
        *needed = total;
        if (!ports || bufBytes < total) {
            error = ERROR_INSUFFICIENT_BUFFER;
        } else {
            const size_t entry = level == 1 ? sizeof(PORT_INFO_1W) : sizeof(PORT_INFO_2W);
            LPBYTE next = ports;
            LPBYTE end = ports + bufBytes;
            for (PortRecord* p = m->ports; p; p = p->next) {
                end = FillPortEntry(p, level, next, end);
                next += entry;
                ++*returned;
            }
        }
    }
    if (error != ERROR_SUCCESS) return failWith(error);
    LogPrint(5, u"<- QvPmEnumPorts(0) <0>");
    return TRUE;
}

// Also cleans up for startMonitor when that fails late. The event manager is stopped and
// unregistered before it is deleted, so eventManager() does not hand out a dead object, and before
// the port records go. Both lists are freed, including ports the spooler still holds open, so port
// handles are invalid afterwards.
void QvPmShutdown(HANDLE monitor)
{
    auto* m = reinterpret_cast<MonitorRecord*>(monitor);
    if (!m) return;
    if (CEventMgr* pnp = eventManager()) {
        pnp->StopPnP();
        setEventManager(nullptr);
        delete pnp;
    }
    {
        MonitorLock lock;
        freePortList(m->ports);
        freePortList(m->released);
        freeXcvRecords(m);
        if (g_init == m->init) g_init = nullptr;
    }
    delete m;
    // The spooler unloads the module next: the log's sender thread must end while its code is there.
    LogEnd();
}

namespace {

// Filled by position in the order MONITOR2 declares; a null entry is an operation this monitor
// does not offer. The table is shared and holds no state, which travels in the handle instead.
MONITOR2 g_table = {
    sizeof(MONITOR2), QvPmEnumPorts,   QvPmOpenPort,     nullptr,       QvPmStartDocPort,
    QvPmWritePort,    QvPmReadPort,    QvPmEndDocPort,   QvPmClosePort, nullptr,
    nullptr,          nullptr,         nullptr,          nullptr,       QvPmSetPortTimeOuts,
    QvPmXcvOpenPort,  QvPmXcvDataPort, QvPmXcvClosePort, QvPmShutdown,  nullptr,
    nullptr,          nullptr,         nullptr,
};

// A port counts as replaced when its sub-key has "Replaced" equal to 1. A missing key or value
// means no, and startMonitor then keeps the port.
bool portReplaced(std::u16string_view name)
{
    HANDLE key = nullptr;
    // Opened, not created: looking at a port must not add a key for it.
    if (reg().fpOpenKey(root(), portKeyName(name).c_str(), KEY_QUERY_VALUE, &key, spooler()) != ERROR_SUCCESS)
        return false;
    DWORD replaced = 0, type = 0, size = sizeof(replaced);
    if (reg().fpQueryValue(key, u"Replaced", &type, reinterpret_cast<PBYTE>(&replaced), &size, spooler()) !=
        ERROR_SUCCESS)
        replaced = 0;
    reg().fpCloseKey(key, spooler());
    return replaced == 1;
}

MONITOR2* startMonitor(MONITORINIT* init, PHANDLE handle)
{
    CLogFlusher flusher;
    LogPrint(5, u"-> InitializePrintMonitor2(%p, %p)", init, handle);
    auto leave = [](DWORD error) -> MONITOR2* {
        if (error) SetLastError(error);
        LogPrint(5, u"<- InitializePrintMonitor2()");
        return nullptr;
    };
    if (!init || !handle || !init->pMonitorReg) return leave(ERROR_INVALID_PARAMETER);
    if (!RegisterCoInstaller()) LogPrint(5, u"Info,:0,,QVPM::RegisterCoInstaller failed.");
    *handle = nullptr;
    auto* m = new MonitorRecord;
    m->init = init;
    // Must be set before the first reg(), root() or spooler() call below, and is taken back on
    // each early failure.
    g_init = init;

    HANDLE ports = nullptr;
    LONG rc = reg().fpCreateKey(root(), u"Ports", 0, KEY_READ, nullptr, &ports, nullptr, spooler());
    if (rc != ERROR_SUCCESS) {
        delete m;
        g_init = nullptr;
        return leave(static_cast<DWORD>(rc));
    }
    std::vector<std::u16string> names;
    // The names are gathered and the key closed before a port is removed, because deleting values
    // while enumerating by index would make the enumeration skip some.
    DWORD read = enumValueNames(ports, &names);
    reg().fpCloseKey(ports, spooler());
    if (read != ERROR_SUCCESS) {
        delete m;
        g_init = nullptr;
        return leave(read);
    }
    {
        MonitorLock lock;
        for (const auto& name : names) {
            if (name.size() > kMaxPortName) continue;
            if (portReplaced(name))
                DeletePortKeys(name);
            else
                AddPortRecord(m, name);
        }
    }
    *handle = reinterpret_cast<HANDLE>(m);

    // The monitor does not load without its USB arrival handling.
    auto* pnp = new CEventMgr;
    // Set before the threads start, so that eventManager() already answers when they begin to run.
    setEventManager(pnp);
    if (!pnp->StartPnPThreads()) {
        pnp->StopPnP();
        setEventManager(nullptr);
        delete pnp;
        *handle = nullptr;
        // The handle was withdrawn above, so the spooler will not call shutdown for it; the record
        // and its ports are freed here.
        QvPmShutdown(reinterpret_cast<HANDLE>(m));
        return leave(ERROR_SUCCESS);
    }
    LogPrint(5, u"<- InitializePrintMonitor2()");
    return &g_table;
}

}   // namespace

}   // namespace portmonitor

// The spooler finds this entry by its exact name, hence C linkage and default visibility.
extern "C" __attribute__((visibility("default"))) MONITOR2* InitializePrintMonitor2(MONITORINIT* init,
                                                                                    PHANDLE monitor)
{
    return portmonitor::startMonitor(init, monitor);
}
