// The binary face between the spooler and a port monitor: the records InitializePrintMonitor2
// receives and returns, in their 64-bit layout (offsets asserted, since monitors are separate
// modules built against this header).
#pragma once

#include "platform/base/File.h"
#include "platform/base/Types.h"
#include "platform/registry/Registry.h"

#include <cstddef>

struct SECURITY_ATTRIBUTES;
using PHANDLE = HANDLE*;
using PDWORD = DWORD*;
using PBYTE = BYTE*;
using ACCESS_MASK = DWORD;
struct HWND__;

// The registry callbacks: every key handle (hcKey) is an HKEY of platform/registry handed over
// as a HANDLE; every call names the spooler (hSpooler) that made it. Sizes of names are in
// characters, as the registry's own calls count them.
struct MONITORREG {
    DWORD cbSize;
    LONG (*fpCreateKey)
    (HANDLE hcKey, LPCWSTR subKey, DWORD options, REGSAM desired, SECURITY_ATTRIBUTES* security,
     PHANDLE result, PDWORD disposition, HANDLE hSpooler);
    LONG (*fpOpenKey)(HANDLE hcKey, LPCWSTR subKey, REGSAM desired, PHANDLE result, HANDLE hSpooler);
    LONG (*fpCloseKey)(HANDLE hcKey, HANDLE hSpooler);
    LONG (*fpDeleteKey)(HANDLE hcKey, LPCWSTR subKey, HANDLE hSpooler);
    LONG (*fpEnumKey)
    (HANDLE hcKey, DWORD index, LPWSTR name, PDWORD nameChars, FILETIME* lastWrite, HANDLE hSpooler);
    LONG (*fpQueryInfoKey)
    (HANDLE hcKey, PDWORD subKeys, PDWORD maxSubKeyChars, PDWORD values, PDWORD maxValueNameChars,
     PDWORD maxValueBytes, PDWORD securityBytes, FILETIME* lastWrite, HANDLE hSpooler);
    LONG (*fpSetValue)
    (HANDLE hcKey, LPCWSTR value, DWORD type, const BYTE* data, DWORD bytes, HANDLE hSpooler);
    LONG (*fpDeleteValue)(HANDLE hcKey, LPCWSTR value, HANDLE hSpooler);
    LONG (*fpEnumValue)
    (HANDLE hcKey, DWORD index, LPWSTR value, PDWORD valueChars, PDWORD type, PBYTE data, PDWORD dataBytes,
     HANDLE hSpooler);
    LONG (*fpQueryValue)
    (HANDLE hcKey, LPCWSTR value, PDWORD type, PBYTE data, PDWORD dataBytes, HANDLE hSpooler);
};
static_assert(offsetof(MONITORREG, fpCreateKey) == 8);
static_assert(offsetof(MONITORREG, fpQueryValue) == 80);
static_assert(sizeof(MONITORREG) == 88);

struct MONITORINIT {
    DWORD cbSize;              //  0
    HANDLE hSpooler;           //  8
    HANDLE hckRegistryRoot;    // 16: the monitor's own key
    MONITORREG* pMonitorReg;   // 24
    BOOL bLocal;               // 32
    LPCWSTR pszServerName;     // 40: null for the local spooler
};
static_assert(offsetof(MONITORINIT, hSpooler) == 8);
static_assert(offsetof(MONITORINIT, hckRegistryRoot) == 16);
static_assert(offsetof(MONITORINIT, pMonitorReg) == 24);
static_assert(offsetof(MONITORINIT, bLocal) == 32);
static_assert(offsetof(MONITORINIT, pszServerName) == 40);
static_assert(sizeof(MONITORINIT) == 48);

struct MONITOR2 {
    DWORD cbSize;   //   0
    BOOL (*pfnEnumPorts)
    (HANDLE monitor, LPWSTR name, DWORD level, LPBYTE ports, DWORD bufBytes, LPDWORD needed,
     LPDWORD returned);                                               //   8
    BOOL (*pfnOpenPort)(HANDLE monitor, LPWSTR name, PHANDLE port);   //  16
    BOOL (*pfnOpenPortEx)
    (HANDLE monitor, HANDLE monitorPort, LPWSTR portName, LPWSTR printerName, PHANDLE port,
     MONITOR2* other);   //  24
    BOOL (*pfnStartDocPort)
    (HANDLE port, LPWSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo);           // 32
    BOOL (*pfnWritePort)(HANDLE port, LPBYTE buffer, DWORD bytes, LPDWORD written);        //  40
    BOOL (*pfnReadPort)(HANDLE port, LPBYTE buffer, DWORD bytes, LPDWORD read);            //  48
    BOOL (*pfnEndDocPort)(HANDLE port);                                                    //  56
    BOOL (*pfnClosePort)(HANDLE port);                                                     //  64
    BOOL (*pfnAddPort)(HANDLE monitor, LPWSTR name, HWND__* window, LPWSTR monitorName);   //  72
    BOOL (*pfnAddPortEx)(HANDLE monitor, LPWSTR name, DWORD level, LPBYTE buffer, LPWSTR monitorName);   // 80
    BOOL (*pfnConfigurePort)(HANDLE monitor, LPWSTR name, HWND__* window, LPWSTR portName);   //  88
    BOOL (*pfnDeletePort)(HANDLE monitor, LPWSTR name, HWND__* window, LPWSTR portName);      //  96
    BOOL (*pfnGetPrinterDataFromPort)
    (HANDLE port, DWORD controlId, LPWSTR valueName, LPWSTR in, DWORD inBytes, LPWSTR out, DWORD outBytes,
     LPDWORD returned);                                                                         // 104
    BOOL (*pfnSetPortTimeOuts)(HANDLE port, LPCOMMTIMEOUTS timeouts, DWORD reserved);           // 112
    BOOL (*pfnXcvOpenPort)(HANDLE monitor, LPCWSTR object, ACCESS_MASK granted, PHANDLE xcv);   // 120
    DWORD (*pfnXcvDataPort)
    (HANDLE xcv, LPCWSTR dataName, PBYTE in, DWORD inBytes, PBYTE out, DWORD outBytes,
     PDWORD needed);                       // 128
    BOOL (*pfnXcvClosePort)(HANDLE xcv);   // 136
    void (*pfnShutdown)(HANDLE monitor);   // 144
    DWORD (*pfnSendRecvBidiDataFromPort)
    (HANDLE port, DWORD accessBit, LPCWSTR action, void* request,
     void** response);                                                            // 152
    DWORD (*pfnNotifyUsedPorts)(HANDLE monitor, DWORD count, LPCWSTR* ports);     // 160
    DWORD (*pfnNotifyUnusedPorts)(HANDLE monitor, DWORD count, LPCWSTR* ports);   // 168
    DWORD (*pfnPowerEvent)(HANDLE monitor, DWORD event, void* settings);          // 176
};
static_assert(offsetof(MONITOR2, pfnEnumPorts) == 8);
static_assert(offsetof(MONITOR2, pfnSetPortTimeOuts) == 112);
static_assert(offsetof(MONITOR2, pfnXcvOpenPort) == 120);
static_assert(offsetof(MONITOR2, pfnShutdown) == 144);
static_assert(sizeof(MONITOR2) == 184);

// The one export of a monitor module.
using InitializePrintMonitor2Fn = MONITOR2* (*)(MONITORINIT* init, PHANDLE monitor);

// Port records of EnumPorts (strings packed at the end of the caller's buffer).
struct PORT_INFO_1W {
    LPWSTR pName;
};
static_assert(sizeof(PORT_INFO_1W) == 8);

struct PORT_INFO_2W {
    LPWSTR pPortName;      //  0
    LPWSTR pMonitorName;   //  8
    LPWSTR pDescription;   // 16
    DWORD fPortType;       // 24
    DWORD Reserved;        // 28
};
static_assert(offsetof(PORT_INFO_2W, fPortType) == 24);
static_assert(sizeof(PORT_INFO_2W) == 32);

constexpr DWORD PORT_TYPE_WRITE = 0x1;
constexpr DWORD PORT_TYPE_READ = 0x2;

constexpr ACCESS_MASK SERVER_ACCESS_ADMINISTER = 0x1;
constexpr ACCESS_MASK SERVER_ACCESS_ENUMERATE = 0x2;

constexpr DWORD ERROR_INVALID_LEVEL = 124;
