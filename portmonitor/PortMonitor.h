// The port monitor's records and the operations its parts share: the port list below the monitor
// record, the port registry reached through the spooler's callbacks, and the entry table.
#pragma once

#include "platform/base/Sync.h"
#include "platform/spooler/Monitor.h"

#include <string>
#include <string_view>
#include <vector>

namespace portmonitor {

inline constexpr char16_t kMonitorName[] = u"TALVO QV Port Monitor";
// The monitor's key as the other parts open it directly (HKLM).
inline constexpr char16_t kMonitorKeyPath[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\TALVO QV Port Monitor";
inline constexpr size_t kMaxPortName = 247;
inline constexpr char16_t kUsbPrefix[] = u"QVUSB";
inline constexpr char16_t kBluetoothPrefix[] = u"QVBTH";
inline constexpr DWORD kIdsUsb = 501;
inline constexpr DWORD kIdsBluetooth = 502;

enum PortStateFlag : DWORD { kDocumentStarted = 0x8 };

enum class PortKind : DWORD { None = 0, PrinterClassUsb = 1, VendorClassUsb = 2, Bluetooth = 3 };

struct MonitorRecord;

struct PortRecord {
    PortRecord* next = nullptr;
    std::u16string name;
    HANDLE device = INVALID_HANDLE_VALUE;
    DWORD state = 0;
    std::u16string printerName;
    HANDLE printer = nullptr;
    DWORD jobId = 0;
    PortKind kind = PortKind::None;
    MonitorRecord* owner = nullptr;
    // Opens by the spooler not yet closed; a port deleted while held stays allocated (on the
    // owner's released list) until its last ClosePort.
    DWORD opens = 0;
    bool deleted = false;
};

struct XcvRecord {
    XcvRecord* next = nullptr;
    std::u16string object;
    ACCESS_MASK granted = 0;
    MonitorRecord* owner = nullptr;
};

struct MonitorRecord {
    MONITORINIT* init = nullptr;
    PortRecord* ports = nullptr;
    XcvRecord* xcvs = nullptr;
    PortRecord* released = nullptr;   // deleted ports the spooler still holds open
};

// The monitor lock (re-entrant), alive from module load to unload.
CRITICAL_SECTION* monitorLock();
class MonitorLock {
public:
    MonitorLock() { EnterCriticalSection(monitorLock()); }
    ~MonitorLock() { LeaveCriticalSection(monitorLock()); }
    MonitorLock(const MonitorLock&) = delete;
    MonitorLock& operator=(const MonitorLock&) = delete;
};

// The MONITORINIT of the running monitor, for the registry helpers.
MONITORINIT* monitorInit();

bool IsUsbPortName(std::u16string_view name);
bool IsBluetoothPortName(std::u16string_view name);

// Null with ERROR_INVALID_NAME for an empty name or one longer than kMaxPortName.
PortRecord* AddPortRecord(MonitorRecord* monitor, std::u16string_view name);
// The caller holds the monitor lock.
bool RemovePortRecord(MonitorRecord* monitor, std::u16string_view name);
PortRecord* FindPortRecord(PortRecord* head, std::u16string_view name);
void FreePortRecord(PortRecord* port);

DWORD WritePortKeys(std::u16string_view name);
void DeletePortKeys(std::u16string_view name);
// The value names of "Ports".
DWORD ReadPortNames(std::vector<std::u16string>* names);

DWORD PortEntrySize(const PortRecord* port, DWORD level);
// Writes the entry and packs its strings below `end`; returns the new end.
LPBYTE FillPortEntry(const PortRecord* port, DWORD level, LPBYTE entry, LPBYTE end);

// The module's string table (501 "USB", 502 "BT").
std::u16string LoadModuleString(DWORD id);

// ---- the MONITOR2 entries ----
BOOL QvPmEnumPorts(HANDLE monitor, LPWSTR name, DWORD level, LPBYTE ports, DWORD bufBytes, LPDWORD needed,
                   LPDWORD returned);
void QvPmShutdown(HANDLE monitor);
BOOL QvPmOpenPort(HANDLE monitor, LPWSTR name, PHANDLE port);
BOOL QvPmStartDocPort(HANDLE port, LPWSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo);
BOOL QvPmWritePort(HANDLE port, LPBYTE buffer, DWORD bytes, LPDWORD written);
BOOL QvPmReadPort(HANDLE port, LPBYTE buffer, DWORD bytes, LPDWORD read);
BOOL QvPmEndDocPort(HANDLE port);
BOOL QvPmClosePort(HANDLE port);
BOOL QvPmSetPortTimeOuts(HANDLE port, LPCOMMTIMEOUTS timeouts, DWORD reserved);
BOOL QvPmXcvOpenPort(HANDLE monitor, LPCWSTR object, ACCESS_MASK granted, PHANDLE xcv);
DWORD QvPmXcvDataPort(HANDLE xcv, LPCWSTR dataName, PBYTE in, DWORD inBytes, PBYTE out, DWORD outBytes,
                      PDWORD needed);
BOOL QvPmXcvClosePort(HANDLE xcv);

// Closes a port's device, cancelling and awaiting what is still pending on it.
void CloseDevice(PortRecord* port);

// Adds the co-installer's entry for the printer setup class (CoInstallerLists.cpp).
bool RegisterCoInstaller();

}   // namespace portmonitor
