// Claim in shared and stand-alone operation through the scripted control's steps: every failure
// ending with its codes and what it gives back, MapClaimFailure, "OptionEnableMltIF", the control
// made again for another connected model (and the object left without one), and the wait for the
// journal side on a manual clock.
#include "platform/base/Clock.h"
#include "platform/com/DispatchCall.h"
#include "platform/testing/ComTesting.h"
#include "posprinter2/tests/ServiceFixture.h"

#include <map>
#include <set>
#include <thread>

using namespace posprinter2;
using namespace posprinter2::testing;
using namespace plat::opos;

namespace {

class Claim : public ServiceFixture {
protected:
    // An open object; stand-alone through the base's registry value.
    void openWith(bool standAlone, DWORD multiInterfaceOption = 0)
    {
        if (standAlone) setDword(u"StandAlone", 1);
        if (multiInterfaceOption) setDword(u"OptionEnableMltIF", multiInterfaceOption);
        ASSERT_EQ(open(), OPOS_SUCCESS);
        clearLog();
    }
};

const std::vector<std::string> kReleased = {"1:Release", "1:SetStatisticsValue 0x20001 1",
                                            "1:SetJournalShareRequestOff"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Claim, SharedOperationEndsAfterThePrintersClaim)
{
    openWith(false);
    EXPECT_EQ(so->Claim(1000), OPOS_SUCCESS);
    EXPECT_EQ(calls(), std::vector<std::string>{"1:Claim 1000"});
    EXPECT_EQ(so->m_property->GetNumber(PIDX_Claimed), 1);
    // Claimed already: 0, and no printer is asked.
    clearLog();
    EXPECT_EQ(so->ClaimDevice(1000), OPOS_SUCCESS);
    EXPECT_EQ(calls(), std::vector<std::string>{});
}

TEST_F(Claim, ThePrintersClaimFails)
{
    struct Case {
        Answer claim;
        bool counted;
    };
    const Case cases[] = {
        /* 0 */ {{OPOS_E_TIMEOUT, 0}, false},
        /* 1 */ {{OPOS_E_ILLEGAL, badArgument(1)}, false},
        /* 2 */ {{OPOS_E_ILLEGAL, OPOS_EX_PORT_CLAIM_REFUSED}, true},
        /* 3 */ {{OPOS_E_FAILURE, 0}, true},
    };
    openWith(true);
    for (size_t i = 0; i < std::size(cases); ++i) {
        clearLog();
        script().answers["Claim"] = cases[i].claim;
        EXPECT_EQ(so->Claim(500), cases[i].claim.rc) << "case " << i;
        EXPECT_EQ(rce(), cases[i].claim.ext) << "case " << i;
        std::vector<std::string> expected{"1:Claim 500"};
        if (cases[i].counted) expected.push_back("1:SetStatisticsValue 0x20001 1");
        EXPECT_EQ(calls(), expected) << "case " << i;
    }
    // Not open: 101, nothing asked.
    so->Close();
    clearLog();
    EXPECT_EQ(so->Claim(500), OPOS_E_CLOSED);
    EXPECT_EQ(rce(), 0);
}

TEST_F(Claim, StandAloneSequence)
{
    openWith(true);
    script().settingsChanged = 1;
    EXPECT_EQ(so->Claim(1000), OPOS_SUCCESS);
    EXPECT_EQ(calls(), (std::vector<std::string>{"1:Claim 1000", "1:SetJournalShareRequestOn", "1:GetJournalShareReply",
                                                 "1:SynchronizePrinter", "1:InitializeDevice", "1:ReadPrinterSettings",
                                                 "1:InitializeDevice", "1:VerifyDevice", "1:SetupDevice",
                                                 "1:SetJournalShareRequestOff", "1:SetJournalShareStateOn"}));
    EXPECT_EQ(so->m_property->GetNumber(PIDX_Claimed), 1);
    EXPECT_EQ(rc(), 0);
}

TEST_F(Claim, StandAloneFailures)
{
    struct Case {
        const char* failing;   // the step that fails
        Answer answer;
        Answer realtime;       // GetRealtimeStatus
        LONG result, extended;
        std::vector<std::string> after;   // the calls from the failing step on
    };
    const std::vector<std::string> status = {"1:GetRealtimeStatus"};
    const Case cases[] = {
        /* 0 */ {"SynchronizePrinter", {}, {}, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY,
                 join({"1:SynchronizePrinter", "1:GetRealtimeStatus"}, kReleased)},
        // A stand-alone device's real-time error: 111 while the second multi-interface flag is 0.
        /* 1 */ {"InitializeDevice", {OPOS_E_ILLEGAL, OPOS_EX_NOT_READY}, {1, OPOS_EX_MECHANICAL}, OPOS_E_FAILURE,
                 OPOS_EX_MECHANICAL, join({"1:SynchronizePrinter", "1:InitializeDevice", "1:GetRealtimeStatus"}, kReleased)},
        /* 2 */ {"InitializeDevice", {OPOS_E_ILLEGAL, OPOS_EX_UNRECOVERABLE}, {}, OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE,
                 join({"1:SynchronizePrinter", "1:InitializeDevice", "1:GetRealtimeStatus"}, kReleased)},
        // 10015 and 10019 from the status do not replace the step's own code.
        /* 3 */ {"InitializeDevice", {OPOS_E_ILLEGAL, OPOS_EX_AUTO_RECOVERABLE}, {1, OPOS_EX_NOT_READY}, OPOS_E_FAILURE,
                 OPOS_EX_AUTO_RECOVERABLE,
                 join({"1:SynchronizePrinter", "1:InitializeDevice", "1:GetRealtimeStatus"}, kReleased)},
        /* 4 */ {"InitializeDevice", {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY}, {}, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY,
                 join({"1:SynchronizePrinter", "1:InitializeDevice", "1:GetRealtimeStatus"}, kReleased)},
        // The printer's identity is asked then: the same printer leaves the claim's own code.
        /* 5 */ {"ReadPrinterSettings", {OPOS_E_ILLEGAL, 0}, {}, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY,
                 join({"1:ReadPrinterSettings", "1:VerifyDevice"}, kReleased)},
        /* 6 */ {"VerifyDevice", {OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER}, {}, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER,
                 join({"1:VerifyDevice"}, kReleased)},
        /* 7 */ {"SetupDevice", {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY}, {}, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY,
                 join({"1:SetupDevice"}, kReleased)},
    };
    openWith(true);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        script().reset();
        script().controlsMade = 1;
        if (std::string(c.failing) == "SynchronizePrinter")
            script().synchronize = 0;
        else
            script().answers[c.failing] = c.answer;
        script().realtime = c.realtime;
        claimed(false);
        EXPECT_EQ(so->Claim(1000), c.result) << "case " << i;
        EXPECT_EQ(rc(), c.result) << "case " << i;
        EXPECT_EQ(rce(), c.extended) << "case " << i;
        EXPECT_EQ(so->m_property->GetNumber(PIDX_Claimed), 0) << "case " << i;
        auto all = calls();
        auto from = std::find(all.begin(), all.end(), c.after.front());
        EXPECT_EQ(std::vector<std::string>(from, all.end()), c.after) << "case " << i;
    }
    // Settings the printer does not answer, from another printer than the logical device's: the
    // claim says so (10003), not that the printer is not ready.
    script().reset();
    script().controlsMade = 1;
    script().answers["ReadPrinterSettings"] = {OPOS_E_ILLEGAL, 0};
    script().answers["VerifyDevice"] = {OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER};
    claimed(false);
    EXPECT_EQ(so->Claim(1000), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_WRONG_PRINTER);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_Claimed), 0);
    auto all = calls();
    auto from = std::find(all.begin(), all.end(), "1:ReadPrinterSettings");
    EXPECT_EQ(std::vector<std::string>(from, all.end()), join({"1:ReadPrinterSettings", "1:VerifyDevice"}, kReleased));
}

TEST_F(Claim, MapClaimFailure)
{
    struct Case {
        LONG standAlone, second, ext, expected;
    };
    const Case cases[] = {
        /* 0 */ {1, 0, OPOS_EX_UNRECOVERABLE, OPOS_E_FAILURE},
        /* 1 */ {1, 0, OPOS_EX_MECHANICAL, OPOS_E_FAILURE},
        /* 2 */ {1, 0, OPOS_EX_AUTO_RECOVERABLE, OPOS_E_FAILURE},
        /* 3 */ {1, 1, OPOS_EX_MECHANICAL, OPOS_E_ILLEGAL},
        /* 4 */ {0, 0, OPOS_EX_MECHANICAL, OPOS_E_ILLEGAL},
        /* 5 */ {1, 0, OPOS_EX_CUTTER, OPOS_E_ILLEGAL},
        /* 6 */ {1, 0, 0, OPOS_E_ILLEGAL},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        so->m_standAloneFlag = cases[i].standAlone;
        so->m_secondMultiInterfaceFlag = cases[i].second;
        EXPECT_EQ(so->MapClaimFailure(cases[i].ext), cases[i].expected) << "case " << i;
    }
}

// "OptionEnableMltIF" 1 makes the device stand-alone with the second flag on: a failed first
// initialisation is 106 with 10031, whatever the reason.
TEST_F(Claim, MultiInterfaceOptionGives10031)
{
    openWith(false, 1);
    EXPECT_EQ(so->m_standAloneFlag, 1);
    script().answers["InitializeDevice"] = {OPOS_E_ILLEGAL, OPOS_EX_MECHANICAL};
    EXPECT_EQ(so->Claim(1000), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_MULTI_INTERFACE);
    script().answers.erase("InitializeDevice");
    script().synchronize = 0;
    EXPECT_EQ(so->Claim(1000), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_MULTI_INTERFACE);
}

TEST_F(Claim, AnotherModelConnected)
{
    openWith(true);
    script().otherModels = {7};
    EXPECT_EQ(so->Claim(1000), OPOS_SUCCESS);
    EXPECT_EQ(script().models, (std::vector<std::string>{"QV-C46VI -1", "QV-C46VI 7"}));
    auto all = calls();
    auto from = std::find(all.begin(), all.end(), "1:VerifyDevice");
    // The new control is opened as the first was, then takes the first one's properties.
    EXPECT_EQ(std::vector<std::string>(from, all.end()),
              (std::vector<std::string>{"1:VerifyDevice", "2:SetUnicodeMode 0", "2:InitClass POSPrinter\\B46",
                                        "2:Open POSPrinter B46", "2:SetStandAlone", "2:CopyProperties from 1",
                                        "1:Deleted", "2:Claim 1000", "2:InitializeDevice", "2:VerifyDevice",
                                        "2:SetupDevice", "2:SetJournalShareRequestOff", "2:SetJournalShareStateOn"}));
    EXPECT_EQ(so->m_property->GetNumber(PIDX_Claimed), 1);
}

TEST_F(Claim, AnotherModelFailures)
{
    struct Case {
        const char* key;   // the scripted failure
        Answer answer;
        bool makes;
        LONG result, extended;
        std::vector<std::string> tail;
        bool family = true;   // a family serves the device name when the control is made again
    };
    const Case cases[] = {
        // No control for the connected model: the old one is gone all the same.
        /* 0 */ {nullptr, {}, false, OPOS_E_ILLEGAL, 0, {"1:Deleted"}},
        /* 1 */ {"2:InitClass", {OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER}, true, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER,
                 {"1:Deleted", "2:Release", "2:SetStatisticsValue 0x20001 1", "2:SetJournalShareRequestOff"}},
        /* 2 */ {"2:Claim", {OPOS_E_TIMEOUT, 0}, true, OPOS_E_TIMEOUT, 0, {"2:Claim 1000", "2:SetJournalShareRequestOff"}},
        /* 3 */ {"2:InitializeDevice", {OPOS_E_ILLEGAL, 0}, true, OPOS_E_FAILURE, OPOS_EX_MECHANICAL,
                 {"2:InitializeDevice", "2:GetRealtimeStatus", "2:Release", "2:SetStatisticsValue 0x20001 1",
                  "2:SetJournalShareRequestOff"}},
        /* 4 */ {"2:VerifyDevice", {OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER}, true, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER,
                 {"2:VerifyDevice", "2:Release", "2:SetStatisticsValue 0x20001 1", "2:SetJournalShareRequestOff"}},
        // The selection ends before it makes a control: the old one goes and is asked nothing after.
        /* 5 */ {nullptr, {}, false, OPOS_E_ILLEGAL, 0, {"1:VerifyDevice", "1:Deleted"}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        so->Release();
        so = new CReDovCtl();
        script().reset();
        setDword(u"StandAlone", 1);
        ASSERT_EQ(open(), OPOS_SUCCESS);
        script().otherModels = {7};
        if (c.key) script().answers[c.key] = c.answer;
        // The status read after the new control's failed initialisation is the reason.
        script().realtime = {0, OPOS_EX_MECHANICAL};
        {
            std::lock_guard lock(script().mutex);
            script().makeControl = c.makes;
        }
        // No family serves an empty name.
        if (!c.family) const_cast<std::string&>(so->deviceName()).clear();
        clearLog();
        EXPECT_EQ(so->Claim(1000), c.result) << "case " << i;
        EXPECT_EQ(rce(), c.extended) << "case " << i;
        auto all = calls();
        ASSERT_GE(all.size(), c.tail.size()) << "case " << i;
        EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<long>(c.tail.size()), all.end()), c.tail)
            << "case " << i;
        if (!c.makes) {
            EXPECT_EQ(so->control(), nullptr) << "case " << i;
        }
    }
}

// A re-selection that made no control leaves the object open without one. Every later call
// answers as the object without a control does: its state check refuses what needs the claim
// (103; Release 106 with 10014), and what passes it has no control to go to (106); property sets
// take nothing (106), the failed call's codes stay readable, and Close still closes.
TEST_F(Claim, AnObjectLeftWithoutAControlAnswersEveryCall)
{
    setDword(u"StandAlone", 1);
    ASSERT_EQ(open(), OPOS_SUCCESS);
    script().otherModels = {7};
    {
        std::lock_guard lock(script().mutex);
        script().makeControl = false;
    }
    const_cast<std::string&>(so->deviceName()).clear();
    ASSERT_EQ(so->Claim(1000), OPOS_E_ILLEGAL);
    ASSERT_EQ(so->control(), nullptr);

    struct Answer {
        LONG result, extended;
    };
    // The rows that pass the state check of an open object, and Release's own answer; every other
    // wrapped method needs the claim. The property calls and the open's own rows come below.
    const std::map<std::string, Answer> passing = {
        {"Claim", {OPOS_E_ILLEGAL, 0}},         {"ClaimDevice", {OPOS_E_ILLEGAL, 0}},
        {"DirectIO", {OPOS_E_ILLEGAL, 0}},      {"Release", {OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED}},
        {"ReleaseDevice", {OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED}},
    };
    const std::set<std::string> elsewhere = {"OpenService",       "Close",          "CloseService",
                                             "GetPropertyNumber", "GetPropertyString", "SetPropertyNumber",
                                             "SetPropertyString", "COFreezeEvents", "GetOpenResult",
                                             "CheckTALVOUnicodeFunction"};
    for (const plat::com::DispatchEntry& row : CReDovCtl::dispatchMap()) {
        const std::string name = row.name;
        if (elsewhere.contains(name)) continue;
        const auto it = passing.find(name);
        const Answer want = it != passing.end() ? it->second : Answer{OPOS_E_NOTCLAIMED, 0};
        LONG byRefLong = 0;
        BSTR byRefText = nullptr;
        plat::com::Variant result;
        ASSERT_EQ(plat::com::invoke(so, row.id, plat::testing::argsFor(row.argTypes ? row.argTypes : "", &byRefLong,
                                                                       &byRefText),
                                    &result),
                  S_OK)
            << name;
        EXPECT_EQ(result.asLong(), want.result) << name;
        EXPECT_EQ(rc(), want.result) << name;
        EXPECT_EQ(rce(), want.extended) << name;
        // What the application reads back is the call's.
        EXPECT_EQ(so->GetPropertyNumber(PIDX_ResultCode), want.result) << name;
        EXPECT_EQ(so->GetPropertyNumber(PIDX_ResultCodeExtended), want.extended) << name;
        SysFreeString(byRefText);
    }
    EXPECT_EQ(so->control(), nullptr);

    so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_DeviceEnabled), 0);
    so->SetPropertyString(PIDXPtr_PageModePrintArea, "0,0,100,100");
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    BSTR text = so->GetPropertyString(PIDX_DeviceName);
    EXPECT_EQ(std::u16string(text), u"[Error]");
    SysFreeString(text);
    EXPECT_EQ(so->CheckTALVOUnicodeFunction(), 0);
    // Open already: the open's own answer, 0 with 106.
    EXPECT_EQ(open(), OPOS_SUCCESS);
    EXPECT_EQ(rce(), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->Close(), OPOS_SUCCESS);
    EXPECT_EQ(so->m_open, 0);
}

// The journal side keeps the printer: the claim waits at most its time-out, then gives the printer
// back and answers 112 without counting a communication error.
TEST_F(Claim, BusyWaitIsBoundedByTheTimeout)
{
    plat::ManualClock clock;
    plat::ScopedClock scope(clock);
    openWith(true);
    struct Case {
        LONG timeout;
        int busyReplies;
        LONG result;
        std::uint64_t waitedMs;
    };
    const Case cases[] = {
        /* 0 */ {3500, -1, OPOS_E_TIMEOUT, 3500},
        /* 1 */ {0, -1, OPOS_E_TIMEOUT, 0},
        /* 2 */ {-1, -1, OPOS_E_TIMEOUT, 3600000},   // "without limit": the device core's hour
        /* 3 */ {5000, 2, OPOS_SUCCESS, 2000},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        script().reset();
        script().controlsMade = 1;
        script().busyReplies = c.busyReplies;
        claimed(false);
        const std::uint64_t start = clock.nowMs();
        LONG result = -1;
        clock.run([&] { result = so->Claim(c.timeout); });
        EXPECT_EQ(result, c.result) << "case " << i;
        EXPECT_EQ(clock.nowMs() - start, c.waitedMs) << "case " << i;
        if (c.result == OPOS_E_TIMEOUT) {
            EXPECT_EQ(rce(), 0) << "case " << i;
            auto all = calls();
            EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()),
                      (std::vector<std::string>{"1:Release", "1:SetJournalShareRequestOff"}))
                << "case " << i;
            EXPECT_TRUE(script().named("SetStatisticsValue 0x20001 1").empty()) << "case " << i;
        }
    }
}

}   // namespace
