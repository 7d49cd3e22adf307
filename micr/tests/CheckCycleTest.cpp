// The check cycle on the scenario (the test model on the legacy base's double, its fake printer,
// the test clock): BeginInsertion, EndInsertion, BeginRemoval and EndRemoval with the printer's
// slip sensors, the read command and its result, the refusals, the read's ends by the printer
// (no check, switched off, offline, the maximum wait) and the removal resumed.
#include "micr/CSoMICRCtl.h"
#include "micr/command/CCmdCommon.h"
#include "micr/tests/Scenario.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace micr;
using namespace micr::testing;
using namespace plat::opos;

namespace {

const std::string kGoodLine = "t907150448t 4089157302o 0715 a0000012345a";
const std::string kSelect = "\x1B\x3D\x01";
const std::string kInsert = std::string("\x1B\x64\x00\x1C\x61\x30\x30", 7);   // line feed, insertion E-13B
const std::string kEject = "\x0C";

std::string bytes(DWORD id, LONG param)
{
    CCmdCommon builder;
    CStringEx out;
    builder.GetCommand(id, param, out, 1);
    return std::string(out.begin(), out.end());
}

using reply::autoStatus;
using reply::kSlipBottom;
using reply::kSlipTop;
using reply::kSlipW;

class CheckCycle : public MicrScenario {
public:
    void SetUp() override
    {
        MicrScenario::SetUp();
        setString(u"Uses", u"POSPrinter\\Receipt1");
        // E-13B, failures as EndInsertion's result.
        setDword(u"Settings", 8);
        setDword(u"DSSFireError", 0);
        ASSERT_EQ(claimAndEnable(), kOk);
        setNumber(PIDX_DataEventEnabled, 1);
        // The printer waits for a check.
        emit(autoStatus(kSlipW));
        clearSent();
    }
    LONG endInsertion()
    {
        LONG r = 0;
        drive([&] { r = so->EndInsertion(); });
        return r;
    }
    bool wasSent(const std::string& command) const
    {
        const std::vector<std::string> all = sent();
        return std::any_of(all.begin(), all.end(), [&](const std::string& s) { return s.find(command) != std::string::npos; });
    }
    size_t timesSent(const std::string& command) const
    {
        const std::vector<std::string> all = sent();
        return std::count_if(all.begin(), all.end(), [&](const std::string& s) { return s.find(command) != std::string::npos; });
    }
    // The printer answers the read command with what it does of the check.
    void onRead(const std::string& answer) { printer()->script(kInsert, answer); }
    const std::string release = bytes(kCmdSetReleaseMicr, 1);
    const std::string cancel = bytes(kCmdInsertCancel, 0);
};

// A good read from the insertion to the removal, on a model without reading details.
TEST_F(CheckCycle, AGoodReadFromInsertionToRemoval)
{
    // BeginInsertion ends once the printer waits for a check.
    emit(autoStatus());
    LONG begin = -1;
    driveWith([&] { begin = so->BeginInsertion(-1); }, {[&] { emit(autoStatus(kSlipW)); }});
    EXPECT_EQ(begin, 0);

    std::vector<std::u16string> rawAtDelivery;
    sink->duringData = [&] {
        std::u16string text;
        LONG ext = 0;
        model().GetPropertyString(1006005, text, ext);
        rawAtDelivery.push_back(text);
    };
    onRead(autoStatus(kSlipTop | kSlipW) + reply::result5F(0x40, kGoodLine));
    printer()->script(release, autoStatus(kSlipTop | kSlipBottom));
    EXPECT_EQ(endInsertion(), 0);
    EXPECT_EQ(last(), kOk);
    EXPECT_TRUE(wasSent(kSelect + kInsert));
    EXPECT_TRUE(wasSent(release));
    EXPECT_EQ(sink->events(1), std::vector<std::string>{"data 0"});
    EXPECT_EQ(rawAtDelivery, std::vector<std::u16string>{plat::toUtf16(kGoodLine)});
    std::u16string transit;
    LONG ext = 0;
    model().GetPropertyString(1006007, transit, ext);
    EXPECT_EQ(transit, u"907150448");
    EXPECT_EQ(model().GetMicrMode(), 0);

    // A second result for the finished read is ignored.
    model().SetMicrMode(1);
    receive(reply::result5F(0x20, "?"));
    model().SetMicrMode(0);
    EXPECT_EQ(sink->events(), std::vector<std::string>{"data 0"});

    clearSent();
    printer()->script(kEject, autoStatus());
    LONG removal = -1;
    drive([&] { removal = so->BeginRemoval(-1); });
    EXPECT_EQ(removal, 0);
    EXPECT_EQ(sent(), std::vector<std::string>{kSelect + kEject});
    EXPECT_EQ(so->EndRemoval(), 0);
}

// The cycle's waits end on the printer's report: the status that ends a wait, sent while it waits,
// ends it at once; what the clock shows is the sends' and the pauses' own time (the lamp's pause,
// the pause before the read command), none of the looks between.
TEST_F(CheckCycle, TheWaitsEndOnThePrintersReport)
{
    emit(autoStatus());
    LONG scratch = 0;
    const std::uint64_t lamp = drive([&] { model().LEDCtrl(1, scratch); });
    // Runs fn; the printer sends `status` at the first moment every thread waits once the clock
    // passed `after` (the wait in question has begun).
    const auto tookWith = [&](const std::function<void()>& fn, std::uint64_t after, const std::string& status) {
        const std::uint64_t start = clock.nowMs();
        bool sentIt = false;
        plat::ManualClock::RunOptions options;
        options.onIdle = [&] {
            if (sentIt || clock.nowMs() < start + after) return false;
            emit(status);
            sentIt = true;
            return true;
        };
        std::uint64_t end = start;
        clock.run(
            [&] {
                fn();
                end = clock.nowMs();
            },
            options);
        EXPECT_TRUE(sentIt);
        return end - start;
    };
    LONG r = -1;
    EXPECT_EQ(tookWith([&] { r = so->BeginInsertion(-1); }, lamp, autoStatus(kSlipW)), lamp);
    EXPECT_EQ(r, 0);

    // The read: the lamp off, the pause before the read command and its send; the printer
    // reads the check and takes the release at once.
    onRead(autoStatus(kSlipTop | kSlipW) + reply::result5F(0x40, kGoodLine));
    printer()->script(release, autoStatus(kSlipTop | kSlipBottom));
    const std::uint64_t send = drive([&] { model().OutputSync(CStringEx(), 0, 0, 0); });
    EXPECT_EQ(drive([&] { r = so->EndInsertion(); }), lamp + 100 + 2 * send);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(sink->events(1), std::vector<std::string>{"data 0"});

    // The removal: the eject's send, then the check taken.
    EXPECT_EQ(tookWith([&] { r = so->BeginRemoval(-1); }, send, autoStatus()), send);
    EXPECT_EQ(r, 0);
}

// The refusals before anything is sent, and what each leaves on the printer.
TEST_F(CheckCycle, TheRefusals)
{
    LONG r = 0;
    // -2 is no time-out; nothing reaches the printer.
    drive([&] { r = so->BeginInsertion(-2); });
    EXPECT_EQ(Codes(r, rce()), Codes(106, 300001));
    drive([&] { r = so->BeginRemoval(-2); });
    EXPECT_EQ(Codes(r, rce()), Codes(106, 300001));
    EXPECT_TRUE(sent().empty());

    // A time-out leaves the printer in its wait: nothing is sent to end it.
    emit(autoStatus());
    const std::uint64_t took = drive([&] { r = so->BeginInsertion(500); });
    EXPECT_EQ(Codes(r, rce()), Codes(112, 0));
    EXPECT_GE(took, 500u);
    EXPECT_TRUE(sent().empty());

    // A check half way in the path: 111/10024, the offline map leaving it.
    emit(autoStatus(kSlipTop));
    drive([&] { r = so->BeginInsertion(-1); });
    EXPECT_EQ(Codes(r, rce()), Codes(111, 10024));

    // The State is error.
    emit(autoStatus(kSlipW));
    so->core().serviceBase().SetNumber(PIDX_State, 4);
    drive([&] { r = so->BeginInsertion(-1); });
    EXPECT_EQ(Codes(r, rce()), Codes(106, 10021));
    EXPECT_EQ(endInsertion(), 106);
    EXPECT_EQ(rce(), 10021);
    so->core().serviceBase().SetNumber(PIDX_State, 2);

    // The shared printer is busy.
    plat::UniqueHandle busy(CreateEventW(nullptr, TRUE, TRUE, reinterpret_cast<LPCWSTR>(u"RECEIPT1:State")));
    EXPECT_EQ(endInsertion(), 113);
    busy.reset();

    // EndInsertion without the insertion wait: no check; with a check at the top alone, refused and
    // the printer's wait ended.
    emit(autoStatus());
    endInsertion();
    EXPECT_EQ(last(), Codes(114, 201));
    EXPECT_FALSE(wasSent(cancel));
    emit(autoStatus(kSlipTop));
    model().InitConvertibleMode(1, 1, 0);   // past the stuck-check guard: a check is there
    endInsertion();
    EXPECT_EQ(last(), Codes(106, 10010));
    EXPECT_TRUE(wasSent(cancel));

    // EndRemoval with the check still in the path.
    EXPECT_EQ(so->EndRemoval(), 114);
    EXPECT_EQ(rce(), 202);
}

// How the printer ends a read: EndInsertion's pair and what was sent.
TEST_F(CheckCycle, TheReadsEnds)
{
    struct Row {
        const char* what;
        std::string answer;   // the printer's answer to the read command
        Codes result;
        bool cancelSent;
    };
    const Row rows[] = {
        {"no check offered: the wait ends", autoStatus(), {114, 201}, true},
        {"switched off", autoStatus(kSlipTop | kSlipW) + reply::power('0'), {107, 0}, true},
        {"switched off after the result was queued: the pair stored",
         autoStatus(kSlipTop | kSlipW) + reply::result5F(0x40, kGoodLine) + reply::power('0'), {0, 0}, true},
        {"an unreadable line: the error event's pair", autoStatus(kSlipTop | kSlipW) + reply::result5F(0x40, "t9?7t"),
         {106, 70002}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        emit(autoStatus(kSlipW));
        printer()->script(release, autoStatus(kSlipTop | kSlipBottom));
        onRead(row.answer);
        clearSent();
        EXPECT_EQ(endInsertion(), row.result.first);
        EXPECT_EQ(last(), row.result);
        EXPECT_EQ(wasSent(cancel), row.cancelSent);
        drive([&] { so->Close(); });
        ASSERT_EQ(claimAndEnable(), kOk);
    }
}

// The longest wait of a read: "DataWaitTime", and 30000 ms without it (a 0 would end every read at
// once); the cancel is sent while MICR mode is still on.
TEST_F(CheckCycle, TheMaximumWaitOfARead)
{
    for (DWORD wait : {0u, 5000u}) {
        SCOPED_TRACE(wait);
        drive([&] { so->Close(); });
        setDword(u"DataWaitTime", wait);
        ASSERT_EQ(claimAndEnable(), kOk);
        emit(autoStatus(kSlipW));
        onRead(autoStatus(kSlipTop | kSlipW));   // the check is in, no result comes
        clearSent();
        LONG r = 0;
        const std::uint64_t took = drive([&] { r = so->EndInsertion(); });
        EXPECT_EQ(Codes(r, rce()), Codes(106, 10015));
        EXPECT_GE(took, wait ? wait : 30000u);
        EXPECT_LT(took, (wait ? wait : 30000u) + 2000);
        EXPECT_TRUE(wasSent(cancel));
    }
}

// Offline during a read on a serial port: 1000 ms of grace, then 108.
TEST_F(CheckCycle, TheOfflineGraceOfARead)
{
    onRead(autoStatus(kSlipTop | kSlipW));
    LONG r = 0;
    const std::uint64_t took = driveWith([&] { r = so->EndInsertion(); }, {[&] { model().PowerEvent(1); }});
    EXPECT_EQ(Codes(r, rce()), Codes(108, 0));
    EXPECT_GE(took, 1000u);
}

// A removal that timed out is resumed without a second eject; a printer that restarts during the
// wait ends it.
TEST_F(CheckCycle, ARemovalResumedAndARestart)
{
    emit(autoStatus(kSlipTop | kSlipBottom));
    printer()->script(kEject, autoStatus(kSlipTop));   // the check stops at the exit
    LONG r = 0;
    drive([&] { r = so->BeginRemoval(500); });
    EXPECT_EQ(r, 112);
    driveWith([&] { r = so->BeginRemoval(-1); }, {[&] { emit(autoStatus()); }});
    EXPECT_EQ(r, 0);
    EXPECT_EQ(timesSent(kEject), 1u);

    emit(autoStatus(kSlipTop | kSlipBottom));
    clearSent();
    driveWith([&] { r = so->BeginRemoval(-1); }, {[&] { emit(reply::power('1')); }});
    EXPECT_EQ(r, 0);
    EXPECT_EQ(timesSent(kEject), 1u);
}

}   // namespace
