#include "utility/engines/TypedManagerFactory.h"

#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IEngineManagerFaces.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

namespace {

class TypedManagers : public plat::testing::MachineRootTest {};

TEST_F(TypedManagers, EngineManagerHandsOutTheTypedFace)
{
    const std::string folder = at("bin");
    ASSERT_TRUE(plat::createDirectories(folder));
    auto built = plat::readFile(plat::joinPath(POS_BIN_DIR, "engines_test_engine.so"));
    ASSERT_TRUE(built);
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(folder, "SwitchBankEngine.so"), *built, 0755));

    EXPECT_EQ(makeTypedManager(5), nullptr);
    EXPECT_EQ(makeTypedManager(12), nullptr);

    CEngineManager engines;
    engines.SetManagerFactory(&makeTypedManager);
    engines.SetEngineFolder(plat::toUtf16(folder));
    void* out = nullptr;
    ASSERT_EQ(engines.GetManager(enginetype::MemorySwitch, &out), 0);
    auto* face = static_cast<IMemorySwitchManager*>(out);
    const BYTE record[9] = {2, 1, 1, 0, 2, 2, 2, 2, 1};
    EXPECT_EQ(face->Set(record, 1), 1);
    BYTE bits[8] = {};
    EXPECT_EQ(face->Get(2, bits), 1);
    EXPECT_EQ(bits[0], 1);
    EXPECT_EQ(bits[2], 0);
    EXPECT_EQ(bits[7], 1);
    EXPECT_EQ(face->GetCommand(3, record, 1, nullptr, nullptr), -5002);   // the library has none
    EXPECT_EQ(engines.ReleaseManager(enginetype::MemorySwitch), 0);
    EXPECT_EQ(engines.ReleaseManager(enginetype::MemorySwitch), -2);

    // A type whose library lacks the face's exports does not load.
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(folder, "TuningValueEngine.so"), *built, 0755));
    EXPECT_EQ(engines.GetManager(enginetype::CustomizeValue, &out), 0x7FFFFFFF);
}

}   // namespace
