// The N613II device preparation on a scripted preparation IO: its parameters, the offline-execution
// read by the device key (group, option, a missing key) and by the printer's custom value 12 (on,
// off, a short reply, none), and the core's initialisation with the offline-execution block; the
// family's creator and its place before the N613 one.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/impact/common/CDevicePreparationN613.h"
#include "posprinter/models/impact/n613ii/CDevicePreparationN613II.h"

#include "posprinter/models/shared/tests/PreparationScript.h"

#include "platform/registry/Registry.h"
#include "platform/testing/RegistryRootTest.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace posprinter;
using namespace posprinter::preptest;

namespace {

const CoreBytes kPrefix = bytes({0x1B, 0x3D, 0x01});
// The length bytes 02 00 count 06 and 0C, the latter being 12. The script is keyed by such command
// tails, while the log holds the whole send, for this one with kPrefix in front.
const CoreBytes kCustomValue12 = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C});
const CoreBytes kInitEnd = bytes({0x1B, 0x63, 0x33, 0x00});
const CoreBytes kOffline = bytes({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF});
const CoreBytes kPowerQuery = bytes({0x1D, 0x49, 0x71});
const char16_t kKeyPath[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\N613IIB";

// A '7' reply to custom value 12 with the given value byte (byte 5).
CoreBytes customValue(char value) { return bytes({'7', 0x27, 0x0C, '1', '2', value, 0}); }

// Records whether the preparation told it of the offline-execution mode.
class OfflineState : public CPtrCommonState {
public:
    OfflineState() : CPtrCommonState(nullptr, nullptr, nullptr) {}
    // Counts the call and then runs the real method, so a test can check both how often the state
    // was told and that IsOfflineExecution follows.
    void EnableOfflineExecutionSetting() override
    {
        ++enabled;
        CPtrCommonState::EnableOfflineExecutionSetting();
    }
    int enabled = 0;
};

class N613IIPreparation : public plat::testing::RegistryRootTest {
protected:
    // One preparation with its scripted IO and state. The family reference points into prep, so
    // prep is declared first; io is a plain view of an object that prep takes over in the
    // constructor.
    struct Rig {
        BoundPreparationA prep{u"QV-N613IIB", &printerkit::MakeFamilyPreparation<CDevicePreparationN613II>};
        CDevicePreparationN613II& family = static_cast<CDevicePreparationN613II&>(prep.Family());
        ScriptedIO* io = nullptr;
        OfflineState state;
        Rig()
        {
            auto owned = std::make_unique<ScriptedIO>();
            io = owned.get();
            prep.SetPreparationIO(std::move(owned));
            prep.SetLogicalDevice(u"N613IIB");
            prep.SetupRcmdCommand();
            prep.SetupDeviceFeatureFlags();
            state.InitInstance();
            prep.UseState(&state);
        }
    };
    // Writes the device key. Port is written on every call so that the key exists even when group
    // and option are left out; a null group or an empty offline leaves that value absent, which is
    // a different case from writing 0.
    void device(const char16_t* group, std::optional<DWORD> offline)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKeyPath, u"Port", u"SIM"), ERROR_SUCCESS);
        if (group) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKeyPath, u"GroupID", group), ERROR_SUCCESS);
        }
        if (offline) {
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKeyPath, u"OfflineExecutionDevice", *offline),
                      ERROR_SUCCESS);
        }
    }
};

TEST_F(N613IIPreparation, ParametersAreTheN613sWithTheSixthAndTwelfth)
{
    Rig rig;
    const std::vector<LONG> flags = {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rig.prep.FeatureFlag(i), flags[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(rig.prep.SetupDeviceFeatureFlags(), 1);
    EXPECT_EQ(rig.prep.PowerNotifyQuery(), kPowerQuery);
}

TEST_F(N613IIPreparation, OfflineExecutionReadByTheKeyAndThePrinter)
{
    struct Row {
        const char* what;
        bool key;
        const char16_t* group;
        std::optional<DWORD> offline;
        std::optional<CoreBytes> reply;   // the answer to custom value 12; none: no answer
        // The result says whether the read went through, the flag whether the mode is on: a '0'
        // answer gives 1 and 0, a short reply 0 and 0.
        LONG result, flag;
        bool asked;
        // The raw character is stored, so '1' is kept as 49, not as 1; none means that nothing may
        // be stored.
        std::optional<DWORD> stored;
    };
    // With a device key, the rows expect the question just for group Ptrs_E with the option at 1;
    // without a key it is asked too. The rows that expect no question still script a '1' answer,
    // so a query sent by mistake would turn the flag on as well as show in the log.
    const Row rows[] = {
        {"on", true, u"Ptrs_E", 1, customValue('1'), 1, 1, true, DWORD{'1'}},
        {"any byte but '0' is on", true, u"Ptrs_E", 1, customValue('2'), 1, 1, true, DWORD{'2'}},
        {"off", true, u"Ptrs_E", 1, customValue('0'), 1, 0, true, DWORD{'0'}},
        {"a reply under six bytes", true, u"Ptrs_E", 1, bytes({'7', 0x27, 0x0C, '1', '2'}), 0, 0, true, std::nullopt},
        {"no reply: the wait's result", true, u"Ptrs_E", 1, std::nullopt, 0, 0, true, std::nullopt},
        {"group Ptrs_B", true, u"Ptrs_B", 1, customValue('1'), 1, 0, false, std::nullopt},
        {"group ptrs_b, any letter case", true, u"ptrs_b", 1, customValue('1'), 1, 0, false, std::nullopt},
        {"no group", true, nullptr, 1, customValue('1'), 1, 0, false, std::nullopt},
        {"not an offline-execution device", true, u"Ptrs_E", 0, customValue('1'), 1, 0, false, std::nullopt},
        {"no option", true, u"Ptrs_E", std::nullopt, customValue('1'), 1, 0, false, std::nullopt},
        {"no key: the printer is asked", false, nullptr, std::nullopt, customValue('1'), 1, 1, true, DWORD{'1'}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The rows share the registry, so values left by the row before would decide this one; the
        // last row needs the key gone altogether.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKeyPath);
        if (r.key) device(r.group, r.offline);
        Rig rig;
        if (r.reply) rig.io->script[kCustomValue12] = {CDevicePreparationIO::ReplyBlock, *r.reply};
        EXPECT_EQ(rig.family.ReadOfflineExecutionDevice(), r.result);
        EXPECT_EQ(rig.prep.OfflineExecutionFlag(), r.flag);
        // The state is told once when the mode is on and not at all when it is off.
        EXPECT_EQ(rig.state.enabled, r.flag);
        EXPECT_EQ(rig.state.IsOfflineExecution() != 0, r.flag == 1);
        if (r.asked) {
            ASSERT_EQ(rig.io->sent.size(), 1u);
            EXPECT_EQ(rig.io->sent[0], kPrefix + kCustomValue12);
        } else {
            EXPECT_TRUE(rig.io->sent.empty());
        }
        if (r.stored) {
            EXPECT_EQ(rig.io->stored, (std::map<std::u16string, DWORD>{{u"QV.CustomValue.12", *r.stored}}));
        } else {
            EXPECT_TRUE(rig.io->stored.empty());
        }
    }
    // The flag is cleared at each read.
    device(u"Ptrs_E", 1);
    // One rig serves both reads: the '1' sets the flag, and the '0' answered next has to bring it
    // back to 0. The return value stays 1, as both reads succeed.
    Rig rig;
    rig.io->script[kCustomValue12] = {CDevicePreparationIO::ReplyBlock, customValue('1')};
    EXPECT_EQ(rig.family.ReadOfflineExecutionDevice(), 1);
    rig.io->script[kCustomValue12] = {CDevicePreparationIO::ReplyBlock, customValue('0')};
    EXPECT_EQ(rig.family.ReadOfflineExecutionDevice(), 1);
    EXPECT_EQ(rig.prep.OfflineExecutionFlag(), 0);
}

TEST_F(N613IIPreparation, InitialisationWithTheOfflineExecutionBlock)
{
    device(u"Ptrs_E", 1);
    const CoreBytes status = bytes({0x14, 0x00, 0x00, 0x0F});
    struct Row {
        const char* what;
        char value;
        bool statusAfterInit, statusAfterOffline;
        LONG result;
        size_t sends;
    };
    // The sends come in the order custom value read, initialisation blocks, offline block, power
    // query. All four go out when the mode is on, the third is left out when it is off, and a
    // missing status ends the run after the block that lacked it: 2 sends after the
    // initialisation, 3 after the offline block.
    const Row rows[] = {
        {"offline execution on", '1', true, true, 1, 4},
        {"off: no offline block", '0', true, true, 1, 3},
        {"no status after the blocks", '1', false, true, 0, 2},
        {"no status after the offline block", '1', true, false, 0, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Rig rig;
        rig.io->script[kCustomValue12] = {CDevicePreparationIO::ReplyBlock, customValue(r.value)};
        if (r.statusAfterInit) rig.io->script[kInitEnd] = {CDevicePreparationIO::ReplyStatus, status};
        if (r.statusAfterOffline) rig.io->script[kOffline] = {CDevicePreparationIO::ReplyStatus, status};
        rig.io->script[kPowerQuery] = {CDevicePreparationIO::ReplyInformation, bytes({'_', '1', 0})};
        EXPECT_EQ(rig.prep.InitializeForCoreDevice(), r.result);
        ASSERT_EQ(rig.io->sent.size(), r.sends);
        EXPECT_EQ(rig.io->sent[0], kPrefix + kCustomValue12);
        // 64 zero bytes lead the block and 19 command bytes follow, 83 in all. The last four are
        // kInitEnd, the key under which the status answer is scripted.
        const CoreBytes init = CoreBytes(64, '\0') +
            bytes({0x1B, 0x3D, 0x01, 0x10, 0x05, 0x02, 0x1B, 0x40, 0x1D, 0x61, 0xFF, 0x1B, 0x63, 0x34, 0xFC, 0x1B,
                   0x63, 0x33, 0x00});
        EXPECT_EQ(rig.io->sent[1], init) << "no GS ( B: the first parameter is 0";
        // The third row has the mode on but stops after two sends, so it has no entry 2 to look
        // at.
        if (r.value == '1' && r.sends > 2) {
            EXPECT_EQ(rig.io->sent[2], kPrefix + kOffline);
        }
        if (r.result == 1) {
            EXPECT_EQ(rig.io->sent.back(), kPrefix + kPowerQuery) << "then the power query";
        }
    }
    // A read that fails ends it before the initialisation.
    Rig silent;
    // The key written at the top still allows the question, and nothing is scripted: the one send
    // is the unanswered read.
    EXPECT_EQ(silent.prep.InitializeForCoreDevice(), 0);
    EXPECT_EQ(silent.io->sent.size(), 1u);
}

TEST_F(N613IIPreparation, CreatorRowsAndOrder)
{
    for (const char16_t* name : {u"QV-N613IIB", u"QV-N613IIDM_BM"}) {
        std::unique_ptr<::CDevicePreparation> p(CreateN613IIDevicePreparation(name));
        EXPECT_NE(dynamic_cast<CDevicePreparationN613II*>(&dynamic_cast<posprinter::BoundPreparationA&>(*p).Family()), nullptr);
    }
    // Letter case counts in the names: qv-n613iib finds nothing, though the group comparison above
    // accepts ptrs_b.
    for (const char16_t* name : {u"QV-N613B", u"qv-n613iib", u"QV-N576B"}) {
        std::unique_ptr<::CDevicePreparation> p(CreateN613IIDevicePreparation(name));
        EXPECT_EQ(p, nullptr);
    }
    const auto creators = DevicePreparationCreators();
    const auto ii = std::find(creators.begin(), creators.end(), &CreateN613IIDevicePreparation);
    const auto first = std::find(creators.begin(), creators.end(), &CreateN613DevicePreparation);
    // Both must be present first: a missing N613 creator would give end(), and the order check
    // below would then pass without meaning.
    ASSERT_NE(ii, creators.end());
    ASSERT_NE(first, creators.end());
    EXPECT_LT(ii, first) << "an N613II name reaches its own creator before the N613 one";
}

}   // namespace
