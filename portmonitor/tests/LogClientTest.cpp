// The log-service client against the service stand-in, in this process.
#include "outside/DriverLogService/LogServiceFake.h"
#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/registry/Registry.h"
#include "platform/svc/Service.h"
#include "portmonitor/LogClient.h"
#include "testing/SuiteTesting.h"

#include <signal.h>

#include <cstring>

using namespace portmonitor;
using driverlogservice::LogServiceFake;

namespace {

class LogClientTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
    }
    std::unique_ptr<LogServiceFake> service()
    {
        std::string why;
        auto s = LogServiceFake::start(&why);
        EXPECT_TRUE(s) << why;
        return s;
    }
    static std::u16string text(const driverlogservice::Message& m) { return m.text; }
};

std::uint32_t field(const std::vector<std::uint8_t>& h, size_t offset)
{
    std::uint32_t v = 0;
    std::memcpy(&v, h.data() + offset, 4);
    return v;
}

TEST_F(LogClientTest, AMessageIsTheHeaderTheTagAndTheText)
{
    auto s = service();
    ASSERT_TRUE(s);
    ASSERT_EQ(LogClientStart(), ERROR_SUCCESS);
    LogClientPost(u"ABCDEFGH", u"hello");   // an 8-character tag travels as its first 6
    LogClientPostData(u"SPL", u"with data", 3, "xyz");
    ASSERT_TRUE(s->waitForMessages(2));
    LogClientStop();
    const auto m = s->messages();
    struct Row {
        size_t offset;
        std::uint32_t value;
        const char* what;
    };
    const Row rows[] = {
        /* 0 */ {0, 48, "header length"},
        /* 1 */ {4, 12, "common part"},
        /* 2 */ {8, 1, "kind: text"},
        /* 3 */ {12, 36, "kind-specific part"},
        /* 4 */ {24, GetCurrentProcessId(), "process id"},
        /* 5 */ {28, GetCurrentThreadId(), "thread id"},
        /* 6 */ {32, 12, "tag bytes"},
        /* 7 */ {36, 10, "text bytes"},
        /* 8 */ {40, 0, "data bytes"},
        /* 9 */ {44, 0, "data bytes again"},
    };
    for (const auto& r : rows) EXPECT_EQ(field(m[0].header, r.offset), r.value) << r.what;
    EXPECT_EQ(m[0].tag, u"ABCDEF");
    EXPECT_EQ(m[0].text, u"hello");
    EXPECT_EQ(field(m[1].header, 8), 2u);
    EXPECT_EQ(field(m[1].header, 40), 3u);
    EXPECT_EQ(field(m[1].header, 44), 3u);
    EXPECT_EQ(m[1].data, "xyz");
    std::uint64_t stamp = 0;
    std::memcpy(&stamp, m[0].header.data() + 16, 8);
    EXPECT_GT(stamp, 130000000000000000ull);   // a FILETIME of this century
}

TEST_F(LogClientTest, WhileTheServiceIsAwayTheBoundDropsTheOldestAndOrderHolds)
{
    plat::ScaledClock fast(20.0);
    plat::ScopedClock clockScope(fast);
    auto s = service();
    ASSERT_TRUE(s);
    s->pause();   // running, but not ready
    ASSERT_EQ(LogClientStart(), ERROR_SUCCESS);
    for (int i = 0; i <= 4000; ++i) LogClientPost(u"SPL", plat::formatW(u"m%d", i).c_str());
    // The service comes back only after the sender has tried again with the queue full (forty
    // retry intervals, a real second): m0, even if it was out on a try all through the posts, has
    // failed by then instead of reaching the service that came back during its try.
    plat::sleepMs(20000);
    ASSERT_TRUE(s->resume());
    ASSERT_TRUE(s->waitForMessages(4000, 60000));
    LogClientStop();
    const auto m = s->messages();
    ASSERT_EQ(m.size(), 4000u);
    // m0 failed while the service was away; once the bound is reached it is the oldest and is
    // dropped, whether it sat in the queue or was out on a try.
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i].text != plat::formatW(u"m%d", static_cast<int>(i + 1)))
            FAIL() << "message " << i << " out of order";
}

TEST_F(LogClientTest, StartsCountAndTheLastStopEndsTheSender)
{
    auto s = service();
    ASSERT_TRUE(s);
    ASSERT_EQ(LogClientStart(), ERROR_SUCCESS);
    ASSERT_EQ(LogClientStart(), ERROR_SUCCESS);
    LogClientStop();
    LogClientPost(u"SPL", u"still running");
    ASSERT_TRUE(s->waitForMessages(1));
    LogClientStop();
    LogClientPost(u"SPL", u"after the last stop");
    LogClientPost(u"SPL", u"");
    EXPECT_FALSE(s->waitForMessages(2, 300));
}

TEST_F(LogClientTest, AStopWithMessagesLeftReportsThemInOneEvent)
{
    plat::ScaledClock fast(20.0);
    plat::ScopedClock clockScope(fast);
    auto s = service();
    ASSERT_TRUE(s);
    s->pause();
    ASSERT_EQ(LogClientStart(), ERROR_SUCCESS);
    LogClientPost(u"SPL", u"one");
    LogClientPost(u"SPL", u"two");
    LogClientPostData(u"SPL", u"three", 4, "data");
    LogClientStop();   // drains for 5 s, then reports
    auto log = plat::readFile(plat::svc::eventLogPath());
    ASSERT_TRUE(log);
    EXPECT_EQ(std::count(log->begin(), log->end(), '\n'), 1) << *log;
    EXPECT_NE(log->find("LinkHubService information 0 0: "), std::string::npos) << *log;
    for (const char* part : {",SPL,one\\n", ",SPL,two\\n", ",SPL,three,4\\n"})
        EXPECT_NE(log->find(part), std::string::npos) << part;
    EXPECT_NE(log->find("Send failed "), std::string::npos);
    EXPECT_EQ(log->find("Send failed 0 times."), std::string::npos);
    EXPECT_TRUE(s->messages().empty());
}

TEST_F(LogClientTest, TheStateEventTellsWhetherTheServiceIsReady)
{
    EXPECT_FALSE(LogServiceReady());   // no event: the test's own one starts set
    auto s = service();
    ASSERT_TRUE(s);
    EXPECT_TRUE(LogServiceReady());
    s->pause();
    EXPECT_FALSE(LogServiceReady());
    ASSERT_TRUE(s->resume());
    EXPECT_TRUE(LogServiceReady());
}

TEST_F(LogClientTest, AFailedFirstStartIsTriedAgainTenSecondsLater)
{
    // Five times real time: the service's start between the first two starts must stay well
    // inside the ten seconds (at fifty times, 200 real milliseconds on a loaded machine were enough
    // to make the second start late enough to try again).
    plat::ScaledClock fast(5.0);
    plat::ScopedClock clockScope(fast);
    CLogLib log;
    log.Start();   // no service: nothing is started
    log.Log(5, u"lost %d", 1);
    auto s = service();
    ASSERT_TRUE(s);
    log.Start();   // too early to try again
    log.Log(5, u"lost %d", 2);
    Sleep(kLogStartRetryMs);
    log.Start();
    log.Log(5, u"kept %s", u"%s");   // a directive an argument brings stays text
    ASSERT_TRUE(s->waitForMessages(1));
    log.Stop();
    const auto m = s->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, u"kept %s");
    EXPECT_EQ(m[0].tag, u"SPL");
}

// The spooler host unloads the monitor at its stop; the monitor's log sender, busy with the log
// service, ends before its module goes (it was left running on the unloaded code, SIGSEGV).
TEST_F(LogClientTest, TheSpoolerHostStopsCleanlyWhileTheLogServiceRuns)
{
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE,
                                 u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\TALVO QV Port Monitor",
                                 u"Driver", u"DriverPortMonitor.dll"),
              ERROR_SUCCESS);
    plat::ProcessOptions options;
    options.extraEnvironment = {"POSSUITE_ROOT=" + m_root};
    options.captureOutput = true;
    struct Program {
        HANDLE process = nullptr;
        ~Program()
        {
            if (!process) return;
            ::kill(static_cast<pid_t>(plat::processId(process)), SIGKILL);
            WaitForSingleObject(process, 60000);
            CloseHandle(process);
        }
        bool says(const char* line) const
        {
            return plat::testing::eventually(
                [&] { return plat::processOutput(process).find(line) != std::string::npos; }, 60000);
        }
    } service, spooler;
    service.process = plat::startProcess(POS_BIN_DIR "/DriverLogService", {}, options);
    ASSERT_NE(service.process, nullptr);
    ASSERT_TRUE(service.says("DriverLogService ready\n")) << plat::processOutput(service.process);
    spooler.process = plat::startProcess(POS_BIN_DIR "/spoolhost", {}, options);
    ASSERT_NE(spooler.process, nullptr);
    ASSERT_TRUE(spooler.says("spoolhost ready, 1 monitor\n")) << plat::processOutput(spooler.process);
    // The monitor's lines reach the service: its sender runs.
    ASSERT_TRUE(service.says("SPL <- InitializePrintMonitor2()")) << plat::processOutput(service.process);
    ::kill(static_cast<pid_t>(plat::processId(spooler.process)), SIGTERM);
    ASSERT_EQ(WaitForSingleObject(spooler.process, 60000), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    ASSERT_TRUE(GetExitCodeProcess(spooler.process, &code));
    EXPECT_EQ(code, 0u) << plat::processOutput(spooler.process);
}

}   // namespace
