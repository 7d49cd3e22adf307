// The service object over the scripted control: the dispatch table (names, ids from 0, argument
// codes, state flags, forwarding), the state checks of an object without a control, Release and
// Close, the property paths of a closed and an open object, the trace names and the trace of
// PrintMemoryBitmap's data, the cut statistic, and the two event hooks.
#include "platform/com/DispatchCall.h"
#include "platform/testing/ComTesting.h"
#include "posprinter2/tests/ServiceFixture.h"

using namespace posprinter2;
using namespace posprinter2::testing;
using namespace plat::opos;
using plat::com::CallArg;
using plat::com::Variant;

namespace {

using plat::testing::argsFor;

using Service = ServiceFixture;

constexpr LONG kReady = kMustBeOpen | kMustBeClaimed | kMustBeEnabled;
// A row's position in kRows is its dispatch id, so the tests below call invoke with the index. A
// row in the wrong place would call a different method.
struct Row {
    const char* name;
    // One byte per argument, in order; an empty string means no arguments.
    const char* types;
    LONG flags;              // what the wrapper hands to CheckState; 0: a path of its own
    // The name may be followed by a space and the arguments the control logs. Null marks a method
    // that the tests of wrapped methods skip.
    const char* forwards;    // the control operation reached
};
const Row kRows[] = {
    /*  0 */ {"OpenService", "\x0E\x0E\x09", 0, nullptr},
    /*  1 */ {"Close", "", 0, nullptr},
    /*  2 */ {"Claim", "\x03", 0, nullptr},
    /*  3 */ {"Release", "", 0, nullptr},
    /*  4 */ {"CheckHealth", "\x03", kReady, "CheckHealth"},
    /*  5 */ {"DirectIO", "\x03\x43\x48", kMustBeOpen, "DirectIO"},
    /*  6 */ {"GetPropertyNumber", "\x03", 0, nullptr},
    /*  7 */ {"GetPropertyString", "\x03", 0, nullptr},
    /*  8 */ {"SetPropertyNumber", "\x03\x03", 0, nullptr},
    /*  9 */ {"SetPropertyString", "\x03\x0E", 0, nullptr},
    /* 10 */ {"COFreezeEvents", "\x03", 0, nullptr},
    /* 11 */ {"ClearOutput", "", kMustBeOpen | kMustBeClaimed, "ClearOutput"},
    /* 12 */ {"PrintNormal", "\x03\x0E", kReady, "PrintNormal 2 data"},
    /* 13 */ {"PrintTwoNormal", "\x03\x0E\x0E", kReady, "PrintTwoNormal"},
    /* 14 */ {"PrintImmediate", "\x03\x0E", kReady, "PrintImmediate"},
    /* 15 */ {"BeginInsertion", "\x03", kReady, "BeginInsertion"},
    /* 16 */ {"EndInsertion", "", kReady, "EndInsertion"},
    /* 17 */ {"BeginRemoval", "\x03", kReady, "BeginRemoval"},
    /* 18 */ {"EndRemoval", "", kReady, "EndRemoval"},
    /* 19 */ {"CutPaper", "\x03", kReady, "CutPaper"},
    /* 20 */ {"RotatePrint", "\x03\x03", kReady, "RotatePrint"},
    /* 21 */ {"PrintBarCode", "\x03\x0E\x03\x03\x03\x03\x03", kReady, "PrintBarCode"},
    /* 22 */ {"PrintBitmap", "\x03\x0E\x03\x03", kReady, "PrintBitmap"},
    /* 23 */ {"TransactionPrint", "\x03\x03", kReady, "TransactionPrint"},
    /* 24 */ {"ValidateData", "\x03\x0E", kReady, "ValidateData"},
    /* 25 */ {"SetBitmap", "\x03\x03\x0E\x03\x03", kReady, "SetBitmap"},
    /* 26 */ {"SetLogo", "\x03\x0E", kReady, "SetLogo"},
    /* 27 */ {"GetOpenResult", "", 0, nullptr},
    /* 28 */ {"MarkFeed", "\x03", kReady, "MarkFeed"},
    /* 29 */ {"ChangePrintSide", "\x03", kReady, "ChangePrintSide"},
    /* 30 */ {"ReleaseDevice", "", 0, nullptr},
    /* 31 */ {"ClaimDevice", "\x03", 0, nullptr},
    /* 32 */ {"CloseService", "", 0, nullptr},
    /* 33 */ {"ResetStatistics", "\x0E", kReady, "ResetStatistics"},
    /* 34 */ {"RetrieveStatistics", "\x48", kReady, "RetrieveStatistics"},
    /* 35 */ {"UpdateStatistics", "\x0E", kReady, "UpdateStatistics"},
    /* 36 */ {"CompareFirmwareVersion", "\x0E\x43", kReady, "CompareFirmwareVersion"},
    /* 37 */ {"UpdateFirmware", "\x0E", kReady, "UpdateFirmware"},
    /* 38 */ {"ClearPrintArea", "", kReady, "ClearPrintArea"},
    /* 39 */ {"PageModePrint", "\x03", kReady, "PageModePrint"},
    /* 40 */ {"PrintMemoryBitmap", "\x03\x0E\x03\x03\x03", kReady, "PrintMemoryBitmap 4"},
    /* 41 */ {"DrawRuledLine", "\x03\x0E\x03\x03\x03\x03", kReady, "DrawRuledLine"},
    /* 42 */ {"CheckTALVOUnicodeFunction", "", 0, nullptr},
};

// The script's answers are keyed by the bare name, so the logged arguments are cut off:
// "PrintNormal 2 data" gives "PrintNormal". Without a space, find returns npos and substr keeps
// the whole string.
std::string opName(const char* forwards)
{
    std::string s(forwards);
    return s.substr(0, s.find(' '));
}

TEST_F(Service, DispatchTable)
{
    auto table = CReDovCtl::dispatchMap();
    // Must stop the test on a mismatch, since the loop indexes kRows by the table's size.
    ASSERT_EQ(table.size(), std::size(kRows));
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& e = table[i];
        EXPECT_STREQ(e.name, kRows[i].name) << "row " << i;
        EXPECT_EQ(e.id, static_cast<DISPID>(i)) << kRows[i].name;
        EXPECT_STREQ(e.argTypes, kRows[i].types) << kRows[i].name;
        // Starts at -1 so that a lookup which leaves it unset cannot pass for id 0.
        DISPID id = -1;
        EXPECT_EQ(plat::com::getDispatchId(so, plat::toUtf16(std::string(e.name)), &id), S_OK);
        EXPECT_EQ(id, e.id) << kRows[i].name;
    }
}

// Calls each wrapped method twice through the dispatch interface: first with an operation that
// fails, to see its codes come back, then with a refused state check, to see that the operation is
// not reached.
TEST_F(Service, WrappedMethodsCheckTheirStateAndForward)
{
    ASSERT_EQ(open(), 0);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        if (!r.forwards) continue;
        // Fresh targets for the by-reference arguments in each row, so that one method's output is
        // not the next one's input.
        LONG byRefLong = 5;
        BSTR byRefText = nullptr;
        const std::vector<CallArg> args = argsFor(r.types, &byRefLong, &byRefText);
        clearLog();
        // A failure with an unusual extended code shows that both values come from the control and
        // not from the service object.
        script().answers[opName(r.forwards)] = {OPOS_E_ILLEGAL, 4242};
        Variant result;
        ASSERT_EQ(plat::com::invoke(so, static_cast<DISPID>(i), args, &result), S_OK) << r.name;
        EXPECT_EQ(result.asLong(), OPOS_E_ILLEGAL) << r.name;
        // Uses log() and not calls(), because the CheckState line with its flags is part of what
        // is tested.
        EXPECT_EQ(log(), (std::vector<std::string>{"1:CheckState " + std::to_string(r.flags),
                                                   std::string("1:") + r.forwards}))
            << r.name;
        EXPECT_EQ(rc(), OPOS_E_ILLEGAL) << r.name;
        EXPECT_EQ(rce(), 4242) << r.name;
        // A refused call reaches no operation and leaves ResultCodeExtended 0.
        clearLog();
        // From here on the state check itself fails. The 4242 of the call before must then be gone
        // from ResultCodeExtended.
        script().answers["CheckState"] = {OPOS_E_DISABLED, 0};
        ASSERT_EQ(plat::com::invoke(so, static_cast<DISPID>(i), args, &result), S_OK) << r.name;
        EXPECT_EQ(result.asLong(), OPOS_E_DISABLED) << r.name;
        EXPECT_EQ(calls(), std::vector<std::string>{}) << r.name;
        EXPECT_EQ(rce(), 0) << r.name;
        // Without this the next row's first call would be refused as well.
        script().answers.erase("CheckState");
        // The method may have put a string here, which the caller owns; SysFreeString accepts null
        // if it did not.
        SysFreeString(byRefText);
    }
}

// Without a control the object checks the base's values itself.
TEST_F(Service, StateChecksWithoutAControl)
{
    struct Case {
        LONG open, claimed, enabled, flags, expected;
    };
    // Only the conditions named in the flags are checked: in row 1 the object is closed too, but
    // as only the claim is asked for, the answer is OPOS_E_NOTCLAIMED. Row 5 asks for nothing and
    // passes with all three at 0.
    const Case cases[] = {
        /* 0 */ {0, 1, 1, kMustBeOpen, OPOS_E_CLOSED},
        /* 1 */ {0, 0, 0, kMustBeClaimed, OPOS_E_NOTCLAIMED},
        /* 2 */ {1, 0, 1, kReady, OPOS_E_NOTCLAIMED},
        /* 3 */ {1, 1, 0, kReady, OPOS_E_DISABLED},
        /* 4 */ {1, 1, 1, kReady, OPOS_SUCCESS},
        /* 5 */ {0, 0, 0, 0, OPOS_SUCCESS},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Sets the member directly instead of opening, as an open would make a control, and the
        // object would then ask that.
        so->m_open = c.open;
        claimed(c.claimed != 0);
        enabled(c.enabled != 0);
        EXPECT_EQ(so->CheckState(c.flags), c.expected) << "case " << i;
    }
    // Keeps the loop below independent of what the last case set.
    so->m_open = 0;
    // Every wrapped method of a closed object: 101 with 0.
    for (size_t i = 0; i < std::size(kRows); ++i) {
        if (!kRows[i].forwards) continue;
        LONG l = 0;
        BSTR b = nullptr;
        Variant result;
        ASSERT_EQ(plat::com::invoke(so, static_cast<DISPID>(i), argsFor(kRows[i].types, &l, &b), &result),
                  S_OK);
        // The object is now neither open, claimed nor enabled, so OPOS_E_CLOSED also shows that
        // the open state is checked before the other two.
        EXPECT_EQ(result.asLong(), OPOS_E_CLOSED) << kRows[i].name;
        EXPECT_EQ(rce(), 0) << kRows[i].name;
    }
    // Without a control the answer is 0; the property test gets the scripted 1 from an open
    // object.
    EXPECT_EQ(so->CheckTALVOUnicodeFunction(), 0);
}

TEST_F(Service, ReleaseAndClose)
{
    ASSERT_EQ(open(), 0);
    // Not claimed: 106 with 10014, from Release and ReleaseDevice alike.
    script().answers["CheckState"] = {OPOS_E_NOTCLAIMED, 0};
    // OposRelease is the device method that gives up the claim. Plain Release, as TearDown calls
    // it, drops a COM reference.
    EXPECT_EQ(so->OposRelease(), OPOS_E_ILLEGAL);
    // The refusal is translated: OPOS_E_NOTCLAIMED from the state check comes out as
    // OPOS_E_ILLEGAL, with the reason in the extended code.
    EXPECT_EQ(rce(), OPOS_EX_NOT_CLAIMED);
    EXPECT_EQ(so->ReleaseDevice(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_NOT_CLAIMED);
    script().answers.erase("CheckState");

    // The control's failed release is the method's result; the journal side's state stays.
    clearLog();
    script().answers["Release"] = {OPOS_E_BUSY, 4711};
    EXPECT_EQ(so->OposRelease(), OPOS_E_BUSY);
    EXPECT_EQ(rc(), OPOS_E_BUSY);
    EXPECT_EQ(rce(), 4711);
    // SetJournalShareStateOff is missing here because it follows only a successful release, as the
    // second attempt shows.
    EXPECT_EQ(calls(), std::vector<std::string>{"1:Release"});
    script().answers.erase("Release");
    clearLog();
    EXPECT_EQ(so->ReleaseDevice(), OPOS_SUCCESS);
    EXPECT_EQ(calls(), (std::vector<std::string>{"1:Release", "1:SetJournalShareStateOff"}));
    EXPECT_EQ(rc(), 0);

    // Close twice: 0 (the control closed and gone), then 101.
    clearLog();
    // 77 is a marker; if it is still there after Close, nothing was written.
    so->m_property->SetNumber(PIDX_ResultCode, 77);
    EXPECT_EQ(so->Close(), OPOS_SUCCESS);
    EXPECT_EQ(calls(), (std::vector<std::string>{"1:Close", "1:Deleted"}));
    EXPECT_EQ(rc(), 77);   // the successful close writes no result code
    EXPECT_EQ(so->control(), nullptr);
    // CloseService answers like a second Close: with the control gone the object counts as closed.
    EXPECT_EQ(so->CloseService(), OPOS_E_CLOSED);
    EXPECT_EQ(rc(), OPOS_E_CLOSED);
    EXPECT_EQ(rce(), 0);
}

// The closed object comes first. The values are put into the store directly, to tell those it
// passes on from those it answers itself.
TEST_F(Service, PropertyPathsOfAClosedAndAnOpenObject)
{
    so->m_property->SetNumber(PIDX_ResultCodeExtended, 17);
    so->m_property->SetNumber(PIDX_ServiceObjectVersion, 1014001);
    so->m_property->SetNumber(PIDX_State, 2);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_ResultCodeExtended), 17);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_ServiceObjectVersion), 1014001);
    // The store holds 2, but a closed object reports 0 for its state.
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), 0);
    // The returned string belongs to the caller, hence the SysFreeString after each use.
    BSTR s = so->GetPropertyString(PIDX_CheckHealthText);
    EXPECT_EQ(std::u16string(s), u"[Error]");
    SysFreeString(s);
    so->SetPropertyNumber(8001, 1);
    EXPECT_EQ(rc(), OPOS_E_CLOSED);
    // The two setters refuse differently on a closed object: the number gives OPOS_E_CLOSED, the
    // string OPOS_E_ILLEGAL.
    so->SetPropertyString(PIDX_CheckHealthText, "x");
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), 0);

    ASSERT_EQ(open(), 0);
    script().numbers[8016] = 42;
    EXPECT_EQ(so->GetPropertyNumber(8016), 42);
    s = so->GetPropertyString(1008003);
    // The scripted control answers with the index as text, which shows that the right index
    // reached it.
    EXPECT_EQ(std::u16string(s), u"1008003");
    SysFreeString(s);
    clearLog();
    // A marker again, this time to show that a successful set does write 0.
    so->m_property->SetNumber(PIDX_ResultCode, 55);
    so->SetPropertyNumber(PIDX_FreezeEvents, 1);   // the base's, not the control's
    EXPECT_EQ(rc(), 0);
    so->SetPropertyNumber(8005, 1);
    so->SetPropertyString(1008010, "abc");
    // The log was cleared before the FreezeEvents call, so its absence here proves that the
    // control was not asked.
    EXPECT_EQ(calls(), (std::vector<std::string>{"1:SetPropertyNumber 8005 1", "1:SetPropertyString 1008010 abc"}));
    EXPECT_EQ(so->CheckTALVOUnicodeFunction(), 1);
}

TEST_F(Service, PropertyNamesAndTraceData)
{
    struct Case {
        LONG index;
        const char* name;
    };
    // The names are compared letter by letter, so their spelling here is what the trace prints. An
    // index without a name gives "Unknown Property" and not null.
    const Case cases[] = {
        /* 0 */ {1, "Claimed"},
        /* 1 */ {8001, "AsyncMode"},
        /* 2 */ {8034, "SlpSidewaysMAxLines"},
        /* 3 */ {8552, "CapRecCarteidgeSensor"},
        /* 4 */ {8561, "CapSlpPageMode"},
        /* 5 */ {1000004, "SeviceObjectDescription"},
        /* 6 */ {1008012, "PageModePrintArea"},
        /* 7 */ {9999, "Unknown Property"},
    };
    for (const Case& c : cases) EXPECT_STREQ(CReDovCtl::GetPropertyName(c.index), c.name) << c.index;

    std::string data;
    // The letters repeat in a known order, so a wrong start or length of the excerpt would show.
    // The size given is the full 300, while only the first 128 bytes follow.
    for (int i = 0; i < 300; ++i) data.push_back(static_cast<char>('A' + i % 26));
    const std::string text = CReDovCtl::FormatTraceData(data);
    EXPECT_EQ(text, "DataSize=300 Data =" + data.substr(0, 128));
    // The data may hold null bytes, so both strings are built with explicit lengths: 17 characters
    // of text plus the 2 data bytes make 19.
    EXPECT_EQ(CReDovCtl::FormatTraceData(std::string("\0a", 2)), std::string("DataSize=2 Data =\0a", 19));
}

TEST_F(Service, TracedCallsAndRefusedCalls)
{
    setDword(u"Trace", 1);
    ASSERT_EQ(open(), 0);
    startTrace();
    // Drops the lines of the open, so that the first trace line is that of the call below.
    clearLog();
    std::string data(300, 'x');
    EXPECT_EQ(so->PrintMemoryBitmap(2, data, 1, 100, 0), OPOS_SUCCESS);
    auto t = traces();
    // front() on an empty vector is undefined, so the test has to stop here if nothing was traced.
    ASSERT_FALSE(t.empty());
    EXPECT_NE(t.front().find("PrintMemoryBitmap"), std::string::npos);
    EXPECT_NE(t.front().find("DataSize=300 Data =" + std::string(128, 'x')), std::string::npos);
    // Together with the line above this fixes the excerpt at exactly 128 bytes: 128 in a row are
    // found, 129 are not.
    EXPECT_EQ(t.front().find(std::string(129, 'x')), std::string::npos);
    EXPECT_TRUE(logged("1:PrintMemoryBitmap 300"));   // the control gets the whole data
    // A refused call leaves only its call line.
    clearLog();
    script().answers["CheckState"] = {OPOS_E_DISABLED, 0};
    EXPECT_EQ(so->PrintNormal(2, "abc"), OPOS_E_DISABLED);
    EXPECT_EQ(traces().size(), 1u);
}

TEST_F(Service, CutStatisticOnlyAfterASuccessfulCut)
{
    ASSERT_EQ(open(), 0);
    clearLog();
    script().answers["CutPaper"] = {OPOS_E_EXTENDED, 203};
    EXPECT_EQ(so->CutPaper(100), OPOS_E_EXTENDED);
    // The failed cut leaves no SetStatisticsValue line, so it is not counted.
    EXPECT_EQ(calls(), std::vector<std::string>{"1:CutPaper"});
    script().answers.erase("CutPaper");
    clearLog();
    EXPECT_EQ(so->CutPaper(100), OPOS_SUCCESS);
    // The statistic is written after the cut has returned success, with a count of 1.
    EXPECT_EQ(calls(), (std::vector<std::string>{"1:CutPaper", "1:SetStatisticsValue 0x20006 1"}));
}

TEST_F(Service, EventHooks)
{
    ASSERT_EQ(open(), 0);
    // Not enabled: 106 and nothing prepared.
    clearLog();
    // The fixture's open does not enable the device, so both hooks refuse before they reach the
    // control or the sink.
    EXPECT_EQ(so->FireError(OPOS_E_EXTENDED, 203, 2), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->FireStatusUpdate(PTR_SUE_IDLE), OPOS_E_ILLEGAL);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    enabled(true);
    const LONG loci[] = {0, 2, 3};
    // The reported locus changes only the PrepareErrorEvent line. The preparation comes before the
    // event, and the 12 is the sink's OPOS_ER_CLEAR on its way back.
    for (LONG locus : loci) {
        clearLog();
        so->FireError(OPOS_E_EXTENDED, 203, locus);
        // The control prepares the event with the locus it reported; the base always fires
        // locus 1, and the application's answer goes back to the control.
        EXPECT_EQ(calls(), (std::vector<std::string>{"1:PrepareErrorEvent 114 203 " + std::to_string(locus),
                                                     "event error 114 203 1", "1:SetErrorResponse 12"}))
            << locus;
    }
    clearLog();
    // PTR_SUE_IDLE, 1001 in the log, first sets property 8005 of the control to 0 and is then
    // fired. Status 2001 goes straight to the sink.
    so->FireStatusUpdate(PTR_SUE_IDLE);
    so->FireStatusUpdate(2001);
    EXPECT_EQ(calls(), (std::vector<std::string>{"1:SetPropertyNumber 8005 0", "event status 1001",
                                                 "event status 2001"}));
}

}   // namespace
