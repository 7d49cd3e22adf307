// The slip family's device preparation: its automatic status block and the feature flags of both
// classes, and the creator rows with its registration in the module.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/slip/common/CDevicePreparationY8k.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

using namespace posprinter;

namespace {

// Takes ints and casts them one by one, so a zero inside the list, such as the 0x00 in the status
// block below, is kept as a byte like the others.
CoreBytes bytes(std::initializer_list<int> list)
{
    CoreBytes r;
    for (int b : list) r.push_back(static_cast<char>(b));
    return r;
}

TEST(Y8kPreparation, TheStatusBlockAndTheFeatureFlags)
{
    BoundPreparationA first{u"QV-Y8111II", &printerkit::MakeFamilyPreparation<CDevicePreparationY8k>};
    BoundPreparationA third{u"QV-Y8111III", &printerkit::MakeFamilyPreparation<CDevicePreparationY8k3>};
    for (BoundPreparationA* prep : {&first, &third}) {
        SCOPED_TRACE(prep == &first ? "Y8k" : "Y8k3");
        prep->SetupRcmdCommand();
        EXPECT_EQ(prep->SetupDeviceFeatureFlags(), 1);
        // GS ( B with its length low byte first: 07 00 announces seven bytes, and 61 31 2C 33 2D
        // 46 37 are those seven. A byte added to the block has to be counted there too.
        EXPECT_EQ(prep->InitBlock(3),
                  bytes({0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37}));
        EXPECT_EQ(prep->InitBlock(2), bytes({0x1B, 0x40})) << "the base's strings stay";
        // Flag 5 is the one value that differs: 0 for the Y8k, 1 for the Y8k3. The loop's 11 must
        // stay equal to the number of entries here.
        const int expected[] = {1, 1, 0, 1, 1, prep == &first ? 0 : 1, 1, 1, 1, 1, 0};
        for (int i = 0; i < 11; ++i) EXPECT_EQ(prep->FeatureFlag(i), expected[i]) << i;
    }
}

// The automatic status the core makes of a real-time status is the core's for both generations.
TEST(Y8kPreparation, TheAutomaticStatusFromTheRealTimeStatusIsTheCores)
{
    // Records as a printer answers DLE EOT 1 to 4: all clear; drawer, cover open and paper end;
    // every error bit.
    const ::CDevicePreparation::RealTimeStatus records[] = {
        {0x12, 0x12, 0x12, 0x12}, {0x16, 0x36, 0x12, 0x7E}, {0x12, 0x12, 0x7E, 0x12}};
    ::CDevicePreparation core{u"QV-Y8111"};
    BoundPreparationA first{u"QV-Y8111II", &printerkit::MakeFamilyPreparation<CDevicePreparationY8k>};
    BoundPreparationA third{u"QV-Y8111III", &printerkit::MakeFamilyPreparation<CDevicePreparationY8k3>};
    for (const auto& record : records) {
        // Compared with what the core object returns and not with fixed bytes, so a change in the
        // core's conversion does not break this test, while a different result from either class
        // does.
        EXPECT_EQ(first.CreateASBDataFromRealTimeStatus(record), core.CreateASBDataFromRealTimeStatus(record));
        EXPECT_EQ(third.CreateASBDataFromRealTimeStatus(record), core.CreateASBDataFromRealTimeStatus(record));
    }
}

TEST(Y8kPreparation, CreatorRows)
{
    struct Row {
        const char16_t* name;
        const std::type_info* made;   // null: none
    };
    // The name has to match as a whole and in its case: "QV-Y8111III" begins with "QV-Y8111II" yet
    // gets the other class, "QV-Y8111V" gets nothing although it begins with "QV-Y8111", and
    // neither does the lower-case spelling.
    const Row rows[] = {{u"QV-Y8111IIIM", &typeid(CDevicePreparationY8k3)},
                        {u"QV-Y8111III", &typeid(CDevicePreparationY8k3)},
                        {u"QV-Y8111IIP", &typeid(CDevicePreparationY8k)},
                        {u"QV-Y8111II", &typeid(CDevicePreparationY8k)},
                        {u"QV-Y8111", &typeid(CDevicePreparationY8k)},
                        {u"QV-Y8111V", nullptr},
                        {u"qv-y8111ii", nullptr},
                        {u"QV-G9444U", nullptr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name, r.name + std::char_traits<char16_t>::length(r.name)));
        // The creator hands over a raw pointer; the unique_ptr frees it also when an ASSERT leaves
        // the test early.
        std::unique_ptr<::CDevicePreparation> p(CreateY8kDevicePreparation(r.name));
        if (!r.made) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        // The cast to a reference throws std::bad_cast for an object of another kind, which fails
        // the test. The typeid comparison after it wants the exact class, so a class derived from
        // the expected one would not pass.
        const auto& made = dynamic_cast<BoundPreparationA&>(*p).Family();
        EXPECT_EQ(typeid(made), *r.made);
        EXPECT_EQ(p->DeviceName(), r.name);
    }
    bool registered = false;
    // Compares function addresses; one match anywhere in the list is enough, whatever its
    // position.
    for (auto create : DevicePreparationCreators()) registered |= create == &CreateY8kDevicePreparation;
    EXPECT_TRUE(registered) << "the module hands the family's creator to the device core's factory";
}

}   // namespace
