// The service object over a test control: the dispatch table (names, ids, argument kinds, state
// flags, forwarding), the wrapper's order, OpenService's results and open results, the claim
// sequence and its failures, release, the property paths of a closed and an open object, the
// trace of print data, and the two event overrides.
#include "platform/base/Clock.h"
#include "platform/base/Trace.h"
#include "platform/com/DispatchCall.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter/CReDovCtl.h"
#include "posprinter/tests/TestControl.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace posprinter;
using namespace plat::opos;
using plat::com::CallArg;
using plat::com::Variant;
using namespace posprinter::testing;

namespace {

// The last part of the path, Dev1, is the device name that open() passes by default, so every
// value a test writes here belongs to the device it opens. A test that opens another name would
// not see these values.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Dev1";

// Serves only as a switch: collectTrace tests it for null and never writes to the vector. Trace
// lines go into the script's log instead, so that they stand in one sequence with the control's
// calls and tests can compare their order.
std::vector<std::string>* g_traceLines = nullptr;
void collectTrace(std::string_view line, void*)
{
    if (g_traceLines) script().add("trace " + std::string(line));
}

// Each test gets a cleared registry, a reset script and a service object that is still closed, so
// a test opens the object itself after it has set the values it needs. Claimed and enabled states
// are then set either by a real claim or by writing the properties directly.
class Service : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        script().reset();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"", u"SOTALVO.POSPrinter.140"),
                  ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-C47II"), ERROR_SUCCESS);
        // Zero keeps Claim on its short path, which ClaimWithoutSetup relies on. Tests of the full
        // sequence set the value to 1 before they open the object.
        setDword(u"ClaimSetup", 0);
        // Must be in place before any OpenService, which is where the control gets made. TearDown
        // passes nullptr under the same class name, so the test control is not left registered for
        // later tests.
        CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", &posprinter::testing::makeTestControl);
        // The fixture holds one COM reference and gives it up with so->Release(), never with
        // delete. That Release is the reference count's; giving the device back is OposRelease or
        // ReleaseDevice.
        so = new CReDovCtl();
    }
    void TearDown() override
    {
        // The pointer is null when an ASSERT in SetUp returned before the object was made, because
        // googletest still runs TearDown then. The object goes first, while the override and the
        // registry it was opened with still exist.
        if (so) so->Release();
        CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", nullptr);
        stopTrace();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD v)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The helper has to
        // return void because the ASSERT macros return without a value.
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, name, v), ERROR_SUCCESS);
    }
    void startTrace()
    {
        // Any non-null address would do; it only lets collectTrace pass lines on. The pointer and
        // the sink are both set before tracing is enabled, and stopTrace undoes the steps in
        // reverse.
        g_traceLines = &m_unused;
        plat::setTraceSink(&collectTrace, nullptr);
        plat::setTraceEnabled(true);
    }
    void stopTrace()
    {
        plat::setTraceEnabled(false);
        plat::setTraceSink(nullptr, nullptr);
        g_traceLines = nullptr;
    }
    // Returns OpenService's own result code. A test can compare it with rc(), which reads the code
    // that the object stored.
    LONG open(const char* name = "Dev1") { return so->OpenService("POSPrinter", name, nullptr); }
    // Reads the property store directly rather than through so->GetPropertyNumber. That way it
    // also works on a closed object, and on an open one it adds no "GetPropertyNumber" line to the
    // log that a test is about to compare.
    LONG rc() { return so->m_property->GetPropertyNumber(PIDX_ResultCode); }
    LONG rce() { return so->m_property->GetPropertyNumber(PIDX_ResultCodeExtended); }
    std::vector<std::string> log() { return printerkit::testing::logOf(script()); }
    void clearLog() { printerkit::testing::clearLogOf(script()); }
    bool logged(const std::string& line)
    {
        // log() returns a new vector at each call, so it is kept in a local: begin and end must
        // come from the same one.
        auto l = log();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Log lines without the trace and the property reads of the state checks.
    std::vector<std::string> calls()
    {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start of the line, so this is a "starts
        // with" test. A control call that merely contained the word would be kept.
        for (const auto& l : log())
            if (l.rfind("trace", 0) != 0) out.push_back(l);
        return out;
    }
    // Writes the stored property without running a claim, so the control sees no call and the log
    // stays empty. The state check does see it: after claimed(false), PrintNormal gives
    // OPOS_E_NOTCLAIMED.
    void claimed(bool on) { so->m_property->SetPropertyNumber(1, on ? 1 : 0); }
    void enabled(bool on) { so->m_property->SetPropertyNumber(3, on ? 1 : 0); }

    CReDovCtl* so = nullptr;
    std::vector<std::string> m_unused;
};

// The dispatch table: name, argument codes, the flags the wrapper hands to CheckState (0: the
// method has a path of its own) and the control operation it reaches.
constexpr LONG kReady = kMustBeOpen | kMustBeClaimed | kMustBeEnabled;
struct Row {
    const char* name;
    // One byte for each argument, in order: 0x03 a LONG, 0x0E a text, 0x43 a pointer to a LONG,
    // 0x48 a pointer to a BSTR. "\x03\x43\x48" for DirectIO is thus a number followed by two
    // by-reference arguments. The loops that build arguments depend on these codes.
    const char* types;
    LONG flags;
    // Also the text that the test control logs for the operation and the key of its scripted
    // answer. Null makes both forwarding tests skip the row.
    const char* forwards;
};
// A row's position is its dispatch id: index i stands for id i + 1, so CutPaper at index 19 is
// called with id 20. Inserting or moving a row shifts the id of every row after it, and clients
// that bound to the old ids would reach other methods.
const Row kRows[] = {
    /*  1 */ {"OpenService", "\x0E\x0E\x09", 0, nullptr},
    /*  2 */ {"Close", "", 0, nullptr},
    /*  3 */ {"Claim", "\x03", 0, nullptr},
    /*  4 */ {"Release", "", 0, nullptr},
    /*  5 */ {"CheckHealth", "\x03", kReady, "CheckHealth"},
    /*  6 */ {"DirectIO", "\x03\x43\x48", kMustBeOpen, "DirectIO"},
    /*  7 */ {"GetPropertyNumber", "\x03", 0, nullptr},
    /*  8 */ {"GetPropertyString", "\x03", 0, nullptr},
    /*  9 */ {"SetPropertyNumber", "\x03\x03", 0, nullptr},
    /* 10 */ {"SetPropertyString", "\x03\x0E", 0, nullptr},
    /* 11 */ {"COFreezeEvents", "\x03", 0, nullptr},
    /* 12 */ {"ClearOutput", "", kMustBeOpen | kMustBeClaimed, "ClearOutput"},
    /* 13 */ {"PrintNormal", "\x03\x0E", kReady, "PrintNormal"},
    /* 14 */ {"PrintTwoNormal", "\x03\x0E\x0E", kReady, "PrintTwoNormal"},
    /* 15 */ {"PrintImmediate", "\x03\x0E", kReady, "PrintImmediate"},
    /* 16 */ {"BeginInsertion", "\x03", kReady, "BeginInsertion"},
    /* 17 */ {"EndInsertion", "", kReady, "EndInsertion"},
    /* 18 */ {"BeginRemoval", "\x03", kReady, "BeginRemoval"},
    /* 19 */ {"EndRemoval", "", kReady, "EndRemoval"},
    /* 20 */ {"CutPaper", "\x03", kReady, "CutPaper"},
    /* 21 */ {"RotatePrint", "\x03\x03", kReady, "RotatePrint"},
    /* 22 */ {"PrintBarCode", "\x03\x0E\x03\x03\x03\x03\x03", kReady, "PrintBarCode"},
    /* 23 */ {"PrintBitmap", "\x03\x0E\x03\x03", kReady, "PrintBitmap"},
    /* 24 */ {"TransactionPrint", "\x03\x03", kReady, "TransactionPrint"},
    /* 25 */ {"ValidateData", "\x03\x0E", kReady, "ValidateData"},
    /* 26 */ {"SetBitmap", "\x03\x03\x0E\x03\x03", kReady, "SetBitmap"},
    /* 27 */ {"SetLogo", "\x03\x0E", kReady, "SetLogo"},
    /* 28 */ {"GetOpenResult", "", 0, nullptr},
    /* 29 */ {"MarkFeed", "\x03", kReady, "MarkFeed"},
    /* 30 */ {"ChangePrintSide", "\x03", kReady, "ChangePrintSide"},
    /* 31 */ {"ReleaseDevice", "", 0, nullptr},
    /* 32 */ {"ClaimDevice", "\x03", 0, nullptr},
    /* 33 */ {"CloseService", "", 0, nullptr},
    /* 34 */ {"ResetStatistics", "\x0E", kReady, "ResetStatistics"},
    /* 35 */ {"RetrieveStatistics", "\x48", kReady, "RetrieveStatistics"},
    /* 36 */ {"UpdateStatistics", "\x0E", kReady, "UpdateStatistics"},
    /* 37 */ {"CompareFirmwareVersion", "\x0E\x43", kReady, "CompareFirmwareVersion"},
    /* 38 */ {"UpdateFirmware", "\x0E", kReady, "UpdateFirmware"},
    /* 39 */ {"ClearPrintArea", "", kReady, "ClearPrintArea"},
    /* 40 */ {"PageModePrint", "\x03", kReady, "PageModePrint"},
    /* 41 */ {"PrintMemoryBitmap", "\x03\x0E\x03\x03\x03", kReady, "PrintMemoryBitmap"},
    /* 42 */ {"DrawRuledLine", "\x03\x0E\x03\x03\x03\x03", kReady, "DrawRuledLine"},
    /* 43 */ {"CheckTALVOUnicodeFunction", "", 0, nullptr},
};

TEST_F(Service, DispatchTable)
{
    auto table = CReDovCtl::dispatchMap();
    // Fatal on purpose: the loop indexes kRows with the table's size, so a longer table would read
    // past its end.
    ASSERT_EQ(table.size(), std::size(kRows));
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& e = table[i];
        EXPECT_STREQ(e.name, kRows[i].name) << "row " << i + 1;
        EXPECT_EQ(e.id, static_cast<DISPID>(i + 1)) << kRows[i].name;
        EXPECT_STREQ(e.argTypes, kRows[i].types) << kRows[i].name;
        // Three methods differ from the rest in their result: GetPropertyString returns a text and
        // the two setters return nothing. Every other row must return a LONG.
        const bool bstr = std::string(e.name) == "GetPropertyString";
        const bool none =
            std::string(e.name) == "SetPropertyNumber" || std::string(e.name) == "SetPropertyString";
        EXPECT_EQ(e.result,
                  bstr       ? plat::com::ResultType::Bstr
                      : none ? plat::com::ResultType::None
                             : plat::com::ResultType::Long)
            << kRows[i].name;
        DISPID id = 0;
        // The name is looked up in lower case although the table holds mixed case, which proves
        // that the lookup ignores case. It must lead back to the same id as the row.
        EXPECT_EQ(plat::com::getDispatchId(so, plat::toUtf16(plat::toLower(std::string(e.name))), &id), S_OK);
        EXPECT_EQ(id, e.id) << kRows[i].name;
    }
}

// Runs each forwarding row twice through the dispatch interface: first with a control that answers
// with an error, then with a state check that fails. Direct C++ calls would miss a wrong argument
// conversion between invoke and the method.
TEST_F(Service, WrappedMethodsCheckTheirStateAndForward)
{
    ASSERT_EQ(open(), 0);
    claimed(true);
    enabled(true);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        if (!r.forwards) continue;
        // The by-reference arguments hold the addresses of these two locals, so they have to
        // outlive both invoke calls below.
        LONG byRefLong = 5;
        BSTR byRefText = nullptr;
        std::vector<CallArg> args;
        for (const char* t = r.types; *t; ++t) {
            switch (static_cast<unsigned char>(*t)) {
            case 0x03: args.emplace_back(LONG{2}); break;
            case 0x0E: args.emplace_back(std::u16string_view(u"data")); break;
            case 0x43: args.emplace_back(&byRefLong); break;
            case 0x48: args.emplace_back(&byRefText); break;
            }
        }
        clearLog();
        // The extended code 4242 is a value that could not appear by chance, so finding it in
        // ResultCodeExtended shows that it came from the control. The failure code must turn up
        // both as the return value and as ResultCode.
        script().answers[r.forwards] = {OPOS_E_ILLEGAL, 4242};
        Variant result;
        // S_OK says only that the dispatch worked. The operation's own code travels in result, so
        // a failing operation still gives S_OK here.
        ASSERT_EQ(plat::com::invoke(so, static_cast<DISPID>(i + 1), args, &result), S_OK) << r.name;
        SysFreeString(byRefText);
        EXPECT_EQ(result.asLong(), OPOS_E_ILLEGAL) << r.name;
        // Compares the whole list, so the order and the absence of further calls are checked too.
        // A kReady row expects "CheckState 7", DirectIO "CheckState 1" and ClearOutput "CheckState
        // 3".
        EXPECT_EQ(calls(), (std::vector<std::string>{"CheckState " + std::to_string(r.flags), r.forwards}))
            << r.name;
        EXPECT_EQ(rc(), OPOS_E_ILLEGAL) << r.name;
        EXPECT_EQ(rce(), 4242) << r.name;
        // A failing state check: the operation is not reached, ResultCodeExtended is 0.
        clearLog();
        script().answers["CheckState"] = {OPOS_E_DISABLED, 0};
        ASSERT_EQ(plat::com::invoke(so, static_cast<DISPID>(i + 1), args, &result), S_OK) << r.name;
        EXPECT_EQ(result.asLong(), OPOS_E_DISABLED) << r.name;
        EXPECT_EQ(calls(), (std::vector<std::string>{"CheckState " + std::to_string(r.flags)})) << r.name;
        EXPECT_EQ(rce(), 0) << r.name;
        // Without this the next row would fail its state check in the first half and never reach
        // the control.
        script().answers.erase("CheckState");
    }
}

// The object is never opened here, so there is no control to ask and the wrapper itself has to
// give OPOS_E_CLOSED. The values of the arguments do not matter; only their number and kinds must
// fit the row.
TEST_F(Service, ClosedObjectGives101)
{
    for (size_t i = 0; i < std::size(kRows); ++i) {
        if (!kRows[i].forwards) continue;
        std::vector<CallArg> args;
        LONG l = 0;
        BSTR b = nullptr;
        for (const char* t = kRows[i].types; *t; ++t) {
            unsigned char c = static_cast<unsigned char>(*t);
            if (c == 0x03)
                args.emplace_back(LONG{0});
            else if (c == 0x0E)
                args.emplace_back(std::u16string_view(u""));
            else if (c == 0x43)
                args.emplace_back(&l);
            else
                args.emplace_back(&b);
        }
        Variant result;
        ASSERT_EQ(plat::com::invoke(so, static_cast<DISPID>(i + 1), args, &result), S_OK);
        EXPECT_EQ(result.asLong(), OPOS_E_CLOSED) << kRows[i].name;
    }
    EXPECT_EQ(so->Close(), OPOS_E_CLOSED);
    // Takes no part in the closed check: it reports 0 rather than OPOS_E_CLOSED.
    EXPECT_EQ(so->CheckTALVOUnicodeFunction(), 0);
}

TEST_F(Service, WrapperOrder)
{
    setDword(u"Trace", 1);
    ASSERT_EQ(open(), 0);
    claimed(true);
    enabled(true);
    startTrace();
    // The lock is held while the control works: another thread cannot take it.
    bool lockedDuring = false;
    // The hook runs inside the control's call, at the moment its line is logged. That is the only
    // point at which the test can look at the lock while the wrapper is still at work.
    script().during = [&](const std::string& line) {
        if (line == "CutPaper")
            std::thread([&] {
                // The attempt has to come from a second thread, since a recursive lock would let
                // its owner in again and prove nothing. The join makes the result available before
                // the operation goes on.
                lockedDuring = !so->lock().try_lock();
                // If the lock was free after all, the thread must give it back before it ends, or
                // the wrapper's later locking would hang instead of failing the test.
                if (!lockedDuring) so->lock().unlock();
            }).join();
    };
    clearLog();
    EXPECT_EQ(so->CutPaper(90), 0);
    // The hook refers to a local of this test and would start a thread at each later CutPaper, so
    // it is taken out as soon as it has served.
    script().during = nullptr;
    EXPECT_TRUE(lockedDuring);
    auto l = log();
    // Guards the five index reads below; the exact count is checked after them, so that a surplus
    // line still shows which entries were right.
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[0].rfind("trace", 0), 0u) << l[0];   // the call is traced first
    EXPECT_NE(l[0].find("CutPaper"), std::string::npos) << l[0];
    EXPECT_EQ(l[1], "CheckState 7");
    EXPECT_EQ(l[2], "CutPaper");
    // The count follows the operation and precedes the trace of the result. It is made only for
    // success, which the cases below check from the other side.
    EXPECT_EQ(l[3], "CountStatistics 0x20009 1");
    EXPECT_EQ(l[4].rfind("trace", 0), 0u) << l[4];   // then its result
    EXPECT_EQ(l.size(), 5u);

    // Failed operations are not counted; EndInsertion counts FormInsertionCount.
    struct Case {
        const char* op;
        LONG rc;
        bool counted;
    } cases[] = {
        /* 0 */ {"EndInsertion", 0, true},
        /* 1 */ {"EndInsertion", OPOS_E_FAILURE, false},
        /* 2 */ {"CutPaper", OPOS_E_ILLEGAL, false},
    };
    for (const auto& c : cases) {
        script().answers[c.op] = {c.rc, 0};
        clearLog();
        // The scripted answer decides the result, so the argument has no influence on the case.
        EXPECT_EQ(std::string(c.op) == "CutPaper" ? so->CutPaper(100) : so->EndInsertion(), c.rc);
        const std::string line = std::string("CountStatistics ") +
            (std::string(c.op) == "CutPaper" ? "0x20009" : "0x20003") + " 1";
        EXPECT_EQ(logged(line), c.counted) << c.op << " " << c.rc;
    }
    // A failing state check traces the call but no result.
    claimed(false);
    clearLog();
    EXPECT_EQ(so->PrintNormal(2, "x"), OPOS_E_NOTCLAIMED);
    auto traced = log();
    EXPECT_EQ(std::count_if(traced.begin(), traced.end(),
                            [](const std::string& s) { return s.rfind("trace", 0) == 0; }),
              1);
}

// Each row changes one condition before the open and then compares four values: the return value,
// ResultCode, ResultCodeExtended and the open result. The last is separate because the same return
// code can go with different open results.
TEST_F(Service, OpenServiceResults)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        LONG rc;
        LONG ext;
        LONG openResult;
    } cases[] = {
        /* 0 */ {"success", [] {}, 0, 0, 0},
        /* 1 */
        {"empty DeviceName: no family",
         [] { plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u""); }, OPOS_E_NOSERVICE, 0,
         OPOS_OR_FAILEDOPEN},
        /* 2 */
        {"no model family", [] { plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"RC-80T"); },
         OPOS_E_NOSERVICE, 0, OPOS_OR_FAILEDOPEN},
        /* 3 */
        {"no control made", [] { script().makeControl = false; }, OPOS_E_NOSERVICE, 0, OPOS_OR_FAILEDOPEN},
        /* 4 */
        {"InitClass: printer off",
         [] {
             // The same failing step as in the next row, but the extended code OPOS_EX_PRINTER_OFF
             // turns the open result into OPOS_OR_CONFIG. Any change to that mapping has to keep
             // both rows apart.
             script().answers["InitClass POSPrinter\\Dev1"] = {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF};
         },
         OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, OPOS_OR_CONFIG},
        /* 5 */
        {"InitClass: other",
         [] {
             script().answers["InitClass POSPrinter\\Dev1"] = {OPOS_E_FAILURE, 7};
         },
         OPOS_E_FAILURE, 7, OPOS_OR_FAILEDOPEN},
        /* 6 */
        {"control Open fails",
         [] {
             script().answers["Open"] = {OPOS_E_FAILURE, 0};
         },
         OPOS_E_FAILURE, 0, OPOS_OR_CONFIG},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A new object for each row, because a control whose Open failed stays in the old one and
        // would turn the next open into OPOS_E_ILLEGAL. TearDown releases the last one.
        so->Release();
        script().reset();
        CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", &posprinter::testing::makeTestControl);
        // Rows 1 and 2 overwrite DeviceName in the registry, which script().reset() does not
        // restore.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-C47II"), ERROR_SUCCESS);
        so = new CReDovCtl();
        // Has to come after the reset and the registry write, which would undo it, and before the
        // open that it is meant to affect.
        cases[i].arrange();
        EXPECT_EQ(open(), cases[i].rc) << cases[i].what;
        EXPECT_EQ(rc(), cases[i].rc) << cases[i].what;
        EXPECT_EQ(rce(), cases[i].ext) << cases[i].what;
        EXPECT_EQ(so->GetOpenResult(), cases[i].openResult) << cases[i].what;
    }
}

TEST_F(Service, OpenServiceEdges)
{
    // No "DeviceName": OPOS_E_NOEXIST with OPOS_OR_CONFIG, and the version is stored anyway.
    ASSERT_EQ(plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
    // Writing another value makes the key exist again, so the open fails for the missing
    // DeviceName and not for a missing key.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
    EXPECT_EQ(open(), OPOS_E_NOEXIST);
    EXPECT_EQ(so->GetOpenResult(), OPOS_OR_CONFIG);
    // The version is readable on a closed object and after a failed open. It is the number that
    // VersionFromText makes of "001014001".
    EXPECT_EQ(so->GetPropertyNumber(8), 1014001);
    EXPECT_EQ(so->GetPropertyNumber(6), 0);   // closed: only 7 and 8 are read
    EXPECT_EQ(so->GetPropertyNumber(7), 0);

    // Open twice: success, with ResultCodeExtended OPOS_E_ILLEGAL.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-C47II"), ERROR_SUCCESS);
    // The same object opens now: the earlier failure came before any control was made, so nothing
    // stands in the way.
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(calls().front(), "make QV-C47II");
    clearLog();
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(rce(), OPOS_E_ILLEGAL);
    EXPECT_EQ(calls(), std::vector<std::string>{"CheckState 1"});   // nothing else is done
    EXPECT_EQ(so->m_property->GetPropertyNumber(9), 2);             // State idle
    EXPECT_EQ(plat::toUtf8(so->m_property->GetPropertyString(1000004))
                  .rfind("TALVO POS Printer OPOS Service Object", 0),
              0u);
    clearLog();
    EXPECT_EQ(so->Close(), 0);
    // The control's Close runs first and its destruction, logged as "~", follows. Afterwards
    // control() is null, which lets the next open make a new one.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Close", "~"}));
    EXPECT_EQ(so->control(), nullptr);

    // A control whose Open failed stays: every later open gives OPOS_E_ILLEGAL with
    // OPOS_OR_ALREADYOPEN.
    script().answers["Open"] = {OPOS_E_FAILURE, 0};
    EXPECT_EQ(open(), OPOS_E_FAILURE);
    script().answers.erase("Open");
    // The scripted failure is gone by now, so the error can come only from the control that was
    // left behind. This differs from opening an object that is properly open, which succeeds.
    EXPECT_EQ(open(), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->GetOpenResult(), OPOS_OR_ALREADYOPEN);
}

TEST_F(Service, UnicodeAndAdapterFlags)
{
    setDword(u"Unicode", 1);
    setDword(u"Adapter", 1);
    setDword(u"ClaimSetup", 1);
    ASSERT_EQ(open(), 0);
    // The order matters to the control: the adapter flag and the Unicode mode are set before
    // InitClass, and the setup flag only after Open.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"make QV-C47II", "SetAdapterFlag", "SetUnicodeMode 1",
                                        "InitClass POSPrinter\\Dev1", "Open", "EnableSetupFlag"}));
    so->Close();
    // Written while the object is closed, so it applies to the next open. Unicode is still 1, yet
    // the new control, logged with the prefix "#2", gets mode 0, while CheckTALVOUnicodeFunction
    // reports 1.
    setDword(u"InvalidateUnicode", 1);
    clearLog();
    ASSERT_EQ(open(), 0);
    EXPECT_TRUE(logged("#2 SetUnicodeMode 0")) << ::testing::PrintToString(calls());
    EXPECT_EQ(so->CheckTALVOUnicodeFunction(), 1);
}

// With ClaimSetup at 0 the claim's outcome is the control's own, passed on unchanged. The rows
// separate failures that raise the error count from those that must not.
TEST_F(Service, ClaimWithoutSetup)
{
    ASSERT_EQ(open(), 0);
    struct Case {
        Answer claim;
        LONG rc;
        bool counted;
    } cases[] = {
        /* 0 */ {{OPOS_E_FAILURE, 0}, OPOS_E_FAILURE, true},
        /* 1 */ {{OPOS_E_TIMEOUT, 0}, OPOS_E_TIMEOUT, false},   // a time-out is not a communication error
        /* 2 */ {{OPOS_E_ILLEGAL, badArgument(1)}, OPOS_E_ILLEGAL, false},   // nor a bad time-out argument
        /* 3 */ {{OPOS_E_ILLEGAL, badArgument(2)}, OPOS_E_ILLEGAL, true},
        /* 4 */ {{0, 0}, 0, false},
    };
    // All rows share one open object. This works because the first four fail and leave it
    // unclaimed; the successful row has to stay last, since a later Claim would return before it
    // reached the control.
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The key contains the time-out, so it answers only a claim made with 500.
        script().answers["Claim 500"] = cases[i].claim;
        clearLog();
        EXPECT_EQ(so->Claim(500), cases[i].rc) << "row " << i;
        EXPECT_EQ(rce(), cases[i].claim.ext) << "row " << i;
        EXPECT_EQ(logged("CountStatistics 0x20001 1"), cases[i].counted) << "row " << i;
    }
    EXPECT_EQ(so->m_property->GetPropertyNumber(1), 1);
    clearLog();
    EXPECT_EQ(so->ClaimDevice(500), 0);   // claimed already: only the state is checked
    EXPECT_EQ(calls(), std::vector<std::string>{"CheckState 1"});
}

// Checks the exact calls of a claim with set-up. Success ends with LeaveClaimSetup and AfterClaim;
// a failure releases the device, counts the error and then leaves the set-up, so LeaveClaimSetup
// runs on every path.
TEST_F(Service, ClaimSetupSequence)
{
    setDword(u"ClaimSetup", 1);
    // Makes time run 10000 times faster for this test, so that the waits for a busy printer, above
    // all the one that ends in a time-out, do not slow it down.
    plat::ScaledClock fast(10000.0);
    plat::ScopedClock scoped(fast);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        LONG rc;
        LONG ext;
        std::vector<std::string> tail;   // the calls after "EnterClaimSetup"
    } cases[] = {
        /* 0 */ {"success",
                 [] {},
                 0,
                 0,
                 {"InitializeDevice", "CheckDeviceSettings", "VerifyDevice", "SetupDevice", "LeaveClaimSetup",
                  "AfterClaim"}},
        /* 1 */
        {"initialisation fails, mapped to a failure",
         [] {
             // OPOS_EX_UNRECOVERABLE raises OPOS_E_ILLEGAL to OPOS_E_FAILURE, while the extended
             // code is kept. The real-time status is asked for first but has nothing to add here.
             script().answers["InitializeDevice"] = {OPOS_E_ILLEGAL, OPOS_EX_UNRECOVERABLE};
         },
         OPOS_E_FAILURE,
         OPOS_EX_UNRECOVERABLE,
         {"InitializeDevice", "GetRealtimeStatus", "Release", "CountStatistics 0x20001 1",
          "LeaveClaimSetup"}},
        /* 2 */
        {"initialisation fails, real-time value wins",
         [] {
             // The real-time status knows a more exact cause, so its pair of codes replaces the
             // one from InitializeDevice completely.
             script().answers["InitializeDevice"] = {OPOS_E_ILLEGAL, 1};
             script().realtimeRc = OPOS_E_FAILURE;
             script().realtimeExt = OPOS_EX_MECHANICAL;
         },
         OPOS_E_FAILURE,
         OPOS_EX_MECHANICAL,
         {"InitializeDevice", "GetRealtimeStatus", "Release", "CountStatistics 0x20001 1",
          "LeaveClaimSetup"}},
        /* 3 */
        {"initialisation fails, not-ready ignored",
         [] {
             // Same as the row before except for OPOS_EX_NOT_READY, which says less than the
             // original error. The codes from InitializeDevice, OPOS_E_ILLEGAL and 1, therefore
             // stay.
             script().answers["InitializeDevice"] = {OPOS_E_ILLEGAL, 1};
             script().realtimeRc = OPOS_E_FAILURE;
             script().realtimeExt = OPOS_EX_NOT_READY;
         },
         OPOS_E_ILLEGAL,
         1,
         {"InitializeDevice", "GetRealtimeStatus", "Release", "CountStatistics 0x20001 1",
          "LeaveClaimSetup"}},
        /* 4 */
        {"settings check fails",
         [] {
             // The control gives no extended code, and the claim reports OPOS_EX_NOT_READY in its
             // place. Unlike a failed initialisation, this path does not ask for the real-time
             // status.
             script().answers["CheckDeviceSettings"] = {OPOS_E_ILLEGAL, 0};
         },
         OPOS_E_ILLEGAL,
         OPOS_EX_NOT_READY,
         {"InitializeDevice", "CheckDeviceSettings", "Release", "CountStatistics 0x20001 1",
          "LeaveClaimSetup"}},
        /* 5 */
        {"settings changed: initialise again",
         [] {
             // The code 0 with the extended value 1 means success with changed settings. The
             // device is initialised a second time, but the settings are not checked again, so
             // this cannot loop.
             script().answers["CheckDeviceSettings"] = {0, 1};
         },
         0,
         0,
         {"InitializeDevice", "CheckDeviceSettings", "InitializeDevice", "VerifyDevice", "SetupDevice",
          "LeaveClaimSetup", "AfterClaim"}},
        /* 6 */
        {"verification fails",
         [] {
             // The codes of VerifyDevice reach the caller unchanged, as do those of SetupDevice in
             // the next row. SetupDevice is not reached.
             script().answers["VerifyDevice"] = {OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER};
         },
         OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_PRINTER,
         {"InitializeDevice", "CheckDeviceSettings", "VerifyDevice", "Release", "CountStatistics 0x20001 1",
          "LeaveClaimSetup"}},
        /* 7 */
        {"set-up fails",
         [] {
             script().answers["SetupDevice"] = {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY};
         },
         OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY,
         {"InitializeDevice", "CheckDeviceSettings", "VerifyDevice", "SetupDevice", "Release",
          "CountStatistics 0x20001 1", "LeaveClaimSetup"}},
        /* 8 */
        {"busy twice",
         [] { script().setupBusyPolls = 2; },
         0,
         0,
         {"InitializeDevice", "CheckDeviceSettings", "VerifyDevice", "SetupDevice", "LeaveClaimSetup",
          "AfterClaim"}},
        /* 9 */
        {"busy for ever: the wait is bounded",
         [] { script().setupBusyPolls = 1000000; },
         OPOS_E_ILLEGAL,
         OPOS_EX_NOT_READY,
         {"Release", "CountStatistics 0x20001 1", "LeaveClaimSetup"}},
        /*10 */
        {"model switch",
         [] {
             // Verification leads to a second control in the middle of the claim. The old one is
             // destroyed only after its properties have been copied, and the new one must then
             // claim and initialise the device itself, with the caller's time-out of 1000. Its
             // settings check is left out, and its own verification causes no further switch.
             script().verifyModels = {5, 7};
         },
         0,
         0,
         {"InitializeDevice", "CheckDeviceSettings", "VerifyDevice", "make QV-C47II", "#2 SetUnicodeMode 0",
          "#2 InitClass POSPrinter\\Dev1", "#2 CopyProperties old", "~", "#2 Claim 1000",
          "#2 InitializeDevice", "#2 VerifyDevice", "#2 SetupDevice", "#2 LeaveClaimSetup", "#2 AfterClaim"}},
        /*11 */
        {"model switch, new control fails InitClass",
         [] {
             // The answer is set for the second control only. The old one is already gone when the
             // failure is handled, so release, count and leaving the set-up all go to the new one,
             // and no properties are copied.
             script().verifyModels = {5};
             script().secondAnswers["InitClass POSPrinter\\Dev1"] = {OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY};
         },
         OPOS_E_ILLEGAL,
         OPOS_EX_NO_CAPABILITY,
         {"InitializeDevice", "CheckDeviceSettings", "VerifyDevice", "make QV-C47II", "#2 SetUnicodeMode 0",
          "#2 InitClass POSPrinter\\Dev1", "~", "#2 Release", "#2 CountStatistics 0x20001 1",
          "#2 LeaveClaimSetup"}},
        /*12 */
        {"model switch, no new control",
         [] {
             // The "make" line shows that a new control was asked for. As none came, the old one
             // is kept and does the clean-up, and the claim gives OPOS_E_ILLEGAL without an
             // extended code.
             script().verifyModels = {5};
             script().makeControl = false;
         },
         OPOS_E_ILLEGAL,
         0,
         {"InitializeDevice", "CheckDeviceSettings", "VerifyDevice", "make QV-C47II", "Release",
          "CountStatistics 0x20001 1", "LeaveClaimSetup"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        so->Release();
        script().reset();
        CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", &posprinter::testing::makeTestControl);
        so = new CReDovCtl();
        ASSERT_EQ(open(), 0) << cases[i].what;
        // Comes after the open on purpose: with makeControl false the open itself would fail, and
        // the claim would never be tested.
        cases[i].arrange();
        clearLog();
        EXPECT_EQ(so->Claim(1000), cases[i].rc) << cases[i].what;
        EXPECT_EQ(rce(), cases[i].ext) << cases[i].what;
        auto c = calls();
        // Calls before "EnterClaimSetup" are not compared. The ASSERT below also makes at + 1
        // valid.
        auto at = std::find(c.begin(), c.end(), "EnterClaimSetup");
        ASSERT_NE(at, c.end()) << cases[i].what;
        EXPECT_EQ(std::vector<std::string>(at + 1, c.end()), cases[i].tail) << cases[i].what;
        // Claimed may be set only when the whole sequence has succeeded; a claim that fails in a
        // late step must leave it at 0.
        EXPECT_EQ(so->m_property->GetPropertyNumber(1), cases[i].rc == 0 ? 1 : 0) << cases[i].what;
    }
}

TEST_F(Service, Release)
{
    ASSERT_EQ(open(), 0);
    // Open but not claimed: OPOS_E_ILLEGAL with an extended code that names the reason. The last
    // check of the test shows that a closed object gives OPOS_E_CLOSED instead.
    EXPECT_EQ(so->OposRelease(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_NOT_CLAIMED);
    ASSERT_EQ(so->Claim(0), 0);
    script().answers["Release"] = {OPOS_E_FAILURE, 5};   // the control's result is not used
    clearLog();
    EXPECT_EQ(so->ReleaseDevice(), 0);
    // AfterRelease runs although the control's Release was scripted to fail, so the object does
    // not stay claimed halfway.
    EXPECT_EQ(calls(), (std::vector<std::string>{"CheckState 3", "Release", "AfterRelease"}));
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(rce(), 0);
    so->Close();
    EXPECT_EQ(so->OposRelease(), OPOS_E_CLOSED);
}

TEST_F(Service, PropertyPaths)
{
    // The setters return nothing, so ResultCode is the only place where a failure shows. On a
    // closed object the numeric setter reports OPOS_E_CLOSED and the text setter OPOS_E_ILLEGAL.
    so->SetPropertyNumber(8001, 1);
    EXPECT_EQ(rc(), OPOS_E_CLOSED);
    so->SetPropertyString(1008012, "0,0,10,10");
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    // Even the error case returns an allocated BSTR that the caller has to free.
    BSTR text = so->GetPropertyString(1000001);
    EXPECT_EQ(plat::com::bstrView(text), u"[Error]");
    SysFreeString(text);

    ASSERT_EQ(open(), 0);
    clearLog();
    so->SetPropertyNumber(4, 1);   // FreezeEvents goes to the base
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(so->m_property->GetPropertyNumber(4), 1);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    // These indexes, unlike 4 above, are passed to the control with index and value. The empty
    // list before and the full list after show the two paths.
    so->SetPropertyNumber(8013, 3);
    so->SetPropertyString(1008012, "1,2,3,4");
    EXPECT_EQ(so->GetPropertyNumber(6), 0);
    text = so->GetPropertyString(1000002);
    EXPECT_EQ(plat::com::bstrView(text), u"text 1000002");
    SysFreeString(text);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"SetPropertyNumber 8013 3", "SetPropertyString 1008012 1,2,3,4",
                                        "GetPropertyNumber 6", "GetPropertyString 1000002"}));
    EXPECT_EQ(so->COFreezeEvents(1), 0);
}

// The rows pick the ends of the index ranges and the first index beyond some of them, such as 8050
// and 8051. Names are compared letter by letter, so each spelling here is the one that the trace
// shows.
TEST_F(Service, PropertyNames)
{
    struct Case {
        LONG index;
        const char* name;
    } cases[] = {
        /* 0 */ {1, "Claimed"},
        /* 1 */ {14, "PowerState"},
        /* 2 */ {15, "Unknown Property"},
        /* 3 */ {501, "CapPowerReporting"},
        /* 4 */ {505, "CapUpdateFirmware"},
        /* 5 */ {8001, "AsyncMode"},
        /* 6 */ {8034, "SlpSidewaysMAxLines"},
        /* 7 */ {8050, "PageModeVerticalPosition"},
        /* 8 */ {8051, "Unknown Property"},
        /* 9 */ {8501, "CapConcurrentJrnRec"},
        /*10 */ {8552, "CapRecCarteidgeSensor"},
        /*11 */ {8561, "CapSlpPageMode"},
        /*12 */ {1000004, "SeviceObjectDescription"},
        /*13 */ {1008012, "PageModePrintArea"},
        /*14 */ {1008013, "Unknown Property"},
        /*15 */ {0, "Unknown Property"},
        /*16 */ {-1, "Unknown Property"},
    };
    for (const auto& c : cases) EXPECT_STREQ(CReDovCtl::GetPropertyName(c.index), c.name) << c.index;
    int known = 0;
    // Walks past the highest index in the rows, 1008013, to catch a name given to a wrong index.
    // The total has to be changed whenever a property name is added or removed.
    for (LONG i = 0; i < 1010000; ++i)
        known += std::string(CReDovCtl::GetPropertyName(i)) != "Unknown Property";
    EXPECT_EQ(known, 146);
}

TEST_F(Service, VersionAndTraceData)
{
    // The leading zeros are dropped and the digits read as decimal; a conversion that guessed the
    // base would take them for octal.
    EXPECT_EQ(CReDovCtl::VersionFromText("001014001"), 1014001);
    // The explicit length keeps the test independent of a terminator. The bytes go into the text
    // as they are, without being turned into hex.
    EXPECT_EQ(CReDovCtl::FormatTraceData(std::string("\x01\x02\x03", 3)),
              std::string("DataSize=3 Data =\x01\x02\x03"));
    const std::string big(500, 'z');
    // DataSize gives the full length of 500 while the data stops after 128 bytes, so a reader of
    // the trace can tell that it was cut.
    EXPECT_EQ(CReDovCtl::FormatTraceData(big), "DataSize=500 Data =" + std::string(128, 'z'));
    EXPECT_EQ(CReDovCtl::FormatTraceData(""), "DataSize=0 Data =");
}

TEST_F(Service, PrintMemoryBitmapTracedOnlyAtLevelOne)
{
    for (DWORD level : {1u, 2u}) {
        // On the first pass the object is not open yet, so the result is ignored. On the second it
        // ends the previous open, so that the new level is in place when the object opens again.
        so->Close();
        setDword(u"Trace", level);
        ASSERT_EQ(open(), 0);
        claimed(true);
        enabled(true);
        startTrace();
        clearLog();
        EXPECT_EQ(so->PrintMemoryBitmap(2, std::string(500, 'q'), 1, 10, 0), 0);
        stopTrace();
        int calls = 0, results = 0;
        for (const auto& l : log()) {
            if (l.rfind("trace", 0) != 0) continue;
            if (l.find("PrintMemoryBitmap") != std::string::npos) {
                ++calls;
                // Together with the next check this fixes the length exactly: 128 letters must be
                // there and 129 must not.
                EXPECT_NE(l.find("DataSize=500 Data =" + std::string(128, 'q')), std::string::npos) << l;
                EXPECT_EQ(l.find(std::string(129, 'q')), std::string::npos) << l;
            } else {
                // Every other trace line counts as a result. At level 2 the call is left out, but
                // its result has to be traced all the same.
                ++results;
            }
        }
        EXPECT_EQ(calls, level == 1 ? 1 : 0) << level;
        EXPECT_GE(results, 1) << level;
    }
}

TEST_F(Service, EventOverrides)
{
    ASSERT_EQ(open(), 0);
    clearLog();
    // The open object has not been enabled, so both overrides refuse with OPOS_E_ILLEGAL before
    // they touch the control.
    EXPECT_EQ(so->FireError(OPOS_E_FAILURE, 5, OPOS_EL_INPUT),
              OPOS_E_ILLEGAL);   // disabled: nothing is fired
    EXPECT_EQ(so->FireStatusUpdate(1001), OPOS_E_ILLEGAL);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    enabled(true);
    so->FireStatusUpdate(1001);
    so->FireStatusUpdate(2001);
    so->FireError(OPOS_E_FAILURE, 5, OPOS_EL_INPUT);
    // The two status updates together cause a single control call. For the error event, the codes
    // go to PrepareErrorEvent first and the response is stored after it.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"SetPropertyNumber 8005 0",
                                        "PrepareErrorEvent " + std::to_string(OPOS_E_FAILURE) + " 5 2",
                                        "SetErrorResponse 11"}));
}

}   // namespace
