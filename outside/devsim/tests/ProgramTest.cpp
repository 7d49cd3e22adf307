// The devsim program, started as a person would start it, reached over loopback TCP.
#include "outside/devsim/Printer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using plat::testing::operator+;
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

bool startDevsim(Running& r, const std::string& out, const std::vector<std::string>& more = {},
                 const std::string& model = "RC80T")
{
    plat::ProcessOptions o;
    o.captureOutput = true;
    std::vector<std::string> args = {"--model", model, "--listen", "127.0.0.1:0", "--out", out};
    args.insert(args.end(), more.begin(), more.end());
    r.process = plat::startProcess(kProgram, args, o);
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

// Reads what arrives within a moment; -1 when the connection was closed by devsim.
int readsEnd(int fd, int waitMs)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return 0;
    std::uint8_t buf[4096];
    return read(fd, buf, sizeof buf) <= 0 ? -1 : 1;
}

const Bytes kStatusRequest = {0x10, 0x04, 0x01};   // DLE EOT 1

// ESC & with 20 characters of 255 x 255 bytes each, well over the command-size limit, and a last
// one of width 0: its length is known only with its last byte.
Bytes oversizedUserChars()
{
    Bytes b = {0x1B, 0x26, 255, 0x20, 0x20 + 20};
    for (int c = 0; c < 20; ++c) {
        b.push_back(255);
        b.insert(b.end(), 255 * 255, 0x55);
    }
    b.push_back(0);
    return b;
}

std::string commandLog(const std::string& dir) { return plat::readFile(dir + "/commands.log").value_or(""); }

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
    EXPECT_NE(out.find("QV-F17B\n"), std::string::npos) << out;
    EXPECT_NE(out.find("QV-F17PEELERB\n"), std::string::npos) << out;
}

TEST(DevsimProgram, HelpsAndFindsModelsAsAPersonWritesThem)
{
    std::string out;
    ASSERT_EQ(plat::runProcess(kProgram, {"--help"}, 10000, &out), std::optional<DWORD>(0));
    EXPECT_NE(out.find("usage: devsim --list-models"), std::string::npos) << out;

    TempDir dir;
    struct Row {
        const char* given;
        const char* model;   // the model file found; nullptr: none
    };
    const Row rows[] = {
        /* 0 */ {"rc80t", "RC80T"},
        /* 1 */ {"RC-80T", "RC80T"},
        /* 2 */ {"qvc47ii", "QV-C47II"},
        /* 3 */ {"RC80", nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].given);
        if (!rows[i].model) {
            auto code = plat::runProcess(
                kProgram, {"--model", rows[i].given, "--listen", "127.0.0.1:0", "--out", dir.path}, 10000,
                &out);
            EXPECT_EQ(code, std::optional<DWORD>(2)) << out;
            EXPECT_NE(out.find("unknown model \"RC80\""), std::string::npos) << out;
            EXPECT_NE(out.find("\n  RC58M\n  RC80T\n"), std::string::npos) << "the list: " << out;
            continue;
        }
        Running devsim;
        ASSERT_TRUE(startDevsim(devsim, dir.path, {}, rows[i].given));
        const std::string said = plat::processOutput(devsim.process);
        EXPECT_NE(said.find(std::string("devsim ") + rows[i].model + " listening on"), std::string::npos)
            << said;
    }
}

// devsim started again on its folder numbers on after the pages there and adds to the log after a
// line that marks where the new run begins.
TEST(DevsimProgram, ASecondStartNumbersOnAndAddsToTheLog)
{
    TempDir dir;
    const std::vector<std::string> lines = {"First run", "Second run"};
    for (const std::string& line : lines) {
        Running devsim;
        ASSERT_TRUE(startDevsim(devsim, dir.path));
        int fd = connectTo(devsim.port);
        ASSERT_GE(fd, 0);
        const Bytes receipt =
            Bytes(line.begin(), line.end()) + Bytes{0x0A, 0x1D, 0x56, 0x00, 0x1D, 0x49, 0x01};
        EXPECT_EQ(exchange(fd, receipt, 1), Bytes{32}) << "the receipt was taken";
        close(fd);
        EXPECT_EQ(devsim.stop(), 0u);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string name = dir.path + plat::format("/page-%04zu.png", i + 1);
        const auto page = devsim::readPng(name);
        ASSERT_TRUE(page) << name;
        const devsim::Bitmap want = devsim::renderTextLine(lines[i]);
        int mismatches = 0;
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x) mismatches += page->at(x, y) != want.at(x, y);
        EXPECT_EQ(mismatches, 0) << name;
    }
    EXPECT_FALSE(plat::fileExists(dir.path + "/page-0003.png"));
    const std::string log = commandLog(dir.path);
    const std::string start = "== devsim start: model RC80T, listening on 127.0.0.1:";
    const size_t firstStart = log.find(start), secondStart = log.find(start, firstStart + 1);
    ASSERT_EQ(firstStart, 0u) << log;
    ASSERT_NE(secondStart, std::string::npos) << log;
    EXPECT_EQ(log.find(start, secondStart + 1), std::string::npos) << log;
    EXPECT_LT(log.find("TEXT \"First run\""), secondStart) << log;
    EXPECT_GT(log.find("TEXT \"Second run\""), secondStart) << log;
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
        /* 5*/ {"--list-models", "--models", "/nonexistent"},   // a folder that is not there
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string out;
        auto code = plat::runProcess(kProgram, rows[i], 10000, &out);
        ASSERT_TRUE(code) << "row " << i;
        EXPECT_NE(*code, 0u) << "row " << i << ": " << out;
    }
}

// Each option that takes a value names what it wants when the value is wrong or missing, and
// the arguments count in their order: --help ends the program where it stands.
TEST(DevsimProgram, NamesWhatEachOptionWants)
{
    TempDir dir;
    const std::string none = dir.path + "/none";
    const struct {
        std::vector<std::string> options;   // after --model RC80T --listen 127.0.0.1:0 --out DIR
        DWORD code;
        const char* said;
    } rows[] = {
        /* 0*/ {{"--log-limit", "x"}, 2, "--log-limit wants a number of bytes (0 for none), got \"x\""},
        /* 1*/ {{"--log-limit", "-5"}, 2, "--log-limit wants a number of bytes"},
        /* 2*/ {{"--drawer-close-ms", "86400001"}, 2, "--drawer-close-ms wants milliseconds (0 for never)"},
        /* 3*/ {{"--drawer-close-ms", "1.5"}, 2, "--drawer-close-ms wants milliseconds"},
        /* 4*/ {{"--idle-timeout", "x", "--log-limit", "y"}, 2, "--idle-timeout wants seconds"},
        /* 5*/ {{"--pass-phrase-file", none}, 2, "cannot read the pass-phrase file"},
        /* 6*/ {{"--input", none}, 2, "cannot open the input"},
        /* 7*/ {{"--journal"}, 2, "usage: devsim"},
        /* 8*/ {{"--usb-class"}, 2, "usage: devsim"},
        /* 9*/ {{"--help", "--bogus"}, 0, "usage: devsim --list-models"},
        /*10*/ {{"-h"}, 0, "usage: devsim --list-models"},
        /*11*/ {{"--bogus", "--help"}, 2, "unknown argument \"--bogus\""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::vector<std::string> args = {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", dir.path};
        args.insert(args.end(), rows[i].options.begin(), rows[i].options.end());
        std::string out;
        auto code = plat::runProcess(kProgram, args, 10000, &out);
        ASSERT_TRUE(code) << "row " << i;
        EXPECT_EQ(*code, rows[i].code) << "row " << i << ": " << out;
        EXPECT_NE(out.find(rows[i].said), std::string::npos) << "row " << i << ": " << out;
    }
}

// --journal ROOT keeps each cut receipt as a file under ROOT/EJ/MODEL/DAY.
TEST(DevsimProgram, KeepsCutReceiptsInTheJournalFolder)
{
    TempDir dir;
    const std::string root = dir.path + "/journal";
    Running devsim;
    ASSERT_TRUE(startDevsim(devsim, dir.path + "/out", {"--journal", root}));
    int fd = connectTo(devsim.port);
    ASSERT_GE(fd, 0);
    // The identity request after the cut answers once the cut receipt is written.
    const Bytes receipt = {0x1B, 0x40, 'O', 'K', 0x0A, 0x1D, 0x56, 0x00, 0x1D, 0x49, 0x01};
    EXPECT_EQ(exchange(fd, receipt, 1), Bytes{32});
    close(fd);
    std::vector<std::string> kept;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/EJ/RC80T", ec))
        if (e.path().extension() == ".bin") kept.push_back(e.path().string());
    ASSERT_EQ(kept.size(), 1u) << root;
    EXPECT_NE(plat::readFile(kept[0]).value_or("").find("OK"), std::string::npos) << kept[0];
}

TEST(DevsimProgram, PrintsAnIpv6AddressInBrackets)
{
    TempDir dir;
    plat::ProcessOptions o;
    o.captureOutput = true;
    Running r;
    r.process =
        plat::startProcess(kProgram, {"--model", "RC80T", "--listen", "[::1]:0", "--out", dir.path}, o);
    ASSERT_TRUE(r.process);
    std::string text;
    ASSERT_TRUE(outtest::eventually([&] {
        text = plat::processOutput(r.process);
        return text.find('\n') != std::string::npos || WaitForSingleObject(r.process, 0) == WAIT_OBJECT_0;
    })) << text;
    EXPECT_NE(text.find("listening on [::1]:"), std::string::npos) << text;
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

    Bytes receipt = {
        0x1B, 0x40, 'T',  'h',  'a',  'n',  'k',  ' ', 'y', 'o',
        'u',  0x0A, 0x1D, 0x56, 0x00, 0x1D, 0x49, 0x01};   // the last request tells us the receipt was taken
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

// At SIGTERM devsim still takes what a host wrote before: every text of a line display host whose
// writes its socket had all taken, though most of them still waited at the host's end then.
TEST(DevsimProgram, TakesEveryByteAHostHadWrittenBeforeItsStop)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startDevsim(devsim, dir.path));
    const int fd = connectTo(devsim.port);
    ASSERT_GE(fd, 0);
    constexpr int kTexts = 10000;
    Bytes all = {0x1B, 0x3D, 0x02};   // ESC = 2: the customer display
    char text[16];
    for (int i = 0; i < kTexts; ++i) {
        std::snprintf(text, sizeof text, "T%05d", i);
        const Bytes upper = {0x1F, 0x24, 0x01, 0x01}, lower = {0x1F, 0x24, 0x01, 0x02};   // US $ x y
        all.insert(all.end(), upper.begin(), upper.end());
        all.insert(all.end(), text, text + 6);
        all.insert(all.end(), lower.begin(), lower.end());
        all.insert(all.end(), 19, 'x');
    }
    // Every write taken by the socket (a blocking send returns then), more than the buffers on
    // devsim's side hold.
    for (size_t sent = 0; sent < all.size();) {
        const ssize_t n = send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0) << std::strerror(errno);
        sent += static_cast<size_t>(n);
    }
    kill(static_cast<pid_t>(plat::processId(devsim.process)), SIGTERM);
    ASSERT_EQ(WaitForSingleObject(devsim.process, 120000), WAIT_OBJECT_0);
    DWORD code = 255;
    GetExitCodeProcess(devsim.process, &code);
    EXPECT_EQ(code, 0u);
    close(fd);
    const std::string log = commandLog(dir.path);
    int shown = 0;
    for (int i = 0; i < kTexts; ++i) {
        std::snprintf(text, sizeof text, "\"T%05d ", i);
        shown += log.find(text) != std::string::npos;
    }
    EXPECT_EQ(shown, kTexts);
}

// The printer keeps answering after input it must discard, and after clients that vanish or idle.
TEST(DevsimProgram, AnswersAfterOversizedCommandInOneWrite)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startDevsim(devsim, dir.path));
    int fd = connectTo(devsim.port);
    ASSERT_GE(fd, 0);
    // The command's last byte and the status request arrive in the same read.
    Bytes status = exchange(fd, oversizedUserChars() + kStatusRequest, 1);
    ASSERT_EQ(status.size(), 1u) << "no answer after the discarded command";
    EXPECT_EQ(status[0] & 0x93, 0x12);
    close(fd);
    EXPECT_NE(commandLog(dir.path).find("ESC & too large"), std::string::npos);
}

TEST(DevsimProgram, AnswersAfterRandomBytes)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startDevsim(devsim, dir.path));
    int fd = connectTo(devsim.port);
    ASSERT_GE(fd, 0);
    // 13 MiB of random bytes on one connection, read to its end; a status request on the next.
    std::mt19937 rng(18);
    Bytes noise(13u << 20);
    for (auto& v : noise) v = static_cast<std::uint8_t>(rng());
    ASSERT_EQ(send(fd, noise.data(), noise.size(), MSG_NOSIGNAL), ssize_t(noise.size()));
    shutdown(fd, SHUT_WR);
    int end = 0;
    for (int i = 0; i < 2000 && end != -1; ++i) end = readsEnd(fd, 100);
    EXPECT_EQ(end, -1) << "devsim did not finish the connection";
    close(fd);
    fd = connectTo(devsim.port);
    ASSERT_GE(fd, 0);
    Bytes status = exchange(fd, kStatusRequest, 1);
    ASSERT_EQ(status.size(), 1u) << "no answer after 13 MiB of random bytes";
    close(fd);
}

TEST(DevsimProgram, DropsHalfCommandOfClosedConnection)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startDevsim(devsim, dir.path));
    int first = connectTo(devsim.port);
    ASSERT_GE(first, 0);
    ASSERT_EQ(write(first, "\x1B", 1), 1);   // ESC alone
    close(first);
    int second = connectTo(devsim.port);
    ASSERT_GE(second, 0);
    EXPECT_EQ(exchange(second, kStatusRequest, 1).size(), 1u) << "the next client's bytes were eaten";
    close(second);
    EXPECT_NE(commandLog(dir.path).find("-- partial command dropped (1 bytes) at the end of a connection"),
              std::string::npos)
        << commandLog(dir.path);
}

TEST(DevsimProgram, ClosesIdleConnectionForTheNextClient)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startDevsim(devsim, dir.path, {"--idle-timeout", "0.2"}));
    int idle = connectTo(devsim.port);
    ASSERT_GE(idle, 0);
    EXPECT_EQ(exchange(idle, kStatusRequest, 1).size(), 1u);
    int next = connectTo(devsim.port);   // waits in the backlog while the first one holds the port
    ASSERT_GE(next, 0);
    EXPECT_EQ(exchange(next, kStatusRequest, 1).size(), 1u) << "the idle client kept the port";
    EXPECT_EQ(readsEnd(idle, 1000), -1) << "the idle connection was not closed";
    close(idle);
    close(next);
    EXPECT_NE(commandLog(dir.path).find("-- connection idle"), std::string::npos);
}

TEST(DevsimProgram, RefusesBadIdleTimeout)
{
    TempDir dir;
    for (const char* bad : {"-1", "x", ""}) {
        std::string out;
        auto code = plat::runProcess(
            kProgram,
            {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", dir.path, "--idle-timeout", bad}, 10000,
            &out);
        ASSERT_TRUE(code) << bad;
        EXPECT_EQ(*code, 2u) << bad << ": " << out;
    }
}

TEST(DevsimProgram, RefusesAGraphicDisplayTheModelHasNot)
{
    TempDir dir;
    const struct {
        std::string model;
        std::vector<std::string> options;
        const char* said;
    } rows[] = {
        /* 0*/ {"RC80T", {"--display", "led"}, "--display wants text or graphic"},
        /* 1*/ {"RC80T", {"--display"}, "usage:"},
        /* 2*/ {"RC58M", {"--display", "graphic"}, "model RC58M has no graphic customer display"},
        /* 3*/ {"RC58M", {"--graphic-display"}, "model RC58M has no graphic customer display"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::vector<std::string> args = {"--model", rows[i].model, "--listen", "127.0.0.1:0", "--out", dir.path};
        args.insert(args.end(), rows[i].options.begin(), rows[i].options.end());
        std::string out;
        auto code = plat::runProcess(kProgram, args, 10000, &out);
        ASSERT_TRUE(code) << "row " << i;
        EXPECT_EQ(*code, 2u) << "row " << i << ": " << out;
        EXPECT_NE(out.find(rows[i].said), std::string::npos) << "row " << i << ": " << out;
    }
}

// devsim on RC80T with the text as its standard input (as a person types it), its two output
// streams captured; extra are further options in one string.
bool startOnInput(Running& devsim, const std::string& dir, const std::string& text,
                  const std::string& extra = "")
{
    const std::string input = dir + "/input.txt";
    if (!plat::writeFileAtomic(input, text)) return false;
    plat::ProcessOptions o;
    o.captureOutput = true;
    devsim.process = plat::startProcess(
        "/bin/sh",
        {"-c", "exec \"$0\" --model RC80T --listen 127.0.0.1:0 --out \"$1\" " + extra + " < \"$2\"", kProgram,
         dir, input},
        o);
    return devsim.process != nullptr;
}

// Waits until devsim has said every one of the texts (on either stream); said is all it said.
bool waitForLines(Running& devsim, std::initializer_list<const char*> texts, std::string& said)
{
    return outtest::eventually(
        [&] {
            said = plat::processOutput(devsim.process);
            for (const char* t : texts)
                if (said.find(t) == std::string::npos) return false;
            return true;
        },
        5000);
}

}   // namespace

// A person's "cover open" on the standard input opens the receipt cover (DLE EOT 2 bit 0x04); a
// cover word other than open and close is named.
TEST(DevsimProgram, TheCoverFromTheInput)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "cover open\ncover shut\n"));
    std::string said;
    ASSERT_TRUE(waitForLines(devsim, {"devsim cover open\n", "unknown input \"cover shut\""}, said)) << said;
    const std::string marker = "listening on 127.0.0.1:";
    ASSERT_NE(said.find(marker), std::string::npos);
    int fd = connectTo(std::atoi(said.c_str() + said.find(marker) + marker.size()));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(exchange(fd, {0x10, 0x04, 2}, 1), Bytes{0x16});
    close(fd);
}

// A person's paper words on the standard input, the last one holding (DLE EOT 4: 0x0C near end),
// and "restart", which takes the printer away for its restart; each confirmed in its own words.
TEST(DevsimProgram, PaperAndRestartFromTheInput)
{
    {
        TempDir dir;
        Running devsim;
        ASSERT_TRUE(startOnInput(devsim, dir.path, "paper end\npaper ok\npaper near-end\npaper gone\n"));
        std::string said;
        ASSERT_TRUE(waitForLines(devsim,
                                 {"devsim paper end\n", "devsim paper ok\n", "devsim paper near-end\n",
                                  "unknown input \"paper gone\""},
                                 said))
            << said;
        const std::string marker = "listening on 127.0.0.1:";
        int fd = connectTo(std::atoi(said.c_str() + said.find(marker) + marker.size()));
        ASSERT_GE(fd, 0);
        EXPECT_EQ(exchange(fd, {0x10, 0x04, 4}, 1), Bytes{0x1E});
        close(fd);
    }
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "restart\nrestart now\n"));
    std::string said;
    ASSERT_TRUE(waitForLines(devsim, {"devsim restart\n", "unknown input \"restart now\""}, said)) << said;
    EXPECT_TRUE(outtest::eventually([&] { return commandLog(dir.path).find("-- restart (") != std::string::npos; },
                                    5000))
        << commandLog(dir.path);
}

// A person's "drawer 1 open" on the standard input opens drawer 1; the end of the input ends
// nothing. A kick opens a drawer that closes by itself after --drawer-close-ms.
TEST(DevsimProgram, DrawersFromTheInputAndClosedAfterAKick)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "drawer 1 open\nsomething else\n", "--drawer-close-ms 200"));
    std::string said;
    ASSERT_TRUE(waitForLines(devsim, {"devsim drawer 1 open\n", "unknown input \"something else\""}, said))
        << said;
    const std::string marker = "listening on 127.0.0.1:";
    ASSERT_NE(said.find(marker), std::string::npos);
    int fd = connectTo(std::atoi(said.c_str() + said.find(marker) + marker.size()));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(exchange(fd, {0x10, 0x04, 1}, 1), Bytes{0x16});
    // Drawer 1 stays as the person left it; drawer 2, kicked open, closes by itself.
    EXPECT_EQ(exchange(fd, {0x1D, 0x61, 0x01}, 4), (Bytes{0x14, 0, 0, 0}));
    EXPECT_EQ(exchange(fd, {0x1B, 0x70, 1, 10, 40}, 4), (Bytes{0x14, 0, 0, 0x40}));
    EXPECT_EQ(exchange(fd, {}, 4), (Bytes{0x14, 0, 0, 0}));
    close(fd);
}

// A person's "dip 1 01000000" sets DIP switch bank 1 (position 7 on); a bank the model lacks or
// a text that is not eight binary digits is named and changes nothing.
TEST(DevsimProgram, DipSwitchesFromTheInput)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "dip 3 11111111\ndip 2 0100\ndip 1 01000000\n"));
    std::string said;
    // The named refusals come on the other stream, in either order with devsim's own line.
    ASSERT_TRUE(waitForLines(
        devsim,
        {"devsim dip 1 01000000\n", "unknown input \"dip 3 11111111\"", "unknown input \"dip 2 0100\""},
        said))
        << said;
    EXPECT_EQ(said.find("devsim dip 2"), std::string::npos) << said;
    ASSERT_TRUE(outtest::eventually(
        [&] { return commandLog(dir.path).find("-- DIP switch 1 set to 01000000") != std::string::npos; },
        5000));
}

// A person's "set PATH VALUE" writes a key of the settings tree; the value is the rest of the line.
TEST(DevsimProgram, SettingFromTheInput)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "set\nset Setting/TSE/Note two words\n"));
    std::string said;
    ASSERT_TRUE(
        waitForLines(devsim, {"devsim set Setting/TSE/Note two words\n", "unknown input \"set\""}, said))
        << said;
}

// A person's "battery 3 1" puts the battery at level 3 on the charger, which DLE DC4 7 5 reports; a
// level beyond 6 is named and changes nothing.
TEST(DevsimProgram, BatteryFromTheInput)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "battery 9\nbattery 3 1\n"));
    std::string said;
    ASSERT_TRUE(waitForLines(devsim, {"devsim battery 3 charging\n", "unknown input \"battery 9\""}, said))
        << said;
    const std::string marker = "listening on 127.0.0.1:";
    ASSERT_NE(said.find(marker), std::string::npos);
    int fd = connectTo(std::atoi(said.c_str() + said.find(marker) + marker.size()));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(exchange(fd, {0x10, 0x14, 7, 5}, 5), (Bytes{0x37, 0x45, '1', '3', 0}));
    close(fd);
}

// A person's "counter 20 1200" gives maintenance counter 20 that total, which GS g 2 reports; a
// counter outside 1 to 127 or a value that is no number is named and changes nothing.
// A connection to the port devsim said it listens on; -1 when it said none.
int connectToListening(const std::string& said)
{
    const std::string marker = "listening on 127.0.0.1:";
    const size_t at = said.find(marker);
    return at == std::string::npos ? -1 : connectTo(std::atoi(said.c_str() + at + marker.size()));
}

TEST(DevsimProgram, MaintenanceCounterFromTheInput)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "counter 0 5\ncounter 20 many\ncounter 20 1200\n"));
    std::string said;
    ASSERT_TRUE(waitForLines(devsim,
                             {"devsim counter 20 1200\n", "unknown input \"counter 0 5\"",
                              "unknown input \"counter 20 many\""},
                             said))
        << said;
    const int fd = connectToListening(said);
    ASSERT_GE(fd, 0) << said;
    // GS g 2 0 nL nH: the counter, and n + 128 the total itself.
    EXPECT_EQ(exchange(fd, {0x1D, 0x67, 0x32, 0x00, 20, 0}, 6), (Bytes{0x5F, '1', '2', '0', '0', 0}));
    EXPECT_EQ(exchange(fd, {0x1D, 0x67, 0x32, 0x00, 148, 0}, 6), (Bytes{0x5F, '1', '2', '0', '0', 0}));
    close(fd);
}

// A person's "sensor 2 on" and "sensor 3 on" set bits 2 and 3 of the fourth automatic-status
// byte, which DLE DC4 7 1 reports; another sensor or word is named and changes nothing.
TEST(DevsimProgram, SensorsFromTheInput)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "sensor 1 on\nsensor 2 up\nsensor 2 on\nsensor 3 on\n"));
    std::string said;
    ASSERT_TRUE(waitForLines(devsim,
                             {"devsim sensor 3 on\n", "devsim sensor 2 on\n", "unknown input \"sensor 1 on\"",
                              "unknown input \"sensor 2 up\""},
                             said))
        << said;
    const int fd = connectToListening(said);
    ASSERT_GE(fd, 0) << said;
    EXPECT_EQ(exchange(fd, {0x10, 0x14, 7, 1}, 4), (Bytes{0x10, 0, 0, 0x0C}));
    close(fd);
}

// An inkjet slip model's ink cartridges from the input: the ink status after the automatic-status
// block joins what the stations' lines set.
TEST(DevsimProgram, InkFromTheInput)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "ink slip near-end\nink journal empty\nink receipt dry\nink receipt cleaning\n",
                             "--model QV-G9222"));
    std::string said;
    ASSERT_TRUE(waitForLines(devsim,
                             {"devsim ink slip near-end\n", "devsim ink receipt cleaning\n",
                              "unknown input \"ink journal empty\"", "unknown input \"ink receipt dry\""},
                             said))
        << said;
    const int fd = connectToListening(said);
    ASSERT_GE(fd, 0) << said;
    // The ink status (near end 0x20, head cleaning 0x01), then the extended status (the front up).
    EXPECT_EQ(exchange(fd, {0x1D, '(', 'B', 5, 0, 'a', '1', ',', '3', '-'}, 8),
              (Bytes{0x35, 0x61, 0x40, 0x00, 0x39, 0x40, 0x40, 0x00}));
    close(fd);
}

// A refused GS a switches no automatic status on: the real-time query after it is the first answer.
TEST(DevsimProgram, AutomaticStatusRefusedFromTheInput)
{
    TempDir dir;
    Running devsim;
    ASSERT_TRUE(startOnInput(devsim, dir.path, "asb refuse\nasb never\n", "--model QV-G9333"));
    std::string said;
    ASSERT_TRUE(waitForLines(devsim, {"devsim asb refuse\n", "unknown input \"asb never\""}, said)) << said;
    const int fd = connectToListening(said);
    ASSERT_GE(fd, 0) << said;
    EXPECT_EQ(exchange(fd, {0x1D, 'a', 0xFF, 0x10, 0x04, 0x01}, 1), (Bytes{0x12}));
    close(fd);
}

namespace {

// With --udp the agent answers the model's IPv4 settings: the tree and the agent are one state.
TEST(DevsimProgram, AgentAnswersTheTreesAddressSettings)
{
    TempDir dir;
    const unsigned pid = static_cast<unsigned>(getpid());
    const std::string address =
        "127." + std::to_string(60 + pid % 150) + "." + std::to_string((pid / 150) % 250) + ".7";
    Running devsim;
    ASSERT_TRUE(startDevsim(devsim, dir.path, {"--udp", address}));
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(3289);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    // The agent's IP query: "TALVO", 'Q', command 0 0 0 0x10, no data.
    Bytes query(14, 0);
    std::memcpy(query.data(), "TALVO", 5);
    query[5] = 'Q';
    query[9] = 0x10;
    Bytes reply;
    for (int i = 0; i < 20 && reply.empty(); ++i) {
        sendto(fd, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 250) != 1) continue;
        reply.resize(256);
        const ssize_t n = recv(fd, reply.data(), reply.size(), 0);
        reply.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    close(fd);
    ASSERT_GE(reply.size(), 35u);
    EXPECT_EQ(Bytes(reply.begin() + 21, reply.begin() + 23), (Bytes{0x80, 0x00}));   // fixed ("Manual")
    in_addr served{};
    inet_pton(AF_INET, address.c_str(), &served);
    EXPECT_EQ(0, std::memcmp(reply.data() + 23, &served, 4));
    EXPECT_EQ(Bytes(reply.begin() + 27, reply.begin() + 31), (Bytes{255, 255, 255, 0}));
    EXPECT_EQ(Bytes(reply.begin() + 31, reply.begin() + 35), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(devsim.stop(), 0u);
}

}   // namespace

namespace {

// What came on fd within 50 ms added to pending; false when the peer closed.
bool readSome(int fd, Bytes& pending)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) return true;
    std::uint8_t buf[256];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    pending.insert(pending.end(), buf, buf + n);
    return true;
}

// What a back-head slip printer sends: automatic statuses (b0 & 0x93 == 0x10) and extended
// statuses ('9' x 0x40 NUL), each four bytes, read from the wire as they come.
struct SlipWire {
    int fd = -1;
    Bytes pending;
    // Reads until a record of `kind` (0x10 the automatic status, '9' the extended one) with
    // `byte` & mask == want arrives; false when none came in 5 s.
    bool awaits(std::uint8_t kind, size_t byte, std::uint8_t mask, std::uint8_t want)
    {
        for (int rounds = 0; rounds < 100; ++rounds) {
            while (pending.size() >= 4) {
                const std::uint8_t b = pending[0];
                if ((b & 0x93) == 0x10 || b == '9') {
                    const bool asb = (b & 0x93) == 0x10;
                    const bool match = (asb ? kind == 0x10 : kind == '9') && (pending[byte] & mask) == want;
                    pending.erase(pending.begin(), pending.begin() + 4);
                    if (match) return true;
                } else {
                    pending.erase(pending.begin());
                }
            }
            if (!readSome(fd, pending)) return false;
        }
        return false;
    }
    bool slipBits(std::uint8_t want) { return awaits(0x10, 3, 0x3F, want); }
    bool send(const Bytes& b) { return write(fd, b.data(), b.size()) == ssize_t(b.size()); }
};

// devsim on a model with its standard input on a pipe the test writes to (a person at the
// printer), its output captured; what it said so far in `said`.
struct PipedDevsim {
    TempDir dir;
    Running devsim;
    int input = -1;
    std::string said;
    ~PipedDevsim() { closeInput(); }
    // Started and said to be listening; false when it did not start or said no address.
    bool start(const std::string& model)
    {
        const std::string fifo = dir.path + "/input";
        if (mkfifo(fifo.c_str(), 0600) != 0) return false;
        plat::ProcessOptions o;
        o.captureOutput = true;
        devsim.process = plat::startProcess(
            "/bin/sh",
            {"-c", "exec \"$0\" --model \"$3\" --listen 127.0.0.1:0 --out \"$1\" < \"$2\"", kProgram, dir.path, fifo, model},
            o);
        if (!devsim.process) return false;
        input = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        return input >= 0 && waitForLines(devsim, {"listening on 127.0.0.1:"}, said);
    }
    // A person's line on the pipe.
    bool say(const std::string& line)
    {
        const std::string l = line + "\n";
        return write(input, l.data(), l.size()) == ssize_t(l.size());
    }
    // The pipe closed, as a person leaving the printer.
    void closeInput()
    {
        if (input >= 0) ::close(input);
        input = -1;
    }
};

}   // namespace

// The back-head slip station as a person and the service use it: the form laid in on the input
// ("slip insert 120"), taken hold of by the slip's selection, turned over to the back (the movement
// reported while it lasts, then the form at rest at the new face), fed out by the removal feed the
// way and length set, taken away; ESC q opens the station for a validation form and releases it
// printed, DLE ENQ 3 ends a wait. GS ( B "a1,3-F7" and "aF7E8" switch the slip and extended reports
// on; the firmware number of GS I 3 is the family's 41.
TEST(DevsimProgram, BackHeadSlipFormFromTheInputThroughItsCourse)
{
    PipedDevsim sim;
    ASSERT_TRUE(sim.start("QV-Y8111II")) << sim.said;
    SlipWire wire;
    wire.fd = connectToListening(sim.said);
    ASSERT_GE(wire.fd, 0);
    EXPECT_EQ(exchange(wire.fd, {0x1D, 0x49, 0x03}, 1), Bytes{41}) << "the firmware number";

    const Bytes slipReports = {0x1D, '(', 'B', 7, 0, 'a', '1', ',', '3', '-', 'F', '7'};
    const Bytes extendedReports = {0x1D, '(', 'B', 5, 0, 'a', 'F', '7', 'E', '8'};
    ASSERT_TRUE(wire.send(slipReports + extendedReports));
    ASSERT_TRUE(wire.awaits('9', 1, 0xFF, 0x40)) << "the extended status at once";
    ASSERT_TRUE(wire.send({0x1B, 'f', 0, 5, 0x1B, 'C', 3, 0x1B, 'F', '1'}));

    ASSERT_TRUE(sim.say("slip insert 120"));
    ASSERT_TRUE(wire.slipBits(0x22)) << "laid in at the entry";
    ASSERT_TRUE(wire.awaits('9', 1, 0x10, 0x10)) << "a form in the path";
    ASSERT_TRUE(wire.send({0x1B, 'c', '0', 0x04}));
    ASSERT_TRUE(wire.slipBits(0x2C)) << "taken hold of, moving";
    ASSERT_TRUE(wire.slipBits(0x24)) << "at rest";
    ASSERT_TRUE(wire.send(Bytes{'F', 'A', 'C', 'E', ' ', 'L', 'I', 'N', 'E', '\n'} +
                          Bytes{0x1D, '(', 'G', 2, 0, 0x30, 0x44, 0x1D, '(', 'G', 2, 0, 0x54, 0x01}));
    ASSERT_TRUE(wire.slipBits(0x2C)) << "the turn-over under way";
    ASSERT_TRUE(wire.slipBits(0x24)) << "at rest on the back";
    ASSERT_TRUE(wire.send(Bytes{'E', 'N', 'D', 'O', 'R', 'S', 'E', 'D', '\n', 0x0C}));
    ASSERT_TRUE(wire.slipBits(0x20)) << "fed out, lying loose";
    ASSERT_TRUE(sim.say("slip take"));
    ASSERT_TRUE(wire.slipBits(0x00)) << "taken away";
    ASSERT_TRUE(wire.awaits('9', 1, 0x10, 0x00));

    // A validation form: the station opened by ESC q, the form printed and released by ESC q.
    ASSERT_TRUE(wire.send({0x1B, 'q'}));
    ASSERT_TRUE(wire.slipBits(0x01)) << "waiting for a form";
    ASSERT_TRUE(wire.awaits('9', 1, 0x04, 0x04));
    ASSERT_TRUE(wire.send({0x10, 0x05, 0x03}));
    ASSERT_TRUE(wire.slipBits(0x00)) << "the wait ended";
    ASSERT_TRUE(wire.send({0x1B, 'q'}));
    ASSERT_TRUE(wire.slipBits(0x01));
    ASSERT_TRUE(sim.say("slip insert"));
    ASSERT_TRUE(wire.slipBits(0x22));
    const Bytes validated = {'V', 'A', 'L', 'I', 'D', 'A', 'T', 'E', 'D', ' ', '1', '2', '.', '3', '4', '\n'};
    ASSERT_TRUE(wire.send(Bytes{0x1B, 'c', '0', 0x08} + validated + Bytes{0x1B, 'q'}));
    ASSERT_TRUE(wire.slipBits(0x20)) << "released";
    ASSERT_TRUE(sim.say("slip take"));
    ASSERT_TRUE(wire.slipBits(0x00));
    close(wire.fd);
    sim.closeInput();
    ASSERT_TRUE(waitForLines(sim.devsim, {"devsim slip removed\n"}, sim.said)) << sim.said;

    const std::string log = commandLog(sim.dir.path);
    for (const char* line : {"-- slip insertion wait 0 5", "-- slip removal length 3", "-- slip leaves backwards",
                             "-- slip at rest on face 2", "FF: slip fed out backwards, 3 lines", "-- slip wait ended",
                             "-- slip released", "-- automatic-status block taken: slip reports on"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("not simulated"), std::string::npos) << log;
    EXPECT_EQ(log.find("unknown"), std::string::npos) << log;
    for (const char* picture : {"/slip-0001-1.png", "/slip-0001-2.png", "/slip-0002-1.png"})
        EXPECT_TRUE(std::filesystem::exists(sim.dir.path + picture)) << picture;
    EXPECT_FALSE(std::filesystem::exists(sim.dir.path + "/slip-0002-2.png")) << "a validation form has one face";
    if (const char* shots = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        for (const char* picture : {"/slip-0001-1.png", "/slip-0001-2.png", "/slip-0002-1.png"})
            std::filesystem::copy_file(sim.dir.path + picture, std::string(shots) + "/QV-Y8111II-" + (picture + 1),
                                       std::filesystem::copy_options::overwrite_existing);
}

// The fifth slip generation as a person and the service meet it: the identity it answers
// (firmware 41, customize value 3 = 2, the printable width "512"), a form laid in with its value
// on the input ("slip insert 68") and the value GS r P reports once the slip's selection holds it.
TEST(DevsimProgram, FifthSlipGenerationReportsTheValueOfTheFormLaidIn)
{
    PipedDevsim sim;
    ASSERT_TRUE(sim.start("QV-Y8111V")) << sim.said;
    const int fd = connectToListening(sim.said);
    ASSERT_GE(fd, 0);
    const auto text = [](const char* t, size_t n) {
        return Bytes(reinterpret_cast<const std::uint8_t*>(t), reinterpret_cast<const std::uint8_t*>(t) + n);
    };
    EXPECT_EQ(exchange(fd, {0x1D, 0x49, 0x03}, 1), Bytes{41});
    EXPECT_EQ(exchange(fd, {0x1D, '(', 'E', 2, 0, 6, 3}, 6), text("7'3\x1F" "2\0", 6));
    EXPECT_EQ(exchange(fd, {0x10, 0x14, 0x12, 0x12, 0x00}, 8), text("7U00512\0", 8));

    ASSERT_TRUE(sim.say("slip insert 68"));
    ASSERT_TRUE(waitForLines(sim.devsim, {"devsim slip inserted\n"}, sim.said)) << sim.said;
    EXPECT_EQ(exchange(fd, {0x1B, 'c', '0', 0x04, 0x1D, 'r', 'P'}, 5), text("7+68\0", 5));
    close(fd);
}

namespace {

// Reads from fd until `needle` came (after what was read before, kept in pending); false when it
// did not come in 5 s.
bool awaitBytes(int fd, Bytes& pending, const Bytes& needle)
{
    for (int rounds = 0; rounds < 100; ++rounds) {
        if (std::search(pending.begin(), pending.end(), needle.begin(), needle.end()) != pending.end()) return true;
        if (!readSome(fd, pending)) return false;
    }
    return false;
}

}   // namespace

// The MICR reader as a person and the service meet it: a check offered on the input ("micr insert
// LINE"), read by FS a 0 n and its line sent, ejected to the exit (the standard output says so),
// taken ("micr take"); the legacy slip flags follow it in the fourth status byte.
TEST(DevsimProgram, AMicrCheckFromTheInputReadAndTaken)
{
    PipedDevsim sim;
    ASSERT_TRUE(sim.start("QV-N184")) << sim.said;
    const int fd = connectToListening(sim.said);
    ASSERT_GE(fd, 0);
    Bytes pending;
    const auto sendBytes = [&](const Bytes& b) { return write(fd, b.data(), b.size()) == ssize_t(b.size()); };
    ASSERT_TRUE(sendBytes({0x1D, 'a', 0xFF}));
    ASSERT_TRUE(awaitBytes(fd, pending, {0x10, 0x00, 0x60, 0x6F})) << "nothing in the path";
    ASSERT_TRUE(sim.say("micr insert \"t123t 456o\""));
    ASSERT_TRUE(waitForLines(sim.devsim, {"devsim micr check offered\n"}, sim.said)) << sim.said;
    ASSERT_TRUE(awaitBytes(fd, pending, {0x10, 0x00, 0x00, 0x4F})) << "W: at the entrance";
    ASSERT_TRUE(sendBytes({0x1C, 'a', '0', 0x00}));
    const std::string line = "t123t 456o";
    Bytes result = {0x5F, 0x40};
    result.insert(result.end(), line.begin(), line.end());
    result.push_back(0x00);
    ASSERT_TRUE(awaitBytes(fd, pending, result)) << "the line";
    ASSERT_TRUE(awaitBytes(fd, pending, {0x10, 0x00, 0x00, 0x60})) << "held at the top and bottom";
    ASSERT_TRUE(sendBytes({0x0C}));
    ASSERT_TRUE(waitForLines(sim.devsim, {"devsim micr check at the exit\n"}, sim.said)) << sim.said;
    ASSERT_TRUE(sim.say("micr take"));
    ASSERT_TRUE(waitForLines(sim.devsim, {"devsim micr check taken\n"}, sim.said)) << sim.said;
    ASSERT_TRUE(awaitBytes(fd, pending, {0x10, 0x00, 0x60, 0x6F})) << "taken away";
    close(fd);
    sim.closeInput();
    const std::string log = commandLog(sim.dir.path);
    for (const char* line : {"-- MICR check offered at the entrance", "-- MICR line sent: 10 characters",
                             "-- MICR check waits at the exit", "-- MICR check taken"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("t123t"), std::string::npos) << "the line is not logged";
    EXPECT_EQ(log.find("unknown"), std::string::npos) << log;
}
