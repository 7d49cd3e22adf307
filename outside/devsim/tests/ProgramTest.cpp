// The devsim program, started as a person would start it, reached over loopback TCP.
#include "outside/devsim/Printer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Process.h"
#include "platform/base/Sync.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
const std::string kProgram = POS_BIN_DIR "/devsim";

struct TempDir {
    outtest::TempFolder folder{"devsim-prog"};
    const std::string path = folder.path();
};

// Runs devsim until the test ends; stopped with SIGTERM as a person would stop it.
struct Running {
    HANDLE process = nullptr;
    int port = 0;
    ~Running() { stop(); }
    DWORD stop()
    {
        DWORD code = 255;
        if (!process) return code;
        kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        GetExitCodeProcess(process, &code);
        CloseHandle(process);
        process = nullptr;
        return code;
    }
};

bool startDevsim(Running& r, const std::string& out)
{
    plat::ProcessOptions o;
    o.captureOutput = true;
    r.process = plat::startProcess(kProgram, {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", out}, o);
    if (!r.process) return false;
    // The program prints its port once it listens.
    const std::string marker = "listening on 127.0.0.1:";
    for (int i = 0; i < 250; ++i) {
        std::string text = plat::processOutput(r.process);
        size_t at = text.find(marker);
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            r.port = std::atoi(text.c_str() + at + marker.size());
            return r.port > 0;
        }
        if (WaitForSingleObject(r.process, 20) == WAIT_OBJECT_0) return false;
    }
    return false;
}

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

Bytes exchange(int fd, const Bytes& request, size_t replyBytes)
{
    Bytes out;
    if (write(fd, request.data(), request.size()) != ssize_t(request.size())) return out;
    while (out.size() < replyBytes) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 3000) <= 0) break;
        std::uint8_t buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

Bytes text(const std::string& t)
{
    std::string s = "_" + t;
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

TEST(DevsimProgram, ListsModels)
{
    std::string out;
    auto code = plat::runProcess(kProgram, {"--list-models"}, 10000, &out);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    EXPECT_NE(out.find("RC80T\n"), std::string::npos) << out;
}

TEST(DevsimProgram, RefusesWhatItMustNotServe)
{
    TempDir dir;
    const std::vector<std::vector<std::string>> rows = {
        /* 0*/ {"--model", "RC80T", "--listen", "0.0.0.0:9100", "--out", dir.path},
        /* 1*/ {"--model", "RC80T", "--listen", "192.168.1.5:9100", "--out", dir.path},
        /* 2*/ {"--model", "RC80T", "--listen", "127.0.0.1", "--out", dir.path},
        /* 3*/ {"--model", "../RC80T", "--listen", "127.0.0.1:0", "--out", dir.path},
        /* 4*/ {"--bogus"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string out;
        auto code = plat::runProcess(kProgram, rows[i], 10000, &out);
        ASSERT_TRUE(code) << "row " << i;
        EXPECT_NE(*code, 0u) << "row " << i << ": " << out;
    }
}

TEST(DevsimProgram, AnswersStatusAndIdentityAndPrintsAReceipt)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    Running devsim;
    ASSERT_TRUE(startDevsim(devsim, dir.path));
    int fd = connectTo(devsim.port);
    ASSERT_GE(fd, 0);

    Bytes status = exchange(fd, {0x10, 0x04, 0x01}, 1);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0] & 0x93, 0x12) << "fixed bits of a real-time status byte";

    struct IdRow {
        std::uint8_t n;
        Bytes reply;
    };
    const std::vector<IdRow> ids = {
        /* 0*/ {0x01, {32}},
        /* 1*/ {0x41, text("2.04 TLV")},
        /* 2*/ {0x42, text("TALVO")},
        /* 3*/ {0x43, text("RC-80T")},
        /* 4*/ {0x44, text("T8A0012345")},
    };
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(exchange(fd, {0x1D, 0x49, ids[i].n}, ids[i].reply.size()), ids[i].reply) << "row " << i;

    Bytes receipt = {0x1B, 0x40, 'T', 'h', 'a', 'n', 'k', ' ', 'y', 'o', 'u', 0x0A, 0x1D, 0x56, 0x00,
                     0x1D, 0x49, 0x01};   // the last request tells us the receipt was taken
    EXPECT_EQ(exchange(fd, receipt, 1), Bytes{32});
    close(fd);
    EXPECT_EQ(devsim.stop(), 0u) << "ends cleanly on SIGTERM";

    auto png = devsim::readPng(dir.path + "/page-0001.png");
    ASSERT_TRUE(png);
    devsim::Bitmap ref = devsim::renderTextLine("Thank you");
    int mismatches = 0, black = 0;
    for (int y = 0; y < ref.height; ++y)
        for (int x = 0; x < ref.width; ++x) {
            mismatches += png->at(x, y) != ref.at(x, y);
            black += ref.at(x, y);
        }
    EXPECT_GT(black, 50);
    EXPECT_EQ(mismatches, 0);
    auto log = std::filesystem::path(dir.path) / "commands.log";
    ASSERT_TRUE(std::filesystem::exists(log));
    EXPECT_GT(std::filesystem::file_size(log), 0u);
}

} // namespace
