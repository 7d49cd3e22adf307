// A family's preparation inside device core A's preparation (on the core's double), as a service
// binds it: the core's hooks reach the family's, a hook the family leaves and the family's calls
// reach the core's, the command strings and flags the family fills are the core's, the
// preparation IO and the registered states reach the family through relays, and the creator
// makes the family's class only for the names its chooser takes.
#include "printerkit/devcore/PreparationBinding.h"

#include "outside/IoCoreA/include/DevicePreparation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using printerkit::CoreBytes;
using printerkit::CPtrFamilyPreparation;
using printerkit::CPtrPreparationIO;

using Bound = printerkit::BoundFamilyPreparation<::CDevicePreparation, ::CDevicePreparationIO, ::CPtrCommonState>;

// A preparation IO that records what is sent and answers one information reply.
class ScriptedIO final : public ::CDevicePreparationIO {
public:
    std::vector<CoreBytes> sent;
    std::vector<std::pair<std::u16string, DWORD>> stored;
    LONG Send(const CoreBytes& b) override
    {
        sent.push_back(b);
        return 0;
    }
    LONG WaitReply(LONG kind, DWORD) override { return kind == ReplyInformation ? 1 : 0; }
    CoreBytes TakeReply(LONG kind) override { return kind == ReplyInformation ? CoreBytes("_0", 2) : CoreBytes(); }
    LONG StoreNumber(const std::u16string& name, DWORD value) override
    {
        stored.emplace_back(name, value);
        return 0;
    }
};

// A family as the first service's families are written: a hook over the core's, flags of its
// own, an exchange on the preparation IO, and the registered states asked.
class TestFamily : public CPtrFamilyPreparation {
public:
    using CPtrFamilyPreparation::CPtrFamilyPreparation;
    void SetupRcmdCommand() override
    {
        CPtrFamilyPreparation::SetupRcmdCommand();
        m_powerNotifySetSequence = CoreBytes("\x1D\x28\x45", 3);
    }
    LONG SetupDeviceFeatureFlags() override
    {
        m_featureFlags[3] = 1;
        m_replyTimeoutMs = 700;
        return 0;
    }
    LONG GetCurrentPowerNotifySetting(LONG* on) override
    {
        if (SendWithPrefix(m_powerNotifyQuery) != 0) return 0;
        CPtrPreparationIO& io = PreparationIO();
        if (io.WaitReply(CPtrPreparationIO::ReplyInformation, m_replyTimeoutMs) != 1) return 0;
        *on = io.TakeReply(CPtrPreparationIO::ReplyInformation) == CoreBytes("_1", 2) ? 1 : 0;
        io.StoreNumber(u"PowerNotify", static_cast<DWORD>(*on));
        return 1;
    }
    LONG UpdateDeviceCapability() override
    {
        for (const CategoryEntry& entry : Categories())
            if (entry.state && !entry.state->IsInitialized()) entry.state->EnableOfflineExecutionSetting();
        m_offlineExecution = 1;
        return 0;
    }
};

printerkit::FamilyPreparationFactory chooseTest(const std::u16string& name)
{
    return name.find(u"QV-T1") != std::u16string::npos ? &printerkit::MakeFamilyPreparation<TestFamily> : nullptr;
}

TEST(PreparationBinding, HooksReachTheFamilyAndTheCore)
{
    Bound prep(u"QV-T1", &printerkit::MakeFamilyPreparation<TestFamily>);
    auto owned = std::make_unique<ScriptedIO>();
    ScriptedIO& io = *owned;
    prep.SetPreparationIO(std::move(owned));

    prep.SetupRcmdCommand();
    EXPECT_EQ(prep.DevicePrefix(), CoreBytes("\x1B\x3D\x01", 3)) << "the core's part of the hook: ESC = 1";
    EXPECT_EQ(prep.PowerNotifyQuery(), CoreBytes("\x1D\x49\x71", 3)) << "the core's power query GS I q";
    EXPECT_EQ(prep.PowerNotifySetSequence(), CoreBytes("\x1D\x28\x45", 3)) << "the family's, in the core's member";
    EXPECT_EQ(prep.Family().PowerNotifySetSequence(), prep.PowerNotifySetSequence()) << "one member seen twice";

    EXPECT_EQ(prep.SetupDeviceFeatureFlags(), 0);
    EXPECT_EQ(prep.FeatureFlag(3), 1);
    EXPECT_EQ(prep.ReplyTimeoutMs(), 700u);
    EXPECT_EQ(prep.InitializePreparationFlags(), 1) << "a hook the family leaves is the core's (1)";

    LONG on = -1;
    EXPECT_EQ(prep.GetCurrentPowerNotifySetting(&on), 1);
    EXPECT_EQ(on, 0) << "the scripted reply \"_0\"";
    ASSERT_EQ(io.sent.size(), 1u);
    EXPECT_EQ(io.sent[0], CoreBytes("\x1B\x3D\x01\x1D\x49\x71", 6)) << "SendWithPrefix: the prefix, then the query";
    ASSERT_EQ(io.stored.size(), 1u);
    EXPECT_EQ(io.stored[0].first, u"PowerNotify");
}

TEST(PreparationBinding, RegisteredStatesReachTheFamily)
{
    Bound prep(u"QV-T1", &printerkit::MakeFamilyPreparation<TestFamily>);
    ::CPtrCommonState initialised(nullptr, nullptr, nullptr), fresh(nullptr, nullptr, nullptr);
    initialised.EnableInitialized();
    prep.UseState(&initialised);
    prep.UpdateDeviceCapability();
    EXPECT_EQ(initialised.IsOfflineExecution(), 0) << "an initialised state is left alone";
    prep.UseState(&fresh);
    prep.UpdateDeviceCapability();
    EXPECT_EQ(fresh.IsOfflineExecution(), 1) << "the registered state, through the relay";
    EXPECT_EQ(prep.OfflineExecutionFlag(), 1) << "the family's write is the core's member";
}

// The core's own bytes for the status; none from a core that makes none.
template <class Core> CoreBytes coreAsb(Core& prep, const printerkit::RealTimeStatus& s)
{
    if constexpr (printerkit::MakesAsbOfRealTimeStatus<Core>)
        return prep.Core::CreateASBDataFromRealTimeStatus({s.printer, s.offline, s.error, s.paper});
    else
        return {};
}

TEST(PreparationBinding, TheAutomaticStatusOfTheRealTimeStatusIsTheCoresByDefault)
{
    Bound prep(u"QV-T1", &printerkit::MakeFamilyPreparation<TestFamily>);
    const printerkit::RealTimeStatus status{0x16, 0x12, 0x12, 0x12};
    EXPECT_EQ(prep.Family().CreateASBDataFromRealTimeStatus(status), coreAsb<::CDevicePreparation>(prep, status));
}

TEST(PreparationBinding, TheCreatorMakesTheChosenClass)
{
    struct Row {
        const char16_t* name;
        bool made;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {u"QV-T1", true, "the chooser's model"},
        /* 1 */ {u"POS QV-T1 B", true, "the model within the name"},
        /* 2 */ {u"QV-T2", false, "another model: none, so the core's own class runs"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::unique_ptr<::CDevicePreparation> made(
            printerkit::CreateFamilyPreparation<Bound, &chooseTest>(rows[i].name));
        EXPECT_EQ(made != nullptr, rows[i].made) << "row " << i << ": " << rows[i].why;
        if (made) {
            EXPECT_NE(dynamic_cast<TestFamily*>(&dynamic_cast<Bound&>(*made).Family()), nullptr) << "row " << i;
            EXPECT_EQ(made->DeviceName(), rows[i].name) << "row " << i;
        }
    }
}

}   // namespace
