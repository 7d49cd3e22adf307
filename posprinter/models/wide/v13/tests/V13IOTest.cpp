// The label families' port part on the device core's double with the label printers' state: a label
// that rises to "waits to be taken" while a receipt output waits for its printing aborts it (queue dropped, buffers cleared,
// 114 with 100008) on the peeler model with label feeding; not for an output that ends with the
// label feed, not on another model; the setting replies it counts.
#include "posprinter/models/wide/v13/CPtrV13IO.h"

#include "platform/opos/OposConstants.h"
#include "outside/IoCoreA/include/V13State.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <memory>
#include <string>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// The label printers' state of the device core: item 42 from bit 0x04 of the fourth status byte.
using LabelState = BoundState<::CPtrV13State, ::CPtrStateProperty, ::CPtrStateOwner>;

const std::string kClear("\x10\x14\x08\x01\x03\x14\x01\x06\x02\x08", 10);
const std::string kStatus("\x10\x00\x00\x00", 4);
const std::string kLabelStatus("\x10\x00\x00\x04", 4);

class V13IOTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        state = std::make_unique<LabelState>(&propertyPtr, &serviceEvents, nullptr);
        state->InitInstance();
        state->EnableInitialized();
        statePtr = state.get();
        for (const auto& [id, value] : {std::pair<LONG, LONG>{0x10003, 1}, {0x10004, 1}, {0x10011, 1}, {0x10012, 1}})
            property.SetPropertyNumber(id, value, -1, 1);
        io = std::make_unique<CPtrV13IO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
    }
    void TearDown() override
    {
        io.reset();
        OutputFixture::TearDown();
    }
    // A receipt output waiting for its printing; during it the label rises.
    std::pair<LONG, LONG> printWhileTheLabelRises(LONG control)
    {
        const PTR_DATA_INFO info{0, -2, 1, control, -1, 0, PtrOption::WaitSend | PtrOption::WaitPrint, 0};
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return io->OutputCommand(bytes({'L', 'a', 'b', 'e', 'l', 0x0A}), info, &ext); },
                             20, [&] { fake->emitData(kLabelStatus); });
        return {r, ext};
    }
    bool cleared()
    {
        for (const std::string& w : fake->writes())
            if (w.find(kClear) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<CPtrV13IO> io;
};

TEST_F(V13IOTest, ARisingLabelAbortsTheReceiptOutput)
{
    const auto [r, ext] = printWhileTheLabelRises(6);
    EXPECT_EQ(r, OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 100008);
    EXPECT_TRUE(io->Aborted());
    EXPECT_TRUE(cleared()) << "DLE DC4 8 went out";
}

TEST_F(V13IOTest, NoAbortForTheLabelFeedOrAnotherModel)
{
    {
        const auto [r, ext] = printWhileTheLabelRises(6 | CPtrV13IO::kLabelFeedFlag);
        EXPECT_NE(ext, 100008) << "an output that ends with the label feed waits for the label";
        EXPECT_FALSE(io->Aborted());
        EXPECT_FALSE(cleared());
        (void)r;
    }
    state->SetState(1, kStatus);
    property.SetPropertyNumber(0x10011, 0, -1, 1);
    const auto [r, ext] = printWhileTheLabelRises(6);
    EXPECT_NE(ext, 100008) << "not the peeler model";
    EXPECT_FALSE(cleared());
    (void)r;
}

TEST_F(V13IOTest, TheLabelStateAndTheReceiptCondition)
{
    LONG ext = -1;
    EXPECT_EQ(state->IsState(42, 0), -1) << "before the first automatic status";
    state->SetState(1, kLabelStatus);   // as the port part hands an automatic status on
    EXPECT_EQ(state->IsState(42, 0), 1);
    EXPECT_EQ(state->CheckCondition(0, 0, 0, 0, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 100008);
    state->SetState(1, kStatus);
    EXPECT_EQ(state->IsState(42, 0), 0) << "taken";
    EXPECT_EQ(state->CheckCondition(0, 0, 0, 0, &ext), OPOS_SUCCESS);
}

}   // namespace
}   // namespace posprinter::testing
