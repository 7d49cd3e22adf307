// The utility's start-up for a remote port (run mode 3) with the real DeviceSpecEngine against the
// simulated printer: SetLoadFlag and Load with its 500 ms retries, the type and product names, and
// the model reload.
#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "outside/devsim/SettingsExchange.h"

#include "utility/app/tests/HostFixture.h"
#include "utility/model/ModelInfo.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The model database, with the names it was asked to load.
class RecordingModels final : public IModelInfoManager {
public:
    explicit RecordingModels(std::vector<std::u16string>& loads) : m_loads(loads) {}
    bool GetByPathA(const char* p, char* v, DWORD n, char* o, DWORD on) override
    {
        return m_real.GetByPathA(p, v, n, o, on);
    }
    bool GetInt(DWORD k, int* out, char* o, DWORD on) override { return m_real.GetInt(k, out, o, on); }
    bool GetStringW(DWORD k, char16_t* v, DWORD n, char16_t* o, DWORD on) override
    {
        return m_real.GetStringW(k, v, n, o, on);
    }
    bool GetStringA(DWORD k, char* v, DWORD n, char* o, DWORD on) override
    {
        return m_real.GetStringA(k, v, n, o, on);
    }
    bool IsSupported(DWORD k) override { return m_real.IsSupported(k); }
    bool Exists(const char* p) override { return m_real.Exists(p); }
    bool Load(const std::u16string& name) override
    {
        m_loads.push_back(name);
        return m_real.Load(name);
    }
    bool IsModelAvailable(const char16_t* name) override { return m_real.IsModelAvailable(name); }
    bool GetByPath(const std::string& p, std::string& v, std::string* o) override
    {
        return m_real.GetByPath(p, v, o);
    }
    bool GetById(DWORD k, std::string& v, std::string* o) override { return m_real.GetById(k, v, o); }
    void SetFolder(const std::u16string& f) override { m_real.SetFolder(f); }
    bool LoadFile(const std::string& name) override { return m_real.LoadFile(name); }
    bool GetModelList(std::vector<std::string>& out) override { return m_real.GetModelList(out); }

private:
    std::vector<std::u16string>& m_loads;
    CModelInfoManager m_real;
};

class StartupIdentity : public apptest::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The program folder holds the real stand-ins (the same files as build/bin, so the port
        // library is the one this test opened).
        for (const char* lib : {"PortCommLib.so", "DeviceSpecEngine.so", "TuningValueEngine.so"})
            ASSERT_EQ(symlink((apptest::binFolder() + "/" + lib).c_str(), (m_program + "/" + lib).c_str()), 0)
                << lib;
        apptest::copyFile(apptest::binFolder() + "/ModelInfo_RC-80T.json",
                          m_program + "/ModelInfo_RC-80T.json");
        sim = std::make_unique<enginetest::SimulatedPrinter>();
        ASSERT_TRUE(sim->ready()) << sim->error();
    }
    void TearDown() override
    {
        sim.reset();
        HostFixture::TearDown();
    }
    std::unique_ptr<CQVUtilHost> start()
    {
        HostParts parts;
        parts.modelInfo = std::make_unique<RecordingModels>(loads);
        auto host = makeHost(std::move(parts));
        const std::string remote = "/rtcp://127.0.0.1:" + std::to_string(sim->tcpPort());
        EXPECT_TRUE(host->Startup(args({"/mR", remote.c_str()})));
        return host;
    }
    int treeReads() { return static_cast<int>(sim->logged("GS ( y 01 00 02").size()); }

    std::unique_ptr<enginetest::SimulatedPrinter> sim;
    std::vector<std::u16string> loads;
};

TEST_F(StartupIdentity, BusyPrinterIsAskedAgainAndItsNameLoadsTheModel)
{
    // The printer reports one name for both, so that name is the model.
    sim->printer().setSetting("PrinterSpec/Product/TypeName", "RC-80T");
    devsim::setExchangeBusy(sim->printer(), 1);
    auto host = start();
    EXPECT_EQ(treeReads(), 2);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back(), u"RC-80T");
    host->Shutdown();
}

TEST_F(StartupIdentity, ProductWinsWhenItsModelConfirmsTheType)
{
    // The product's model file names the type the printer reports.
    auto host = start();
    EXPECT_EQ(treeReads(), 1);
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads[loads.size() - 2], u"RC-80T");
    EXPECT_EQ(loads.back(), u"RC-80T");
    host->Shutdown();
}

TEST_F(StartupIdentity, TypeNameWinsWhenTheModelDoesNotConfirmTheProduct)
{
    // The product's model file names another type, so the type name is taken.
    sim->printer().setSetting("PrinterSpec/Product/TypeName", "RC-80T Other");
    auto host = start();
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads[loads.size() - 2], u"RC-80T");
    EXPECT_EQ(loads.back(), u"RC-80T Other");
    host->Shutdown();
}

TEST_F(StartupIdentity, PrinterThatStaysBusyIsGivenUpAfterASecond)
{
    devsim::setExchangeBusy(sim->printer(), 100);
    auto host = start();
    // Tries 500 ms apart until a second has passed since the first: two or three, never more.
    EXPECT_GE(treeReads(), 2);
    EXPECT_LE(treeReads(), 3);
    host->Shutdown();
}

}   // namespace
