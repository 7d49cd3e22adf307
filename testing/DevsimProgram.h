// devsim as a program of its own on loopback, started as a person starts it and stopped as a
// person stops it (SIGTERM when the object goes), for the process tests of the printer services:
// its port read from the line it prints once it listens, a power cut (kill), and, when started
// typed, a person at its standard input (a FIFO the test writes lines to).
#pragma once

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/testing/PlatformTesting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <string>
#include <vector>

namespace suitetest {

class DevsimProgram {
public:
    DevsimProgram() = default;
    DevsimProgram(const DevsimProgram&) = delete;
    DevsimProgram& operator=(const DevsimProgram&) = delete;
    ~DevsimProgram()
    {
        if (process) {
            ::kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
            if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
            CloseHandle(process);
        }
        if (input >= 0) ::close(input);
    }

    // The model served on listenPort (0: a port devsim chooses), its files in out: true once it
    // listens.
    bool start(const std::string& model, const std::string& out, int listenPort = 0)
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(
            bin() + "/devsim",
            {"--model", model, "--listen", "127.0.0.1:" + std::to_string(listenPort), "--out", out}, o);
        return listening();
    }
    // The same with its standard input a FIFO (out/input) that type() writes to.
    bool startTyped(const std::string& model, const std::string& out)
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
            {"-c", "exec \"$0\" --model \"$3\" --listen 127.0.0.1:0 --out \"$1\" < \"$2\"", bin() + "/devsim", out,
             fifo, model},
            o);
        return listening();
    }
    // A line typed; true once devsim has confirmed it with `said`.
    bool type(const std::string& line, const std::string& said)
    {
        const std::string text = line + "\n";
        if (::write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
        return plat::testing::eventually(
            [&] { return plat::processOutput(process).find(said) != std::string::npos; }, 20000);
    }
    // Ends it at once, as a power cut would: whether it ended.
    bool kill()
    {
        if (!process) return false;
        ::kill(static_cast<pid_t>(plat::processId(process)), SIGKILL);
        const bool ended = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
        CloseHandle(process);
        process = nullptr;
        return ended;
    }

    HANDLE process = nullptr;
    int port = 0;
    int input = -1;

private:
    static std::string bin() { return POS_BIN_DIR; }
    // Waits for the line that names its port; false when it ended first or never said it.
    bool listening()
    {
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
};

// The row at which `line` stands on the page at column x, from row `from` on; -1 when not.
template <typename Bitmap> int pageRowOf(const Bitmap& page, const Bitmap& line, int x = 0, int from = 0)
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

// How often `what` stands in `text`.
inline size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}   // namespace suitetest
