// The object-style engines (CutterEngine.so, StatusPollEngine.so): their objects' slots against
// the simulated printer.
#include "outside/EngineKit/tests/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using engineabi::IPortIoEx;

class EngineObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cutterLib.loaded()) << cutterLib.error();
        ASSERT_TRUE(pollLib.loaded()) << pollLib.error();
        ASSERT_TRUE(sim.ready()) << sim.error();
    }
    template <typename T> T* start(const enginetest::Library& lib)
    {
        return static_cast<T*>(lib.get<void* (*)(IPortIoEx*)>("Initialize")(sim.port()));
    }
    void stop(const enginetest::Library& lib, void* obj) { lib.get<void (*)(void**)>("Finalize")(&obj); }

    enginetest::Library cutterLib{"CutterEngine"}, pollLib{"StatusPollEngine"};
    enginetest::SimulatedPrinter sim;
};

TEST_F(EngineObjects, CutterSendsItsCutsAndKeepsItsSettings)
{
    auto* cutter = start<engineabi::ICutterObject>(cutterLib);
    ASSERT_NE(cutter, nullptr);
    int mode = -1, count = -1;
    EXPECT_EQ(cutter->SetCutMode(0), 1);
    EXPECT_EQ(cutter->SetFeedDots(24), 1);
    EXPECT_EQ(cutter->GetCutMode(reinterpret_cast<INT_PTR>(&mode)), 1);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(cutter->Cut(), 1);
    EXPECT_EQ(cutter->PartialCut(), 1);
    EXPECT_EQ(cutter->SetCutMode(5), -5000);
    EXPECT_EQ(cutter->GetLastResult(), -5000);
    EXPECT_EQ(cutter->GetCutCount(reinterpret_cast<INT_PTR>(&count)), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(cutter->CheckCutter(), 1);   // the status reply also says the cuts arrived
    EXPECT_FALSE(sim.logged("GS V 41 18").empty());
    EXPECT_FALSE(sim.logged("GS V 01").empty());
    cutter->SetUserData(7);
    stop(cutterLib, cutter);
}

TEST_F(EngineObjects, StatusPollAsksOneByte)
{
    auto* poll = start<engineabi::IStatusPollObject>(pollLib);
    ASSERT_NE(poll, nullptr);
    BYTE status = 0;
    ASSERT_EQ(poll->RealTimeStatus(2, reinterpret_cast<INT_PTR>(&status)), 1);
    EXPECT_EQ(status & 0x04, 0);
    sim.printer().setCoverOpen(true);
    ASSERT_EQ(poll->RealTimeStatus(2, reinterpret_cast<INT_PTR>(&status)), 1);
    EXPECT_EQ(status & 0x04, 0x04);
    sim.printer().setPaper(devsim::Paper::NearEnd);
    ASSERT_EQ(poll->TransmitStatus(1, reinterpret_cast<INT_PTR>(&status)), 1);
    EXPECT_EQ(status & 0x03, 0x03);
    EXPECT_EQ(poll->RealTimeStatus(9, reinterpret_cast<INT_PTR>(&status)), -5000);
    stop(pollLib, poll);
}

}   // namespace
