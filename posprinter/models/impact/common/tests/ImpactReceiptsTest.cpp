// The receipts of the impact families as a person prints them: the production module registered
// with regsvr, the logical devices "N613B", "N613BMBM", "N613IIB" and "N613IID" imported with reg,
// the simulated printer started as the devsim program, and oposctl printing two lines (and
// cutting where the model has a cutter). The first claim reads and stores the user-memory record
// with one restart (the black-mark model also writes memory switch 2, a second restart, and reads
// CharacterSet 936); the second claim writes nothing. On the offline-executing QV-N613IIB a cover
// opened after the enabling is reported by DirectIO 1900, the queued output is dropped with the
// buffer clear, and a print ends at once with an error.
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/opos/OposConstants.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace posprinter::testing;

// The status update of a cover opened.
constexpr int kCoverOpen = 11;

// The devsim program with a person at its standard input (a pipe the test writes lines to),
// stopped as a person stops it.
struct TypedDevsim {
    HANDLE process = nullptr;
    int port = 0;
    int input = -1;
    ~TypedDevsim() { stop(); }
    bool start(const std::string& model, const std::string& out)
    {
        const std::string fifo = out + "/input";
        if (::mkfifo(fifo.c_str(), 0600) != 0) return false;
        // Read and write, so that opening waits for no reader.
        input = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        if (input < 0) return false;
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(
            "/bin/sh",
            {"-c", "exec \"$0\" --model \"$1\" --listen 127.0.0.1:0 --out \"$2\" < \"$3\"", kBin + "/devsim", model,
             out, fifo},
            o);
        if (!process) return false;
        const std::string marker = "listening on 127.0.0.1:";
        const bool listening = plat::testing::eventually(
            [&] {
                const std::string text = plat::processOutput(process);
                const size_t at = text.find(marker);
                if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
                port = std::atoi(text.c_str() + at + marker.size());
                return true;
            },
            20000);
        return listening && port > 0;
    }
    // A line typed; true once devsim has confirmed it with `said`.
    bool type(const std::string& line, const std::string& said)
    {
        const std::string text = line + "\n";
        if (::write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
        return plat::testing::eventually(
            [&] { return plat::processOutput(process).find(said) != std::string::npos; }, 20000);
    }
    void stop()
    {
        if (process) {
            ::kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
            if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
            CloseHandle(process);
            process = nullptr;
        }
        if (input >= 0) ::close(input);
        input = -1;
    }
};

// The two lines of the receipt on the page from row `from` on, in the impact models' 12 x 9 cells:
// the row after the second line, or -1 when they are not there.
int receiptLines(const devsim::Bitmap& page, int from = 0)
{
    const int first = pageRowOf(
        page, devsim::renderTextLine("Receipt line 1", 1, 1, devsim::Emphasis::Off, devsim::TextFont::A, 9),
        0, from);
    if (first < 0) return -1;
    const int second = pageRowOf(
        page, devsim::renderTextLine("TOTAL 12.34", 1, 1, devsim::Emphasis::Off, devsim::TextFont::A, 9), 0,
        first + 1);
    return second < 0 ? -1 : second + 9;
}

class ImpactReceipts : public posprinter::testing::DevsimInstallation {
protected:
    void Import(const std::string& logical, const std::string& deviceName, int port, bool offlineExecution)
    {
        ImportDevice(logical, deviceName,
                     TcpPort(port) + plat::format("\"GroupID\"=\"Ptrs_E\"\r\n\"OfflineExecutionDevice\"=dword:%08x\r\n",
                                                  offlineExecution ? 1 : 0));
    }
};

TEST_F(ImpactReceipts, TwoLinesOnEachModelAndTheSettingsWrittenOnce)
{
    struct Row {
        const char* logical;
        const char* deviceName;   // also devsim's model file
        bool cut;                 // the model's table has a cutter
        bool offlineExecution;
        size_t restarts;          // in the first run
        size_t switchWrites;      // memory switch 2 "22222022", in the first run
        const char* read;         // a property read after the receipt, with its value ("" none)
        const char* source;
    };
    const Row rows[] = {
        {"N613B", "QV-N613B", true, false, 1, 0, "", "the user-memory record with one restart"},
        {"N613BMBM", "QV-N613BM_BM", true, false, 2, 1, "CharacterSet value=936",
         "also the GB18030 font by memory switch 2, a second restart"},
        {"N613IIB", "QV-N613IIB", true, true, 1, 0, "", "the second generation, executing offline"},
        {"N613IID", "QV-N613IID", false, false, 1, 0, "", "no cutter: both receipts on one page"},
    };
    const std::string recordRead = "GS ( C 05 00 00 02 80 23 34";
    const std::string recordStore = "GS ( C 06 00 00 01 80 23 34 42";
    const std::string switchWrite = "03 02 32 32 32 32 32 30 32 32";
    ASSERT_TRUE(suitetest::registerModule(kModule));
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.logical << ": " << row.source);
        plat::testing::TempFolder out("impact-receipt");
        const std::string log = out.path() + "/commands.log";
        {
            TypedDevsim devsim;
            ASSERT_TRUE(devsim.start(row.deviceName, out.path()));
            Import(row.logical, row.deviceName, devsim.port, row.offlineExecution);
            std::vector<std::string> receipt = {"POSPrinter", row.logical, "claim",       "1000", "enable", "call",
                                                "PrintNormal", "2",       "Receipt line 1\\nTOTAL 12.34\\n"};
            if (row.cut) receipt.insert(receipt.end(), {"call", "CutPaper", "90"});
            const std::string read = row.read;
            if (!read.empty()) receipt.insert(receipt.end(), {"get", read.substr(0, read.find(' '))});
            receipt.insert(receipt.end(), {"release", "close"});
            size_t restartsBefore = 0, readsBefore = 0, storesBefore = 0, switchesBefore = 0;
            for (int run = 1; run <= 2; ++run) {
                SCOPED_TRACE(::testing::Message() << "run " << run);
                std::vector<std::string> lines;
                ASSERT_TRUE(oposctl(receipt, lines, OposctlExit::Success, 120000)) << joined(lines);
                if (!read.empty()) {
                    EXPECT_NE(joined(lines).find("get " + read), std::string::npos) << joined(lines);
                }
                const std::string commands = plat::readFile(log).value_or("");
                const size_t restarts = occurrences(commands, "-- restart");
                const size_t reads = occurrences(commands, recordRead);
                const size_t stores = occurrences(commands, recordStore);
                const size_t switches = occurrences(commands, switchWrite);
                if (run == 1) {
                    EXPECT_EQ(restarts, row.restarts) << commands;
                    EXPECT_EQ(reads, 1u) << commands;
                    EXPECT_EQ(stores, 1u) << commands;
                    EXPECT_EQ(switches, row.switchWrites) << commands;
                } else {
                    EXPECT_EQ(restarts, restartsBefore) << "the second run writes nothing\n" << commands;
                    EXPECT_EQ(reads, readsBefore) << commands;
                    EXPECT_EQ(stores, storesBefore) << commands;
                    EXPECT_EQ(switches, switchesBefore) << commands;
                }
                restartsBefore = restarts;
                readsBefore = reads;
                storesBefore = stores;
                switchesBefore = switches;
            }
            if (row.offlineExecution) {
                const std::string commands = plat::readFile(log).value_or("");
                EXPECT_GE(occurrences(commands, "GS ( E 02 00 06 0C"), 2u) << "custom value 12 at each claim";
                EXPECT_GE(occurrences(commands, "FS ( e 02 00 33 FF"), 2u) << "the offline form (id 132)";
            }
        }
        // devsim has ended: the page still being printed is out too.
        const size_t pages = row.cut ? 2 : 1;
        for (size_t n = 1; n <= pages; ++n) {
            const auto page = devsim::readPng(out.path() + plat::format("/page-%04zu.png", n));
            ASSERT_TRUE(page) << plat::readFile(log).value_or("");
            EXPECT_EQ(page->width, 200) << "76 mm paper";
            const int after = receiptLines(*page);
            EXPECT_GE(after, 0) << "page " << n << " holds the receipt";
            if (!row.cut) {
                EXPECT_GE(receiptLines(*page, after), 0) << "the second receipt below the first";
            }
        }
    }
}

TEST_F(ImpactReceipts, AnOpenCoverEndsThePrintAtOnceWhenTheN613IIExecutesOffline)
{
    ASSERT_TRUE(suitetest::registerModule(kModule));
    plat::testing::TempFolder out("impact-offline");
    TypedDevsim devsim;
    ASSERT_TRUE(devsim.start("QV-N613IIB", out.path()));
    Import("N613IIB", "QV-N613IIB", devsim.port, true);
    // The cover opens once the printer is enabled; the service then reports it.
    auto app = startOposctl({"POSPrinter", "N613IIB", "claim", "1000", "enable", "wait-status", "20000", "since-open",
                             std::to_string(kCoverOpen), "call", "DirectIO", "1900", "@0",
                             "@s:", "call", "PrintNormal", "2", "Offline\\n", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_FALSE(app.waitForLine("enable rc=0").empty());
    ASSERT_TRUE(devsim.type("cover open", "devsim cover open"));
    std::vector<std::string> lines;
    // Well within the print time-out (OptionPrintTimeout, 45 s): the print ends at once.
    ASSERT_TRUE(finish(app, lines, OposctlExit::StepFailed, 30000)) << joined(lines);
    const std::string said = joined(lines);
    EXPECT_NE(said.find("wait-status status=" + std::to_string(kCoverOpen)), std::string::npos)
        << said;
    EXPECT_NE(said.find("call DirectIO rc=0 ext=0 arg2=1"), std::string::npos) << "the receipt offline\n" << said;
    EXPECT_EQ(said.find("call PrintNormal rc=0"), std::string::npos) << said;
    EXPECT_NE(said.find("call PrintNormal rc="), std::string::npos) << said;
    // (Whether the buffer clear, DLE DC4 08, goes out here depends on the order in which the port
    // part takes the automatic and the extended status of the cover: the port part's rows on the
    // double show the clear itself.)
}

}   // namespace
