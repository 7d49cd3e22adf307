// The N613II port part on the device core's double with a manual clock: the offline-execution
// cancel ends a print wait at its next pass, stays until the next output resets it, and is
// triggered by the extended status only when the receipt newly goes offline with an error in
// offline-execution mode.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/n613ii/CPtrN613II_IO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <string>

namespace posprinter::testing {
namespace {

using namespace printerkit::testing;
using namespace plat::opos;

class N613IIIoTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        io = std::make_unique<CPtrN613II_IO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        ASSERT_EQ(io->Open(u"Printer1", &ext), 0);
        ASSERT_EQ(io->Claim(1000), 0);
        property.SetPropertyNumber(pid::CompletionRequest, 1, -1, 1);   // completion requested
        // A receipt with its paper-end sensor.
        for (LONG id : {8527, 8522})
            for (LONG st : {-1, 0}) property.SetPropertyNumber(id, 1, st, 1);
    }
    void Feed(const CStringEx& bytes) { io->DataEvent(bytes.data(), static_cast<LONG>(bytes.size())); }
    size_t ClearsSent()
    {
        const CStringEx clear = rcmd->GetCommand(109, 0);
        const std::string c(clear.begin(), clear.end());
        size_t n = 0;
        for (const std::string& w : fake->writes()) n += !c.empty() && w.find(c) != std::string::npos;
        return n;
    }

    std::unique_ptr<CPtrN613II_IO> io;
};

TEST_F(N613IIIoTest, ACancelEndsThePrintWaitAndTheNextOutputResetsIt)
{
    state->EnableOfflineExecutionSetting();
    PTR_DATA_INFO info{0, -2, 1, 0, 7, 0, printerkit::PtrOption::WaitPrint, 0};
    io->ClearAfterError();
    EXPECT_TRUE(io->CancelSignalled()) << "no output was waiting: the event stays";
    LONG ext = -1;
    auto [r, ms] = Drive([&] { return io->WaitPrintDone(&ext, info); });
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_LT(ms, 1000u) << "at the first pass, not after the print time-out";
    // The next output clears it: its wait runs into the print time-out (45 s).
    LONG sendExt = -1;
    PTR_DATA_INFO plain{0, -2, 1, 0, 8, 0, 0, 0};
    EXPECT_EQ(io->OutputWithOptions(printerkit::testing::text("x"), plain, &sendExt), OPOS_SUCCESS);
    EXPECT_FALSE(io->CancelSignalled());
    auto [r2, ms2] = Drive([&] { return io->WaitPrintDone(&ext, info); }, 500);
    EXPECT_EQ(r2, OPOS_E_ILLEGAL);
    EXPECT_GE(ms2, 45000u);
}

TEST_F(N613IIIoTest, TheExtendedStatusCancelsOnceWhenTheReceiptGoesOffline)
{
    const CStringEx paperEnd = bytes({0x10, 0x00, 0x0C, 0x00});
    const CStringEx offline = bytes({0x39, 0x40, 0x41, 0x00});
    const CStringEx online = bytes({0x39, 0x40, 0x40, 0x00});
    // Offline execution off: nothing.
    Feed(paperEnd);
    Feed(offline);
    EXPECT_FALSE(io->CancelSignalled());
    EXPECT_EQ(ClearsSent(), 0u);
    Feed(online);
    // On: the receipt newly offline with the paper end cancels, and clears the printer's buffers.
    state->EnableOfflineExecutionSetting();
    Feed(offline);
    EXPECT_TRUE(io->CancelSignalled());
    ASSERT_TRUE(fake->waitWrites(1));
    EXPECT_EQ(ClearsSent(), 1u);
    // Item 9 stays set: no second cancel.
    LONG ext = 0;
    PTR_DATA_INFO plain{0, -2, 1, 0, 9, 0, 0, 0};
    EXPECT_EQ(io->OutputWithOptions(printerkit::testing::text("y"), plain, &ext), OPOS_SUCCESS);
    ASSERT_TRUE(fake->waitWrites(2));
    Feed(offline);
    EXPECT_FALSE(io->CancelSignalled());
    EXPECT_EQ(ClearsSent(), 1u);
}

}   // namespace
}   // namespace posprinter::testing
