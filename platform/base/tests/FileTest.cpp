/*
 * Exercises the Win32-style file and device calls on stub drivers, on a real pseudo-terminal and
 * on names that lead nowhere. A stub is put under a device name with a ScopedDevice, opened by
 * that name, and its transfers are started as overlapped ones, to be collected with
 * GetOverlappedResult or ended by CancelIoEx or CloseHandle. The stuck device reports through a
 * flag in its driver, which lets a test see that the write was over before the cancelling call
 * came back.
 */
#include "platform/base/File.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// A device whose writes take nothing until they are cancelled.
class StuckDriver final : public plat::dev::Driver {
public:
    class Stuck final : public plat::dev::Device {
    public:
        // Keeps a reference only, so the driver must outlive each device it opened. The test
        // declares the driver before the ScopedDevice and the handle for that reason.
        explicit Stuck(StuckDriver& d) : m_d(d) {}
        DWORD write(const BYTE*, DWORD, DWORD* done, const plat::dev::Cancel& cancel) override
        {
            *done = 0;
            // The loop ends only when sleep returns false, which is how a cancellation reaches
            // this write. The flag is set after the loop, so it cannot be true while the write
            // still waits.
            while (cancel.sleep(100000)) {}
            m_d.ended = true;
            return ERROR_OPERATION_ABORTED;
        }
        DWORD read(BYTE*, DWORD, DWORD* done, const plat::dev::Cancel&) override
        {
            *done = 0;
            return ERROR_SUCCESS;
        }

    private:
        StuckDriver& m_d;
    };
    std::unique_ptr<plat::dev::Device> open(const std::string&, DWORD*) override
    {
        return std::make_unique<Stuck>(*this);
    }
    // Atomic because the pending write runs on another thread than the test that reads the flag.
    std::atomic<bool> ended{false};
};

TEST(File, ComNamesMapToSerialDevices)
{
    struct Row {
        const char16_t* name;
        const char* path;
    };
    const Row rows[] = {
        /* 0 */ {u"\\\\.\\COM7", "/dev/ttyS6"},
        /* 1 */ {u"COM7:", "/dev/ttyS6"},
        /* 2 */ {u"com1", "/dev/ttyS0"},
        /* 3 */ {u"COM0", ""},
        /* 4 */ {u"COMX", ""},
        /* 5 */ {u"LPT1", ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plat::dev::serialPortPath(rows[i].name), rows[i].path);
    }
}

TEST(File, ADosDeviceHasATargetOnlyWhenItsDeviceIsThere)
{
    struct NoDriver final : plat::dev::Driver {
        std::unique_ptr<plat::dev::Device> open(const std::string&, DWORD* error) override
        {
            *error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
    } driver;
    // This driver's open always fails, so the lookups that succeed below cannot depend on opening
    // the device.
    plat::dev::ScopedDevice com3("/dev/ttyS2", driver);
    plat::dev::ScopedDevice lpt2("/dev/lp1", driver);
    char16_t target[32];
    // The count includes two closing nulls, since the result is a list of strings: 15 characters
    // of \Device\Serial2 plus 2 make 17.
    EXPECT_EQ(QueryDosDeviceW(u"COM3", target, 32), 17u);
    EXPECT_EQ(std::u16string(target), u"\\Device\\Serial2");
    EXPECT_EQ(QueryDosDeviceW(u"LPT2", target, 32), 19u);
    EXPECT_EQ(std::u16string(target), u"\\Device\\Parallel1");
    EXPECT_EQ(QueryDosDeviceW(u"COM3", target, 5), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Names whose device is not there, or that name no device.
    for (const char16_t* name : {u"COM200", u"LPT9", u"COM0", u"COMX", u"NUL"}) {
        SCOPED_TRACE(plat::toUtf8(name));
        EXPECT_EQ(QueryDosDeviceW(name, target, 32), 0u);
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    }
}

TEST(File, APseudoTerminalIsRawAndTimedByItsTimeouts)
{
    plat::ScaledClock fast(10.0);
    plat::ScopedClock scope(fast);
    // The slave side can be opened only after grantpt and unlockpt, and O_NOCTTY keeps the
    // terminal from becoming the test's controlling one.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::u16string slave = plat::toUtf16(::ptsname(master));
    HANDLE h = CreateFileW(slave.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The fields are read interval, read multiplier, read constant, write multiplier and write
    // constant, in milliseconds. A 16-byte read may therefore take 16 * 0 + 50 = 50 ms in total.
    COMMTIMEOUTS t{1, 0, 50, 0, 1000};
    ASSERT_TRUE(SetCommTimeouts(h, &t));

    // Raw: a line feed and a 0x03 pass as they are.
    const BYTE out[] = {0x1B, 0x40, '\n', 0x03};
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, out, sizeof(out), &n, nullptr));
    EXPECT_EQ(n, 4u);
    BYTE got[8] = {};
    // A terminal with output processing on would send the line feed as CR LF, five bytes in all,
    // so a read of exactly 4 shows the raw mode.
    ASSERT_TRUE(plat::testing::eventually([&] { return ::read(master, got, sizeof(got)) == 4; }));
    EXPECT_EQ(std::memcmp(got, out, 4), 0);

    // An overlapped read ends after its total time-out with nothing, or with what came.
    OVERLAPPED ov{};
    ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    BYTE in[16] = {};
    EXPECT_FALSE(ReadFile(h, in, sizeof(in), &n, &ov));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    // Running into the time-out is a success with a count of 0, not an error.
    EXPECT_TRUE(GetOverlappedResult(h, &ov, &n, TRUE));
    EXPECT_EQ(n, 0u);
    const BYTE answer[] = {0x37, 0x22};
    ASSERT_EQ(::write(master, answer, 2), 2);
    EXPECT_FALSE(ReadFile(h, in, sizeof(in), &n, &ov));
    EXPECT_TRUE(GetOverlappedResult(h, &ov, &n, TRUE));
    EXPECT_EQ(n, 2u);
    // The event is manual-reset, so it is still signalled after the wait inside
    // GetOverlappedResult.
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), WAIT_OBJECT_0);
    CloseHandle(ov.hEvent);
    EXPECT_TRUE(CloseHandle(h));
    ::close(master);

    EXPECT_EQ(CreateFileW(u"/dev/possuite-none", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(File, CancelIoExReturnsOnceTheOperationEnded)
{
    StuckDriver driver;
    plat::dev::ScopedDevice device("\\\\.\\STUCK", driver);
    HANDLE h =
        CreateFileW(u"\\\\.\\STUCK", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    OVERLAPPED ov{};
    const BYTE b[] = {1, 2, 3};
    DWORD n = 9;
    EXPECT_FALSE(WriteFile(h, b, 3, &n, &ov));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    // With FALSE the call does not wait, so a running write is reported as incomplete.
    EXPECT_FALSE(GetOverlappedResult(h, &ov, &n, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    EXPECT_TRUE(CancelIoEx(h, &ov));
    EXPECT_TRUE(driver.ended);   // ended before CancelIoEx returned
    EXPECT_FALSE(GetOverlappedResult(h, &ov, &n, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
    // The write has already ended, so there is nothing left to cancel under this OVERLAPPED.
    EXPECT_FALSE(CancelIoEx(h, &ov));
    EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);

    // Closing the handle cancels and awaits what is still pending.
    driver.ended = false;
    OVERLAPPED second{};
    EXPECT_FALSE(WriteFile(h, b, 3, &n, &second));
    EXPECT_TRUE(CloseHandle(h));
    // The flag was cleared before the second write, so only that write can have set it again.
    EXPECT_TRUE(driver.ended);
    EXPECT_FALSE(DeviceIoControl(nullptr, 1, nullptr, 0, nullptr, 0, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}   // namespace
