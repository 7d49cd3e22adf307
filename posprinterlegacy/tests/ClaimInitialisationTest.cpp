// The claim's initialisation on the base's fake printer, under the test clock: its settle is the
// printer's pace only where something waits for it.
#include "posprinterlegacy/tests/FamilyControlTesting.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace posprinterlegacy {

namespace pid = printerkit::pid;
namespace {

constexpr LONG kItemPowerOn = 6;
constexpr std::uint64_t kSettleMs = 50;

class ClaimInitialisation : public tests::FamilyControlTest {};

// A printer whose status answered the initialisation (after the reset it asked for, too) is set up
// at once; one that reports no status is given the settle, since nothing tells that it took the
// bytes.
TEST_F(ClaimInitialisation, SettlesOnlyForAPrinterThatTellsNothing)
{
    const struct {
        LONG requests;   // 0x10002: 0x1 the printer answers status
        LONG powerOn;    // item 6: the reset goes in front
        bool settles;
    } rows[] = {
        /* 0 */ {0x1, 0, false},
        /* 1 */ {0x1, 1, false},
        /* 2 */ {0x0, 0, true},
        /* 3 */ {0x0, 1, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        auto* c = Make<CPtrCommonCtl, CPtrCommonState>();
        store->SetPropertyNumber(pid::StatusRequests, rows[i].requests, -1, 1);
        c->state->Set(kItemPowerOn, rows[i].powerOn);
        SetEvent(c->state->GetActiveHandle());   // the printer's first status came
        fake->clearWrites();
        LONG ext = -1, rc = -1;
        const std::uint64_t from = clock.nowMs();
        OnTheClock([&] { rc = c->InitializeDevice(&ext); });
        ASSERT_EQ(rc, plat::opos::OPOS_SUCCESS) << ext;
        EXPECT_EQ(clock.nowMs() - from >= kSettleMs, rows[i].settles) << clock.nowMs() - from << " ms";
        EXPECT_EQ(sent().find("\x1B\x40") != std::string::npos, rows[i].powerOn == 1) << "the reset";
    }
}

}   // namespace
}   // namespace posprinterlegacy
