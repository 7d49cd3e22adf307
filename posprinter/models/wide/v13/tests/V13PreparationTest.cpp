// The label families' device preparation on a scripted preparation IO: the feature flags, the model
// id that turns the taken-sensor check on and off, the error-recovery table of status bits, and the
// families' creator.
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/wide/v13/CDevicePreparationV13.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

using namespace posprinter;

namespace {

// Values are taken as int, so bytes above 0x7F can be written in the braces without a narrowing
// error; the cast then brings each to char.
CoreBytes bytes(std::initializer_list<int> b)
{
    CoreBytes r;
    for (int x : b) r.push_back(static_cast<char>(x));
    return r;
}

// Answers each request by the script of its ending (kind 5, one byte); every send is kept.
class ScriptedIO : public CDevicePreparationIO {
public:
    std::vector<CoreBytes> sent;
    // Keyed by the end of a request, so an entry also matches when the family puts other bytes,
    // such as kPrefix, in front.
    std::map<CoreBytes, CoreBytes> script;
    bool failSends = false;

    // Returns 0 for a sent request and 1 for a failure. A failed send is still recorded in sent,
    // but it stops before the script is searched.
    LONG Send(const CoreBytes& b) override
    {
        sent.push_back(b);
        if (failSends) return 1;
        // Drops the previous answer first, so a request that no entry matches leaves nothing to
        // read instead of a stale reply.
        m_reply.reset();
        // The loop does not stop at a match, so the last matching entry in map order would win.
        // The endings used here do not overlap: kTaken ends in 04 08 03, which is not kError's 10
        // 04 03.
        for (const auto& [request, answer] : script)
            if (b.size() >= request.size() && b.compare(b.size() - request.size(), request.size(), request) == 0)
                m_reply = std::make_unique<CoreBytes>(answer);
        return 0;
    }
    // The timeout is ignored and nothing waits. An answer scripted as an empty string still counts
    // as arrived, because the test is on the pointer and not on the length.
    LONG WaitReply(LONG kind, DWORD) override { return kind == ReplyByte && m_reply ? 1 : 0; }
    // Hands the answer out once; a second call without a new Send gets an empty string.
    CoreBytes TakeReply(LONG) override
    {
        CoreBytes r = m_reply ? *m_reply : CoreBytes();
        m_reply.reset();
        return r;
    }

private:
    // Null means no reply came, while a non-null empty string means a reply without bytes. The
    // model id test needs both cases.
    std::unique_ptr<CoreBytes> m_reply;
};

const CoreBytes kPrefix = bytes({0x1B, 0x3D, 0x01});
const CoreBytes kModelId = bytes({0x1D, 0x49, 0x01});
const CoreBytes kPrinter = bytes({0x10, 0x04, 0x01}), kOffline = bytes({0x10, 0x04, 0x02}),
                kError = bytes({0x10, 0x04, 0x03}), kPaper = bytes({0x10, 0x04, 0x04}),
                kTaken = bytes({0x10, 0x04, 0x08, 0x03});

// Member order matters: family refers into prep, so prep has to be built first. The default family
// is the label one; the recovery table passes the liner-free class instead.
template <class Prep = CDevicePreparationV13> struct Rig {
    BoundPreparationA prep{u"QV-V13U", &printerkit::MakeFamilyPreparation<Prep>};
    Prep& family = static_cast<Prep&>(prep.Family());
    // Borrowed pointer: prep owns the IO after SetPreparationIO, and the tests use this one to
    // change the script and read what was sent.
    ScriptedIO* io = nullptr;
    Rig()
    {
        auto owned = std::make_unique<ScriptedIO>();
        io = owned.get();
        prep.SetPreparationIO(std::move(owned));
        prep.SetupRcmdCommand();
        prep.SetupDeviceFeatureFlags();
        // 0x12 is the quiet answer to all five status requests: bits 0x10 and 0x02 are set, and
        // none of the bits that the recovery table treats as an error. A test then changes one
        // entry only.
        for (const CoreBytes& s : {kPrinter, kOffline, kError, kPaper, kTaken}) io->script[s] = bytes({0x12});
    }
};

TEST(V13Preparation, FeatureFlagsAndTheModelId)
{
    Rig<> rig;
    // Indexed by flag number. Flag 5 is the one that follows the model id below, and it is already
    // 1 before any id has been read.
    const std::vector<LONG> flags = {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(rig.prep.FeatureFlag(i), flags[static_cast<size_t>(i)]) << i;

    // Id 77 has to leave both views of the check on: the family's own PeelerStatusCheck and
    // feature flag 5.
    rig.io->script[kModelId] = bytes({77});
    EXPECT_EQ(rig.prep.UpdateDeviceCapability(), 1);
    EXPECT_TRUE(rig.family.PeelerStatusCheck());
    EXPECT_EQ(rig.prep.FeatureFlag(5), 1);
    EXPECT_EQ(rig.io->sent.back(), kPrefix + kModelId);

    rig.io->script[kModelId] = bytes({64});
    EXPECT_EQ(rig.prep.UpdateDeviceCapability(), 1);
    EXPECT_FALSE(rig.family.PeelerStatusCheck()) << "another model switches the check off again";
    EXPECT_EQ(rig.prep.FeatureFlag(5), 0);

    // An empty reply, no reply or a failed send change nothing.
    rig.io->script[kModelId] = bytes({77});
    // Turns the check on again before the failures. Were it still off after id 64, the last two
    // expectations could not tell an unchanged state from one reset to off.
    rig.prep.UpdateDeviceCapability();
    rig.io->script[kModelId] = CoreBytes();
    EXPECT_EQ(rig.prep.UpdateDeviceCapability(), 0);
    // With the entry gone WaitReply gives 0, which is a different path from the empty reply just
    // above.
    rig.io->script.erase(kModelId);
    EXPECT_EQ(rig.prep.UpdateDeviceCapability(), 0);
    rig.io->failSends = true;
    EXPECT_EQ(rig.prep.UpdateDeviceCapability(), 0);
    EXPECT_TRUE(rig.family.PeelerStatusCheck());
    EXPECT_EQ(rig.prep.FeatureFlag(5), 1);
}

TEST(V13Preparation, TheErrorRecoveryTable)
{
    struct Row {
        CoreBytes status;
        int bit;
        bool peeler;
        LONG result;
    };
    // Result 0 means an error is still present and 1 means recovered. Rows with result 1 pin bits
    // that must not count, such as 0x04 in the printer status or 0x0C in the paper status. Bit
    // 0x04 of the taken sensor counts only while the peeler check is on.
    const Row rows[] = {
        {kPrinter, 0x20, false, 0}, {kPrinter, 0x08, false, 0}, {kPrinter, 0x04, false, 1},
        {kOffline, 0x04, false, 0}, {kOffline, 0x08, false, 0}, {kOffline, 0x20, false, 1},
        {kError, 0x04, false, 0},   {kError, 0x08, false, 0},   {kError, 0x20, false, 0},
        {kError, 0x40, false, 0},   {kError, 0x10, false, 1},   {kPaper, 0x20, false, 0},
        {kPaper, 0x40, false, 0},   {kPaper, 0x0C, false, 1},   {kTaken, 0x04, true, 0},
        {kTaken, 0x04, false, 1},   {kTaken, 0x08, true, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "request ending " << int(static_cast<unsigned char>(r.status.back()))
                                          << ", bit " << r.bit << ", peeler " << r.peeler);
        Rig<CDevicePreparationV13LinerFree> rig;
        // The peeler check is switched through the model id, as on a real device, so this exchange
        // has to succeed before the status under test is set.
        rig.io->script[kModelId] = bytes({r.peeler ? 77 : 64});
        ASSERT_EQ(rig.prep.UpdateDeviceCapability(), 1);
        // Puts one bit on top of the quiet answer: bit 0x20 gives 0x32. For bit 0x10 the value
        // stays 0x12, so that row is the all-clear case.
        rig.io->script[r.status] = bytes({0x12 | r.bit});
        EXPECT_EQ(rig.prep.CheckDeviceErrorRecovery(), r.result);
    }
    // A status that cannot be read is an error not yet cleared.
    Rig<> rig;
    rig.io->script.erase(kOffline);
    EXPECT_EQ(rig.prep.CheckDeviceErrorRecovery(), 0);
}

TEST(V13Preparation, TheCreatorByModelName)
{
    struct Row {
        const char16_t* name;
        int kind;   // 0 none, 1 label, 2 liner-free
    };
    // The name comparison is case sensitive: u"qv-v13" gives no preparation, just like a name of
    // another family.
    for (const Row& r : {Row{u"QV-V13", 1}, Row{u"QV-V13U", 1}, Row{u"QV-V13LinerFreeP_WAXY", 2},
                         Row{u"qv-v13", 0}, Row{u"QV-C46IV", 0}}) {
        std::unique_ptr<::CDevicePreparation> p(CreateV13DevicePreparation(r.name));
        // A null p gives a null bound, and both flags below then stay false.
        auto* bound = dynamic_cast<BoundPreparationA*>(p.get());
        const bool linerFree = bound && dynamic_cast<CDevicePreparationV13LinerFree*>(&bound->Family()) != nullptr;
        const bool label = bound && dynamic_cast<CDevicePreparationV13*>(&bound->Family()) != nullptr;
        // Kind 1 also demands that the object is not the liner-free class, so a plain name that
        // produced the liner-free family would fail here.
        EXPECT_EQ(r.kind == 0 ? !p : (r.kind == 2 ? linerFree : label && !linerFree), true);
    }
}

}   // namespace
