// The printer state a MICR service keeps of the printer that holds its reader, on the scenario (the
// test model on the legacy base's double, the test clock): CapASB bit 0 makes the steps wait for
// the printer's first status, the state never raises a status event of its own, every claim
// forgets what the printer said; and the legacy binding's state of each model family.
#include "micr/CSoMICRCtl.h"
#include "micr/legacy/LegacyBinding.h"
#include "micr/tests/Scenario.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/legacystate/CPtrY4k2State.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/legacystate/CPtrN219State.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

using namespace micr;
using namespace micr::testing;
using namespace plat::opos;

namespace {

using reply::autoStatus;

class PrinterState : public MicrScenario {
public:
    Codes beginInsertion(LONG timeout)
    {
        drive([&] { so->BeginInsertion(timeout); });
        return last();
    }
};

// Until the printer's first status (here: since the state forgot it) a step's check of the printer
// answers 106/10007 with CapASB bit 0 set; with it clear the step goes on past it, to the slip that
// is not known to be empty. A status lets both through.
TEST_F(PrinterState, CapAsbBitZeroRefusesUntilTheFirstStatus)
{
    struct Row {
        DWORD capAsb;
        Codes beforeStatus;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {1, {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY}, "no status yet: the printer check refuses"},
        /* 1 */ {0, {OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE}, "not asked for: on past the printer check"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].why);
        if (i > 0) drive([&] { so->Close(); });
        setDword(u"CapASB", rows[i].capAsb);
        ASSERT_EQ(claimAndEnable(), kOk) << "row " << i;
        model().printerState()->Release();
        EXPECT_EQ(beginInsertion(0), rows[i].beforeStatus) << "row " << i;
        emit(autoStatus(reply::kSlipW));
        EXPECT_EQ(beginInsertion(0), kOk) << "row " << i << ": the printer waits for a check";
    }
}

// Whatever the printer reports, the state raises no status event: the only one is the core's own
// power report, which comes after the statuses in the event queue.
TEST_F(PrinterState, NoStatusEventFromThePrintersStatus)
{
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(setNumber(PIDX_PowerNotify, 1), kOk);
    ASSERT_EQ(claimAndEnable(), kOk);
    ASSERT_EQ(sink->events(1).size(), 1u) << "enabling reports the power";
    sink->clear();
    const BYTE cover = 0x20, paperEnd = 0x0C;
    for (const std::string& status :
         {autoStatus(), std::string("\x10\x00", 2) + static_cast<char>(paperEnd) + static_cast<char>(reply::kSlipAll),
          std::string(1, static_cast<char>(0x10 | cover)) + std::string("\x00\x00", 2) + static_cast<char>(reply::kSlipAll),
          autoStatus(reply::kSlipW), autoStatus(reply::kSlipTop | reply::kSlipBottom), autoStatus()})
        emit(status);
    model().PowerEvent(2);
    EXPECT_EQ(sink->events(1), std::vector<std::string>{"status 2002"});
}

// Every claim forgets the printer's status first: a claim whose set-up the printer leaves
// unanswered fails with the slip unknown; the next claim's set-up status tells it again.
TEST_F(PrinterState, AClaimForgetsThePrintersStatus)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    emit(autoStatus(reply::kSlipW));
    base::IPrinterState& state = *model().printerState();
    EXPECT_EQ(state.IsState(22, 1), 1);
    Codes claimed{-1, -1};
    drive([&] {
        if (so->ReleaseDevice() != 0) return;
        so->Claim(1000);
        claimed = last();
    });
    EXPECT_EQ(claimed, Codes(OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY)) << "the set-up waited for a status";
    EXPECT_EQ(state.IsState(22, 1), -1) << "no status since the claim";
    answerSetUp();
    drive([&] { so->Claim(1000); });
    ASSERT_EQ(last(), kOk);
    EXPECT_EQ(state.IsState(22, 1), 0) << "the set-up's status: nothing at the entrance";
}

// The legacy binding makes each family's own state class, the common one for the rest.
TEST(LegacyStates, EachFamilyItsStateClass)
{
    using base::StateModel;
    struct Row {
        StateModel family;
        const std::type_info& state;
    };
    const Row rows[] = {
        /* 0 */ {StateModel::Y4k2, typeid(printerkit::legacystate::CPtrY4k2State)},
        /* 1 */ {StateModel::G9k, typeid(printerkit::legacystate::CPtrG9kState)},
        /* 2 */ {StateModel::N219, typeid(printerkit::legacystate::CPtrN219State)},
        /* 3 */ {StateModel::Common, typeid(printerkit::legacystate::CPtrCommonState)},
        /* 4 */ {StateModel::Y8k, typeid(printerkit::legacystate::CPtrCommonState)},
    };
    legacy::LegacyBinding binding;
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto state = binding.MakeModelState(rows[i].family, 1);
        ASSERT_TRUE(state) << "row " << i;
        printerkit::legacystate::CPtrCommonState* own = legacy::LegacyBinding::LegacyStateOf(state.get());
        ASSERT_TRUE(own) << "row " << i;
        EXPECT_EQ(typeid(*own), rows[i].state) << "row " << i;
        // The one-value form: CapASB 1 waits for the first status.
        state->InitInstance();
        LONG ext = 0;
        EXPECT_EQ(state->CheckError(&ext), OPOS_E_ILLEGAL) << "row " << i;
        EXPECT_EQ(ext, OPOS_EX_NO_REPLY) << "row " << i;
    }
}

}   // namespace
