// The spooler's client calls: printers (queues), RAW jobs, ports and the Xcv interface of a
// monitor. Queues and jobs go to the installed backend (Backend.h); ports and Xcv go to the
// monitor host of the process when one runs (MonitorHost.h).
//
// Handles are numbers of one table: a closed or unknown handle is refused with
// ERROR_INVALID_HANDLE. A printer name ",XcvMonitor NAME" opens the Xcv interface of monitor
// NAME; the administer right is granted only to administrators.
#pragma once

#include "platform/spooler/Monitor.h"

struct PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    void* pDevMode;
    ACCESS_MASK DesiredAccess;
};

struct PRINTER_INFO_2W {
    LPWSTR pServerName;
    LPWSTR pPrinterName;
    LPWSTR pShareName;
    LPWSTR pPortName;
    LPWSTR pDriverName;
    LPWSTR pComment;
    LPWSTR pLocation;
    void* pDevMode;
    LPWSTR pSepFile;
    LPWSTR pPrintProcessor;
    LPWSTR pDatatype;
    LPWSTR pParameters;
    void* pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};
static_assert(sizeof(PRINTER_INFO_2W) == 136);

struct PRINTER_INFO_4W {
    LPWSTR pPrinterName;
    LPWSTR pServerName;
    DWORD Attributes;
};

struct PRINTER_INFO_6 {
    DWORD dwStatus;
};

struct DEVMODEW {
    WCHAR dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEW) == 220);

constexpr DWORD DM_PAPERSIZE = 0x2;
constexpr DWORD DM_PAPERLENGTH = 0x4;
constexpr DWORD DM_PAPERWIDTH = 0x8;
constexpr DWORD DM_FORMNAME = 0x10000;

// Level 8: the queue's global device mode.
struct PRINTER_INFO_8W {
    DEVMODEW* pDevMode;
};

constexpr WORD DC_PAPERS = 2;
constexpr WORD DC_PAPERNAMES = 16;
constexpr size_t kPaperNameChars = 64;

struct DRIVER_INFO_3W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    LPWSTR pHelpFile;
    LPWSTR pDependentFiles;   // zero-terminated paths, an empty one last
    LPWSTR pMonitorName;
    LPWSTR pDefaultDataType;
};
static_assert(sizeof(DRIVER_INFO_3W) == 80);

struct DOC_INFO_1W {
    LPWSTR pDocName;
    LPWSTR pOutputFile;
    LPWSTR pDatatype;   // "RAW" is the only type the backends take
};

constexpr DWORD PRINTER_ENUM_LOCAL = 0x2;
constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x40;
constexpr ACCESS_MASK PRINTER_ACCESS_USE = 0x8;
constexpr ACCESS_MASK PRINTER_ACCESS_ADMINISTER = 0x4;
// Reading a queue's record and its jobs, nothing more.
constexpr ACCESS_MASK PRINTER_READ = 0x00020000 | PRINTER_ACCESS_USE;
// Only administrators are granted it; a use-only handle cannot write the queue's data.
constexpr ACCESS_MASK PRINTER_ALL_ACCESS = 0x000F0000 | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE;

constexpr DWORD PRINTER_STATUS_PAUSED = 0x1;
constexpr DWORD PRINTER_STATUS_ERROR = 0x2;
constexpr DWORD PRINTER_STATUS_PAPER_OUT = 0x10;
constexpr DWORD PRINTER_STATUS_OFFLINE = 0x80;
constexpr DWORD PRINTER_STATUS_TONER_LOW = 0x20000;

// Where the queues' data and the drivers live (HKLM).
inline constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr char16_t kDriversKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers";
inline constexpr char16_t kDriverDataKey[] = u"PrinterDriverData";

constexpr DWORD JOB_CONTROL_PAUSE = 1;
constexpr DWORD JOB_CONTROL_RESUME = 2;
constexpr DWORD JOB_CONTROL_CANCEL = 3;
constexpr DWORD JOB_CONTROL_RESTART = 4;
constexpr DWORD JOB_CONTROL_DELETE = 5;
constexpr DWORD JOB_CONTROL_SENT_TO_PRINTER = 6;
constexpr DWORD JOB_CONTROL_LAST_PAGE_EJECTED = 7;

constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
constexpr DWORD ERROR_INVALID_DATATYPE = 1804;
constexpr DWORD ERROR_SPOOL_FILE_NOT_FOUND = 3002;
constexpr DWORD ERROR_UNKNOWN_PORT = 1796;
constexpr DWORD ERROR_INVALID_PRINTER_STATE = 1906;
constexpr DWORD ERROR_UNKNOWN_PRINTER_DRIVER = 1797;
constexpr DWORD ERROR_PRINTER_ALREADY_EXISTS = 1802;

// Levels 4 (names) and 2 (with the port) of the backend's queues.
BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, LPBYTE buffer, DWORD bufBytes, LPDWORD needed,
                   LPDWORD returned);
BOOL OpenPrinterW(LPWSTR printerName, PHANDLE printer, PRINTER_DEFAULTSW* defaults);
// Level 2: a queue of the name on the port with the installed driver (pDriverName), for
// administrators; ERROR_PRINTER_ALREADY_EXISTS when the name is taken, ERROR_UNKNOWN_PRINTER_DRIVER
// for a driver not installed. The driver's default data (its key's "PrinterDriverData") are
// copied to the queue. The handle has PRINTER_ALL_ACCESS.
HANDLE AddPrinterW(LPWSTR server, DWORD level, LPBYTE info);
// Removes the queue and its data; the handle stays to be closed.
BOOL DeletePrinter(HANDLE printer);
BOOL ClosePrinter(HANDLE printer);
// Levels 2, 4, 6 (the status word) and 8 (the device mode: the queue's own, written at level 8,
// else the driver's first paper).
BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufBytes, LPDWORD needed);
// Level 8 only; needs PRINTER_ACCESS_ADMINISTER.
BOOL SetPrinterW(HANDLE printer, DWORD level, LPBYTE info, DWORD command);
// DC_PAPERS (WORD numbers) and DC_PAPERNAMES (kPaperNameChars each) of the queue's driver, whose
// key holds them as "Paper Names" (REG_MULTI_SZ) and "Papers" (REG_BINARY, one WORD each): the
// count, or -1 for an unknown queue or capability. A null output asks for the count.
int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output, const DEVMODEW* devMode);
// The queue's data below its key (HKLM kPrintersKey\<queue>\<key>); a write needs a handle with
// PRINTER_ACCESS_ADMINISTER (else ERROR_ACCESS_DENIED). The results are error codes. A read
// with too small a buffer answers ERROR_MORE_DATA with the size in *needed.
DWORD SetPrinterDataExW(HANDLE printer, LPCWSTR key, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD bytes);
DWORD GetPrinterDataExW(HANDLE printer, LPCWSTR key, LPCWSTR valueName, LPDWORD type, LPBYTE data, DWORD bytes,
                        LPDWORD needed);
// The same below "PrinterDriverData".
DWORD SetPrinterDataW(HANDLE printer, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD bytes);
DWORD GetPrinterDataW(HANDLE printer, LPCWSTR valueName, LPDWORD type, LPBYTE data, DWORD bytes, LPDWORD needed);
// Level 3: a driver below kDriversKey (administrators only); GetPrinterDriverW gives the driver of
// a queue (ERROR_UNKNOWN_PRINTER_DRIVER when it is not installed).
BOOL AddPrinterDriverW(LPWSTR server, DWORD level, LPBYTE info);
BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD bufBytes,
                       LPDWORD needed);
// Level 1; the job id, or 0 with the last error set.
DWORD StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE docInfo);
BOOL StartPagePrinter(HANDLE printer);
BOOL WritePrinter(HANDLE printer, LPVOID data, DWORD bytes, LPDWORD written);
BOOL EndPagePrinter(HANDLE printer);
BOOL EndDocPrinter(HANDLE printer);
// Level 0 with a command only.
BOOL SetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command);
// The ports of every monitor the host runs (levels 1 and 2).
BOOL EnumPortsW(LPWSTR server, DWORD level, LPBYTE buffer, DWORD bufBytes, LPDWORD needed, LPDWORD returned);
// A command to the monitor behind an Xcv handle; the call succeeds when the command reached the
// monitor, whose own status is *status.
BOOL XcvDataW(HANDLE xcv, LPCWSTR dataName, PBYTE in, DWORD inBytes, PBYTE out, DWORD outBytes, PDWORD needed,
              PDWORD status);

// ---- Change notifications: the queue list is looked at on the platform clock (every 250 ms);
// the handle is an event, set while changes wait to be read.
constexpr DWORD PRINTER_CHANGE_ADD_PRINTER = 0x00000001;
constexpr DWORD PRINTER_CHANGE_SET_PRINTER = 0x00000002;
constexpr DWORD PRINTER_CHANGE_DELETE_PRINTER = 0x00000004;
constexpr DWORD PRINTER_CHANGE_PRINTER = 0x000000FF;
constexpr WORD PRINTER_NOTIFY_TYPE = 0x00;
constexpr WORD PRINTER_NOTIFY_FIELD_PRINTER_NAME = 0x01;
constexpr WORD PRINTER_NOTIFY_FIELD_PORT_NAME = 0x03;
constexpr WORD PRINTER_NOTIFY_FIELD_DRIVER_NAME = 0x04;
constexpr DWORD PRINTER_NOTIFY_INFO_DISCARDED = 0x01;

struct PRINTER_NOTIFY_OPTIONS_TYPE {
    WORD Type;
    WORD Reserved0;
    DWORD Reserved1;
    DWORD Reserved2;
    DWORD Count;
    WORD* pFields;
};
struct PRINTER_NOTIFY_OPTIONS {
    DWORD Version;   // 2
    DWORD Flags;
    DWORD Count;
    PRINTER_NOTIFY_OPTIONS_TYPE* pTypes;
};
struct PRINTER_NOTIFY_INFO_DATA {
    WORD Type;
    WORD Field;
    DWORD Reserved;
    DWORD Id;
    union {
        DWORD adwData[2];
        struct {
            DWORD cbBuf;
            void* pBuf;
        } Data;
    } NotifyData;
};
static_assert(sizeof(PRINTER_NOTIFY_INFO_DATA) == 32);
struct PRINTER_NOTIFY_INFO {
    DWORD Version;
    DWORD Flags;
    DWORD Count;
    PRINTER_NOTIFY_INFO_DATA aData[1];
};

// On a server handle (OpenPrinterW with no name) only. The printer-type fields asked for
// (printer, port and driver name) come with each added or deleted queue.
HANDLE FindFirstPrinterChangeNotification(HANDLE printer, DWORD filter, DWORD options, void* notifyOptions);
// The changes since the last call (filtered), and with *info the fields of the queues they
// concern (freed with FreePrinterNotifyInfo; null when none were asked for).
BOOL FindNextPrinterChangeNotification(HANDLE change, DWORD* changes, void* options, void** info);
BOOL FindClosePrinterChangeNotification(HANDLE change);
BOOL FreePrinterNotifyInfo(PRINTER_NOTIFY_INFO* info);

namespace plat::spooler {
// Whether a printer handle is one of the local print server.
bool isServerHandle(HANDLE printer);
}   // namespace plat::spooler

#define EnumPrinters EnumPrintersW
#define OpenPrinter OpenPrinterW
#define AddPrinter AddPrinterW
#define GetPrinter GetPrinterW
#define SetPrinter SetPrinterW
#define DeviceCapabilities DeviceCapabilitiesW
#define SetPrinterDataEx SetPrinterDataExW
#define GetPrinterDataEx GetPrinterDataExW
#define SetPrinterData SetPrinterDataW
#define GetPrinterData GetPrinterDataW
#define AddPrinterDriver AddPrinterDriverW
#define GetPrinterDriver GetPrinterDriverW
#define StartDocPrinter StartDocPrinterW
#define SetJob SetJobW
#define EnumPorts EnumPortsW
#define XcvData XcvDataW

// The spooler runs monitors as itself: these succeed doing nothing (the token is a placeholder
// that only ImpersonatePrinterClient takes back).
HANDLE RevertToPrinterSelf();
BOOL ImpersonatePrinterClient(HANDLE token);
