// The service-object frame: the common dispatch rows, the call wrapper and the property names of
// the traces.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/PropertyTraceNames.h"
#include "posshared/ServiceCall.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace plat::opos;
using posshared::Refusal;
using posshared::ServiceCall;

namespace {

// A tracer of the device cores' shape that writes each line as text.
struct Tracer {
    // One entry per call or result, in the order written. runCall compares the whole list, so a
    // missing, extra or misplaced line fails the case.
    std::vector<std::string> lines;
    // Walks the argument codes and takes one variadic argument for each code it knows. Stamp's
    // codes with 7, "abc" and a pointer to 5 give Stamp(7, "abc", 5). Null or empty codes give
    // just the name and brackets.
    void TraceMethod(const char* name, int, const BYTE* codes, ...)
    {
        va_list args;
        va_start(args, codes);
        std::string line = std::string(name) + "(";
        for (const BYTE* c = codes; c && *c; ++c) {
            if (c != codes) line += ", ";
            // The type read by va_arg has to be the one passed for that code. A code without a
            // branch here takes nothing from the list, so the values after it would be read out of
            // step.
            if (*c == 0x03) line += std::to_string(va_arg(args, LONG));
            if (*c == 0x0E) line += std::string("\"") + va_arg(args, const char*) + "\"";
            // By reference: the trace shows the value held at the moment of the call's line, not
            // the address, so the pointer must be valid then.
            if (*c == 0x43) line += std::to_string(*va_arg(args, LONG*));
        }
        va_end(args);
        lines.push_back(line + ")");
    }
    void TraceResult(LONG code, LONG extended)
    {
        lines.push_back(
            plat::format("result %d extended %d", static_cast<int>(code), static_cast<int>(extended)));
    }
};

// A service object with the common methods, one of its own, and the wrapper's hooks.
template <Refusal R> class FakeService : public plat::com::DispatchObject {
public:
    // Defined after Table, since the rows name this class's methods and the constructor in turn
    // needs the rows.
    FakeService();
    LONG OpenService(const char*, const char*, IDispatch*) { return 0; }
    LONG Close() { return 0; }
    LONG Claim(LONG) { return 0; }
    // The table calls this row Release. The C++ name differs because Release() without arguments
    // is the object's reference count, which runCall uses at its end.
    LONG OposRelease() { return 0; }
    LONG CheckHealth(LONG) { return 0; }
    LONG DirectIO(LONG, LONG*, BSTR*) { return 0; }
    LONG GetPropertyNumber(LONG) { return 0; }
    BSTR GetPropertyString(LONG) { return nullptr; }
    void SetPropertyNumber(LONG, LONG) {}
    void SetPropertyString(LONG, const std::string&) {}
    LONG COFreezeEvents(LONG) { return 0; }
    // Its parameters cover the three kinds of argument Tracer can print: a number, a text and a
    // number by reference.
    LONG Stamp(LONG, const std::string&, LONG*) { return 0; }
    LONG ResetStatistics(const std::string&) { return 0; }
    LONG RetrieveStatistics(BSTR*) { return 0; }
    LONG UpdateStatistics(const std::string&) { return 0; }
    LONG CompareFirmwareVersion(const std::string&, LONG*) { return 0; }
    LONG UpdateFirmware(const std::string&) { return 0; }

    friend struct posshared::ServiceCall;
    static constexpr Refusal kRefusal = R;
    std::recursive_mutex& callLock() { return m_lock; }
    // Null switches the call's line off; resultTracer does the same for the result's line, so the
    // wrapper asks for the two separately.
    Tracer* callTracer(const plat::com::DispatchEntry&) { return m_tracing ? &m_tracer : nullptr; }
    Tracer* resultTracer() { return m_tracing ? &m_tracer : nullptr; }
    // Refuses when a required bit is missing from the state. With flags 5 (open and enabled) and
    // state 1, 5 & ~1 leaves 4, so the answer is OPOS_E_DISABLED; with state 5 nothing is left and
    // the call goes on.
    LONG CheckCall(LONG flags) { return (flags & ~m_state) ? OPOS_E_DISABLED : OPOS_SUCCESS; }
    void StoreResult(LONG code, LONG extended)
    {
        m_code = code;
        m_extended = extended;
    }

    std::recursive_mutex m_lock;
    Tracer m_tracer;
    bool m_tracing = true;
    LONG m_state = 0;
    // No case expects -1, so a wrapper that never called StoreResult would be noticed.
    LONG m_code = -1, m_extended = -1;
};

// The common rows take ids 1 to 11, so this is 12 and the row sits at index 11 of the table.
constexpr DISPID kStampRow = posshared::kFirstOwnDispatchId;

template <Refusal R> struct Table {
    // The order of the groups matters: a row is looked up at its id less one, so Stamp must follow
    // the common rows directly and the statistics rows must start at the next id.
    static constexpr auto rows = posshared::serviceDispatchTable<FakeService<R>>(
        POS_DISP_FUNCTION(FakeService<R>, Stamp, kStampRow),
        posshared::statisticsDispatchRows<FakeService<R>>(kStampRow + 1));
};

template <Refusal R> FakeService<R>::FakeService() : DispatchObject(Table<R>::rows, this) {}

TEST(ServiceFrame, CommonRowsComeFirst)
{
    const auto& table = Table<Refusal::Traced>::rows;
    static_assert(posshared::idsByPosition(Table<Refusal::Traced>::rows));
    const char* names[] = {"OpenService",
                           "Close",
                           "Claim",
                           "Release",
                           "CheckHealth",
                           "DirectIO",
                           "GetPropertyNumber",
                           "GetPropertyString",
                           "SetPropertyNumber",
                           "SetPropertyString",
                           "COFreezeEvents",
                           "Stamp",
                           "ResetStatistics",
                           "RetrieveStatistics",
                           "UpdateStatistics",
                           "CompareFirmwareVersion",
                           "UpdateFirmware"};
    // An assertion that ends the test, because the loop below would otherwise read past the end of
    // names.
    ASSERT_EQ(table.size(), std::size(names));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].name, names[i]) << "row " << i;
        EXPECT_EQ(table[i].id, static_cast<DISPID>(i + 1)) << "row " << i;
    }
    // The argument codes the trace shows: OpenService (text, text, object), DirectIO (long, long by
    // reference, text by reference).
    EXPECT_STREQ(table[posshared::kOpenServiceRow - 1].argTypes, "\x0E\x0E\x09");
    EXPECT_STREQ(table[posshared::kDirectIORow - 1].argTypes, "\x03\x43\x48");
    // Stamp is 12, so the statistics rows start at 13; UpdateFirmware is the fifth of them, at
    // offset 4, which makes 17, the size of the table.
    EXPECT_EQ((kStampRow + 1) + posshared::StatisticsRow::UpdateFirmware, 17);

    // The second row has id 3 where position demands 2, so the check must answer false.
    constexpr plat::com::DispatchEntry gap[] = {{"A", 1, {}, "", 0, nullptr}, {"B", 3, {}, "", 0, nullptr}};
    EXPECT_FALSE(posshared::idsByPosition(gap));
}

constexpr LONG kOpen = 1, kEnabled = 4;

// The body's pair is what the lambda reports; code and extended are what the caller and
// StoreResult must see. They differ when the state check refuses the call and the body's pair is
// never used.
struct CallCase {
    Refusal refusal;
    bool tracing;
    LONG state;
    LONG bodyCode, bodyExtended;
    LONG code, extended;
    std::vector<std::string> lines;
};

// Sends one case through ServiceCall::run with a lambda in place of Stamp's own body, then
// compares the returned code, the stored codes, the lock and the trace.
template <Refusal R> void runCall(const CallCase& c, size_t i)
{
    auto* so = new FakeService<R>();
    so->m_tracing = c.tracing;
    so->m_state = c.state;
    bool ran = false, heldElsewhere = false;
    LONG data = 5;
    // The arguments after the lambda serve the trace, as the lambda itself takes just the extended
    // code. They must follow Stamp's parameters in order and type.
    const LONG r = ServiceCall::run(
        *so, Table<R>::rows[kStampRow - 1], kOpen | kEnabled,
        [&](LONG& ext) {
            ran = true;
            // Another thread finds the object's lock taken while the body runs.
            std::thread([&] {
                // The mutex is recursive, so the thread running the body could lock it again; a
                // second thread is needed to see that it is held.
                heldElsewhere = !so->m_lock.try_lock();
                // A lock gained by mistake is undone on the thread that took it, before that
                // thread ends.
                if (!heldElsewhere) so->m_lock.unlock();
            }).join();
            EXPECT_EQ(ext, 0) << "row " << i;
            ext = c.bodyExtended;
            return c.bodyCode;
        },
        LONG{7}, std::string("abc"), &data);
    EXPECT_EQ(r, c.code) << "row " << i;
    EXPECT_EQ(so->m_code, c.code) << "row " << i;
    EXPECT_EQ(so->m_extended, c.extended) << "row " << i;
    EXPECT_EQ(ran, c.state == (kOpen | kEnabled)) << "row " << i;
    // In a refused call the thread never starts, so both flags stay false and still agree.
    EXPECT_EQ(heldElsewhere, ran) << "row " << i;
    EXPECT_EQ(so->m_tracer.lines, c.lines) << "row " << i;
    // Gives up the reference from new, so the object's members have to be read before this line.
    so->Release();
}

TEST(ServiceFrame, CallWrapper)
{
    const CallCase cases[] = {
        // The body's codes are stored and traced after the call's line.
        /* 0 */ {Refusal::Traced,
                 true,
                 kOpen | kEnabled,
                 OPOS_SUCCESS,
                 0,
                 OPOS_SUCCESS,
                 0,
                 {"Stamp(7, \"abc\", 5)", "result 0 extended 0"}},
        /* 1 */
        {Refusal::Untraced,
         true,
         kOpen | kEnabled,
         OPOS_E_ILLEGAL,
         300002,
         OPOS_E_ILLEGAL,
         300002,
         {"Stamp(7, \"abc\", 5)", "result 106 extended 300002"}},
        // Refused by the state check: the body does not run, the extended code is 0; the drawer
        // traces that result, the printer does not.
        /* 2 */
        {Refusal::Traced,
         true,
         kOpen,
         OPOS_SUCCESS,
         0,
         OPOS_E_DISABLED,
         0,
         {"Stamp(7, \"abc\", 5)", "result 105 extended 0"}},
        /* 3 */
        {Refusal::Untraced, true, kOpen, OPOS_SUCCESS, 0, OPOS_E_DISABLED, 0, {"Stamp(7, \"abc\", 5)"}},
        // Without tracing the codes are stored all the same.
        /* 4 */ {Refusal::Traced, false, kOpen | kEnabled, OPOS_E_FAILURE, 7, OPOS_E_FAILURE, 7, {}},
        /* 5 */ {Refusal::Traced, false, 0, OPOS_SUCCESS, 0, OPOS_E_DISABLED, 0, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The refusal kind is a template argument, so the value in the case has to be turned into
        // one of two instantiations here.
        if (cases[i].refusal == Refusal::Traced)
            runCall<Refusal::Traced>(cases[i], i);
        else
            runCall<Refusal::Untraced>(cases[i], i);
    }
}

TEST(ServiceFrame, PropertyTraceNames)
{
    constexpr LONG kUnnamed[] = {PIDX_DataEventEnabled, PIDX_OutputID};
    // Pairs of the table's name and the service's spelling. Rows 4 and 5 match the second name
    // letter for letter, so the two places change together.
    constexpr posshared::PropertySpelling kSpellings[] = {
        {"SlpSidewaysMaxLines", "SlpSidewaysMAxLines"},
        {"ServiceObjectDescription", "SeviceObjectDescription"}};
    const posshared::PropertyTraceNames printer("POSPrinter", {}, kSpellings);
    const posshared::PropertyTraceNames drawer("CashDrawer", kUnnamed);
    // The fourth argument replaces the default answer for an index without a name; row 17 asks for
    // it with 4711.
    const posshared::PropertyTraceNames quiet("CashDrawer", {}, {}, "");
    // Holds a reference to the names object, so the three objects above must outlive the cases.
    struct Case {
        const posshared::PropertyTraceNames& names;
        LONG index;
        const char* name;
    } cases[] = {
        // The common names, for every class.
        /* 0 */ {printer, PIDX_Claimed, "Claimed"},
        /* 1 */ {drawer, PIDX_PowerState, "PowerState"},
        /* 2 */ {drawer, PIDX_CapUpdateFirmware, "CapUpdateFirmware"},
        /* 3 */ {drawer, PIDX_DeviceName, "DeviceName"},
        // A service's own spellings of the table's names.
        /* 4 */ {printer, 8034, "SlpSidewaysMAxLines"},
        /* 5 */ {printer, PIDX_ServiceObjectDescription, "SeviceObjectDescription"},
        /* 6 */ {drawer, PIDX_ServiceObjectDescription, "ServiceObjectDescription"},
        // The class's own names, only for that class.
        /* 7 */ {printer, 8001, "AsyncMode"},
        /* 8 */ {printer, 1008012, "PageModePrintArea"},
        /* 9 */ {drawer, 8001, "Unknown Property"},
        /*10 */ {drawer, 1001, "DrawerOpened"},
        /*11 */ {printer, 1001, "Unknown Property"},
        // Indexes the service leaves unnamed, and indexes outside the table.
        /*12 */ {drawer, PIDX_DataEventEnabled, "Unknown Property"},
        /*13 */ {printer, PIDX_DataEventEnabled, "DataEventEnabled"},
        /*14 */ {drawer, 15, "Unknown Property"},
        /*15 */ {printer, 0, "Unknown Property"},
        /*16 */ {printer, -1, "Unknown Property"},
        /*17 */ {quiet, 4711, ""},
    };
    // The same index can differ by class: 1001 is DrawerOpened for the drawer and unknown for the
    // printer.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_STREQ(cases[i].names.name(cases[i].index), cases[i].name) << "row " << i;
}

}   // namespace
