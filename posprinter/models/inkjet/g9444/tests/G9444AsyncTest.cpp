// The inkjet asynchronous output on the device core's double: while the recovering flag is set a
// queued job fails at once with 106/10019 and nothing is sent; a retry after the recovery sends it.
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Async.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// The destructor stops the output itself, so a test that leaves early through a failed ASSERT, and
// so misses its own Stop, does not destroy a part that is still running.
class Async : public CPtrG9444Async {
public:
    using CPtrG9444Async::CPtrG9444Async;
    ~Async() override { Stop(); }
};

class G9444AsyncTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        property.SetPropertyNumber(pid::DeviceEnabled, 1, -1, 1);
        property.SetPropertyNumber(stid::CapPresent, 1, 0, 1);
        io = OpenIO();
        // The async part is given the address of ioPtr, so the pointer lives in the fixture and
        // outlasts the part made in the test body.
        ioPtr = io.get();
    }
    void TearDown() override
    {
        // The port goes before the base fixture takes down what it was opened on.
        io.reset();
        OutputFixture::TearDown();
    }
    bool SawEvent(const QueuedEvent& e)
    {
        for (const auto& seen : events.Seen())
            if (seen == e) return true;
        return false;
    }
    template <class P> bool Eventually(P pred) { return plat::testing::eventuallyAdvancing(clock, 10, pred); }

    std::unique_ptr<TestIO> io;
    CPtrIO* ioPtr = nullptr;
    const PTR_DATA_INFO receipt{0, -2, 1, 0x02, -1, 0, 0, 0};
};

TEST_F(G9444AsyncTest, JobsFailWhileRecoveringAndARetryAfterItSends)
{
    Async async(&propertyPtr, &ioPtr, &events, nullptr, &statePtr);
    EXPECT_NE(RecoveringFlagOf(&async), nullptr);
    // Set before Start, so the job cannot slip out before the flag is seen.
    async.SetRecoveringFlag(true);
    fake->clearWrites();
    async.Start();
    async.AddJob(text("one"), receipt);
    ASSERT_TRUE(Eventually(
        [&] { return SawEvent({COposEvent::Error, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, kStationReceipt}); }));
    EXPECT_TRUE(fake->writes().empty()) << "nothing is sent while recovering";

    // The flag is cleared before the retry is answered; the other way round the retried job could
    // fail again.
    async.SetRecoveringFlag(false);
    // Empties the record, so what is found from here on comes from the retry.
    events.Take();
    async.SetErrorResponse(OPOS_ER_RETRY);
    ASSERT_TRUE(Eventually([&] { return SawEvent({COposEvent::OutputComplete, 1, 0, 0}); }));
    ASSERT_TRUE(fake->waitWrites(1));
    // Exactly one write: the failed job stayed queued, and the retry sent it once.
    EXPECT_EQ(fake->writes(), std::vector<CoreBytes>{"one"});
    async.Stop();
}

}   // namespace
}   // namespace posprinter::testing
