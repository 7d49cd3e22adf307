// The claim's initialisation on the base's fake printer, under the test clock: its settle is the
// printer's pace only where something waits for it.
#include "posprinterlegacy/tests/FamilyControlTesting.h"
#include "posprinterlegacy/models/standard/c943/CPtrC943Ctl.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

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

// The initialisation and the padding of a recovery are the printer's own output, no line of the
// application's: a line the application left open is still open after them, so the cut that
// follows feeds it out first (ESC d 1 in front of GS V).
TEST_F(ClaimInitialisation, ALineLeftOpenStaysOpenAcrossThePrintersOwnOutput)
{
    using Control = tests::Scripted<CPtrC943Ctl, CPtrCommonState>;
    const std::string feedThenCut = tests::kSelectPrinter + "\x1B\x64\x01\x1D\x56\x01";
    const struct {
        const char* step;
        std::function<LONG(Control&, LONG*)> run;
    } rows[] = {
        /* 0 */ {"InitializeDevice", [](Control& c, LONG* ext) { return c.InitializeDevice(ext); }},
        /* 1 */ {"SendPaddingAndRecover",
                 [](Control& c, LONG* ext) {
                     c.IO()->SetDummySize(4);   // bytes still owed to an interrupted command
                     return c.SendPaddingAndRecover(ext);
                 }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        auto* c = Make<CPtrC943Ctl, CPtrCommonState>();
        SetEvent(c->state->GetActiveHandle());
        LONG ext = -1;
        ASSERT_EQ(c->PrintNormal(plat::opos::PTR_S_RECEIPT, "OPEN", &ext), plat::opos::OPOS_SUCCESS) << ext;
        ASSERT_EQ(row.run(*c, &ext), plat::opos::OPOS_SUCCESS) << ext;
        fake->clearWrites();
        ASSERT_EQ(c->CutPaper(90, &ext), plat::opos::OPOS_SUCCESS) << ext;
        EXPECT_EQ(sent(), feedThenCut);
    }
}

}   // namespace
}   // namespace posprinterlegacy
