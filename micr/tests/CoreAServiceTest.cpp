// MicrServiceA's service object on device core A's double: the object the module makes, opened with
// a test model by its designation, claimed, enabled (on its own and on a shared printer through
// the core's preparation) and a read's result from the printer delivered as a data event.
#include "micr/CProcCommon.h"
#include "micr/CSoMICRCtl.h"
#include "micr/ModelClasses.h"
#include "micr/ServiceIdentity.h"
#include "micr/command/CCmdCommon.h"
#include "micr/corea/MicrServiceA.h"
#include "micr/devcore/CoreA.h"
#include "micr/settings/CRegistryInfo.h"
#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/testing/RegistryRootTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <typeinfo>

using namespace plat::opos;

namespace {

constexpr char kDevice[] = "QV-Y8111III_MICR";
const std::u16string kKey = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\QV-Y8111III_MICR";
const std::string kGoodLine = "t907150448t 4089157302o 0715 a0000012345a";
// The automatic status with no error, then the core's set-up commands the printer answers.
const std::string kStatus("\x10\x00\x00\x00", 4);
const std::string kAsbOn("\x1D\x61\xFF", 3), kTypeId("\x1D\x49\x02", 3);

// The A service's test model: the binding's state of the device's CapASB, the common builder; a
// read begins as the insertion step begins it.
class ModelA : public micr::CProcCommon {
public:
    static inline std::atomic<int> prepared{0};
    LONG InitClass() override
    {
        m_pState = binding().MakeState(m_pRegistry->GetCapASB());
        m_pCmd = std::make_unique<micr::CCmdCommon>(variant());
        return 0;
    }
    LONG InitializeSpecific(LONG& ext) override
    {
        ++prepared;
        return CProcCommon::InitializeSpecific(ext);
    }
    LONG beginRead()
    {
        LONG ext = 0;
        return EI_Insert(ext);
    }
};
micr::CProcCommon* makeModelA() { return new ModelA(); }

// The control object: records the data and error events.
class Sink : public plat::com::DispatchObject {
public:
    Sink() : DispatchObject(dispatchMap(), this) {}
    void SOData(LONG status) { add("data " + std::to_string(status)); }
    void SOError(LONG rc, LONG ext, LONG, LONG* response)
    {
        add("error " + std::to_string(rc) + " " + std::to_string(ext));
        if (response) *response = OPOS_ER_CLEAR;
    }
    void SOStatusUpdate(LONG) {}
    void SODirectIO(LONG, LONG*, BSTR*) {}
    void SOOutputComplete(LONG) {}
    // Waits (really, at most 20 s) for n events.
    std::vector<std::string> events(size_t n)
    {
        std::unique_lock<std::mutex> l(m_mutex);
        m_changed.wait_for(l, std::chrono::seconds(20), [&] { return m_events.size() >= n; });
        return m_events;
    }
    static std::span<const plat::com::DispatchEntry> dispatchMap()
    {
        static const plat::com::DispatchEntry table[] = {
            POS_DISP_FUNCTION(Sink, SOData, 1),           POS_DISP_FUNCTION(Sink, SODirectIO, 2),
            POS_DISP_FUNCTION(Sink, SOError, 3),          POS_DISP_FUNCTION(Sink, SOOutputComplete, 4),
            POS_DISP_FUNCTION(Sink, SOStatusUpdate, 5),
        };
        return table;
    }

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_events.push_back(std::move(line));
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

class CoreAService : public plat::testing::RegistryRootTest {
protected:
    void SetUp() override
    {
        RegistryRootTest::SetUp();
        iocore::fake::FakePrinter::resetAll();
        ModelA::prepared = 0;
        ASSERT_TRUE(micr::OverrideModelClass("QV-Y8111III", &makeModelA));
        setString(u"", u"SoTALVO.MICR.140");
        setString(u"DllName", u"MicrServiceA.dll");
        setString(u"Port", u"TCP:127.0.0.1:1");
        setDword(u"Settings", 8);
        setDword(u"DSSFireError", 0);
        printer()->script(kAsbOn, kStatus, true);
        printer()->script(kTypeId, "\x40", true);
        so = new micr::corea::CSoMICRCtlA();
        sink = new Sink();
    }
    void TearDown() override
    {
        if (so) drive([&] { so->Release(); });
        sink->Release();
        micr::OverrideModelClass("QV-Y8111III", nullptr);
        RegistryRootTest::TearDown();
    }
    void setString(const char16_t* name, const std::u16string& value)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey.c_str(), name, value.c_str()), ERROR_SUCCESS);
    }
    void setDword(const char16_t* name, DWORD value)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey.c_str(), name, value), ERROR_SUCCESS);
    }
    static std::shared_ptr<iocore::fake::FakePrinter> printer()
    {
        return iocore::fake::FakePrinter::get(plat::toUtf16(kDevice));
    }
    void drive(const std::function<void()>& fn) { plat::testing::clockTimeOf(clock, fn); }
    ModelA& model() { return *static_cast<ModelA*>(so->core().model()); }
    LONG number(LONG index) { return so->GetPropertyNumber(index); }
    std::u16string text(LONG index)
    {
        BSTR b = so->GetPropertyString(index);
        std::u16string t(plat::com::bstrView(b));
        SysFreeString(b);
        return t;
    }
    // Open, claim and enable on the clock: the first refusal's (ResultCode, ResultCodeExtended).
    std::pair<LONG, LONG> openClaimEnable()
    {
        std::pair<LONG, LONG> result{0, 0};
        drive([&] {
            if (so->OpenService("MICR", kDevice, sink->dispatch()) != 0 || so->Claim(1000) != 0) {
                result = {number(PIDX_ResultCode), number(PIDX_ResultCodeExtended)};
                return;
            }
            so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
            result = {number(PIDX_ResultCode), number(PIDX_ResultCodeExtended)};
        });
        return result;
    }

    plat::ManualClock clock;
    plat::ScopedClock m_scoped{clock};
    plat::ClockPart m_part = clock.takePart();
    micr::corea::CSoMICRCtlA* so = nullptr;
    Sink* sink = nullptr;
};

// The module's object opens on core A as the A service, claims and enables on its own and, with
// ClaimSetup 0, through the core's preparation of the shared printer.
TEST_F(CoreAService, OpensClaimsAndEnablesAsTheAService)
{
    struct Row {
        DWORD claimSetup;
        int preparations;
    };
    for (const Row r : {Row{1, 0}, Row{0, 1}}) {
        SCOPED_TRACE("ClaimSetup " + std::to_string(r.claimSetup));
        setDword(u"ClaimSetup", r.claimSetup);
        ModelA::prepared = 0;
        EXPECT_EQ(openClaimEnable(), (std::pair<LONG, LONG>{0, 0}));
        EXPECT_EQ(so->core().variant(), micr::MicrVariant::ServiceA);
        EXPECT_EQ(number(PIDX_Claimed), 1);
        EXPECT_EQ(number(PIDX_DeviceEnabled), 1);
        EXPECT_EQ(text(PIDX_ServiceObjectDescription),
                  micr::ServiceDescription(micr::MicrVariant::ServiceA));
        EXPECT_EQ(ModelA::prepared.load(), r.preparations);
        drive([&] { so->Close(); });
    }
}

// A read's result from the printer reaches the control as a data event with the line's fields.
TEST_F(CoreAService, AReadsResultIsDeliveredAsADataEvent)
{
    ASSERT_EQ(openClaimEnable(), (std::pair<LONG, LONG>{0, 0}));
    so->SetPropertyNumber(PIDX_DataEventEnabled, 1);
    printer()->clearWrites();
    LONG begun = -1;
    drive([&] {
        std::lock_guard guard(so->core().Lock());
        begun = model().beginRead();
    });
    ASSERT_EQ(begun, 0);
    ASSERT_TRUE(printer()->waitWrites(1));
    EXPECT_NE(printer()->writes()[0].find(std::string("\x1C\x61\x30", 3)), std::string::npos) << "the read command";
    model().SetMicrMode(1);
    printer()->emitData(std::string(1, '_') + '\x40' + kGoodLine + std::string(1, '\0'));
    EXPECT_EQ(sink->events(1), std::vector<std::string>{"data 0"});
    EXPECT_EQ(text(1006005), plat::toUtf16(kGoodLine));
    EXPECT_EQ(text(1006007), u"907150448");
    EXPECT_EQ(text(1006001), u"4089157302");
    EXPECT_EQ(number(PIDX_DataEventEnabled), 0);
}

// Each model family's state is the core's class of that family, in its one-value form: CapASB bit 0
// refuses every check until the first status.
TEST(CoreABinding, EachFamilyGetsTheCoresStateClass)
{
    micr::corea::CoreABinding binding;
    using micr::base::StateModel;
    struct Row {
        StateModel model;
        bool (*isClass)(::CPtrCommonState*);
    };
    const Row rows[] = {
        {StateModel::Y3k, [](::CPtrCommonState* s) { return dynamic_cast<CPtrY3kState*>(s) != nullptr; }},
        {StateModel::Y8k, [](::CPtrCommonState* s) { return dynamic_cast<CPtrY8kState*>(s) != nullptr; }},
        {StateModel::Y8k4, [](::CPtrCommonState* s) { return dynamic_cast<CPtrY8k4State*>(s) != nullptr; }},
        {StateModel::Y8k5, [](::CPtrCommonState* s) { return dynamic_cast<CPtrY8k5State*>(s) != nullptr; }},
        {StateModel::G9k, [](::CPtrCommonState* s) { return dynamic_cast<CPtrG9kState*>(s) != nullptr; }},
        {StateModel::Common, [](::CPtrCommonState* s) { return typeid(*s) == typeid(::CPtrCommonState); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.model));
        auto state = binding.MakeModelState(r.model, 1);
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(r.isClass(micr::corea::CoreABinding::CoreStateOf(state.get())));
        state->InitInstance();
        LONG ext = 0;
        EXPECT_EQ(state->CheckError(&ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, 10007);
    }
}

}   // namespace
