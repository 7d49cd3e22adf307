#include "platform/base/Trace.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void collect(std::string_view line, void* context)
{
    static_cast<std::vector<std::string>*>(context)->emplace_back(line);
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setTraceEnabled(true);
        plat::setTraceSink(collect, &m_lines);
    }
    void TearDown() override
    {
        plat::setTraceSink(nullptr, nullptr);
        plat::setTraceEnabled(false);
    }
    std::vector<std::string> m_lines;
};

TEST_F(TraceTest, EachCallIsOneLine)
{
    OutputDebugString(u"T CQVUtilApp::InitInstance in\n");
    OutputDebugStringA("T narrow\r\n");
    plat::traceW(u"T caf\u00E9");
    plat::tracef("T %s out %d", "CQVUtilApp::InitInstance", 7);
    const std::string longLine = "T " + std::string(2000, 'x');
    plat::tracef("%s", longLine.c_str());
    OutputDebugStringW(nullptr);

    const std::vector<std::string> expected = {"T CQVUtilApp::InitInstance in", "T narrow", "T caf\xC3\xA9",
                                               "T CQVUtilApp::InitInstance out 7", longLine};
    EXPECT_EQ(m_lines, expected);
}

TEST_F(TraceTest, OffCostsNothingAndWritesNothing)
{
    plat::setTraceEnabled(false);
    EXPECT_FALSE(plat::traceEnabled());
    OutputDebugString(u"T hidden");
    plat::tracef("T %s", "hidden");
    EXPECT_TRUE(m_lines.empty());
}

// A failure's reason is kept for its own thread whether tracing is on or off, and traced only when on.
TEST_F(TraceTest, FailureReasonIsKeptPerThread)
{
    plat::clearFailureReason();
    plat::traceFailure("Pocket1 %s: no DeviceID", "Q35");
    EXPECT_EQ(plat::failureReason(), "Pocket1 Q35: no DeviceID");
    plat::setTraceEnabled(false);
    const std::string longReason(700, 'r');
    plat::traceFailure("%s", longReason.c_str());
    EXPECT_EQ(plat::failureReason(), longReason);
    std::string other = "unset";
    std::thread([&] { other = plat::failureReason(); }).join();
    EXPECT_EQ(other, "");
    plat::clearFailureReason();
    EXPECT_EQ(plat::failureReason(), "");
    EXPECT_EQ(m_lines, std::vector<std::string>{"Pocket1 Q35: no DeviceID"});
}

TEST_F(TraceTest, DefaultSinkIsStderr)
{
    plat::setTraceSink(nullptr, nullptr);
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    plat::trace("T one");
    plat::trace("T two\n");
    dup2(saved, STDERR_FILENO);
    close(saved);

    std::rewind(capture);
    char buf[64] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, capture);
    std::fclose(capture);
    EXPECT_EQ(std::string(buf, n), "T one\nT two\n");
}

}   // namespace

// There is no speaker: a beep is a trace line, and it lasts its duration on the platform clock.
TEST_F(TraceTest, BeepIsALineAndTakesItsTimeOnTheClock)
{
    plat::ManualClock clock;
    plat::ScopedClock scope(clock);
    std::thread beeper([] { Beep(800, 100); });
    ASSERT_TRUE(clock.waitForSleepers(1));
    clock.advance(100);
    beeper.join();
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0], "Beep 800 Hz, 100 ms");
}
