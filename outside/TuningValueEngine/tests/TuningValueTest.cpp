// TuningValueEngine.so and SwitchBankEngine.so against the simulated printer: values and switches
// round trip through the printer's user-setting commands.
#include "outside/EngineKit/tests/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using engineabi::IPortIoEx;

struct Common {
    explicit Common(const enginetest::Library& lib)
        : Initialize(lib.get<void* (*)(IPortIoEx*)>("Initialize")),
          Finalize(lib.get<void (*)(void**)>("Finalize")), ModeIn(lib.get<int (*)(void*)>("ModeIn")),
          ModeOut(lib.get<int (*)(void*)>("ModeOut"))
    {}
    void* (*Initialize)(IPortIoEx*);
    void (*Finalize)(void**);
    int (*ModeIn)(void*);
    int (*ModeOut)(void*);
};

class UserSettingEngines : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tuning.loaded()) << tuning.error();
        ASSERT_TRUE(bank.loaded()) << bank.error();
        ASSERT_TRUE(sim.ready()) << sim.error();
        values = tv.Initialize(sim.port());
        switches = sb.Initialize(sim.port());
        ASSERT_TRUE(values && switches);
    }
    void TearDown() override
    {
        tv.Finalize(&values);
        sb.Finalize(&switches);
    }
    // Waits until the printer restarted after `before` restarts and is reachable again.
    bool restartedAfter(unsigned before)
    {
        return outtest::eventually([&] { return sim.printer().restarts() > before; }) && sim.waitUntilBack();
    }

    enginetest::Library tuning{"TuningValueEngine"}, bank{"SwitchBankEngine"};
    Common tv{tuning}, sb{bank};
    enginetest::SimulatedPrinter sim;
    void* values = nullptr;
    void* switches = nullptr;
};

TEST_F(UserSettingEngines, CustomizeValuesRoundTrip)
{
    auto set = tuning.get<int (*)(void*, const BYTE*, int)>("Set");
    auto get = tuning.get<int (*)(void*, int, int*)>("Get");
    auto isSupport = tuning.get<int (*)(void*, int)>("IsSupport");
    ASSERT_TRUE(set && get && isSupport && tuning.raw("SetSP") && tuning.raw("GetSP") &&
                tuning.raw("IsSupportSP"));

    int v = 0;
    ASSERT_EQ(get(values, 116, &v), 1);
    EXPECT_EQ(v, 257);
    EXPECT_EQ(isSupport(values, 117), 1);

    unsigned restarts = sim.printer().restarts();
    ASSERT_EQ(tv.ModeIn(values), 1);
    const BYTE items[] = {116, 0, 0x34, 0x12, 5, 0, 9, 0};
    ASSERT_EQ(set(values, items, 2), 1);
    ASSERT_EQ(tv.ModeOut(values), 1);
    ASSERT_TRUE(restartedAfter(restarts));
    EXPECT_FALSE(sim.logged("GS ( E 07 00 05 74 34 12 05 09 00").empty()) << "no function 5 with both items";
    EXPECT_EQ(sim.printer().customizeValue(116), 0x1234u);
    EXPECT_EQ(sim.printer().customizeValue(5), 9u);
    ASSERT_EQ(get(values, 116, &v), 1);
    EXPECT_EQ(v, 0x1234);

    // Outside the setting mode Set brings its own IN and OUT.
    const BYTE one[] = {7, 0, 2, 0};
    restarts = sim.printer().restarts();
    ASSERT_EQ(set(values, one, 1), 1);
    ASSERT_TRUE(restartedAfter(restarts));
    EXPECT_EQ(sim.printer().customizeValue(7), 2u);
    EXPECT_EQ(set(values, nullptr, 1), -5000);
    EXPECT_EQ(get(values, 300, &v), -5000);
}

TEST_F(UserSettingEngines, CustomizeCommandBytes)
{
    auto command = tuning.get<int (*)(void*, int, int, int, BYTE*, DWORD*)>("GetCommand");
    ASSERT_TRUE(command);
    DWORD size = 0;
    ASSERT_EQ(command(values, 5, 116, 0x0102, nullptr, &size), -5001);
    std::vector<BYTE> out(size);
    ASSERT_EQ(command(values, 5, 116, 0x0102, out.data(), &size), 1);
    EXPECT_EQ(out, (std::vector<BYTE>{0x1D, '(', 'E', 4, 0, 5, 116, 0x02, 0x01}));
    EXPECT_EQ(command(values, 9, 1, 1, out.data(), &size), -5000);
}

TEST_F(UserSettingEngines, MemorySwitchesRoundTrip)
{
    auto set = bank.get<int (*)(void*, const BYTE*, int)>("Set");
    auto get = bank.get<int (*)(void*, int, BYTE*)>("Get");
    auto command = bank.get<int (*)(void*, int, const BYTE*, int, BYTE*, DWORD*)>("GetCommand");
    ASSERT_TRUE(set && get && command);

    sim.printer().setMemorySwitch(2, 0x81);
    BYTE bits[8] = {};
    ASSERT_EQ(get(switches, 2, bits), 1);
    EXPECT_EQ(std::vector<BYTE>(bits, bits + 8), (std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 1}));

    // Switch 1 off, 2 on, the rest kept.
    const BYTE record[] = {2, 0, 1, 2, 2, 2, 2, 2, 2};
    const unsigned restarts = sim.printer().restarts();
    ASSERT_EQ(sb.ModeIn(switches), 1);
    ASSERT_EQ(set(switches, record, 1), 1);
    ASSERT_EQ(sb.ModeOut(switches), 1);
    ASSERT_TRUE(restartedAfter(restarts));
    EXPECT_FALSE(sim.logged("GS ( E 0A 00 03 02 30 31 32 32 32 32 32 32").empty());
    EXPECT_EQ(sim.printer().memorySwitch(2), 0x82);

    DWORD size = 0;
    EXPECT_EQ(command(switches, 3, record, 1, nullptr, &size), -5001);
    std::vector<BYTE> out(size);
    ASSERT_EQ(command(switches, 3, record, 1, out.data(), &size), 1);
    EXPECT_EQ(out.size(), 15u);
    const BYTE bad[] = {2, 0, 5, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(set(switches, bad, 1), -5000);
}

}   // namespace
