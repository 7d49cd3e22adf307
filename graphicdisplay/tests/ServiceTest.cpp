// The graphic display service object on device core B's double: the dispatch table, the device
// settings read at Open, claim (stand-alone and on a host printer, offline execution, wake-up),
// enable, release, close, and the text methods on the current window.
#include "graphicdisplay/tests/ServiceFixture.h"

#include "platform/base/Trace.h"
#include "platform/com/Bstr.h"

#include <functional>

namespace {

using namespace disptest;

// The first command, 1B 3D 02, directs the output to the display. The last byte, 0x14 = 20, is
// OptionDefaultDeviceLayout from displayValues, so a test with another layout cannot look for this
// constant. Stored glyphs go in ahead of the layout command, and then the constant no longer
// appears in one piece either.
const CoreBytes kStartSequence =
    bytes({0x1B, 0x3D, 0x02, 0x1B, 0x40, 0x1F, 0x43, 0x30, 0x1B, 0x25, 0x01, 0x1F, 0x28, 0x4B, 0x02, 0x00, 0x01, 0x14});
const CoreBytes kStatusRequest = bytes({0x1B, 0x3D, 0x01, 0x10, 0x04, 0x01});
const CoreBytes kSettingRequest = bytes({0x1B, 0x3D, 0x01, 0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C});
// Unlike its neighbours this has no 1B 3D 01 in front, because it is expected directly behind
// kAsbRequest in the same write.
const CoreBytes kOfflineStatusBack = bytes({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF});
const CoreBytes kBufferClear = bytes({0x1B, 0x3D, 0x01, 0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08});

// Adds nothing to the fixture; it only gives the tests below their suite name.
class Service : public ServiceFixture {};

TEST(ServiceDispatch, ThirtyThreeRowsByPosition)
{
    const auto table = graphicdisplay::CSoLCDispGCtl::dispatchMap();
    // Fatal on purpose: the loop below indexes the table by id and must not run on a shorter one.
    ASSERT_EQ(table.size(), 33u);
    const std::pair<DISPID, std::string_view> rows[] = {{1, "OpenService"},  {4, "Release"},
                                                        {10, "SetPropertyString"}, {12, "DisplayText"},
                                                        {18, "CreateWindow"}, {21, "GetOpenResult"},
                                                        {24, "ReleaseDevice"}, {26, "DefineGlyph"},
                                                        {29, "ResetStatistics"}, {33, "UpdateFirmware"}};
    for (const auto& [id, name] : rows) {
        // Ids start at 1 and follow the table's order, so the row of id 33 is table[32]. Inserting
        // a method in the middle would shift the ids behind it and fail here.
        EXPECT_EQ(table[static_cast<size_t>(id) - 1].id, id);
        EXPECT_EQ(std::string_view(table[static_cast<size_t>(id) - 1].name), name);
    }
}

// ---- the device settings

struct SettingRow {
    const char* what;
    // Passed to open(), so a value here replaces the one in displayValues, and kAbsent removes it.
    Values more;
    Values printer;   // the host printer's key when not empty
    // One open is judged in four places: OpenService's return, GetOpenResult, ResultCode and
    // ResultCodeExtended.
    LONG returned, openResult, rc, ext;
    // Runs after refused opens as well, where it looks at the failure reason instead of the
    // settings.
    std::function<void(const graphicdisplay::CSoLCDispGCtl&)> check;
};

// The check of a refused open: its failure reason names the logical device's key and the value.
std::function<void(const graphicdisplay::CSoLCDispGCtl&)> reason(const std::string& about)
{
    // The text is captured by value because the returned function outlives the argument, which is
    // a temporary in the rows. The service object is ignored: the reason comes from
    // plat::failureReason(), which does not belong to one object.
    return [about](const graphicdisplay::CSoLCDispGCtl&) {
        const std::string& why = plat::failureReason();
        EXPECT_NE(why.find("ServiceOPOS\\LineDisplay\\GD1 " + about), std::string::npos) << why;
    };
}

// All rows run on one service object. An accepted row is closed at its end, but a refused one is
// not. The refused rows follow one another and each must report OPOS_OR_FAILEDOPEN rather than
// OPOS_OR_ALREADYOPEN, which shows that a refused open leaves the object closed.
TEST_F(Service, SettingsAtOpen)
{
    using graphicdisplay::CSoLCDispGCtl;
    const Values asbPrinter = {{u"CapASB", DWORD{1}}, {u"OfflineExecutionDevice", DWORD{0}}};
    const SettingRow rows[] = {
        {"no RCEInfo, no DisplayMaxImageSize", {}, {}, 0, 0, 0, 0,
         [](const CSoLCDispGCtl& s) {
             // Neither value is in displayValues, so these two are the defaults taken when the key
             // lacks them.
             EXPECT_EQ(s.Settings().rceInfo, 1);
             EXPECT_EQ(s.Settings().displayMaxImageSize, 61440);
             EXPECT_TRUE(s.IsStandAlone());
             EXPECT_EQ(s.LayoutNumber(), 20);
             EXPECT_TRUE(s.Settings().doubleByte);
         }},
        {"RCEInfo 0", {{u"RCEInfo", DWORD{0}}}, {}, 0, 0, 0, 0,
         [](const CSoLCDispGCtl& s) { EXPECT_EQ(s.Settings().rceInfo, 0); }},
        {"QVPORT gives PhysicalPort", {{u"Port", std::u16string(u"QVPORT7")}, {u"PhysicalPort", std::u16string(u"COM1")}},
         {}, 0, 0, 0, 0, [](const CSoLCDispGCtl& s) { EXPECT_EQ(s.Settings().port, "COM1"); }},
        {"MasterDevice without Uses", {}, asbPrinter, 0, 0, 0, 0,
         [](const CSoLCDispGCtl& s) {
             // The host printer comes from MasterDevice alone here, and CapASB is read from that
             // printer's key, not from the display's.
             EXPECT_FALSE(s.IsStandAlone());
             EXPECT_EQ(s.Settings().capAsb, 1);
             EXPECT_EQ(s.Settings().hostPrinter, "POSPrinter\\P1");
         }},
        {"neither names a POS printer",
         {{u"Uses", std::u16string(u"Scanner\\S1")}}, {}, 0, 0, 0, 0,
         [](const CSoLCDispGCtl& s) { EXPECT_TRUE(s.IsStandAlone()); }},
        {"a required value missing", {{u"MaxDefCnt", kAbsent}}, {}, OPOS_E_ILLEGAL, OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL,
         0, reason("has no number (DWORD) value \"MaxDefCnt\"")},
        {"descriptors without their count", {{u"CapDescriptors", DWORD{1}}}, {}, OPOS_E_ILLEGAL, OPOS_OR_FAILEDOPEN,
         OPOS_E_ILLEGAL, 0, reason("has no number (DWORD) value \"DeviceDescriptors\"")},
        {"a required text missing", {{u"CustomGlyphList", kAbsent}}, {}, OPOS_E_ILLEGAL, OPOS_OR_FAILEDOPEN,
         OPOS_E_ILLEGAL, 0, reason("has no text value \"CustomGlyphList\"")},
    };
    for (const SettingRow& r : rows) {
        SCOPED_TRACE(r.what);
        // writeKey only adds to a key, so without this reset a row would still see the RCEInfo or
        // Uses of the row before it.
        plat::resetRegistry();
        // The rows share the logical device's key: a row without a host printer names none.
        Values more = r.more;
        if (r.printer.empty()) more.push_back({u"MasterDevice", kAbsent});
        // The host printer's key has to be there before open() below, which reads the printer's
        // settings through MasterDevice.
        if (!r.printer.empty()) writeKey(u"POSPrinter\\P1", r.printer);
        if (!r.printer.empty()) more.push_back({u"MasterDevice", std::u16string(u"POSPrinter\\P1")});
        EXPECT_EQ(open(more), r.returned);
        EXPECT_EQ(so->GetOpenResult(), r.openResult);
        EXPECT_EQ(codes(), std::make_pair(r.rc, r.ext));
        // The check comes before Close() because it reads the settings of the open display.
        if (r.check) r.check(*so);
        if (r.returned == 0) {
            EXPECT_EQ(so->GetPropertyNumber(PIDX_State), OPOS_S_IDLE);
            // The text is made from DeviceRows 10 and DeviceColumns 33. The caller owns the
            // returned BSTR and frees it.
            BSTR modes = so->GetPropertyString(1005003);
            EXPECT_EQ(std::u16string(plat::com::bstrView(modes)), u"10x33");
            SysFreeString(modes);
            // Without this close the next row's open would be refused as already open.
            EXPECT_EQ(so->Close(), 0);
        }
    }
}

// The refusal must not disturb the first open: the object still closes normally afterwards and
// only then reports itself closed.
TEST_F(Service, SecondOpenIsRefusedInItsReturnToo)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(so->OpenService("LineDisplay", "GD1", nullptr), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->GetOpenResult(), OPOS_OR_ALREADYOPEN);
    EXPECT_EQ(codes(), std::make_pair(OPOS_E_ILLEGAL, 0));
    EXPECT_EQ(so->Close(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), OPOS_S_CLOSED);
}

// ---- claim and release

TEST_F(Service, ClaimStandAloneSendsTheStartSequence)
{
    ASSERT_EQ(open(), 0);
    // In OPOS -1 means waiting without limit, so -2 is the first negative timeout with no meaning.
    // The extended code names the argument by its position, counted from 1.
    EXPECT_EQ(so->Claim(-2), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), badArgument(1));
    // Still unclaimed after the refused claim, so there is nothing to release.
    EXPECT_EQ(so->OposRelease(), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NOT_CLAIMED);

    ASSERT_EQ(so->Claim(1000), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 1);
    EXPECT_TRUE(wrote(kStartSequence));
    EXPECT_FALSE(wrote(kAsbRequest));   // stand-alone: no printer to select
    // A repeated claim succeeds without touching the device. The number of writes is compared
    // because wrote() would still find the first claim's start sequence.
    const size_t writes = m_fake->writes().size();
    EXPECT_EQ(so->Claim(1000), 0);
    EXPECT_EQ(m_fake->writes().size(), writes);

    // Claims do not nest: after three successful claims, through either method name, one release
    // is enough to set Claimed back to 0.
    EXPECT_EQ(so->ClaimDevice(1000), 0);
    EXPECT_EQ(so->ReleaseDevice(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
    EXPECT_EQ(so->Close(), 0);
    // On a closed object the claim reports the closed state, although the same arguments were
    // accepted before.
    EXPECT_EQ(so->Claim(1000), OPOS_E_CLOSED);
}

TEST_F(Service, AfterAFailedClaimANewClaimClaims)
{
    ASSERT_EQ(open(), 0);
    m_fake->setReachable(false);
    // With no time to wait, an unreachable printer is reported as switched off and not as a
    // timeout.
    EXPECT_EQ(so->Claim(0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_PRINTER_OFF);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
    m_fake->setReachable(true);
    // Succeeds only if the failed claim gave back what it had taken; otherwise the display would
    // stay unusable until it is closed.
    EXPECT_EQ(so->Claim(1000), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 1);
}

// The device-wide slot is taken whatever the number of windows: with two windows the start
// sequence's report still arrives.
TEST_F(Service, DeviceSlotWithTwoWindows)
{
    // The other tests run with DeviceWindows 4. This one lowers the number so that a device-wide
    // slot that depended on it would show up as a failing claim or enable.
    ASSERT_EQ(open({{u"DeviceWindows", DWORD{2}}}), 0);
    EXPECT_EQ(so->Claim(1000), 0);
    EXPECT_EQ(enable(), 0);
}

struct SharedRow {
    const char* what;
    // The values of the host printer's key, from which the steps of the claim follow.
    Values printer;
    // Request and answer pairs for the fake printer. A request left out stays unanswered, which is
    // how the failing rows are made.
    std::vector<std::pair<CoreBytes, CoreBytes>> replies;
    LONG rc, ext;
    // What must and must not have been sent by the end of the claim; notWritten shows where a
    // failing claim stopped.
    std::vector<CoreBytes> written, notWritten;
};

// The rows fix the order of the claim on a host printer. With offline execution the printer's
// setting is asked first; then come the status request, the request for automatic status and, only
// after its answer, the display's start sequence. A step without its answer ends the claim, except
// the status request, which has a test of its own below.
TEST_F(Service, ClaimOnAHostPrinter)
{
    // The literal is split because "\x1F1" would be read as one longer hex escape. The reply
    // repeats the number asked for, 0x0C, as the decimal text "12"; 0x1F separates it from the
    // value "1", and a NUL ends it, 7 bytes in all.
    const CoreBytes settingReply = CoreBytes("7'12\x1F" "1", 6) + '\0';
    const CoreBytes offlineReply = bytes({0x39, 0x40, 0x40, 0x00});
    const SharedRow rows[] = {
        {"status back enabled", {{u"CapASB", DWORD{1}}}, {{kStatusRequest, "\x16"}, {kAsbRequest, kAsb}}, 0, 0,
         {kStatusRequest, kAsbRequest, kStartSequence}, {kSettingRequest}},
        {"no status after it", {{u"CapASB", DWORD{1}}}, {{kStatusRequest, "\x16"}}, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY,
         {kAsbRequest}, {kStartSequence}},
        {"offline execution",
         {{u"CapASB", DWORD{1}}, {u"OfflineExecutionDevice", DWORD{1}}},
         {{kSettingRequest, settingReply}, {kStatusRequest, "\x16"}, {kOfflineStatusBack, kAsb + offlineReply}},
         0,
         0,
         {kSettingRequest, kAsbRequest + kOfflineStatusBack, kStartSequence},
         {}},
        {"the setting unanswered", {{u"CapASB", DWORD{1}}, {u"OfflineExecutionDevice", DWORD{1}}}, {}, OPOS_E_TIMEOUT, 0,
         {kSettingRequest}, {kAsbRequest}},
    };
    for (const SharedRow& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row needs an empty registry and a printer without old scripts or writes. The
        // service object itself is kept from row to row.
        plat::resetRegistry();
        FakePrinter::resetAll();
        // The answers must be scripted on the printer fetched after the reset. The graphic
        // display's own answer is not scripted again, because the rows claim and never enable.
        m_fake = FakePrinter::get(u"COM1");
        answerProcessIds();
        for (const auto& [request, reply] : r.replies) m_fake->script(request, reply, true);
        ASSERT_EQ(openShared(r.printer), 0);
        EXPECT_EQ(so->Claim(1000), r.rc);
        EXPECT_EQ(ext(), r.ext);
        // A failed claim must also leave Claimed at 0, not just return an error.
        EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), r.rc == 0 ? 1 : 0);
        // The streamed difference is the position of the missing sequence in r.written, which the
        // byte strings alone would not show readably.
        for (const CoreBytes& w : r.written) EXPECT_TRUE(wrote(w)) << &w - r.written.data();
        for (const CoreBytes& w : r.notWritten) EXPECT_FALSE(wrote(w));
        // Close must succeed after failed claims too, and the next row's open depends on it.
        EXPECT_EQ(so->Close(), 0);
    }
}

// A printer that does not answer the status request gets one pass of 61440 NULs and the buffer
// clear; the claim goes on.
TEST_F(Service, WakeUpWithoutAnAnswer)
{
    // Everything but kStatusRequest is answered, so the missing status is the only thing that can
    // start the wake-up.
    answerProcessIds();
    m_fake->script(kAsbRequest, kAsb, true);
    ASSERT_EQ(openShared({{u"CapASB", DWORD{1}}}), 0);
    EXPECT_EQ(so->Claim(1000), 0);
    // NULs and buffer clear are looked for as one string, so the clear must follow the last NUL
    // directly in the same write.
    const CoreBytes pass = CoreBytes(61440, '\0') + kBufferClear;
    size_t passes = 0;
    for (const auto& w : m_fake->writes())
        if (w.find(pass) != std::string::npos) ++passes;
    // Exactly one: the pass is not repeated although the status request never gets an answer.
    EXPECT_EQ(passes, 1u);
}

// ---- enable, the text methods, release

// The enable asks the display behind the printer for its own process id, once a claim: a display
// that does not answer is no graphic display, and the enable is refused with the reason.
TEST_F(Service, EnableNeedsTheGraphicDisplaysAnswer)
{
    // The same 11 bytes that answerAsGraphicDisplay scripts, so the test can tell whether the
    // question was asked.
    const CoreBytes request = bytes({0x1F, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30}) + "KD05";
    // SetUp has already scripted the display's answer; the reset removes it, and the pointer is
    // fetched again for the fresh printer.
    FakePrinter::resetAll();
    m_fake = FakePrinter::get(u"COM1");   // a printer with a character display: no answer
    ASSERT_EQ(open(), 0);
    // The claim does not depend on the display's answer; only the enable does.
    ASSERT_EQ(so->Claim(1000), 0);
    EXPECT_EQ(enable(), OPOS_E_NOHARDWARE);
    EXPECT_EQ(ext(), 0);
    EXPECT_NE(plat::failureReason().find("did not answer as a graphic display"), std::string::npos)
        << plat::failureReason();
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 0);
    EXPECT_TRUE(wrote(request));

    // The claim is still the same one. A missing answer is not remembered, so the next enable asks
    // again and succeeds.
    answerAsGraphicDisplay();
    ASSERT_EQ(enable(), 0);
    ASSERT_EQ(enable(0), 0);
    // The earlier requests are still among the writes and would hide that the second enable sends
    // none.
    m_fake->clearWrites();
    ASSERT_EQ(enable(), 0);
    EXPECT_FALSE(wrote(request)) << "asked once a claim";
    EXPECT_EQ(so->Close(), 0);
}

TEST_F(Service, EnableShowsTextAndReleaseDisables)
{
    ASSERT_EQ(open(), 0);
    // The two refusals show the order of the state tests: not claimed is reported ahead of not
    // enabled.
    EXPECT_EQ(so->DisplayText("HELLO", 0), OPOS_E_NOTCLAIMED);
    ASSERT_EQ(so->Claim(1000), 0);
    EXPECT_EQ(so->DisplayText("HELLO", 0), OPOS_E_DISABLED);
    // Set while disabled, because PowerNotify cannot be changed once the display is enabled.
    so->SetPropertyNumber(PIDX_PowerNotify, 1);
    ASSERT_EQ(enable(), 0);
    EXPECT_TRUE(wrote(bytes({0x1F, 0x58, 0x04})));   // brightness 100 at the first enable
    // Enabling an enabled display is accepted and changes nothing.
    EXPECT_EQ(enable(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 1);

    EXPECT_EQ(so->DisplayText("HELLO", 0), 0);
    // The arguments are row, then column, both counted from 0. With 10 rows the last one is 9, so
    // row 10 below is refused.
    EXPECT_EQ(so->DisplayTextAt(1, 0, "TOTAL 12.34", 0), 0);
    EXPECT_TRUE(wrote("HELLO"));
    EXPECT_TRUE(wrote("TOTAL 12.34"));
    EXPECT_EQ(so->DisplayTextAt(10, 0, "X", 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->GetPropertyNumber(5010), 10);   // DeviceRows
    EXPECT_EQ(so->GetPropertyNumber(5008), 33);   // DeviceColumns

    EXPECT_EQ(enable(0), 0);
    // 2000 is OPOS's unknown power state. A disabled display reports it even though PowerNotify
    // was set.
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2000);
    // Enabled again so that the release has something to disable: it must clear DeviceEnabled as
    // well as Claimed.
    ASSERT_EQ(enable(), 0);
    EXPECT_EQ(so->OposRelease(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
}

}   // namespace

namespace {

using namespace disptest;

// A glyph of 24 rows, 8 dots wide: its definition goes out at once, and every stored glyph again
// with the start sequence of the next claim.
TEST_F(Service, DefineGlyph)
{
    // CapCustomGlyph is read at open, so the display is closed and opened again below to get a
    // display with glyphs.
    ASSERT_EQ(open({{u"CapCustomGlyph", DWORD{0}}}), 0);
    EXPECT_EQ(so->DefineGlyph(0xE0, "x"), OPOS_E_ILLEGAL);   // before the state test
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    ASSERT_EQ(so->Close(), 0);

    ASSERT_EQ(open(), 0);
    EXPECT_EQ(so->DefineGlyph(0xE0, "x"), OPOS_E_NOTCLAIMED);
    ASSERT_EQ(so->Claim(1000), 0);
    ASSERT_EQ(enable(), 0);
    // One byte for each of the 24 rows, since a row of 8 dots fits in one; bit 0x80 is the
    // leftmost dot.
    const std::string rows(24, '\x80');   // the leftmost column lit
    // CustomGlyphList is E0-FF, so 0xDF is the code just below the range.
    EXPECT_EQ(so->DefineGlyph(0xDF, rows.c_str()), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), badArgument(1));
    // Dropping one byte leaves 23 rows, and the data must match the glyph's height.
    EXPECT_EQ(so->DefineGlyph(0xE0, rows.substr(1).c_str()), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), badArgument(2));
    ASSERT_EQ(so->DefineGlyph(0xE0, rows.c_str()), 0);
    // The device takes columns where DefineGlyph takes rows: 3 bytes of 8 dots for each of 8
    // columns, code 0xE0 as both first and last. The lit left column becomes FF FF FF and the
    // other seven become 7 * 3 = 21 zero bytes.
    CoreBytes define = bytes({0x1B, 0x26, 0x03, 0xE0, 0xE0, 0x08, 0xFF, 0xFF, 0xFF});
    define += CoreBytes(7 * 3, '\0');
    EXPECT_TRUE(wrote(bytes({0x1B, 0x3D, 0x02}) + define));
    ASSERT_EQ(so->OposRelease(), 0);
    // Cleared so that the definition found below can only come from the new claim and not from
    // DefineGlyph itself.
    m_fake->clearWrites();
    ASSERT_EQ(so->Claim(1000), 0);
    // The glyph is sent between the command 1B 25 01 and the layout command, and in the same write
    // as both.
    EXPECT_TRUE(wrote(bytes({0x1B, 0x40, 0x1F, 0x43, 0x30, 0x1B, 0x25, 0x01}) + define +
                      bytes({0x1F, 0x28, 0x4B, 0x02, 0x00, 0x01, 0x14})));
}

}   // namespace

namespace {

using namespace disptest;

TEST_F(Service, PropertiesWhileClosedAndOpen)
{
    EXPECT_EQ(so, nullptr);
    // Created here and not by open(), so that its properties can be read before the first open;
    // open() then reuses this object.
    so = new graphicdisplay::CSoLCDispGCtl();
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), OPOS_S_CLOSED);
    EXPECT_EQ(so->GetPropertyNumber(5010), 0);   // DeviceRows
    BSTR text = so->GetPropertyString(1005001);
    // A text property cannot report failure through its return, so a closed object answers with
    // this marker text; an open one does the same for an unknown index.
    EXPECT_EQ(std::u16string(plat::com::bstrView(text)), u"[Error]");
    SysFreeString(text);

    ASSERT_EQ(open(), 0);
    text = so->GetPropertyString(1005001);
    EXPECT_EQ(std::u16string(plat::com::bstrView(text)), u"437,932,997");
    SysFreeString(text);
    text = so->GetPropertyString(1005099);
    EXPECT_EQ(std::u16string(plat::com::bstrView(text)), u"[Error]");
    SysFreeString(text);
    // The list comes from the registry key, and setting it through the property is refused.
    so->SetPropertyString(1005001, "850");
    EXPECT_EQ(codes(), std::make_pair(OPOS_E_ILLEGAL, 0));
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2000);
    EXPECT_EQ(so->GetPropertyNumber(5515), 0);   // CapScreenMode

    struct SetRow {
        const char* what;
        // The property's index and the value to set; rc and ext below are read right after the
        // attempt.
        LONG index, value;
        bool enabled;   // claimed and enabled first, else claimed only
        LONG rc, ext;
    };
    // The rows run on one claimed display, so what an accepted row sets stays for the rows after
    // it. Most properties come up once refused and once accepted, or in the wrong state, to keep
    // the reasons apart: no capability, out of range, disabled, unknown.
    const SetRow rows[] = {
        {"CurrentWindow without its window", 5003, 3, false, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE},
        {"CurrentWindow 0", 5003, 0, false, 0, 0},
        {"CursorType fixed", 5019, 1, true, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
        {"MapCharacterSet", 5022, 1, true, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
        {"ScreenMode 0 while disabled", 5025, 0, false, 0, 0},
        {"ScreenMode 1", 5025, 1, false, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
        {"ScreenMode while enabled", 5025, 0, true, OPOS_E_ILLEGAL, 0},
        {"DeviceRows is read-only", 5010, 4, true, OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY},
        {"PowerNotify 2", PIDX_PowerNotify, 2, false, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE},
        {"PowerNotify while enabled", PIDX_PowerNotify, 1, true, OPOS_E_ILLEGAL, 0},
        {"CharacterSet while disabled", 5001, 932, false, OPOS_E_DISABLED, 0},
        {"CharacterSet not in the list", 5001, 850, true, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE},
        {"CharacterSet 932", 5001, 932, true, 0, 0},
        {"DeviceBrightness 50", 5007, 50, true, 0, 0},
        {"BlinkRate below 0", 5018, -1, true, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE},
        {"BlinkRate 500", 5018, 500, true, 0, 0},
        {"MarqueeType on a window shown whole", 5014, 3, true, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE},
    };
    ASSERT_EQ(so->Claim(1000), 0);
    for (const SetRow& r : rows) {
        SCOPED_TRACE(r.what);
        // Before each row the display is brought to the state that row needs; asking for the state
        // it is already in is accepted. The codes checked below are those of the set, because it
        // runs after this.
        ASSERT_EQ(enable(r.enabled ? 1 : 0), 0);
        so->SetPropertyNumber(r.index, r.value);
        EXPECT_EQ(codes(), std::make_pair(r.rc, r.ext));
    }
    // Reads 932 although the display has since been through other settings; the refused 850 left
    // no trace.
    EXPECT_EQ(so->GetPropertyNumber(5001), 932);
    // Brightness 100 is sent as step 4 at the first enable, and 50 as step 2.
    EXPECT_TRUE(wrote(bytes({0x1F, 0x58, 0x02})));   // brightness 50: step 2
    ASSERT_EQ(so->OposRelease(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 0);
}

}   // namespace

namespace {

using namespace disptest;

// A display that does not own its port is made ready by device core B's preparation at its first
// enable: the start sequence goes out then, not at the claim; the release ends the preparation and
// the next enable prepares again.
TEST_F(Service, EnableThroughThePreparation)
{
    ASSERT_EQ(open({{u"PortOwner", DWORD{0}}}), 0);
    // The claim succeeds without sending the start sequence, so a display that is claimed but
    // never enabled here is not yet set up.
    ASSERT_EQ(so->Claim(1000), 0);
    EXPECT_FALSE(wrote(kStartSequence));
    ASSERT_EQ(enable(), 0) << ext();
    EXPECT_TRUE(wrote(kStartSequence));
    EXPECT_EQ(so->DisplayText("HELLO", 0), 0) << ext();
    EXPECT_TRUE(wrote("HELLO"));
    ASSERT_EQ(so->OposRelease(), 0);
    // The release must undo the preparation; with the old writes gone, only a second preparation
    // can make the start sequence appear again.
    m_fake->clearWrites();
    ASSERT_EQ(so->Claim(1000), 0);
    ASSERT_EQ(enable(), 0);
    EXPECT_TRUE(wrote(kStartSequence));
}

}   // namespace

namespace {

using namespace disptest;

// A printer the preparation never finds ready: the enable gives up after a minute, not holding the
// call lock for ever.
TEST_F(Service, PreparationThatNeverEnds)
{
    ASSERT_EQ(open({{u"PortOwner", DWORD{0}}}), 0);
    ASSERT_EQ(so->Claim(1000), 0);
    // Set after the claim, so that only the preparation in the enable meets the state that keeps
    // it waiting.
    iocore::fake::setStateItem(4, -1, 1);
    // Read from plat::clock(), which the fixture has replaced by its scaled clock, so the minute
    // is measured on the clock installed for the test.
    const auto before = plat::clock().nowMs();
    EXPECT_EQ(enable(), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NOT_READY);
    EXPECT_GE(plat::clock().nowMs() - before, 60000u);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 0);
    iocore::fake::clearStateItems();
    // With the state removed the same claim can be enabled: giving up must leave the object ready
    // for another try.
    EXPECT_EQ(enable(), 0);
}

}   // namespace

namespace {

using namespace disptest;

struct DirectRow {
    const char* what;
    // DirectIO takes the data by pointer, so the tests hand over a copy and the row itself stays
    // unchanged.
    LONG command, data;
    std::u16string text;
    LONG rc, ext;
};

// QR symbols through DirectIO 13 (the data), 14 (drawn at x, y with a module size) and 15 (clear).
TEST_F(Service, QrCodesThroughDirectIO)
{
    // Opened with layout 20; with layout 3 the QR commands are refused, as the next test shows.
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(so->Claim(1000), 0);
    ASSERT_EQ(enable(), 0);
    // The order matters. Drawing is tried before any data is stored and gives code 4, apart from
    // code 3 for a malformed text. The oversized data has 65533 characters: with 3 bytes more in
    // the command this makes 65536, one too many for its 16-bit length. The bad draws come after
    // valid data, so only their numbers can be the reason; x must stay below 800.
    const DirectRow rows[] = {
        {"no such command", 99, 0, u"", OPOS_E_ILLEGAL, badArgument(1)},
        {"no such type", 13, 42, u"ABC", OPOS_E_ILLEGAL, badArgument(2)},
        {"drawn before its data", 14, 41, u"400,200,6", OPOS_E_ILLEGAL, badArgument(4)},
        {"data longer than the store command holds", 13, 41, std::u16string(65533, u'A'), OPOS_E_ILLEGAL,
         badArgument(3)},
        {"the data", 13, 41, u"ABC-123", 0, 0},
        {"two numbers", 14, 41, u"400,200", OPOS_E_ILLEGAL, badArgument(3)},
        {"module 17", 14, 41, u"400,200,17", OPOS_E_ILLEGAL, badArgument(3)},
        {"x at the area's width", 14, 41, u"800,200,6", OPOS_E_ILLEGAL, badArgument(3)},
        {"drawn", 14, 41, u"400,200,6", 0, 0},
        {"cleared", 15, 0, u"", 0, 0},
        {"nothing to do", 10002, 0, u"", 0, 0},
    };
    for (const DirectRow& r : rows) {
        SCOPED_TRACE(r.what);
        LONG data = r.data;
        // Allocated with its length, which also gives the empty rows a string of their own; it is
        // freed here after the call.
        BSTR text = SysAllocStringLen(r.text.data(), static_cast<UINT>(r.text.size()));
        EXPECT_EQ(so->DirectIO(r.command, &data, &text), r.rc);
        EXPECT_EQ(ext(), r.ext);
        SysFreeString(text);
    }
    // The length field 0A 00 counts 31 50 30 and the 7 characters of "ABC-123", 3 + 7 = 10.
    const CoreBytes data = bytes({0x1F, 0x28, 0x6B, 0x0A, 0x00, 0x31, 0x50, 0x30}) + "ABC-123";
    // Positions go out low byte first: 400 = 0x0190 as 90 01 and 200 = 0x00C8 as C8 00.
    const CoreBytes draw = bytes({0x1F, 0x28, 0x6B, 0x08, 0x00, 0x31, 0x51, 0x30, 0x01, 0x90, 0x01, 0xC8, 0x00});
    // Module size 6, a second setting, the data and the draw must lie in one write without a gap.
    EXPECT_TRUE(wrote(bytes({0x1F, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, 0x06, 0x1F, 0x28, 0x6B, 0x03, 0x00, 0x31,
                             0x45, 0x30}) +
                      data + draw));
    EXPECT_TRUE(wrote(bytes({0x1F, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x60, 0x30})));
}

TEST_F(Service, QrCodesOnlyInTheStandardMode)
{
    // Layout 3 puts the display in a mode where these commands are refused, although type and data
    // are valid.
    ASSERT_EQ(open({{u"OptionDefaultDeviceLayout", DWORD{3}}}), 0);
    ASSERT_EQ(so->Claim(1000), 0);
    ASSERT_EQ(enable(), 0);
    LONG data = 41;
    BSTR text = SysAllocString(u"ABC");
    EXPECT_EQ(so->DirectIO(13, &data, &text), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_WRONG_MODE);
    SysFreeString(text);
}

}   // namespace

#include "platform/base/Path.h"
#include "platform/gdi/Picture.h"
#include "platform/testing/PlatformTesting.h"

namespace {

using namespace disptest;

// The data is passed by reference so that a test can see what the command writes back; the BSTR
// lives only for this call.
LONG directIO(graphicdisplay::CSoLCDispGCtl* so, LONG command, LONG& data, const std::u16string& value)
{
    BSTR text = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    const LONG r = so->DirectIO(command, &data, &text);
    SysFreeString(text);
    return r;
}

class Direct : public ServiceFixture {
protected:
    // The process-id answers are scripted last, so claim and enable have to succeed without them.
    // A failed assertion here ends only this helper, and the test goes on after it.
    void ready(const Values& more = {})
    {
        ASSERT_EQ(open(more), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        ASSERT_EQ(enable(), 0);
        answerProcessIds();
    }
    // The rows share one display and build on each other: a grid, a colour or a picture set by one
    // row is what the next one meets.
    void run(const std::vector<DirectRow>& rows)
    {
        for (const DirectRow& r : rows) {
            SCOPED_TRACE(r.what);
            LONG data = r.data;
            EXPECT_EQ(directIO(so, r.command, data, r.text), r.rc);
            EXPECT_EQ(ext(), r.ext);
        }
    }
    // Writes the bytes to a file in the test's temporary folder and returns its path in the UTF-16
    // form DirectIO takes. The parameter `bytes` hides the helper function of that name.
    std::u16string picture(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_files.at(name);
        EXPECT_TRUE(plat::writeFileAtomic(path, bytes));
        return plat::toUtf16(path);
    }
    plat::testing::TempFolder m_files{"gd-direct"};
};

TEST(CharacterGrid, CellsAtLeastTwiceAsHighAsWide)
{
    // Area width and height in dots, then rows and columns. The cell is counted in whole dots: 256
    // / 20 = 12.8 gives 12, and 32 is at least 2 * 12.
    struct Case {
        LONG w, h, rows, columns;
        bool fits;
    } cases[] = {{256, 64, 2, 20, true},   // 32 high, 12 wide
                 {256, 64, 8, 16, false},  // 8 high, 16 wide
                 {800, 480, 13, 44, true}, // 36 and 18: exactly twice
                 {800, 480, 13, 22, false}}; // 36 high, 36 wide
    for (const Case& c : cases)
        EXPECT_EQ(graphicdisplay::CSoLCDispGCtl::CharacterGridFits(c.w, c.h, c.rows, c.columns), c.fits)
            << c.rows << "," << c.columns;
}

TEST_F(Direct, RawOutputLayoutsGridsColoursAndFonts)
{
    ready();
    const size_t before = m_fake->writes().size();
    LONG data = 0;
    EXPECT_EQ(directIO(so, 0, data, u""), 0);
    EXPECT_EQ(m_fake->writes().size(), before);   // an empty text sends nothing
    // Command 9 has two kinds of refusal: code 2 for numbers that are malformed or out of range,
    // and code 3 when the cells come out too flat, as 36 by 36 dots do for 13,22. After the grid
    // 6,20 is accepted, row 7 is refused because there are now 6 rows.
    run({
        {"no such command", 2, 0, u"", OPOS_E_ILLEGAL, badArgument(1)},
        {"standard send", 0, 0, u"ABC", 0, 0},
        {"plain send", 1, 0, u"XYZ", 0, 0},
        {"layout 19", 8, 19, u"", OPOS_E_ILLEGAL, badArgument(2)},
        {"layout 32", 8, 32, u"", OPOS_E_ILLEGAL, badArgument(2)},
        {"one number", 9, 0, u"5", OPOS_E_ILLEGAL, badArgument(2)},
        {"rows above the most", 9, 0, u"14,20", OPOS_E_ILLEGAL, badArgument(2)},
        {"columns 0", 9, 0, u"5,0", OPOS_E_ILLEGAL, badArgument(2)},
        {"cells too flat", 9, 0, u"13,22", OPOS_E_ILLEGAL, badArgument(3)},
        {"grid", 9, 0, u"6,20", 0, 0},
        {"odd rows, any case", 10, 0xFF0000, u"ODD", 0, 0},
        {"even rows", 10, 0x00FF00, u"even", 0, 0},
        {"row 0", 10, 0xFF, u"0", OPOS_E_ILLEGAL, badArgument(2)},
        {"row below the viewport", 10, 0xFF, u"7", OPOS_E_ILLEGAL, badArgument(2)},
        {"rows", 10, 0xFF, u"1,6", 0, 0},
        {"switch 29", 11, 29, u"", OPOS_E_ILLEGAL, badArgument(2)},
        {"switch off", 11, 31, u"", 0, 0},
        {"switch on", 11, 30, u"", 0, 0},
        {"character colour", 12, 0x123456, u"", 0, 0},
        {"no such font kind", 20, 99, u"", OPOS_E_ILLEGAL, badArgument(2)},
        {"font kind 11 first", 20, 11, u"", 0, 0},
        {"position 6", 21, 6, u"", OPOS_E_ILLEGAL, badArgument(2)},
        {"nothing", 10002, 0, u"", 0, 0},
    });
    EXPECT_TRUE(wrote(bytes({0x1B, 0x3D, 0x02}) + "ABC"));
    bool plain = false;
    // Compared as a whole write: a plain send must go out without the 1B 3D 02 that the standard
    // send puts in front.
    for (const auto& w : m_fake->writes()) plain = plain || w == "XYZ";
    EXPECT_TRUE(plain);
    // The accepted grid replaces the 10 and 33 read from the registry, and the list of modes below
    // follows it.
    EXPECT_EQ(so->GetPropertyNumber(5010), 6);   // DeviceRows
    EXPECT_EQ(so->GetPropertyNumber(5008), 20);  // DeviceColumns
    BSTR modes = so->GetPropertyString(1005003);
    EXPECT_EQ(std::u16string(plat::com::bstrView(modes)), u"6x20");
    SysFreeString(modes);
    // The data works both ways here: position 1 goes in, and the font kind put first above, 11,
    // comes back.
    data = 1;
    EXPECT_EQ(directIO(so, 21, data, u""), 0);
    EXPECT_EQ(data, 11);
    data = 0;
    EXPECT_EQ(directIO(so, -88127, data, u""), 0);
    EXPECT_EQ(data, 1);   // the dialog is there; nothing shown

    // A new layout: window 0 again over its grid, the other windows gone.
    ASSERT_EQ(so->CreateWindow(0, 0, 2, 20, 2, 20), 0);
    EXPECT_EQ(so->GetPropertyNumber(5003), 1);
    // Window 1 is current at this point, so the change has both a window to remove and a current
    // window to move back to 0.
    data = 22;
    ASSERT_EQ(directIO(so, 8, data, u""), 0);
    EXPECT_EQ(so->GetPropertyNumber(5003), 0);
    // Layout 22 brings its own 9 by 16 grid, and the 6 by 20 set through command 9 does not
    // survive it.
    EXPECT_EQ(so->GetPropertyNumber(5010), 9);
    EXPECT_EQ(so->GetPropertyNumber(5008), 16);
    EXPECT_EQ(so->RefreshWindow(1), OPOS_E_ILLEGAL);
    // The 22 is decimal, in the place where the start sequence has 0x14 for layout 20.
    EXPECT_TRUE(wrote(bytes({0x1F, 0x28, 0x4B, 0x02, 0x00, 0x01, 22})));
    EXPECT_EQ(so->DisplayText("NEW", 0), 0);
}

TEST_F(Direct, PicturesDownloadedShownAndDeleted)
{
    ready();
    plat::gdi::Dib dib = *plat::gdi::makeDib(1000, 300, 24, true);
    // The colour depends on the position, so a cut picture can be told from a scaled one. At (799,
    // 299) it is RGB(31, 43, 9), since 799 & 0xFF = 31 and 299 & 0xFF = 43.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 1000; ++x) dib.setPixel(x, y, RGB(x & 0xFF, y & 0xFF, 9));
    const std::vector<BYTE> png = plat::gdi::encodePng(dib);
    const std::u16string good = picture("wide.png", std::string(png.begin(), png.end()));
    const std::u16string gif = picture("a.gif", "GIF89a....");
    // The order matters: picture 2 is refused while there is none, and picture 1 can be shown only
    // after its download. The show rows behind it then fail for their numbers alone. The missing
    // file is a name made by adding to the path of a file that does exist.
    run({
        {"picture 0", 16, 0, good, OPOS_E_ILLEGAL, badArgument(3)},
        {"picture 256", 16, 256, good, OPOS_E_ILLEGAL, badArgument(3)},
        {"picture 2 of none", 16, 2, good, OPOS_E_ILLEGAL, badArgument(2)},
        {"missing file", 16, 1, picture("x", "") + u"-not-there", OPOS_E_NOEXIST, 0},
        {"a GIF", 16, 1, gif, OPOS_E_EXTENDED, 202},
        {"shown before download", 17, 1, u"0,0,800,300", OPOS_E_ILLEGAL, badArgument(3)},
        {"downloaded", 16, 1, good, 0, 0},
        {"show picture 0", 17, 0, u"0,0,800,300", OPOS_E_ILLEGAL, badArgument(2)},
        {"three numbers", 17, 1, u"0,0,800", OPOS_E_ILLEGAL, badArgument(3)},
        {"x at the other area's width", 17, 1, u"800,0,0,0", OPOS_E_ILLEGAL, badArgument(4)},
        {"y at its height", 17, 1, u"0,480,0,0", OPOS_E_ILLEGAL, badArgument(4)},
        {"width 1441", 17, 1, u"0,0,1441,0", OPOS_E_ILLEGAL, badArgument(4)},
        {"shown", 17, 1, u"0,0,800,300", 0, 0},
        {"stored, width 1441", 18, 0, u"65,97,0,0,1441,10", OPOS_E_ILLEGAL, badArgument(2)},
        {"stored, key '@'", 18, 0, u"64,65,0,0,160,80", OPOS_E_ILLEGAL, badArgument(2)},
        {"stored, five numbers", 18, 0, u"65,65,0,0,160", OPOS_E_ILLEGAL, badArgument(2)},
        {"stored", 18, 0, u"65,65,10,20,160,80", 0, 0},
        {"deleted", 19, 0, u"", 0, 0},
    });
    // The download carries the picture cut to 800 x 300 under key "00".
    bool downloaded = false;
    for (const auto& w : m_fake->writes()) {
        const auto at = w.find(std::string("\x1F\x38\x4C", 3));
        // The command starts with 3 bytes and a 4-byte length, so its function bytes and the key
        // lie at offset 7 and the picture at 7 + 4 = 11. The literal is split so that the key "00"
        // is not read as part of the hex escape. Other writes are passed over.
        if (at == std::string::npos || w.compare(at + 7, 4, std::string("\x30\x5A" "00", 4)) != 0) continue;
        const auto* p = reinterpret_cast<const BYTE*>(w.data()) + at + 11;
        auto back = plat::gdi::decodePicture(std::span<const BYTE>(p, w.size() - at - 11), plat::gdi::PictureFormat::Png,
                                             32768, 32768);
        // Fatal, because the lines below dereference the decoded picture.
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 800);
        EXPECT_EQ(back->height, 300);
        EXPECT_EQ(back->pixel(799, 299), dib.pixel(799, 299));
        downloaded = true;
    }
    // Without this the loop would pass silently if no download had been written.
    EXPECT_TRUE(downloaded);
    // Width and height go out low byte first: 20 03 is 0x0320 = 800 and 2C 01 is 0x012C = 300. The
    // length 0D 00 counts the 13 bytes after it.
    EXPECT_TRUE(wrote(bytes({0x1F, 0x28, 0x4C, 0x0D, 0x00, 0x30, 0x5B, '0', '0', 0, 0, 0, 0, 0, 0x20, 0x03, 0x2C, 0x01})));
    // The six numbers 65,65,10,20,160,80 in order: the key's two characters 'A' 'A', then x, y,
    // width and height in two bytes each, with one zero byte between position and size.
    EXPECT_TRUE(wrote(bytes({0x1F, 0x28, 0x4C, 0x0D, 0x00, 0x30, 0x4B, 'A', 'A', 10, 0, 20, 0, 0, 160, 0, 80, 0})));
    EXPECT_TRUE(wrote(bytes({0x1F, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x7F, 0x40, 0x43, 0x4C, 0x52})));
}

TEST_F(Direct, FixedModeRefusesTheStandardCommands)
{
    ready({{u"OptionDefaultDeviceLayout", DWORD{3}}});
    // The refused commands carry arguments that could be valid otherwise, so the mode is what
    // refuses them. Raw output and the font order do not depend on it and still work.
    run({
        {"layout", 8, 20, u"", OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"grid", 9, 0, u"2,20", OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"colour", 12, 1, u"", OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"picture", 17, 1, u"0,0,1,1", OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"delete", 19, 0, u"", OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {"raw output", 0, 0, u"A", 0, 0},
        {"font order", 20, 0, u"", 0, 0},
    });
    // Both pointers may be null for this command; it then succeeds just as with an empty text.
    EXPECT_EQ(so->DirectIO(0, nullptr, nullptr), 0);
}

TEST_F(Direct, Windows)
{
    ready();
    struct Create {
        const char* what;
        // In order: viewport row, column, height and width, then window height and width. The
        // extended code counts them from 1.
        LONG a[6];
        LONG rc, ext;
    } creates[] = {
        {"row 10", {10, 0, 1, 1, 1, 1}, OPOS_E_ILLEGAL, badArgument(1)},
        {"column -1", {0, -1, 1, 1, 1, 1}, OPOS_E_ILLEGAL, badArgument(2)},
        {"height past the rows", {5, 0, 6, 1, 6, 1}, OPOS_E_ILLEGAL, badArgument(3)},
        {"width 0", {0, 0, 1, 0, 1, 1}, OPOS_E_ILLEGAL, badArgument(4)},
        {"window height 1025", {0, 0, 1, 1, 1025, 1}, OPOS_E_ILLEGAL, badArgument(5)},
        {"window lower than its viewport", {0, 0, 2, 1, 1, 1}, OPOS_E_ILLEGAL, badArgument(5)},
        {"larger both ways", {0, 0, 10, 33, 11, 34}, OPOS_E_ILLEGAL, badArgument(6)},
        {"window width 1025", {0, 0, 1, 1, 1, 1025}, OPOS_E_ILLEGAL, badArgument(6)},
        {"first", {0, 0, 10, 33, 10, 33}, 0, 0},
        {"a second full screen", {0, 0, 10, 33, 10, 33}, OPOS_E_ILLEGAL, badArgument(7)},
    };
    for (const Create& c : creates) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(so->CreateWindow(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5]), c.rc);
        EXPECT_EQ(ext(), c.ext);
    }
    // The refused second full screen did not change the current window.
    EXPECT_EQ(so->GetPropertyNumber(5003), 1);
    EXPECT_EQ(so->DisplayText("IN ONE", 0), 0);
    // Destroying the current window makes window 0 current, and window 0 itself cannot be
    // destroyed.
    ASSERT_EQ(so->DestroyWindow(), 0);
    EXPECT_EQ(so->GetPropertyNumber(5003), 0);
    EXPECT_EQ(so->DestroyWindow(), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), 0);
    // Four small windows fill the places; a fifth has none.
    for (LONG n = 0; n < 4; ++n) ASSERT_EQ(so->CreateWindow(n * 2, 0, 2, 10, 2, 10), 0) << n;
    // The four windows cover rows 0 to 7, so row 8 is free and the cell asked for is valid; what
    // is missing is a place, as DeviceWindows is 4.
    EXPECT_EQ(so->CreateWindow(8, 0, 1, 1, 1, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), 60001);
    EXPECT_EQ(so->RefreshWindow(5), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), badArgument(1));
    // Refreshing a window also makes it the current one; the last one created was current before.
    EXPECT_EQ(so->RefreshWindow(2), 0);
    EXPECT_EQ(so->GetPropertyNumber(5003), 2);
    // The number of units must not be negative; the direction, argument 1, is the same in both
    // calls.
    EXPECT_EQ(so->ScrollText(1, -1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), badArgument(2));
    EXPECT_EQ(so->ScrollText(1, 1), 0);
}

TEST_F(Direct, ReadBackDescriptorsAndBitmaps)
{
    // The number of descriptors is required once CapDescriptors is set; with 4 of them the valid
    // numbers are 0 to 3.
    ready({{u"CapDescriptors", DWORD{1}}, {u"DeviceDescriptors", DWORD{4}}});
    ASSERT_EQ(so->DisplayText("AB", 0), 0);
    // Columns count from 0, so column 1 holds the 'B' of "AB".
    so->SetPropertyNumber(5004, 1);   // CursorColumn
    LONG c = 0;
    EXPECT_EQ(so->ReadCharacterAtCursor(&c), 0);
    EXPECT_EQ(c, 'B');

    // The first refusal is for the number, one past the last descriptor, the second for the
    // attribute.
    EXPECT_EQ(so->SetDescriptor(4, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), badArgument(1));
    EXPECT_EQ(so->SetDescriptor(0, 3), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), badArgument(2));
    EXPECT_FALSE(wrote(bytes({0x1F, 0x23, 0x01, 0x01})));
    // The claim put every descriptor back, each counted from 1.
    EXPECT_TRUE(wrote(bytes({0x1F, 0x23, 0, 1, 0x1F, 0x23, 0, 2, 0x1F, 0x23, 0, 3, 0x1F, 0x23, 0, 4})));
    // SetDescriptor counts from 0 and the device from 1: descriptor 1 goes out as number 2, behind
    // the state byte 01.
    EXPECT_EQ(so->SetDescriptor(1, 2), 0);
    EXPECT_TRUE(wrote(bytes({0x1F, 0x23, 0x01, 0x02})));
    // A blinking one comes back lit with the next claim.
    ASSERT_EQ(so->OposRelease(), 0);
    // Cleared so that the states found below are those sent by the new claim.
    m_fake->clearWrites();
    ASSERT_EQ(so->Claim(1000), 0);
    ASSERT_EQ(enable(), 0);
    // Descriptor 2 of the device keeps its state over the release, while its neighbours are sent
    // as off.
    EXPECT_TRUE(wrote(bytes({0x1F, 0x23, 0, 1, 0x1F, 0x23, 1, 2, 0x1F, 0x23, 0, 3})));
    EXPECT_EQ(so->ClearDescriptors(), 0);
    // Number 0 belongs to no single descriptor, as the device counts them from 1; here one command
    // clears them together.
    EXPECT_TRUE(wrote(bytes({0x1F, 0x23, 0x00, 0x00})));

    // The display is claimed and enabled, so the refusal is for the missing capability and not for
    // its state; the file name does not matter.
    EXPECT_EQ(so->DisplayBitmap("a.bmp", 0, 0, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(so->SetBitmap(1, "a.bmp", 0, 0, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
}

TEST_F(Direct, WithoutReadBackOrDescriptors)
{
    // Only CapReadBack has to be changed, because displayValues already has CapDescriptors 0.
    ready({{u"CapReadBack", DWORD{0}}});
    LONG c = 0;
    EXPECT_EQ(so->ReadCharacterAtCursor(&c), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    // Both arguments would be valid on a display with descriptors, so the capability is what
    // refuses the call.
    EXPECT_EQ(so->SetDescriptor(0, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(so->ClearDescriptors(), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
}

}   // namespace
