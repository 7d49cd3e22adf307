// The test build of the module as an installation uses it (each a process of its own): registered
// with regsvr, logical device "B46" imported with reg, the simulated RC-80T (or another model) served by the devsim
// program on loopback, and oposctl driving the device. Shared by the process tests of this folder
// and by tests/F17IIProcessTest.cpp.
#pragma once

#include "outside/devsim/Printer.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace posprinter2_family {

inline const std::string kBin = POS_BIN_DIR;
inline const std::string kFamilyModule = kBin + "/tests/family/PrinterServiceB.so";

// The devsim program on loopback until the test ends, with a person at its standard input (a pipe
// the test writes lines to).
struct DevsimProgram {
    HANDLE process = nullptr;
    int port = 0;
    int input = -1;
    ~DevsimProgram()
    {
        if (process) {
            ::kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
            if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
            CloseHandle(process);
        }
        if (input >= 0) ::close(input);
    }
    // Started once it printed the port it listens on.
    bool start(const std::string& out, const std::string& model = "RC80T")
    {
        if (!plat::createDirectories(out)) return false;
        const std::string fifo = out + "/input";
        if (::mkfifo(fifo.c_str(), 0600) != 0) return false;
        // Read and write, so that opening waits for no reader.
        input = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        if (input < 0) return false;
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(
            "/bin/sh",
            {"-c", "exec \"$0\" --model \"$3\" --listen 127.0.0.1:0 --out \"$1\" < \"$2\"", kBin + "/devsim", out,
             fifo, model},
            o);
        if (!process) return false;
        const std::string marker = "listening on 127.0.0.1:";
        bool ended = false;
        plat::testing::eventually(
            [&] {
                const std::string text = plat::processOutput(process);
                const size_t at = text.find(marker);
                if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                    port = std::atoi(text.c_str() + at + marker.size());
                    return true;
                }
                ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
                return ended;
            },
            30000);
        return !ended && port > 0;
    }
    // A line typed; true once devsim has confirmed it with `said`.
    bool type(const std::string& line, const std::string& said)
    {
        const std::string text = line + "\n";
        if (::write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
        return plat::testing::eventually(
            [&] { return plat::processOutput(process).find(said) != std::string::npos; }, 20000);
    }
};

// The module registered with regsvr and one logical device imported with reg: the printer service
// key's default value and the device's value lines (.reg form), written to file first.
inline void registerAndImport(const std::string& module, const std::string& device, const std::string& values,
                              const std::string& file)
{
    std::string out;
    auto rc = plat::runProcess(kBin + "/regsvr", {module}, 20000, &out);
    ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
    const std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\" +
        device + "]\r\n@=\"SOTALVO.POSPrinter.200\"\r\n" + values + "\r\n";
    ASSERT_TRUE(plat::writeFileAtomic(file, reg));
    rc = plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out);
    ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
    plat::resetRegistry();
}

class FamilyModuleFixture : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_TRUE(devsim.start(at("devsim")));
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void install(DWORD internalVersion = 2000000)
    {
        registerAndImport(kFamilyModule, "B46",
                          plat::format("\"DeviceName\"=\"QV-C46VI\"\r\n"
                                       "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                                       "\"InternalVersion\"=dword:%08x\r\n",
                                       devsim.port, static_cast<unsigned>(internalVersion)),
                          at("devices.reg"));
    }
    static std::string joined(const std::vector<std::string>& lines)
    {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    DevsimProgram devsim;
};


// Where a line's glyphs stand on a page (top row), or -1.
inline int pageRowOf(const devsim::Bitmap& page, const devsim::Bitmap& line, int x = 0, int from = 0)
{
    if (x < 0 || x + line.width > page.width) return -1;
    for (int top = from; top + line.height <= page.height; ++top) {
        bool same = true;
        for (int y = 0; y < line.height && same; ++y)
            for (int i = 0; i < line.width && same; ++i)
                same = (page.at(x + i, top + y) != 0) == (line.at(i, y) != 0);
        if (same) return top;
    }
    return -1;
}

// The positions of `wanted` in `log`, each found after the one before; fewer when one is missing.
inline std::vector<size_t> inOrder(const std::string& log, const std::vector<std::string>& wanted)
{
    std::vector<size_t> at;
    size_t from = 0;
    for (const std::string& w : wanted) {
        const size_t p = log.find(w, from);
        if (p == std::string::npos) break;
        at.push_back(p);
        from = p + w.size();
    }
    return at;
}

inline size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The first receipt as a person prints it: claim, enable (the device preparation of the enable

}   // namespace posprinter2_family
