// The devsim program as a USB device of the machine root, started and driven as a person would.
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/devices/Devices.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

const std::string kProgram = POS_BIN_DIR "/devsim";
const char kVendorClass[] = "{0B5D4A21-7C3E-4E6F-9A10-2D3C4B5A6978}";
const std::u16string kPrinterPath = u"\\\\?\\USB#VID_2F9A&PID_0E20#AB12CD#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";

// devsim reading its input from a FIFO the test writes to; stopped with SIGTERM.
class UsbDevsim {
public:
    UsbDevsim(const std::string& dir, const std::vector<std::string>& usb)
    {
        const std::string fifo = dir + "/input";
        ::mkfifo(fifo.c_str(), 0600);
        // Both ends here, so that neither side waits for the other to open it.
        m_input = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        std::string command = "exec \"$0\" --model QV-C47II --listen 127.0.0.1:0 --out \"$1\"";
        for (const std::string& a : usb) command += " " + a;
        plat::ProcessOptions o;
        o.captureOutput = true;
        m_process = plat::startProcess("/bin/sh", {"-c", command + " < \"$2\"", kProgram, dir, fifo}, o);
    }
    ~UsbDevsim()
    {
        stop();
        if (m_input >= 0) ::close(m_input);
    }
    void say(const std::string& line) { ASSERT_EQ(::write(m_input, line.data(), line.size()), ssize_t(line.size())); }
    // Waits until the output holds `text` `times` times, or devsim ended.
    bool saidTimes(const std::string& text, size_t times = 1)
    {
        return plat::testing::eventually(
            [&] {
                const std::string out = said();
                size_t n = 0;
                for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
                return n >= times || WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0;
            },
            20000) &&
               count(text) >= times;
    }
    std::string said() const { return m_process ? plat::processOutput(m_process) : std::string(); }
    DWORD stop()
    {
        DWORD code = 255;
        if (!m_process) return code;
        ::kill(static_cast<pid_t>(plat::processId(m_process)), SIGTERM);
        if (WaitForSingleObject(m_process, 10000) != WAIT_OBJECT_0) TerminateProcess(m_process, 9);
        GetExitCodeProcess(m_process, &code);
        CloseHandle(m_process);
        m_process = nullptr;
        return code;
    }
    DWORD finish()
    {
        DWORD code = 255;
        if (WaitForSingleObject(m_process, 10000) == WAIT_OBJECT_0) GetExitCodeProcess(m_process, &code);
        return code;
    }

private:
    size_t count(const std::string& text) const
    {
        const std::string out = said();
        size_t n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
    }
    HANDLE m_process = nullptr;
    int m_input = -1;
};

std::vector<std::u16string> listed(const GUID& cls)
{
    std::vector<std::u16string> out;
    HDEVINFO set = SetupDiGetClassDevsW(&cls, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &cls, i, &data); ++i) {
        alignas(8) BYTE buffer[528];
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer);
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (SetupDiGetDeviceInterfaceDetailW(set, &data, detail, sizeof buffer, nullptr, nullptr))
            out.emplace_back(detail->DevicePath);
    }
    SetupDiDestroyDeviceInfoList(set);
    return out;
}

std::vector<BYTE> control(HANDLE h, DWORD code, DWORD outBytes)
{
    std::vector<BYTE> out(outBytes);
    DWORD returned = 0;
    if (!DeviceIoControl(h, code, nullptr, 0, out.data(), outBytes, &returned, nullptr)) return {};
    out.resize(returned);
    return out;
}

class DevsimUsb : public plat::testing::MachineRootTest {};

TEST_F(DevsimUsb, PrinterIsPluggedTakesDataAndComesAndGoesFromTheInput)
{
    UsbDevsim devsim(m_root, {"--usb", "printer", "--usb-serial", "AB12CD", "--usb-vendor", "2F9A", "--usb-product",
                              "0E20"});
    const std::string plugged = "devsim usb plugged " + plat::toUtf8(kPrinterPath) + "\n";
    ASSERT_TRUE(devsim.saidTimes(plugged)) << devsim.said();
    EXPECT_EQ(listed(GUID_DEVINTERFACE_USBPRINT), std::vector<std::u16string>{kPrinterPath});
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, plat::devices::deviceParametersKey(kPrinterPath), u"Port Description"),
              std::optional<std::u16string>(u"TALVO QV-C47II"));

    HANDLE h = CreateFileW(kPrinterPath.c_str(), GENERIC_READ | GENERIC_WRITE, 3, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const std::vector<BYTE> id = control(h, IOCTL_USBPRINT_GET_1284_ID, 2048);
    EXPECT_NE(std::string(id.begin(), id.end()).find("MDL:QV-C47II;"), std::string::npos);
    // The printer answers its status through the same device.
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "\x10\x04\x01", 3, &written, nullptr));
    BYTE status = 0;
    DWORD got = 0;
    EXPECT_TRUE(plat::testing::eventually([&] { return ReadFile(h, &status, 1, &got, nullptr) && got == 1; }, 20000));
    EXPECT_EQ(status & 0x93, 0x12);
    CloseHandle(h);

    devsim.say("usb unplug\n");
    ASSERT_TRUE(devsim.saidTimes("devsim usb unplugged\n")) << devsim.said();
    EXPECT_TRUE(listed(GUID_DEVINTERFACE_USBPRINT).empty());
    devsim.say("usb unplug\n");
    ASSERT_TRUE(devsim.saidTimes("devsim usb unplug: not plugged\n")) << devsim.said();
    devsim.say("usb plug\n");
    ASSERT_TRUE(devsim.saidTimes(plugged, 2)) << devsim.said();
    EXPECT_EQ(listed(GUID_DEVINTERFACE_USBPRINT), std::vector<std::u16string>{kPrinterPath});

    // Its end takes the device away.
    EXPECT_EQ(devsim.stop(), 0u);
    EXPECT_TRUE(listed(GUID_DEVINTERFACE_USBPRINT).empty());
}

// The vendor-class device gives its string descriptors from byte 0, the board after four bytes.
TEST_F(DevsimUsb, VendorClassDeviceAndBoardTellTheirProductString)
{
    struct Row {
        const char* kind;
        const char* product;
        size_t stringsAt;
    };
    const GUID cls = *plat::com::parseGuid(std::string_view(kVendorClass));
    for (const Row& row : {Row{"vendor", "0F01", 0}, Row{"board", "0F02", 4}}) {
        SCOPED_TRACE(row.kind);
        UsbDevsim devsim(m_root, {"--usb", row.kind, "--usb-serial", "V77", "--usb-vendor", "2F9A", "--usb-product",
                                  row.product, "--usb-class", kVendorClass});
        ASSERT_TRUE(devsim.saidTimes("devsim usb plugged ")) << devsim.said();
        const std::vector<std::u16string> paths = listed(cls);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0], u"\\\\?\\USB#VID_2F9A&PID_" + plat::toUtf16(row.product) +
                                u"#V77#{0b5d4a21-7c3e-4e6f-9a10-2d3c4b5a6978}");
        HANDLE h = CreateFileW(paths[0].c_str(), GENERIC_READ, 3, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        const std::vector<BYTE> descriptor = control(h, 0x222040, 18);
        ASSERT_EQ(descriptor.size(), 18u);
        const BYTE index = descriptor[15];
        const std::vector<BYTE> strings = control(h, 0x222048, (index + 1) * 255);
        size_t at = row.stringsAt;
        for (BYTE i = 0; i < index && at < strings.size(); ++i) at += strings[at];
        ASSERT_LT(at + 2, strings.size());
        std::u16string text;
        for (size_t i = at + 2; i + 1 < at + strings[at]; i += 2) text += char16_t(strings[i] | (strings[i + 1] << 8));
        EXPECT_EQ(text, u"TALVO QV-C47II");
        CloseHandle(h);
        EXPECT_EQ(devsim.stop(), 0u);
        EXPECT_TRUE(listed(cls).empty());
    }
}

TEST_F(DevsimUsb, WrongUsbOptionsAreRefused)
{
    const std::vector<std::vector<std::string>> rows = {
        {"--usb", "hub", "--usb-serial", "S1", "--usb-vendor", "2F9A", "--usb-product", "0E20"},
        {"--usb", "printer", "--usb-serial", "S-1", "--usb-vendor", "2F9A", "--usb-product", "0E20"},
        {"--usb", "printer", "--usb-serial", "S1", "--usb-vendor", "2F9", "--usb-product", "0E20"},
        {"--usb", "vendor", "--usb-serial", "S1", "--usb-vendor", "2F9A", "--usb-product", "0F01"},
    };
    for (const auto& row : rows) {
        UsbDevsim devsim(m_root, row);
        EXPECT_EQ(devsim.finish(), 2u) << devsim.said();
        EXPECT_NE(devsim.said().find("devsim: --usb"), std::string::npos) << devsim.said();
    }
    EXPECT_TRUE(plat::devices::simulatedDevices().empty());
}

}   // namespace
