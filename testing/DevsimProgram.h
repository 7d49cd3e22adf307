// devsim as a program of its own on loopback, started as a person starts it and stopped as a
// person stops it (SIGTERM when the object goes), for the process tests of the printer services:
// its port read from the line it prints once it listens (and its pseudo-terminal's path, when it
// serves one), a power cut (kill), and, when started typed, a person at its standard input (a FIFO
// the test writes lines to).
#pragma once

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <array>
#include <optional>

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
        stop();
        if (input >= 0) ::close(input);
    }

    // The model served on listenPort (0: a port devsim chooses), its files in out: true once it
    // listens.
    bool start(const std::string& model, const std::string& out, int listenPort = 0)
    {
        return run(model, out, listenPort, false);
    }
    // The same, with a pseudo-terminal served as well (its path in `terminal`): true once devsim
    // named both.
    bool startOnTerminal(const std::string& model, const std::string& out, int listenPort = 0)
    {
        return run(model, out, listenPort, true);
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
    // The same, saying what was missing: devsim's output when it never confirmed.
    ::testing::AssertionResult say(const std::string& line, const std::string& said)
    {
        if (type(line, said)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no \"" << said << "\" after \"" << line << "\"\n"
                                             << plat::processOutput(process);
    }
    // Stops it as a person does (SIGTERM; ended at once when it has not gone within 5 s).
    void stop()
    {
        if (!process) return;
        ::kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        CloseHandle(process);
        process = nullptr;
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
    std::string terminal;             // startOnTerminal: the pseudo-terminal's path
    std::string models;               // a folder of model files of the test's own (--models), else devsim's
    std::vector<std::string> extra;   // start: more options (--journal ROOT, ...)

private:
    static std::string bin() { return POS_BIN_DIR; }
    bool run(const std::string& model, const std::string& out, int listenPort, bool pty)
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        std::vector<std::string> args = {
            "--model", model, "--listen", "127.0.0.1:" + std::to_string(listenPort), "--out", out};
        if (pty) args.push_back("--pty");
        if (!models.empty()) args.insert(args.end(), {"--models", models});
        args.insert(args.end(), extra.begin(), extra.end());
        process = plat::startProcess(bin() + "/devsim", args, o);
        return listening(pty);
    }
    // Waits for the line that names its port (and the one that names its terminal); false when it
    // ended first or never said it.
    bool listening(bool pty = false)
    {
        if (!process) return false;
        const std::string marker = "listening on 127.0.0.1:", named = "devsim pty ";
        bool ended = false;
        plat::testing::eventually(
            [&] {
                const std::string text = plat::processOutput(process);
                const size_t at = text.find(marker);
                const size_t t = pty ? text.find(named) : 0;
                if (at != std::string::npos && text.find('\n', at) != std::string::npos &&
                    (!pty || (t != std::string::npos && text.find('\n', t) != std::string::npos))) {
                    port = std::atoi(text.c_str() + at + marker.size());
                    if (pty) terminal = text.substr(t + named.size(), text.find('\n', t) - t - named.size());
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

// A picture turned a quarter to the right, as the printer prints top to bottom.
template <typename Bitmap> Bitmap turnedRight(const Bitmap& b)
{
    Bitmap t;
    t.width = b.height;
    t.height = b.width;
    t.dots.assign(static_cast<size_t>(t.width) * t.height, 0);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            t.dots[static_cast<size_t>(y) * t.width + x] = b.at(y, b.height - 1 - x);
    return t;
}

// The bounding box of a page's black dots: left, top, right, bottom (inclusive); nullopt when white.
template <typename Bitmap> std::optional<std::array<int, 4>> blackBox(const Bitmap& page)
{
    std::array<int, 4> box{page.width, page.height, -1, -1};
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y)) {
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
            }
    if (box[2] < 0) return std::nullopt;
    return box;
}

// Whether a line of the in-process printer's command log holds `text` within ms.
template <typename Printer> bool logShows(Printer& printer, const std::string& text, DWORD ms = 10000)
{
    return printer.waitForLog(
        [&](const std::vector<std::string>& log) {
            return std::any_of(log.begin(), log.end(),
                               [&](const std::string& l) { return l.find(text) != std::string::npos; });
        },
        ms);
}

// How often `what` stands in `text`.
inline size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}   // namespace suitetest
