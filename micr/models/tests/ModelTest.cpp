// The model classes on the scenario (the legacy base's double, its fake printer, the test clock):
// the capability flags each designation's class sets, and the steps the models replace — the
// inkjet models' slip waits and read command, the three-station model's failed reads and roll
// status, the hybrid models' power-notify reply, and the slip/validation models' refusals, reread,
// recovery, 0x37 blocks and offline-execution query.
#include "micr/CSoMICRCtl.h"
#include "micr/ModelClasses.h"
#include "micr/command/CCmdCommon.h"
#include "micr/models/CCmdModels.h"
#include "micr/models/CProcG9k.h"
#include "micr/models/CProcN184.h"
#include "micr/models/CProcN219.h"
#include "micr/models/CProcSlipValidation.h"
#include "micr/models/CProcY4k2.h"
#include "micr/tests/Scenario.h"
#include "outside/devsim/MicrScrambleKey.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace micr;
using namespace micr::testing;
using namespace plat::opos;

namespace {

using Flags = CProcCommon::CapabilityFlags;

std::string text(std::initializer_list<int> v)
{
    std::string s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

std::string built(CCmdCommon& builder, DWORD id, LONG param, int noSelect)
{
    CStringEx out;
    builder.GetCommand(id, param, out, noSelect);
    return std::string(out.begin(), out.end());
}

// A model class as the scenario needs it: the bytes it took counted, the printer service's claim
// bit and slip items 33, 35 and 36 as a row sets them, the read results the analysis got recorded.
struct ProbeScript {
    std::optional<LONG> claimedDevice;
    std::map<LONG, LONG> items;   // IsSlipItemNN answers
    bool recordAnalysis = false;
    std::vector<std::pair<std::string, std::string>> analysed;
};
ProbeScript& probeScript()
{
    static ProbeScript s;
    return s;
}

template <class Model>
class Probe : public Model {
public:
    void DataEvent(const BYTE* data, LONG length) override
    {
        Model::DataEvent(data, length);
        noteReceived(length);
    }
    LONG GetClaimedDevice() override
    {
        return probeScript().claimedDevice ? *probeScript().claimedDevice : Model::GetClaimedDevice();
    }
    void CheckDataAnalyze(const std::string& status, const std::string& data) override
    {
        if (!probeScript().recordAnalysis) return Model::CheckDataAnalyze(status, data);
        probeScript().analysed.emplace_back(status, data);
    }
    // A read under way, as the read command leaves its events.
    void beginRead()
    {
        for (const plat::UniqueHandle* e :
             {&this->m_hInsertDoneEvent, &this->m_hReleaseEvent, &this->m_hRemoveEvent, &this->m_hDataQueuedEvent})
            ResetEvent(e->get());
    }
    std::pair<LONG, LONG> result() const { return this->insertResult(); }
    LONG powerNotifyActive() const { return this->m_bPowerNotifyActive; }
    bool done() const { return this->isSet(this->m_hInsertDoneEvent); }
    bool queued() const { return this->isSet(this->m_hDataQueuedEvent); }
    void setMicrExtStatus(LONG value) { this->m_micrExtStatus = value; }
};

template <class Model>
class SlipProbe : public Probe<Model> {
public:
    LONG IsSlipItem33() override { return item(33).value_or(Model::IsSlipItem33()); }
    LONG IsSlipItem35() override { return item(35).value_or(Model::IsSlipItem35()); }
    LONG IsSlipItem36() override { return item(36).value_or(Model::IsSlipItem36()); }
    void setRereadPossible(LONG value) { this->RereadPossible = value; }

private:
    static std::optional<LONG> item(LONG n)
    {
        const auto it = probeScript().items.find(n);
        return it != probeScript().items.end() ? std::optional<LONG>(it->second) : std::nullopt;
    }
};

template <class P>
CProcCommon* makeProbe()
{
    return new P();
}

class ModelScenario : public MicrScenario {
public:
    void SetUp() override
    {
        MicrScenario::SetUp();
        probeScript() = ProbeScript();
    }
    // The model in place of the test model: on the legacy service's device, or on the A service's.
    template <class P>
    P& use(MicrVariant variant = MicrVariant::ServiceL)
    {
        if (variant == MicrVariant::ServiceA) serviceA();
        EXPECT_TRUE(OverrideModelClass(variant == MicrVariant::ServiceA ? kDeviceA : kDevice, &makeProbe<P>));
        answerClaim();
        EXPECT_EQ(claimAndEnable(), kOk);
        return *dynamic_cast<P*>(so->core().model());
    }
    // The printer's answers to what a model's claim asks beyond the common set-up: the power
    // notification active, the offline execution off, the type IDs of the model builders.
    void answerClaim()
    {
        printer()->script(text({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01}), reply::powerNotifySetting(true));
        printer()->script(text({0x1D, 0x49, 0x71}), text({'_', '1', 0}));
        printer()->script(text({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C}), reply::result37('\'', "0000"));
        printer()->script(text({0x1D, 0x49, 0x70}), text({'_', 0x02, 0}));
        printer()->script(text({0x1D, 0x49, 0x21}), text({0x40}));
    }
    template <class P>
    void feed(P& model, const std::string& bytes)
    {
        model.DataEvent(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()));
    }
    bool wasSent(const std::string& command) const
    {
        const std::vector<std::string> all = sent();
        return std::any_of(all.begin(), all.end(), [&](const std::string& s) { return s.find(command) != std::string::npos; });
    }
};

// ---- the flags

TEST(MicrModels, EachDesignationsClassSetsItsFlags)
{
    //                      RemoveOnReadErrorAlways WaitAfterRead CapValidationDevice AutoRemoveSelectable
    //                      ReturnFromOfflineAtInit DefaultBackwardRemove HasMicrStatusBack HasPowerNotify
    //                      HasReadingDetails HasBackwardRemove TypeIdValidation
    const Flags y4k2{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0};
    const Flags g9k{0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1};
    const Flags n219{0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0};
    const Flags n184{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    const Flags serviceA{0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1};
    const std::map<std::string, Flags> legacy = {
        {"CProcY4k2", y4k2}, {"CProcY4333", y4k2}, {"CProcG9k", g9k}, {"CProcN219", n219}, {"CProcN184", n184}};
    for (MicrVariant variant : {MicrVariant::ServiceL, MicrVariant::ServiceA}) {
        for (const Designation& d : Designations(variant)) {
            SCOPED_TRACE(d.designation);
            const ModelMaker make = MakerFor(d);
            ASSERT_NE(make, nullptr);
            std::unique_ptr<CProcCommon> model(make());
            model->InitValue();
            EXPECT_EQ(model->capabilityFlags(), variant == MicrVariant::ServiceA ? serviceA : legacy.at(d.modelClass));
        }
    }
    // The class no designation chooses sets the family's flags too.
    CProcY8k y8k;
    y8k.InitValue();
    EXPECT_EQ(y8k.capabilityFlags(), serviceA);
}

// A model without a type-ID query keeps the validation capability its flags give.
TEST_F(ModelScenario, TheValidationCapabilityOfAModelWithoutTypeIdQuery)
{
    use<Probe<CProcN219>>();
    EXPECT_FALSE(wasSent(text({0x1D, 0x49, 0x02})));
    EXPECT_EQ(so->GetPropertyNumber(6501), 0);
}

// ---- the inkjet models

TEST_F(ModelScenario, InkjetTypeIdIsBitOneOfTheSecondByteInTheLegacyService)
{
    auto& model = use<Probe<CProcG9k>>();
    EXPECT_TRUE(wasSent(text({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x70})));
    EXPECT_EQ(so->GetPropertyNumber(6501), 1);   // the claim's reply 5F 02 00
    // A reply with 0x10 or 0x80 in its second byte is no type ID.
    model.SetEventFlag(CProcCommon::kAwaitTypeId);
    feed(model, text({'_', 0x12, 0}));
    EXPECT_EQ(model.GetEventFlag(), CProcCommon::kAwaitTypeId);
    feed(model, text({'_', 0x01, 0}));
    EXPECT_EQ(model.GetEventFlag(), 0u);
    EXPECT_EQ(model.capabilityFlags().TypeIdValidation, 0);
}

// The legacy service asks a two-cartridge model's second ink cartridge too; the device's name
// (the DeviceName of its key) says which model it is, and the first refusal ends the queries.
TEST_F(ModelScenario, InkjetInkStatusAsksTheSecondCartridgeOfTheTwoCartridgeModels)
{
    constexpr LONG kRemoved = 211, kEmpty = 212;   // the printer's cartridge codes
    struct Row {
        const char16_t* deviceName;
        BYTE first, second;   // the cartridges' real-time status bits
        bool secondAsked;
        Codes expected;
    };
    const Row rows[] = {
        /* 0 */ {u"QV-G9333", 0x00, 0x00, true, kOk},
        /* 1 */ {u"QV-G9888", 0x00, 0x20, true, {OPOS_E_EXTENDED, kEmpty}},
        /* 2 */ {u"QV-G9333", 0x08, 0x00, false, {OPOS_E_EXTENDED, kRemoved}},
        /* 3 */ {u"QV-G9222", 0x00, 0x20, false, kOk},
        /* 4 */ {u"", 0x00, 0x20, false, kOk},
    };
    CCmdG9k builder(MicrVariant::ServiceL);
    const std::string first = built(builder, kCmdInkStatus, 1, 1), second = built(builder, kCmdInkStatus, 2, 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i);
        drive([&] { so->Close(); });
        setString(u"DeviceName", row.deviceName);
        auto& model = use<Probe<CProcG9k>>();
        printer()->script(first, reply::realtime(row.first));
        printer()->script(second, reply::realtime(row.second));
        clearSent();
        LONG ext = -1, rc = -1;
        drive([&] { rc = model.GetInkStatusRealtime(ext); });
        EXPECT_EQ(Codes(rc, ext), row.expected);
        EXPECT_TRUE(wasSent(first));
        EXPECT_EQ(wasSent(second), row.secondAsked);
    }
}

TEST_F(ModelScenario, InkjetSlipNotReadyEndsBeginInsertionAfterFiveSeconds)
{
    use<Probe<CProcG9k>>();
    // The inkjet status's slip bits: the path flags in the third byte, the top and bottom in the
    // fourth, each set while nothing is there; not waiting for a slip (bit 1 of the third byte).
    emit(std::string("\x10\x00\x60\x03", 4));
    clearSent();
    LONG rc = -1;
    const std::uint64_t ms = drive([&] { rc = so->BeginInsertion(10000); });
    EXPECT_EQ(Codes(rc, rce()), Codes(OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY));
    EXPECT_GE(ms, CProcG9k::kSlipReadyMs);
    EXPECT_LT(ms, CProcG9k::kSlipReadyMs + 100);
    // The slip selected and released in one write, the prefix in front only.
    CCmdG9k builder(MicrVariant::ServiceL);
    const std::string ready = built(builder, kCmdPrintBuffData, 0, 0) + built(builder, kCmdGetSelectSlip, 0, 1) +
                              built(builder, kCmdSlipRelease, 0, 1);
    EXPECT_TRUE(wasSent(ready));
}

TEST_F(ModelScenario, InkjetInsertionCommandHasNoLineFeedAndNoPrefix)
{
    auto& model = use<Probe<CProcG9k>>();
    CStringEx command;
    model.GetInsertionCmd(48, command);
    EXPECT_EQ(std::string(command.begin(), command.end()),
              text({0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x20, 0x1C, 0x61, 0x30, 0x30}));
}

// ---- the three-station model

TEST_F(ModelScenario, ThreeStationFailedReadWithoutLineOrWithAPartialOne)
{
    setDword(u"DSSFireError", 0);
    auto& model = use<Probe<CProcN184>>();
    setNumber(PIDX_DataEventEnabled, 1);
    // No line: the read ends with 114/201 and counts as an outcome the wait takes.
    model.beginRead();
    model.CheckDataAnalyze(text({0x20}), "");
    EXPECT_EQ(model.result(), Codes(OPOS_E_EXTENDED, CProcCommon::kMicrNoCheck));
    EXPECT_TRUE(model.done());
    EXPECT_TRUE(model.queued());
    // A result after the end changes nothing.
    model.CheckDataAnalyze(text({0x20}), "t9071");
    EXPECT_EQ(model.result(), Codes(OPOS_E_EXTENDED, CProcCommon::kMicrNoCheck));
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DataCount), 0);
}

TEST_F(ModelScenario, ThreeStationPartialLineRaisesADataEventAndReportsNoData)
{
    setDword(u"DSSFireError", 0);
    auto& model = use<Probe<CProcN184>>();
    setNumber(PIDX_DataEventEnabled, 1);
    sink->errorResponse = OPOS_ER_CONTINUEINPUT;
    model.beginRead();
    drive([&] { model.CheckDataAnalyze(text({0x20}), "t90715"); });
    // Any 203 is an error event (106/70002, also the pair EndInsertion returns); the raw line
    // follows in a data event of status 1.
    EXPECT_EQ(sink->events(2), (std::vector<std::string>{"error 106 70002 3", "data 1"}));
    std::u16string raw;
    LONG ext = -1;
    model.GetPropertyString(1006005, raw, ext);   // RawData
    EXPECT_EQ(raw, u"t90715");
    EXPECT_EQ(model.result(), Codes(OPOS_E_ILLEGAL, 70002));
    EXPECT_FALSE(model.done());
}

// The roll paper's real-time status: the three-station model tells its two bits apart.
TEST_F(ModelScenario, RollPaperBitsOfTheThreeStationModel)
{
    struct Row {
        const char* what;
        BYTE flags;
        Codes expected;
    };
    const Row rows[] = {
        {"0x20", 0x20, {OPOS_E_EXTENDED, 202}},
        {"0x40", 0x40, {OPOS_E_EXTENDED, 203}},
        {"both: 0x20 first", 0x60, {OPOS_E_EXTENDED, 202}},
        {"none", 0x00, kOk},
    };
    auto& model = use<Probe<CProcN184>>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        printer()->script(text({0x10, 0x04, 0x04}), reply::realtime(row.flags));
        LONG ext = -1, rc = -1;
        drive([&] { rc = model.GetRollPaperState(ext); });
        EXPECT_EQ(Codes(rc, ext), row.expected);
        EXPECT_EQ(model.GetEventFlag(), 0u);
    }
}

// ---- the hybrid models

TEST_F(ModelScenario, HybridPowerNotifyReplyIsAThreeByteBlockOfOneOrZero)
{
    struct Row {
        const char* what;
        std::string block;
        LONG active;   // the power-notify state after it, from 1 before
        DWORD flag;    // the event flag after it, from 3 before
    };
    const Row rows[] = {
        {"'0'", text({'_', '0', 0}), 0, 0},
        {"'1'", text({'_', '1', 0}), 1, 0},
        {"neither: the common handler", text({'_', '2', 0}), 1, CProcCommon::kAwaitPowerNotifySetting},
        {"four bytes: the common handler", text({'_', '0', '0', 0}), 1, CProcCommon::kAwaitPowerNotifySetting},
    };
    auto& model = use<Probe<CProcY4333>>();
    // Its claim asked with the hybrid query (the reply '1' took the set-up on).
    EXPECT_TRUE(wasSent(text({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x71})));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        feed(model, text({'_', '1', 0}));
        model.SetEventFlag(CProcCommon::kAwaitPowerNotifySetting);
        feed(model, row.block);
        EXPECT_EQ(model.GetEventFlag(), row.flag);
        EXPECT_EQ(model.powerNotifyActive(), row.active);
    }
}

// ---- the slip/validation models (the A service)

using CheckStep = LONG (CProcCommon::*)(LONG&);

// Every insertion and removal step is refused while slip item 33 holds, and passes without it.
TEST_F(ModelScenario, ScannerBusyRefusesEachSlipStep)
{
    const Codes wrongMode{OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE};
    struct Row {
        const char* step;
        CheckStep call;
        LONG otherItem;   // the second item the step tests
        Codes clear;      // the answer with neither item, MICR mode off and the slip path empty
    };
    const Row rows[] = {
        {"BI_CheckMicrState", &CProcCommon::BI_CheckMicrState, 35, kOk},
        {"EI_CheckMicrState", &CProcCommon::EI_CheckMicrState, 35, kOk},
        {"BR_CheckMicrState", &CProcCommon::BR_CheckMicrState, 36, kOk},
        {"ER_CheckMicrState", &CProcCommon::ER_CheckMicrState, 36, kOk},
        {"BR_CheckPracticable", &CProcCommon::BR_CheckPracticable, 36, wrongMode},   // no check to eject
        {"EI_CheckSlipState", &CProcCommon::EI_CheckSlipState, 36, {OPOS_E_EXTENDED, CProcCommon::kMicrNoCheck}},
    };
    auto& model = use<SlipProbe<CProcY8k3>>(MicrVariant::ServiceA);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        for (const LONG item : {LONG{33}, row.otherItem}) {
            probeScript().items = {{item, 1}};
            LONG ext = -1;
            EXPECT_EQ(Codes((model.*row.call)(ext), ext), wrongMode) << item;
        }
        probeScript().items = {{33, 0}, {35, 0}, {36, 0}};
        LONG ext = -1;
        EXPECT_EQ(Codes((model.*row.call)(ext), ext), row.clear);
    }
    // Through the method: BeginInsertion is refused before the printer is asked anything.
    probeScript().items = {{33, 1}};
    clearSent();
    LONG rc = -1;
    drive([&] { rc = so->BeginInsertion(1000); });
    EXPECT_EQ(Codes(rc, rce()), wrongMode);
    // Cleaning is refused while the scanner reads.
    probeScript().items = {{35, 1}};
    LONG ext = -1;
    EXPECT_EQ(Codes(model.DI_Clean(ext), ext), wrongMode);
}

TEST_F(ModelScenario, RereadOnlyWhileTheReadAllowsItAndNotAfterBeginRemoval)
{
    auto& model = use<SlipProbe<CProcY8k3>>(MicrVariant::ServiceA);
    probeScript().recordAnalysis = false;
    model.beginRead();
    // Bit 4 of the read result's first byte: no reread.
    model.CheckDataAnalyze(text({0x10}), "");
    EXPECT_EQ(model.rereadPossible(), 0);
    LONG ext = -1;
    EXPECT_EQ(Codes(model.DI_Reread(ext), ext), Codes(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE));
    // Allowed, the reread goes on to the slip: a check in the path, the printer not waiting for
    // one, 114/201.
    emit(reply::autoStatus(reply::kSlipTop | reply::kSlipBottom));
    model.setRereadPossible(1);
    LONG rc = -1;
    drive([&] { rc = model.DI_Reread(ext); });
    EXPECT_EQ(Codes(rc, ext), Codes(OPOS_E_EXTENDED, CProcCommon::kMicrNoCheck));
    model.setRereadPossible(1);
    drive([&] { rc = so->BeginRemoval(100); });
    EXPECT_EQ(model.rereadPossible(), 0);
    ext = -1;
    EXPECT_EQ(Codes(model.DI_Reread(ext), ext), Codes(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE));
}

TEST_F(ModelScenario, RecoveryBlockAndItsTimeOut)
{
    serviceA();
    setDword(u"CapASB", 0x1000);
    auto& model = use<SlipProbe<CProcY8k4>>(MicrVariant::ServiceA);
    CCmdY8k4 builder(MicrVariant::ServiceA);
    // One block, the prefix in front of its first command only.
    const std::string block = built(builder, kCmdSetBitcustomize, 0, 0) + built(builder, kCmdSetMICRASBOn, 0, 1) +
                              built(builder, kCmdSetBackwardRemove, 0, 1) + built(builder, kCmdSetPtrASBOn, 0, 1);
    EXPECT_TRUE(wasSent(block));
    EXPECT_TRUE(wasSent(text({0x1B, 0x3D, 0x01, 0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01})));   // the slip pull
    // No status: 106/10019 after 3000 ms, the flag back at 0.
    LONG ext = -1, rc = -1;
    const std::uint64_t ms = drive([&] { rc = model.RecoverDevice(ext); });
    EXPECT_EQ(Codes(rc, ext), Codes(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY));
    EXPECT_GE(ms, CProcCommon::kReplyWaitMs);
    EXPECT_EQ(model.GetEventFlag(), 0u);
}

TEST_F(ModelScenario, OfflineExecutionQueryWithoutReply)
{
    auto& model = use<SlipProbe<CProcY8k5>>(MicrVariant::ServiceA);
    LONG ext = -1, rc = -1;
    const std::uint64_t ms = drive([&] { rc = model.CheckOfflineExecution(ext); });
    EXPECT_EQ(Codes(rc, ext), Codes(OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE));
    EXPECT_GE(ms, CProcCommon::kReplyWaitMs);
    EXPECT_EQ(model.GetEventFlag(), 0u);
}

// The printer's "N" block with "0" asks for the error recovery unless the printer service holds
// the printer.
TEST_F(ModelScenario, RecoveryAskedByTheNBlockOnlyWithoutThePrinterService)
{
    struct Row {
        const char* what;
        std::string block;
        LONG claimedDevice;
        bool recovers;
    };
    const Row rows[] = {
        {"N 0, printer service away", reply::result37('N', "x0"), 0, true},
        {"N 0, printer service there", reply::result37('N', "x0"), 1, false},
        {"N 1", reply::result37('N', "x1"), 0, false},
    };
    auto& model = use<SlipProbe<CProcY3k>>(MicrVariant::ServiceA);
    CCmdY3k builder(MicrVariant::ServiceA);
    const std::string recover = built(builder, kCmdRecoverError, 0, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        probeScript().claimedDevice = row.claimedDevice;
        clearSent();
        drive([&] { feed(model, row.block); });
        EXPECT_EQ(wasSent(recover), row.recovers);
        if (!row.recovers) {
            EXPECT_TRUE(sent().empty());
        }
    }
}

TEST_F(ModelScenario, ScrambledLineUnscrambledOnlyWhenItsBitIsSet)
{
    const std::string line = "t907150448t";
    std::string scrambled;
    for (char c : line) scrambled.push_back(static_cast<char>(devsim::micrScrambleKey - static_cast<BYTE>(c)));
    struct Row {
        const char* what;
        char function;
        BYTE status;
        int micrMode;
        std::string chars;
        std::optional<std::string> analysed;   // the characters the analysis got
    };
    const Row rows[] = {
        {"'*' scrambled", '*', 0x04, 1, scrambled, line},
        {"'*' bit 2 clear: unchanged", '*', 0x40, 1, line, line},
        {"'*' bit 2 clear, scrambled bytes stay", '*', 0x40, 1, scrambled, scrambled},
        {"MICR mode off: no read", '*', 0x04, 0, scrambled, std::nullopt},
    };
    auto& model = use<SlipProbe<CProcY8k5>>(MicrVariant::ServiceA);
    probeScript().recordAnalysis = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        probeScript().analysed.clear();
        model.SetMicrMode(row.micrMode);
        feed(model, reply::result37(row.function, std::string(1, static_cast<char>(row.status)) + "@\x1F" + row.chars));
        if (!row.analysed) {
            EXPECT_TRUE(probeScript().analysed.empty());
            continue;
        }
        ASSERT_EQ(probeScript().analysed.size(), 1u);
        EXPECT_EQ(probeScript().analysed[0].second, *row.analysed);
    }
}

}   // namespace
