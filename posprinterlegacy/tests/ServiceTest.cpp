// The legacy service object over a recording control on the service base's double: the dispatch
// table and the wrapper's state flags, the family cascade, OpenService's results and open results,
// the claim sequence and its failure counting, release, the closed object's property paths, the
// status hook and the trace text of print data.
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/com/DispatchCall.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posprinterlegacy/service/CReDovCtl.h"
#include "posshared/share/CShareInfoFactory.h"
#include "platform/base/Clock.h"
#include "platform/testing/ComTesting.h"
#include "printerkit/parts/CPtrAsyncProcessID.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace pid = printerkit::pid;

using namespace posprinterlegacy;
using namespace plat::opos;
using plat::com::CallArg;
using plat::com::Variant;

namespace {

using plat::testing::argsFor;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";

// What the recording control did, and what its operations answer (result, extended).
struct Script {
    std::vector<std::string> log;
    std::map<std::string, std::pair<LONG, LONG>> answers;
    std::string creator;
    LONG modelIndex = -1;
    LONG verifyModel = -1;
    void reset() { *this = Script{}; }
    LONG answer(const std::string& op, LONG* ext)
    {
        log.push_back(op);
        auto it = answers.find(op);
        if (it == answers.end()) return 0;
        if (ext && it->second.second) *ext = it->second.second;
        return it->second.first;
    }
};
Script g_script;

class Recorder : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~Recorder() override { g_script.log.push_back("deleted"); }
    LONG InitClass(const std::u16string& key, LONG* ext) override
    {
        EXPECT_EQ(key, u"POSPrinter\\L1");
        return g_script.answer("InitClass", ext);
    }
    LONG Open(const std::string&, const std::string&, IDispatch*) override
    {
        return g_script.answer("Open", nullptr);
    }
    LONG CheckState(LONG flags) override
    {
        g_script.log.push_back("CheckState " + std::to_string(flags));
        auto it = g_script.answers.find("CheckState");
        return it == g_script.answers.end() ? 0 : it->second.first;
    }
    LONG Claim(LONG, LONG* ext) override { return g_script.answer("Claim", ext); }
    LONG Release(LONG* ext) override { return g_script.answer("Release", ext); }
    void BeginJournalSetup() override { g_script.log.push_back("BeginJournalSetup"); }
    void EndJournalSetup() override { g_script.log.push_back("EndJournalSetup"); }
    void BeginJournalClaim() override { g_script.log.push_back("BeginJournalClaim"); }
    void EndJournalClaim() override { g_script.log.push_back("EndJournalClaim"); }
    LONG InitializeDevice(LONG* ext) override { return g_script.answer("InitializeDevice", ext); }
    LONG GetRealtimeStatus(LONG* code) override
    {
        *code = 0;
        return g_script.answer("GetRealtimeStatus", code);
    }
    LONG ApplyPrinterSettings(LONG* ext) override { return g_script.answer("ApplyPrinterSettings", ext); }
    LONG VerifyDevice(LONG* model, LONG* ext) override
    {
        *model = -1;
        return g_script.answer("VerifyDevice", ext);
    }
    LONG SetupDevice(LONG* ext) override { return g_script.answer("SetupDevice", ext); }
    LONG PrepareSharedDevice() override
    {
        g_script.log.push_back("PrepareSharedDevice");
        return 1;
    }
    LONG CountStatistic(LONG counter, LONG amount) override
    {
        g_script.log.push_back("Count " + std::to_string(counter) + " " + std::to_string(amount));
        return 0;
    }
};

template <int N> CPtrCommonCtl* makeRecorder(CSoBase* so, CCommonProperty* p, COposEvent* e,
                                             const std::string& name, LONG model)
{
    static const char* const kNames[] = {"CreateInkjetFamilyCtl", "CreateHybridFamilyCtl", "CreateC943Ctl",
                                         "CreateSlip814Ctl",      "CreateN124FamilyCtl",   "CreateN859Ctl",
                                         "CreateN219Ctl",         "CreateN184Ctl"};
    g_script.creator = kNames[N];
    g_script.modelIndex = model;
    return new Recorder(so, p, e, name, model);
}
const FamilyCreator kMakers[] = {&makeRecorder<0>, &makeRecorder<1>, &makeRecorder<2>, &makeRecorder<3>,
                                 &makeRecorder<4>, &makeRecorder<5>, &makeRecorder<6>, &makeRecorder<7>};
const char* const kCreators[] = {"CreateInkjetFamilyCtl", "CreateHybridFamilyCtl", "CreateC943Ctl",
                                 "CreateSlip814Ctl",      "CreateN124FamilyCtl",   "CreateN859Ctl",
                                 "CreateN219Ctl",         "CreateN184Ctl"};

// A recording control that keeps its claim marks in the journal share as the common control does.
class SharingRecorder final : public Recorder {
public:
    using Recorder::Recorder;
    LONG InitClass(const std::u16string& key, LONG* ext) override
    {
        const LONG rc = Recorder::InitClass(key, ext);
        return rc != OPOS_SUCCESS ? rc : InitShareInfo("L1");
    }
    void BeginJournalSetup() override
    {
        Recorder::BeginJournalSetup();
        CPtrCommonCtl::BeginJournalSetup();
    }
    void EndJournalSetup() override
    {
        Recorder::EndJournalSetup();
        CPtrCommonCtl::EndJournalSetup();
    }
    void BeginJournalClaim() override
    {
        Recorder::BeginJournalClaim();
        CPtrCommonCtl::BeginJournalClaim();
    }
    void EndJournalClaim() override
    {
        Recorder::EndJournalClaim();
        CPtrCommonCtl::EndJournalClaim();
    }
};
CPtrCommonCtl* makeSharing(CSoBase* so, CCommonProperty* p, COposEvent* e, const std::string& name, LONG model)
{
    return new SharingRecorder(so, p, e, name, model);
}

class Service : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        iocore::fake::FakePrinter::resetAll();
        g_script.reset();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"", u"SOTALVO.POSPrinter.1"), ERROR_SUCCESS);
        setName(u"QV-C943M");
        setPort();
        setDword(u"ClaimSetup", 0);
        for (size_t i = 0; i < std::size(kCreators); ++i)
            ASSERT_TRUE(CReDovCtl::OverrideFamilyCreator(kCreators[i], kMakers[i]));
        so = new CReDovCtl();
    }
    void TearDown() override
    {
        if (so) so->Release();
        for (const char* c : kCreators) CReDovCtl::OverrideFamilyCreator(c, nullptr);
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD v)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, name, v), ERROR_SUCCESS);
    }
    // The port the common control's open opens: the base's fake printer of that value.
    void setPort() { ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS); }
    void setName(const char16_t* name)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", name), ERROR_SUCCESS);
    }
    // A control of the test's making behind the C943 creator, on a device key that opens (the
    // internal version and the kit key).
    void useControl(FamilyCreator maker)
    {
        ASSERT_TRUE(CReDovCtl::OverrideFamilyCreator("CreateC943Ctl", maker));
        setDword(u"InternalVersion", 2000000);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK",
                                u"PeekRange", 0),
              ERROR_SUCCESS);
    }
    LONG open() { return so->OpenService("POSPrinter", "L1", nullptr); }
    // The shared-use preparation asks a printer that has sent no status yet for its automatic
    // status (GS a): the fake printer answers the next request with this one, and the set-up's
    // completion request (process id FFFF) with its id.
    void answerStatus(const std::string& status = std::string("\x14\x00\x00\x0F", 4))
    {
        const auto fake = iocore::fake::FakePrinter::get(u"COM1");
        fake->script(std::string("\x1D\x61\xFF", 3), status);
        fake->script(std::string("\x1D\x28\x48\x06\x00\x30\x30", 7) + "FFFF", std::string("\x37\x22") + "FFFF" + '\0',
                     true);
    }
    // The fake printer answers no identification: the preparation's printer check passes any
    // printer (maker value 0x10000 0).
    void anyPrinter() { so->control()->PtrProperty()->SetPropertyNumber(pid::InfoKind, 0, -1, 1); }
    LONG rc() { return so->m_property->GetNumber(PIDX_ResultCode); }
    LONG rce() { return so->m_property->GetNumber(PIDX_ResultCodeExtended); }
    void set(LONG index, LONG v) { so->m_property->SetNumber(index, v); }
    // The control's calls without the state checks.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        for (const auto& l : g_script.log)
            if (l.rfind("CheckState", 0) != 0) out.push_back(l);
        return out;
    }

    CReDovCtl* so = nullptr;
};

constexpr LONG kReady = CSoBase::kMustBeOpen | CSoBase::kMustBeClaimed | CSoBase::kMustBeEnabled;
// Name, argument codes, the flags handed to CheckState (0: a path of its own).
struct Row {
    const char* name;
    const char* types;
    LONG flags;
};
const Row kRows[] = {
    /*  1 */ {"OpenService", "\x0E\x0E\x09", 0},
    /*  2 */ {"Close", "", 0},
    /*  3 */ {"Claim", "\x03", 0},
    /*  4 */ {"Release", "", 0},
    /*  5 */ {"CheckHealth", "\x03", kReady},
    /*  6 */ {"DirectIO", "\x03\x43\x48", CSoBase::kMustBeOpen},
    /*  7 */ {"GetPropertyNumber", "\x03", 0},
    /*  8 */ {"GetPropertyString", "\x03", 0},
    /*  9 */ {"SetPropertyNumber", "\x03\x03", 0},
    /* 10 */ {"SetPropertyString", "\x03\x0E", 0},
    /* 11 */ {"COFreezeEvents", "\x03", 0},
    /* 12 */ {"ClearOutput", "", CSoBase::kMustBeOpen | CSoBase::kMustBeClaimed},
    /* 13 */ {"PrintNormal", "\x03\x0E", kReady},
    /* 14 */ {"PrintTwoNormal", "\x03\x0E\x0E", kReady},
    /* 15 */ {"PrintImmediate", "\x03\x0E", kReady},
    /* 16 */ {"BeginInsertion", "\x03", kReady},
    /* 17 */ {"EndInsertion", "", kReady},
    /* 18 */ {"BeginRemoval", "\x03", kReady},
    /* 19 */ {"EndRemoval", "", kReady},
    /* 20 */ {"CutPaper", "\x03", kReady},
    /* 21 */ {"RotatePrint", "\x03\x03", kReady},
    /* 22 */ {"PrintBarCode", "\x03\x0E\x03\x03\x03\x03\x03", kReady},
    /* 23 */ {"PrintBitmap", "\x03\x0E\x03\x03", kReady},
    /* 24 */ {"TransactionPrint", "\x03\x03", kReady},
    /* 25 */ {"ValidateData", "\x03\x0E", kReady},
    /* 26 */ {"SetBitmap", "\x03\x03\x0E\x03\x03", kReady},
    /* 27 */ {"SetLogo", "\x03\x0E", kReady},
    /* 28 */ {"GetOpenResult", "", 0},
    /* 29 */ {"MarkFeed", "\x03", kReady},
    /* 30 */ {"ChangePrintSide", "\x03", kReady},
    /* 31 */ {"ReleaseDevice", "", 0},
    /* 32 */ {"ClaimDevice", "\x03", 0},
    /* 33 */ {"CloseService", "", 0},
    /* 34 */ {"ResetStatistics", "\x0E", kReady},
    /* 35 */ {"RetrieveStatistics", "\x48", kReady},
    /* 36 */ {"UpdateStatistics", "\x0E", kReady},
    /* 37 */ {"CompareFirmwareVersion", "\x0E\x43", kReady},
    /* 38 */ {"UpdateFirmware", "\x0E", kReady},
    /* 39 */ {"ClearPrintArea", "", kReady},
    /* 40 */ {"PageModePrint", "\x03", kReady},
    /* 41 */ {"PrintMemoryBitmap", "\x03\x0E\x03\x03\x03", kReady},
};

TEST_F(Service, DispatchTableByPosition)
{
    auto table = CReDovCtl::dispatchMap();
    ASSERT_EQ(table.size(), std::size(kRows));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].name, kRows[i].name) << "row " << i + 1;
        EXPECT_EQ(table[i].id, static_cast<DISPID>(i + 1)) << kRows[i].name;
        EXPECT_STREQ(table[i].argTypes, kRows[i].types) << kRows[i].name;
        DISPID id = 0;
        EXPECT_EQ(plat::com::getDispatchId(so, plat::toUtf16(kRows[i].name), &id), S_OK) << kRows[i].name;
        EXPECT_EQ(id, table[i].id) << kRows[i].name;
    }
}

// Each wrapped row checks its own state flags and reaches the control, whose answer (here the
// common control's 106/10006 for what needs the printer, 106/10009 for the statistics methods of a
// device without statistics capabilities, 106/100002 for the absent station of PrintNormal and the bitmap methods) becomes ResultCode and ResultCodeExtended; a refused check leaves the extended code 0. Closed, every wrapped row answers 101.
TEST_F(Service, WrappedRowsCheckTheirStateAndForward)
{
    for (size_t i = 0; i < std::size(kRows); ++i) {
        if (!kRows[i].flags) continue;
        LONG l = 0;
        BSTR b = nullptr;
        Variant result;
        ASSERT_EQ(plat::com::invoke(so, static_cast<DISPID>(i + 1), argsFor(kRows[i].types, &l, &b), &result),
                  S_OK);
        EXPECT_EQ(result.asLong(), OPOS_E_CLOSED) << kRows[i].name;
    }
    ASSERT_EQ(open(), 0);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        if (!r.flags) continue;
        LONG l = 0;
        BSTR b = nullptr;
        g_script.log.clear();
        Variant result;
        ASSERT_EQ(plat::com::invoke(so, static_cast<DISPID>(i + 1), argsFor(r.types, &l, &b), &result), S_OK);
        SysFreeString(b);
        EXPECT_EQ(result.asLong(), OPOS_E_ILLEGAL) << r.name;
        EXPECT_EQ(g_script.log, (std::vector<std::string>{"CheckState " + std::to_string(r.flags)})) << r.name;
        EXPECT_EQ(rc(), OPOS_E_ILLEGAL) << r.name;
        const bool statistics = std::string(r.name).find("Statistics") != std::string::npos;
        // PrintNormal, the bitmap methods and PrintBarCode check their station first: the common
        // control's store has none present.
        const std::string name(r.name);
        const bool station = name == "PrintNormal" || name == "PrintBitmap" || name == "SetBitmap" ||
            name == "PrintMemoryBitmap" || name == "PrintBarCode";
        EXPECT_EQ(rce(), statistics ? OPOS_EX_NO_CAPABILITY : station ? 100002 : OPOS_EX_NOT_SUPPORTED) << r.name;

        g_script.answers["CheckState"] = {OPOS_E_DISABLED, 0};
        b = nullptr;
        ASSERT_EQ(plat::com::invoke(so, static_cast<DISPID>(i + 1), argsFor(r.types, &l, &b), &result), S_OK);
        EXPECT_EQ(result.asLong(), OPOS_E_DISABLED) << r.name;
        EXPECT_EQ(rce(), 0) << r.name;
        g_script.answers.erase("CheckState");
    }
}

// The cascade: the first step whose text the device name holds (case-sensitive) picks the creator.
TEST_F(Service, CascadePicksTheFamilyCreator)
{
    const struct {
        const char16_t* device;
        const char* creator;
    } cases[] = {
        {u"QV-G9222", "CreateInkjetFamilyCtl"},   {u"QV-G9333", "CreateInkjetFamilyCtl"},
        {u"QV-G9666", "CreateInkjetFamilyCtl"},   {u"QV-G9888", "CreateInkjetFamilyCtl"},
        {u"QV-Y4111II", "CreateHybridFamilyCtl"}, {u"QV-Y4333", "CreateHybridFamilyCtl"},
        {u"QV-C943M", "CreateC943Ctl"},
        {u"QV-814", "CreateSlip814Ctl"},          {u"QV-N748", "CreateN124FamilyCtl"},
        {u"QV-N124", "CreateN124FamilyCtl"},      {u"ZJ-N859", "CreateN859Ctl"},
        {u"QV-N367", "CreateHybridFamilyCtl"},    {u"QV-N219", "CreateN219Ctl"},
        {u"QV-N184", "CreateN184Ctl"},
        // Order 4 before 10; a name holding both of the N124 family's texts; a text inside a name.
        {u"QV-N184 QV-814", "CreateSlip814Ctl"},  {u"QV-N124/QV-N748", "CreateN124FamilyCtl"},
        {u"Shop QV-N219-2", "CreateN219Ctl"},
    };
    for (const auto& c : cases) {
        setName(c.device);
        g_script.reset();
        ASSERT_EQ(open(), 0) << plat::toUtf8(c.device);
        EXPECT_EQ(g_script.creator, c.creator) << plat::toUtf8(c.device);
        EXPECT_EQ(g_script.modelIndex, -1);
        EXPECT_EQ(so->deviceName(), plat::toUtf8(c.device));
        EXPECT_EQ(so->Close(), 0);
        EXPECT_EQ(so->control(), nullptr);
    }
    for (const char* name : {"qv-y4333", "qv-c943m", "unlisted", ""})
        EXPECT_EQ(SelectFamilyCreator(name), "") << name;
}

TEST_F(Service, OpenResults)
{
    const struct {
        const char16_t* device;   // null: no "DeviceName" value
        const char* failing;      // the control operation that fails, null for none
        std::pair<LONG, LONG> answer;
        LONG rc, rce, openResult;
    } cases[] = {
        {u"unlisted printer", nullptr, {}, OPOS_E_NOSERVICE, 0, OPOS_OR_FAILEDOPEN},
        {nullptr, nullptr, {}, OPOS_E_NOEXIST, 0, OPOS_OR_CONFIG},
        {u"QV-C943M", "InitClass", {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF}, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF,
         OPOS_OR_CONFIG},
        {u"QV-C943M", "InitClass", {OPOS_E_FAILURE, OPOS_EX_OUT_OF_RANGE}, OPOS_E_FAILURE, OPOS_EX_OUT_OF_RANGE,
         OPOS_OR_FAILEDOPEN},
        // The control refused the internal version.
        {u"QV-C943M", "Open", {OPOS_E_NOSERVICE, 0}, OPOS_E_NOSERVICE, OPOS_EX_IMAGE_NOT_FOUND, OPOS_OR_CONFIG},
        {u"QV-C943M", "Open", {OPOS_E_ILLEGAL, 0}, OPOS_E_ILLEGAL, 0, OPOS_OR_CONFIG},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.device ? plat::toUtf8(c.device) : "-") + " " +
                                 (c.failing ? c.failing : "");
        if (c.device)
            setName(c.device);
        else {
            ASSERT_EQ(plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"", u"SOTALVO.POSPrinter.1"), ERROR_SUCCESS);
        }
        g_script.reset();
        if (c.failing) g_script.answers[c.failing] = c.answer;
        EXPECT_EQ(open(), c.rc) << what;
        EXPECT_EQ(rc(), c.rc) << what;
        EXPECT_EQ(rce(), c.rce) << what;
        EXPECT_EQ(so->GetOpenResult(), c.openResult) << what;
        // A failed open leaves no control: the object opens at once when the cause is gone.
        EXPECT_EQ(so->control(), nullptr) << what;
        g_script.answers.clear();
        setName(u"QV-C943M");
        EXPECT_EQ(open(), 0) << what;
        EXPECT_EQ(so->GetOpenResult(), 0) << what;
        EXPECT_EQ(so->Close(), 0) << what;
    }
}

CPtrCommonCtl* makeCommon(CSoBase* so, CCommonProperty* p, COposEvent* e, const std::string& name, LONG model)
{
    return new CPtrCommonCtl(so, p, e, name, model);
}

// The common control's own open step: the kit key, and only internal version 2000000.
TEST_F(Service, ControlOpenReadsTheKitKeyAndTheInternalVersion)
{
    const char16_t kKit[] = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK";
    ASSERT_TRUE(CReDovCtl::OverrideFamilyCreator("CreateC943Ctl", &makeCommon));
    const struct {
        bool kit;
        std::optional<DWORD> version;
        DWORD peekRange;
        LONG rc, rce, openResult;
        DWORD low, high;
    } cases[] = {
        {true, 2000000, 0x00200010, 0, 0, 0, 0x10, 0x20},
        {true, 2000000, 0x00100020, 0, 0, 0, 0, 0},   // high word below low word: not taken
        {true, 2000001, 0, OPOS_E_NOSERVICE, OPOS_EX_IMAGE_NOT_FOUND, OPOS_OR_CONFIG, 0, 0},
        {true, std::nullopt, 0, OPOS_E_NOEXIST, 0, OPOS_OR_CONFIG, 0, 0},
        {false, 2000000, 0, OPOS_E_NOEXIST, 0, OPOS_OR_CONFIG, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.kit) + " " + std::to_string(c.version.value_or(0));
        ASSERT_EQ(plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKit);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"", u"SOTALVO.POSPrinter.1"), ERROR_SUCCESS);
        setName(u"QV-C943M");
        setPort();
        if (c.version) setDword(u"InternalVersion", *c.version);
        if (c.kit) {
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKit, u"PeekRange", c.peekRange), ERROR_SUCCESS);
        }
        EXPECT_EQ(open(), c.rc) << what;
        EXPECT_EQ(rce(), c.rce) << what;
        EXPECT_EQ(so->GetOpenResult(), c.openResult) << what;
        if (c.rc == 0) {
            EXPECT_EQ(so->control()->messageRangeLow(), c.low) << what;
            EXPECT_EQ(so->control()->messageRangeHigh(), c.high) << what;
            EXPECT_EQ(so->Close(), 0);
        }
    }
}

// A time-out below -1 is refused before the port is asked, and is no communication error.
TEST_F(Service, ControlClaimRefusesABadTimeout)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeCommon));
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(so->Claim(-2), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), 300001);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_Claimed), 0);
}

TEST_F(Service, OpenTwiceAndTheOpenProperties)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_State), OPOS_S_IDLE);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_ServiceObjectVersion), 1011000);
    std::u16string description;
    so->m_property->GetString(description, PIDX_ServiceObjectDescription);
    EXPECT_EQ(description.rfind(u"Talvo POS Printer OPOS Service Object", 0), 0u);
    CPtrCommonCtl* first = so->control();
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(rce(), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->control(), first);
    EXPECT_EQ(so->Close(), 0);
    EXPECT_EQ(so->Close(), OPOS_E_CLOSED);
    EXPECT_EQ(rc(), OPOS_E_CLOSED);
}

// Claim: what the control is asked, what is counted as a communication error, what the claim
// answers. ClaimSetup 1 runs the device set-up after the port claim.
TEST_F(Service, ClaimSequences)
{
    using V = std::vector<std::string>;
    const std::string count = "Count 131073 1";   // CommunicationErrorCount
    const struct {
        const char* what;
        DWORD claimSetup;
        std::map<std::string, std::pair<LONG, LONG>> answers;
        LONG rc, rce;
        bool claimed;
        V calls;
    } cases[] = {
        {"no set-up", 0, {}, 0, 0, true, V{"Claim"}},
        {"time-out", 0, {{"Claim", {OPOS_E_TIMEOUT, 0}}}, OPOS_E_TIMEOUT, 0, false, V{"Claim"}},
        {"bad time-out", 0, {{"Claim", {OPOS_E_ILLEGAL, 300001}}}, OPOS_E_ILLEGAL, 300001, false, V{"Claim"}},
        {"port refused", 0, {{"Claim", {OPOS_E_ILLEGAL, OPOS_EX_PORT_CLAIM_REFUSED}}}, OPOS_E_ILLEGAL,
         OPOS_EX_PORT_CLAIM_REFUSED, false, V{"Claim", count}},
        {"printer off", 0, {{"Claim", {OPOS_E_FAILURE, OPOS_EX_PRINTER_OFF}}}, OPOS_E_FAILURE,
         OPOS_EX_PRINTER_OFF, false, V{"Claim", count}},
        {"set-up", 1, {}, 0, 0, true,
         V{"Claim", "BeginJournalSetup", "InitializeDevice", "ApplyPrinterSettings", "VerifyDevice", "SetupDevice",
           "EndJournalSetup", "BeginJournalClaim"}},
        {"initialisation fails, the printer's fault maps to 111", 1,
         {{"InitializeDevice", {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF}}, {"GetRealtimeStatus", {1, 100003}}},
         OPOS_E_FAILURE, 100003, false,
         V{"Claim", "BeginJournalSetup", "InitializeDevice", "GetRealtimeStatus", "Release", count,
           "EndJournalSetup"}},
        {"initialisation fails, not ready keeps its own code", 1,
         {{"InitializeDevice", {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF}},
          {"GetRealtimeStatus", {1, OPOS_EX_NOT_READY}}},
         OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, false,
         V{"Claim", "BeginJournalSetup", "InitializeDevice", "GetRealtimeStatus", "Release", count,
           "EndJournalSetup"}},
        {"settings fail", 1, {{"ApplyPrinterSettings", {OPOS_E_FAILURE, 0}}}, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY,
         false,
         V{"Claim", "BeginJournalSetup", "InitializeDevice", "ApplyPrinterSettings", "Release", count,
           "EndJournalSetup"}},
        {"a changed setting initialises again", 1, {{"ApplyPrinterSettings", {0, 1}}}, 0, 0, true,
         V{"Claim", "BeginJournalSetup", "InitializeDevice", "ApplyPrinterSettings", "InitializeDevice",
           "VerifyDevice", "SetupDevice", "EndJournalSetup", "BeginJournalClaim"}},
        {"another printer", 1, {{"VerifyDevice", {OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER}}}, OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_PRINTER, false,
         V{"Claim", "BeginJournalSetup", "InitializeDevice", "ApplyPrinterSettings", "VerifyDevice", "Release",
           count, "EndJournalSetup"}},
        {"set-up fails", 1, {{"SetupDevice", {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY}}}, OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY, false,
         V{"Claim", "BeginJournalSetup", "InitializeDevice", "ApplyPrinterSettings", "VerifyDevice",
           "SetupDevice", "Release", count, "EndJournalSetup"}},
    };
    for (const auto& c : cases) {
        setDword(u"ClaimSetup", c.claimSetup);
        ASSERT_EQ(open(), 0) << c.what;
        g_script.log.clear();
        g_script.answers = c.answers;
        EXPECT_EQ(so->Claim(1000), c.rc) << c.what;
        EXPECT_EQ(rc(), c.rc) << c.what;
        EXPECT_EQ(rce(), c.rce) << c.what;
        EXPECT_EQ(so->m_property->GetNumber(PIDX_Claimed), c.claimed ? 1 : 0) << c.what;
        EXPECT_EQ(calls(), c.calls) << c.what;
        g_script.answers.clear();
        set(PIDX_Claimed, 0);
        EXPECT_EQ(so->Close(), 0) << c.what;
    }
}

// The claim's set-up waits, polling each second on the platform clock, while the journal side is
// busy with the device; the journal side sees the claim under way, then the device claimed, and
// released again. A journal side that stays busy ends the claim after 120 polls with 113.
TEST_F(Service, TheClaimWaitsWhileTheJournalIsBusy)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeSharing));
    setDword(u"ClaimSetup", 1);
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    posshared::CShareInfoFactory journalSide;
    posshared::IEJPtrShareAccessEJ* journal = journalSide.CreateEJPtrShareInfoEJ("L1");
    ASSERT_EQ(open(), 0);
    journal->SetJournalBusy(1);
    const std::uint64_t start = clock.nowMs();
    BYTE claimingSeen = 0;
    plat::ManualClock::RunOptions options;
    options.onIdle = [&] {
        claimingSeen |= journal->GetPrinterClaiming();
        if (clock.nowMs() - start >= 2000) journal->SetJournalBusy(0);
        return false;
    };
    LONG rc = -1;
    clock.run([&] { rc = so->Claim(1000); }, options);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(clock.nowMs() - start, 3000u);
    EXPECT_EQ(claimingSeen, 1);
    EXPECT_EQ(journal->GetPrinterClaiming(), 0);
    EXPECT_EQ(journal->GetPrinterClaimed(), 1);
    EXPECT_EQ(so->OposRelease(), 0);
    EXPECT_EQ(journal->GetPrinterClaimed(), 0);

    set(PIDX_Claimed, 0);   // the recording control's release leaves it
    journal->SetJournalBusy(1);
    const std::uint64_t again = clock.nowMs();
    clock.run([&] { rc = so->Claim(1000); });
    EXPECT_EQ(rc, OPOS_E_BUSY);
    EXPECT_EQ(clock.nowMs() - again, 120000u);
    EXPECT_EQ(journal->GetPrinterClaiming(), 0);
    EXPECT_EQ(journal->GetPrinterClaimed(), 0);
    EXPECT_EQ(so->Close(), 0);
    journalSide.ReleaseEJPtrShareInfoPtr("L1");
}

TEST_F(Service, ClaimedClaimAndRelease)
{
    EXPECT_EQ(so->Claim(1000), OPOS_E_CLOSED);
    EXPECT_EQ(so->OposRelease(), OPOS_E_CLOSED);
    ASSERT_EQ(open(), 0);
    g_script.log.clear();
    // Open but not claimed.
    g_script.answers["CheckState"] = {OPOS_E_NOTCLAIMED, 0};
    EXPECT_EQ(so->OposRelease(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_NOT_CLAIMED);
    EXPECT_EQ(so->ReleaseDevice(), OPOS_E_ILLEGAL);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    g_script.answers.clear();
    // Claimed already: nothing is asked of the control.
    set(PIDX_Claimed, 1);
    EXPECT_EQ(so->ClaimDevice(1000), 0);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    // A release the control failed still answers 0.
    g_script.answers["Release"] = {OPOS_E_FAILURE, OPOS_EX_PRINTER_OFF};
    EXPECT_EQ(so->OposRelease(), 0);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(rce(), 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Release", "EndJournalClaim"}));
}

TEST_F(Service, ClosedProperties)
{
    set(PIDX_ResultCodeExtended, 77);
    set(PIDX_ServiceObjectVersion, 1011000);
    set(PIDX_ResultCode, 5);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_ResultCodeExtended), 77);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_ServiceObjectVersion), 1011000);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_ResultCode), 0);
    BSTR text = so->GetPropertyString(PIDX_ServiceObjectDescription);
    EXPECT_EQ(plat::com::bstrView(text), u"[Error]");
    SysFreeString(text);
    so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(rc(), OPOS_E_CLOSED);
    so->SetPropertyString(PIDX_ServiceObjectDescription, "x");
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), 0);
}

TEST_F(Service, StatusHookAndEnabling)
{
    ASSERT_EQ(open(), 0);
    // Disabled: refused, nothing changes.
    set(PIDXPtr_FlagWhenIdle, 1);
    EXPECT_EQ(so->SOStatusUpdate(PTR_SUE_IDLE), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->SOError(OPOS_E_FAILURE, 0, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->m_property->GetNumber(PIDXPtr_FlagWhenIdle), 1);
    // DeviceEnabled goes to the control's SetDeviceEnabled.
    so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 1);
    EXPECT_EQ(rc(), 0);
    so->SOStatusUpdate(PTR_SUE_IDLE);
    EXPECT_EQ(so->m_property->GetNumber(PIDXPtr_FlagWhenIdle), 0);
}

TEST_F(Service, PrintDataTraceText)
{
    std::string data(300, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('A' + i % 26);
    const std::string text = CReDovCtl::FormatTraceData(data);
    EXPECT_EQ(text, "DataSize=300 Data =" + data.substr(0, 128));
}

// The common control on the base's fake printer: the claim claims the port, the first enable
// (without the claim's set-up) hands the device to the shared-use preparation and reads the power
// state; a second enable changes nothing and fires nothing.
TEST_F(Service, ControlEnablesThroughTheSharedPreparation)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeCommon));
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_CapPowerReporting), 2) << "the fake reports power by its connection";
    set(PIDXPtr_FlagWhenIdle, 0);
    // Not claimed: a call that needs the claim answers what the port tells, here another object
    // holding the printer.
    CReDovCtl* other = new CReDovCtl();
    ASSERT_EQ(other->OpenService("POSPrinter", "L1", nullptr), 0);
    ASSERT_EQ(other->ClaimDevice(1000), 0);
    EXPECT_EQ(so->CheckState(CSoBase::kMustBeClaimed), OPOS_E_CLAIMED);
    EXPECT_EQ(other->ReleaseDevice(), 0);
    EXPECT_EQ(so->CheckState(CSoBase::kMustBeClaimed), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(other->Close(), 0);
    other->Release();
    anyPrinter();
    ASSERT_EQ(so->ClaimDevice(1000), 0);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_Claimed), 1);
    answerStatus();
    for (int i = 0; i < 2; ++i) {
        so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
        EXPECT_EQ(rc(), 0) << i;
        EXPECT_EQ(so->m_property->GetNumber(PIDX_DeviceEnabled), 1) << i;
        EXPECT_EQ(so->m_property->GetNumber(PIDX_PowerState), 2001) << i;
    }
    so->SetPropertyNumber(PIDX_DeviceEnabled, 0);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_DeviceEnabled), 0);
    EXPECT_EQ(so->ReleaseDevice(), 0);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_Claimed), 0);
    EXPECT_EQ(so->Close(), 0);
}

// The error properties of an error event, by result and extended code.
TEST_F(Service, ControlPreparesTheErrorProperties)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeCommon));
    ASSERT_EQ(open(), 0);
    const struct {
        LONG rc, ext, station, level;
        const char16_t* text;
    } cases[] = {
        {106, 0, 2, 2, u"Printer is feeding paper."},
        {106, 10015, 2, 2, u"Operation could not be completed within the timeout period."},
        {106, 12345, 2, 2, u"Communications error has occurred."},
        {107, 0, 2, 3, u"The printer is disconnected or is not powered on."},
        {108, 7, 4, 2, u"The printer is offline."},
        {111, 100003, 2, 3, u"An unrecoverable error has occurred."},
        {111, 1, 2, 2, u""},
        {114, 203, 2, 2, u"Receipt station is out of paper."},
        {114, 1, 2, 2, u"The specified firmware files are not files for connected device or are not in the correct format."},
        {105, 0, 1, 2, u""},
    };
    for (const auto& c : cases) {
        so->control()->PrepareErrorEvent(c.rc, c.ext, c.station);
        EXPECT_EQ(so->m_property->GetNumber(8004), c.station) << c.rc << " " << c.ext;
        EXPECT_EQ(so->m_property->GetNumber(8035), c.level) << c.rc << " " << c.ext;
        std::u16string text;
        so->m_property->GetString(text, 1008005);
        EXPECT_EQ(text, c.text) << c.rc << " " << c.ext;
    }
    EXPECT_EQ(so->Close(), 0);
}

// A logical device of another group than the printers' own keeps no device level.
TEST_F(Service, GroupIdDecidesTheDeviceLevel)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeCommon));
    const struct {
        const char16_t* group;   // null: none
        LONG level;
    } cases[] = {{nullptr, 1}, {u"Ptrs_S", 1}, {u"Other", 0}};
    for (const auto& c : cases) {
        if (c.group) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"GroupID", c.group), ERROR_SUCCESS);
        }
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(so->control()->PtrProperty()->GetPropertyNumber(pid::ClearBufferOnError, -1, 1), c.level);
        EXPECT_EQ(so->Close(), 0);
    }
}

// The common control's claim answers the port's refusals in the service's codes.
TEST_F(Service, ControlClaimAnswersThePortsRefusals)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeCommon));
    ASSERT_EQ(open(), 0);
    // Another object of the logical device holds the printer: refused at once.
    CReDovCtl* other = new CReDovCtl();
    ASSERT_EQ(other->OpenService("POSPrinter", "L1", nullptr), 0);
    ASSERT_EQ(other->ClaimDevice(1000), 0);
    EXPECT_EQ(so->ClaimDevice(0), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_PORT_CLAIM_REFUSED);
    EXPECT_EQ(other->ReleaseDevice(), 0);
    EXPECT_EQ(other->Close(), 0);
    other->Release();
    // A printer the port cannot reach.
    iocore::fake::FakePrinter::get(u"COM1")->setReachable(false);
    EXPECT_EQ(so->ClaimDevice(1000), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_PRINTER_OFF);
    iocore::fake::FakePrinter::get(u"COM1")->setReachable(true);
    EXPECT_EQ(so->Close(), 0);
}

// The control's property access by device state: a read whose requirement fails answers 0,
// PowerState is 2000 unless notified and enabled, a
// write whose requirement fails stores CheckState's code, ids of no row are refused.
TEST_F(Service, ControlPropertyAccessFollowsTheDeviceState)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeCommon));
    ASSERT_EQ(open(), 0);
    set(PIDXPtr_FlagWhenIdle, 0);
    CPtrCommonProperty* store = so->control()->PtrProperty();
    ASSERT_NE(store, nullptr);
    constexpr LONG kRotateNormal = 1;
    store->SetPropertyNumber(PIDXPtr_CapRecPresent, 1, 0, 1);
    store->SetPropertyNumber(PIDXPtr_CapRecBarCode, 0, 0, 1);
    store->SetPropertyNumber(PIDXPtr_CapSlpBarCode, 0, 1, 1);

    enum { Unclaimed, Claimed, Enabled };
    const struct {
        LONG id;
        LONG answer[3];
    } reads[] = {
        {PIDX_DeviceEnabled, {0, 0, 1}},
        {PIDXPtr_CharacterSet, {0, 0, 437}},
        {PIDXPtr_CapRecPresent, {1, 1, 1}},
        {PIDX_PowerState, {2000, 2000, 2000}},          // PowerNotify 0
        {8040, {0x10000000, 0x10000000, 0x10000000}},   // RecCartridgeState, CartridgeNotify 0
        {8003, {0, 0, 0}},                              // CoverOpen: no state item set
        {PIDX_DataEventEnabled, {0, 0, 0}},
    };
    store->SetPropertyNumber(PIDXPtr_CharacterSet, 437, -1, 1);
    auto readAll = [&](int phase) {
        for (const auto& r : reads) EXPECT_EQ(so->GetPropertyNumber(r.id), r.answer[phase]) << r.id << " " << phase;
    };
    readAll(Unclaimed);
    EXPECT_EQ(so->control()->GetPropertyString(1008013), u"[Error]");
    EXPECT_NE(so->control()->GetPropertyString(1000003), u"[Error]");

    // Writes before the claim: the claim code, 106 for ids of no row, RotateSpecial without a
    // barcode station 106/10009 and with one stored.
    const struct {
        LONG id, value, rc, ext;
    } unclaimedWrites[] = {
        {PIDX_DeviceEnabled, 1, OPOS_E_NOTCLAIMED, 0},
        {PIDXPtr_CharacterSet, 437, OPOS_E_NOTCLAIMED, 0},
        {PIDX_DataEventEnabled, 1, OPOS_E_ILLEGAL, 0},
        {PIDXPtr_RotateSpecial, kRotateNormal, OPOS_E_ILLEGAL, 10009},
    };
    for (const auto& w : unclaimedWrites) {
        set(PIDX_ResultCode, -1);
        set(PIDX_ResultCodeExtended, -1);
        so->SetPropertyNumber(w.id, w.value);
        EXPECT_EQ(rc(), w.rc) << w.id;
        EXPECT_EQ(rce(), w.ext) << w.id;
    }
    EXPECT_EQ(so->m_property->GetNumber(PIDX_DeviceEnabled), 0);
    // The printer-wide values an application may write without the claim are read back as written.
    // AsyncMode and FlagWhenIdle.
    for (const LONG id : {LONG{8001}, PIDXPtr_FlagWhenIdle}) {
        so->SetPropertyNumber(id, 1);
        EXPECT_EQ(rc(), 0) << id;
        EXPECT_EQ(so->GetPropertyNumber(id), 1) << id;
        so->SetPropertyNumber(id, 0);
        EXPECT_EQ(so->GetPropertyNumber(id), 0) << id;
    }
    store->SetPropertyNumber(PIDXPtr_CapRecBarCode, 1, 0, 1);
    so->SetPropertyNumber(PIDXPtr_RotateSpecial, kRotateNormal);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDXPtr_RotateSpecial), kRotateNormal);
    so->SetPropertyString(PIDX_DeviceName, "x");
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);

    anyPrinter();
    ASSERT_EQ(so->ClaimDevice(1000), 0);
    readAll(Claimed);
    answerStatus();
    so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
    ASSERT_EQ(rc(), 0);
    readAll(Enabled);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_PowerState), 2001);
    // PowerNotify is written only while disabled; once notified the enabled device shows its power.
    so->SetPropertyNumber(PIDX_PowerNotify, 1);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerNotify), 0);
    so->SetPropertyNumber(PIDX_DeviceEnabled, 0);
    so->SetPropertyNumber(PIDX_PowerNotify, 1);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2000) << "disabled";
    so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2001);
    EXPECT_EQ(so->ReleaseDevice(), 0);
    EXPECT_EQ(so->Close(), 0);
}

// A statistics object that can do nothing: 111 to every call.
class NoStatistics final : public printerkit::CPtrStatistics {
public:
    LONG InitStatistics() override { return OPOS_E_FAILURE; }
    LONG ExitStatistics() override { return OPOS_E_FAILURE; }
    LONG ResetStatistics(const std::u16string&, LONG*) override { return OPOS_E_FAILURE; }
    LONG RetrieveStatistics(std::u16string&, LONG*) override { return OPOS_E_FAILURE; }
    LONG UpdateStatistics(const std::u16string&, LONG*) override { return OPOS_E_FAILURE; }
    LONG SetValue(LONG, const std::u16string&) override { return OPOS_E_FAILURE; }
    LONG SetValue(LONG, LONG) override { return OPOS_E_FAILURE; }
    LONG InitInstance() override { return OPOS_E_FAILURE; }
    LONG SetAttribute(LONG, LONG) override { return OPOS_E_FAILURE; }
    LONG GetAttribute(LONG, LONG*) override { return OPOS_E_FAILURE; }
    LONG GetClaimedDevice() override { return 0; }
    LONG SetDeviceInfo(const std::u16string&, const std::u16string&) override { return OPOS_E_FAILURE; }
    LONG PortOpen() override { return OPOS_E_FAILURE; }
    LONG PortClose() override { return OPOS_E_FAILURE; }
};
class NoStatisticsCtl final : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    printerkit::CPtrStatistics* CreateStatistics(const std::u16string&) override { return new NoStatistics; }
};
CPtrCommonCtl* makeNoStatistics(CSoBase* so, CCommonProperty* p, COposEvent* e, const std::string& name, LONG model)
{
    return new NoStatisticsCtl(so, p, e, name, model);
}

// The statistics methods before the statistics object: refused by the capabilities the device
// ends with (0); with them the object's answer (here always 111); the caller's text stays.
TEST_F(Service, ControlStatisticsChecksBeforeTheStatisticsObject)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeNoStatistics));
    ASSERT_EQ(open(), 0);
    CPtrCommonCtl* control = so->control();
    CPtrCommonProperty* store = control->PtrProperty();
    EXPECT_EQ(so->GetPropertyNumber(PIDX_CapStatisticsReporting), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_CapUpdateStatistics), 0);
    control->State()->EnableInitialized();   // the printer brought up
    const struct {
        LONG reporting, updating;
        LONG reset, retrieve, update;   // result codes; 106 always with 10009
    } cases[] = {
        {0, 0, 106, 106, 106},
        {1, 0, 106, 111, 106},
        {1, 1, 111, 111, 111},
    };
    for (const auto& c : cases) {
        store->SetPropertyNumber(PIDX_CapStatisticsReporting, c.reporting, -1, 1);
        store->SetPropertyNumber(PIDX_CapUpdateStatistics, c.updating, -1, 1);
        LONG ext = -1;
        EXPECT_EQ(control->ResetStatistics("", &ext), c.reset) << c.reporting << c.updating;
        EXPECT_EQ(ext, c.reset == 106 ? 10009 : 0);
        BSTR text = plat::com::allocBstr(u"<in/>");
        EXPECT_EQ(control->RetrieveStatistics(&text, &ext), c.retrieve) << c.reporting << c.updating;
        EXPECT_EQ(ext, c.retrieve == 106 ? 10009 : 0);
        EXPECT_EQ(plat::com::bstrView(text), u"<in/>");
        SysFreeString(text);
        EXPECT_EQ(control->UpdateStatistics("U", &ext), c.update) << c.reporting << c.updating;
        EXPECT_EQ(ext, c.update == 106 ? 10009 : 0);
    }
    EXPECT_EQ(control->CountStatistic(0x20001, 1), OPOS_E_FAILURE);

    // With the capabilities: a printer the electronic-journal service holds answers 113, one not
    // brought up what its state answers first (here no automatic status yet: 106/10007); the
    // statistics object is not asked.
    store->SetPropertyNumber(PIDX_CapStatisticsReporting, 1, -1, 1);
    store->SetPropertyNumber(PIDX_CapUpdateStatistics, 1, -1, 1);
    plat::UniqueHandle hold(CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(u"L1:EJState")));
    const struct {
        bool held, initialized;
        LONG rc, ext;
    } holds[] = {
        {true, true, OPOS_E_BUSY, 0},
        {true, false, OPOS_E_ILLEGAL, 10007},
        {false, false, OPOS_E_ILLEGAL, 10007},
        {false, true, OPOS_E_FAILURE, 0},
    };
    for (const auto& h : holds) {
        if (h.held) {
            SetEvent(hold.get());
        } else {
            ResetEvent(hold.get());
        }
        if (h.initialized) {
            control->State()->EnableInitialized();
        } else {
            control->State()->DisableInitialized();
        }
        EXPECT_EQ(control->IsJournalStateSet(), h.held ? 1 : 0);
        LONG ext = -1;
        EXPECT_EQ(control->ResetStatistics("", &ext), h.rc) << h.held << h.initialized;
        EXPECT_EQ(ext, h.ext);
        BSTR text = plat::com::allocBstr(u"<in/>");
        EXPECT_EQ(control->RetrieveStatistics(&text, &ext), h.rc) << h.held << h.initialized;
        EXPECT_EQ(ext, h.ext);
        EXPECT_EQ(plat::com::bstrView(text), u"<in/>");
        SysFreeString(text);
        EXPECT_EQ(control->UpdateStatistics("U", &ext), h.rc) << h.held << h.initialized;
        EXPECT_EQ(ext, h.ext);
    }
    EXPECT_EQ(so->Close(), 0);
}

// A model whose store has a receipt with both paper sensors and a cover sensor.
class SensorsProperty final : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;
    LONG ReadRegistrySettings(const std::u16string& key) override
    {
        const LONG rc = CPtrCommonProperty::ReadRegistrySettings(key);
        SetPropertyNumber(8504, 1, -1, 1);   // CapCoverSensor
        for (LONG cap : {8527, 8510, 8512, 8522, 8525}) SetPropertyNumber(cap, 1, 0, 1);
        return rc;
    }
};
class SensorsControl final : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override { return new SensorsProperty(base); }
};
CPtrCommonCtl* makeSensors(CSoBase* so, CCommonProperty* p, COposEvent* e, const std::string& name, LONG model)
{
    return new SensorsControl(so, p, e, name, model);
}

// The printer's own status reaches the control's state through the port part: the cover and the
// receipt's paper answer from it once enabled; disabling forgets it until the next status.
TEST_F(Service, ControlAnswersTheCoverAndPaperFromThePrintersStatus)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeSensors));
    ASSERT_EQ(open(), 0);
    set(PIDXPtr_FlagWhenIdle, 0);
    anyPrinter();
    ASSERT_EQ(so->ClaimDevice(1000), 0);
    // The first enable's status is the printer's answer to the preparation's request.
    auto enableAndReport = [&](const std::string& status, bool answered) {
        so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
        ASSERT_EQ(rc(), 0);
        printerkit::CPtrBaseState* state = so->control()->State();
        ASSERT_NE(state, nullptr);
        if (!answered) iocore::fake::FakePrinter::get(u"COM1")->emitData(status);
        ASSERT_EQ(WaitForSingleObject(state->GetActiveHandle(), 5000), DWORD(WAIT_OBJECT_0));
    };
    const struct {
        std::string status;
        LONG cover, empty, nearEnd;
    } rows[] = {
        // The first enable prepares the printer: the preparation's set-up needs one without faults.
        {std::string("\x14\x00\x00\x0F", 4), 0, 0, 0},
        {std::string("\x34\x00\x08\x0F", 4), 1, 1, 0},   // cover open, receipt at its end
        {std::string("\x14\x00\x02\x0F", 4), 0, 0, 1},   // closed, receipt near its end
    };
    answerStatus(rows[0].status);
    for (const auto& r : rows) {
        enableAndReport(r.status, &r == &rows[0]);
        EXPECT_EQ(so->GetPropertyNumber(PIDXPtr_CoverOpen), r.cover) << r.status[0];
        EXPECT_EQ(so->GetPropertyNumber(PIDXPtr_RecEmpty), r.empty);
        EXPECT_EQ(so->GetPropertyNumber(PIDXPtr_RecNearEnd), r.nearEnd);
        so->SetPropertyNumber(PIDX_DeviceEnabled, 0);
        EXPECT_EQ(so->control()->State()->IsState(10, -1), -1) << "forgotten while disabled";
    }
    EXPECT_EQ(so->ReleaseDevice(), 0);
    EXPECT_EQ(so->Close(), 0);
}

// A control whose recovery steps answer from a script and report each step: InitializeDevice
// fails the first `failures` times, GetRealtimeStatus answers the faults in `faults` first.
class RecoveringControl final : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    LONG InitializeDevice(LONG* ext) override
    {
        *ext = 0;
        if (!armed) return OPOS_SUCCESS;   // the claim's own set-up
        return step("InitializeDevice", failures > 0 && failures-- > 0 ? OPOS_E_ILLEGAL : OPOS_SUCCESS);
    }
    LONG GetRealtimeStatus(LONG* code) override
    {
        *code = 0;
        LONG fault = 0;
        if (!faults.empty()) {
            fault = faults.front();
            faults.erase(faults.begin());
        }
        return step("GetRealtimeStatus", fault);
    }
    // The fake printer answers no identification: the claim's device check passes.
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override
    {
        *modelIndex = -1;
        *ext = 0;
        return OPOS_SUCCESS;
    }
    LONG SetupDevice(LONG* ext) override
    {
        *ext = 0;
        if (!armed) return OPOS_SUCCESS;
        const LONG rc = step("SetupDevice", OPOS_SUCCESS);
        SetEvent(setUp.get());
        return rc;
    }
    LONG step(const char* name, LONG rc)
    {
        std::lock_guard<std::mutex> lock(m);
        steps.push_back(name);
        threads.insert(GetCurrentThreadId());
        SetEvent(passed.get());
        return rc;
    }
    std::vector<std::string> taken()
    {
        std::lock_guard<std::mutex> lock(m);
        return steps;
    }
    std::atomic<bool> armed{false};
    std::atomic<int> failures{0};
    std::vector<LONG> faults;
    std::mutex m;
    std::vector<std::string> steps;
    std::set<DWORD> threads;
    plat::UniqueHandle passed{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    plat::UniqueHandle setUp{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};
CPtrCommonCtl* makeRecovering(CSoBase* so, CCommonProperty* p, COposEvent* e, const std::string& name, LONG model)
{
    return new RecoveringControl(so, p, e, name, model);
}

bool signalled(const char16_t* name)
{
    plat::UniqueHandle h(CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(name)));
    return WaitForSingleObject(h.get(), 0) == WAIT_OBJECT_0;
}

// The recovery after a power loss: only a claimed device whose claim set it up starts it; it
// marks the state recovering and signals "L1:Recovering" while it runs, one worker at a time;
// a failed pass only asks the printer's real-time status until it reports no fault; Release and
// ExitClass stop it through the worker-stop event and join it.
TEST_F(Service, ControlRecoveryWorker)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeRecovering));
    auto control = [&] { return static_cast<RecoveringControl*>(so->control()); };

    // Without the claim's set-up, or unclaimed, nothing starts.
    for (DWORD claimSetup : {0u, 1u}) {
        setDword(u"ClaimSetup", claimSetup);
        ASSERT_EQ(open(), 0);
        control()->armed = true;
        if (claimSetup == 0) {
            ASSERT_EQ(so->ClaimDevice(1000), 0);
        }
        control()->StartStatusThread();
        EXPECT_EQ(control()->IsRecoveryRunning(), 0) << claimSetup;
        EXPECT_TRUE(control()->taken().empty()) << claimSetup;
        EXPECT_EQ(so->Close(), 0);
    }

    setDword(u"ClaimSetup", 1);
    enum class Stop { Release, ExitClass };
    for (Stop stop : {Stop::Release, Stop::ExitClass}) {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->ClaimDevice(1000), 0);
        control()->armed = true;
        control()->failures = 1000000;
        control()->StartStatusThread();
        control()->StartStatusThread();   // running: no second worker
        ASSERT_EQ(WaitForSingleObject(control()->passed.get(), 5000), DWORD(WAIT_OBJECT_0));
        ASSERT_EQ(WaitForSingleObject(control()->passed.get(), 5000), DWORD(WAIT_OBJECT_0));
        EXPECT_EQ(control()->IsRecoveryRunning(), 1);
        EXPECT_EQ(control()->State()->IsRecovering(), 1);
        EXPECT_TRUE(signalled(u"L1:Recovering"));
        if (stop == Stop::Release) {
            EXPECT_EQ(so->ReleaseDevice(), 0);
        } else {
            control()->ExitClass();
        }
        // Joined: nothing of the worker runs on.
        EXPECT_EQ(control()->IsRecoveryRunning(), 0);
        EXPECT_FALSE(signalled(u"L1:Recovering"));
        const size_t after = control()->taken().size();
        {
            std::lock_guard<std::mutex> lock(control()->m);
            EXPECT_EQ(control()->threads.size(), 1u);
        }
        if (stop == Stop::Release) {
            EXPECT_EQ(control()->State()->IsRecovering(), 0);
            control()->StartStatusThread();   // released: nothing starts
            EXPECT_EQ(control()->taken().size(), after);
        }
        set(PIDX_Claimed, 0);
        EXPECT_EQ(so->Close(), 0);
    }

    // A failed pass, then the real-time status until no fault, then the steps again, which end it.
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(so->ClaimDevice(1000), 0);
    control()->armed = true;
    control()->failures = 1;
    control()->faults = {1};
    control()->StartStatusThread();
    ASSERT_EQ(WaitForSingleObject(control()->setUp.get(), 5000), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(so->ReleaseDevice(), 0);
    EXPECT_EQ(control()->taken(), (std::vector<std::string>{"InitializeDevice", "GetRealtimeStatus",
                                                            "GetRealtimeStatus", "InitializeDevice", "SetupDevice"}));
    EXPECT_EQ(so->Close(), 0);
}

// A claim that re-creates the control hands the application's settings over, as stored.
TEST_F(Service, ControlCopiesTheApplicationsSettings)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeCommon));
    ASSERT_EQ(open(), 0);
    CReDovCtl* other = new CReDovCtl();
    ASSERT_EQ(other->OpenService("POSPrinter", "L1", nullptr), 0);
    CPtrCommonProperty* from = so->control()->GetProperty();
    CPtrCommonProperty* to = other->control()->GetProperty();
    ASSERT_NE(from, nullptr);
    // PowerNotify, BinaryConversion, AsyncMode, FlagWhenIdle, MapMode (FreezeEvents is the service
    // object's, which outlives the control; RotateSpecial takes only a rotation a station lists,
    // and the common store lists none).
    const struct {
        LONG id, value;
    } copied[] = {{11, 1}, {13, 2}, {8001, 1}, {8005, 1}, {8013, 3}};
    for (const auto& c : copied) {
        from->SetPropertyNumber(c.id, c.value, -2, 1);
        ASSERT_EQ(from->GetPropertyNumber(c.id, -2, 1), c.value) << c.id;
        ASSERT_NE(to->GetPropertyNumber(c.id, -2, 1), c.value) << c.id;
    }
    from->SetPropertyNumber(8002, 77, -2, 1);
    const LONG kept = to->GetPropertyNumber(8002, -2, 1);
    other->control()->CopyProperties(from);
    for (const auto& c : copied) EXPECT_EQ(to->GetPropertyNumber(c.id, -2, 1), c.value) << c.id;
    EXPECT_EQ(to->GetPropertyNumber(8002, -2, 1), kept) << "not an application's setting";
    other->control()->CopyProperties(nullptr);
    EXPECT_EQ(other->Close(), 0);
    other->Release();
    EXPECT_EQ(so->Close(), 0);
}

// A model whose printer reports print completion the way g_completionKind (0x10003) says.
LONG g_completionKind = 3;
class ProcessIdProperty final : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;
    LONG ReadRegistrySettings(const std::u16string& key) override
    {
        const LONG rc = CPtrCommonProperty::ReadRegistrySettings(key);
        SetPropertyNumber(pid::CompletionRequest, g_completionKind, -1, 1);
        return rc;
    }
};
class ProcessIdControl final : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override { return new ProcessIdProperty(base); }
};
CPtrCommonCtl* makeProcessId(CSoBase* so, CCommonProperty* p, COposEvent* e, const std::string& name, LONG model)
{
    return new ProcessIdControl(so, p, e, name, model);
}

// The asynchronous worker: the process-ID one for a printer that reports completion by process
// ids unless OptionSendSync is 1, else the one-job one; it runs from the claim to the release.
TEST_F(Service, ControlChoosesAndRunsTheAsynchronousWorker)
{
    ASSERT_NO_FATAL_FAILURE(useControl(&makeProcessId));
    const struct {
        LONG completionKind;
        std::optional<DWORD> sendSync;
        bool processId;
    } rows[] = {   // the option absent first: once written it stays
        {0, std::nullopt, false},
        {3, std::nullopt, true},
        {3, 0u, true},
        {3, 1u, false},
    };
    for (const auto& r : rows) {
        g_completionKind = r.completionKind;
        if (r.sendSync) setDword(u"OptionSendSync", *r.sendSync);
        ASSERT_EQ(open(), 0);
        printerkit::CPtrAsync* worker = so->control()->Async();
        ASSERT_NE(worker, nullptr);
        EXPECT_EQ(dynamic_cast<printerkit::CPtrAsyncProcessID*>(worker) != nullptr, r.processId)
            << r.completionKind << " " << r.sendSync.value_or(99);
        EXPECT_FALSE(worker->IsRunning());
        ASSERT_EQ(so->ClaimDevice(1000), 0);
        EXPECT_TRUE(worker->IsRunning());
        EXPECT_EQ(so->ReleaseDevice(), 0);
        EXPECT_FALSE(worker->IsRunning());
        EXPECT_EQ(so->Close(), 0);
    }
}

}   // namespace
