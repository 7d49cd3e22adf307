// The write's two tables: the restart wait by the connected interface, and what the apply does
// with each result of the job.
#include "pages/InterfacePage/InterfaceWrite.h"

#include "utility/include/SharedAppInfo.h"

#include <gtest/gtest.h>

using namespace interfacepage;

// Feeds fixed rows to GetRestartTiming and OutcomeOf and compares the answers field by field, with
// no window, printer or engine behind them. The first test fixes the timing values for an
// interface type, the second how a job result and the changed-selection flag together give commit,
// message and close. The checks go on after a mismatch and print the row index, so one run shows
// which rows differ.
TEST(InterfaceWrite, RestartTimingByInterface)
{
    // The five local types share 20000 and 500 and differ only in tests: 33, 40 for Net, 35 for
    // Bt. Remote, and 0 as no named type, take the shorter 10000, 30, 500.
    struct Row {
        int type;
        RestartTiming expected;
    } rows[] = {
        /* 0 */ {iftype::Com, {20000, 33, 500}},
        /* 1 */ {iftype::Lpt, {20000, 33, 500}},
        /* 2 */ {iftype::Usb, {20000, 33, 500}},
        /* 3 */ {iftype::Net, {20000, 40, 500}},
        /* 4 */ {iftype::Bt, {20000, 35, 500}},
        /* 5 */ {iftype::Remote, {10000, 30, 500}},
        /* 6 */ {0, {10000, 30, 500}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const RestartTiming t = GetRestartTiming(rows[i].type);
        EXPECT_EQ(t.waitMs, rows[i].expected.waitMs) << "row " << i;
        EXPECT_EQ(t.tests, rows[i].expected.tests) << "row " << i;
        EXPECT_EQ(t.stepMs, rows[i].expected.stepMs) << "row " << i;
    }
}

TEST(InterfaceWrite, WhatEachResultGives)
{
    using M = WriteMessage;
    // The flag decides in two cases here. NoAnswer commits and closes either way, and the flag
    // picks only the message; PortNotOpened never commits, and the flag picks both message and
    // close. Done gives the same outcome for both values.
    struct Row {
        int result;
        bool selectionChanged;
        WriteOutcome expected;
    } rows[] = {
        /*  0 */ {writeresult::Done, false, {true, M::None, false}},
        /*  1 */ {writeresult::Done, true, {true, M::None, false}},
        /*  2 */ {writeresult::BluetoothWritten, false, {true, M::BluetoothModel, true}},
        /*  3 */ {writeresult::NoAnswer, true, {true, M::RestartUtility, true}},
        /*  4 */ {writeresult::NoAnswer, false, {true, M::FailedSeeSelfTest, true}},
        // The port did not open again: nothing committed; a changed selection closes the utility.
        /*  5 */ {writeresult::PortNotOpened, true, {false, M::RestartUtility, true}},
        /*  6 */ {writeresult::PortNotOpened, false, {false, M::None, false}},
        /*  7 */ {writeresult::PortNotApplied, false, {false, M::Failed, false}},
        /*  8 */ {writeresult::PortRecordRefused, true, {false, M::Failed, false}},
        /*  9 */ {writeresult::Declined, false, {false, M::Failed, false}},
        /* 10 */ {writeresult::NoView, false, {false, M::Failed, false}},
        /* 11 */ {-5000, false, {false, M::Failed, false}},   // the engine's own code
        /* 12 */ {-64, true, {false, M::Failed, false}},      // the runner: the printer busy
    };
    // Codes outside the named results, such as -5000 and -64, must come out as Failed with no
    // commit and no close, even when the selection changed.
    for (size_t i = 0; i < std::size(rows); ++i) {
        const WriteOutcome o = OutcomeOf(rows[i].result, rows[i].selectionChanged);
        EXPECT_EQ(o.commit, rows[i].expected.commit) << "row " << i;
        EXPECT_EQ(o.message, rows[i].expected.message) << "row " << i;
        EXPECT_EQ(o.close, rows[i].expected.close) << "row " << i;
    }
}
