// The MICR core's command exchange, device set-up and recovery, data reception and properties, on
// the scenario: the test model on the legacy base's double and the test clock.
#include "micr/CSoMICRCtl.h"
#include "micr/command/CCmdCommon.h"
#include "micr/tests/Scenario.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace micr;
using namespace micr::testing;
using namespace plat::opos;

namespace {

const CStringEx kQuery = [] {
    CStringEx c;
    c.AssignString(std::string("\x10\x04\x01", 3));
    return c;
}();
constexpr LONG kNoReport = -1;   // the write gets no report
const char16_t kReceiptKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Receipt1";

std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

// ---- the send and its report

TEST_F(MicrScenario, OutputSyncTakesTheSendReportAsItsCallerAllows)
{
    struct Row {
        const char* what;
        const char16_t* port;
        LONG report, lenient;
        bool portCondition;
        LONG expected;
        std::uint64_t ms;   // clock time the send took
    };
    const Row rows[] = {
        {"sent", u"COM1", 0, 0, false, 0, 10},
        {"removed counts as sent", u"COM1", 2, 0, false, 0, 10},
        {"accepted: strict", u"COM1", 3, 0, false, OPOS_EX_OUTPUT_INCOMPLETE, 10},
        {"accepted: lenient", u"COM1", 3, 1, false, 0, 10},
        {"no report in time", u"COM1", kNoReport, 0, false, OPOS_EX_OUTPUT_INCOMPLETE, 3000},
        {"no report on a network port", u"NET1", kNoReport, 0, false, OPOS_EX_OUTPUT_INCOMPLETE, 15000},
        {"port condition ends a strict send", u"COM1", kNoReport, 0, true, OPOS_EX_OUTPUT_INCOMPLETE, 10},
        {"a lenient send waits on", u"COM1", kNoReport, 1, true, OPOS_EX_OUTPUT_INCOMPLETE, 3000},
        {"failed", u"COM1", 1, 1, false, OPOS_EX_OUTPUT_INCOMPLETE, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        drive([&] { so->Close(); });
        setPort(row.port);
        ASSERT_EQ(claimAndEnable(), kOk);
        printer()->queueSendKinds(row.report == kNoReport ? std::vector<LONG>{} : std::vector<LONG>{row.report});
        LONG result = -1;
        std::vector<std::function<void()>> steps;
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
        BYTE flags;
        Codes expected;
    };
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
        printer()->script(bytes({0x10, 0x04, row.kind}), reply::realtime(row.flags));
        LONG ext = -1, rc = -1;
        EXPECT_EQ(drive([&] { rc = (model().*row.decoder)(ext); }), 10u);
        EXPECT_EQ(Codes(rc, ext), row.expected);
        EXPECT_EQ(model().GetEventFlag(), 0u);
    }
    // No reply: 106 with 10007 after 3000 ms, the flag cleared and the event left set.
    LONG ext = -1, rc = -1;
    EXPECT_EQ(drive([&] { rc = model().GetError(ext); }), 3010u);
    EXPECT_EQ(Codes(rc, ext), Codes(OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY));
    EXPECT_EQ(model().GetEventFlag(), 0u);
    EXPECT_EQ(WaitForSingleObject(model().replyEvent(), 0), WAIT_OBJECT_0);
}

TEST_F(MicrScenario, AStatusQueryThePortRefusedAsksThePrinterState)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    so->binding().outputRefusal = OPOS_EX_WRONG_MODE;
    LONG ext = -1;
    // The printer off: 107.
    so->core().serviceBase().SetNumber(PIDX_PowerState, 2002);
    EXPECT_EQ(model().GetOffline(ext), OPOS_E_NOHARDWARE);
    EXPECT_EQ(ext, 0);
    // Else the state's answer; a state that finds nothing gives the port's code.
    so->core().serviceBase().SetNumber(PIDX_PowerState, 2001);
    EXPECT_EQ(model().GetOffline(ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    receive(std::string("\x18\x00\x00", 3) + static_cast<char>(reply::kSlipAll));   // offline
    LONG stateExt = 0;
    const LONG stateRc = model().printerState()->CheckCondition(10, &stateExt);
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
    const Row rows[] = {
        {0x40, kOk, 1, 10},
        {0x02, kOk, 0, 10},
        {std::nullopt, {OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE}, 0, 3010},
    };
    ASSERT_EQ(claimAndEnable(), kOk);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.capability);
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
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kReceiptKey, u"", u"x"), ERROR_SUCCESS);
    ASSERT_EQ(claimAndEnable(), kOk);
    // The state query: the reply's bit 2 clear is MICR mode on; no reply 106 with 10019.
    LONG ext = -1;
    printer()->script(command::micrStatus(), std::string(1, '\x04'));
    model().SetMicrMode(1);
    drive([&] { EXPECT_EQ(model().CheckMicrState(ext), 0); });
    EXPECT_EQ(model().GetMicrMode(), 0);
    EXPECT_EQ(drive([&] { EXPECT_EQ(model().CheckMicrState(ext), OPOS_E_ILLEGAL); }), 3010u);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);

    // The lamp switched off in the printer's key: nothing sent, 10 ms.
    clearSent();
    EXPECT_EQ(drive([&] { EXPECT_EQ(model().LEDCtrl(1, ext), 0); }), 10u);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MicrScenario, TheLampCommandWhenThePrinterHasLampControl)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kReceiptKey, u"OptionLedControl", 1), ERROR_SUCCESS);
    setString(u"Uses", u"POSPrinter\\Receipt1");
    ASSERT_EQ(claimAndEnable(), kOk);
    clearSent();
    LONG ext = -1;
    EXPECT_EQ(drive([&] { EXPECT_EQ(model().LEDCtrl(1, ext), 0); }), 20u);
    EXPECT_EQ(sent(), std::vector<std::string>{bytes({0x1B, 0x3D, 0x01, 0x1D, 0x73, 0x00, 0x00, 0x03})});
    printer()->queueSendKinds({});
    EXPECT_EQ(drive([&] { EXPECT_EQ(model().LEDCtrl(0, ext), OPOS_E_ILLEGAL); }), 3000u);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
}

}   // namespace
