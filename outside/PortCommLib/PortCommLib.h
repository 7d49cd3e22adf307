// The port library's binary face: the port record, the result codes, the callback types and the
// entry points exported by plain name from PortCommLib.so. Callers bind the entry points by name
// (dlopen/dlsym); this header is the library's own description of them.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

// ---- Results: 0 is success; failures are 0x8000xxxx and are passed through by callers unchanged.
constexpr DWORD QVC_SUCCESS = 0x00000000u;
constexpr DWORD QVC_ERR_FAILED = 0x80000000u;         // general failure
constexpr DWORD QVC_ERR_ARGUMENT = 0x80000001u;       // null or malformed argument, unknown kind
constexpr DWORD QVC_ERR_ALREADY_OPEN = 0x80000002u;   // the port is open already (callers count it as open)
constexpr DWORD QVC_ERR_TIMEOUT = 0x80000003u;        // nothing arrived / nothing answered in time
constexpr DWORD QVC_ERR_NOT_OPEN = 0x80000004u;       // no port selected, or the port is not open
constexpr DWORD QVC_ERR_OPEN_FAILED = 0x80000005u;    // the device could not be opened or reached
constexpr DWORD QVC_ERR_DISCONNECTED = 0x80000006u;   // the printer went away (I/O failed, connection lost)
constexpr DWORD QVC_ERR_RETRY = 0x80000007u;          // the write was not taken in time: write the rest again
constexpr DWORD QVC_ERR_NOT_SUPPORTED = 0x80000008u;   // not offered by this port kind or printer
constexpr DWORD QVC_ERR_NOT_FOUND = 0x80000009u;       // no such port or registration
constexpr DWORD QVC_ERR_BUFFER_TOO_SMALL = 0x8000000Au;
constexpr DWORD QVC_ERR_IN_USE = 0x8000000Bu;   // in use by another, or the operation did not complete
constexpr DWORD QVC_ERR_NULL_CALLBACK = 0x8000000Cu;
constexpr DWORD QVC_ERR_PARTIAL = 0x8000000Du;   // bytes delivered, the rest of their reply still to come

// ---- The port record: 5,828 bytes, texts UTF-16 and zero-terminated, 32-bit values little-endian.
constexpr size_t QVC_TEXT = 260;

#pragma pack(push, 1)
struct PortEntry {
    WCHAR szInterface[QVC_TEXT];         //    0 "COM", "SERIAL", "LPT", "USB", "NET", "BT"
    WCHAR szPortName[QVC_TEXT];          //  520 port name; for "NET" the address (host or host:port)
    INT nDeviceIndex;                    // 1040 -1 when the record was not enumerated
    INT nReserved1044;                   // 1044
    INT bUsePortPath;                    // 1048 1: the port path names the target (a remote port)
    WCHAR szPortPath[QVC_TEXT];          // 1052 target path; its last "/" element is the port's own name
    WCHAR szDeviceId[QVC_TEXT];          // 1572 USB device identification (parts separated by "#") or MAC
    WCHAR szDeviceName[QVC_TEXT];        // 2092 the printer model that answered on the port
    INT bSoftwareSetting;                // 2612 1 software, 0 DIP switches
    INT nBaudRate;                       // 2616
    INT nParity;                         // 2620 0 none, 1 odd, 2 even
    INT nDataBits;                       // 2624 7 or 8
    INT nFlowControl;                    // 2628 0 DTR/DSR (hardware), 1 XON/XOFF, 2 none
    INT nStopBits;                       // 2632 1 or 2 (0 counts as 1)
    INT bUsbPrinterClass;                // 2636 1 printer class, 0 vendor class
    WCHAR szBtAddress[QVC_TEXT];         // 2640
    WCHAR szInterfaceUnit[QVC_TEXT];     // 3160 name of the printer's interface unit
    WCHAR szHardwareVersion[QVC_TEXT];   // 3680
    WCHAR szSoftwareVersion[QVC_TEXT];   // 4200 firmware the printer reported
    WCHAR szUsbId[QVC_TEXT];             // 4720 USB port name
    WCHAR szUsbInfo[QVC_TEXT];           // 5240 IEEE 1284 device id of a USB printer
    BYTE reserved[64];                   // 5760
    INT nOrigin;                         // 5824 0 device port, 3 made from a spooler queue
};
#pragma pack(pop)

static_assert(sizeof(PortEntry) == 5828);
static_assert(offsetof(PortEntry, szPortName) == 520);
static_assert(offsetof(PortEntry, nDeviceIndex) == 1040);
static_assert(offsetof(PortEntry, nReserved1044) == 1044);
static_assert(offsetof(PortEntry, bUsePortPath) == 1048);
static_assert(offsetof(PortEntry, szPortPath) == 1052);
static_assert(offsetof(PortEntry, szDeviceId) == 1572);
static_assert(offsetof(PortEntry, szDeviceName) == 2092);
static_assert(offsetof(PortEntry, bSoftwareSetting) == 2612);
static_assert(offsetof(PortEntry, nBaudRate) == 2616);
static_assert(offsetof(PortEntry, nParity) == 2620);
static_assert(offsetof(PortEntry, nDataBits) == 2624);
static_assert(offsetof(PortEntry, nFlowControl) == 2628);
static_assert(offsetof(PortEntry, nStopBits) == 2632);
static_assert(offsetof(PortEntry, bUsbPrinterClass) == 2636);
static_assert(offsetof(PortEntry, szBtAddress) == 2640);
static_assert(offsetof(PortEntry, szInterfaceUnit) == 3160);
static_assert(offsetof(PortEntry, szHardwareVersion) == 3680);
static_assert(offsetof(PortEntry, szSoftwareVersion) == 4200);
static_assert(offsetof(PortEntry, szUsbId) == 4720);
static_assert(offsetof(PortEntry, szUsbInfo) == 5240);
static_assert(offsetof(PortEntry, nOrigin) == 5824);

// ---- Callbacks. All run on the library's own thread for the open port.
// Raw status: type 1 data -> the four automatic-status bytes; type 2 data -> a DWORD, the
// auxiliary status word (QVC_AUX_...); type 999 data null: the printer went away.
using QVC_RAWSTATUS_CALLBACK = int (*)(DWORD type, void* data, void* context);
constexpr DWORD QVC_STATUS_AUTOMATIC = 1;
constexpr DWORD QVC_STATUS_AUXILIARY = 2;
constexpr DWORD QVC_STATUS_GONE = 999;
constexpr DWORD QVC_AUX_OPEN = 0x1;         // the port is open
constexpr DWORD QVC_AUX_PRESENT = 0x2;      // the printer is reachable
constexpr DWORD QVC_AUX_AUTOSTATUS = 0x4;   // automatic status is switched on (QVC_Initialize)

// A received block that begins with the registered prefix; true when the procedure took it
// (otherwise it stays for QVC_Read).
using QVC_RECEIVE_CALLBACK = BOOL (*)(const BYTE* data, DWORD length, void* registration, void* context);
// Status procedure: the four automatic-status bytes as one word, byte 1 lowest.
using QVC_STATUS_PROC = void (*)(DWORD status, void* context);
// Battery status procedure: the battery word the printer reports.
using QVC_BATSTATUS_PROC = void (*)(DWORD status, void* context);
// Device state: 1 the printer is there (opened or back), 0 it went away.
using QVC_DEVICESTATE_CALLBACK = void (*)(DWORD state, void* context);

// Features of QVC_IsSupported (answered from the printer's capabilities).
constexpr DWORD QVC_FEATURE_AUTOSTATUS = 1;
constexpr DWORD QVC_FEATURE_DRAWER = 2;
constexpr DWORD QVC_FEATURE_AUTOCUTTER = 3;
constexpr DWORD QVC_FEATURE_BUZZER = 4;
constexpr DWORD QVC_FEATURE_RASTER = 5;
constexpr DWORD QVC_FEATURE_BLUETOOTH = 6;
constexpr DWORD QVC_FEATURE_MEMORYSWITCH = 7;
constexpr DWORD QVC_FEATURE_CUSTOMIZEVALUE = 8;
constexpr DWORD QVC_FEATURE_PROCESSID = 9;
constexpr DWORD QVC_FEATURE_BATTERY = 10;
constexpr DWORD QVC_FEATURE_WATERMARK = 11;
constexpr DWORD QVC_FEATURE_ARP = 12;

#define QVC_API extern "C" __attribute__((visibility("default")))

// ---- The 46 required entry points, in the order callers bind them.
// Port list: list is an array of capacity record pointers (may be null when capacity is 0);
// *count receives the number of ports; when it exceeds capacity, call again with more room.
// flag 0 asks every port that is not in use for its printer's name; flag 1 lists without asking.
QVC_API DWORD QVC_EnumPort(PortEntry** list, DWORD capacity, DWORD* count, DWORD flag);
QVC_API DWORD QVC_AddPort(const PortEntry* entry);
QVC_API DWORD QVC_RemovePort(const PortEntry* entry);
QVC_API DWORD QVC_SetPort(const PortEntry* entry);
QVC_API DWORD QVC_GetPort(PortEntry* entry);
QVC_API DWORD QVC_PortSetting(const PortEntry* entry);
// mode 0 shares the port, mode 1 takes it for this process alone; both start the library's thread.
QVC_API DWORD QVC_Open(DWORD mode);
QVC_API DWORD QVC_Close();
QVC_API DWORD QVC_Read(BYTE* buffer, DWORD length, DWORD* received, DWORD timeoutMs);
QVC_API DWORD QVC_Write(const BYTE* buffer, DWORD length, DWORD* written, DWORD timeoutMs);
QVC_API DWORD QVC_GetStatus(DWORD* status);
QVC_API DWORD QVC_Initialize();
QVC_API DWORD QVC_Purge();
QVC_API DWORD QVC_Reset();
QVC_API DWORD QVC_RegisterStatusProc(QVC_STATUS_PROC proc, void* context);
QVC_API DWORD QVC_UnregisterStatusProc();
QVC_API DWORD QVC_CommunicationTest(PortEntry* entry);
QVC_API DWORD QVC_EnumDevPort(const WCHAR* kind, PortEntry** list, DWORD capacity, DWORD* count);
QVC_API DWORD QVC_Backup(const WCHAR* file);
QVC_API DWORD QVC_Restore(const WCHAR* file);
QVC_API DWORD QVC_FileCheck(const WCHAR* file);
QVC_API DWORD QVC_SetDisableOffOffline();
QVC_API DWORD QVC_SetResponseACK(DWORD on);
QVC_API DWORD QVC_GetDeviceName(WCHAR* buffer, DWORD size);
QVC_API DWORD QVC_GetPortName(WCHAR* buffer, DWORD size);
QVC_API DWORD QVC_SetFlowCtrlForced(DWORD on);
QVC_API DWORD QVC_Terminate();
QVC_API DWORD QVC_GetSerialNumber(WCHAR* buffer, DWORD size);
QVC_API DWORD QVC_GetAccessVersion(DWORD* version);
QVC_API DWORD QVC_FindPort(const WCHAR* portName, PortEntry* entry);
QVC_API DWORD QVC_RegisterDeviceStateCallback(QVC_DEVICESTATE_CALLBACK callback, void* context);
QVC_API DWORD QVC_UnregisterDeviceStateCallback();
QVC_API DWORD QVC_RecoverySending();
QVC_API DWORD QVC_ReopenPort();
QVC_API DWORD QVC_GetFirmVersion(WCHAR* buffer, DWORD size);
QVC_API DWORD QVC_SetModelType(DWORD type);
QVC_API DWORD QVC_IsWatermarkSupported(DWORD* supported);
QVC_API DWORD QVC_IsARPSupported(DWORD* supported);
QVC_API DWORD QVC_SetPortConnector(DWORD on);
QVC_API DWORD QVC_IsSupported(DWORD feature, DWORD* value);
QVC_API DWORD QVC_IsPortConnectorEnabled(DWORD* state);
QVC_API DWORD QVC_RegisterBatStatusProc(QVC_BATSTATUS_PROC proc, void* context);
QVC_API DWORD QVC_UnregisterBatStatusProc();
QVC_API DWORD QVC_IsEnableCommand(DWORD kind, DWORD group, DWORD function, DWORD* enabled);
QVC_API DWORD QVC_SetCaller(DWORD caller);
QVC_API DWORD QVC_GetCaller(DWORD* caller);

// ---- The 4 optional entry points.
QVC_API DWORD QVC_RegistRawStatusCallBack(QVC_RAWSTATUS_CALLBACK callback, void* context);
QVC_API void QVC_UnregistRawStatusCallback();
QVC_API DWORD QVC_RegistReciveDataCallBack(const BYTE* prefix, DWORD prefixLength,
                                           QVC_RECEIVE_CALLBACK callback, void** registration, void* context);
QVC_API DWORD QVC_UnregistReciveDataCallBack(void* registration);
