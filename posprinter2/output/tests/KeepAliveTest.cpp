// The interface keep-alive over this service's port part on device core B's double, on the test
// clock: a zero byte every 500 ms and 0x0C at the stop, one worker however often it is started,
// and the interface check's time limit and exchange.
#include "posprinter2/output/tests/PortFixture.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/output/CPtrMltIFThread.h"

namespace posprinter2::testing {
namespace {

using namespace plat::opos;

class KeepAliveTest : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        io = OpenIO();
        fake->clearWrites();
    }
    void TearDown() override
    {
        io.reset();
        PortFixture::TearDown();
    }
    std::unique_ptr<TestIO> io;
};

TEST_F(KeepAliveTest, ZeroBytesWhileRunningAndOneFinalByte)
{
    struct Row {
        int line;
        int starts;
        std::uint32_t runMs;
        std::vector<CoreBytes> writes;
        const char* source;
    };
    const CoreBytes zero(1, '\0'), last(1, '\x0C');
    const Row rows[] = {
        {__LINE__, 1, 1600, {zero, zero, zero, last}, "1.6 s: three zero bytes, then 0x0C"},
        {__LINE__, 1, 200, {last}, "stopped within the first 500 ms: only 0x0C"},
        {__LINE__, 2, 1100, {zero, zero, last}, "started twice: one worker"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        fake->clearWrites();
        CPtrMltIFThread keepAlive(io.get());
        Drive([&] {
            for (int i = 0; i < row.starts; ++i) keepAlive.Start();
            plat::sleepMs(row.runMs);
            keepAlive.Stop();
            return 0;
        });
        EXPECT_FALSE(keepAlive.IsRunning());
        ASSERT_TRUE(fake->waitWrites(row.writes.size()));
        EXPECT_EQ(fake->writes(), row.writes);
    }
}

TEST_F(KeepAliveTest, InterfaceCheckEndsAfterTwentySecondsAndEndsItsExchange)
{
    for (LONG ms : {30000, -1}) {
        SCOPED_TRACE(ms);
        CPtrMltIFThread keepAlive(io.get());
        const auto [r, took] = Drive([&] { return keepAlive.CheckInterface(ms); }, 100);
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_GE(took, 20000u);
        EXPECT_LT(took, 20000u + 5200u);
        EXPECT_EQ(io->WaitKind(), 0) << "no exchange left armed";
    }
    // A request the port refuses is tried again after a pause, not in a tight loop.
    io->SetPortProperty(10, 1);
    CPtrMltIFThread keepAlive(io.get());
    const auto [r, took] = Drive([&] { return keepAlive.CheckInterface(1000); }, 10);
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_GE(took, 1000u);
    EXPECT_LT(took, 1200u);
}

}   // namespace
}   // namespace posprinter2::testing
