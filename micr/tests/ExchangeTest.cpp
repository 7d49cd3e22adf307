// The MICR core's command exchange, device set-up and recovery, data reception and properties, on
// the scenario: the test model on the legacy base's double and the test clock.
#include "micr/CSoMICRCtl.h"
#include "micr/command/CCmdCommon.h"
#include "micr/tests/Scenario.h"
#include "platform/opos/OposConstants.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

using namespace micr;
using namespace micr::testing;
using namespace plat::opos;

namespace {

// Same bytes as the decoder tests' query of kind 1. No reply is scripted for it in the send tests,
// so what they measure is the send report alone, never an answer.
const CStringEx kQuery("\x10\x04\x01", 3);
constexpr LONG kNoReport = -1;   // the write gets no report
const char16_t kReceiptKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Receipt1";

// Takes ints and appends them one by one, so a 0x00 in a command stays in the string; a plain
// literal converted to std::string would end at its first zero byte.
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

// ---- the send and its report

TEST_F(MicrScenario, OutputSyncTakesTheSendReportAsItsCallerAllows)
{
    // One send per row: report is the kind the fake printer gives for the write, lenient goes in
    // as OutputSync's fourth argument, and the two rows with report 3 differ in nothing else:
    // strict fails with OPOS_EX_OUTPUT_INCOMPLETE, lenient returns 0.
    struct Row {
        const char* what;
        const char16_t* port;
        LONG report, lenient;
        bool portCondition;
        LONG expected;
        std::uint64_t ms;   // clock time the send took: none once its report or the condition came
    };
    const Row rows[] = {
        {"sent", u"COM1", 0, 0, false, 0, 0},
        {"removed counts as sent", u"COM1", 2, 0, false, 0, 0},
        {"accepted: strict", u"COM1", 3, 0, false, OPOS_EX_OUTPUT_INCOMPLETE, 0},
        {"accepted: lenient", u"COM1", 3, 1, false, 0, 0},
        {"no report in time", u"COM1", kNoReport, 0, false, OPOS_EX_OUTPUT_INCOMPLETE, 3000},
        {"no report on a network port", u"NET1", kNoReport, 0, false, OPOS_EX_OUTPUT_INCOMPLETE, 15000},
        {"port condition ends a strict send", u"COM1", kNoReport, 0, true, OPOS_EX_OUTPUT_INCOMPLETE, 0},
        {"a lenient send waits on", u"COM1", kNoReport, 1, true, OPOS_EX_OUTPUT_INCOMPLETE, 3000},
        {"failed", u"COM1", 1, 1, false, OPOS_EX_OUTPUT_INCOMPLETE, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        drive([&] { so->Close(); });
        // The port is changed while the service is closed; the claim below then runs on it. It
        // matters for the wait: a missing report costs 3000 ms on COM1 but 15000 ms on NET1.
        setPort(row.port);
        ASSERT_EQ(claimAndEnable(), kOk);
        // kNoReport is no kind the printer knows: it becomes an empty queue, so the write stays
        // unreported and the send has to end by its timeout or by the port condition. Report 2, by
        // contrast, queues {2}.
        printer()->queueSendKinds(row.report == kNoReport ? std::vector<LONG>{} : std::vector<LONG>{row.report});
        LONG result = -1;
        std::vector<std::function<void()>> steps;
        // The step runs while the send is waiting. A strict send gives up on the condition at
        // clock 0; a lenient one ignores it and waits out its 3000 ms.
        if (row.portCondition) steps.push_back([&] { model().PortEvent(0x40000); });
        const std::uint64_t ms = driveWith([&] { result = model().OutputSync(kQuery, 0, 0, row.lenient); }, steps);
        EXPECT_EQ(result, row.expected);
        EXPECT_EQ(ms, row.ms);
    }
}

TEST_F(MicrScenario, OutputSyncReturnsThePortsRefusalAtOnce)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    so->binding().outputRefusal = OPOS_EX_WRONG_MODE;
    LONG result = -1;
    // Zero clock time shows that a refused write goes back to the caller without any wait for a
    // report, and the port's own code is returned instead of OPOS_EX_OUTPUT_INCOMPLETE.
    EXPECT_EQ(drive([&] { result = model().OutputSync(kQuery, 1, 1, 0); }), 0u);
    EXPECT_EQ(result, OPOS_EX_WRONG_MODE);
}

// ---- the status queries

TEST_F(MicrScenario, TheDecodersTestTheStatusByteInTheirOrder)
{
    using Decoder = LONG (CProcCommon::*)(LONG&);
    struct Row {
        const char* what;
        Decoder decoder;
        int kind;   // the real-time status kind the decoder asks for
        // The bits under test, without the fixed ones of a real-time status: the helper adds 0x12,
        // so flags 0x08 arrive as 0x1A, the value the reply test further down finds in lastStatus.
        BYTE flags;
        Codes expected;
    };
    // Two rows set two bits at once to pin the order of the tests: 0x24 holds 0x20 and 0x04 and
    // must answer unrecoverable, and 0x0C holds 0x08 and 0x04 and must answer the cover's 201.
    // Swapping the checks in a decoder breaks these rows first.
    const Row rows[] = {
        {"error: 0x20 before 0x04", &CProcCommon::GetError, 3, 0x24, {OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE}},
        {"error: 0x40", &CProcCommon::GetError, 3, 0x40, {OPOS_E_FAILURE, OPOS_EX_AUTO_RECOVERABLE}},
        {"error: none", &CProcCommon::GetError, 3, 0x00, kOk},
        {"receipt: 0x20", &CProcCommon::GetRollPaperState, 4, 0x20, {OPOS_E_EXTENDED, 203}},
        {"receipt: 0x40", &CProcCommon::GetRollPaperState, 4, 0x40, {OPOS_E_EXTENDED, 203}},
        {"offline", &CProcCommon::GetOffline, 1, 0x08, {OPOS_E_OFFLINE, 0}},
        {"offline detail: cover first", &CProcCommon::GetOfflineDetail, 2, 0x0C, {OPOS_E_EXTENDED, 201}},
        {"slip", &CProcCommon::GetSlipState, 5, 0x08, {OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE}},
    };
    ASSERT_EQ(claimAndEnable(), kOk);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The reply is tied to the query's last byte, for example 10 04 03 for GetError. A decoder
        // that asked for another kind would get no answer and use 3000 ms instead of 0.
        printer()->script(bytes({0x10, 0x04, row.kind}), reply::realtime(row.flags));
        LONG ext = -1, rc = -1;
        EXPECT_EQ(drive([&] { rc = (model().*row.decoder)(ext); }), 0u);
        EXPECT_EQ(Codes(rc, ext), row.expected);
        EXPECT_EQ(model().GetEventFlag(), 0u);
    }
    // No reply: 106 with 10007 after 3000 ms, the flag cleared and the event left set.
    LONG ext = -1, rc = -1;
    // A scripted reply serves one write: kind 3 was answered in the first three rows, but nothing
    // is left for this query, so it runs into the timeout.
    EXPECT_EQ(drive([&] { rc = model().GetError(ext); }), 3000u);
    EXPECT_EQ(Codes(rc, ext), Codes(OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY));
    EXPECT_EQ(model().GetEventFlag(), 0u);
    // The event is signalled after a timeout as well as after a reply, so its state alone does not
    // tell the two apart, and a later waiter has to reset it before asking.
    EXPECT_EQ(WaitForSingleObject(model().replyEvent(), 0), WAIT_OBJECT_0);
}

// The fallback of a query that could not be sent, in its order: the power state first, then the
// printer state's condition, and last the port's own code. The refusal stays in force for the
// whole test, so each GetOffline call takes this path.
TEST_F(MicrScenario, AStatusQueryThePortRefusedAsksThePrinterState)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    so->binding().outputRefusal = OPOS_EX_WRONG_MODE;
    LONG ext = -1;
    // The printer off: 107.
    so->core().serviceBase().SetNumber(PIDX_PowerState, 2002);
    // OPOS_E_NOHARDWARE comes with extended code 0: the port's refusal code is not passed on when
    // the power state already explains the failure.
    EXPECT_EQ(model().GetOffline(ext), OPOS_E_NOHARDWARE);
    EXPECT_EQ(ext, 0);
    // Else the state's answer; a state that finds nothing gives the port's code.
    so->core().serviceBase().SetNumber(PIDX_PowerState, 2001);
    EXPECT_EQ(model().GetOffline(ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    // The length 3 is needed because the status bytes hold zeros; without it the string would end
    // after 0x18 and the state would get a broken status.
    receive(std::string("\x18\x00\x00", 3) + static_cast<char>(reply::kSlipAll));   // offline
    LONG stateExt = 0;
    const LONG stateRc = model().printerState()->CheckCondition(10, &stateExt);
    // Guards the comparison below. If the state found nothing here, GetOffline would answer with
    // the port's code as in the case above, and the test would no longer show that the state is
    // asked.
    ASSERT_NE(stateRc, 0);
    EXPECT_EQ(model().GetOffline(ext), stateRc);
    EXPECT_EQ(ext, stateExt);
}

TEST_F(MicrScenario, TheTypeIdSetsTheValidationCapability)
{
    struct Row {
        std::optional<BYTE> reply;
        Codes expected;
        LONG capability;
        std::uint64_t ms;
    };
    // The validation device hangs on bit 0x40 of the type ID: 0x40 gives capability 1 and 0x02
    // gives 0. A silent printer costs 3000 ms and leaves the capability at 0.
    const Row rows[] = {
        {0x40, kOk, 1, 0},
        {0x02, kOk, 0, 0},
        {std::nullopt, {OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE}, 0, 3000},
    };
    ASSERT_EQ(claimAndEnable(), kOk);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.capability);
        // For the silent row nothing is scripted, which is different from an empty reply: the
        // query goes out and simply gets no answer.
        if (row.reply) printer()->script(command::typeId(), std::string(1, static_cast<char>(*row.reply)));
        LONG ext = -1, rc = -1;
        EXPECT_EQ(drive([&] { rc = model().CheckMICRInfo(ext); }), row.ms);
        EXPECT_EQ(Codes(rc, ext), row.expected);
        EXPECT_EQ(model().capValidationDevice(), row.capability);
        EXPECT_EQ(model().GetEventFlag(), 0u);
        EXPECT_EQ(WaitForSingleObject(model().replyEvent(), 0), WAIT_OBJECT_0);
    }
}

TEST_F(MicrScenario, TheMicrStateQueryAndTheLamp)
{
    // Writes just the default value, so the key exists without OptionLedControl. The next test
    // sets that value to 1, names the printer in Uses and sees the lamp command sent.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kReceiptKey, u"", u"x"), ERROR_SUCCESS);
    ASSERT_EQ(claimAndEnable(), kOk);
    // The state query: the reply's bit 2 clear is MICR mode on; no reply 106 with 10019.
    LONG ext = -1;
    printer()->script(command::micrStatus(), std::string(1, '\x04'));
    // Starts from mode 1 so that the 0 expected below can come only from the reply: 0x04 has bit 2
    // set, which means MICR mode off.
    model().SetMicrMode(1);
    drive([&] { EXPECT_EQ(model().CheckMicrState(ext), 0); });
    EXPECT_EQ(model().GetMicrMode(), 0);
    // The one scripted reply is used up, so this query times out. It reports OPOS_EX_NOT_READY,
    // where the real-time decoders report OPOS_EX_NO_REPLY for the same silence.
    EXPECT_EQ(drive([&] { EXPECT_EQ(model().CheckMicrState(ext), OPOS_E_ILLEGAL); }), 3000u);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);

    // The lamp switched off in the printer's key: nothing sent, 10 ms.
    clearSent();
    // The 10 ms pass although nothing is written: LEDCtrl takes the same time here as in the next
    // test, where the command does go out.
    EXPECT_EQ(drive([&] { EXPECT_EQ(model().LEDCtrl(1, ext), 0); }), 10u);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MicrScenario, TheLampCommandWhenThePrinterHasLampControl)
{
    // The lamp option and the Uses entry that leads to this key are both in place before the
    // claim.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kReceiptKey, u"OptionLedControl", 1), ERROR_SUCCESS);
    setString(u"Uses", u"POSPrinter\\Receipt1");
    ASSERT_EQ(claimAndEnable(), kOk);
    clearSent();
    LONG ext = -1;
    EXPECT_EQ(drive([&] { EXPECT_EQ(model().LEDCtrl(1, ext), 0); }), 10u);
    EXPECT_EQ(sent(), std::vector<std::string>{bytes({0x1B, 0x3D, 0x01, 0x1D, 0x73, 0x00, 0x00, 0x03})});
    // With no report queued, the lamp command waits its full 3000 ms, and LEDCtrl turns the
    // incomplete send into OPOS_EX_NOT_READY for its caller.
    printer()->queueSendKinds({});
    EXPECT_EQ(drive([&] { EXPECT_EQ(model().LEDCtrl(0, ext), OPOS_E_ILLEGAL); }), 3000u);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
}

// ---- the device set-up and recovery

const std::string kSelect = bytes({0x1B, 0x3D, 0x01});
// Used both as the expected write, after kSelect, and as the pattern the fake printer answers to;
// the printer therefore has to find it inside a longer write.
const std::string kPowerNotifyQuery = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01});
// Just the part of the power-on command that the fake printer reacts to. The command as a whole is
// compared through commandOf.
const std::string kPowerNotifyOnEnd = bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});

// Expected bytes come from the production builder, so these tests check which commands go out, in
// what order and how often, not their encoding. Pass noSelect 1 for a part that is joined behind a
// single kSelect, as the settings block does.
std::string commandOf(DWORD id, LONG param = 0, int noSelect = 0)
{
    CCmdCommon cmd(MicrVariant::ServiceL);
    CStringEx out;
    cmd.GetCommand(id, param, out, noSelect);
    return out.ToCString();
}

TEST_F(MicrScenario, PowerNotifySetUp)
{
    const std::string powerOn = commandOf(kCmdSetPowerNotifyOn);
    const std::string block = commandOf(kCmdSetPtrASBOn);
    struct Row {
        const char* what;
        const char16_t* port;
        // The three answers the printer may give, in the order they are needed: active is what the
        // query returns, acknowledge answers the power-on command, and status answers the settings
        // block and the MICR status query that follows it.
        bool active, acknowledge, status;
        Codes expected;
        LONG done;
        std::vector<std::string> sent;
        std::uint64_t ms;
    };
    // The waits add up from the sends. On COM1 a missing acknowledgement stops the set-up after
    // 15000 ms, before any block; with it, five unanswered blocks take 5 * 3000 = 15000 ms. NET1
    // skips the acknowledgement and goes straight to five blocks of 7000 ms, 35000 ms in all.
    const Row rows[] = {
        {"already on", u"COM1", true, false, false, kOk, 0, {kSelect + kPowerNotifyQuery}, 0},
        {"switched on", u"COM1", false, true, true, kOk, 1,
         {kSelect + kPowerNotifyQuery, powerOn, block, kSelect + command::micrStatus()}, 0},
        {"no acknowledgement", u"COM1", false, false, false, {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY}, 0,
         {kSelect + kPowerNotifyQuery, powerOn}, 15000},
        {"five attempts", u"COM1", false, true, false, {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY}, 0,
         {kSelect + kPowerNotifyQuery, powerOn, block, block, block, block, block}, 5 * 3000},
        {"network: no acknowledgement awaited", u"NET1", false, false, false, {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY}, 0,
         {kSelect + kPowerNotifyQuery, powerOn, block, block, block, block, block}, 5 * 7000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        drive([&] { so->Close(); });
        setPort(row.port);
        ASSERT_EQ(claimAndEnable(), kOk);
        // Drops what the claim itself wrote, so the exact comparison with row.sent covers
        // ID_SetPowerNotify alone.
        clearSent();
        printer()->script(kPowerNotifyQuery, reply::powerNotifySetting(row.active));
        if (row.acknowledge) printer()->script(kPowerNotifyOnEnd, reply::power('1'));
        if (row.status) {
            printer()->script(command::asbOn(), reply::autoStatus());
            // One zero byte, not an empty string: bit 2 clear, a valid MICR state reply. An empty
            // reply would leave the last query unanswered.
            printer()->script(command::micrStatus(), std::string(1, '\0'));
        }
        LONG done = -1, ext = -1, rc = -1;
        EXPECT_EQ(drive([&] { rc = model().ID_SetPowerNotify(done, ext); }), row.ms);
        EXPECT_EQ(Codes(rc, ext), row.expected);
        // done tells whether this call switched the function on: 1 only in the row that goes
        // through to the end, and 0 when it was already on, although that row succeeds too.
        EXPECT_EQ(done, row.done);
        EXPECT_EQ(sent(), row.sent);
        EXPECT_EQ(model().GetEventFlag(), 0u);
    }
}

TEST_F(MicrScenario, AClaimWhosePowerNotifyIsOnSendsTheSettingsBlock)
{
    // With this flag the claim itself runs the power-notify set-up, so the printer's answer has to
    // be scripted before claimAndEnable.
    modelScript().flags.HasPowerNotify = 1;
    printer()->script(kPowerNotifyQuery, reply::powerNotifySetting(true));
    ASSERT_EQ(claimAndEnable(), kOk);
    // No clearSent comes before the check, so this is everything the claim writes: the query, the
    // settings block and the type ID query. The power-on command is missing because the printer
    // reported the function as on.
    const std::vector<std::string> expected = {kSelect + kPowerNotifyQuery, commandOf(kCmdSetPtrASBOn),
                                               kSelect + command::typeId()};
    EXPECT_EQ(sent(), expected);
}

// What RecoverDevice sends. A shared device contributes at most the backward-remove command and
// waits for nothing; a stand-alone one sends select, the optional customisation, the automatic
// status and the optional parts as a single write, then waits up to 3000 ms for a status.
TEST_F(MicrScenario, TheSettingsBlock)
{
    const std::string asb = command::asbOn();
    const std::string customise = commandOf(kCmdSetBitcustomize, 0, 1);
    const std::string micrAsb = commandOf(kCmdSetMICRASBOn, 0, 1);
    struct Row {
        const char* what;
        bool shared;
        // Written to the device's CapASB before the claim. In these rows 0x1000 puts the bit
        // customisation ahead of the status command, and 0 leaves it out.
        LONG capAsb;
        ModelFlags flags;
        std::optional<DWORD> removeType;   // the printer's "OptionReverseRemove"
        bool status;                       // the printer answers with its automatic status
        Codes expected;
        std::string sent;
        std::uint64_t ms;
    };
    ModelFlags backward;
    backward.HasBackwardRemove = 1;
    backward.DefaultBackwardRemove = 1;
    // The backward remove plus the MICR status part, to fix their order in one write: status, MICR
    // status, then 1B 46 01.
    ModelFlags full = backward;
    full.HasMicrStatusBack = 1;
    ModelFlags serial;
    serial.ReturnFromOfflineAtInit = 1;
    const Row rows[] = {
        {"shared: the backward remove alone, the model's default", true, 0, backward, std::nullopt, false, kOk,
         bytes({0x1B, 0x46, 0x01}), 0},
        {"shared: the printer's remove type", true, 0, backward, 0, false, kOk, bytes({0x1B, 0x46, 0x00}), 0},
        {"shared without a backward remove: sent empty", true, 0, {}, std::nullopt, false, kOk, "", 0},
        {"stand-alone: status and MICR status parts", false, 0, full, std::nullopt, true, kOk,
         kSelect + asb + micrAsb + bytes({0x1B, 0x46, 0x01}), 0},
        {"stand-alone: the bit customisation first", false, 0x1000, {}, std::nullopt, true, kOk,
         kSelect + customise + asb, 0},
        {"stand-alone: no status", false, 0, {}, std::nullopt, false, {OPOS_E_ILLEGAL, OPOS_EX_NOT_READY}, kSelect + asb,
         3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        drive([&] { so->Close(); });
        // The registry value overrides the model's default: with DefaultBackwardRemove 1, a stored
        // 0 sends 1B 46 00, and no stored value sends 1B 46 01.
        if (row.removeType) {
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kReceiptKey, u"OptionReverseRemove", *row.removeType),
                      ERROR_SUCCESS);
            setString(u"Uses", u"POSPrinter\\Receipt1");
        } else {
            // An empty Uses cuts the link to the printer's key. The second row leaves
            // OptionReverseRemove at 0 there, yet the fourth row expects the model's default 01
            // again.
            setString(u"Uses", u"");
        }
        setDword(u"CapASB", static_cast<DWORD>(row.capAsb));
        modelScript().flags = row.flags;
        ASSERT_EQ(claimAndEnable(), kOk);
        // Called after the claim, since this makes the open device a shared one; the rows without
        // it stay stand-alone.
        if (row.shared) model().InitConvertibleMode(0, 0, 0);
        clearSent();
        // Scripted after the claim, so that the reply is still there for RecoverDevice's own
        // write.
        if (row.status) printer()->script(asb, reply::autoStatus());
        LONG ext = -1, rc = -1;
        EXPECT_EQ(drive([&] { rc = model().RecoverDevice(ext); }), row.ms);
        EXPECT_EQ(Codes(rc, ext), row.expected);
        const std::vector<std::string> writes = sent();
        // A shared device with nothing to send may write nothing or write an empty string; both
        // count as sent empty.
        if (row.sent.empty())
            EXPECT_TRUE(writes.empty() || writes == std::vector<std::string>{""});
        else
            EXPECT_EQ(writes, std::vector<std::string>{row.sent});
    }
}

TEST_F(MicrScenario, TheReturnFromOfflineOnlyOnASerialPort)
{
    const std::string returnOffline = commandOf(kCmdSetReturnOfflineType);
    // The model asks for the command in both rows, so the port alone decides whether it is sent.
    modelScript().flags.ReturnFromOfflineAtInit = 1;
    for (const char16_t* port : {u"COM1", u"USB001"}) {
        SCOPED_TRACE(plat::toUtf8(port));
        drive([&] { so->Close(); });
        setPort(port);
        ASSERT_EQ(claimAndEnable(), kOk);
        // The command belongs to the claim, so there is no clearSent before this. COM1 expects it
        // once and USB001 not at all.
        const std::vector<std::string> writes = sent();
        // Compares as strings: two char16_t pointers would compare their addresses, not the port
        // names.
        const bool serial = std::u16string(port) == u"COM1";
        EXPECT_EQ(std::count(writes.begin(), writes.end(), returnOffline), serial ? 1 : 0);
    }
}

TEST_F(MicrScenario, TheSharedPrintersNamedEvents)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    struct Row {
        const char* what;
        std::vector<std::pair<const char16_t*, bool>> events;   // made by the printer service, set or not
        const char* master;
        LONG async, recovering;
    };
    // The event names come from the master's part after the backslash, in upper case:
    // POSPrinter\Receipt1 gives RECEIPT1:State, RECEIPT1:EJState and RECEIPT1:Recovering. Without
    // a backslash there is no name to look for, so that row answers 0 to both checks although both
    // events are set.
    const Row rows[] = {
        {"none", {}, "POSPrinter\\Receipt1", 0, 0},
        {"state set", {{u"RECEIPT1:State", true}}, "POSPrinter\\Receipt1", OPOS_E_BUSY, 0},
        {"state clear, journal set", {{u"RECEIPT1:State", false}, {u"RECEIPT1:EJState", true}}, "POSPrinter\\Receipt1",
         OPOS_E_BUSY, 0},
        {"both clear", {{u"RECEIPT1:State", false}, {u"RECEIPT1:EJState", false}}, "POSPrinter\\Receipt1", 0, 0},
        {"recovering", {{u"RECEIPT1:Recovering", true}}, "POSPrinter\\Receipt1", 0, OPOS_E_BUSY},
        {"no backslash", {{u"RECEIPT1:State", true}, {u"RECEIPT1:Recovering", true}}, "Receipt1", 0, 0},
        {"another printer's", {{u"RECEIPT2:State", true}}, "POSPrinter\\Receipt1", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Holds the handles for the length of the row. A named event disappears with its last
        // handle, so closing them here gives the next row a clean start, and closing them earlier
        // would turn each row into the case with no events.
        std::vector<plat::UniqueHandle> made;
        // Manual-reset events: a wait on one does not clear it, so a check may test it without
        // changing what the next check sees.
        for (const auto& [name, set] : row.events)
            made.emplace_back(CreateEventW(nullptr, TRUE, set ? TRUE : FALSE, reinterpret_cast<LPCWSTR>(name)));
        LONG ext = -1;
        EXPECT_EQ(model().CheckAsyncMode(row.master, ext), row.async);
        // A busy answer has no extended code; ext starts at -1, so the 0 shows that the call
        // writes it.
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(model().CheckRecovering(row.master, ext), row.recovering);
        EXPECT_EQ(ext, 0);
    }
}

// ---- the reception

using Read = std::pair<std::string, std::string>;   // status, data

TEST_F(MicrScenario, AStatusAndAResultInOneChunkReachTheStateFirst)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    // Results are dropped while MICR mode is off, as the next test shows, so without this no
    // analysis would take place.
    model().SetMicrMode(1);
    std::vector<LONG> stateAtAnalysis;
    // Samples the printer state at the moment the result is analysed; looking after emit returns
    // could not tell which of the two was handled first.
    modelScript().onAnalyze = [&](const std::string&, const std::string&) {
        stateAtAnalysis.push_back(model().printerState()->IsState(11, 1));
    };
    // The starting value has to be 1. The 0 sampled later can then come only from the status at
    // the head of the same chunk.
    ASSERT_EQ(model().printerState()->IsState(11, 1), 1);   // the set-up's status: no paper
    emit(reply::autoStatus(reply::kSlipTop | reply::kSlipBottom) + reply::result5F(0x30, "12345"));
    // One element also proves that the result was analysed exactly once. Had it been handled
    // before the status, the vector would hold 1.
    EXPECT_EQ(stateAtAnalysis, std::vector<LONG>{0});
}

TEST_F(MicrScenario, TheResultBlocksSplitIntoStatusAndData)
{
    struct Row {
        const char* what;
        std::string block;
        int micrMode;
        // What the analysis hook must receive; an empty list means that it is not called at all.
        std::vector<Read> reads;
    };
    // The literals are split after \x1F because a hex escape takes in all hex digits that follow,
    // and the A and the digits of A123 would become part of it. The separator stays at the end of
    // the status: "s\x1Fxy" with "A123" splits into status "s\x1F" and data "A123", with the bytes
    // x and y dropped.
    const Row rows[] = {
        {"0x5F", reply::result5F(0x31, "A123B"), 1, {{"1", "A123B"}}},
        {"0x5F while MICR mode is off", reply::result5F(0x31, "A123B"), 0, {}},
        {"* with a unit separator", reply::result37('*', "ok\x1F" "A123"), 1, {{"ok\x1F", "A123"}}},
        {"* without one: the whole payload", reply::result37('*', "A123"), 1, {{"", "A123"}}},
        {"? with a unit separator: two bytes dropped", reply::result37('?', "s\x1Fxy" "A123"), 1, {{"s\x1F", "A123"}}},
        {"? without one: the first two dropped", reply::result37('?', "xyA123"), 1, {{"", "A123"}}},
        {"* while MICR mode is off", reply::result37('*', "A123"), 0, {}},
        {"another function", reply::result37('#', "A123"), 1, {}},
    };
    ASSERT_EQ(claimAndEnable(), kOk);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<Read> reads;
        // Set again for each row, because it writes into that row's own vector.
        modelScript().onAnalyze = [&](const std::string& st, const std::string& d) { reads.emplace_back(st, d); };
        model().SetMicrMode(row.micrMode);
        receive(row.block);
        EXPECT_EQ(reads, row.reads);
    }
}

TEST_F(MicrScenario, RepliesReachTheCallerWaitingForThem)
{
    struct Row {
        const char* what;
        // The kind of reply a caller is waiting for, 0 for none. It decides how a lone byte is
        // read: 0x04 is a MICR state under flag 2 and becomes a DirectIO event under flag 6.
        DWORD flag;
        std::string block;
        bool taken;   // the flag cleared and the reply event set
        std::function<void(TestModel&)> check;
    };
    // Some blocks act without a waiter: the extended status changes MICR mode with flag 0 and
    // leaves the event alone. A setting reply of the wrong length does the opposite: it changes
    // nothing and leaves flag 3 up, so the caller goes on waiting.
    const Row rows[] = {
        {"power notify active", 3, reply::powerNotifySetting(true), true,
         [](TestModel& m) { EXPECT_EQ(m.powerNotifyActive(), 1); }},
        {"power notify inactive", 3, reply::powerNotifySetting(false), true,
         [](TestModel& m) { EXPECT_EQ(m.powerNotifyActive(), 0); }},
        {"a setting reply of ten bytes", 3, reply::result37('!', "0000001"), false,
         [](TestModel& m) { EXPECT_EQ(m.powerNotifyActive(), 0); }},
        {"power on acknowledged", 4, reply::power('1'), true,
         [](TestModel& m) { EXPECT_EQ(m.recoveryRequired(), 1); }},
        {"MICR mode on", 2, std::string(1, '\x00'), true, [](TestModel& m) { EXPECT_EQ(m.GetMicrMode(), 1); }},
        {"MICR mode off", 2, std::string(1, '\x04'), true, [](TestModel& m) { EXPECT_EQ(m.GetMicrMode(), 0); }},
        {"type ID", 5, std::string(1, '\x42'), true, [](TestModel& m) { EXPECT_EQ(m.typeIdValidation(), 1); }},
        {"extended status: MICR mode on", 0, reply::extendedStatus(true), false,
         [](TestModel& m) { EXPECT_EQ(m.GetMicrMode(), 1); }},
        {"extended status: off", 0, reply::extendedStatus(false), false,
         [](TestModel& m) { EXPECT_EQ(m.GetMicrMode(), 0); }},
        {"a real-time status for the query", 9, reply::realtime(0x08), true,
         [](TestModel& m) { EXPECT_EQ(m.lastStatus(), 0x1A); }},
        {"a real-time status nobody asked: an ordinary byte", 2, reply::realtime(0x04), true,
         [](TestModel& m) {
             // The byte arrives as 0x04 + 0x12 = 0x16. Flag 2 waits for the MICR state, so bit
             // 0x04 turns the mode from 1 to 0 and lastStatus stays untouched.
             EXPECT_EQ(m.GetMicrMode(), 0);
             EXPECT_EQ(m.lastStatus(), 0);
         }},
        {"a byte nobody waits for", 0, std::string(1, '\x00'), false,
         [](TestModel& m) { EXPECT_EQ(m.GetMicrMode(), 1); }},
    };
    ASSERT_EQ(claimAndEnable(), kOk);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        model().SetMicrMode(1);
        model().setLastStatus(0);
        // The replies write these fields, so they are preset for each row; the ten-byte reply, for
        // one, has to leave this 0 as it is.
        model().setPowerNotifyActive(0);
        model().SetEventFlag(row.flag);
        // A row whose reply was taken leaves the event signalled. Without the reset, the rows that
        // expect no signal would fail.
        ResetEvent(model().replyEvent());
        receive(row.block);
        EXPECT_EQ(model().GetEventFlag(), row.taken ? 0u : row.flag);
        EXPECT_EQ(WaitForSingleObject(model().replyEvent(), 0) == WAIT_OBJECT_0, row.taken);
        row.check(model());
    }
}

TEST_F(MicrScenario, AStatusByteForDirectIOBecomesAnEvent)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    ASSERT_EQ(setNumber(PIDX_DataEventEnabled, 1), kOk);
    // Puts the model in the state of a waiting DirectIO status query without sending one. The byte
    // 0x04 then arrives as the event's data 4, and the flag goes back to 0, so the next byte is
    // not taken for an answer too.
    model().SetEventFlag(6);
    receive(std::string(1, '\x04'));
    EXPECT_EQ(model().GetEventFlag(), 0u);
    EXPECT_EQ(sink->events(1), std::vector<std::string>{"directio 0 4"});
}

TEST_F(MicrScenario, PowerBlocksAndPowerReports)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    // ";0" then ";1": off, then the recovery owed.
    receive(reply::power('0'));
    EXPECT_EQ(model().powerOff(), 1);
    // Power off alone owes no recovery; the debt begins when the printer reports that it is back.
    EXPECT_EQ(model().recoveryRequired(), 0);
    // Set so that the drop to 0 is visible: a printer that was switched off has lost MICR mode,
    // and the model must not go on believing in it.
    model().SetMicrMode(1);
    receive(reply::power('1'));
    EXPECT_EQ(model().powerOff(), 0);
    EXPECT_EQ(model().recoveryRequired(), 1);
    EXPECT_EQ(model().GetMicrMode(), 0);

    // Reports while PowerNotify is on: PowerState and a status update each.
    drive([&] { so->Close(); });
    ASSERT_EQ(open(), 0);
    // Has to come before the claim and enable, because PowerNotify is refused with OPOS_E_ILLEGAL
    // while the device is enabled.
    ASSERT_EQ(setNumber(PIDX_PowerNotify, 1), kOk);
    ASSERT_EQ(claimAndEnable(), kOk);
    ASSERT_EQ(setNumber(PIDX_DataEventEnabled, 1), kOk);
    const std::vector<std::string> first = sink->events(1);   // enabling reports the power at once
    ASSERT_EQ(first.size(), 1u);
    sink->clear();
    // The reports map in this order: 2 to 2002 (off), 0 to 2001 (online), 1 to 2003 (offline), 3
    // to 2004 (off or offline).
    for (LONG report : {2, 0, 1, 3}) model().PowerEvent(report);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2004);
    EXPECT_EQ(sink->events(4), (std::vector<std::string>{"status 2002", "status 2001", "status 2003", "status 2004"}));
    // A report without a mapping keeps the last state and fires no event; the final list of six
    // confirms the latter.
    model().PowerEvent(7);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2004);

    // Online during a read's offline grace ends the grace.
    ResetEvent(model().onlineEvent());
    // Signalled by hand, this stands for a read that is in its offline grace. The online event is
    // cleared first so that a signal left from before cannot pass for the new one.
    SetEvent(model().offlineTimerEvent());
    model().PowerEvent(7);
    EXPECT_EQ(WaitForSingleObject(model().onlineEvent(), 0), WAIT_TIMEOUT);
    model().PowerEvent(0);
    EXPECT_EQ(WaitForSingleObject(model().onlineEvent(), 0), WAIT_OBJECT_0);
    // With the grace over, the same online report must leave the online event alone, though it
    // still produces its status update.
    ResetEvent(model().offlineTimerEvent());
    ResetEvent(model().onlineEvent());
    model().PowerEvent(0);
    EXPECT_EQ(WaitForSingleObject(model().onlineEvent(), 0), WAIT_TIMEOUT);
    // Each online report of the legacy service is reported again; 7 is none.
    EXPECT_EQ(sink->events(6), (std::vector<std::string>{"status 2002", "status 2001", "status 2003", "status 2004",
                                                         "status 2001", "status 2001"}));
}

TEST_F(MicrScenario, APortConditionDropsTheInputOnTheNextData)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    servicebasel::fake::portEvent(u"COM1", 0x20000);
    // The port event is handled on another path than this call, so the test waits for it to be
    // counted before looking at the mark. The count runs on, hence 2 for the second event.
    ASSERT_TRUE(modelScript().waitPortEvents(1));
    EXPECT_EQ(model().portEventPending(), 0);
    // 0x40000 marks the input for dropping even with another bit beside it, while 0x20000 above
    // leaves the mark at 0.
    servicebasel::fake::portEvent(u"COM1", 0x40000 | 0x1);
    ASSERT_TRUE(modelScript().waitPortEvents(2));
    EXPECT_EQ(model().portEventPending(), 1);
    // The mark lasts until data arrives and is cleared by the first block, so that one condition
    // costs the input once.
    emit(reply::autoStatus());
    EXPECT_EQ(model().portEventPending(), 0);
}

// ---- the properties

TEST_F(MicrScenario, PropertiesOpenAndClosed)
{
    LONG value = -1, ext = -1;
    std::u16string text;
    // Closed: only ResultCode, ResultCodeExtended and State answer.
    {
        // A model of its own that is initialised but not opened, beside the scenario's, so the
        // closed answers can be read without touching the device under test.
        TestModel closed;
        closed.Init(&so->core(), "");
        EXPECT_EQ(closed.GetPropertyString(1006005, text, ext), OPOS_E_CLOSED);
        EXPECT_EQ(text, u"[Error]");
        EXPECT_EQ(closed.GetPropertyNumber(PIDX_ResultCode, value, ext), 0);
        EXPECT_EQ(closed.GetPropertyNumber(PIDX_DataCount, value, ext), OPOS_E_CLOSED);
    }
    ASSERT_EQ(claimAndEnable(), kOk);
    // An unknown string index still returns 0; the text "[Error]" is the only sign. On the closed
    // model the same text comes with OPOS_E_CLOSED.
    EXPECT_EQ(model().GetPropertyString(42, text, ext), 0);
    EXPECT_EQ(text, u"[Error]");
    EXPECT_EQ(model().GetPropertyNumber(PIDX_OutputID, value, ext), 0);
    EXPECT_EQ(value, 0);

    struct Row {
        const char* what;
        LONG index, value;
        Codes expected;
    };
    // The rows build on each other: the fifth disables the device, and only then does PowerNotify
    // 2 reach the range check. In the first row, while enabled, the property is refused with
    // extended code 0 whatever the range.
    const Row rows[] = {
        {"PowerNotify while enabled", PIDX_PowerNotify, 1, {OPOS_E_ILLEGAL, 0}},
        {"BinaryConversion 3", PIDX_BinaryConversion, 3, {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}},
        {"BinaryConversion 2", PIDX_BinaryConversion, 2, kOk},
        {"an index that cannot be set", PIDX_DataCount, 1, {OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY}},
        {"disabling", PIDX_DeviceEnabled, 0, kOk},
        {"PowerNotify 2", PIDX_PowerNotify, 2, {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(setNumber(row.index, row.value), row.expected);
    }
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2000);
    so->core().SetPropertyString(PIDX_CheckHealthText, u"x");
    EXPECT_EQ(last(), Codes(OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY));
    // Without the capability, turning the notification on is refused, but setting it to 0 still
    // succeeds, as it asks nothing of the device.
    so->core().serviceBase().SetNumber(PIDX_CapPowerReporting, 0);
    EXPECT_EQ(setNumber(PIDX_PowerNotify, 1), Codes(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY));
    EXPECT_EQ(setNumber(PIDX_PowerNotify, 0), kOk);
}

TEST_F(MicrScenario, ClearingTheInputAndItsProperties)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    for (LONG index = 1006001; index <= 1006007; ++index) model().setMicrText(index, "1234");
    so->core().serviceBase().SetNumber(PIDX_DataCount, 3);
    // Clears the texts and sets 6001 and 6002 to 99, but keeps DataCount at 3: the queued input is
    // not touched. ClearInput below is the call that empties the queue.
    EXPECT_EQ(so->ClearInputProperties(), 0);
    for (LONG index = 1006001; index <= 1006007; ++index) EXPECT_EQ(so->core().GetPropertyString(index), u"") << index;
    EXPECT_EQ(so->GetPropertyNumber(6001), 99);
    EXPECT_EQ(so->GetPropertyNumber(6002), 99);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DataCount), 3);
    // State 4 and an owed error imitate a read that failed before its event could be delivered;
    // ClearInput has to bring the state back to 2 and drop the error.
    so->core().serviceBase().SetNumber(PIDX_State, 4);
    model().oweError(OPOS_E_FAILURE, 70002);
    EXPECT_EQ(so->ClearInput(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DataCount), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), 2);
    // Enabling data events is what would queue an owed error, as the next test shows, so the empty
    // list proves that the debt is gone.
    EXPECT_EQ(setNumber(PIDX_DataEventEnabled, 1), kOk);
    EXPECT_TRUE(modelScript().fired.lines().empty()) << "the owed error went with the input";
}

TEST_F(MicrScenario, AnOwedErrorIsQueuedOnceEventsCanBeDelivered)
{
    struct Row {
        DWORD third;   // the third convertible value
        const char* event;
    };
    // The third convertible value changes the extended code on delivery: the same owed 70002 is
    // reported as 70002 with 0 and as 70004 with 1.
    for (const Row& row : {Row{0, "error 111 70002 2"}, Row{1, "error 111 70004 2"}}) {
        SCOPED_TRACE(row.third);
        drive([&] { so->Close(); });
        // Empties the record of the previous row, or the count of 1 at the end would include its
        // event.
        modelScript().fired.clear();
        ASSERT_EQ(claimAndEnable(), kOk);
        model().InitConvertibleMode(1, 0, row.third);
        model().oweError(OPOS_E_FAILURE, 70002);
        // Freezes first, so that enabling data events cannot deliver yet; lifting the freeze is
        // then the last condition, and the error has to come from that step too.
        ASSERT_EQ(setNumber(PIDX_FreezeEvents, 1), kOk);
        ASSERT_EQ(setNumber(PIDX_DataEventEnabled, 1), kOk);
        ASSERT_EQ(setNumber(PIDX_FreezeEvents, 0), kOk);
        EXPECT_EQ(modelScript().fired.lines(1), std::vector<std::string>{row.event});
        // Delivered once; enabling again (the same value) owes nothing more.
        ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
        ASSERT_EQ(setNumber(PIDX_DataEventEnabled, 1), kOk);
        // The error is owed no longer once queued, so repeating both settings must not fire it a
        // second time.
        EXPECT_EQ(modelScript().fired.lines().size(), 1u);
    }
}

TEST_F(MicrScenario, MicrDataIsTracedAsItsLengthOnly)
{
    setDword(u"Trace", 1);
    std::vector<std::string> lines;
    plat::setTraceEnabled(true);
    // The sink is a plain function with a context pointer, so the lambda captures nothing and the
    // vector is handed over as context.
    plat::setTraceSink(
        [](std::string_view line, void* context) { static_cast<std::vector<std::string>*>(context)->emplace_back(line); },
        &lines);
    ASSERT_EQ(claimAndEnable(), kOk);
    model().setMicrText(1006001, "987654321");   // account
    model().setMicrText(1006007, "123456780");   // transit
    model().setMicrText(1006005, "T123456780T987654321O");
    // Reading the values back proves that they reach the application in full; only the trace
    // shortens them.
    EXPECT_EQ(so->core().GetPropertyString(1006001), u"987654321");
    EXPECT_EQ(so->core().GetPropertyString(1006007), u"123456780");
    EXPECT_EQ(so->core().GetPropertyString(1006005), u"T123456780T987654321O");
    // Trace sink and switch outlive the test, and the sink points at a local vector, so it is
    // taken out before that vector goes away.
    plat::setTraceSink(nullptr, nullptr);
    plat::setTraceEnabled(false);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_NE(all.find("[9 bytes]"), std::string::npos) << all;
    // The raw line has 1 + 9 + 1 + 9 + 1 = 21 characters; account and transit have 9 each.
    EXPECT_NE(all.find("[21 bytes]"), std::string::npos) << all;
    for (const char* secret : {"987654321", "123456780", "T123456780"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

TEST_F(MicrScenario, StatisticsAndFirmware)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    std::string buffer = "keep";
    LONG ext = -1, result = -1;
    // A shared device whose printer state is not initialised.
    model().InitConvertibleMode(0, 0, 0);
    // A shared device takes its statistics by way of the printer state; with that released, the
    // call answers OPOS_EX_NOT_READY and must leave the caller's buffer alone.
    model().printerState()->Release();
    EXPECT_EQ(so->core().RetrieveStatistics(buffer), OPOS_E_ILLEGAL);
    EXPECT_EQ(last(), Codes(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY));
    EXPECT_EQ(buffer, "keep");
    EXPECT_EQ(model().CompareFirmwareVersion("f", result, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    // On failure the out value keeps what the caller put in, so the return code has to be checked
    // before the result is used.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(model().UpdateFirmware("f", ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 0), kOk);
    // Being enabled is checked before the capability: the same call that gave OPOS_E_ILLEGAL above
    // now gives OPOS_E_DISABLED.
    EXPECT_EQ(model().UpdateFirmware("f", ext), OPOS_E_DISABLED);

    // Stand-alone without statistics: 10009, the buffer untouched.
    drive([&] { so->Close(); });
    // Set while the service is closed, so that the claim below already finds no statistics.
    so->binding().statistics.make = false;
    ASSERT_EQ(claimAndEnable(), kOk);
    EXPECT_EQ(model().RetrieveStatistics(buffer, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(buffer, "keep");
}

// ---- the A service's reception

TEST_F(MicrScenario, TheAServicesOfflineExecutionReply)
{
    serviceA();
    ASSERT_EQ(claimAndEnable(), kOk);
    // Both conditions have to hold: flag 10 and a payload of four characters. With "001" the
    // caller keeps waiting under flag 10, and without a waiter the full reply is ignored.
    for (const auto& [block, flag, taken] :
         {std::tuple{reply::result37('\'', "0010"), 10u, true}, std::tuple{reply::result37('\'', "001"), 10u, false},
          std::tuple{reply::result37('\'', "0010"), 0u, false}}) {
        model().SetEventFlag(flag);
        ResetEvent(model().replyEvent());
        receive(block);
        EXPECT_EQ(model().GetEventFlag(), taken ? 0u : flag);
        EXPECT_EQ(WaitForSingleObject(model().replyEvent(), 0) == WAIT_OBJECT_0, taken);
    }
}

TEST_F(MicrScenario, TheAServicesPowerReportsComeOnAChangeOnly)
{
    struct Row {
        const char* what;
        const char16_t* port;
        bool usbSerial;
        std::vector<LONG> reports;
        std::vector<std::string> events;
    };
    // Each first report differs from the online state that enabling announced, so it fires. In the
    // first row the second 1 changes nothing; in the second row 1 and 2 both become 2004, so three
    // reports make two events.
    const Row rows[] = {
        {"offline, offline again, online", u"COM1", false, {1, 1, 0}, {"status 2003", "status 2001"}},
        {"USB-serial compatible: every report but online is off and offline", u"USB001", true, {1, 2, 0},
         {"status 2004", "status 2001"}},
    };
    serviceA();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        drive([&] { so->Close(); });
        // A control object of the row's own: nothing of the last row's arrives at it.
        sink->Release();
        sink = new EventSink();
        setPort(row.port);
        ASSERT_EQ(open(), 0);
        // Set between open and claim, since an enabled device refuses PowerNotify.
        ASSERT_EQ(setNumber(PIDX_PowerNotify, 1), kOk);
        ASSERT_EQ(claimAndEnable(), kOk);   // the enabling reports the power at once: online
        // Switched on after the claim, so the enabling itself still reports online in both rows.
        if (row.usbSerial) model().EnableUSBSerialCompatibleMode();
        for (LONG report : row.reports) model().PowerEvent(report);
        // The sink is not cleared after enabling, so the comparison starts with that first online
        // event.
        std::vector<std::string> expected{"status 2001"};
        expected.insert(expected.end(), row.events.begin(), row.events.end());
        EXPECT_EQ(sink->events(expected.size()), expected);
    }
}

}   // namespace
