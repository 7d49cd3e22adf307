// MicrServiceL.so as an installation uses it, each a process: registered with regsvr, its logical
// device "QV-N184_MICR" set up with reg import, a check read through oposctl from the devsim
// program's QV-N184 on loopback, the check offered and taken on devsim's standard input as a
// person does it.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;

// The devsim program on loopback, its standard input a pipe the test writes a person's lines to.
class Devsim {
public:
    ~Devsim() { stop(); }
    bool start(const std::string& folder)
    {
        m_folder = folder;
        const std::string fifo = folder + "/input";
        if (mkfifo(fifo.c_str(), 0600) != 0) return false;
        plat::ProcessOptions o;
        o.captureOutput = true;
        m_process = plat::startProcess(
            "/bin/sh",
            {"-c", "exec \"$0\" --model QV-N184 --listen 127.0.0.1:0 --out \"$1\" < \"$2\"", kBin + "/devsim", folder, fifo},
            o);
        if (!m_process) return false;
        m_input = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        const std::string marker = "listening on 127.0.0.1:";
        return m_input >= 0 && plat::testing::eventually([&] {
                   const std::string text = plat::processOutput(m_process);
                   const size_t at = text.find(marker);
                   if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
                   m_port = std::atoi(text.c_str() + at + marker.size());
                   return true;
               });
    }
    // A person's line on the input, and the confirmation devsim answers it with.
    bool say(const std::string& line, const std::string& answer)
    {
        const std::string l = line + "\n";
        if (write(m_input, l.data(), l.size()) != ssize_t(l.size())) return false;
        return plat::testing::eventually([&] { return plat::processOutput(m_process).find(answer + "\n") != std::string::npos; });
    }
    int port() const { return m_port; }
    std::string log() const { return plat::readFile(m_folder + "/commands.log").value_or(""); }
    std::string said() const { return plat::processOutput(m_process); }
    void stop()
    {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
        if (!m_process) return;
        kill(static_cast<pid_t>(plat::processId(m_process)), SIGTERM);
        if (WaitForSingleObject(m_process, 5000) != WAIT_OBJECT_0) TerminateProcess(m_process, 9);
        CloseHandle(m_process);
        m_process = nullptr;
    }

private:
    HANDLE m_process = nullptr;
    int m_input = -1, m_port = 0;
    std::string m_folder;
};

struct Row {
    const char* what;
    std::string line;
    DWORD settings, fireError;
    std::string endInsertion;           // the EndInsertion line's beginning
    std::string event;                  // the event line the read gives
    std::vector<std::string> values;    // get lines that must be there
    std::string readCommand;            // the read command as the log shows it
};

class MicrLegacyProcess : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_TRUE(plat::createDirectories(at("Temp/Stats"), 0770));
        std::string out;
        ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {kBin + "/MicrServiceL.so"}, 20000, &out), std::optional<DWORD>(0))
            << out;
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void importDevice(int port, const Row& row)
    {
        char values[160];
        std::snprintf(values, sizeof values, "\"Settings\"=dword:%08x\r\n\"DSSFireError\"=dword:%08x\r\n",
                      static_cast<unsigned>(row.settings), static_cast<unsigned>(row.fireError));
        const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\QV-N184_MICR]\r\n"
                                 "@=\"SoTALVO.MICR.1\"\r\n"
                                 "\"DllName\"=\"MicrServiceL.dll\"\r\n"
                                 "\"Port\"=\"NET:127.0.0.1:" +
                                 std::to_string(port) +
                                 "\"\r\n"
                                 "\"CapASB\"=dword:00000001\r\n"
                                 "\"DataWaitTime\"=dword:00002710\r\n"
                                 // Good reads counted here, retrievable, resettable, updatable.
                                 "\"StatsGoodReadCount\"=dword:00000107\r\n" +
                                 std::string(values) +
                                 // The statistics file's folder: C:\Temp\Stats of the machine.
                                 "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0]\r\n"
                                 "\"TemporaryDir\"=\"C:\\\\Temp\"\r\n"
                                 "\"Statistics\"=\"Stats\"\r\n";
        const std::string file = at("micr.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, text));
        std::string out;
        ASSERT_EQ(plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out), std::optional<DWORD>(0)) << out;
        plat::resetRegistry();
    }
};

bool holds(const std::vector<std::string>& lines, const std::string& head)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
}

// A check read from insertion to removal: the check offered once DataEventEnabled is set, taken as
// it comes out (asked once the fields were read). E-13B's business check, CMC7's font (this service
// hands its line to the E-13B parser too), and an unreadable character as an error event of its
// own (DSSFireError 1) or as EndInsertion's result with an error event (0).
TEST_F(MicrLegacyProcess, AReadOfTheQvN184ThroughOposctl)
{
    const std::string business = "o006150o 1 t306498219t 40891573o a0000123456a";
    const std::string cmc7 = "=5540123=0987654321^30649821906/0000001500#";
    const std::string unreadable = "t907150448t 40891?7302o 0715 a0000012345a";
    const Row rows[] = {
        /* 0 */ {"E-13B business check", business, 8, 0, "call EndInsertion rc=0 ", "event SOData status=0",
                 {"get RawData value=\"" + business + "\"", "get AccountNumber value=\"40891573\"",
                  "get TransitNumber value=\"306498219\"", "get BankNumber value=\"9821\"",
                  "get SerialNumber value=\"006150\"", "get Amount value=\"0000123456\"", "get EPC value=\"1\"",
                  "get CheckType value=2"},
                 "FS a 0 30"},
        /* 1 */ {"CMC7 font", cmc7, 16, 0, "call EndInsertion rc=0 ", "event SOData status=0",
                 {"get RawData value=\"" + cmc7 + "\""}, "FS a 0 31"},
        /* 2 */ {"unreadable, error event", unreadable, 8, 1, "call EndInsertion rc=0 ",
                 "event SOError rc=114 ext=203", {"get RawData value=\"" + unreadable + "\""}, "FS a 0 30"},
        /* 3 */ {"unreadable, EndInsertion's result", unreadable, 8, 0, "call EndInsertion rc=106 (OPOS_E_ILLEGAL) ext=70002",
                 "event SOError rc=106 ext=70002", {}, "FS a 0 30"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(std::string("row ") + std::to_string(i) + ": " + row.what);
        const std::string folder = at("devsim-" + std::to_string(i));
        ASSERT_TRUE(plat::createDirectories(folder, 0700));
        Devsim devsim;
        ASSERT_TRUE(devsim.start(folder)) << devsim.said();
        ASSERT_NO_FATAL_FAILURE(importDevice(devsim.port(), row));
        plat::testing::OposctlProcess app(
            kBin, {"MICR", "QV-N184_MICR", "claim", "1000", "enable", "set", "DataEventEnabled", "1", "call",
                   "BeginInsertion", "10000", "call", "EndInsertion", "wait-events", "3000", "1", "get", "RawData", "get",
                   "AccountNumber", "get", "TransitNumber", "get", "BankNumber", "get", "SerialNumber", "get", "Amount",
                   "get", "EPC", "get", "CheckType", "call", "BeginRemoval", "10000", "call", "EndRemoval", "call",
                   "RetrieveStatistics", "@s:", "release", "close"});
        ASSERT_TRUE(app.started());
        ASSERT_FALSE(app.waitForLine("set DataEventEnabled").empty()) << devsim.said();
        ASSERT_TRUE(devsim.say("micr insert " + row.line, "devsim micr check offered")) << devsim.said();
        ASSERT_FALSE(app.waitForLine("get CheckType").empty()) << devsim.log();
        ASSERT_TRUE(devsim.say("micr take", "devsim micr check taken")) << devsim.said();
        const plat::testing::OposctlRun run = app.finish(60000);
        const std::string log = devsim.log();
        EXPECT_TRUE(holds(run.lines, "claim rc=0 ")) << run.text();
        EXPECT_TRUE(holds(run.lines, "call BeginInsertion rc=0 ")) << run.text();
        EXPECT_TRUE(holds(run.lines, row.endInsertion)) << run.text() << log;
        EXPECT_TRUE(holds(run.lines, row.event)) << run.text();
        for (const std::string& value : row.values) EXPECT_TRUE(holds(run.lines, value)) << value << "\n" << run.text();
        EXPECT_TRUE(holds(run.lines, "call BeginRemoval rc=0 ")) << run.text() << log;
        EXPECT_TRUE(holds(run.lines, "call EndRemoval rc=0 ")) << run.text();
        EXPECT_TRUE(holds(run.lines, "release rc=0 ")) << run.text();
        EXPECT_NE(log.find(row.readCommand), std::string::npos) << log;
        EXPECT_NE(log.find("\nFF\n"), std::string::npos) << "the eject\n" << log;
        const std::string statistics = run.text();
        EXPECT_TRUE(holds(run.lines, "call RetrieveStatistics rc=0 ")) << statistics;
        if (i == 0) {
            for (const char* entry : {"<DeviceCategory UPOS=\\\"MICR\\\"/>",
                                      "<Name>GoodReadCount</Name>\\x0A      <Value>1</Value>"})
                EXPECT_NE(statistics.find(entry), std::string::npos) << entry << "\n" << statistics;
        }
    }
}

}   // namespace
