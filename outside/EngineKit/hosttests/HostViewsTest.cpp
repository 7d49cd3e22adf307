// The stand-ins loaded the way the utility loads them: its engine manager with the typed faces,
// engines from build/bin, and its port wrapper bound to PortCommLib.so there, open on the
// simulated printer. The utility's views of the faces must agree with the stand-ins' own.
#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "outside/PrinterInfoLib/PrinterInfoLib.h"
#include "outside/devsim/SettingsExchange.h"

#include "utility/engines/TypedManagerFactory.h"
#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using enginetest::Library;

class HostViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.ready()) << sim.error();
        ASSERT_TRUE(wrapper.IsLoaded());
        engines.SetManagerFactory(&makeTypedManager);
        engines.SetEngineFolder(plat::toUtf16(POS_BIN_DIR));
        engines.SetEngineContext(wrapper.Ex());
    }
    template <typename Face> Face* take(int type)
    {
        void* out = nullptr;
        EXPECT_EQ(engines.GetManager(type, &out), 0) << "type " << type;
        return static_cast<Face*>(out);
    }

    enginetest::SimulatedPrinter sim;
    CQVCEx wrapper{POS_BIN_DIR};
    CEngineManager engines;
};

TEST_F(HostViews, DeviceInformationThroughTheManager)
{
    auto* info = take<IDeviceInfoManager>(enginetype::DeviceInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->IsLoad());
    info->SetLoadFlag(1);
    devsim::setExchangeBusy(sim.printer(), 1);
    EXPECT_EQ(info->Load(), -6001);
    ASSERT_EQ(info->Load(), 1);
    EXPECT_TRUE(info->IsLoad());

    char buf[260];
    ASSERT_EQ(info->GetValue("PrinterSpec/Product/ProductName", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "RC-80T");
    sim.printer().setSetting("Setting/Buzzer/Time", "35");
    ASSERT_EQ(info->Load(), 1);
    int n = 0;
    EXPECT_EQ(info->GetValueAsInt("Setting/Buzzer/Time", &n), 1);
    EXPECT_EQ(n, 35);

    // The parser slots the host uses: read with the size protocol, set, add.
    IDeviceJsonParser* device = nullptr;
    ASSERT_EQ(info->GetJOSNParser(0, &device), 1);
    DWORD needed = 0;
    const std::string key = "PrinterSpec/Product/TypeName";
    ASSERT_EQ(device->ReadKey(key.data(), DWORD(key.size()), nullptr, 0, &needed), -5001);
    std::string text(needed, '\0');
    ASSERT_EQ(device->ReadKey(key.data(), DWORD(key.size()), text.data(), needed, &needed), 1);
    EXPECT_STREQ(text.c_str(), "RC-80T Thermal Receipt");

    IDeviceJsonParser* request = nullptr;
    ASSERT_EQ(info->GetJOSNParser(1, &request), 1);
    const std::string sel = "Setting/Buzzer/Select";
    if (request->WriteKey(sel.data(), DWORD(sel.size()), "1", 1) != 1) {
        ASSERT_EQ(request->AddKey(sel.data(), DWORD(sel.size()), "1", 1), 1);
    }
    ASSERT_EQ(info->ModeIn(), 1);
    ASSERT_EQ(info->SetDeviceInfo(1), 1);
    EXPECT_EQ(sim.printer().setting(sel), "1");
    const unsigned restarts = sim.printer().restarts();
    ASSERT_EQ(info->ModeOut(), 1);
    outtest::eventually([&] { return sim.printer().restarts() != restarts; });
    EXPECT_GT(sim.printer().restarts(), restarts);
    ASSERT_TRUE(sim.waitUntilBack());

    // Block data by category and item.
    const BYTE data[] = {9, 8, 7};
    ASSERT_EQ(info->SetBlockData("Network", "CertCa_1", data, 3, 0), 1);
    BYTE got[8] = {};
    needed = 0;
    ASSERT_EQ(info->GetBlockData("Network", "CertCa_1", got, sizeof got, &needed, 0), 1);
    EXPECT_EQ(needed, 3u);
    EXPECT_EQ(got[2], 7);
    EXPECT_EQ(info->DeleteBlockData("Network", "CertCa_1"), 1);
    EXPECT_EQ(info->GetBlockData("Network", "CertCa_1", got, sizeof got, &needed, 0), -5003);

    EXPECT_EQ(engines.ReleaseManager(enginetype::DeviceInfo), 0);
}

TEST_F(HostViews, CustomizeValuesAndSwitchesThroughTheManagers)
{
    auto* values = take<ICustomizeValueManager>(enginetype::CustomizeValue);
    ASSERT_NE(values, nullptr);
    int v = 0;
    ASSERT_EQ(values->Get(116, &v), 1);
    EXPECT_EQ(v, 257);
    EXPECT_EQ(values->IsSupport(116), 1);
    EXPECT_EQ(values->IsSupportSP(116), 1);
    DWORD size = 0;
    EXPECT_EQ(values->GetCommand(5, 116, 1, nullptr, &size), -5001);
    EXPECT_EQ(size, 9u);

    auto* switches = take<IMemorySwitchManager>(enginetype::MemorySwitch);
    ASSERT_NE(switches, nullptr);
    sim.printer().setMemorySwitch(3, 0x05);
    // The switch read fills eight bytes, one per switch.
    BYTE bits[8] = {};
    ASSERT_EQ(switches->Get(3, bits), 1);
    EXPECT_EQ(bits[0], 1);
    EXPECT_EQ(bits[1], 0);
    EXPECT_EQ(bits[2], 1);
    EXPECT_EQ(engines.ReleaseManager(enginetype::CustomizeValue), 0);
    EXPECT_EQ(engines.ReleaseManager(enginetype::MemorySwitch), 0);
}

TEST_F(HostViews, EngineObjectsThroughTheManagers)
{
#if defined(__SANITIZE_ADDRESS__)
    // The host's object-style managers call the engine objects through their own declaration of
    // the faces; the sanitizer's dynamic type check stops that unless the host is built without it.
    GTEST_SKIP() << "host managers are built with the dynamic type check";
#endif
    auto* cutter = take<ICutPaperCtrlManager>(enginetype::CutPaper);
    ASSERT_NE(cutter, nullptr);
    EXPECT_EQ(cutter->SetCutMode(0), 1);   // full
    EXPECT_EQ(cutter->SetFeedDots(12), 1);
    EXPECT_EQ(cutter->Cut(), 1);
    int mode = -1;
    EXPECT_EQ(cutter->GetCutMode(reinterpret_cast<INT_PTR>(&mode)), 1);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(cutter->CheckCutter(), 1);   // the cut has arrived
    EXPECT_FALSE(sim.logged("GS V 41 0C").empty());
    cutter->SetUserData(1);

    auto* status = take<IPrinterStatusManager>(enginetype::PrinterStatus);
    ASSERT_NE(status, nullptr);
    BYTE b = 0;
    sim.printer().setCoverOpen(true);
    ASSERT_EQ(status->RealTimeStatus(2, reinterpret_cast<INT_PTR>(&b)), 1);
    EXPECT_EQ(b & 0x04, 0x04);
    EXPECT_EQ(engines.ReleaseManager(enginetype::CutPaper), 0);
    EXPECT_EQ(engines.ReleaseManager(enginetype::PrinterStatus), 0);
}

// Block 0x10001 as the printer-information view fills it: six texts of 90 UTF-16 characters with
// their terminator, at these offsets: serial, product, manufacturer, firmware, language, model.
constexpr std::array<size_t, 6> kBlockText = {32, 212, 392, 572, 752, 992};

void putText(std::vector<BYTE>& block, size_t offset, const std::string& text)
{
    std::u16string w = plat::toUtf16(text).substr(0, 89);
    std::memset(block.data() + offset, 0, 180);
    std::memcpy(block.data() + offset, w.data(), w.size() * 2);
}

std::string getText(const std::vector<BYTE>& block, size_t offset)
{
    std::u16string w(reinterpret_cast<const char16_t*>(block.data() + offset), 90);
    return plat::toUtf8(w.substr(0, w.find(u'\0')));
}

TEST_F(HostViews, PrinterInformationFillsItsBlockByEitherRoute)
{
    struct Row {
        const char* route;
        std::array<const char*, 6> want;
    };
    const std::string longSerial(120, '7');
    const Row rows[] = {
        /* 0 the printer-information library, mask 31 */
        {"library", {"T8A0012345", "RC-80T", "TALVO", "2.04 TLV", "", "RC-80T"}},
        /* 1 the device information: the type name stands for the product when a model name is there */
        {"device", {"", "RC-80T Thermal Receipt", "TALVO", "2.04 TLV", "ANK", "RC-80T"}},
    };
    std::vector<BYTE> block(1172);
    {
        Library lib("PrinterInfoLib");
        ASSERT_TRUE(lib.loaded());
        auto init = lib.get<decltype(&::Initialize)>("Initialize");
        auto info = lib.get<decltype(&::GetPrinterInformation)>("GetPrinterInformation");
        auto fini = lib.get<decltype(&::Finalize)>("Finalize");
        // The host hands over its wrapper as the port-library binding.
        void* handle = init(static_cast<QVC*>(&wrapper));
        ASSERT_NE(handle, nullptr);
        PrinterInformation pi{};
        pi.mask = 31;
        ASSERT_EQ(info(handle, &pi, 0), 1);
        const char* texts[] = {pi.serialNumber,    pi.productName, pi.manufacturer,
                               pi.firmwareVersion, pi.language,    pi.modelName};
        for (size_t i = 0; i < 6; ++i) putText(block, kBlockText[i], texts[i] ? texts[i] : "");
        fini(&handle);
        EXPECT_EQ(handle, nullptr);
    }
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(getText(block, kBlockText[i]), rows[0].want[i]) << "row 0 field " << i;

    sim.printer().setSetting("PrinterSpec/Product/SerialNo", longSerial);
    auto* device = take<IDeviceInfoManager>(enginetype::DeviceInfo);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Load(), 1);
    auto value = [&](const char* key) {
        char buf[260] = {};
        return device->GetValue(key, buf, sizeof buf) == 1 ? std::string(buf) : std::string();
    };
    const std::string model = value("Setting/Product/ModelName");
    const std::string product =
        value(model.empty() ? "PrinterSpec/Product/ProductName" : "PrinterSpec/Product/TypeName");
    const std::string got[] = {
        value("PrinterSpec/Product/SerialNo"),    product,
        value("PrinterSpec/Product/Manufacture"), value("PrinterSpec/Product/PrinterFirmVersion"),
        value("PrinterSpec/Spec/Language"),       model};
    for (size_t i = 0; i < 6; ++i) putText(block, kBlockText[i], got[i]);
    EXPECT_EQ(getText(block, kBlockText[0]), longSerial.substr(0, 89)) << "a long text is cut to its field";
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(getText(block, kBlockText[i]), rows[1].want[i]) << "row 1 field " << i;
    EXPECT_EQ(engines.ReleaseManager(enginetype::DeviceInfo), 0);
}

}   // namespace
