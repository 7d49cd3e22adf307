// The MICR service object and its core on the legacy base's and the sharing library's doubles, with
// the test model: the model selection, the common wrapper's results and offline mapping, the open's
// results and its clean-up, the claim's answers, the enabling of a shared device with its bound,
// release, and the MICR preparation parts.
#include "micr/CMICRPreparationParts.h"
#include "micr/CSoMICRCtl.h"
#include "micr/tests/TestModel.h"
#include "outside/DeviceShareL/include/DevicePreparation.h"
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/base/Trace.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/testing/RegistryRootTest.h"
#include "posshared/COposRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace micr;
using namespace micr::testing;
using namespace plat::opos;

namespace {

using Codes = std::pair<LONG, LONG>;
const Codes kOk{0, 0};
const std::u16string kMicrKey = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\";
constexpr char kDevice[] = "QV-4111II";

// Each test starts with one registered device on COM1, the test model as its maker and a service
// object that is not yet open. Tests that change a registry value or the variant release this
// object and make a new one, which also gives them a fresh binding with fresh statistics counters.
class Micr : public plat::testing::RegistryRootTest {
public:
    void SetUp() override
    {
        RegistryRootTest::SetUp();
        iocore::fake::FakePrinter::resetAll();
        resetModelScript();
        writeDevice(kDevice);
        ASSERT_TRUE(OverrideModelClass("QV-4111II", &makeTestModel));
        so = new TestService();
    }
    void TearDown() override
    {
        if (so) so->Release();
        so = nullptr;
        // The designations of both variants are gone through, so a test may override any of them
        // without restoring it itself.
        for (MicrVariant v : {MicrVariant::ServiceL, MicrVariant::ServiceA})
            for (const Designation& d : Designations(v)) OverrideModelClass(d.designation, nullptr);
        RegistryRootTest::TearDown();
    }
    void writeDevice(const std::string& name, const char16_t* port = u"COM1")
    {
        const std::u16string key = kMicrKey + plat::toUtf16(name);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key.c_str(), u"", u"SoTALVO.MICR.1"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key.c_str(), u"DllName", u"MicrServiceL.dll"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key.c_str(), u"Port", port), ERROR_SUCCESS);
        // The type-ID answer belongs to the fake printer of this port, so it is lost when the
        // printers are reset. A test that calls resetAll has to call writeDevice or answerTypeId
        // afterwards, or the claim's query finds no answer.
        answerTypeId(port);
    }
    // The printer answers the claim's type-ID query.
    static void answerTypeId(const char16_t* port = u"COM1")
    {
        iocore::fake::FakePrinter::get(port)->script(std::string("\x1D\x49\x02", 3), std::string(1, '\x40'), true);
    }
    void setDword(const char16_t* name, DWORD value, const std::string& device = kDevice)
    {
        const std::u16string key = kMicrKey + plat::toUtf16(device);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key.c_str(), name, value), ERROR_SUCCESS);
    }
    LONG open(const std::string& name = kDevice) { return so->OpenService("MICR", name, nullptr); }
    LONG rc() { return so->GetPropertyNumber(PIDX_ResultCode); }
    LONG rce() { return so->GetPropertyNumber(PIDX_ResultCodeExtended); }
    Codes last() { return {rc(), rce()}; }
    Codes setNumber(LONG index, LONG value)
    {
        so->SetPropertyNumber(index, value);
        return last();
    }
    // Usable only after an open that the test model served. Before the open the core has no model
    // to dereference, and a designation that is not overridden, such as QV-G9222 below, gives a
    // model of another class for which the cast would be wrong.
    TestModel& model() { return *static_cast<TestModel*>(so->core().model()); }
    // The script lives in the binding of the current service object, so arrange it after so has
    // been replaced; what was set on the former object is gone with it.
    StatisticsScript& statistics() { return so->binding().statistics; }

    TestService* so = nullptr;
};

// ---- the model selection and the service object's own answers

TEST_F(Micr, TheDesignationTestedFirstWinsAndOtherCaseServesNothing)
{
    struct Row {
        MicrVariant variant;
        const char* device;
        LONG expected;
        const char* chosen;   // the designation whose maker made the model
    };
    // Static, so that the makers below can set it without capturing anything.
    static const char* chosen = nullptr;
    ASSERT_TRUE(OverrideModelClass("QV-Y3111", [] { chosen = "QV-Y3111"; return makeTestModel(); }));
    ASSERT_TRUE(OverrideModelClass("QV-Y8111III", [] { chosen = "QV-Y8111III"; return makeTestModel(); }));
    ASSERT_TRUE(OverrideModelClass("QV-4333", [] { chosen = "QV-4333"; return makeTestModel(); }));
    ASSERT_FALSE(OverrideModelClass("QV-Y4111II", &makeTestModel));   // the printer's name is no designation
    // A device name may contain two designations. Row 0 names QV-Y8111III first and still expects
    // QV-Y3111, so the order in which designations are tested decides, not their place in the
    // name. Row 2 differs from the fixture's device in case only.
    const Row rows[] = {
        /* 0 */ {MicrVariant::ServiceA, "QV-Y8111III_QV-Y3111", 0, "QV-Y3111"},
        /* 1 */ {MicrVariant::ServiceL, "QV-4333_QV-4111II", 0, nullptr},   // the test model of QV-4111II
        /* 2 */ {MicrVariant::ServiceL, "qv-4111ii", OPOS_E_NOSERVICE, nullptr},
        /* 3 */ {MicrVariant::ServiceL, "QV-Y4111II", OPOS_E_NOSERVICE, nullptr},
        /* 4 */ {MicrVariant::ServiceL, "QV-G9222", 0, nullptr},   // the inkjet model class itself
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        writeDevice(row.device);
        // Cleared for each row because EXPECT_STREQ takes two null pointers as equal: rows 1 and 4
        // expect that none of the recording makers ran, and the name left by row 0 would fail
        // them.
        chosen = nullptr;
        so->Release();
        so = new TestService(row.variant);
        EXPECT_EQ(so->Close(), OPOS_E_CLOSED);   // a result the open must leave when it serves nothing
        EXPECT_EQ(open(row.device), row.expected);
        if (row.expected == OPOS_E_NOSERVICE) {
            EXPECT_EQ(last(), Codes(OPOS_E_CLOSED, 0));
            EXPECT_EQ(so->GetOpenResult(), 0);
            EXPECT_EQ(so->core().model(), nullptr);
        } else {
            EXPECT_EQ(last(), kOk);
            EXPECT_STREQ(chosen, row.chosen);
            EXPECT_EQ(so->GetPropertyNumber(PIDX_ServiceObjectVersion), row.variant == MicrVariant::ServiceA ? 1014001 : 1011001);
            EXPECT_EQ(so->GetPropertyNumber(PIDX_State), 2);
            EXPECT_EQ(so->Close(), 0);
        }
    }
}

// One service object goes through all the cases, which also shows that a failed open does not
// stand in the way of the next. The return value is 106 each time, so only the open result tells a
// second open (301) from the other failures (306).
TEST_F(Micr, TheOpenServiceFailures)
{
    // Without a "DllName": 106 with OpenResult 306.
    {
        posshared::COposRegistry reg("\\ServiceOPOS", "MICR\\QV-4111II", 1);
        ASSERT_EQ(reg.DeleteValue("DllName"), 0);
    }
    EXPECT_EQ(open(), OPOS_E_ILLEGAL);
    EXPECT_EQ(last(), Codes(OPOS_E_ILLEGAL, 0));
    EXPECT_EQ(so->GetOpenResult(), 306);
    writeDevice(kDevice);

    // The model's Open fails (its classes cannot be made): the model is deleted, 106 with 306.
    modelScript().initClass = OPOS_E_FAILURE;
    EXPECT_EQ(open(), OPOS_E_ILLEGAL);
    EXPECT_EQ(last(), Codes(OPOS_E_ILLEGAL, 0));
    EXPECT_EQ(so->GetOpenResult(), 306);
    EXPECT_EQ(so->core().model(), nullptr);
    EXPECT_EQ(modelScript().alive, 0);

    // Twice: the second is 106, OpenResult 301, the first model kept.
    modelScript().initClass = 0;
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(open(), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->GetOpenResult(), 301);
    // The count of living models shows that the refused open left no second one behind.
    EXPECT_EQ(modelScript().alive, 1);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), 2);
}

// A number read before the open comes back as 0, State included. ResultCode differs because it
// holds the answer of the refused Claim.
TEST_F(Micr, PropertiesBeforeTheOpen)
{
    EXPECT_EQ(so->Claim(0), OPOS_E_CLOSED);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_ResultCode), OPOS_E_CLOSED);
    EXPECT_EQ(so->GetPropertyNumber(501), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), 0);
}

TEST_F(Micr, TheOfflineMapFollowsTheThirdConvertibleValue)
{
    struct Row {
        DWORD convertibleC;
        Codes model;
        Codes checkHealth, claim;
    };
    // Only CheckHealth is mapped; the claim hands on the model's codes in every row. With the
    // value 0, offline with 203 or 100010 becomes a failure that keeps its extended code, while
    // extended code 1 (row 2) stays offline. With the value 1, 203 stays offline too.
    const Row rows[] = {
        /* 0 */ {0, {OPOS_E_OFFLINE, 203}, {OPOS_E_FAILURE, 203}, {OPOS_E_OFFLINE, 203}},
        /* 1 */ {1, {OPOS_E_OFFLINE, 203}, {OPOS_E_OFFLINE, 203}, {OPOS_E_OFFLINE, 203}},
        /* 2 */ {0, {OPOS_E_OFFLINE, 1}, {OPOS_E_OFFLINE, 1}, {OPOS_E_OFFLINE, 1}},
        /* 3 */ {0, {OPOS_E_OFFLINE, 100010}, {OPOS_E_FAILURE, 100010}, {OPOS_E_OFFLINE, 100010}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        // Written before the new service object is made and opened, so that the row's open finds
        // the value.
        setDword(u"ConvertibleModeC", row.convertibleC);
        so->Release();
        so = new TestService();
        ASSERT_EQ(open(), 0);
        modelScript().checkHealth = row.model;
        modelScript().claim = row.model;
        EXPECT_EQ(so->CheckHealth(1), row.checkHealth.first);
        EXPECT_EQ(last(), row.checkHealth);
        EXPECT_EQ(so->Claim(0), row.claim.first);
        EXPECT_EQ(last(), row.claim);
        modelScript().claim.reset();
    }
}

TEST_F(Micr, StatisticsMethodsNeedTheirCapabilitiesBeforeTheModel)
{
    ASSERT_EQ(open(), 0);
    // The missing claim is reported ahead of everything else, so the capability checks further
    // down need the device claimed first.
    EXPECT_EQ(so->UpdateStatistics("GoodReadCount"), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(last(), Codes(OPOS_E_NOTCLAIMED, 0));
    ASSERT_EQ(so->Claim(1000), 0);
    EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    // Takes away the update capability alone, and 502 still reads 1. The call count of 0 shows
    // that the refusal comes before the model is asked; once 503 is back at 1, the same call
    // reaches it.
    model().SetNumberAll(503, 0);
    EXPECT_EQ(so->GetPropertyNumber(502), 1);
    EXPECT_EQ(so->UpdateStatistics("GoodReadCount"), OPOS_E_ILLEGAL);
    EXPECT_EQ(last(), Codes(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY));
    EXPECT_EQ(modelScript().updateStatisticsCalls, 0);
    EXPECT_EQ(so->CompareFirmwareVersion("fw.bin", nullptr), OPOS_E_ILLEGAL);
    EXPECT_EQ(last(), Codes(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY));
    model().SetNumberAll(503, 1);
    EXPECT_EQ(so->UpdateStatistics("GoodReadCount"), 0);
    EXPECT_EQ(modelScript().updateStatisticsCalls, 1);
}

TEST_F(Micr, SetNumberAllSwitchesOnlyTheStatisticsCapabilities)
{
    ASSERT_EQ(open(), 0);
    struct Row {
        LONG index;
        LONG reporting, update;
    };
    // The rows build on one another because they share one model. Row 0 clears 502 and leaves 503
    // at 1, row 1 clears 503 as well, and the last two answer 0 without changing either, so the
    // order of the rows matters.
    const Row rows[] = {
        /* 0 */ {502, 0, 1},
        /* 1 */ {503, 0, 0},
        /* 2 */ {504, 0, 0},
        /* 3 */ {PIDX_Claimed, 0, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(model().SetNumberAll(row.index, 0), 0);
        EXPECT_EQ(model().capability(502), row.reporting) << row.index;
        EXPECT_EQ(model().capability(503), row.update) << row.index;
    }
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
}

void collectTrace(std::string_view line, void* context)
{
    // The view is copied into a string of its own, since the lines are read only after the service
    // has closed. The context is the vector given to setTraceSink.
    static_cast<std::vector<std::string>*>(context)->emplace_back(line);
}

TEST(MicrPropertyNames, TheTraceNamesOfTheMicrClass)
{
    const std::pair<LONG, const char*> rows[] = {
        {PIDX_DataCount, "DataCount"},   {6001, "CheckType"},  {6002, "CountryCode"},
        {6501, "CapValidationDevice"},   {1006004, "EPC"},     {1006007, "TransitNumber"},
        {1000004, "SeviceObjectDescription"},                  {5001, ""},
    };
    // An index without a name, here 5001, has to give an empty string and not a null pointer,
    // which EXPECT_STREQ would tell apart.
    for (const auto& [index, name] : rows) EXPECT_STREQ(CSoMICRCtl::GetPropertyName(index), name) << index;
}

// With the device's Trace value: the open, each call with its arguments and result, property
// reads and writes by their names.
TEST_F(Micr, TraceLinesNameTheCallsAndTheirResults)
{
    setDword(u"Trace", 1);
    std::vector<std::string> lines;
    plat::setTraceEnabled(true);
    plat::setTraceSink(collectTrace, &lines);
    ASSERT_EQ(open(), 0);
    // A timeout of -2 is refused, which supplies the line with result 106 and extended code 300001
    // that is looked for below.
    so->Claim(-2);
    so->GetPropertyNumber(6001);
    so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
    // The returned string belongs to the caller; adopt takes it over, so it is freed with the
    // variable.
    plat::com::Bstr description = plat::com::Bstr::adopt(so->GetPropertyString(1000004));
    so->Close();
    // The sink holds a pointer to the local vector, so it is taken off as soon as the last traced
    // call is done and before the lines are joined.
    plat::setTraceSink(nullptr, nullptr);
    plat::setTraceEnabled(false);
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    // Each part is searched for in the joined text, so the test fixes the wording of the calls and
    // results but not their order.
    for (const char* part : {"OpenService(\"MICR\", \"QV-4111II\"", "Claim(-2)", "result 106 extended 300001",
                             "get CheckType = 0", "set DeviceEnabled = 1", "get SeviceObjectDescription = \"TALVO MICR",
                             "Close()"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}

// ---- the core's open

TEST_F(Micr, EachOpenFailureLeavesNothingBehind)
{
    struct Row {
        const char* what;
        std::function<void(Micr&)> arrange;
        LONG result, openResult, extended;
    };
    // The open result tells the failures apart where the return value does not. Rows 2 and 3 both
    // report the printer as off in the extended code, although row 3's port refused with out of
    // range; only 401 against 306 separates them.
    const Row rows[] = {
        /* 0 */ {"no device key", [](Micr&) { plat::regDeleteTree(HKEY_LOCAL_MACHINE, (kMicrKey + u"QV-4111II").c_str()); },
                 OPOS_E_NOEXIST, 306, 0},
        /* 1 */ {"no model classes", [](Micr&) { modelScript().initClass = OPOS_E_ILLEGAL; }, OPOS_E_ILLEGAL, 304, 0},
        /* 2 */ {"no such device", [](Micr& t) { t.so->binding().portRefusal = OPOS_EX_PRINTER_OFF; }, OPOS_E_ILLEGAL,
                 401, OPOS_EX_PRINTER_OFF},
        /* 3 */ {"a port no base knows", [](Micr& t) { t.so->binding().portRefusal = OPOS_EX_OUT_OF_RANGE; },
                 OPOS_E_ILLEGAL, 306, OPOS_EX_PRINTER_OFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        resetModelScript();
        writeDevice(kDevice);
        // All rows use the same service object, and the refusal sits in its binding and not in the
        // model script, so it has to be taken back separately. The device key is written again for
        // the same reason, since row 0 deletes it.
        so->binding().portRefusal.reset();
        row.arrange(*this);
        TestModel m;
        m.Init(&so->core(), "");
        // The model holds its ten handles from Init on. The later count of 0 is taken while m
        // still exists, so it is the failed Open that has to close them and not the destructor.
        EXPECT_EQ(m.OpenHandles(), 10);
        LONG ext = -1;
        EXPECT_EQ(m.Open("MICR", kDevice, nullptr, ext), row.result);
        EXPECT_EQ(ext, row.extended);
        EXPECT_EQ(so->GetOpenResult(), row.openResult);
        EXPECT_EQ(m.OpenHandles(), 0);
        EXPECT_FALSE(m.HoldsObjects());
        EXPECT_EQ(so->core().IsOpened(), 0);
    }
}

TEST_F(Micr, AnOpenOnAnOpenCoreKeepsItsObjects)
{
    ASSERT_EQ(open(), 0);
    // Open is called on the model itself, past the service object, so this is the core's own
    // refusal. Comparing the pointer shows that the printer state was kept and not made anew.
    base::IPrinterState* state = model().printerState();
    LONG ext = 0;
    EXPECT_EQ(model().Open("MICR", kDevice, nullptr, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10011);
    EXPECT_EQ(so->GetOpenResult(), 301);
    EXPECT_EQ(model().printerState(), state);
    EXPECT_TRUE(model().HoldsObjects());
}

TEST_F(Micr, StatisticsThatCannotStartLeaveTheOpenWithoutThem)
{
    // The preparation object depends on the statistics: if they cannot start, the open still
    // succeeds, but both are missing and capabilities 502 and 503 read 0. On a shared device this
    // shows up later, when the enabling is refused.
    statistics().initInstance = OPOS_E_FAILURE;
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(model().statistics(), nullptr);
    EXPECT_EQ(model().preparation(), nullptr);
    EXPECT_EQ(so->GetPropertyNumber(502), 0);
    EXPECT_EQ(so->GetPropertyNumber(503), 0);
    // Without the statistics the open made its preparation object.
    so->Release();
    so = new TestService();
    statistics().make = true;
    ASSERT_EQ(open(), 0);
    EXPECT_NE(model().preparation(), nullptr);
    EXPECT_EQ(so->GetPropertyNumber(502), 1);
}

// ---- claim and release

TEST_F(Micr, TheClaimsAnswers)
{
    struct Row {
        const char* what;
        std::function<void(Micr&)> arrange;
        LONG timeout;
        Codes answer;
        int communicationErrors;
    };
    // A communication error is counted when the printer cannot be reached or its set-up fails, not
    // for a bad timeout or a shared printer known to be off. In row 4 the status query's 100005
    // replaces the set-up's failure 7, and the result turns from a failure into 106.
    const Row rows[] = {
        /* 0 */ {"timeout -2", [](Micr&) {}, -2, {OPOS_E_ILLEGAL, 300001}, 0},
        /* 1 */ {"shared printer off", [](Micr& t) { t.so->binding().powerBeforeClaim = 2; }, 0,
                 {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF}, 0},
        /* 2 */ {"printer not reachable", [](Micr&) { iocore::fake::FakePrinter::get(u"COM1")->setReachable(false); }, 0,
                 {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF}, 1},
        /* 3 */ {"device set-up fails", [](Micr&) { modelScript().recover = {OPOS_E_FAILURE, 7}; }, 0,
                 {OPOS_E_FAILURE, 7}, 1},
        /* 4 */ {"set-up fails, the printer's status says why",
                 [](Micr&) {
                     modelScript().recover = {OPOS_E_FAILURE, 7};
                     modelScript().realtimeExtended = 100005;
                 },
                 0, {OPOS_E_ILLEGAL, 100005}, 1},
        /* 5 */ {"stand-alone", [](Micr&) {}, -1, kOk, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        resetModelScript();
        iocore::fake::FakePrinter::resetAll();
        answerTypeId();
        // The row is recognised by its text, so changing that label would also change the
        // ClaimSetup value it runs with.
        const bool shared = std::string(row.what) == "shared printer off";
        setDword(u"ClaimSetup", shared ? 0 : 1);
        // The new object comes before arrange because some rows write to its binding; arranged
        // earlier, the setting would be lost with the old object.
        so->Release();
        so = new TestService();
        row.arrange(*this);
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(so->Claim(row.timeout), row.answer.first);
        EXPECT_EQ(last(), row.answer);
        EXPECT_EQ(statistics().communicationErrors, row.communicationErrors);
        EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), row.answer.first == 0 ? 1 : 0);
        // A refused claim left the port free: another object claims it.
        if (row.answer.first != 0) {
            // The row's fault is removed first, so that only a port still held by the refused
            // object could make the other claim fail. The first object stays open meanwhile.
            resetModelScript();
            iocore::fake::FakePrinter::get(u"COM1")->setReachable(true);
            auto* other = new TestService();
            EXPECT_EQ(other->OpenService("MICR", kDevice, nullptr), 0);
            EXPECT_EQ(other->Claim(0), 0);
            other->Release();
        }
    }
}

TEST_F(Micr, AClaimHeldElsewhereAndAClaimAlreadyMade)
{
    ASSERT_EQ(open(), 0);
    auto* holder = new TestService();
    ASSERT_EQ(holder->OpenService("MICR", kDevice, nullptr), 0);
    ASSERT_EQ(holder->Claim(0), 0);
    // Held by another object of the device: the port's 106 is 10016, and counts.
    EXPECT_EQ(so->Claim(0), OPOS_E_ILLEGAL);
    EXPECT_EQ(last(), Codes(OPOS_E_ILLEGAL, OPOS_EX_PORT_CLAIM_REFUSED));
    EXPECT_EQ(statistics().communicationErrors, 1);
    // A time-out is not counted.
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
    // The 500 ms pass on the manual clock, so the test does not really wait for them.
    clock.run([&] { EXPECT_EQ(so->Claim(500), OPOS_E_TIMEOUT); });
    EXPECT_EQ(statistics().communicationErrors, 1);
    // -1 waits until the holder lets go (on a thread of its own: its release pauses on the clock).
    std::thread releaser;
    plat::ManualClock::RunOptions run;
    // Called when the waiting claim has left nothing to do but move the clock. The first call
    // starts the release and returns true; after that the thread is joinable, so the callback
    // returns false and time goes on for the pause in the release.
    run.onIdle = [&] {
        if (releaser.joinable()) return false;
        releaser = plat::spawnThread([&] { holder->Release(); });
        return true;
    };
    clock.run([&] { EXPECT_EQ(so->Claim(-1), 0); }, run);
    // The thread is started only from the idle callback, so its existence shows that the claim did
    // wait for the holder.
    ASSERT_TRUE(releaser.joinable());
    releaser.join();
    // Claimed twice: 0, the port untouched (the count of claims the printer saw stays).
    EXPECT_EQ(so->Claim(0), 0);
    EXPECT_EQ(statistics().communicationErrors, 1);
    // The first release pauses and therefore runs on the clock; the second is refused, as nothing
    // is claimed any more, and is called outside it.
    clock.run([&] { EXPECT_EQ(so->OposRelease(), 0); });
    EXPECT_EQ(so->OposRelease(), OPOS_E_ILLEGAL);
    EXPECT_EQ(last(), Codes(OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED));
}

// The A service's values of the core: the power-reporting capability, the interface and the power
// state, with and without the USB-serial compatible mode, and the claim on a shared printer that is
// off.
TEST_F(Micr, TheAServicesPowerAndInterfaceValues)
{
    struct Row {
        const char16_t* port;
        LONG portKind;
        bool usbSerial;
        LONG capPowerReporting, deviceIF;
        Codes claimWithPowerOff;
    };
    // The compatible mode makes a USB device report as the serial one does: row 1 has the
    // capability 1 and interface 0 of row 2, not the 2 and 2 of row 0. Its claim also goes through
    // with the power off, because the state then reads 3 and not plainly off.
    const Row rows[] = {
        /* 0 */ {u"USB001", 2, false, 2, 2, {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF}},
        /* 1 */ {u"USB001", 2, true, 1, 0, kOk},   // the power reads 3: off or offline
        /* 2 */ {u"COM1", 1, false, 1, 0, {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF}},
    };
    ASSERT_TRUE(OverrideModelClass("QV-Y3111", &makeTestModel));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        iocore::fake::FakePrinter::resetAll();
        // Comes after resetAll, because it also scripts the type-ID answer on the row's port.
        writeDevice("QV-Y3111", row.port);
        setDword(u"ClaimSetup", 0, "QV-Y3111");
        iocore::fake::FakePrinter::get(row.port)->setPortKind(row.portKind);
        so->Release();
        so = new TestService(MicrVariant::ServiceA);
        so->binding().powerAfterClaim = 2;
        ASSERT_EQ(open("QV-Y3111"), 0);
        // The model exists only once the device is open, and the mode has to be on before the
        // claim looks at the power.
        if (row.usbSerial) model().EnableUSBSerialCompatibleMode();
        EXPECT_EQ(model().IsUSBSerialCompatibleMode(), row.usbSerial ? 1 : 0);
        EXPECT_EQ(model().GetCapPowerReporting(), row.capPowerReporting);
        EXPECT_EQ(model().GetDeviceIF(), row.deviceIF);
        EXPECT_EQ(so->Claim(0), row.claimWithPowerOff.first);
        EXPECT_EQ(last(), row.claimWithPowerOff);
        EXPECT_EQ(statistics().communicationErrors, row.claimWithPowerOff.first == 0 ? 0 : 1);
        if (row.claimWithPowerOff.first == 0) {
            EXPECT_EQ(model().CheckPowerState(), 3);
        }
    }
}

// A base whose USB-serial compatible setting is on.
template <typename Base> class UsbSerialFace : public legacy::ServiceBaseFace<Base> {
public:
    using legacy::ServiceBaseFace<Base>::ServiceBaseFace;
    // Replaces this one answer of the base; everything else is inherited, so the service otherwise
    // behaves as the face it derives from.
    LONG UsbSerialCompatible() override { return 1; }
};
using UsbSerialService = legacy::ServiceObject<CSoBase, UsbSerialFace, TestBinding>;

TEST_F(Micr, TheBasesUsbSerialSettingReachesOnlyTheAModel)
{
    ASSERT_TRUE(OverrideModelClass("QV-Y3111", &makeTestModel));
    // Both devices sit on a USB port behind a base that answers 1, so the port and the setting are
    // ruled out as the cause of the difference. The mode is read straight after the open, without
    // a claim.
    for (const auto& [variant, device, expected] :
         {std::tuple{MicrVariant::ServiceA, "QV-Y3111", 1}, std::tuple{MicrVariant::ServiceL, "QV-4111II", 0}}) {
        writeDevice(device, u"USB001");
        auto* usb = new UsbSerialService(variant);
        ASSERT_EQ(usb->OpenService("MICR", device, nullptr), 0) << device;
        EXPECT_EQ(usb->core().model()->IsUSBSerialCompatibleMode(), expected) << device;
        usb->Release();
    }
}

TEST_F(Micr, MicrDataNeverReachesTheTraceInClear)
{
    ASSERT_EQ(open(), 0);
    LONG ext = -1;
    // A check data property is shown by its length only: eight characters give "[8 bytes]" and an
    // empty value "[0 bytes]". A descriptive property such as 1000002 passes unchanged.
    EXPECT_EQ(model().GetScramblePropertyString(1006001, u"12345678", ext), u"[8 bytes]");
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(model().GetScramblePropertyString(1006007, u"", ext), u"[0 bytes]");
    EXPECT_EQ(model().GetScramblePropertyString(1000002, u"MICR", ext), u"MICR");
    EXPECT_EQ(so->Close(), 0);
    // A model that was never opened, on a core already closed, gives a fixed error text and does
    // not echo the value.
    TestModel closed;
    closed.Init(&so->core(), "");
    EXPECT_EQ(closed.GetScramblePropertyString(1006001, u"1", ext), u"[Error]");
}

// ---- the shared device's enabling

class SharedMicr : public Micr {
public:
    void SetUp() override
    {
        Micr::SetUp();
        // With ClaimSetup 0 the claim leaves the device's preparation to the first enabling, which
        // the tests below rely on. The service object is made again after the value is written.
        setDword(u"ClaimSetup", 0);
        so->Release();
        so = new TestService();
    }
    // The close of a claimed device pauses on the clock.
    void TearDown() override
    {
        // Micr::TearDown releases the object outside the clock, so a claimed device has to be
        // closed here beforehand.
        if (so) drive([&] { so->Close(); });
        Micr::TearDown();
    }
    // Runs fn on the test clock; the clock time it took.
    std::uint64_t drive(const std::function<void()>& fn) { return plat::testing::clockTimeOf(clock, fn); }
    void data(const std::string& bytes)
    {
        // Hands the bytes to the core on the calling thread without going through the fake
        // printer, so they have been taken in when the call returns.
        model().DataEvent(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()));
    }

    // The order of these members matters: the other two are made from the clock, and since members
    // are destroyed in reverse they are gone before it.
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
};

TEST_F(SharedMicr, TheFirstEnablingAfterEachClaimPreparesTheDevice)
{
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    // The claim alone prepares nothing. Switching on, off and on again then gives one preparation,
    // because the mark lasts for the whole claim; the release clears it, so the next claim's
    // enabling brings the count to 2.
    EXPECT_EQ(modelScript().initializeSpecificCalls, 0);
    drive([&] {
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 0), kOk);
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    });
    EXPECT_EQ(modelScript().initializeSpecificCalls, 1);
    EXPECT_EQ(model().prepared(), 1);
    EXPECT_EQ(model().printerState()->IsInitialized(), 1);
    EXPECT_EQ(statistics().initStatisticsCalls, 1);
    EXPECT_EQ(model().preparationParts()->IsStatisticsReady(), 1);
    drive([&] {
        EXPECT_EQ(so->OposRelease(), 0);
        EXPECT_EQ(model().prepared(), 0);
        EXPECT_EQ(so->Claim(1000), 0);
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    });
    EXPECT_EQ(modelScript().initializeSpecificCalls, 2);
    EXPECT_EQ(statistics().communicationErrors, 0);
}

TEST_F(SharedMicr, APreparationThatDoesNotEndFailsAfterSixtySecondsAndStartsAgain)
{
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    // The length of 3 includes the closing zero byte, which is part of the block.
    data(std::string(";0\0", 3));   // the printer reports its power off: the sharing holds back
    const std::uint64_t took = drive([&] {
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), Codes(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY));
    });
    // Measured on the test clock: the lower bound shows that the whole wait was used, the upper
    // one that the call gave up within a second of it. The checks that follow make sure no
    // half-done preparation stays behind.
    EXPECT_GE(took, CProcCommon::kPreparationWaitMs);
    EXPECT_LT(took, CProcCommon::kPreparationWaitMs + 1000);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 0);
    EXPECT_EQ(model().prepared(), 0);
    EXPECT_EQ(modelScript().initializeSpecificCalls, 0);

    data(std::string(";1\0", 3));
    // No new claim is needed after the failure: with the power reported on again, the next
    // enabling starts the preparation anew and finishes it.
    drive([&] { EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk); });
    EXPECT_EQ(modelScript().initializeSpecificCalls, 1);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 1);
}

TEST_F(SharedMicr, WithoutAPreparationObjectTheEnablingIsRefused)
{
    // Has to be set before the open, which is where the statistics start. Open and claim still
    // succeed, and only the enabling is refused.
    statistics().initInstance = OPOS_E_FAILURE;
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), Codes(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY));
    });
}

// ---- the MICR preparation parts

class FakeService : public IMICRPreparation {
public:
    LONG InitializeSpecific(LONG& ext) override
    {
        ext = 0;
        return answer;
    }
    LONG SetNumberAll(LONG index, LONG value) override
    {
        switched.emplace_back(index, value);
        return 0;
    }
    LONG answer = 0;
    std::vector<std::pair<LONG, LONG>> switched;
};

TEST(MicrPreparationParts, PrepareStartsTheStatisticsAfterTheDevice)
{
    using Parts = CMICRPreparationParts<CDevicePreparationParts>;
    struct Row {
        LONG device, statistics;
        LONG prepared, ready;
        int statisticsStarts;
        std::vector<std::pair<LONG, LONG>> switched;
    };
    // The device step decides whether the parts count as prepared. If it fails, the statistics are
    // not started at all (row 0). If only the statistics fail, the result is still 1, but they are
    // not ready and 502 and 503 are switched off through the service (row 1).
    const Row rows[] = {
        /* 0 */ {OPOS_E_FAILURE, 0, 0, 0, 0, {}},
        /* 1 */ {0, OPOS_E_FAILURE, 1, 0, 1, {{502, 0}, {503, 0}}},
        /* 2 */ {0, 0, 1, 1, 1, {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        StatisticsScript script;
        script.initStatistics = row.statistics;
        RecordingStatistics statistics(script);
        FakeService service;
        service.answer = row.device;
        Parts parts;
        EXPECT_EQ(parts.Category(), 1);
        parts.SetLinks(&statistics, &service);
        LONG ext = 0;
        EXPECT_EQ(parts.Initialize(&ext), row.prepared);
        EXPECT_EQ(parts.IsStatisticsReady(), row.ready);
        EXPECT_EQ(script.initStatisticsCalls, row.statisticsStarts);
        EXPECT_EQ(service.switched, row.switched);
        parts.Release(&ext);
        // The release ends the statistics once in every row, even in row 0, where they were never
        // started.
        EXPECT_EQ(script.exitStatisticsCalls, 1);
    }
}

// ---- the legacy printer state in its one-argument form

TEST(MicrPrinterState, TheSlipItemsComeFromTheFourthStatusByte)
{
    // Fourth byte: A bit 2 clear, B bit 3 clear, W bit 5 clear, V bit 6 clear.
    struct Row {
        BYTE fourth;
        LONG items[12];   // 11 to 22
    };
    // A clear bit means that the sensor sees paper. Row 2 has 0x68, bits 3, 5 and 6 set, so only A
    // sees it; item 21 reads 1 there and in the other rows with A, and 0 in the rest.
    const Row rows[] = {
        //            11 12 13 14 15 16 17 18 19 20 21 22
        /* 0 A B W V */ {0x00, {0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1}},
        /* 1 A B     */ {0x60, {0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}},
        /* 2 A       */ {0x68, {1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0}},
        /* 3 W       */ {0x4C, {1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1}},
        /* 4 none    */ {0x6C, {1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
        /* 5 V       */ {0x2C, {1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0}},
    };
    legacy::LegacyBinding binding;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        auto state = binding.MakeState(0);
        // Before InitInstance the answer is -1, which stays distinct from the 0 and 1 of a known
        // item.
        EXPECT_EQ(state->IsState(11, 1), -1);
        state->InitInstance();
        state->SetState(1, std::string("\x10\x00\x00", 3) + static_cast<char>(rows[i].fourth));
        for (LONG item = 11; item <= 22; ++item)
            EXPECT_EQ(state->IsState(item, 1), rows[i].items[item - 11]) << "item " << item;
        EXPECT_EQ(state->IsState(11, 3), -1);   // no such station
    }
}

TEST(MicrPrinterState, BeforeTheFirstStatusCheckErrorFollowsCapAsbBitZero)
{
    legacy::LegacyBinding binding;
    struct Row {
        LONG capAsb;
        Codes answer;
    };
    // Row 2 shows that bit 0 decides and not any non-zero value: 2 has that bit clear and gives no
    // error, while 1 has it set and gives the missing reply.
    const Row rows[] = {
        /* 0 */ {0, {0, 0}},
        /* 1 */ {1, {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY}},
        /* 2 */ {2, {0, 0}},
    };
    for (const Row& row : rows) {
        auto state = binding.MakeState(row.capAsb);
        LONG ext = -1;
        EXPECT_EQ(state->CheckError(&ext), OPOS_E_ILLEGAL);   // not initialised
        state->InitInstance();
        const LONG rc = state->CheckError(&ext);
        EXPECT_EQ(Codes(rc, ext), row.answer) << row.capAsb;
        // Once a status without an error has arrived, the answer is 0 for all three values; the
        // bit matters only until then.
        state->SetState(1, std::string("\x10\x00\x00\x00", 4));
        EXPECT_EQ(state->CheckError(&ext), 0);
    }
}

}   // namespace
