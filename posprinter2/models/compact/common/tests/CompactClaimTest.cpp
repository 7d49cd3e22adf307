// The compact families' stand-alone claim on device core B's double with a ManualClock: every
// write in order (the initialisation, the paper width of value 112 first, value 113, value 112
// again and the paper-width setting, the restart, the initialisation again, the information, the
// set-up), GS P after each initialisation by the family and its options, and the steps' refusals.
#include "posprinter2/models/shared/tests/CompactControlFixture.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Ctl.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Ctl.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Ctl.h"

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using namespace compactclaim;

using CompactClaimTest = CompactControlFixture;

// Pocket2 with the setting not made: every write in order; the setting's paper by the digit of
// value 112 ('B' 80 mm, 'C' 58 mm), the digit handed on; OptionPaperIndex 1 puts GS P 180 180 after
// each initialisation.
TEST_F(CompactClaimTest, Pocket2ClaimBytesInOrder)
{
    struct Row {
        std::string info112;
        std::optional<DWORD> paperIndex;
        char paper;
        const char16_t* digit;
    };
    const Row rows[] = {
        /* 0 */ {std::string("_0\0", 3), {}, 'B', u"0"},
        /* 1 */ {std::string("_1\0", 3), {}, 'C', u"1"},
        /* 2 */ {std::string("_0\0", 3), 1, 'B', u"0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        auto& c = claimedControl<CPtrPocket2AnkCtl>(row.paperIndex);
        claimWith(c, row.info112, std::string("_0\0", 3));
        EXPECT_EQ(restarted, 1);
        std::vector<Write> expected = {{kSelect + claim::kRealtimeRequest}, {kFirstInitialise}, {kSerial}};
        if (row.paperIndex) expected.push_back({kMotion180, true});
        for (const std::string& w : {kSelect + kInfo112, kSelect + kInfo113, kSelect + kInfo112,
                                     kSelect + settingWrite(row.paper), kFirstInitialise, kSerial})
            expected.push_back({w});
        if (row.paperIndex) expected.push_back({kMotion180, true});
        expected.push_back({kIds});
        expected.push_back({kSetup});
        EXPECT_TRUE(writesAre(expected)) << ::testing::PrintToString(fake->writes());
        EXPECT_EQ(stored112(c), row.digit);
        dropControl();
    }
}

// The 42-column mode: GS P 203 203 after each initialisation, whatever the options say; the
// setting by the digit as Pocket2's.
TEST_F(CompactClaimTest, Mode42CClaimSendsMotionUnitsAfterEachInitialisation)
{
    claimWith(claimedControl<CPtrPocket1Mode42CAnkCtl>(), std::string("_1\0", 3), std::string("_0\0", 3));
    const std::vector<Write> expected = {
        {kSelect + claim::kRealtimeRequest},
        {kFirstInitialise},
        {kSerial},
        {kMotion203, true},
        {kSelect + kInfo112},
        {kSelect + kInfo113},
        {kSelect + kInfo112},
        {kSelect + settingWrite('C')},
        {kFirstInitialise},
        {kSerial},
        {kMotion203, true},
        {kIds},
        {kSetup},
    };
    EXPECT_TRUE(writesAre(expected)) << ::testing::PrintToString(fake->writes());
}

// Pocket98: value 113 first (no paper width asked), value 112 only for the setting, no GS P even
// with the paper record 1; a setting already made writes nothing and does not restart.
TEST_F(CompactClaimTest, Pocket98AsksTheSettingFirstAndSendsNoMotionUnits)
{
    claimWith(claimedControl<CPtrPocket98MltCtl>(1), std::string("_0\0", 3), std::string("_0\0", 3));
    const std::vector<Write> expected = {
        {kSelect + claim::kRealtimeRequest},
        {kFirstInitialise},
        {kSerial},
        {kSelect + kInfo113},
        {kSelect + kInfo112},
        {kSelect + settingWrite('B')},
        {kFirstInitialise},
        {kSerial},
        {kIds},
        {kSetup},
    };
    EXPECT_TRUE(writesAre(expected)) << ::testing::PrintToString(fake->writes());
    dropControl();

    claimWith(claimedControl<CPtrPocket98MltCtl>(1), std::string("_0\0", 3), std::string("_1\0", 3));
    EXPECT_EQ(restarted, 0);
    const std::vector<Write> once = {
        {kSelect + claim::kRealtimeRequest},
        {kFirstInitialise},
        {kSerial},
        {kSelect + kInfo113},
        {kIds},
        {kSetup},
    };
    EXPECT_TRUE(writesAre(once)) << ::testing::PrintToString(fake->writes());
}

// The settings' refusals: a two-byte reply to value 112 or 113 is 106/10007 and nothing is
// written; a printer not back within 82000 ms after the setting is 106/10019.
TEST_F(CompactClaimTest, RefusedSettingSteps)
{
    struct Row {
        std::string info112, info113;
        bool back;
        LONG ext;
        bool written;
    };
    const Row rows[] = {
        /* 0 */ {std::string("_0", 2), std::string("_0\0", 3), true, OPOS_EX_NO_REPLY, false},
        /* 1 */ {std::string("_0\0", 3), std::string("_0", 2), true, OPOS_EX_NO_REPLY, false},
        /* 2 */ {std::string("_0\0", 3), std::string("_0\0", 3), false, OPOS_EX_NOT_READY, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        auto& c = claimedControl<CPtrPocket2AnkCtl>();
        answerAll(row.info112, row.info113);
        // The printer neither goes nor comes back, or it restarts ready.
        for (LONG item : {4L, 5L, 6L, 7L, 8L}) iocore::fake::setStateItem(item, -1, 0);
        if (row.back) restartsReady();
        fake->clearWrites();
        LONG ext = -1;
        const std::uint64_t start = clock.nowMs();
        EXPECT_EQ(run([&] { return c.ReadPrinterSettings(&ext); }), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(allWrites().find(settingWrite('B')) != std::string::npos, row.written);
        if (!row.back) {
            EXPECT_GE(clock.nowMs() - start, CPtrCompactFamilyCtl::kSettingRestartWaitMs);
            EXPECT_LT(clock.nowMs() - start, CPtrCompactFamilyCtl::kSettingRestartWaitMs + 1000);
        }
        dropControl();
    }
}

}   // namespace

}   // namespace posprinter2::testing
