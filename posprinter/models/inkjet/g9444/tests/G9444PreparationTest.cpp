// The inkjet device preparation: its automatic status block and feature flags, and the creator
// rows (both models, letter case counting) with its registration in the module.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/inkjet/g9444/CDevicePreparationG9444.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace posprinter;

namespace {

CoreBytes bytes(std::initializer_list<int> list)
{
    CoreBytes r;
    for (int b : list) r.push_back(static_cast<char>(b));
    return r;
}

TEST(G9444Preparation, TheStatusBlockAndTheFeatureFlags)
{
    BoundPreparationA prep{u"QV-G9444U", &printerkit::MakeFamilyPreparation<CDevicePreparationG9444>};
    prep.SetupRcmdCommand();
    EXPECT_EQ(prep.SetupDeviceFeatureFlags(), 1);
    EXPECT_EQ(prep.InitBlock(3), bytes({0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D}));
    EXPECT_EQ(prep.DevicePrefix(), bytes({0x1B, 0x3D, 0x01})) << "the base's strings stay";
    EXPECT_EQ(prep.InitBlock(2), bytes({0x1B, 0x40}));
    for (int i = 0; i < 11; ++i) EXPECT_EQ(prep.FeatureFlag(i), i == 9 ? 0 : 1) << i;
}

// The automatic status the core makes of a real-time status is the core's.
TEST(G9444Preparation, TheAutomaticStatusFromTheRealTimeStatusIsTheCores)
{
    // Records as a printer answers DLE EOT 1 to 4: all clear; drawer, cover open and paper end;
    // every error bit.
    const ::CDevicePreparation::RealTimeStatus records[] = {
        {0x12, 0x12, 0x12, 0x12}, {0x16, 0x36, 0x12, 0x7E}, {0x12, 0x12, 0x7E, 0x12}};
    ::CDevicePreparation core{u"QV-G9444U"};
    BoundPreparationA prep{u"QV-G9444U", &printerkit::MakeFamilyPreparation<CDevicePreparationG9444>};
    for (const auto& record : records)
        EXPECT_EQ(prep.CreateASBDataFromRealTimeStatus(record), core.CreateASBDataFromRealTimeStatus(record));
}

TEST(G9444Preparation, CreatorRows)
{
    struct Row {
        const char16_t* name;
        bool made;
    };
    const Row rows[] = {{u"QV-G9444U", true}, {u"QV-G9444E", true}, {u"QV-G9555U", true},
                        {u"qv-g9555u", false}, {u"QV-N613B", false}, {u"unlisted", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name, r.name + std::char_traits<char16_t>::length(r.name)));
        std::unique_ptr<::CDevicePreparation> p(CreateG9444DevicePreparation(r.name));
        if (!r.made) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        auto* bound = dynamic_cast<BoundPreparationA*>(p.get());
        ASSERT_NE(bound, nullptr);
        EXPECT_NE(dynamic_cast<CDevicePreparationG9444*>(&bound->Family()), nullptr);
        EXPECT_EQ(p->DeviceName(), r.name);
    }
    bool registered = false;
    for (auto create : DevicePreparationCreators()) registered |= create == &CreateG9444DevicePreparation;
    EXPECT_TRUE(registered) << "the module hands the family's creator to the device core's factory";
}

}   // namespace
