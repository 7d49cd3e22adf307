// PrinterInfoLib.so against the simulated printer: identity texts, device id, maintenance
// counters, and both forms of releasing a handle.
#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "outside/PrinterInfoLib/PrinterInfoLib.h"
#include "outside/devsim/SettingsExchange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class PrinterInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded()) << lib.error();
        ASSERT_TRUE(sim.ready()) << sim.error();
        for (const char* n :
             {"Initialize", "Finalize", "RegisterCallback", "UnregisterCallback", "GetPrinterInformation",
              "GetPrinterName", "GetDeviceID", "GetPrinterInfo", "CreateInfoHandle", "ReleaseInfoHandle",
              "GetMaintenanceCounter", "ResetMaintenanceCounter"})
            ASSERT_TRUE(lib.raw(n)) << n;
        // The host hands over its port wrapper, whose first face is the read/write face.
        handle = init(static_cast<engineabi::IPortIo*>(sim.port()));
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override { fini(&handle); }

    enginetest::Library lib{"PrinterInfoLib"};
    enginetest::SimulatedPrinter sim;
    decltype(&::Initialize) init = lib.get<decltype(&::Initialize)>("Initialize");
    decltype(&::Finalize) fini = lib.get<decltype(&::Finalize)>("Finalize");
    void* handle = nullptr;
};

TEST_F(PrinterInfo, InformationByRequestMask)
{
    auto info = lib.get<decltype(&::GetPrinterInformation)>("GetPrinterInformation");
    struct Row {
        DWORD mask;
        bool serial, product;
    };
    const Row rows[] = {/* 0 */ {31, true, true}, /* 1 */ {29, true, false}, /* 2 */ {0, false, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        PrinterInformation pi{};
        pi.mask = rows[i].mask;
        ASSERT_EQ(info(handle, &pi, 0), 1) << "row " << i;
        EXPECT_EQ(pi.serialNumber != nullptr, rows[i].serial) << "row " << i;
        EXPECT_EQ(pi.productName != nullptr, rows[i].product) << "row " << i;
        if (pi.serialNumber) {
            EXPECT_STREQ(pi.serialNumber, "T8A0012345");
        }
        if (pi.productName) {
            EXPECT_STREQ(pi.productName, "RC-80T");
        }
        ASSERT_NE(pi.modelName, nullptr);
        EXPECT_STREQ(pi.modelName, "RC-80T");
        if (rows[i].mask & PIL_MANUFACTURER) {
            EXPECT_STREQ(pi.manufacturer, "TALVO");
        }
        if (rows[i].mask & PIL_FIRMWARE) {
            EXPECT_STREQ(pi.firmwareVersion, "2.04 TLV");
        }
    }
    INT id = 0;
    ASSERT_EQ(lib.get<decltype(&::GetDeviceID)>("GetDeviceID")(handle, &id), 1);
    EXPECT_EQ(id, 32);
    DWORD needed = 0;
    EXPECT_EQ(lib.get<decltype(&::GetPrinterName)>("GetPrinterName")(handle, nullptr, 0, &needed), -5001);
    EXPECT_EQ(needed, 7u);
}

TEST_F(PrinterInfo, MaintenanceCountersResetOnlyTheResettablePart)
{
    auto get = lib.get<decltype(&::GetMaintenanceCounter)>("GetMaintenanceCounter");
    auto reset = lib.get<decltype(&::ResetMaintenanceCounter)>("ResetMaintenanceCounter");
    devsim::setMaintenanceCounter(sim.printer(), 22, 1234);
    devsim::setMaintenanceCounter(sim.printer(), 50, 40);
    DWORD v = 0;
    ASSERT_EQ(get(handle, 22, PIL_COUNTER_RESETTABLE, &v), 1);
    EXPECT_EQ(v, 1234u);
    ASSERT_EQ(get(handle, 50, PIL_COUNTER_CUMULATIVE, &v), 1);
    EXPECT_EQ(v, 40u);

    ASSERT_EQ(reset(handle, 50), 1);
    ASSERT_EQ(get(handle, 50, PIL_COUNTER_RESETTABLE, &v), 1);
    EXPECT_EQ(v, 0u);
    ASSERT_EQ(get(handle, 50, PIL_COUNTER_CUMULATIVE, &v), 1);
    EXPECT_EQ(v, 40u);
    // A cut counts in both.
    DWORD written = 0;
    const BYTE cut[] = {0x1D, 'V', 1};
    ASSERT_EQ(sim.port()->Write(cut, 3, &written, 1000), 0u);
    ASSERT_EQ(get(handle, 50, PIL_COUNTER_RESETTABLE, &v), 1);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(get(handle, 0, 0, &v), -5000);
    EXPECT_EQ(get(handle, 22, 2, &v), -5000);
}

TEST_F(PrinterInfo, ReleaseTakesTheHandleOrItsAddress)
{
    auto create = lib.get<decltype(&::CreateInfoHandle)>("CreateInfoHandle");
    auto release = lib.get<decltype(&::ReleaseInfoHandle)>("ReleaseInfoHandle");
    auto info = lib.get<decltype(&::GetPrinterInformation)>("GetPrinterInformation");
    void* h = create(static_cast<engineabi::IPortIo*>(sim.port()));
    ASSERT_NE(h, nullptr);
    release(&h);
    EXPECT_EQ(h, nullptr);
    void* g = create(static_cast<engineabi::IPortIo*>(sim.port()));
    void* copy = g;
    fini(g);
    PrinterInformation pi{};
    pi.mask = 31;
    EXPECT_EQ(info(copy, &pi, 0), -5000);
    // A stale handle, its address again, or nothing at all are refused quietly.
    fini(copy);
    fini(&copy);
    fini(nullptr);
    EXPECT_EQ(init(nullptr), nullptr);
}

}   // namespace
