// The standard families' stand-alone claim on device core B's double with a ManualClock: every
// write in order (the initialisation, value 113, value 112 and the paper-width setting with the
// model byte, the restart, value 112 for the paper index, the initialisation again, the
// information, the set-up), the restart's wait by the group, and the steps' refusals. C467 sends
// the same with the printer put into UTF-8 at each initialisation.
#include "posprinter2/models/standard/c466/CPtrC466Ctl.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontCtl.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "posprinter2/models/shared/tests/CompactControlFixture.h"

#include <functional>
#include <optional>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using namespace compactclaim;

// FS ( C 2 0 0x30 2: UTF-8.
const std::string kUtf8("\x1C\x28\x43\x02\x00\x30\x02", 7);
const std::string kSerial = kSelect + claim::kSerialRequest;
const std::string kIds = kSelect + claim::kIdsRequest;
// The set-up's end: the two clear-on-error settings and the response mode (the justification
// and margin in front of them by the receipt's feature bits).
const std::string kSetupEnd("\x1D\x28\x4A\x02\x00\x01\x01\x1D\x28\x4A\x02\x00\x02\x01\x1D\x28\x48\x03\x00\x31\x30\x01",
                            22);
const std::string kReply0("_0\0", 3), kReply1("_1\0", 3), kReply2("_2\0", 3);

// The paper-width setting with the model byte 0x20 (model 32): 'B' 80 mm, 'C' 58 mm.
std::string standardWrite(char paper)
{
    return std::string("\x1C\x7C\x7F\x20\x01\xFE\x80\x00\x00", 9) +
        std::string("\x1D\x28\x43\x06\x00\x00\x01\x80\x23\x34", 10) + paper +
        std::string("\x1C\x7C\x7F\x20\x02\xFD\x01\x00\x00", 9);
}

class C466ClaimTest : public CompactControlFixture {
protected:
    template <class Control> OpenControl<Control>& claimed(LONG receiptSettings, const char16_t* group = u"Ptrs_S")
    {
        if (group) {
            setString(kDeviceKey, u"GroupID", group);
        } else {
            HKEY key = nullptr;
            EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
            RegDeleteValueW(key, u"GroupID");
            RegCloseKey(key);
        }
        OpenControl<Control>& c = buildClaimed<Control>();
        c.ApplyDefaultOptions();
        c.GetProperty()->SetPropertyNumber(stid::Paper, receiptSettings, 0, 1);
        return c;
    }
    // The claim's steps against a printer answering 112 and 113 so and restarting ready.
    LONG claimWith(CPtrCommonCtl& c, const std::string& info112, const std::string& info113, LONG* ext)
    {
        answerAll(info112, info113);
        restartsReady();
        fake->clearWrites();
        return claimSteps(c, ext);
    }
    // The printer neither goes nor comes back.
    static void staysAway()
    {
        for (LONG item : {4L, 5L, 6L, 7L, 8L}) iocore::fake::setStateItem(item, -1, 0);
    }
    // The writes as expected, the last (the set-up) by its selection and end.
    ::testing::AssertionResult writesAre(const std::vector<std::string>& expected) const
    {
        const std::vector<std::string> got = fake->writes();
        for (size_t i = 0; i < expected.size() && i < got.size(); ++i) {
            const bool last = i + 1 == expected.size();
            const bool same = last ? got[i].starts_with(kSelect) && got[i].ends_with(kSetupEnd) : got[i] == expected[i];
            if (!same) return ::testing::AssertionFailure() << "write " << i << " differs";
        }
        if (got.size() != expected.size())
            return ::testing::AssertionFailure() << got.size() << " writes, " << expected.size() << " expected";
        return ::testing::AssertionSuccess();
    }
};

// The initialisation with ESC @ and the family's addition after it.
std::string initialisation(const std::string& addition)
{
    return claim::kInitHead + "\x1B\x40" + addition + kInitTail;
}

// C466 and C467 with the setting not made: every write in order; the setting's paper by value
// 112's digit ('1' 58 mm, anything else 80 mm); the index read where 0x4002A has bit 0, else not;
// C467's initialisations with UTF-8 after ESC @.
TEST_F(C466ClaimTest, ClaimBytesInOrder)
{
    struct Row {
        const char* what;
        std::function<CPtrCommonCtl&(LONG)> make;
        std::string addition;
        std::string info112;
        char paper;
        LONG receiptSettings;
        LONG index;
    };
    const Row rows[] = {
        /* 0 */ {"C466, 80 mm", [this](LONG s) -> CPtrCommonCtl& { return claimed<CPtrC466AnkCtl>(s); },
                 "", kReply0, 'B', 1, 0},
        /* 1 */ {"C466, 58 mm", [this](LONG s) -> CPtrCommonCtl& { return claimed<CPtrC466Ctl>(s); },
                 "", kReply1, 'C', 1, 1},
        /* 2 */ {"C466, '2'", [this](LONG s) -> CPtrCommonCtl& { return claimed<CPtrC466MltCtl>(s); },
                 "", kReply2, 'B', 1, 0},

        /* 3 */ {"C467, 80 mm",
                 [this](LONG s) -> CPtrCommonCtl& { return claimed<CPtrC467MultiFontCtl>(s); }, kUtf8,
                 kReply0, 'B', 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPtrCommonCtl& c = row.make(row.receiptSettings);
        LONG ext = -1;
        ASSERT_EQ(claimWith(c, row.info112, kReply0, &ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(restarted, 1);
        const std::string init = initialisation(row.addition);
        std::vector<std::string> expected = {kSelect + claim::kRealtimeRequest, init, kSerial, kSelect + kInfo113,
                                             kSelect + kInfo112, kSelect + standardWrite(row.paper)};
        if (row.receiptSettings & 1) expected.push_back(kSelect + kInfo112);
        for (const std::string& w : {init, kSerial, kIds, kSetupEnd}) expected.push_back(w);
        EXPECT_TRUE(writesAre(expected)) << ::testing::PrintToString(fake->writes());
        dropControl();
    }
}

// A made setting writes nothing and restarts nothing: value 113, the index where 0x4002A has bit
// 0 (without it none: the index stays -1), the information. With 0x10007 at 0 the setting is
// neither asked nor written.
TEST_F(C466ClaimTest, AMadeOrUncheckedSettingIsNotWritten)
{
    struct Row {
        LONG receiptSettings, settingChecked;
        std::string info113;
    };
    const Row rows[] = {
        /* 0 */ {1, 1, kReply1},
        /* 1 */ {0, 1, kReply1},
        /* 2 */ {1, 0, kReply0},
    };
    const std::string init = initialisation("");
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        auto& c = claimed<CPtrC466AnkCtl>(row.receiptSettings);
        c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, row.settingChecked, -1, 1);
        LONG ext = -1;
        ASSERT_EQ(claimWith(c, kReply1, row.info113, &ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(restarted, 0);
        std::vector<std::string> expected = {kSelect + claim::kRealtimeRequest, init, kSerial};
        if (row.settingChecked) expected.push_back(kSelect + kInfo113);
        if (row.receiptSettings & 1) expected.push_back(kSelect + kInfo112);
        expected.push_back(kIds);
        expected.push_back(kSetupEnd);
        EXPECT_TRUE(writesAre(expected)) << ::testing::PrintToString(fake->writes());
        LONG index = 5;
        EXPECT_EQ(run([&] { return c.ReadMemorySwitch8(&index, &ext); }), OPOS_SUCCESS);
        EXPECT_EQ(index, row.receiptSettings & 1 ? 1 : -1);
        dropControl();
    }
}

// The restart is awaited 30000 ms for the group "Ptrs_E" alone (its letter case as written),
// else 10000 ms; a printer not back is 106/10019.
TEST_F(C466ClaimTest, RestartWaitByTheGroup)
{
    struct Row {
        const char16_t* group;
        DWORD waitMs;
    };
    const Row rows[] = {
        /* 0 */ {u"Ptrs_E", 30000},
        /* 1 */ {nullptr, 10000},
        /* 2 */ {u"ptrs_e", 10000},
        /* 3 */ {u"Ptrs_S", 10000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.waitMs);
        auto& c = claimed<CPtrC466AnkCtl>(1, row.group);
        answerAll(kReply0, kReply0);
        staysAway();
        LONG ext = -1;
        const std::uint64_t start = clock.nowMs();
        EXPECT_EQ(run([&] { return c.ReadPrinterSettings(&ext); }), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NOT_READY);
        EXPECT_GE(clock.nowMs() - start, row.waitMs);
        EXPECT_LT(clock.nowMs() - start, row.waitMs + 1000);
        dropControl();
    }
}

// A reply of two or four bytes to value 113, to value 112 before the setting or to value 112 for
// the index is 106/10007 at that step, and nothing is written after it.
TEST_F(C466ClaimTest, RepliesOfTheWrongLength)
{
    const std::string two("_0", 2), four("_00\0", 4);
    struct Row {
        const char* what;
        std::string info112, info113;
        bool settingWritten;
    };
    const Row rows[] = {
        /* 0 */ {"113 two bytes", kReply0, two, false},
        /* 1 */ {"113 four bytes", kReply0, four, false},
        /* 2 */ {"112 two bytes", two, kReply0, false},
        /* 3 */ {"112 four bytes", four, kReply0, false},
        /* 4 */ {"index four bytes", four, kReply1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& c = claimed<CPtrC466AnkCtl>(1);
        answerAll(row.info112, row.info113);
        restartsReady();
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.ReadPrinterSettings(&ext); }), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
        EXPECT_EQ(allWrites().find("\x1C\x7C\x7F") != std::string::npos, row.settingWritten);
        dropControl();
    }
}

}   // namespace

}   // namespace posprinter2::testing
