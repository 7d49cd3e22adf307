// An asynchronous job the printer refuses, all the way to the application: the worker queues the
// error, the device core's event thread hands it to the service object, the control fills in
// ErrorStation, ErrorLevel and ErrorString, the control object receives SOError, and its answer
// goes back to the worker (retry sends the job again, clear drops the queue). The service object
// runs in-process on the device core's double, with a control that claims and enables the port
// itself.
#include "printerkit/devcore/tests/CoreDouble.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "platform/opos/OposControl.h"
#include "platform/com/Bstr.h"
#include "platform/registry/Registry.h"
#include "posprinter/CReDovCtl.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace posprinter {
namespace {

using namespace plat::opos;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1";

// The double sends no status and answers no completion request: an output is done once it is sent.
class QuietPrinterProperty : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;
    LONG InitProperties(const std::u16string& deviceName) override
    {
        if (!CPtrCommonProperty::InitProperties(deviceName)) return 0;
        SetPropertyNumber(pid::StatusRequests, 0, -1, 1);
        SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);
        return 1;
    }
};

class QuietPrinterFactory : public CPtrCommonInstanceFactory {
public:
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        return base ? new (std::nothrow) QuietPrinterProperty(base) : nullptr;
    }
};

// The common control with the port claimed and the worker started by the control itself, in place
// of the claim and enable sequences.
class PortControl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override
    {
        return new (std::nothrow) QuietPrinterFactory;
    }
    LONG Open(const std::string&, const std::string&, IDispatch*) override { return OPOS_SUCCESS; }
    LONG Claim(LONG timeout, LONG* ext) override
    {
        *ext = 0;
        return m_io->Claim(timeout);
    }
    void SetDeviceEnabled(LONG value) override
    {
        SetProperty(PIDX_DeviceEnabled, value);
        if (!value) return;
        m_state->EnableInitialized();
        m_async->Start();
    }
    LONG Close() override
    {
        m_async->Stop();
        return OPOS_SUCCESS;
    }
};

CPtrBaseCtl* makePortControl(CSoBase* service, ::CSoProperty* property, ::COposEvent* events,
                             const std::u16string&)
{
    return new (std::nothrow) PortControl(service, property, events);
}

// What the application saw while handling SOError.
struct Seen {
    LONG station = 0, level = 0;
    std::u16string text;
};

class ErrorEvent : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        iocore::fake::FakePrinter::resetAll();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"", u"SOTALVO.POSPrinter.140"),
                  ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-C47II"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"TCP:127.0.0.1:9"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"ClaimSetup", 0), ERROR_SUCCESS);
        ASSERT_TRUE(CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", &makePortControl));
        fake = iocore::fake::FakePrinter::get(u"Printer1");
        so = new CReDovCtl();
        app.setEventHandler([this](const OposEvent& e) {
            if (e.kind != OposEvent::Kind::Error) return;
            BSTR text = so->GetPropertyString(1008005);
            Seen s{so->GetPropertyNumber(8004), so->GetPropertyNumber(8035),
                   std::u16string(plat::com::bstrView(text))};
            SysFreeString(text);
            std::lock_guard lock(m_mutex);
            seen.push_back(s);
        });
        ASSERT_EQ(so->OpenService("POSPrinter", "Printer1", app.controlDispatch()), OPOS_SUCCESS);
        ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
        so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
        ASSERT_EQ(so->GetPropertyNumber(PIDX_ResultCode), OPOS_SUCCESS);
    }
    void TearDown() override
    {
        so->Close();
        so->Release();
        CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", nullptr);
        iocore::fake::FakePrinter::resetAll();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    CPtrAsync* async() { return static_cast<CPtrCommonCtl*>(so->control())->AsyncPart(); }
    void queue(const char* data)
    {
        // A receipt job that waits for its send report.
        const PTR_DATA_INFO receipt{0, -2, 1, 0x02, -1, 0, PtrOption::WaitSend, 0};
        async()->AddJob(CStringEx(data, static_cast<int>(std::strlen(data))), receipt);
    }
    std::vector<OposEvent> errors()
    {
        std::vector<OposEvent> out;
        for (const auto& e : app.events())
            if (e.kind == OposEvent::Kind::Error) out.push_back(e);
        return out;
    }

    plat::ScaledClock clock{20.0};
    plat::ScopedClock scoped{clock};
    std::shared_ptr<iocore::fake::FakePrinter> fake;
    ControlObject app;
    CReDovCtl* so = nullptr;
    std::mutex m_mutex;
    std::vector<Seen> seen;
};

TEST_F(ErrorEvent, RetrySendsTheJobAgain)
{
    fake->queueSendKinds({1});   // the first write fails
    app.setErrorResponse(OPOS_ER_RETRY);
    queue("one");
    ASSERT_TRUE(plat::testing::eventually([&] { return !errors().empty(); }));
    const OposEvent e = errors().front();
    // The send report said the bytes did not go.
    EXPECT_EQ(e.values[0], OPOS_E_ILLEGAL) << e.describe();
    EXPECT_EQ(e.values[1], OPOS_EX_OUTPUT_INCOMPLETE) << e.describe();
    EXPECT_EQ(e.values[2], OPOS_EL_OUTPUT) << e.describe();
    // The handler reads the properties while the event is delivered: it may finish after the
    // event was recorded.
    ASSERT_TRUE(plat::testing::eventually([&] {
        std::lock_guard lock(m_mutex);
        return !seen.empty();
    }));
    {
        std::lock_guard lock(m_mutex);
        EXPECT_EQ(seen[0].station, 2);   // the receipt's station code
        EXPECT_EQ(seen[0].level, PTR_EL_RECOVERABLE);
        EXPECT_EQ(seen[0].text, u"Operation could not be completed within the timeout period.");
    }
    ASSERT_TRUE(fake->waitWrites(1));
    ASSERT_TRUE(plat::testing::eventually([&] {
        for (const auto& ev : app.events())
            if (ev.kind == OposEvent::Kind::OutputComplete) return true;
        return false;
    }));
    EXPECT_EQ(fake->writes().size(), 2u);
    EXPECT_EQ(fake->writes().back(), "one");
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ErrorEvent, ClearDropsTheQueue)
{
    fake->queueSendKinds({1});
    app.setErrorResponse(OPOS_ER_CLEAR);
    queue("one");
    queue("two");
    ASSERT_TRUE(plat::testing::eventually([&] { return !errors().empty(); }));
    ASSERT_TRUE(plat::testing::eventually([&] { return async()->JobCount() == 0; }));
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), OPOS_S_IDLE);
    for (const auto& w : fake->writes()) EXPECT_NE(w, "two");
    EXPECT_EQ(errors().size(), 1u);
}

}   // namespace
}   // namespace posprinter
