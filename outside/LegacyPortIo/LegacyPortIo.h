// The entries every legacy port library (LegacyComIo, LegacyLptIo, LegacyUsbIo, LegacyNetIo,
// LegacyWlanIo) exports by plain name, and the table of them a caller fills from a loaded
// library. The legacy service base runs a library's port on the process's connection to the
// printer through them (outside/ServiceBaseL); nothing of C++ crosses between the modules.
#pragma once

#include "outside/ServiceBaseL/include/PortInitInfo.h"
#include "platform/base/Types.h"

extern "C" {

// A port a library opened.
typedef struct LegacyIoPort LegacyIoPort;

// Reads the record and opens the way to the printer it names: the port, or nullptr with *extended
// OPOS_EX_OUT_OF_RANGE (a record the library cannot take: too short, line settings the line cannot
// make) or OPOS_EX_PRINTER_OFF (another library's port, a malformed name, the printer not there).
typedef LegacyIoPort* (*LegacyIoOpenFn)(const PORT_INIT_INFO* record, LONG* extended);
// Writes all bytes: 1, or 0 when the way failed.
typedef BOOL (*LegacyIoWriteFn)(LegacyIoPort* port, const BYTE* data, DWORD length);
// Writes what the line takes at once, without waiting for it: how many bytes went (0 when it takes
// none now, or the way failed). Optional: without it every write goes through LegacyIo_Write.
typedef DWORD (*LegacyIoWriteNowFn)(LegacyIoPort* port, const BYTE* data, DWORD length);
// Waits a short while (at most 100 ms) for bytes: how many were read into buf (at most max), 0 for
// none yet; *lost 1 when the way to the printer went (the port is to be closed).
typedef DWORD (*LegacyIoReadFn)(LegacyIoPort* port, BYTE* buf, DWORD max, BOOL* lost);
// Whether the record is one of the library's ports, and what it is, before anything is opened: how
// power is reported (1 by the line, 2 by the connection; -1 with *extended for a record refused as
// LegacyIo_Open would refuse it), and the key of the printer it reaches (ports with one key share
// one connection and one claim), written with its terminator when it fits in size bytes: its
// length, 0 with *extended for a refused record.
typedef LONG (*LegacyIoPowerKindFn)(const PORT_INIT_INFO* record, LONG* extended);
typedef DWORD (*LegacyIoLinkKeyFn)(const PORT_INIT_INFO* record, char* key, DWORD size, LONG* extended);
// Closes the port and frees it.
typedef void (*LegacyIoCloseFn)(LegacyIoPort* port);
// Ends a read under way (or the next one) at once, from another thread: the reader that is to stop
// hears it without waiting out its read. Optional: a library without it lets the read run out.
typedef void (*LegacyIoInterruptFn)(LegacyIoPort* port);

}

// The plain names, and a loaded library's entries.
inline constexpr const char* kLegacyIoOpen = "LegacyIo_Open";
inline constexpr const char* kLegacyIoWrite = "LegacyIo_Write";
inline constexpr const char* kLegacyIoRead = "LegacyIo_Read";
inline constexpr const char* kLegacyIoPowerKind = "LegacyIo_PowerKind";
inline constexpr const char* kLegacyIoLinkKey = "LegacyIo_LinkKey";
inline constexpr const char* kLegacyIoClose = "LegacyIo_Close";
inline constexpr const char* kLegacyIoInterrupt = "LegacyIo_Interrupt";
inline constexpr const char* kLegacyIoWriteNow = "LegacyIo_WriteNow";

struct LegacyIoEntries {
    LegacyIoOpenFn open = nullptr;
    LegacyIoWriteFn write = nullptr;
    LegacyIoReadFn read = nullptr;
    LegacyIoPowerKindFn powerKind = nullptr;
    LegacyIoLinkKeyFn linkKey = nullptr;
    LegacyIoCloseFn close = nullptr;
    LegacyIoInterruptFn interrupt = nullptr;   // may be missing
    LegacyIoWriteNowFn writeNow = nullptr;     // may be missing
    bool complete() const { return open && write && read && powerKind && linkKey && close; }
};
