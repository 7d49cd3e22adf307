// The port relay as callers use it: each caller a process of its own (portrelay_client), the
// relay's port libraries writing to the devsim program on its pseudo-terminal (COM7 through
// SERIALCOMM), on loopback, or as a simulated USB printer found by its model.
#include "portrelay/RelayKey.h"
#include "posshared/UsbIdentity.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;
constexpr char16_t kDevice[] = u"Software\\OLEforRetail\\ServiceOPOS\\POSPrinter\\QV-C47II";

struct Devsim {
    HANDLE process = nullptr;
    ~Devsim()
    {
        if (!process) return;
        kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        CloseHandle(process);
    }
    // The rest of the first output line that begins with head, once it is there.
    std::string waitLine(const std::string& head)
    {
        std::string found;
        plat::testing::eventually(
            [&] {
                const std::string text = plat::processOutput(process);
                const size_t at = text.find(head);
                if (at == std::string::npos) return false;
                const size_t end = text.find('\n', at);
                if (end == std::string::npos) return false;
                found = text.substr(at + head.size(), end - at - head.size());
                return true;
            },
            20000);
        return found;
    }
    bool start(const std::vector<std::string>& args)
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(kBin + "/devsim", args, o);
        return process != nullptr;
    }
};

class RelayProcess : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        HMODULE relay = plat::loadModule(kBin + "/PortRelay.so");
        ASSERT_TRUE(relay) << plat::lastModuleError();
        ASSERT_EQ(plat::symbol<int (*)()>(relay, "DllRegisterServer")(), 0);
        FreeLibrary(relay);
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void device(const std::u16string& port)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevice, u"Port", port), 0);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevice, u"PhysicalPort", port), 0);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevice, u"GroupID", u"Ptrs_E"), 0);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDevice, u"Timeout", 1000), 0);
        for (const auto& [value, v] : {std::pair{u"Baudrate", 11u}, {u"BitLength", 1u}, {u"Handshake", 0u},
                                       {u"Parity", 0u}, {u"Stop", 0u}, {u"OutputBuf", 0u}})
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDevice, value, v), 0);
    }
    // One caller to its end: its lines.
    std::string client(const std::string& timeout, const std::string& text)
    {
        std::string out;
        const auto rc = plat::runProcess(kBin + "/tests/portrelay_client", {"POSPrinter\\QV-C47II", timeout, text},
                                         60000, &out);
        EXPECT_EQ(rc, std::optional<DWORD>(0)) << out;
        return out;
    }
    static bool logHolds(const std::string& folder, const std::string& text)
    {
        return plat::testing::eventually(
            [&] { return plat::readFile(folder + "/commands.log").value_or("").find(text) != std::string::npos; },
            20000);
    }
};

TEST_F(RelayProcess, AReceiptOverComSevenAndAPortHeldElsewhere)
{
    Devsim devsim;
    const std::string out = at("devsim");
    ASSERT_TRUE(devsim.start({"--model", "QV-C47II", "--listen", "127.0.0.1:0", "--out", out, "--pty"}));
    const std::string pty = devsim.waitLine("devsim pty ");
    ASSERT_FALSE(pty.empty());
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\SERIALCOMM", plat::toUtf16(pty), u"COM7"), 0);
    device(u"COM7");

    // The first caller keeps the port until the hold file is there.
    const std::string hold = at("hold");
    plat::ProcessOptions o;
    o.captureOutput = true;
    HANDLE first = plat::startProcess(kBin + "/tests/portrelay_client",
                                      {"POSPrinter\\QV-C47II", "2500", "Receipt over COM7\\n", hold}, o);
    ASSERT_TRUE(first);
    ASSERT_TRUE(plat::testing::eventually(
        [&] { return plat::processOutput(first).find("complete 0 bytes 22") != std::string::npos; }, 30000))
        << plat::processOutput(first);
    EXPECT_TRUE(logHolds(out, "Receipt over COM7"));
    EXPECT_NE(client("2500", "second").find("open rc=200050"), std::string::npos);
    ASSERT_TRUE(plat::writeFileAtomic(hold, ""));
    ASSERT_EQ(WaitForSingleObject(first, 30000), WAIT_OBJECT_0);
    EXPECT_NE(plat::processOutput(first).find("close rc=0"), std::string::npos);
    CloseHandle(first);
    const std::string second = client("2500", "Second caller");
    EXPECT_NE(second.find("open rc=0"), std::string::npos) << second;
    EXPECT_NE(second.find("complete 0"), std::string::npos) << second;
    EXPECT_TRUE(logHolds(out, "Second caller"));
}

TEST_F(RelayProcess, NetworkAndUsb)
{
    // The network library goes to port 9100: a loopback address of this test's own.
    std::random_device seed;
    const std::string address = "127." + std::to_string(1 + seed() % 250) + "." + std::to_string(1 + seed() % 250) +
                                "." + std::to_string(2 + seed() % 250);
    {
        Devsim devsim;
        const std::string out = at("net");
        ASSERT_TRUE(devsim.start({"--model", "QV-C47II", "--listen", address + ":9100", "--out", out}));
        ASSERT_FALSE(devsim.waitLine("listening on ").empty());
        device(plat::toUtf16("NET:" + address));
        const std::string lines = client("2500", "Receipt over the network");
        EXPECT_NE(lines.find("complete 0"), std::string::npos) << lines;
        EXPECT_TRUE(logHolds(out, "Receipt over the network"));
    }
    {
        // A simulated USB printer found by its model; the match is recorded as by the device id.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\TALVO\\OPOS\\USBPortListForNonHLK", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  0);
        RegCloseKey(key);
        Devsim devsim;
        const std::string out = at("usb");
        ASSERT_TRUE(devsim.start({"--model", "QV-C47II", "--listen", "127.0.0.1:0", "--out", out, "--usb", "printer",
                                  "--usb-serial", "U1", "--usb-vendor", posshared::usb::kVendorId, "--usb-product",
                                  posshared::usb::kPrinterProductId}));
        ASSERT_FALSE(devsim.waitLine("devsim usb plugged ").empty());
        device(u"USB1");
        const std::string lines = client("2500", "Receipt over USB");
        EXPECT_NE(lines.find("complete 0"), std::string::npos) << lines;
        EXPECT_TRUE(logHolds(out, "Receipt over USB"));
        EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"Software\\TALVO\\OPOS\\USBPortListForNonHLK\\USB1",
                                    u"USBClassType"),
                  std::optional<DWORD>(1));
    }
}

}   // namespace
