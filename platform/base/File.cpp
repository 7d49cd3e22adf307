/*
 * Opens devices by path and carries out blocking and overlapped I/O on them. CreateFileW picks an
 * installed driver or opens a character device, and wraps the resulting Device in a FileObject,
 * which is the handle. Reads and writes first ask the device whether it is ready, then pass a
 * closure to FileObject::run, which calls it directly or starts a worker thread for an OVERLAPPED.
 * Each worker shares an Operation record with result and cancel. A handle's list lock may be held
 * while a record's lock is taken, not the other way round.
 */
#include "platform/base/File.h"
#include "platform/base/InterfaceDriver.h"

#include "platform/base/Clock.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Path.h"
#include "platform/base/PortName.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <list>
#include <optional>
#include <map>
#include <mutex>
#include <thread>

namespace plat::dev {

namespace {

// Guards g_devices, which is changed by ScopedDevice objects and read whenever a path is looked
// up.
std::mutex g_devicesLock;
// Keyed by the exact UTF-8 path. The pointers do not own their drivers, so a driver must outlive
// its entry and any open call in progress.
std::map<std::string, Driver*> g_devices;
// Null means that no map is installed; serialPortPath then goes straight to the default device
// path.
std::atomic<SerialPortMap> g_serialMap{nullptr};
std::atomic<Driver*> g_interfaceDriver{nullptr};
// The system's DOS device names carry at most three digits: "COM1" to "COM999".
constexpr PortNumberLimit kDosPortLimit{3, 999};

// The slice a device waits in the kernel before it looks at the clock and at cancellation again.
constexpr int kPollSliceMs = 5;

// Handed to work that runs on the caller's own thread, where there is no Operation record through
// which it could be cancelled. Its sleep therefore always lasts the full time and reports true.
class NeverCancelled final : public Cancel {
public:
    bool cancelled() const override { return false; }
    bool sleep(DWORD ms) const override
    {
        Sleep(ms);
        return true;
    }
};

constexpr DWORD kUsbPrintVendorSet = 0x220038;
constexpr DWORD kUsbPrintVendorGet = 0x22003C;
// The kernel applies this limit inside the control transfer, in real time; neither the platform
// clock nor a Cancel shortens it.
constexpr unsigned kUsbControlTimeoutMs = 5000;

// Attribute files in sysfs end in a newline, so the text is trimmed before it is used as a number.
std::optional<std::string> readSysText(const std::string& path)
{
    auto text = readFile(path);
    if (!text) return std::nullopt;
    return trim(*text);
}

// A vendor request to the interface of a USB printer (/dev/usb/lpN) through usbfs, as the
// printer-class driver's vendor I/O controls do: request code in the first input byte.
DWORD usbVendorRequest(const std::string& lpName, bool toHost, BYTE request, BYTE* data, DWORD bytes,
                       DWORD* returned)
{
    // Tested before any lookup, so a caller without root gets ERROR_ACCESS_DENIED even when the
    // printer does not exist.
    if (::geteuid() != 0) return ERROR_ACCESS_DENIED;
    char real[PATH_MAX];
    const std::string link = "/sys/class/usbmisc/" + lpName + "/device";
    // The sysfs entry is a symbolic link. Resolving it gives the real directory of the USB
    // interface, whose parent directory is the USB device; cutting the unresolved path at its last
    // slash would not lead there.
    if (!::realpath(link.c_str(), real)) return ERROR_FILE_NOT_FOUND;
    const std::string interfaceDir = real;
    const std::string deviceDir = interfaceDir.substr(0, interfaceDir.rfind('/'));
    auto iface = readSysText(interfaceDir + "/bInterfaceNumber");
    auto bus = readSysText(deviceDir + "/busnum");
    auto dev = readSysText(deviceDir + "/devnum");
    if (!iface || !bus || !dev) return ERROR_FILE_NOT_FOUND;
    // The usbfs node has three-digit, zero-padded parts: busnum 1 and devnum 7 give
    // /dev/bus/usb/001/007.
    const std::string node =
        format("/dev/bus/usb/%03d/%03d", std::atoi(bus->c_str()), std::atoi(dev->c_str()));
    int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return win32ErrorFromErrno(errno);
    usbdevfs_ctrltransfer t{};
    // The direction bit is added to the vendor type and interface recipient: 0x80 | 0x40 | 0x01 =
    // 0xC1 when reading from the printer, 0x41 when sending to it.
    t.bRequestType = static_cast<__u8>((toHost ? 0x80 : 0x00) | 0x40 | 0x01);   // vendor, interface
    t.bRequest = request;
    t.wValue = 0;
    // An interface request carries the interface number in wIndex. sysfs prints bInterfaceNumber
    // in hexadecimal, hence base 16, while the bus and device numbers above are decimal.
    t.wIndex = static_cast<__u16>(std::strtoul(iface->c_str(), nullptr, 16));
    t.wLength = static_cast<__u16>(bytes);
    t.timeout = kUsbControlTimeoutMs;
    t.data = data;
    const int n = ::ioctl(fd, USBDEVFS_CONTROL, &t);
    // Saved before close, which may overwrite errno.
    const int e = errno;
    ::close(fd);
    // On success the ioctl returns the number of bytes in the data stage, which becomes the count
    // reported to the caller; on failure *returned is left as it was.
    if (n < 0) return win32ErrorFromErrno(e);
    *returned = static_cast<DWORD>(n);
    return ERROR_SUCCESS;
}

// A character device (terminal, pseudo-terminal, USB printer), timed by COMMTIMEOUTS.
class TtyDevice final : public Device {
public:
    // usbLp: "lpN" for a USB printer, whose vendor I/O controls go through usbfs.
    TtyDevice(int fd, std::string usbLp) : m_fd(fd), m_usbLp(std::move(usbLp)) {}
    ~TtyDevice() override { ::close(m_fd); }

    // Writes in a loop of short polls, so that cancellation and the deadline are looked at between
    // slices. *done grows with each partial write and stays correct on every return, including an
    // abort or an error in the middle.
    DWORD write(const BYTE* data, DWORD bytes, DWORD* done, const Cancel& cancel) override
    {
        *done = 0;
        // A copy taken once: a setTimeouts call during the operation changes only later
        // operations.
        const COMMTIMEOUTS t = timeouts();
        const DWORD totalMs = t.WriteTotalTimeoutConstant + t.WriteTotalTimeoutMultiplier * bytes;
        // A total of 0 means no time-out, not an immediate one. With a constant of 100 and a
        // multiplier of 2, writing 50 bytes gets 100 + 2 * 50 = 200 ms.
        const std::uint64_t deadline = totalMs ? clock().nowMs() + totalMs : kNever;
        while (*done < bytes) {
            if (cancel.cancelled()) return ERROR_OPERATION_ABORTED;
            if (clock().nowMs() >= deadline) return ERROR_SUCCESS;   // a serial time-out ends the write short
            pollfd p{m_fd, POLLOUT, 0};
            int r = ::poll(&p, 1, kPollSliceMs);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return win32ErrorFromErrno(errno);
            // An empty slice only leads back to the checks at the top of the loop.
            if (r == 0) continue;
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return ERROR_GEN_FAILURE;
            ssize_t n = ::write(m_fd, data + *done, bytes - *done);
            // The descriptor is non-blocking, so a write can still find no room after poll
            // reported some; the loop then polls again.
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n < 0) return win32ErrorFromErrno(errno);
            *done += static_cast<DWORD>(n);
        }
        return ERROR_SUCCESS;
    }

    // Ends when the buffer is full, the total time is over, or the gap after the last byte grew
    // too long. A time-out is a success with fewer bytes, possibly 0. With all time-outs 0 it
    // waits until every byte has come or it is cancelled.
    DWORD read(BYTE* data, DWORD bytes, DWORD* done, const Cancel& cancel) override
    {
        *done = 0;
        const COMMTIMEOUTS t = timeouts();
        const DWORD totalMs = t.ReadTotalTimeoutConstant + t.ReadTotalTimeoutMultiplier * bytes;
        // MAXDWORD interval with no totals: return at once with what is there.
        const bool immediate = t.ReadIntervalTimeout == 0xFFFFFFFFu && totalMs == 0;
        const std::uint64_t deadline = totalMs ? clock().nowMs() + totalMs : kNever;
        std::uint64_t lastByte = 0;
        while (*done < bytes) {
            if (cancel.cancelled()) return ERROR_OPERATION_ABORTED;
            const std::uint64_t now = clock().nowMs();
            if (now >= deadline) break;
            // The gap counts only once a byte has arrived, so a silent line is limited by the
            // total alone. With an interval of 20 and the last byte at 1000, the read ends at
            // 1020. The value 0xFFFFFFFF is a mode and not a length, so it is kept out of this
            // test.
            if (*done && t.ReadIntervalTimeout && t.ReadIntervalTimeout != 0xFFFFFFFFu &&
                now - lastByte >= t.ReadIntervalTimeout)
                break;
            pollfd p{m_fd, POLLIN, 0};
            // In immediate mode the poll does not wait, but the loop goes on as long as bytes are
            // there, so one call can collect several chunks before the first empty poll ends it.
            int r = ::poll(&p, 1, immediate ? 0 : kPollSliceMs);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return win32ErrorFromErrno(errno);
            if (r == 0) {
                if (immediate) break;
                continue;
            }
            // A hang-up can be reported together with bytes still to be read. Those are read
            // first, and the failure is returned only when no input is left.
            if (!(p.revents & POLLIN) && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
                return ERROR_GEN_FAILURE;
            ssize_t n = ::read(m_fd, data + *done, bytes - *done);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n < 0) return win32ErrorFromErrno(errno);
            // Poll announced input but none came: end of file. Going round again would spin, as
            // poll would keep reporting the same state.
            if (n == 0) return ERROR_GEN_FAILURE;
            *done += static_cast<DWORD>(n);
            // Taken after the read, so the interval is measured from the latest chunk and not from
            // the start of the slice.
            lastByte = clock().nowMs();
        }
        return ERROR_SUCCESS;
    }

    DWORD control(DWORD code, const BYTE* in, DWORD inBytes, BYTE* out, DWORD outBytes,
                  DWORD* returned) override
    {
        *returned = 0;
        // An empty m_usbLp marks a terminal or other device without vendor requests. At least one
        // input byte is needed because in[0] is the request code.
        if (m_usbLp.empty() || (code != kUsbPrintVendorSet && code != kUsbPrintVendorGet) || inBytes < 1)
            return ERROR_INVALID_FUNCTION;
        // The set request has no data stage, so input bytes after the first are not sent. The get
        // request fills the caller's output buffer.
        if (code == kUsbPrintVendorSet) return usbVendorRequest(m_usbLp, false, in[0], nullptr, 0, returned);
        return usbVendorRequest(m_usbLp, true, in[0], out, outBytes, returned);
    }

    DWORD flush() override
    {
        // Bytes written to a terminal are with the driver already; waiting for the far end to read
        // them could block without limit (a pseudo-terminal nobody reads).
        return ERROR_SUCCESS;
    }

    DWORD setTimeouts(const COMMTIMEOUTS& t) override
    {
        // Reads and writes on several workers copy the time-outs under the same lock, so none of
        // them sees a half-changed set.
        std::lock_guard<std::mutex> guard(m_lock);
        m_timeouts = t;
        return ERROR_SUCCESS;
    }

private:
    COMMTIMEOUTS timeouts()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_timeouts;
    }

    int m_fd;
    std::string m_usbLp;
    std::mutex m_lock;
    COMMTIMEOUTS m_timeouts{};
};

std::unique_ptr<Device> openTty(const std::string& path, DWORD* error)
{
    // O_NONBLOCK keeps open from waiting for a carrier and keeps reads and writes from blocking
    // past their poll slice, which would delay time-outs and cancellation. O_NOCTTY prevents the
    // terminal from becoming the controlling terminal of the process.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = win32ErrorFromErrno(errno);
        return nullptr;
    }
    struct stat st {};
    // The check is made on the opened descriptor, so it applies to the very node that will be
    // used. A regular file or directory is refused as not found.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // Terminals go raw; other character devices (a USB printer's /dev/usb/lp*) are read and written
    // as they are.
    termios tio{};
    // Raw mode turns off echo, line editing and newline translation, which would alter binary
    // data.
    if (::isatty(fd) && ::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    const std::string usbPrefix = "/dev/usb/";
    // "/dev/usb/lp0" gives "lp0", the name usbVendorRequest looks up in sysfs; any other path
    // gives an empty string, which turns the vendor controls off.
    std::string usbLp = path.rfind(usbPrefix + "lp", 0) == 0 ? path.substr(usbPrefix.size()) : std::string();
    return std::make_unique<TtyDevice>(fd, std::move(usbLp));
}

}   // namespace

void setSerialPortMap(SerialPortMap map) { g_serialMap.store(map); }

void setInterfaceDriver(Driver* driver) { g_interfaceDriver.store(driver); }

// portNumber yields 0 for a name that is no serial port, and that becomes an empty path. An
// installed map is asked first; if it returns an empty string for this number, the default path is
// used.
std::string serialPortPath(std::u16string_view name)
{
    unsigned n = portNumber(dosDeviceName(name), NumberedPort::Serial, kDosPortLimit);
    if (n == 0) return {};
    if (SerialPortMap map = g_serialMap.load()) {
        std::string mapped = map(n);
        if (!mapped.empty()) return mapped;
    }
    return portDevicePath(NumberedPort::Serial, n);
}

ScopedDevice::ScopedDevice(std::string path, Driver& driver) : m_path(std::move(path))
{
    std::lock_guard<std::mutex> guard(g_devicesLock);
    g_devices[m_path] = &driver;
}

ScopedDevice::~ScopedDevice()
{
    std::lock_guard<std::mutex> guard(g_devicesLock);
    g_devices.erase(m_path);
}

namespace {

// The lock covers only the lookup. The returned pointer is used after it is released, so the
// driver's owner must keep it alive until then.
Driver* scopedDriver(const std::string& path)
{
    std::lock_guard<std::mutex> guard(g_devicesLock);
    auto it = g_devices.find(path);
    return it == g_devices.end() ? nullptr : it->second;
}

// One operation on a worker; its record lives until its end has been reported.
struct Operation {
    OVERLAPPED* overlapped = nullptr;
    std::mutex lock;
    // Shared by threads awaiting the end and by a device sleeping in OperationCancel::sleep, so
    // signals go to all waiters and each one re-checks its own condition.
    std::condition_variable_any cv;
    bool cancelled = false;
    bool ended = false;
    DWORD status = ERROR_IO_PENDING;
    DWORD bytes = 0;
    std::thread worker;
};

// Connects a device call on a worker to its Operation: cancel() sets the flag under the record's
// lock, and the device sees it by polling cancelled() or by being woken from sleep().
class OperationCancel final : public Cancel {
public:
    explicit OperationCancel(Operation& op) : m_op(op) {}
    bool cancelled() const override
    {
        std::lock_guard<std::mutex> guard(m_op.lock);
        return m_op.cancelled;
    }
    bool sleep(DWORD ms) const override
    {
        std::unique_lock<std::mutex> guard(m_op.lock);
        const std::uint64_t deadline = deadlineAfter(ms);
        // Wake-ups may be spurious or meant for another waiter, so only the flag or the passed
        // deadline ends the loop. The result depends on the flag alone.
        while (!m_op.cancelled)
            if (!clock().waitUntil(m_op.cv, guard, deadline)) break;
        return !m_op.cancelled;
    }

private:
    Operation& m_op;
};

class FileObject final : public KernelObject {
public:
    FileObject(std::unique_ptr<Device> device, bool overlapped)
        : m_device(std::move(device)), m_overlapped(overlapped)
    {}
    // Workers use the device through a plain pointer to this object, so they all have to finish
    // before the members go. Cancelling awaits their ended flags; the joins then cover the last
    // steps after the flag, and a std::thread destroyed while joinable would terminate the
    // process.
    ~FileObject() override
    {
        cancel(nullptr);
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& op : m_ops)
            if (op->worker.joinable()) op->worker.join();
    }

    // A wait on the handle itself succeeds at once and says nothing about pending operations;
    // their end shows in the event of the OVERLAPPED or through GetOverlappedResult.
    AcquireResult tryAcquire() override { return AcquireResult::Acquired; }
    bool isSignalled() override { return true; }

    Device& device() { return *m_device; }
    bool overlapped() const { return m_overlapped; }

    using Work = std::function<DWORD(DWORD* done, const Cancel& cancel)>;

    // Runs work for `ov`: at once without one, else on a worker (ERROR_IO_PENDING).
    BOOL run(LPOVERLAPPED ov, LPDWORD done, Work work)
    {
        if (!ov) {
            DWORD n = 0;
            DWORD rc = work(&n, NeverCancelled());
            if (done) *done = n;
            SetLastError(rc);
            return rc == ERROR_SUCCESS ? TRUE : FALSE;
        }
        auto op = std::make_shared<Operation>();
        op->overlapped = ov;
        // The record and event are prepared before the worker starts. Otherwise a quick operation
        // could end first and have its final status and signal wiped out.
        ov->Internal = ERROR_IO_PENDING;
        ov->InternalHigh = 0;
        if (ov->hEvent) ResetEvent(ov->hEvent);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Must come before push_back: reapLocked waits for an unfinished operation on the same
            // OVERLAPPED, and with the new one already listed it would wait for an operation that
            // has no worker yet.
            reapLocked(ov);
            m_ops.push_back(op);
        }
        op->worker = std::thread([op, ov, work = std::move(work)] {
            OperationCancel cancel(*op);
            DWORD n = 0;
            DWORD rc = work(&n, cancel);
            {
                std::lock_guard<std::mutex> guard(op->lock);
                // A cancelled device may still return success with nothing moved, for example when
                // its time-out ran out at that moment; this is reported as aborted. If bytes were
                // moved, the success and the count stand.
                if (op->cancelled && rc == ERROR_SUCCESS && n == 0) rc = ERROR_OPERATION_ABORTED;
                op->status = rc;
                op->bytes = n;
                // The outcome is stored in the OVERLAPPED as well as in the record, since the
                // record can be reaped by a later operation before the caller asks for the result.
                ov->Internal = rc;
                ov->InternalHigh = n;
                op->ended = true;
            }
            notifyAll(op->cv);
            // Signalled last, so a thread woken by the event finds the operation ended even if it
            // asks without waiting.
            if (ov->hEvent) SetEvent(ov->hEvent);
        });
        if (done) *done = 0;
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }

    BOOL result(LPOVERLAPPED ov, LPDWORD transferred, bool wait)
    {
        // No record is found when it was already reaped or when DeviceIoControl completed the
        // OVERLAPPED itself; the values stored in the OVERLAPPED then serve as the result.
        std::shared_ptr<Operation> op = find(ov);
        DWORD status = static_cast<DWORD>(ov->Internal), bytes = static_cast<DWORD>(ov->InternalHigh);
        if (op) {
            std::unique_lock<std::mutex> guard(op->lock);
            if (!op->ended && !wait) {
                SetLastError(ERROR_IO_INCOMPLETE);
                return FALSE;
            }
            op->cv.wait(guard, [&] { return op->ended; });
            status = op->status;
            bytes = op->bytes;
        }
        if (transferred) *transferred = bytes;
        if (op) {
            std::lock_guard<std::mutex> guard(m_lock);
            // Joins the worker as well, so by the time the caller gets the result that worker no
            // longer touches the OVERLAPPED or its event.
            reapLocked(ov);
        }
        if (status == ERROR_IO_PENDING) {
            SetLastError(ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        SetLastError(status);
        return status == ERROR_SUCCESS ? TRUE : FALSE;
    }

    // Cancels the operations of `ov` (all when null) and returns once they ended.
    bool cancel(LPOVERLAPPED ov)
    {
        // The matches are copied out so that the waits below run without m_lock; the shared
        // pointers keep the records alive even if another thread reaps them meanwhile.
        std::vector<std::shared_ptr<Operation>> hit;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (auto& op : m_ops)
                if (!ov || op->overlapped == ov) hit.push_back(op);
        }
        bool any = false;
        for (auto& op : hit) {
            std::unique_lock<std::mutex> guard(op->lock);
            // Operations that ended on their own do not count. If nothing was pending the result
            // is false, which CancelIoEx turns into ERROR_NOT_FOUND.
            if (op->ended) continue;
            any = true;
            op->cancelled = true;
            notifyAll(op->cv);
            clock().wakeAll();
            // The wait releases the record's lock, which the worker needs in order to set ended. A
            // terminal device notices the flag after at most about one poll slice.
            op->cv.wait(guard, [&] { return op->ended; });
        }
        return any;
    }

private:
    std::shared_ptr<Operation> find(LPOVERLAPPED ov)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& op : m_ops)
            if (op->overlapped == ov) return op;
        return nullptr;
    }

    // Drops the ended records of `ov` (and of every ended operation whose worker can be joined).
    void reapLocked(LPOVERLAPPED ov)
    {
        // Expects m_lock to be held. Ended operations of every OVERLAPPED are removed, not just
        // those of ov, so the list does not grow when a caller never asks for results.
        for (auto it = m_ops.begin(); it != m_ops.end();) {
            auto& op = *it;
            bool ended;
            {
                std::lock_guard<std::mutex> guard(op->lock);
                ended = op->ended;
            }
            if (!ended) {
                if (op->overlapped == ov) {
                    // A new operation on a record still in use: the old one must end first.
                    std::unique_lock<std::mutex> guard(op->lock);
                    op->cv.wait(guard, [&] { return op->ended; });
                } else {
                    ++it;
                    continue;
                }
            }
            // The worker has set ended and has only its signals left, none of which needs m_lock,
            // so joining under that lock cannot deadlock.
            if (op->worker.joinable()) op->worker.join();
            it = m_ops.erase(it);
        }
    }

    std::unique_ptr<Device> m_device;
    bool m_overlapped;
    std::mutex m_lock;
    std::list<std::shared_ptr<Operation>> m_ops;
};

FileObject* fileOf(HANDLE h)
{
    // Both special values must be sorted out first, because dynamic_cast reads the object behind
    // the pointer. A handle of another kind of kernel object gives null.
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return nullptr;
    return dynamic_cast<FileObject*>(h);
}

BOOL invalidHandle()
{
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

}   // namespace

}   // namespace plat::dev

using namespace plat::dev;

HANDLE CreateFileW(LPCWSTR path, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD flags, HANDLE)
{
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    if (disposition != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::u16string wide(path);
    std::string name = plat::toUtf8(wide);
    // The literal path is tried first, so an installed driver can take over any name, even "COM3".
    // After that the name is translated to its device path and looked up again, so a driver
    // installed for the path also serves the COM name.
    Driver* driver = scopedDriver(name);
    if (!driver) {
        if (std::string com = serialPortPath(wide); !com.empty()) {
            name = com;
            driver = scopedDriver(name);
        }
    }
    if (!driver && name.rfind("\\\\?\\", 0) == 0) driver = g_interfaceDriver.load();
    // The default that stands if a driver returns no device and leaves the error alone.
    DWORD error = ERROR_FILE_NOT_FOUND;
    std::unique_ptr<Device> device;
    if (driver) {
        device = driver->open(name, &error);
    } else if (name.rfind("/dev/", 0) == 0) {
        device = openTty(name, &error);
    } else {
        error = ERROR_FILE_NOT_FOUND;
    }
    if (!device) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return new FileObject(std::move(device), (flags & FILE_FLAG_OVERLAPPED) != 0);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED overlapped)
{
    FileObject* f = fileOf(file);
    if (!f) return invalidHandle();
    if (!buffer && bytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (read) *read = 0;
    // Asked on the calling thread before anything is started, so a device that is not ready fails
    // even an overlapped call directly and leaves the OVERLAPPED untouched.
    if (DWORD rc = f->device().ready(); rc != ERROR_SUCCESS) {
        SetLastError(rc);
        return FALSE;
    }
    auto* data = static_cast<BYTE*>(buffer);
    // Only the buffer's address is captured. For an overlapped read the caller must keep the
    // buffer alive until the operation has ended.
    return f->run(overlapped, read, [f, data, bytes](DWORD* done, const Cancel& c) {
        return f->device().read(data, bytes, done, c);
    });
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped)
{
    FileObject* f = fileOf(file);
    if (!f) return invalidHandle();
    if (!buffer && bytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (written) *written = 0;
    if (DWORD rc = f->device().ready(); rc != ERROR_SUCCESS) {
        SetLastError(rc);
        return FALSE;
    }
    const auto* data = static_cast<const BYTE*>(buffer);
    return f->run(overlapped, written, [f, data, bytes](DWORD* done, const Cancel& c) {
        return f->device().write(data, bytes, done, c);
    });
}

BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait)
{
    FileObject* f = fileOf(file);
    if (!f) return invalidHandle();
    if (!overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return f->result(overlapped, transferred, wait != FALSE);
}

BOOL CancelIoEx(HANDLE file, LPOVERLAPPED overlapped)
{
    FileObject* f = fileOf(file);
    if (!f) return invalidHandle();
    if (!f->cancel(overlapped)) {
        SetLastError(ERROR_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inBytes, LPVOID out, DWORD outBytes,
                     LPDWORD returned, LPOVERLAPPED overlapped)
{
    FileObject* f = fileOf(device);
    if (!f) return invalidHandle();
    if ((!in && inBytes) || (!out && outBytes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The control runs on the calling thread even with an OVERLAPPED, so the call never reports
    // ERROR_IO_PENDING. The outcome is then copied into the OVERLAPPED and its event set, with no
    // Operation record involved.
    DWORD n = 0;
    DWORD rc = f->device().control(code, static_cast<const BYTE*>(in), inBytes, static_cast<BYTE*>(out),
                                   outBytes, &n);
    if (returned) *returned = n;
    if (overlapped) {
        overlapped->Internal = rc;
        overlapped->InternalHigh = n;
        if (overlapped->hEvent) SetEvent(overlapped->hEvent);
    }
    SetLastError(rc);
    return rc == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    FileObject* f = fileOf(file);
    if (!f) return invalidHandle();
    DWORD rc = f->device().flush();
    SetLastError(rc);
    return rc == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts)
{
    FileObject* f = fileOf(file);
    if (!f) return invalidHandle();
    if (!timeouts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD rc = f->device().setTimeouts(*timeouts);
    SetLastError(rc);
    return rc == ERROR_SUCCESS ? TRUE : FALSE;
}

namespace {

// Whether a device path reaches a device that is really there.
bool deviceIsReal(const std::string& path)
{
    // A path served by an installed driver needs no node in the file system, so it is accepted
    // before stat is tried.
    if (scopedDriver(path)) return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    // A legacy serial node exists whether or not a line is behind it; the kernel's port type
    // says which (0: none found).
    const std::string base = path.substr(path.rfind('/') + 1);
    if (base.rfind("ttyS", 0) == 0) {
        // A missing type file also counts as no hardware.
        auto type = plat::readFile("/sys/class/tty/" + base + "/type");
        return type && std::atoi(type->c_str()) != 0;
    }
    return true;
}

}   // namespace

DWORD QueryDosDeviceW(LPCWSTR name, LPWSTR target, DWORD chars)
{
    if (!name || !target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string wide;
    // The number is recognised first and the device checked afterwards; if either fails, wide
    // stays empty and the name is reported as not found.
    if (unsigned n = plat::portNumber(name, plat::NumberedPort::Serial, plat::dev::kDosPortLimit)) {
        const std::string path = plat::dev::serialPortPath(name);
        if (!path.empty() && deviceIsReal(path))
            wide = u"\\Device\\Serial" + plat::toUtf16(std::to_string(n - 1));
    } else if (unsigned p = plat::portNumber(name, plat::NumberedPort::Parallel, plat::dev::kDosPortLimit)) {
        if (deviceIsReal(plat::portDevicePath(plat::NumberedPort::Parallel, p)))
            wide = u"\\Device\\Parallel" + plat::toUtf16(std::to_string(p - 1));
    }
    if (wide.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // The target, its NUL and the list's closing NUL.
    if (wide.size() + 2 > chars) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // For "COM3" the target is \Device\Serial2, 15 characters. The copy takes 16 units including
    // the NUL, the next line puts the list's closing NUL at index 16, and 17 is returned, so chars
    // must be at least 17.
    std::memcpy(target, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    target[wide.size() + 1] = u'\0';
    return static_cast<DWORD>(wide.size() + 2);
}
