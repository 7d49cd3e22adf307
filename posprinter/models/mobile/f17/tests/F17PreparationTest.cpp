// The F17 device preparation on a scripted preparation IO: the command strings and flags, the
// offline-execution read (customize value 12) with the value kept, the battery read handed to the
// state, the 42-column motion units, and the family's creator rows.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/mobile/common/CDevicePreparationF17.h"

#include "outside/IoCoreA/include/PtrCommonState.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

using namespace posprinter;

namespace {

// Takes ints so that values above 0x7F, such as 0xCB, can be listed in braces without a narrowing
// error; the cast keeps the bit pattern.
CoreBytes bytes(std::initializer_list<int> b)
{
    CoreBytes r;
    for (int x : b) r.push_back(static_cast<char>(x));
    return r;
}

// Answers each request by its script (the reply goes to the kind the script names); every send and
// every stored number is kept.
class ScriptedIO : public CDevicePreparationIO {
public:
    // kind is matched against the kind that WaitReply and TakeReply are asked for, so a reply
    // scripted under another kind looks like silence.
    struct Answer {
        LONG kind;
        CoreBytes reply;
    };
    std::vector<CoreBytes> sent;
    std::map<CoreBytes, Answer> script;
    std::map<std::u16string, DWORD> stored;
    // Counted from zero: 0 fails the first send, 1 lets one send through and fails the second, and
    // a negative value turns failing off.
    int failFrom = -1;   // sends from this one on fail

    LONG Send(const CoreBytes& b) override
    {
        // Kept before the failure check, so a failed send is counted too; the tests rely on this
        // to see that a request was tried.
        sent.push_back(b);
        if (failFrom >= 0 && static_cast<int>(sent.size()) > failFrom) return 1;
        // Replies left unread from an earlier request are dropped here, so they cannot answer this
        // one.
        m_replies.clear();
        // The request is looked for anywhere in the sent bytes, so a script key works with or
        // without the device prefix, and one long block can trigger several answers. They queue in
        // the map's key order, not in their order within the block.
        for (const auto& [request, answer] : script)
            if (b.find(request) != CoreBytes::npos)
                m_replies.push_back(answer);
        return 0;
    }
    // Only looks, leaving the reply for TakeReply. The timeout is ignored, so an unanswered
    // request costs the test no time.
    LONG WaitReply(LONG kind, DWORD) override
    {
        for (const Answer& a : m_replies)
            if (a.kind == kind) return 1;
        return 0;
    }
    CoreBytes TakeReply(LONG kind) override
    {
        for (auto it = m_replies.begin(); it != m_replies.end(); ++it)
            if (it->kind == kind) {
                // Copied before the erase, which destroys the element and makes the iterator
                // unusable; hence the return straight after it.
                CoreBytes r = it->reply;
                m_replies.erase(it);
                return r;
            }
        return {};
    }
    LONG StoreNumber(const std::u16string& name, DWORD value) override
    {
        stored[name] = value;
        return 0;
    }

private:
    std::deque<Answer> m_replies;
};

// Records what the preparation hands the category's state.
class RecordingState : public CPtrCommonState {
public:
    // The overrides below only record, so the three null pointers are not needed by them.
    RecordingState() : CPtrCommonState(nullptr, nullptr, nullptr) {}
    std::vector<std::pair<LONG, CoreBytes>> records;
    int offlineEnabled = 0;
    void SetState(LONG kind, const CoreBytes& record) override { records.emplace_back(kind, record); }
    void EnableOfflineExecutionSetting() override { ++offlineEnabled; }
};

// The prefix is kept apart because the request getters return bare commands, while the bytes that
// go out carry it in front.
const CoreBytes kPrefix = bytes({0x1B, 0x3D, 0x01});
// GS ( E with length 2: function 6, then 0x0C, which is customize value 12.
const CoreBytes kCustom12 = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C});
const CoreBytes kBattery = bytes({0x10, 0x14, 0x07, 0x05});

// The '7' block answer to customize value 12, the value at byte 6, ended by NUL.
CoreBytes custom12Reply(char value) { return bytes({'7', 0x27, 0x0C, 0x00, 0x00, value, 0x00}); }

// Sets up one preparation of the given class with its scripted IO and recording state. Tests fill
// io->script afterwards, before they call the method under test.
template <class Prep> struct Rig {
    BoundPreparationA prep{u"QV-F17B", &printerkit::MakeFamilyPreparation<Prep>};
    // Refers into prep, so prep has to be declared first. The cast holds because the factory
    // passed above makes a Prep.
    Prep& family = static_cast<Prep&>(prep.Family());
    // Not owned: the preparation owns the IO once the constructor has moved it in.
    ScriptedIO* io = nullptr;
    RecordingState state;
    Rig()
    {
        auto owned = std::make_unique<ScriptedIO>();
        // Taken before the move, which leaves owned null.
        io = owned.get();
        prep.SetPreparationIO(std::move(owned));
        prep.SetupRcmdCommand();
        prep.SetupDeviceFeatureFlags();
        state.InitInstance();
        prep.UseState(&state);
    }
};

TEST(F17Preparation, CommandStringsAndFlags)
{
    Rig<CDevicePreparationF17> f17;
    Rig<CDevicePreparationF17Mode42C> m42;
    // A braced list needs one element type, so the 42-column family is cast to its F17 base to
    // match the first pair.
    for (auto [prep, p] : {std::pair{&f17.prep, &f17.family}, std::pair{&m42.prep, static_cast<CDevicePreparationF17*>(&m42.family)}}) {
        EXPECT_EQ(p->DevicePrefix(), kPrefix);
        EXPECT_EQ(p->MemorySwitchRequest(), bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}));
        // Three commands in one string: function 1 with "IN", function 3 for switch 8, function 2
        // with "OUT". The middle length is 0x0A because the function byte, the switch number and
        // eight digits make ten bytes.
        EXPECT_EQ(p->MemorySwitchSetSequence(),
                  bytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08,
                         '2', '2', '2', '2', '2', '2', '2', '1', 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55,
                         0x54}));
        // The length field says 4 but only 0x30 follows, so three parameter bytes are still to be
        // supplied.
        EXPECT_EQ(p->EscParenSTemplate(), bytes({0x1B, 0x28, 0x73, 0x04, 0x00, 0x30}));
        EXPECT_EQ(p->BatteryStatusRequest(), kBattery);
        EXPECT_EQ(prep->CustomValue12Request(), kCustom12);
        // The loop below runs to kPreparationFlags and indexes this list, so a flag added to the
        // class needs an entry here as well.
        const std::vector<LONG> flags = {1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1};
        EXPECT_EQ(p->InitializePreparationFlags(), 1);
        for (int i = 0; i < CDevicePreparationF17::kPreparationFlags; ++i)
            EXPECT_EQ(p->PreparationFlag(i), flags[static_cast<size_t>(i)]) << i;
        // The core's initialisation: no GS ( B, the wait for the automatic status, no power notice.
        for (int i = 0; i < CDevicePreparationF17::kFeatureFlags; ++i) EXPECT_EQ(p->FeatureFlag(i), i == 1 ? 1 : 0) << i;
    }
    // GS P with 0xCB twice: both motion units become 1/203 inch.
    EXPECT_EQ(m42.family.MotionUnitCommand(), bytes({0x1D, 0x50, 0xCB, 0xCB}));
}

TEST(F17Preparation, OfflineExecutionSettingReplies)
{
    // flag is what the preparation reports afterwards, stateMarked how often the state was told
    // that the setting is on.
    struct Row {
        const char* what;
        bool answers;
        CoreBytes reply;
        bool failSend;
        LONG result, flag;
        int stateMarked;
        bool stored;
        DWORD value;
    };
    // The full reply has seven bytes with the value at index 5. Cutting it to six loses only the
    // NUL and still works; cutting it to five loses the value, and the read fails. The number
    // stored is the character code, so '0' is kept as 48, not 0.
    const Row rows[] = {
        {"byte 6 '0': off", true, custom12Reply('0'), false, 1, 0, 0, true, '0'},
        {"byte 6 '1': on", true, custom12Reply('1'), false, 1, 1, 1, true, '1'},
        {"any other byte: on", true, custom12Reply('7').substr(0, 6), false, 1, 1, 1, true, '7'},
        {"a 5-byte reply: 0, nothing kept", true, custom12Reply('0').substr(0, 5), false, 0, 0, 0, false, 0},
        {"an empty reply", true, CoreBytes(), false, 0, 0, 0, false, 0},
        {"no reply", false, CoreBytes(), false, 0, 0, 0, false, 0},
        {"the send fails", false, CoreBytes(), true, 0, 0, 0, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Rig<CDevicePreparationF17> rig;
        if (r.answers) rig.io->script[kCustom12] = {CDevicePreparationIO::ReplyBlock, r.reply};
        // With 0 the very first send fails, which is the request itself.
        rig.io->failFrom = r.failSend ? 0 : -1;
        EXPECT_EQ(rig.family.CheckOfflineExecutionSetting(), r.result);
        EXPECT_EQ(rig.prep.OfflineExecutionFlag(), r.flag);
        EXPECT_EQ(rig.state.offlineEnabled, r.stateMarked);
        // One send in each row, the failing ones included: the read does not try again.
        ASSERT_EQ(rig.io->sent.size(), 1u);
        EXPECT_EQ(rig.io->sent[0], kPrefix + kCustom12);
        const auto kept = rig.io->stored.find(CDevicePreparationF17::kCustomValue12Name);
        EXPECT_EQ(kept != rig.io->stored.end(), r.stored);
        // The expectation above does not stop the test, so the iterator is checked again before it
        // is used.
        if (r.stored && kept != rig.io->stored.end()) {
            EXPECT_EQ(kept->second, r.value);
        }
        // A second read clears the flag first.
        rig.io->script.clear();
        // With no script left this read gets no answer. The rows that had set the flag to 1 show
        // that it does not survive a failed read.
        rig.family.CheckOfflineExecutionSetting();
        EXPECT_EQ(rig.prep.OfflineExecutionFlag(), 0);
    }
}

TEST(F17Preparation, NoOfflineAnswerStopsTheInitialisation)
{
    // The 42-column class is used because it has the most to send after the offline read; its
    // script is empty, so that read fails.
    Rig<CDevicePreparationF17Mode42C> rig;
    EXPECT_EQ(rig.prep.InitializeForCoreDevice(), 0);
    ASSERT_EQ(rig.io->sent.size(), 1u) << "neither the core's blocks nor the motion units go out";
    EXPECT_EQ(rig.io->sent[0], kPrefix + kCustom12);
}

TEST(F17Preparation, InitialisationRunsTheCoreAndTheMotionUnits)
{
    // Off is still a successful read: the initialisation goes on because an answer came, not
    // because of its value.
    const CoreBytes off = custom12Reply('0');
    Rig<CDevicePreparationF17> f17;
    f17.io->script[kCustom12] = {CDevicePreparationIO::ReplyBlock, off};
    // The core's blocks wait for the automatic status (second flag): answer it.
    f17.io->script[bytes({0x1D, 0x61, static_cast<char>(0xFF)})] = {CDevicePreparationIO::ReplyStatus, bytes({0x14, 0, 0, 0x0F})};
    EXPECT_EQ(f17.prep.InitializeForCoreDevice(), 1);
    // The offline read comes first, then the core's commands in a single block.
    ASSERT_EQ(f17.io->sent.size(), 2u);
    EXPECT_EQ(f17.io->sent[1].substr(0, 64), CoreBytes(64, '\0'));
    // After the 64 NULs come the device prefix, DLE ENQ 2 and ESC @, with GS a directly behind
    // them, which leaves no room for a GS ( B.
    EXPECT_EQ(f17.io->sent[1].substr(64, 10), bytes({0x1B, 0x3D, 0x01, 0x10, 0x05, 0x02, 0x1B, 0x40, 0x1D, 0x61}))
        << "without GS ( B";

    Rig<CDevicePreparationF17Mode42C> m42;
    // Both answers are needed again, as this class runs the same two steps before its third send.
    m42.io->script = f17.io->script;
    EXPECT_EQ(m42.prep.InitializeForCoreDevice(), 1);
    ASSERT_EQ(m42.io->sent.size(), 3u);
    EXPECT_EQ(m42.io->sent[2], kPrefix + bytes({0x1D, 0x50, 0xCB, 0xCB}));
    // Recovery: the core's initialisation and the motion units, without the offline read.
    m42.io->sent.clear();
    EXPECT_EQ(m42.prep.RecoverForCoreDevice(), 1);
    // The status answer is still in the script, so the core's block succeeds and the motion units
    // follow it.
    ASSERT_EQ(m42.io->sent.size(), 2u);
    EXPECT_EQ(m42.io->sent[1], kPrefix + bytes({0x1D, 0x50, 0xCB, 0xCB}));
    // The motion units cannot be written: 0.
    m42.io->failFrom = 0;
    // Earlier sends already count towards failFrom, so with 0 this one fails whatever the list
    // holds.
    EXPECT_EQ(m42.family.SendMotionUnits(), 0);
}

TEST(F17Preparation, BatteryReplyReachesAStateNotYetInitialised)
{
    const CoreBytes battery = bytes({'7', 'E', '1', '3', 0});
    Rig<CDevicePreparationF17> rig;
    rig.io->script[kBattery] = {CDevicePreparationIO::ReplyBlock, battery};
    CoreBytes got;
    EXPECT_EQ(rig.family.ReadBatteryStatus(&got), 1);
    EXPECT_EQ(got, battery);
    EXPECT_EQ(rig.io->sent.back(), kPrefix + kBattery);
    // The read only keeps the reply; this call passes it on, and the rig's state still counts as
    // not initialised here.
    rig.prep.SetRealTimeASBForAllDeviceCategory();
    ASSERT_EQ(rig.state.records.size(), 1u);
    EXPECT_EQ(rig.state.records[0].first, 6);
    EXPECT_EQ(rig.state.records[0].second, battery);
    // An initialised state keeps its own battery data.
    rig.state.EnableInitialized();
    rig.prep.SetRealTimeASBForAllDeviceCategory();
    // Still the one record from before, so the second call added nothing.
    EXPECT_EQ(rig.state.records.size(), 1u);
    // No reply, an empty reply or a failed send: 0 and nothing handed on.
    Rig<CDevicePreparationF17> silent;
    // A marker value: it shows that a failed read leaves the caller's buffer alone instead of
    // clearing it.
    CoreBytes untouched = bytes({'x'});
    EXPECT_EQ(silent.family.ReadBatteryStatus(&untouched), 0);
    EXPECT_EQ(untouched, bytes({'x'}));
    silent.io->script[kBattery] = {CDevicePreparationIO::ReplyBlock, CoreBytes()};
    EXPECT_EQ(silent.family.ReadBatteryStatus(&untouched), 0);
    silent.io->failFrom = 0;
    EXPECT_EQ(silent.family.ReadBatteryStatus(&untouched), 0);
    silent.prep.SetRealTimeASBForAllDeviceCategory();
    EXPECT_TRUE(silent.state.records.empty());
}

TEST(F17Preparation, LabelModelsRecoverOnlyWithoutAnErrorOrAWaitingLabel)
{
    // The real-time reads by their request (DLE EOT n, and 8 3 for the label status).
    const CoreBytes printer = bytes({0x10, 0x04, 0x01}), offline = bytes({0x10, 0x04, 0x02}),
                    error = bytes({0x10, 0x04, 0x03}), paper = bytes({0x10, 0x04, 0x04}),
                    label = bytes({0x10, 0x04, 0x08, 0x03});
    struct Row {
        const char* what;
        std::map<CoreBytes, int> status;   // a request missing: unanswered
        LONG recovered;
    };
    // 0x12 is the pair of bits that is set in every DLE EOT status byte, so it means nothing to
    // report. The label status has no such bits and is clear at 0.
    const std::map<CoreBytes, int> clear{{printer, 0x12}, {offline, 0x12}, {error, 0x12}, {paper, 0x12}, {label, 0}};
    // Copies the clear set and changes one answer, so each row tests a single cause.
    const auto with = [&](const CoreBytes& request, int value) {
        auto m = clear;
        m[request] = value;
        return m;
    };
    auto unanswered = clear;
    unanswered.erase(label);
    // Each value is 0x12 with the named bits added: 0x12 + 0x08 = 0x1A, 0x12 + 0x60 = 0x72. The
    // row 0x0B sets label bits around 0x04 but not 0x04 itself.
    const Row rows[] = {
        {"every read clear", clear, 1},
        {"printer offline (0x08)", with(printer, 0x1A), 0},
        {"cover open (offline 0x04)", with(offline, 0x16), 0},
        {"paper end stop (offline 0x08)", with(offline, 0x1A), 0},
        {"an error cause (0x40)", with(error, 0x52), 0},
        {"an error cause (0x20)", with(error, 0x32), 0},
        {"an error cause (0x08)", with(error, 0x1A), 0},
        {"roll paper end (0x60)", with(paper, 0x72), 0},
        {"near end only (0x0C) is no error", with(paper, 0x1E), 1},
        {"a label waits at the peeler (0x04)", with(label, 0x04), 0},
        {"other label bits", with(label, 0x0B), 1},
        {"the label status unanswered", unanswered, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Rig<CDevicePreparationF17Label> rig;
        // Keyed with the prefix, so a read is answered only if the prefix stands directly in front
        // of its request.
        for (const auto& [request, value] : r.status)
            rig.io->script[kPrefix + request] = {CDevicePreparationIO::ReplyByte, bytes({value})};
        EXPECT_EQ(rig.prep.CheckDeviceErrorRecovery(), r.recovered);
    }
    // The label status alone: its byte and the request as it went.
    Rig<CDevicePreparationF17Label> rig;
    rig.io->script[kPrefix + label] = {CDevicePreparationIO::ReplyByte, bytes({0x04})};
    LONG status = 0;
    // The value comes back through the reference; the return value says only whether the status
    // was read.
    EXPECT_EQ(rig.family.GetLabelStatus(status), 1);
    EXPECT_EQ(status, 0x04);
    EXPECT_EQ(rig.io->sent.back(), kPrefix + label);
}

TEST(F17Preparation, CreatorRows)
{
    struct Row {
        const char16_t* name;
        const char* made;   // "F17", "42C", "label" or null
    };
    // The lower-case name shows that case counts, and the last two names belong to other families,
    // which this creator has to refuse.
    const Row rows[] = {
        {u"QV-F17B", "F17"},         {u"QV-F17W", "F17"},          {u"QV-F17M-42CW", "42C"},
        {u"QV-F17-42CB", "42C"},     {u"QV-F17PEELERMB", "label"}, {u"QV-F17PEELERB", "label"},
        {u"qv-f17b", nullptr},       {u"QV-F25IIB", nullptr},      {u"QV-C46IV", nullptr},
    };
    for (const Row& r : rows) {
        // Narrows each char16_t to char, which is enough for these plain ASCII names.
        SCOPED_TRACE(std::string(r.name, r.name + std::char_traits<char16_t>::length(r.name)));
        std::unique_ptr<::CDevicePreparation> p(CreateF17DevicePreparation(r.name));
        if (!r.made) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        // The family object sits inside the bound preparation, so two casts are needed. The outer
        // one is to a reference and throws if the creator returned another type.
        EXPECT_EQ(dynamic_cast<CDevicePreparationF17Mode42C*>(&dynamic_cast<posprinter::BoundPreparationA&>(*p).Family()) != nullptr, std::string(r.made) == "42C");
        EXPECT_EQ(dynamic_cast<CDevicePreparationF17Label*>(&dynamic_cast<posprinter::BoundPreparationA&>(*p).Family()) != nullptr, std::string(r.made) == "label");
        // Holds for all three kinds, since the 42-column and label classes derive from the F17
        // one.
        EXPECT_NE(dynamic_cast<CDevicePreparationF17*>(&dynamic_cast<posprinter::BoundPreparationA&>(*p).Family()), nullptr);
        EXPECT_EQ(p->DeviceName(), r.name);
    }
    bool registered = false;
    // Compared by function address, so the creator's place in the list does not matter.
    for (auto create : DevicePreparationCreators()) registered |= create == &CreateF17DevicePreparation;
    EXPECT_TRUE(registered) << "the module hands the family's creator to the device core's factory";
}

}   // namespace
