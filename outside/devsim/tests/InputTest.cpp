// Where the devsim program takes a person's commands from: a terminal only while it is the
// terminal's foreground job (a devsim started with "&" in an interactive shell never stops for
// terminal input), and the file of --input, a FIFO that several writers write to one after another.
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
const std::string kProgram = POS_BIN_DIR "/devsim";
const Bytes kStatusRequest = {0x10, 0x04, 0x01};   // DLE EOT 1: bit 2 follows drawer 1
constexpr int kWaitMs = 10000;

int connectTo(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The one byte devsim answers to the status request, or -1 when no answer comes (a stopped devsim).
int statusByte(int fd)
{
    if (write(fd, kStatusRequest.data(), kStatusRequest.size()) != ssize_t(kStatusRequest.size())) return -1;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kWaitMs) <= 0) return -1;
    std::uint8_t b = 0;
    return read(fd, &b, 1) == 1 ? b : -1;
}

// The run state letter of /proc/PID/stat ('T' stopped).
char runState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() ? all[close + 2] : '?';
}

// devsim in a terminal session of its own, as a job of an interactive shell: a session leader
// holds the pseudo-terminal as its controlling terminal and starts devsim in a process group of
// its own, in the background; on the word 'f' it makes devsim's group the terminal's foreground,
// on 'b' its own again (answering each with 'k'). devsim's standard input is the terminal; its
// output and errors go to a pipe the test reads.
class TerminalJob {
public:
    bool start(const std::string& out)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
        const std::string slave = ptsname(master_);
        int control[2], answer[2], output[2];
        if (pipe2(control, O_CLOEXEC) != 0 || pipe2(answer, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return false;
        const std::vector<std::string> args = {kProgram, "--model", "RC80T", "--listen", "127.0.0.1:0", "--out", out};
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        leader_ = fork();
        if (leader_ < 0) return false;
        if (leader_ == 0) {
            for (int unused : {control[1], answer[0], output[0], master_}) close(unused);
            lead(slave, control[0], answer[1], output[1], argv.data());
        }
        close(control[0]);
        close(answer[1]);
        close(output[1]);
        control_ = control[1];
        answer_ = answer[0];
        output_ = output[0];
        return read(answer_, &devsim_, sizeof devsim_) == sizeof devsim_ && devsim_ > 0;
    }

    ~TerminalJob()
    {
        if (devsim_ > 0) {
            kill(devsim_, SIGCONT);
            kill(devsim_, SIGTERM);
        }
        if (control_ >= 0) close(control_);
        if (leader_ > 0) waitpid(leader_, nullptr, 0);
        for (int fd : {answer_, output_, master_})
            if (fd >= 0) close(fd);
    }

    bool foreground() { return tell('f'); }
    bool background() { return tell('b'); }
    bool type(const std::string& line) { return write(master_, line.data(), line.size()) == ssize_t(line.size()); }
    pid_t devsim() const { return devsim_; }

    // Waits until devsim's output holds text; said is all it said so far.
    bool waitFor(const std::string& text)
    {
        for (;;) {
            if (said_.find(text) != std::string::npos) return true;
            pollfd p{output_, POLLIN, 0};
            if (poll(&p, 1, kWaitMs) <= 0) return false;
            char bytes[512];
            const ssize_t n = read(output_, bytes, sizeof bytes);
            if (n <= 0) return false;
            said_.append(bytes, static_cast<size_t>(n));
            drainEcho();
        }
    }
    const std::string& said() const { return said_; }

private:
    // The session leader's life, in the child: only system calls until the exec.
    [[noreturn]] static void lead(const std::string& slavePath, int control, int answer, int output, char** argv)
    {
        signal(SIGTTOU, SIG_IGN);   // taking the terminal back from the background
        if (setsid() < 0) _exit(120);
        const int slave = open(slavePath.c_str(), O_RDWR);
        if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(121);
        const pid_t child = fork();
        if (child == 0) {
            setpgid(0, 0);
            signal(SIGTTOU, SIG_DFL);
            dup2(slave, 0);
            dup2(output, 1);
            dup2(output, 2);
            execv(argv[0], argv);
            _exit(127);
        }
        setpgid(child, child);
        close(output);
        if (write(answer, &child, sizeof child) != sizeof child) _exit(122);
        char word = 0;
        while (read(control, &word, 1) == 1) {
            tcsetpgrp(slave, word == 'f' ? child : getpgrp());
            if (write(answer, "k", 1) != 1) break;
        }
        kill(child, SIGCONT);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        _exit(0);
    }

    bool tell(char word)
    {
        char ack = 0;
        return write(control_, &word, 1) == 1 && read(answer_, &ack, 1) == 1 && ack == 'k';
    }

    // The terminal's echo of what the test typed, read so that it never fills.
    void drainEcho()
    {
        char bytes[512];
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, 0) > 0 && read(master_, bytes, sizeof bytes) > 0) {
        }
    }

    int master_ = -1, control_ = -1, answer_ = -1, output_ = -1;
    pid_t leader_ = -1, devsim_ = -1;
    std::string said_;
};

int portIn(const std::string& said)
{
    const std::string marker = "listening on 127.0.0.1:";
    const size_t at = said.find(marker);
    return at == std::string::npos ? 0 : std::atoi(said.c_str() + at + marker.size());
}

}   // namespace

// In the background devsim neither reads the terminal nor stops: it answers the printer's port and
// leaves the typed line waiting; brought to the foreground it takes the line, and sent back it
// again leaves the next one until it is in front once more.
TEST(DevsimInput, ATerminalIsReadOnlyInTheForeground)
{
    outtest::TempFolder dir("devsim-input");
    TerminalJob job;
    ASSERT_TRUE(job.start(dir.path()));
    ASSERT_TRUE(job.waitFor("listening on 127.0.0.1:")) << job.said();
    const int fd = connectTo(portIn(job.said()));
    ASSERT_GE(fd, 0);
    const int closed = statusByte(fd);
    ASSERT_GE(closed, 0);

    ASSERT_TRUE(job.type("drawer 1 open\n"));
    EXPECT_EQ(statusByte(fd), closed) << "devsim answered nothing or took the line in the background";
    EXPECT_NE(runState(job.devsim()), 'T');

    ASSERT_TRUE(job.foreground());
    EXPECT_TRUE(job.waitFor("devsim drawer 1 open\n")) << job.said();
    const int open = statusByte(fd);
    EXPECT_EQ(open, closed | 0x04);

    ASSERT_TRUE(job.background());
    ASSERT_TRUE(job.type("drawer 1 close\n"));
    EXPECT_EQ(statusByte(fd), open);
    EXPECT_NE(runState(job.devsim()), 'T');
    EXPECT_EQ(job.said().find("drawer 1 closed"), std::string::npos);

    ASSERT_TRUE(job.foreground());
    EXPECT_TRUE(job.waitFor("devsim drawer 1 closed\n")) << job.said();
    EXPECT_EQ(statusByte(fd), closed);
    close(fd);
}

// --input FIFO: every writer's lines are taken, one writer after another (a writer's close is no
// end), whatever the standard input is; a file that cannot be opened is named and ends devsim
// with 2.
TEST(DevsimInput, CommandsFromAFifoAndAFile)
{
    outtest::TempFolder dir("devsim-input");
    const std::string fifo = dir.path() + "/devsim.in";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    plat::ProcessOptions o;
    o.captureOutput = true;
    HANDLE process = plat::startProcess(
        kProgram, {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", dir.path(), "--input", fifo}, o);
    ASSERT_NE(process, nullptr);
    auto said = [&](const std::string& text) {
        return outtest::eventually([&] { return plat::processOutput(process).find(text) != std::string::npos; },
                                   kWaitMs);
    };
    ASSERT_TRUE(said("listening on"));
    for (const char* line : {"drawer 1 open\n", "cover open\n"}) {
        const int w = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(w, 0);
        ASSERT_EQ(write(w, line, strlen(line)), ssize_t(strlen(line)));
        close(w);
    }
    EXPECT_TRUE(said("devsim drawer 1 open\n")) << plat::processOutput(process);
    EXPECT_TRUE(said("devsim cover open\n")) << plat::processOutput(process);
    kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
    EXPECT_EQ(WaitForSingleObject(process, kWaitMs), WAIT_OBJECT_0);
    CloseHandle(process);

    const std::string file = dir.path() + "/commands.txt";
    ASSERT_TRUE(plat::writeFileAtomic(file, "paper near-end\n"));
    process = plat::startProcess(
        kProgram, {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", dir.path(), "--input", file}, o);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(said("devsim paper near-end\n")) << plat::processOutput(process);
    kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
    EXPECT_EQ(WaitForSingleObject(process, kWaitMs), WAIT_OBJECT_0);
    CloseHandle(process);

    process = plat::startProcess(kProgram,
                                 {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", dir.path(), "--input",
                                  dir.path() + "/missing"},
                                 o);
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(WaitForSingleObject(process, kWaitMs), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    EXPECT_EQ(code, 2u);
    EXPECT_NE(plat::processOutput(process).find("cannot open the input " + dir.path() + "/missing"),
              std::string::npos)
        << plat::processOutput(process);
    CloseHandle(process);
}
