/*
 * Drives the simulated devices through the Win32 calls a printing program or co-installer makes:
 * walking sets, receiving window notices, opening interface paths for I/O controls, and asking for
 * installation properties. Tests plug records built by device() into the fixture's machine root
 * and compare the answers with interfacePath() or with literals. Notices reach a Notices object
 * through the window's user data, and only while the test thread handles messages, so those tests
 * create the window, register, plug and then pump. For data transfer a Pty plays the printer, its
 * slave path being the record's dataPath.
 */
#include "platform/devices/Devices.h"

#include "platform/base/File.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using plat::devices::SimulatedDevice;

constexpr GUID kVendorClass = plat::com::guid("{0B5D4A21-7C3E-4E6F-9A10-2D3C4B5A6978}");

// The vendor id is lower case while expected literals hold VID_2F9A, so those comparisons also
// check the upper-casing. Fields not set here stay empty; a test that opens the device must fill
// in dataPath itself.
SimulatedDevice device(std::string productId, std::string serial, GUID cls = GUID_DEVINTERFACE_USBPRINT)
{
    SimulatedDevice d;
    d.vendorId = "2f9a";
    d.productId = std::move(productId);
    d.serial = std::move(serial);
    d.interfaceClass = cls;
    return d;
}

// The paths of a class's device information set, as a caller walks it.
std::vector<std::u16string> listed(const GUID& cls)
{
    std::vector<std::u16string> out;
    HDEVINFO set = SetupDiGetClassDevsW(&cls, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    EXPECT_NE(set, INVALID_HANDLE_VALUE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &cls, i, &data); ++i) {
        // The path starts 4 bytes in, which leaves 524 bytes, or 262 characters with the
        // terminator. The alignment lets the bytes be used as the detail structure.
        alignas(8) BYTE buffer[528];
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer);
        // cbSize names the fixed part, 8 bytes after padding, and not the size of the buffer,
        // which is passed separately.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail, sizeof buffer, nullptr, nullptr));
        out.emplace_back(detail->DevicePath);
    }
    // The loop also stops on a real failure, so the error code is what proves that the end was
    // reached. It is read before the set is destroyed, as a further call could replace it.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
    return out;
}

class Devices : public plat::testing::MachineRootTest {};

TEST_F(Devices, SetsHoldThePluggedDevicesOfTheirClassOnly)
{
    const SimulatedDevice a = device("0E20", "AB12CD"), b = device("0e21", "ZZ9"), v = device("0F01", "V1", kVendorClass);
    for (const auto& d : {a, b, v}) ASSERT_TRUE(plat::devices::plugSimulated(d));
    EXPECT_EQ(plat::devices::interfacePath(a), u"\\\\?\\USB#VID_2F9A&PID_0E20#AB12CD#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}");
    // The expected order is that of the record names, not the order of plugging; the vendor-class
    // device must be absent although it is plugged at the same time.
    EXPECT_EQ(listed(GUID_DEVINTERFACE_USBPRINT),
              (std::vector<std::u16string>{plat::devices::interfacePath(a), plat::devices::interfacePath(b)}));
    EXPECT_EQ(listed(kVendorClass), std::vector<std::u16string>{plat::devices::interfacePath(v)});

    ASSERT_TRUE(plat::devices::unplugSimulated(a));
    EXPECT_FALSE(plat::devices::unplugSimulated(a));
    EXPECT_EQ(listed(GUID_DEVINTERFACE_USBPRINT), std::vector<std::u16string>{plat::devices::interfacePath(b)});
}

TEST_F(Devices, MalformedIdentitiesAreRefused)
{
    // One fault each: three digits, letters outside hex, no serial, a serial with path characters,
    // and a serial holding the '#' that separates the parts of an interface path.
    const std::vector<SimulatedDevice> bad = {device("0E2", "S1"), device("0EZZ", "S1"), device("0E20", ""),
                                              device("0E20", "../x"), device("0E20", "A#B")};
    for (const auto& d : bad) EXPECT_FALSE(plat::devices::plugSimulated(d)) << d.productId << " " << d.serial;
    SimulatedDevice lines = device("0E20", "S1");
    // A line break inside a text field is refused too. The empty device list below shows that none
    // of the refusals left a record behind.
    lines.deviceId = "MDL:X;\nclass=bad";
    EXPECT_FALSE(plat::devices::plugSimulated(lines));
    EXPECT_TRUE(plat::devices::simulatedDevices().empty());
}

TEST_F(Devices, DetailTellsTheSizeItNeedsAndWrongHandlesAreRefused)
{
    ASSERT_TRUE(plat::devices::plugSimulated(device("0E20", "AB12CD")));
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, DIGCF_DEVICEINTERFACE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_USBPRINT, 0, &data));
    DWORD need = 0;
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &need, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    const std::u16string path = plat::devices::interfacePath(device("0E20", "AB12CD"));
    // The count starts at DevicePath, offset 4, not at the padded structure size of 8. This path
    // has 71 characters, so 4 + 72 * 2 = 148 bytes.
    EXPECT_EQ(need, 4 + (path.size() + 1) * 2);
    std::vector<BYTE> exact(need);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(exact.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    // One byte too few must fail and the exact size must succeed, which pins the limit from both
    // sides.
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail, need - 1, nullptr, nullptr));
    ASSERT_TRUE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail, need, nullptr, nullptr));
    EXPECT_EQ(std::u16string(detail->DevicePath), path);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
    // A destroyed set's handle has to be recognised as stale and answered with an error, so the
    // implementation cannot simply follow the pointer it is given.
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_DEVICEINTERFACE), INVALID_HANDLE_VALUE);
}

TEST_F(Devices, PlugWritesThePortDescriptionWhereItIsLookedUp)
{
    SimulatedDevice d = device("0E20", "AB12CD");
    d.portDescription = "TALVO QV-C47II";
    ASSERT_TRUE(plat::devices::plugSimulated(d));
    // Below the class key the device appears under its interface path with the leading "\\?\"
    // turned into "##?#"; the other '#' marks stay as they are.
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE,
                                 u"SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-"
                                 u"0000f803a8c2}\\##?#USB#VID_2F9A&PID_0E20#AB12CD#{28d78fad-5a12-11d1-ae5b-"
                                 u"0000f803a8c2}\\#\\Device Parameters",
                                 u"Port Description"),
              std::optional<std::u16string>(u"TALVO QV-C47II"));
}

// ---- notices

struct Notices {
    // Message parameter and path of each notice, in order of receipt. The path is copied because
    // the broadcast structure is valid only during the call.
    std::vector<std::pair<WPARAM, std::u16string>> seen;
    GUID lastClass{};
    bool timedOut = false;
};

LRESULT noticeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null for the messages sent while CreateWindowExW runs, since noticeWindow() stores the
    // pointer only afterwards; hence the checks of n below.
    auto* n = reinterpret_cast<Notices*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (n && msg == WM_DEVICECHANGE && lp) {
        auto* b = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lp);
        if (b->dbcc_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
            n->seen.emplace_back(wp, b->dbcc_name);
            n->lastClass = b->dbcc_classguid;
            // GetMessage dispatches sent messages without returning: a posted one ends its wait.
            PostMessageW(hwnd, WM_APP, 0, 0);
        }
        return 0;
    }
    if (n && msg == WM_TIMER) n->timedOut = true;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND noticeWindow(Notices* n)
{
    // The class is registered once per process: several tests make such windows, and registering
    // the same name again would fail.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = noticeProc;
        wc.lpszClassName = u"DeviceNotices";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND h = CreateWindowExW(0, u"DeviceNotices", u"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    // The window keeps a bare pointer, so the Notices must outlive it; tests declare it first and
    // destroy the window before returning.
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(n));
    return h;
}

// Dispatches until `count` notices came; a 20 s timer bounds it.
bool pumpUntil(HWND h, Notices& n, size_t count)
{
    // Cleared so that a time-out of an earlier wait does not end this one at once. The count is a
    // total since the Notices was made, not the number of new notices: a caller that waited for 1
    // passes 3 to get two more.
    n.timedOut = false;
    SetTimer(h, 1, 20000, nullptr);
    MSG msg;
    while (n.seen.size() < count && !n.timedOut && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    KillTimer(h, 1);
    // The count decides, not the timer: a notice that arrives together with the time-out still
    // makes the wait a success.
    return n.seen.size() >= count;
}

HDEVNOTIFY registerFor(HWND h, const GUID& cls)
{
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = cls;
    return RegisterDeviceNotificationW(h, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

TEST_F(Devices, WindowIsToldArrivalsAndRemovalsOfItsClass)
{
    const SimulatedDevice before = device("0E20", "OLD1"), printer = device("0E20", "AB12CD"),
                          vendor = device("0F01", "V1", kVendorClass);
    // Plugged before the registration, so no arrival is expected for it, yet its removal must be
    // told.
    ASSERT_TRUE(plat::devices::plugSimulated(before));
    Notices n;
    HWND h = noticeWindow(&n);
    HDEVNOTIFY reg = registerFor(h, GUID_DEVINTERFACE_USBPRINT);
    ASSERT_NE(reg, nullptr);
    // A vendor-class device comes and goes first: the printing-class window hears nothing of it.
    ASSERT_TRUE(plat::devices::plugSimulated(vendor));
    ASSERT_TRUE(plat::devices::unplugSimulated(vendor));
    ASSERT_TRUE(plat::devices::plugSimulated(printer));
    // The arrival is awaited before unplugging. A record that came and went between two looks at
    // the folder could otherwise pass without any notice.
    ASSERT_TRUE(pumpUntil(h, n, 1));
    ASSERT_TRUE(plat::devices::unplugSimulated(printer));
    ASSERT_TRUE(plat::devices::unplugSimulated(before));
    ASSERT_TRUE(pumpUntil(h, n, 3)) << n.seen.size();
    const std::vector<std::pair<WPARAM, std::u16string>> want = {
        {DBT_DEVICEARRIVAL, plat::devices::interfacePath(printer)},
        {DBT_DEVICEREMOVECOMPLETE, plat::devices::interfacePath(printer)},
        {DBT_DEVICEREMOVECOMPLETE, plat::devices::interfacePath(before)}};
    // The two removals may come in one look at the folder: their order is the records' order.
    ASSERT_EQ(n.seen.size(), 3u);
    // This also proves the silence about the vendor device: a notice for it would have come first
    // and taken this place.
    EXPECT_EQ(n.seen[0], want[0]);
    EXPECT_TRUE((n.seen[1] == want[1] && n.seen[2] == want[2]) || (n.seen[1] == want[2] && n.seen[2] == want[1]));
    EXPECT_TRUE(n.lastClass == GUID_DEVINTERFACE_USBPRINT);

    EXPECT_TRUE(UnregisterDeviceNotification(reg));
    EXPECT_FALSE(UnregisterDeviceNotification(reg));
    DestroyWindow(h);
}

// The window's own thread ends its registration while a notice may wait for it: no deadlock, and
// the notice waiting is still answered when the thread pumps.
TEST_F(Devices, WindowThreadUnregistersWhileANoticeWaitsForIt)
{
    Notices n;
    HWND h = noticeWindow(&n);
    HDEVNOTIFY reg = registerFor(h, GUID_DEVINTERFACE_USBPRINT);
    ASSERT_NE(reg, nullptr);
    ASSERT_TRUE(plat::devices::plugSimulated(device("0E20", "AB12CD")));
    // No message has been handled since the plug, so a sender may at this moment be waiting for
    // this very thread. Unregistering must not wait for that sender in turn.
    EXPECT_TRUE(UnregisterDeviceNotification(reg));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    // Zero when the registration ended before the record was noticed, one when the notice was
    // already on its way; both outcomes are correct.
    EXPECT_LE(n.seen.size(), 1u);
    DestroyWindow(h);
}

TEST_F(Devices, RegistrationNeedsAWindowAndAnInterfaceFilter)
{
    Notices n;
    HWND h = noticeWindow(&n);
    // Same leading fields as an interface filter but device type 6, so the refusal must come from
    // looking at the type and not just at a null pointer.
    DEV_BROADCAST_HDR handleFilter{sizeof(DEV_BROADCAST_HDR), 6, 0};
    EXPECT_EQ(RegisterDeviceNotificationW(h, &handleFilter, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
    EXPECT_EQ(RegisterDeviceNotificationW(h, nullptr, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
    DestroyWindow(h);
    // The filter is valid this time; the destroyed window alone causes the refusal.
    EXPECT_EQ(registerFor(h, GUID_DEVINTERFACE_USBPRINT), nullptr);
}

// ---- the device behind a path

struct Pty {
    int master = -1;
    std::string slave;
    Pty()
    {
        // The test holds the master end and so acts as the printer; what the device handle writes
        // to the slave is read here. O_NOCTTY keeps the terminal from becoming the process's
        // controlling one.
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ::grantpt(master);
        ::unlockpt(master);
        slave = ::ptsname(master);
        // Raw mode passes bytes unchanged. With the default settings a written "\n" would reach
        // the master as "\r\n", and input could be echoed.
        termios tio{};
        ::tcgetattr(master, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
    }
    ~Pty() { ::close(master); }
    // Gives back fewer bytes when nothing comes for 20 seconds or the read fails, so a missing
    // byte shows up as a failed comparison instead of a hang. It never takes more than n, leaving
    // later data for the next call.
    std::string readExactly(size_t n)
    {
        std::string out;
        while (out.size() < n) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0) break;
            char buf[256];
            const ssize_t got = ::read(master, buf, std::min(sizeof buf, n - out.size()));
            if (got <= 0) break;
            out.append(buf, static_cast<size_t>(got));
        }
        return out;
    }
};

// Sends one I/O control and trims *out to the bytes reported as returned, so callers can check the
// size of the answer and not only its content.
BOOL control(HANDLE h, DWORD code, std::vector<BYTE> in, std::vector<BYTE>* out, DWORD outBytes = 0)
{
    if (out) out->assign(outBytes, 0);
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(h, code, in.empty() ? nullptr : in.data(), static_cast<DWORD>(in.size()),
                                    out ? out->data() : nullptr, outBytes, &returned, nullptr);
    if (out) out->resize(returned);
    return ok;
}

TEST_F(Devices, PrintingClassPathReachesThePrinterAndCountsWhatItTook)
{
    Pty pty;
    SimulatedDevice d = device("0E20", "AB12CD");
    d.dataPath = pty.slave;
    d.deviceId = "MFG:TALVO;MDL:QV-C47II;CLS:PRINTER;";
    ASSERT_TRUE(plat::devices::plugSimulated(d));
    const std::u16string path = plat::devices::interfacePath(d);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 3, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    std::vector<BYTE> out;
    // The room offered is far larger than the id; equality therefore also shows that the answer
    // carries no length bytes and no terminator.
    ASSERT_TRUE(control(h, IOCTL_USBPRINT_GET_1284_ID, {}, &out, 2048));
    EXPECT_EQ(std::string(out.begin(), out.end()), d.deviceId);
    ASSERT_TRUE(control(h, IOCTL_USBPRINT_VENDOR_SET_COMMAND, {0x11, 0, 0}, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "\x1b@abc", 5, &written, nullptr));
    EXPECT_EQ(pty.readExactly(5), "\x1b@abc");
    ASSERT_TRUE(control(h, IOCTL_USBPRINT_VENDOR_GET_COMMAND, {0x12, 0, 0}, &out, 4));
    ASSERT_EQ(out.size(), 4u);
    // The first two bytes of the answer are a count with the low byte first; 5 matches the five
    // bytes written above.
    EXPECT_EQ(out[0] | (out[1] << 8), 5);
    for (BYTE request : {0x20, 0x21}) EXPECT_TRUE(control(h, IOCTL_USBPRINT_VENDOR_SET_COMMAND, {request, 0, 0}, nullptr));
    // A printing-class device knows none of the vendor driver's codes.
    EXPECT_FALSE(control(h, 0x222048, {}, &out, 255));

    // Unplugged: the open handle no longer reaches the device, and the path opens nothing.
    ASSERT_TRUE(plat::devices::unplugSimulated(d));
    // The handle was opened before the removal and is still open, so the device's presence has to
    // be checked at the write, not just at the opening.
    EXPECT_FALSE(WriteFile(h, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), 1167u);
    CloseHandle(h);
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_WRITE, 3, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Devices, VendorClassDeviceAnswersItsDescriptorsAndTimeOuts)
{
    Pty pty;
    SimulatedDevice d = device("0F01", "V1", kVendorClass);
    d.dataPath = pty.slave;
    // Eighteen bytes, nearly all zero: the record must carry binary data whole, as a text cut at
    // the first zero would fail the comparison below.
    d.descriptor = std::string(18, '\0');
    d.descriptor[15] = 1;
    d.strings = plat::devices::stringDescriptor(u"\x0409") + plat::devices::stringDescriptor(u"TALVO QV-C47II");
    ASSERT_TRUE(plat::devices::plugSimulated(d));
    HANDLE h = CreateFileW(plat::devices::interfacePath(d).c_str(), GENERIC_READ, 3, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<BYTE> out;
    ASSERT_TRUE(control(h, 0x222040, {}, &out, 18));
    EXPECT_EQ(std::string(out.begin(), out.end()), d.descriptor);
    ASSERT_TRUE(control(h, 0x222048, {}, &out, 510));
    EXPECT_EQ(std::string(out.begin(), out.end()), d.strings);
    // The first descriptor holds one character and takes 4 bytes, so the second begins at offset 4
    // with its own length, 2 + 14 * 2 = 30. Offset 5 is its type, and the text starts at 6.
    EXPECT_EQ(out[4], 2 + 14 * 2);
    EXPECT_EQ(out[6], 'T');
    // The size of the input is checked: 32 bytes are accepted and 8 are refused for the same code.
    EXPECT_TRUE(control(h, 0x222010, std::vector<BYTE>(32), nullptr));
    EXPECT_FALSE(control(h, 0x222010, std::vector<BYTE>(8), nullptr));
    // The counterpart of the printing-class test: each class refuses the other's request codes.
    EXPECT_FALSE(control(h, IOCTL_USBPRINT_GET_1284_ID, {}, &out, 2048));
    CloseHandle(h);
    // The maker's driver also opens the path with a name after it (the port's "\QV"); a
    // printing-class path does not take one.
    h = CreateFileW((plat::devices::interfacePath(d) + u"\\QV").c_str(), GENERIC_WRITE, 3, nullptr, OPEN_EXISTING, 0,
                    nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "\x1b@", 2, &written, nullptr));
    EXPECT_EQ(pty.readExactly(2), "\x1b@");
    CloseHandle(h);
    // This device has the same working data path as the vendor one, so the failing open comes from
    // the added name on a printing-class path and not from an unreachable terminal.
    SimulatedDevice p = device("0E20", "P1");
    p.dataPath = pty.slave;
    ASSERT_TRUE(plat::devices::plugSimulated(p));
    EXPECT_EQ(CreateFileW((plat::devices::interfacePath(p) + u"\\QV").c_str(), GENERIC_WRITE, 3, nullptr,
                          OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

}   // namespace

namespace {

// Splits a run of zero-terminated strings that an empty string closes. "AB" and "C" are stored as
// A B 0 C 0 0: i moves from 0 to 3 to 5, where the zero ends the loop. Each string must be
// terminated within the given size.
std::vector<std::u16string> multiString(const BYTE* bytes, DWORD size)
{
    std::vector<std::u16string> out;
    const auto* p = reinterpret_cast<const char16_t*>(bytes);
    const size_t n = size / 2;
    for (size_t i = 0; i < n && p[i];) {
        std::u16string s(p + i);
        i += s.size() + 1;
        out.push_back(std::move(s));
    }
    return out;
}

// Asks twice, first without a buffer for the size and then for the data. Anything but
// ERROR_INSUFFICIENT_BUFFER on the first call gives nullopt, which compares unequal to any
// expected list and so fails the caller's check.
std::optional<std::vector<std::u16string>> property(HDEVINFO set, SP_DEVINFO_DATA* element, DWORD which)
{
    DWORD need = 0, type = 0;
    if (SetupDiGetDeviceRegistryPropertyW(set, element, which, &type, nullptr, 0, &need)) return std::nullopt;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    std::vector<BYTE> buffer(need);
    if (!SetupDiGetDeviceRegistryPropertyW(set, element, which, &type, buffer.data(), need, &need)) return std::nullopt;
    EXPECT_EQ(type, REG_MULTI_SZ);
    return multiString(buffer.data(), need);
}

}   // namespace

TEST_F(Devices, AnInstallationSeesThePluggedDevicesIdsAndHardwareKey)
{
    SimulatedDevice d = device("0E20", "AB12CD");
    d.deviceId = "MFG:TALVO;CMD:ESC;MDL:QV-C47II;CLS:PRINTER;";
    ASSERT_TRUE(plat::devices::plugSimulated(d));
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, DIGCF_DEVICEINTERFACE);
    SP_DEVINFO_DATA element{};
    element.cbSize = sizeof element;
    ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &element));
    EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 1, &element));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    // Fetched again because the failed call for index 1 was given the same structure; the queries
    // below need the element of index 0.
    ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &element));
    // The first id joins the MFG and MDL values and skips the CMD field lying between them; the
    // second comes from the USB ids.
    EXPECT_EQ(property(set, &element, SPDRP_HARDWAREID),
              (std::vector<std::u16string>{u"USBPRINT\\TALVOQV-C47II", u"USB\\VID_2F9A&PID_0E20"}));
    EXPECT_EQ(property(set, &element, SPDRP_COMPATIBLEIDS), std::vector<std::u16string>{u"USB\\Class_07"});
    SP_DRVINFO_DATA_W driver{};
    driver.cbSize = sizeof driver;
    EXPECT_FALSE(SetupDiGetSelectedDriverW(set, &element, &driver));
    EXPECT_EQ(GetLastError(), ERROR_NO_DRIVER_SELECTED);

    HKEY key = SetupDiOpenDevRegKey(set, &element, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ | KEY_WRITE);
    // Failure is INVALID_HANDLE_VALUE here, not null, so a null check would let a failed open
    // pass.
    ASSERT_NE(key, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
    const std::u16string port = u"USB001";
    // The size is in bytes and includes the terminator: (6 + 1) * 2 = 14. Reading the value back
    // by path afterwards shows that the handle and hardwareKey() name the same key.
    EXPECT_EQ(RegSetValueExW(key, u"PortName", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                             static_cast<DWORD>((port.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, plat::devices::hardwareKey(u"USB\\VID_2F9A&PID_0E20\\AB12CD"),
                                 u"PortName"),
              std::optional<std::u16string>(port));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
    element.DevInst = 1;
    // The handle is judged before the element: with the set destroyed the error concerns the
    // handle, whatever DevInst says.
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(set, &element, SPDRP_HARDWAREID, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Devices, AMadeSetHandsItsDriverAndRefusesWhatItLacks)
{
    plat::devices::InstallDevice made;
    // Two hardware ids but no compatible ids: the missing list must give ERROR_INVALID_DATA below,
    // not an empty answer.
    made.hardwareIds = {u"USBPRINT\\ABC1234", u"ABC1234"};
    made.selectedDriver = u"TALVO QV-C47II Receipt";
    made.instanceId = u"USB\\VID_2F9A&PID_0E20\\S1";
    SP_DEVINFO_DATA element{};
    HDEVINFO set = plat::devices::makeDeviceInfoSet(made, &element);
    EXPECT_EQ(property(set, &element, SPDRP_HARDWAREID), made.hardwareIds);
    DWORD need = 0;
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(set, &element, SPDRP_COMPATIBLEIDS, nullptr, nullptr, 0, &need));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    BYTE shortBuffer[8];
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(set, &element, SPDRP_HARDWAREID, nullptr, shortBuffer,
                                                   sizeof shortBuffer, &need));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // "USBPRINT\ABC1234" takes 17 characters with its zero, "ABC1234" takes 8, and one more zero
    // closes the list: 26 characters, 52 bytes. The size is reported although the buffer was not
    // null, only too short.
    EXPECT_EQ(need, (17 + 8 + 1) * 2u);
    SP_DRVINFO_DATA_W driver{};
    driver.cbSize = sizeof driver;
    ASSERT_TRUE(SetupDiGetSelectedDriverW(set, &element, &driver));
    EXPECT_EQ(std::u16string(driver.Description), made.selectedDriver);
    // Key type 2 is not DIREG_DEV, so no key is opened even though the set and element are valid.
    EXPECT_EQ(SetupDiOpenDevRegKey(set, &element, DICS_FLAG_GLOBAL, 0, 2, KEY_READ),
              reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
    // A copy that differs only in DevInst shows that this field identifies the element within its
    // set; the live set makes the error speak of the element, not of the handle.
    SP_DEVINFO_DATA stranger = element;
    stranger.DevInst = 2;
    EXPECT_FALSE(SetupDiGetSelectedDriverW(set, &stranger, &driver));
    EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_DEVINST);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}
