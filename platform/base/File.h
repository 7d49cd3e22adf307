// Devices opened by path: CreateFileW, reads and writes (overlapped or not), I/O controls, flush
// and serial time-outs. A path is served by the driver a test installed for it
// (plat::dev::ScopedDevice); other /dev/ paths are character devices (terminals and
// pseudo-terminals raw), timed by COMMTIMEOUTS. A USB printer (/dev/usb/lpN) takes the printer
// class's vendor requests 0x220038/0x22003C through usbfs (root only, else ERROR_ACCESS_DENIED);
// other devices answer no I/O control. "\\.\COMn" opens what HKLM HARDWARE\DEVICEMAP\SERIALCOMM
// maps to "COMn" (the value's name is the device path), else /dev/ttyS(n-1).
//
// An overlapped operation runs on a worker of the handle; its OVERLAPPED is the operation's
// record until GetOverlappedResult reports it ended. CancelIoEx returns once the cancelled
// operations ended; CloseHandle cancels and awaits what is still pending. Every time-out runs on
// the platform clock.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct SECURITY_ATTRIBUTES;

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;

struct OVERLAPPED {
    ULONG_PTR Internal;       // the operation's status while it runs and when it ended
    ULONG_PTR InternalHigh;   // bytes transferred
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;   // set when the operation ends (reset when it starts)
};
using LPOVERLAPPED = OVERLAPPED*;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000u;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_OPERATION_ABORTED = 995;
constexpr DWORD ERROR_IO_INCOMPLETE = 996;
constexpr DWORD ERROR_IO_PENDING = 997;
constexpr DWORD ERROR_NOT_FOUND = 1168;

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped);
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait);
// overlapped null: every operation of the handle.
BOOL CancelIoEx(HANDLE file, LPOVERLAPPED overlapped);
BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inBytes, LPVOID out, DWORD outBytes,
                     LPDWORD returned, LPOVERLAPPED overlapped);
BOOL FlushFileBuffers(HANDLE file);
BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
// "COMn" and "LPTn": the device's target ("\Device\Serial<n-1>", "\Device\Parallel<n-1>") when
// the path the name stands for (COMn as CreateFileW opens it, LPTn /dev/lp(n-1)) reaches a real
// device: one a test serves, or a character device (a legacy serial line only when the kernel
// found its hardware). ERROR_FILE_NOT_FOUND otherwise, so such a name counts as virtual.
DWORD QueryDosDeviceW(LPCWSTR name, LPWSTR target, DWORD chars);
#define CreateFile CreateFileW
#define QueryDosDevice QueryDosDeviceW

namespace plat::dev {

// What a running operation can ask: whether it was cancelled, and a wait on the platform clock
// that ends early when it is.
class Cancel {
public:
    virtual ~Cancel() = default;
    virtual bool cancelled() const = 0;
    // false when cancelled before `ms` passed.
    virtual bool sleep(DWORD ms) const = 0;
};

// One open device. Calls of one handle may come from several workers at once.
class Device {
public:
    virtual ~Device() = default;
    // What the device reports before an operation starts (ERROR_BUSY, ERROR_NOT_READY): a read or
    // write then fails at once with it instead of going pending.
    virtual DWORD ready() { return ERROR_SUCCESS; }
    // ERROR_SUCCESS or the failure; *done bytes moved either way.
    virtual DWORD write(const BYTE* data, DWORD bytes, DWORD* done, const Cancel& cancel) = 0;
    virtual DWORD read(BYTE* data, DWORD bytes, DWORD* done, const Cancel& cancel) = 0;
    virtual DWORD control(DWORD code, const BYTE* in, DWORD inBytes, BYTE* out, DWORD outBytes,
                          DWORD* returned)
    {
        (void)code, (void)in, (void)inBytes, (void)out, (void)outBytes, (void)returned;
        return ERROR_INVALID_FUNCTION;
    }
    virtual DWORD flush() { return ERROR_SUCCESS; }
    virtual DWORD setTimeouts(const COMMTIMEOUTS& timeouts)
    {
        (void)timeouts;
        return ERROR_INVALID_FUNCTION;
    }
};

class Driver {
public:
    virtual ~Driver() = default;
    // The device, or nullptr with *error set.
    virtual std::unique_ptr<Device> open(const std::string& path, DWORD* error) = 0;
};

// Finds the device path of "COMn" (n from 1). platform/registry installs the one that reads
// HKLM HARDWARE\DEVICEMAP\SERIALCOMM when it is linked; without one, COMn is /dev/ttyS(n-1).
using SerialPortMap = std::string (*)(unsigned number);
void setSerialPortMap(SerialPortMap map);
// The device path "\\.\COMn", "COMn" or "COMn:" stands for; empty for other names.
std::string serialPortPath(std::u16string_view name);

// Serves `path` (exactly as CreateFileW is given it, in UTF-8) by `driver` while the object
// lives; the caller keeps the driver alive.
class ScopedDevice {
public:
    ScopedDevice(std::string path, Driver& driver);
    ~ScopedDevice();
    ScopedDevice(const ScopedDevice&) = delete;
    ScopedDevice& operator=(const ScopedDevice&) = delete;

private:
    std::string m_path;
};

}   // namespace plat::dev
