// USB devices of the machine: device information sets of an interface class, their interface
// paths, and arrival and removal notices to a window (WM_DEVICECHANGE).
//
// The devices are the simulated ones of the machine root: one record a device in
// <root>/private/devices/ (plat::devices::plugSimulated writes it, unplugSimulated removes it),
// seen by every process of the root. A record appearing is an arrival, one going a removal.
// CreateFileW of a record's interface path reaches the device file the record names (the
// printer's pseudo-terminal); the I/O controls are answered from the record (below).
#pragma once

#include "platform/base/Types.h"
#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"
#include "platform/window/Messages.h"

#include <string>
#include <vector>

using HDEVINFO = void*;
using HDEVNOTIFY = void*;

struct SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

struct SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    ULONG_PTR Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;

// cbSize is the size of the fixed part (8); the path runs on past the declared array.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_W {
    DWORD cbSize;
    WCHAR DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_W = SP_DEVICE_INTERFACE_DETAIL_DATA_W*;

struct DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
};

struct DEV_BROADCAST_DEVICEINTERFACE_W {
    DWORD dbcc_size;
    DWORD dbcc_devicetype;
    DWORD dbcc_reserved;
    GUID dbcc_classguid;
    WCHAR dbcc_name[1];
};

constexpr DWORD DIGCF_PRESENT = 0x02;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;
constexpr DWORD SPINT_ACTIVE = 0x01;
constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0;
constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 5;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;

// What the co-installer asks of a device element.
constexpr DWORD SPDRP_HARDWAREID = 0x01;
constexpr DWORD SPDRP_COMPATIBLEIDS = 0x02;
constexpr DWORD DICS_FLAG_GLOBAL = 0x01;
constexpr DWORD DIREG_DEV = 0x01;
constexpr DWORD ERROR_NO_DRIVER_SELECTED = 0xE0000203;
constexpr DWORD ERROR_NO_SUCH_DEVINST = 0xE000020B;
constexpr DWORD ERROR_INVALID_REG_PROPERTY = 0xE0000209;

using DI_FUNCTION = UINT;
constexpr DI_FUNCTION DIF_INSTALLDEVICE = 0x02;
constexpr DI_FUNCTION DIF_NEWDEVICEWIZARD_FINISHINSTALL = 0x1E;
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_DI_POSTPROCESSING_REQUIRED = 0xE0000226;

struct COINSTALLER_CONTEXT_DATA {
    BOOL PostProcessing;
    DWORD InstallResult;
    void* PrivateData;
};
using PCOINSTALLER_CONTEXT_DATA = COINSTALLER_CONTEXT_DATA*;

struct SP_DRVINFO_DATA_W {
    DWORD cbSize;
    DWORD DriverType;
    ULONG_PTR Reserved;
    WCHAR Description[256];
    WCHAR MfgName[256];
    WCHAR ProviderName[256];
    std::uint64_t DriverDate;
    std::uint64_t DriverVersion;
};
using PSP_DRVINFO_DATA_W = SP_DRVINFO_DATA_W*;

constexpr DWORD IOCTL_USBPRINT_GET_1284_ID = 0x220034;
constexpr DWORD IOCTL_USBPRINT_VENDOR_SET_COMMAND = 0x220038;
constexpr DWORD IOCTL_USBPRINT_VENDOR_GET_COMMAND = 0x22003C;

// The USB printing class.
constexpr GUID GUID_DEVINTERFACE_USBPRINT = plat::com::guid("{28D78FAD-5A12-11D1-AE5B-0000F803A8C2}");

// Only DIGCF_DEVICEINTERFACE sets of one class (classGuid not null) are made; the set holds the
// devices present now. INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER otherwise.
HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND parent, DWORD flags);
// ERROR_NO_MORE_ITEMS past the last interface.
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA device, const GUID* classGuid, DWORD index,
                                 PSP_DEVICE_INTERFACE_DATA data);
// With a null or short buffer: FALSE, ERROR_INSUFFICIENT_BUFFER and *required the bytes needed.
BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA data,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailBytes,
                                      DWORD* required, PSP_DEVINFO_DATA device);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);
// The set's device elements by index (ERROR_NO_MORE_ITEMS past the last).
BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, PSP_DEVINFO_DATA device);
// SPDRP_HARDWAREID / SPDRP_COMPATIBLEIDS as REG_MULTI_SZ; a null or short buffer: FALSE,
// ERROR_INSUFFICIENT_BUFFER and *required the bytes. A device without such ids: ERROR_INVALID_DATA.
BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property, DWORD* regType,
                                       BYTE* buffer, DWORD bufBytes, DWORD* required);
// The driver chosen for the device (its Description); ERROR_NO_DRIVER_SELECTED when none is.
BOOL SetupDiGetSelectedDriverW(HDEVINFO set, PSP_DEVINFO_DATA device, PSP_DRVINFO_DATA_W driver);
// The device's hardware key (DICS_FLAG_GLOBAL, DIREG_DEV), made when missing:
// HKLM SYSTEM\CurrentControlSet\Enum\<instance id>\Device Parameters. INVALID_HANDLE_VALUE on failure.
HKEY SetupDiOpenDevRegKey(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD scope, DWORD hwProfile, DWORD keyType,
                          REGSAM access);

// The recipient is a window. filter: a DEV_BROADCAST_DEVICEINTERFACE_W of one class; flags DEVICE_NOTIFY_WINDOW_HANDLE. From
// then on the window is sent WM_DEVICECHANGE DBT_DEVICEARRIVAL / DBT_DEVICEREMOVECOMPLETE with a
// DEV_BROADCAST_DEVICEINTERFACE_W (valid during the call) for each device of the class that comes
// or goes. Null with the error when the window or filter is wrong.
HDEVNOTIFY RegisterDeviceNotificationW(HWND window, LPVOID filter, DWORD flags);
// Once it returns, no more notices are sent for the registration.
BOOL UnregisterDeviceNotification(HDEVNOTIFY notification);
#define SetupDiGetClassDevs SetupDiGetClassDevsW
#define SetupDiGetDeviceInterfaceDetail SetupDiGetDeviceInterfaceDetailW
#define RegisterDeviceNotification RegisterDeviceNotificationW
#define SetupDiGetDeviceRegistryProperty SetupDiGetDeviceRegistryPropertyW
#define SetupDiGetSelectedDriver SetupDiGetSelectedDriverW

namespace plat::devices {

// A simulated USB device.
struct SimulatedDevice {
    std::string vendorId;    // four hex digits
    std::string productId;   // four hex digits
    std::string serial;      // letters and digits
    GUID interfaceClass{};
    std::string dataPath;         // the device file that takes and gives the data
    std::string deviceId;         // IEEE 1284 id, the answer to IOCTL_USBPRINT_GET_1284_ID
    std::string descriptor;       // the answer to 0x222040 (the device descriptor)
    std::string strings;          // the answer to 0x222048 (string descriptors)
    std::string portDescription;  // written to the device's "Port Description" at its arrival
};

// "\\?\USB#VID_vvvv&PID_pppp#serial#{class}" (class with lower-case digits).
std::u16string interfacePath(const SimulatedDevice& device);
// Where the device's "Port Description" lives below HKLM.
std::u16string deviceParametersKey(std::u16string_view interfacePath);

// Writes the device's record (atomically) and its port description; false when the ids are
// malformed or the record cannot be written. A device already plugged is written anew.
bool plugSimulated(const SimulatedDevice& device);
// Removes the record: the device goes. False when it was not plugged.
bool unplugSimulated(const SimulatedDevice& device);
// Removes the record without its removal notice to the windows of this process (a notice lost
// on its way): test support for a device that went unnoticed. False when it was not plugged.
bool unplugSimulatedUnnoticed(const SimulatedDevice& device);
// The simulated devices plugged now, in the order of their records' names.
std::vector<SimulatedDevice> simulatedDevices();

// A device as the installation hands it to a co-installer (a test makes one with makeDeviceInfoSet).
struct InstallDevice {
    std::vector<std::u16string> hardwareIds;
    std::vector<std::u16string> compatibleIds;
    std::u16string selectedDriver;   // empty: no driver selected
    std::u16string instanceId;       // names the hardware key below SYSTEM\CurrentControlSet\Enum
};
// A device information set of the one device; *element is its element. Freed with
// SetupDiDestroyDeviceInfoList.
HDEVINFO makeDeviceInfoSet(const InstallDevice& device, SP_DEVINFO_DATA* element);
// The hardware key path of an instance id (below HKLM).
std::u16string hardwareKey(std::u16string_view instanceId);
// What a simulated device looks like to an installation: hardware ids "USBPRINT\" + the 1284
// id's MFG and MDL without blanks (printing class) and "USB\VID_vvvv&PID_pppp"; compatible id
// "USB\Class_07" (printing class) or "USB\Class_ff"; instance "USB\VID_vvvv&PID_pppp\serial".
InstallDevice installDeviceOf(const SimulatedDevice& device);

// A standard USB string descriptor (length, type 3, UTF-16LE text).
std::string stringDescriptor(std::u16string_view text);

}   // namespace plat::devices
