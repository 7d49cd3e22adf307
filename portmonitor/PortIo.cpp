// The spooler's job operations on a port: the device behind the port's "SL" value, opened in one
// of three ways, and the Bluetooth job confirmation.
#include "portmonitor/PortMonitor.h"

#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/PortName.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/spooler/Winspool.h"
#include "portmonitor/Log.h"
#include "portmonitor/ProcessId.h"

#include <atomic>
#include <cstring>

namespace portmonitor {

namespace {

constexpr DWORD IOCTL_USBPRINT_VENDOR_SET_COMMAND = 0x220038;
constexpr DWORD IOCTL_USBPRINT_VENDOR_GET_COMMAND = 0x22003C;
constexpr DWORD IOCTL_VENDOR_SET_TIMEOUT = 0x222010;
// Vendor requests around a printer-class write: one before it, one to ask how many bytes were
// taken, and two that close a write that did not finish in time.
constexpr BYTE kRequestBeginWrite = 0x11;
constexpr BYTE kRequestBytesTaken = 0x12;
constexpr BYTE kRequestStopWrite = 0x20;
constexpr BYTE kRequestNothingTaken = 0x21;

constexpr DWORD kBluetoothWriteLimit = 0x10000;
constexpr DWORD kConfirmationMs = 150000;
constexpr DWORD kConfirmationPollMs = 10;
constexpr DWORD kBluetoothCloseMs = 1000;
constexpr DWORD kAnswerReadBytes = 1024;
constexpr DWORD kSlMaxChars = 259;
constexpr size_t kDeviceNameChars = 100;
// A device file's path, as SERIALCOMM names it.
constexpr DWORD kDeviceFileChars = 260;
// A vendor-class or Bluetooth write still pending this long past the write time-out is cancelled.
constexpr DWORD kPendingGraceMs = 5000;

// In milliseconds and shared by the ports, not kept per port: the latest QvPmSetPortTimeOuts on a
// USB port sets it for the rest. Atomic because writes read it without MonitorLock.
std::atomic<DWORD> g_writeTimeout{1000};

// A read ends 1 ms after the last byte, or after 50 ms in all; this is what lets readAnswer wait
// without a limit of its own. A write gets 1000 ms whatever its length.
const COMMTIMEOUTS kBluetoothTimeouts = {1, 0, 50, 0, 1000};

// An overlapped operation's event and record, cancelled and awaited before they go.
class PendingIo {
public:
    explicit PendingIo(HANDLE device) : m_device(device)
    {
        std::memset(&m_ov, 0, sizeof(m_ov));
        m_ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~PendingIo()
    {
        if (m_started) finish();
        if (m_ov.hEvent) CloseHandle(m_ov.hEvent);
    }
    PendingIo(const PendingIo&) = delete;
    PendingIo& operator=(const PendingIo&) = delete;

    bool ready() const { return m_ov.hEvent != nullptr; }
    // Handing out the record marks the operation as started, so call this only in the call that
    // starts the I/O. From then on the destructor cancels and waits unless complete() or finish()
    // has run, because the system may write to the record until the operation ends.
    OVERLAPPED* overlapped()
    {
        m_started = true;
        return &m_ov;
    }
    // Waits up to `ms` (INFINITE: without limit) for the end; false with ERROR_TIMEOUT when it
    // did not end in time (the operation is still pending).
    bool wait(DWORD ms, DWORD* bytes)
    {
        // A false result has two meanings: with ERROR_TIMEOUT from here the operation is still
        // running and needs finish(); a failure from complete() means it has ended.
        if (WaitForSingleObject(m_ov.hEvent, ms) != WAIT_OBJECT_0) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        return complete(bytes);
    }
    // The end, when it has come (no wait): the result of GetOverlappedResult.
    bool poll(DWORD* bytes) { return GetOverlappedResult(m_device, &m_ov, bytes, FALSE) != FALSE; }
    bool complete(DWORD* bytes)
    {
        // Cleared first: the waiting call below sees the operation to its end, whether it succeeds
        // or fails, so the destructor has nothing left to cancel.
        m_started = false;
        return GetOverlappedResult(m_device, &m_ov, bytes, TRUE) != FALSE;
    }
    // Cancels what is pending and awaits its end.
    void finish()
    {
        // Cancelling and waiting change the thread's last error; the caller still wants the one
        // that made it give up.
        const DWORD keep = GetLastError();
        CancelIoEx(m_device, &m_ov);
        DWORD ignored = 0;
        GetOverlappedResult(m_device, &m_ov, &ignored, TRUE);
        m_started = false;
        SetLastError(keep);
    }

private:
    HANDLE m_device;
    OVERLAPPED m_ov;
    bool m_started = false;
};

bool vendorRequest(HANDLE device, BYTE request)
{
    BYTE in[3] = {request, 0, 0};
    DWORD returned = 0;
    return DeviceIoControl(device, IOCTL_USBPRINT_VENDOR_SET_COMMAND, in, sizeof(in), nullptr, 0, &returned,
                           nullptr) != FALSE;
}

// Asks the printer how many bytes of the current write it took. On failure written is left as it
// was.
bool ReadBytesWritten(HANDLE device, LPDWORD written)
{
    BYTE in[3] = {kRequestBytesTaken, 0, 0};
    DWORD count = 0, returned = 0;
    if (!DeviceIoControl(device, IOCTL_USBPRINT_VENDOR_GET_COMMAND, in, sizeof(in), &count, sizeof(count),
                         &returned, nullptr))
        return false;
    *written = count;
    return true;
}

// Brackets the write with vendor requests and reports the printer's own count instead of
// WriteFile's. If 16384 bytes are sent and the time-out passes after the printer took 4096, the
// write is cancelled and stopped and 4096 is returned with TRUE, so the spooler goes on with the
// rest. If nothing was taken, TRUE with the 0 set by QvPmWritePort makes it repeat the whole
// block.
BOOL WritePrinterClassUsb(HANDLE device, LPBYTE data, DWORD bytes, LPDWORD written)
{
    const DWORD timeout = g_writeTimeout.load();
    if (!vendorRequest(device, kRequestBeginWrite)) {
        // Waiting out the time-out before failing keeps the spooler's next try from following at
        // once.
        Sleep(timeout);
        return FALSE;
    }
    PendingIo io(device);
    if (!io.ready()) return FALSE;
    const DWORD started = GetTickCount();
    DWORD done = 0;
    bool completed = WriteFile(device, data, bytes, &done, io.overlapped()) != FALSE;
    if (!completed && GetLastError() != ERROR_IO_PENDING) {
        Sleep(timeout);
        io.finish();
        return FALSE;
    }
    while (!completed) {
        if (io.poll(&done)) {
            completed = true;
            break;
        }
        const DWORD e = GetLastError();
        // A general failure ends the polling early. Other errors, such as the one for an operation
        // not yet complete, keep it going until the time-out.
        if (e == ERROR_GEN_FAILURE || GetTickCount() - started > timeout) break;
        Sleep(1);
    }
    if (completed) {
        // The poll has seen the end but left the operation marked as started; this clears the
        // mark, so the destructor does not cancel.
        io.complete(&done);
        return ReadBytesWritten(device, written) ? TRUE : FALSE;
    }
    // The write ran out of time or failed: stop it in the printer, then free its record.
    io.finish();
    DWORD taken = 0;
    if (!vendorRequest(device, kRequestStopWrite) || !ReadBytesWritten(device, &taken)) return FALSE;
    if (taken) {
        *written = taken;
        return TRUE;
    }
    return vendorRequest(device, kRequestNothingTaken) ? TRUE : FALSE;
}

BOOL writeVendorClass(HANDLE device, LPBYTE data, DWORD bytes, LPDWORD written)
{
    const DWORD timeout = g_writeTimeout.load();
    PendingIo io(device);
    if (!io.ready()) return FALSE;
    DWORD done = 0;
    if (WriteFile(device, data, bytes, &done, io.overlapped())) {
        io.complete(&done);
        *written = done;
        // A write that took nothing counts as success, so the spooler repeats it; the pause keeps
        // those repeats from becoming a busy loop.
        if (done == 0) Sleep(timeout);
        return TRUE;
    }
    DWORD e = GetLastError();
    // Not ready and busy are not failures of the job: TRUE with 0 bytes written asks the spooler
    // to send the same data again.
    if (e == ERROR_NOT_READY || e == ERROR_BUSY) {
        io.finish();
        Sleep(timeout);
        return TRUE;
    }
    if (e != ERROR_IO_PENDING) {
        io.finish();
        Sleep(timeout);
        return FALSE;
    }
    // The grace comes on top of the port's time-out, so with the initial 1000 ms a pending write
    // is given up after 6000 ms.
    if (!io.wait(timeout + kPendingGraceMs, &done)) {
        e = GetLastError();
        if (e == ERROR_TIMEOUT) {
            // The device neither took the bytes nor failed: it counts as busy, so the spooler
            // repeats the write.
            io.finish();
            *written = 0;
            Sleep(timeout);
            return TRUE;
        }
        if (e == ERROR_NOT_READY || e == ERROR_BUSY || e == ERROR_IO_PENDING) {
            *written = done;
            return TRUE;
        }
        Sleep(timeout);
        return FALSE;
    }
    *written = done;
    return TRUE;
}

// Sends at most 64 KB per call and reports that much, so the caller has to come back with the
// rest: 150000 bytes go out as 65536, 65536 and 18928. Unlike writeVendorClass, a write that runs
// out of time fails here instead of counting as busy.
BOOL writeBluetooth(HANDLE device, LPBYTE data, DWORD bytes, LPDWORD written)
{
    PendingIo io(device);
    if (!io.ready()) return FALSE;
    const DWORD chunk = bytes < kBluetoothWriteLimit ? bytes : kBluetoothWriteLimit;
    DWORD done = 0;
    if (WriteFile(device, data, chunk, &done, io.overlapped())) {
        io.complete(&done);
        *written = done;
        return TRUE;
    }
    DWORD e = GetLastError();
    if (e == ERROR_IO_PENDING) {
        if (io.wait(g_writeTimeout.load() + kPendingGraceMs, &done)) {
            *written = done;
            return TRUE;
        }
        e = GetLastError();
        if (e == ERROR_TIMEOUT) {
            io.finish();
            SetLastError(ERROR_TIMEOUT);
            return FALSE;
        }
        *written = done;
        return e == ERROR_SUCCESS || e == ERROR_IO_PENDING;
    }
    io.finish();
    SetLastError(e);
    return FALSE;
}

// One overlapped read, awaited: the bytes read (0 when it failed).
DWORD readAnswer(HANDLE device, BYTE* buffer, DWORD bytes)
{
    PendingIo io(device);
    if (!io.ready()) return 0;
    DWORD done = 0;
    if (ReadFile(device, buffer, bytes, &done, io.overlapped())) {
        io.complete(&done);
        return done;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
        io.finish();
        return 0;
    }
    // The port's own read time-outs end this wait when the printer is silent. The buffer belongs
    // to the caller and must stay in place until then.
    return io.wait(INFINITE, &done) ? done : 0;
}

// Sends the job's id to the Bluetooth printer and reads until the printer returns it or
// kConfirmationMs have passed. It needs the device still open and kind set, since the command goes
// out through QvPmWritePort; QvPmEndDocPort therefore calls it before CloseDevice.
bool SendReceiveProcessID(PortRecord* port)
{
    CLogFlusher flusher;
    LogPrint(5, u"-> QVPM::SendReceiveProcessID(%p)", port);
    if (!port) {
        LogPrint(5, u"Info,:0,,QVPM::SendReceiveProcessID incalid parameter.");
        LogPrint(5, u"<- QVPM::SendReceiveProcessID(%p)", nullptr);
        return false;
    }
    BYTE answer[kAnswerReadBytes];
    // Reads and discards what the printer sent before, so that it is not taken for the answer to
    // this command.
    readAnswer(port->device, answer, sizeof(answer));
    auto command = BuildProcessIdCommand(port->jobId);
    DWORD written = 0;
    bool confirmed = false;
    if (QvPmWritePort(reinterpret_cast<HANDLE>(port), command.data(), static_cast<DWORD>(command.size()),
                      &written)) {
        if (written == 0) return false;
        FlushFileBuffers(port->device);
        const DWORD deadline = GetTickCount() + kConfirmationMs;
        // One scanner lives across the reads and is given their bytes in turn, with the count
        // actually received.
        ProcessIdAnswer scan;
        for (;;) {
            std::memset(answer, 0, sizeof(answer));
            const DWORD got = readAnswer(port->device, answer, sizeof(answer));
            if (scan.scan(answer, got)) {
                LogPrint(5, u"Info,:0,,QVPM::SendReceiveProcessID PID has been returned.");
                confirmed = true;
                break;
            }
            Sleep(kConfirmationPollMs);
            // The signed difference works across a wrap of the tick count: starting at 0xFFFFFFF0
            // the deadline is 0x000249E0, and the difference stays negative until 150000 ms have
            // passed. A plain comparison would give up at once.
            if (static_cast<LONG>(GetTickCount() - deadline) >= 0) {
                LogPrint(5, u"Info,:0,,QVPM::SendReceiveProcessID the retry limit has been reached.");
                break;
            }
        }
    }
    LogPrint(5, u"<- QVPM::SendReceiveProcessID(%p)", port);
    return confirmed;
}

// Reads the registry directly, not through the spooler's callbacks, so it does not depend on
// g_init. A missing key or value, a type that is not text, or more than 259 characters gives
// nullopt.
std::optional<std::u16string> readSl(std::u16string_view portName)
{
    const std::u16string path = std::u16string(kMonitorKeyPath) + u"\\Ports\\" + std::u16string(portName);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char16_t value[kSlMaxChars + 1] = {};
    DWORD type = 0, size = sizeof(value);
    LSTATUS rc = RegQueryValueExW(key, u"SL", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    // The stored size may or may not include a terminator, so trailing nulls are cut off instead
    // of being assumed.
    std::u16string sl(value, size / sizeof(char16_t));
    while (!sl.empty() && sl.back() == u'\0') sl.pop_back();
    if (sl.size() > kSlMaxChars) return std::nullopt;
    return sl;
}

// Looks at exactly three characters, so suffix must have that length, as a backslash and two
// letters do. The comparison is case-sensitive.
bool endsWithSuffix(const std::u16string& sl, std::u16string_view suffix)
{
    return sl.size() >= 3 && std::u16string_view(sl).substr(sl.size() - 3) == suffix;
}

// Opens with share mode 0, so a second open fails while the port holds the device. The error is
// put back after logging because the callers' explanations read it through GetLastError.
HANDLE openDevice(const std::u16string& path, DWORD flags)
{
    HANDLE h =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        LogPrint(5, u"Info,:0,,QVPM::QvPmStartDocPort CreateFile failed(%d).", static_cast<int>(error));
        SetLastError(error);
    }
    return h;
}

// Why the port has no device for the job, as the thread's failure reason: the spooler names it
// beside StartDocPort's failure, so that a person sees what to set up.
void explainNoSl(const PortRecord* port)
{
    plat::traceFailure("the port %s has no \"SL\" value naming its device (below HKLM\\%s\\Ports\\%s)",
                       plat::toUtf8(port->name).c_str(), plat::toUtf8(kMonitorKeyPath).c_str(),
                       plat::toUtf8(port->name).c_str());
}

// Whether HKLM\HARDWARE\DEVICEMAP\SERIALCOMM has a value that maps a device file to the COM port.
bool serialPortIsMapped(std::u16string_view dos)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    bool mapped = false;
    for (DWORD i = 0; !mapped; ++i) {
        char16_t name[kDeviceFileChars];
        char16_t data[kDeviceNameChars] = {};
        // Declared inside the loop because the call overwrites the sizes with what it returned.
        // The data size leaves out one character of the zeroed buffer, so the text stays
        // terminated.
        DWORD nameSize = kDeviceFileChars, type = 0, size = sizeof data - sizeof *data;
        const LSTATUS rc = RegEnumValueW(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<LPBYTE>(data), &size);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS || type != REG_SZ) continue;   // too long for a COM port's name, or no text
        std::u16string_view text(data, size / sizeof *data);
        while (!text.empty() && text.back() == u'\0') text.remove_suffix(1);
        mapped = plat::equalsNoCase(text, dos);
    }
    RegCloseKey(key);
    return mapped;
}

void explainUnopenedSerial(const PortRecord* port, const std::u16string& sl, const std::u16string& device)
{
    // Taken before anything else can change it, so this function has to be called right after the
    // failed open.
    const DWORD error = GetLastError();
    const std::u16string dos(plat::dosDeviceName(device));
    const std::string path = plat::dev::serialPortPath(device);
    if (!path.empty() && serialPortIsMapped(dos)) {
        // Mapped as it should be: the device file itself is what failed.
        const bool gone = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        plat::traceFailure("the port %s writes to %s (its SL \"%s\"), which HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM "
                           "maps to %s; %s (error %u)",
                           plat::toUtf8(port->name).c_str(), plat::toUtf8(dos).c_str(), plat::toUtf8(sl).c_str(),
                           path.c_str(),
                           gone ? "that device file is not there: the serial device, or the program whose "
                                  "terminal it was, is gone"
                                : "that device file did not open",
                           static_cast<unsigned>(error));
        return;
    }
    plat::traceFailure("the port %s writes to %s (its SL \"%s\"), which stands for %s; that did not open "
                       "(error %u). Map %s to the serial device in HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM "
                       "(a value named by the device file, its data \"%s\")",
                       plat::toUtf8(port->name).c_str(), plat::toUtf8(dos).c_str(), plat::toUtf8(sl).c_str(),
                       path.empty() ? "no device file" : path.c_str(), static_cast<unsigned>(error),
                       plat::toUtf8(dos).c_str(), plat::toUtf8(dos).c_str());
}

// Reports the last error as well, so it belongs directly after openDevice.
void explainUnopenedUsb(const PortRecord* port, const std::u16string& sl)
{
    plat::traceFailure("the port %s writes to the device %s its SL names; that did not open (error %u)",
                       plat::toUtf8(port->name).c_str(), plat::toUtf8(sl).c_str(),
                       static_cast<unsigned>(GetLastError()));
}

// Opens the device path held in SL. Without an SL the port's device is left alone, and
// QvPmStartDocPort sees from hasDevice that there is none.
void openUsb(PortRecord* port)
{
    auto sl = readSl(port->name);
    if (!sl) {
        explainNoSl(port);
        return;
    }
    // The end of the path selects how later writes are done: a path ending in "\KD" goes to
    // writeVendorClass, one without either suffix to WritePrinterClassUsb.
    port->kind = endsWithSuffix(*sl, u"\\QV") || endsWithSuffix(*sl, u"\\KD") ? PortKind::VendorClassUsb
                                                                              : PortKind::PrinterClassUsb;
    // Overlapped mode is needed by PendingIo, on which the write functions rely to time out and
    // cancel.
    port->device = openDevice(*sl, FILE_FLAG_OVERLAPPED);
    if (port->device == INVALID_HANDLE_VALUE) explainUnopenedUsb(port, *sl);
}

void openBluetooth(PortRecord* port)
{
    auto sl = readSl(port->name);
    if (!sl) {
        explainNoSl(port);
        return;
    }
    port->kind = PortKind::Bluetooth;
    // Turns the SL into a device name and drops the last colon with what follows it: "COM5:"
    // becomes "\\.\COM5".
    std::u16string name = u"\\\\.\\" + *sl;
    if (auto colon = name.rfind(u':'); colon != std::u16string::npos) name.resize(colon);
    if (name.size() >= kDeviceNameChars) {
        LogPrint(5, u"Info,:0,,QVPM::QvPmStartDocPort CreateFile failed(%d).",
                 static_cast<int>(ERROR_INVALID_NAME));
        return;
    }
    port->device = openDevice(name, FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OVERLAPPED);
    if (port->device == INVALID_HANDLE_VALUE) {
        explainUnopenedSerial(port, *sl, name);
        return;
    }
    COMMTIMEOUTS t = kBluetoothTimeouts;
    // A failure is logged and the job goes on with the time-outs the device already had.
    if (!SetCommTimeouts(port->device, &t))
        LogPrint(5, u"Info,:0,,QVPM::SetPortTimeOuts failed(%d).", static_cast<int>(GetLastError()));
}

// Null and INVALID_HANDLE_VALUE both mean no device; CloseDevice leaves the latter, so closing
// twice does no harm.
bool hasDevice(const PortRecord* port)
{
    return port->device != nullptr && port->device != INVALID_HANDLE_VALUE;
}

}   // namespace

void CloseDevice(PortRecord* port)
{
    if (!hasDevice(port)) return;
    // Whatever is still pending on the device is cancelled and awaited with the handle.
    CancelIoEx(port->device, nullptr);
    CloseHandle(port->device);
    port->device = INVALID_HANDLE_VALUE;
}

// The handle given to the spooler is the record itself. Opening counts a user and does not touch
// the device, which QvPmStartDocPort opens for each job.
BOOL QvPmOpenPort(HANDLE monitor, LPWSTR name, PHANDLE port)
{
    if (!name || !port || !monitor) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* m = reinterpret_cast<MonitorRecord*>(monitor);
    // Finding the record and counting the open happen under one lock, so RemovePortRecord cannot
    // free it in between; once counted, it is moved to the released list instead.
    MonitorLock lock;
    PortRecord* p = FindPortRecord(m->ports, name);
    if (!p) return FALSE;
    ++p->opens;
    *port = reinterpret_cast<HANDLE>(p);
    return TRUE;
}

// Closes a device that a job left open, then gives up one use. At the last close a record that was
// deleted meanwhile is taken off the released list and freed, so the handle must not be used after
// that.
BOOL QvPmClosePort(HANDLE handle)
{
    auto* port = reinterpret_cast<PortRecord*>(handle);
    if (!port) return TRUE;
    CloseDevice(port);
    MonitorLock lock;
    if (port->opens) --port->opens;
    if (port->deleted && port->opens == 0) {
        MonitorRecord* m = port->owner;
        for (PortRecord** link = &m->released; *link; link = &(*link)->next)
            if (*link == port) {
                *link = port->next;
                break;
            }
        FreePortRecord(port);
    }
    return TRUE;
}

// Opens the printer and then the device for one job. Both stay open until QvPmEndDocPort, which
// needs the printer handle and job id to report the job as sent. A failure undoes everything, so
// the port can be started again.
BOOL QvPmStartDocPort(HANDLE handle, LPWSTR printerName, DWORD jobId, DWORD, LPBYTE)
{
    CLogFlusher flusher;
    auto* port = reinterpret_cast<PortRecord*>(handle);
    if (!port) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A second start before the end of the document succeeds without opening anything again, which
    // would lose the handles already held.
    if (port->state & kDocumentStarted) return TRUE;
    {
        MonitorLock lock;
        port->state |= kDocumentStarted;
    }
    port->printer = nullptr;
    bool ok = printerName != nullptr;
    if (ok) {
        port->printerName = printerName;
        ok = OpenPrinterW(port->printerName.data(), &port->printer, nullptr) != FALSE;
    }
    if (ok) {
        port->jobId = jobId;
        if (IsUsbPortName(port->name))
            openUsb(port);
        else if (IsBluetoothPortName(port->name))
            openBluetooth(port);
        // The open functions return nothing, so the device handle tells whether they succeeded. A
        // name with neither prefix opens nothing and fails here as well.
        ok = hasDevice(port);
    }
    if (ok) return TRUE;
    {
        MonitorLock lock;
        port->state &= ~static_cast<DWORD>(kDocumentStarted);
    }
    if (port->printer) ClosePrinter(port->printer);
    port->printer = nullptr;
    port->printerName.clear();
    return FALSE;
}

// Sends the data by the kind that openUsb or openBluetooth chose, so it works only between
// QvPmStartDocPort and QvPmEndDocPort. It may take fewer bytes than offered, or none, and still
// return TRUE; the caller continues from the count in written.
BOOL QvPmWritePort(HANDLE handle, LPBYTE buffer, DWORD bytes, LPDWORD written)
{
    CLogFlusher flusher;
    auto* port = reinterpret_cast<PortRecord*>(handle);
    if (!written || !port || port->kind == PortKind::None) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *written = 0;
    if (!hasDevice(port)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!buffer) return FALSE;
    switch (port->kind) {
    case PortKind::PrinterClassUsb: return WritePrinterClassUsb(port->device, buffer, bytes, written);
    case PortKind::VendorClassUsb: return writeVendorClass(port->device, buffer, bytes, written);
    case PortKind::Bluetooth: return writeBluetooth(port->device, buffer, bytes, written);
    default: return FALSE;
    }
}

// Offers no data from the printer: it reports 0 bytes as a success and leaves the device alone.
BOOL QvPmReadPort(HANDLE, LPBYTE, DWORD, LPDWORD read)
{
    if (!read) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *read = 0;
    return TRUE;
}

// Ends the job in a fixed order: flush, ask a Bluetooth printer for its confirmation while the
// device is open, close the device, then tell the spooler that the job was sent. It returns TRUE
// in each case, and without a started document it does nothing.
BOOL QvPmEndDocPort(HANDLE handle)
{
    auto* port = reinterpret_cast<PortRecord*>(handle);
    if (!port || !(port->state & kDocumentStarted)) return TRUE;
    if (hasDevice(port)) {
        FlushFileBuffers(port->device);
        // The result is not used: the job ends the same way without a confirmation, though a
        // silent printer can hold this call for about 150 seconds.
        if (port->kind == PortKind::Bluetooth) SendReceiveProcessID(port);
        CloseDevice(port);
        if (port->kind == PortKind::Bluetooth) Sleep(kBluetoothCloseMs);
    }
    if (port->printer) {
        // Tells the spooler that the port has finished with the job; it needs the printer handle,
        // which is therefore closed afterwards.
        SetJobW(port->printer, port->jobId, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER);
        ClosePrinter(port->printer);
        port->printer = nullptr;
    }
    port->printerName.clear();
    // Cleared last, so that until the handles are gone a new start is still taken for the running
    // document.
    port->state &= ~static_cast<DWORD>(kDocumentStarted);
    return TRUE;
}

// Accepts time-outs while a device is open, that is, during a job. A USB port takes the constant
// part of the write time-out; a Bluetooth port accepts the call but keeps kBluetoothTimeouts.
BOOL QvPmSetPortTimeOuts(HANDLE handle, LPCOMMTIMEOUTS timeouts, DWORD reserved)
{
    CLogFlusher flusher;
    auto* port = reinterpret_cast<PortRecord*>(handle);
    if (reserved != 0 || !port || !hasDevice(port)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!timeouts) return FALSE;
    if (port->kind == PortKind::PrinterClassUsb || port->kind == PortKind::VendorClassUsb)
        g_writeTimeout.store(timeouts->WriteTotalTimeoutConstant);
    if (port->kind == PortKind::VendorClassUsb) {
        BYTE in[32] = {};
        const DWORD value = timeouts->WriteTotalTimeoutConstant;
        // The device takes the time-out in bytes 12 to 15 of a 32-byte block whose other bytes
        // stay zero. If it refuses, that is logged and the call still succeeds, with
        // g_writeTimeout already changed.
        std::memcpy(in + 12, &value, sizeof(value));
        DWORD returned = 0;
        if (!DeviceIoControl(port->device, IOCTL_VENDOR_SET_TIMEOUT, in, sizeof(in), nullptr, 0, &returned,
                             nullptr))
            LogPrint(5, u"Info,:0,,QVPM::SetPortTimeOuts failed(%d).", static_cast<int>(GetLastError()));
    }
    return TRUE;
}

}   // namespace portmonitor
