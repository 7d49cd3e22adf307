// The label families' port part on the device core's double with the label printers' state: a label
// that rises to "waits to be taken" while a receipt output waits for its printing aborts it (queue dropped, buffers cleared,
// 114 with 100008) on the peeler model with label feeding; not for an output that ends with the
// label feed, not on another model; the setting replies it counts.
#include "posprinter/models/wide/v13/CPtrV13IO.h"

#include "platform/opos/OposConstants.h"
#include "outside/IoCoreA/include/V13State.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <memory>
#include <string>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

namespace pid = printerkit::pid;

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
        for (const auto& [id, value] : {std::pair<LONG, LONG>{pid::CompletionRequest, 1},
                                        {pid::ClearBufferOnError, 1}, {v13id::PeelerModel, 1},
                                        {v13id::TypeInformation, 1}})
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
    property.SetPropertyNumber(v13id::PeelerModel, 0, -1, 1);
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

// The liner-free port part's extended-reply buffer: a kind-8 reply that ends a wait for a kind-9
// reply is kept there (not in the third reply buffer), PrepareReply empties it with the other
// three, and it keeps the newest kReplyLimit bytes.
class V13LinerFreeRepliesTest : public OutputFixture {
protected:
    std::unique_ptr<CPtrV13LinerFreeIO> OpenLinerFree()
    {
        auto io = std::make_unique<CPtrV13LinerFreeIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events,
                                                       &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        return io;
    }
};

CStringEx packet(const std::string& s)
{
    CStringEx c;
    c.assign(s.begin(), s.end());
    return c;
}

TEST_F(V13LinerFreeRepliesTest, KindEightRepliesWhileAKindNineReplyIsAwaited)
{
    // A step: PrepareReply with the kind (and count 1), or a received packet when bytes is set.
    struct Step {
        LONG kind;
        std::string bytes;
    };
    struct Row {
        const char* source;
        std::vector<Step> steps;
        std::string counted, header, extended, other;
        bool replied;   // the reply event ends a wait
    };
    const std::string nul(1, '\0');
    const std::string a = "=A" + nul, b = "=B" + nul;
    const std::string big = "=" + std::string(CPtrIO::kReplyLimit + 5000, 'x') + "end" + nul;
    const Row rows[] = {
        {"before the wait: not kept", {{0, a}, {9, ""}}, "", "", "", "", false},
        {"while awaited: the extended buffer, the wait ends", {{9, ""}, {0, a}}, "", "", a, "", true},
        {"after the wait ended: not kept", {{9, ""}, {0, a}, {0, b}}, "", "", a, "", true},
        {"another kind awaited: not kept", {{6, ""}, {0, a}}, "", "", "", "", false},
        {"PrepareReply empties it", {{9, ""}, {0, a}, {9, ""}}, "", "", "", "", true},
        {"disarming empties it", {{9, ""}, {0, a}, {0, ""}}, "", "", "", "", true},
        {"taking and giving back the port keep it", {{9, ""}, {0, a}, {7, ""}, {8, ""}}, "", "", a, "", true},
        {"a second wait holds only its own reply", {{9, ""}, {0, a}, {9, ""}, {0, b}}, "", "", b, "", true},
        {"each buffer in its place",
         {{9, ""}, {0, "_1" + nul}, {0, "7 2" + nul}, {0, "{3" + nul}, {0, a}},
         "_1" + nul,
         "7 2" + nul,
         a,
         "{3" + nul,
         true},
        {"the newest kReplyLimit bytes", {{9, ""}, {0, big}}, "", "", big.substr(big.size() - CPtrIO::kReplyLimit),
         "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        auto io = OpenLinerFree();
        for (const Step& step : row.steps) {
            if (step.bytes.empty()) {
                io->PrepareReply(step.kind, 1);
            } else {
                const CStringEx data = packet(step.bytes);
                io->DataEvent(data.data(), static_cast<LONG>(data.size()));
            }
        }
        CStringEx counted, header, extended, other;
        io->GetAllReplies(counted, header, extended, other);
        EXPECT_EQ(counted, packet(row.counted));
        EXPECT_EQ(header, packet(row.header));
        EXPECT_EQ(extended.size(), row.extended.size());
        EXPECT_TRUE(extended == packet(row.extended));
        EXPECT_EQ(other, packet(row.other));
        CStringEx first, second, third;
        io->GetReplies(first, second, third);
        EXPECT_EQ(third, other) << "GetReplies gives the same third buffer";
        EXPECT_EQ(io->WaitForReply(0) == 0, row.replied);
        io->Close();
    }
}

TEST_F(V13LinerFreeRepliesTest, TheLabelFamilyKeepsThemInTheThirdBuffer)
{
    CPtrV13IO io(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
    LONG ext = 0;
    ASSERT_EQ(io.Open(u"Printer1", &ext), 0);
    ASSERT_EQ(io.Claim(1000), 0);
    const CStringEx a = packet(std::string("=A\0", 3));
    io.PrepareReply(9, 1);
    io.DataEvent(a.data(), static_cast<LONG>(a.size()));
    CStringEx first, second, third;
    io.GetReplies(first, second, third);
    EXPECT_EQ(third, a);
    EXPECT_EQ(io.WaitForReply(0), 0);
    io.Close();
}

}   // namespace
}   // namespace posprinter::testing
