// The port relay as callers use it: each caller a process of its own (portrelay_client), the
// relay's port libraries writing to the devsim program on its pseudo-terminal (COM7 through
// SERIALCOMM), on loopback, as a simulated USB printer found by its model or behind an interface
// board; with the link hub service recorded, the calls going to the service's port library.
#include "portrelay/RelayKey.h"
#include "posshared/UsbIdentity.h"

#include "platform/base/File.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/devices/Devices.h"
#include "platform/registry/Registry.h"
#include "platform/svc/Service.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;
constexpr char16_t kDevice[] = u"Software\\OLEforRetail\\ServiceOPOS\\POSPrinter\\QV-C47II";

// Owns one devsim process. Call start once per object, since it overwrites the handle the
// destructor needs, and before waitLine, which reads that process's output.
struct Devsim {
    HANDLE process = nullptr;
    ~Devsim()
    {
        if (!process) return;
        kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        // SIGTERM gives devsim five seconds to end by itself; after that it is ended by force, so
        // no simulator outlives its test.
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
    // The output has to be captured, as waitLine has no other source for the pseudo-terminal's
    // path or the chosen port.
    bool start(const std::vector<std::string>& args)
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(kBin + "/devsim", args, o);
        return process != nullptr;
    }
};

// Sets up the registry that the client processes work from. The relay under test runs inside those
// processes; this one loads it just to register it.
class RelayProcess : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        HMODULE relay = plat::loadModule(kBin + "/PortRelay.so");
        // A fatal failure in SetUp makes googletest skip the test's body, so the tests can count
        // on a registered relay.
        ASSERT_TRUE(relay) << plat::lastModuleError();
        ASSERT_EQ(plat::symbol<int (*)()>(relay, "DllRegisterServer")(), 0);
        FreeLibrary(relay);
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Writes the one logical device the clients attach, on the given port. The assertions leave
    // this helper alone when they fail; the calling test is marked failed but goes on.
    void device(const std::u16string& port)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevice, u"Port", port), 0);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevice, u"PhysicalPort", port), 0);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevice, u"GroupID", u"Ptrs_E"), 0);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDevice, u"Timeout", 1000), 0);
        // These are codes, not plain values: Baudrate 11 stands for 115200 and BitLength 1 for 8
        // data bits, as the serial settings test in RelayTest.cpp shows. They are written for USB
        // and network ports as well.
        for (const auto& [value, v] : {std::pair{u"Baudrate", 11u}, {u"BitLength", 1u}, {u"Handshake", 0u},
                                       {u"Parity", 0u}, {u"Stop", 0u}, {u"OutputBuf", 0u}})
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDevice, value, v), 0);
    }
    // One caller to its end: its lines.
    std::string client(const std::string& timeout, const std::string& text)
    {
        std::string out;
        // For runs in which every step has to succeed: the client ends with 1 as soon as one step
        // fails, and its output is then shown. Runs that are meant to fail go through caller
        // instead.
        const auto rc = plat::runProcess(kBin + "/tests/portrelay_client", {"POSPrinter\\QV-C47II", timeout, text},
                                         60000, &out);
        EXPECT_EQ(rc, std::optional<DWORD>(0)) << out;
        return out;
    }
    // A caller with arguments of its own, to its end: its lines, and its exit code when asked.
    static std::string caller(const std::vector<std::string>& args, DWORD* exitCode = nullptr)
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        HANDLE p = plat::startProcess(kBin + "/tests/portrelay_client", args, o);
        EXPECT_TRUE(p);
        // exitCode is left as it was when the process did not start.
        if (!p) return "";
        EXPECT_EQ(WaitForSingleObject(p, 60000), WAIT_OBJECT_0);
        // Read after the wait, so that the lines of the last steps are in it too.
        const std::string out = plat::processOutput(p);
        if (exitCode) {
            EXPECT_TRUE(GetExitCodeProcess(p, exitCode));
        }
        CloseHandle(p);
        return out;
    }
    static bool logHolds(const std::string& folder, const std::string& text)
    {
        // devsim writes its log in a process of its own, so the text may appear some time after
        // the client has ended. A log that does not exist yet counts as empty and is tried again.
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
    // The pseudo-terminal's path is the value's name and COM7 its data, the way Windows lists
    // serial ports under this key.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\SERIALCOMM", plat::toUtf16(pty), u"COM7"), 0);
    device(u"COM7");

    // The first caller keeps the port until the hold file is there.
    const std::string hold = at("hold");
    plat::ProcessOptions o;
    o.captureOutput = true;
    // The fourth argument is the hold file. The client looks for it 3000 times, 20 ms apart, so it
    // keeps the port for about a minute at most; the refused caller below has to be done within
    // that time.
    HANDLE first = plat::startProcess(kBin + "/tests/portrelay_client",
                                      {"POSPrinter\\QV-C47II", "2500", "Receipt over COM7\\n", hold}, o);
    ASSERT_TRUE(first);
    // Waiting for the completion proves that the port is open before the second caller tries it.
    // The 22 bytes are 17 of text, one line feed made from the two characters "\n", and the 4 of
    // the cut command.
    ASSERT_TRUE(plat::testing::eventually(
        [&] { return plat::processOutput(first).find("complete 0 bytes 22") != std::string::npos; }, 30000))
        << plat::processOutput(first);
    EXPECT_TRUE(logHolds(out, "Receipt over COM7"));
    // A caller that fails says why by the result's name and ends with 1.
    DWORD refused = 0;
    // The refusal has to be the busy result by number and name, not just some failure to open. The
    // wait for output and the close are skipped by the client after it.
    const std::string held = caller({"POSPrinter\\QV-C47II", "2500", "second"}, &refused);
    EXPECT_NE(held.find("open rc=200050 (PORT_E_BUSY: the port is held elsewhere)\n"), std::string::npos) << held;
    EXPECT_EQ(refused, 1u) << held;
    // Creating the file lets the first client close the port. Its end is awaited before the next
    // caller starts, which would otherwise meet a busy port again.
    ASSERT_TRUE(plat::writeFileAtomic(hold, ""));
    ASSERT_EQ(WaitForSingleObject(first, 30000), WAIT_OBJECT_0);
    EXPECT_NE(plat::processOutput(first).find("close rc=0"), std::string::npos);
    CloseHandle(first);
    const std::string second = client("2500", "Second caller");
    EXPECT_NE(second.find("open rc=0"), std::string::npos) << second;
    EXPECT_NE(second.find("complete 0"), std::string::npos) << second;
    EXPECT_TRUE(logHolds(out, "Second caller"));
}

TEST_F(RelayProcess, TheNetwork)
{
    // The network library goes to port 9100: a loopback address of this test's own.
    std::random_device seed;
    // Port 9100 is fixed here, so the address has to differ between test runs on one machine. The
    // parts are drawn from 1 to 250, the last one from 2 to 251, which leaves out 127.0.0.1.
    const std::string address = "127." + std::to_string(1 + seed() % 250) + "." + std::to_string(1 + seed() % 250) +
                                "." + std::to_string(2 + seed() % 250);
    {
        Devsim devsim;
        const std::string out = at("net");
        ASSERT_TRUE(devsim.start({"--model", "QV-C47II", "--listen", address + ":9100", "--out", out}));
        // Waits until the simulator listens; a client started earlier could find nobody at the
        // port.
        ASSERT_FALSE(devsim.waitLine("listening on ").empty());
        device(plat::toUtf16("NET:" + address));
        const std::string lines = client("2500", "Receipt over the network");
        EXPECT_NE(lines.find("complete 0"), std::string::npos) << lines;
        EXPECT_TRUE(logHolds(out, "Receipt over the network"));
    }
    // NET:host:PORT, as the other services write a network port: the printer at that TCP port.
    {
        Devsim devsim;
        const std::string out = at("net-port");
        ASSERT_TRUE(devsim.start({"--model", "QV-C47II", "--listen", "127.0.0.1:0", "--out", out}));
        const std::string listening = devsim.waitLine("listening on ");
        ASSERT_NE(listening.rfind(':'), std::string::npos) << listening;
        device(plat::toUtf16("NET:127.0.0.1" + listening.substr(listening.rfind(':'))));
        const std::string lines = client("2500", "Receipt to a port of its own");
        EXPECT_NE(lines.find("open rc=0"), std::string::npos) << lines;
        EXPECT_NE(lines.find("complete 0"), std::string::npos) << lines;
        EXPECT_TRUE(logHolds(out, "Receipt to a port of its own"));
    }
}

// regsvr /u a second time: the relay answers 2 (no key to remove), which is no success.
TEST_F(RelayProcess, RegsvrReportsASecondRemovalAsAFailure)
{
    plat::resetRegistry();
    std::string out;
    EXPECT_EQ(plat::runProcess(kBin + "/regsvr", {"/u", kBin + "/PortRelay.so"}, 60000, &out),
              std::optional<DWORD>(0))
        << out;
    EXPECT_NE(out.find("DllUnregisterServer in " + kBin + "/PortRelay.so succeeded."), std::string::npos)
        << out;
    // Emptied so that the check for "succeeded" below cannot be answered by the first run's text.
    out.clear();
    // Two numbers are at play: 2 is the relay's own answer, ERROR_FILE_NOT_FOUND, and appears in
    // the text, while 5 is the exit code regsvr gives for it.
    EXPECT_EQ(plat::runProcess(kBin + "/regsvr", {"/u", kBin + "/PortRelay.so"}, 60000, &out),
              std::optional<DWORD>(5))
        << out;
    EXPECT_EQ(out.find("succeeded"), std::string::npos) << out;
    EXPECT_NE(out.find("answered 2, not 0"), std::string::npos) << out;
}

TEST_F(RelayProcess, UsbByTheModelOrThroughTheBoard)
{
    HKEY key = nullptr;
    // The list key has to exist beforehand: recordClass writes nothing without it, and the check
    // of USBClassType at the end would find no value.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\TALVO\\OPOS\\USBPortListForNonHLK", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              0);
    RegCloseKey(key);
    device(u"USB1");
    // A simulated printer reporting its model (recorded as by the device id), or only an interface
    // board whose text does not match but names the board the fallback takes (recorded as 0); the
    // board's data go to devsim's pseudo-terminal.
    struct Case {
        const char* kind;
        DWORD classType;
    } cases[] = {{"printer", 1}, {"board", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const bool board = std::string(c.kind) == "board";
        Devsim devsim;
        const std::string out = at(std::string("usb-") + c.kind);
        std::vector<std::string> args = {"--model", "QV-C47II", "--listen", "127.0.0.1:0", "--out", out};
        // As a printer, devsim plugs in the simulated USB device itself. For the board it offers
        // just a pseudo-terminal, and the test plugs in the device that leads there.
        if (board)
            args.push_back("--pty");
        else
            args.insert(args.end(), {"--usb", "printer", "--usb-serial", "U1", "--usb-vendor", posshared::usb::kVendorId,
                                     "--usb-product", posshared::usb::kPrinterProductId});
        ASSERT_TRUE(devsim.start(args));
        // Unplugs the board however the round ends, a failed assertion included. Being declared
        // after devsim it is destroyed first, so the device is gone before the simulator behind
        // it. An empty vendorId means there is nothing to unplug, as in the printer round.
        struct Plugged {
            plat::devices::SimulatedDevice device;
            ~Plugged()
            {
                if (!device.vendorId.empty()) plat::devices::unplugSimulated(device);
            }
        } plugged;
        if (board) {
            plat::devices::SimulatedDevice& d = plugged.device;
            d.dataPath = devsim.waitLine("devsim pty ");
            // Comes before vendorId is set, so a failure here leaves Plugged with nothing to do.
            ASSERT_FALSE(d.dataPath.empty());
            d.vendorId = posshared::usb::kVendorId;
            d.productId = posshared::usb::kBoardProductId;
            d.serial = "B1";
            d.interfaceClass = posshared::usb::kVendorClass;
            // The layout modelOfBoard expects: four leading bytes, a first descriptor that it
            // skips, then the one with the model. "TALVO YQ-N" has no digits and differs from
            // "QV-C47", so the path is found through the fallback.
            d.strings = std::string(4, '\0') + plat::devices::stringDescriptor(u"\x0409") +
                        plat::devices::stringDescriptor(u"TALVO YQ-N");
            ASSERT_TRUE(plat::devices::plugSimulated(d));
        } else {
            ASSERT_FALSE(devsim.waitLine("devsim usb plugged ").empty());
        }
        const std::string text = std::string("Receipt over USB, ") + c.kind;
        const std::string lines = client("2500", text);
        EXPECT_NE(lines.find("complete 0"), std::string::npos) << lines;
        EXPECT_TRUE(logHolds(out, text));
        // The subkey is USB1 because that is the Port written for the logical device, and the
        // record goes by the port's name.
        EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"Software\\TALVO\\OPOS\\USBPortListForNonHLK\\USB1",
                                    u"USBClassType"),
                  std::optional<DWORD>(c.classType));
    }
}

TEST_F(RelayProcess, WithTheLinkHubServiceTheCallsGoToItsLibrary)
{
    // This registration is what turns the relay away from its standard port; no logical device is
    // written in this test.
    ASSERT_EQ(plat::svc::registerService(portrelay::kLinkHubService, u"/opt/linkhub"), 0u);
    // A relay alone in a folder: no PortHLK.so beside it.
    const std::string alone = at("alone/PortRelay.so");
    std::filesystem::create_directories(at("alone"));
    std::filesystem::copy_file(kBin + "/PortRelay.so", alone);
    const std::string log =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO/LinkHubService/PortHLK.log");
    // Each case pairs the caller's lines with the library's whole log. "Receipt" is 7 bytes and
    // the cut 4, hence 11; the numbers after it in "WriteData 11 1 0 1" are the client's two fixed
    // arguments and its client number. In the last case connecting fails, so the library is never
    // called and the log stays empty.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;   // in the caller's output
        std::string log;                  // the service library's log
        DWORD exitCode = 0;
    } cases[] = {
        {{"POSPrinter\\QV-C47II", "2500", "Receipt"},
         {"connect rc=0", "attach rc=0 client=1", "open rc=0", "complete 0 bytes 11", "close rc=0"},
         "ConnectDll\nAttach \"POSPrinter\\QV-C47II\"\nOpenPort 2500\nWriteData 11 1 0 1\nClosePort\n~CPortInterface\n"},
        // No port asked for: the library is called, then unloaded.
        {{"--no-port"}, {"connect rc=0", "hub library loaded 0"}, "ConnectDll (no port)\n"},
        {{"--relay", alone, "POSPrinter\\QV-C47II", "2500", "Receipt"},
         {"connect rc=200011 (PORT_E_LIBRARY: a library is missing, lacks an entry point or failed to start)"},
         "",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        // The cases share one log file, which is compared as a whole, so it has to start out
        // absent each time.
        std::filesystem::remove(log);
        // A value that no case expects, so that a client that never started cannot pass for one
        // that ended with 0.
        DWORD exitCode = ~0u;
        const std::string out = caller(c.args, &exitCode);
        EXPECT_EQ(exitCode, c.exitCode) << out;
        // The added line feed pins the end of the line: "complete 0 bytes 11" is not satisfied by
        // "complete 0 bytes 110".
        for (const std::string& line : c.lines) EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
        EXPECT_EQ(plat::readFile(log).value_or(""), c.log);
    }
}

}   // namespace
