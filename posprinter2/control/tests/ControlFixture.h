// What the control's tests share: the logical device "B46" in a machine root of the test's own,
// device core B's double behind its port, the core's common property object and an event queue
// that records, and a control whose part factory records every creation and release by kind (and
// answers null for one kind when asked to).
#pragma once

#include "outside/IoCoreB/include/DevicePreparation.h"
#include "outside/IoCoreB/include/IoCoreBDouble.h"
#include "outside/IoCoreB/include/ProcessID.h"
#include "outside/IoCoreB/include/ShareInfo.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter2/control/CPtrCommonCtl.h"
#include "posprinter2/output/CPtrCommonProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "testing/SuiteTesting.h"
#include "printerkit/parts/tests/RecordingFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace posprinter2::testing {

inline constexpr char16_t kDeviceKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46";
inline constexpr char16_t kKitKey[] = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK";
inline constexpr char16_t kPortName[] = u"TCP:127.0.0.1:9";

// The service base's queue as the control fills it: every event kept.
class RecordingEvents : public ::COposEvent {
public:
    RecordingEvents() : ::COposEvent(nullptr) {}
    struct Event {
        LONG kind, value;
        LONG data = 0;
        std::u16string text;
    };
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG, const std::u16string& text) override
    {
        {
            std::lock_guard g(m_lock);
            m_events.push_back({type, n1, n2, text});
        }
        m_queued.notify_all();
    }
    void RemoveAll(LONG type) override
    {
        std::lock_guard g(m_lock);
        std::erase_if(m_events, [&](const Event& e) { return type == 0 || e.kind == type; });
    }
    std::vector<Event> events()
    {
        std::lock_guard g(m_lock);
        return m_events;
    }
    bool has(LONG kind, LONG value)
    {
        for (const Event& e : events())
            if (e.kind == kind && e.value == value) return true;
        return false;
    }
    // Waits until an event of the kind arrives (the limit only bounds a run that went wrong).
    bool waitFor(LONG kind, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        std::unique_lock g(m_lock);
        return m_queued.wait_for(g, limit, [&] {
            return std::any_of(m_events.begin(), m_events.end(), [&](const Event& e) { return e.kind == kind; });
        });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_queued;
    std::vector<Event> m_events;
};

// This service's property store with values pinned for a test: the values the device preparation
// and the registered fonts would give, which the store derives and does not take from a set
// (the Thai line metrics, the character set outside its list, the page-area value 0x8000E).
class PinnedProperty : public CPtrCommonProperty {
public:
    PinnedProperty(KitSoProperty* base, const std::map<std::pair<LONG, LONG>, LONG>& pinned)
        : CPtrCommonProperty(base), m_pinned(pinned)
    {
    }
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        const auto it = m_pinned.find({id, station});
        return it != m_pinned.end() ? it->second : CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    }

private:
    const std::map<std::pair<LONG, LONG>, LONG>& m_pinned;
};

class RecordingFactory : public CPtrCommonInstanceFactory {
public:
    std::vector<std::string> created, released;
    std::string failing;
    // Firmware capabilities the made property store starts with.
    LONG capCompare = 0, capUpdate = 0;
    // Values the made store answers whatever it holds: (id, station) to the value.
    std::map<std::pair<LONG, LONG>, LONG> pinned;

    CPtrBaseProperty* CreateProperty(KitSoProperty* base) override
    {
        if (failing == "Property") return nullptr;
        CPtrBaseProperty* p = base ? new PinnedProperty(base, pinned) : nullptr;
        if (!p) return nullptr;
        created.push_back("Property");
        p->SetPropertyNumber(plat::opos::PIDX_CapCompareFirmwareVersion, capCompare, -1, 1);
        p->SetPropertyNumber(plat::opos::PIDX_CapUpdateFirmware, capUpdate, -1, 1);
        return p;
    }
    void ReleaseProperty(CPtrBaseProperty* p) override
    {
        if (p) released.push_back("Property");
        CPtrCommonInstanceFactory::ReleaseProperty(p);
    }
    PTRKIT_RECORD_PART(ShareInfoFactory, CShareInfoFactory, (), ())
    PTRKIT_RECORD_PART(Rcmd, printerkit::CPtrCommonRcmd, (CPtrBaseProperty * *a), (a))
    PTRKIT_RECORD_PART(Options, printerkit::CPtrOptions, (const std::u16string& a, CPtrBaseProperty** b),
                       (a, b))
    PTRKIT_RECORD_PART(State, CPtrBaseState, (CPtrBaseProperty * *a, ::COposEvent* b, CPtrStateOwner* c),
                       (a, b, c))
    PTRKIT_RECORD_PART(BitmapCreator, CPtrBitmapCreator,
                       (CPtrBaseProperty * *a, printerkit::CPtrCommonRcmd** b, printerkit::CPtrOptions* c),
                       (a, b, c))
    PTRKIT_RECORD_PART(GradationGrayscale, CPtrGradationGrayscale, (CPtrBaseProperty * *a), (a))
    PTRKIT_RECORD_PART(NVInfo, CPtrNVInfo,
                       (const std::u16string& a, CPtrBaseProperty** b, printerkit::CPtrCommonRcmd** c,
                        printerkit::CPtrOptions* d),
                       (a, b, c, d))
    PTRKIT_RECORD_PART(RegisteredBmpList, CPtrRegisteredBmpList, (), ())
    PTRKIT_RECORD_PART(Text, CPtrText,
                       (CPtrBaseProperty * *a, printerkit::CPtrCommonRcmd** b, CPtrRegisteredBmpList* c,
                        printerkit::CPtrOptions** d),
                       (a, b, c, d))
    PTRKIT_RECORD_PART(ProcessIDManagerFactory, CDeviceProcessIDManagerFactory, (), ())
    PTRKIT_RECORD_PART(IO, printerkit::CPtrIO,
                       (CPtrBaseProperty * *a, CPtrBaseState** b, printerkit::CPtrCommonRcmd** c,
                        printerkit::CPtrOptions* d, KitEvents* e, KitStoreHolder** g,
                        ::CDeviceProcessIDManager** h),
                       (a, b, c, d, e, g, h))
    PTRKIT_RECORD_PART(MltIFThread, CPtrMltIFThread, (printerkit::CPtrIO * *a), (a))
    PTRKIT_RECORD_PART(Info, printerkit::CPtrCommonInfo,
                       (CPtrBaseProperty * *a, printerkit::CPtrCommonRcmd** b, printerkit::CPtrIO* c),
                       (a, b, c))
    PTRKIT_RECORD_PART(Rotate, CPtrRotate,
                       (LONG a, CPtrBaseProperty** b, printerkit::CPtrCommonRcmd** c, CPtrText** d),
                       (a, b, c, d))
    PTRKIT_RECORD_PART(Transaction, printerkit::CPtrTransaction,
                       (LONG a, CPtrBaseProperty** b, printerkit::CPtrCommonRcmd** c), (a, b, c))
    PTRKIT_RECORD_PART(AsyncProcessID, printerkit::CPtrAsyncProcessID,
                       (CPtrBaseProperty * *a, printerkit::CPtrIO** b, KitEvents* c,
                        printerkit::CPtrOptions* d, CPtrBaseState** e, KitShareHolder** g),
                       (a, b, c, d, e, g))
    PTRKIT_RECORD_PART(Async, printerkit::CPtrAsync,
                       (CPtrBaseProperty * *a, printerkit::CPtrIO** b, KitEvents* c, KitShareHolder** d,
                        CPtrBaseState** e),
                       (a, b, c, d, e))
    PTRKIT_RECORD_PART(Statistics, CPtrStatistics, (const std::u16string& a), (a))
    PTRKIT_RECORD_PART(PageMode, CPtrPageMode,
                       (LONG a, CPtrBaseProperty** b, printerkit::CPtrCommonRcmd** c, CPtrText** d),
                       (a, b, c, d))
    PTRKIT_RECORD_PART(DevicePreparationFactory, CDevicePreparationFactory, (), ())
    PTRKIT_RECORD_PART(DevicePreparationParts, CPtrDevicePreparationParts, (), ())
};

// A control whose factory records; the factory belongs to the test, which learns when the control
// gives it back.
class RecordedControl : public CPtrCommonCtl {
public:
    RecordedControl(CCommonProperty* property, ::COposEvent* events, RecordingFactory* factory)
        : CPtrCommonCtl(nullptr, property, events), m_recorder(factory)
    {}
    ~RecordedControl() override { ExitClass(); }
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return m_recorder; }
    void ReleaseInstanceFactory(CPtrBaseInstanceFactory* f) override
    {
        if (f == m_recorder) factoryGivenBack = true;
    }
    bool factoryGivenBack = false;

    using CPtrCommonCtl::m_journalBusy;
    using CPtrCommonCtl::m_property;
    using CPtrCommonCtl::m_removeKey;

private:
    RecordingFactory* m_recorder;
};

// One case of the identity check: the maker kind (0x10000) in force, the identity the printer
// gives, the check's result and the character set it leaves.
struct IdentityCase {
    const char* what;
    LONG kind;
    std::string maker;
    LONG model;
    std::string font;
    LONG rc, ext, codePage;
};

class ControlFixture : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        iocore::fake::FakePrinter::resetAll();
        fake = iocore::fake::FakePrinter::get(kPortName);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"Port", kPortName), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDeviceKey, u"InternalVersion", 2000000), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"GroupID", u"Ptrs_E"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKitKey, u"Version", 1), ERROR_SUCCESS);
    }
    void TearDown() override
    {
        control.reset();
        fake.reset();
        iocore::fake::FakePrinter::resetAll();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void setString(const char16_t* key, const char16_t* name, const char16_t* value)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, name, value), ERROR_SUCCESS);
    }
    void setDword(const char16_t* key, const char16_t* name, DWORD value)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, name, value), ERROR_SUCCESS);
    }
    // A control with its parts built.
    RecordedControl& make()
    {
        control = std::make_unique<RecordedControl>(&base, &events, &factory);
        LONG ext = 0;
        EXPECT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), plat::opos::OPOS_SUCCESS);
        return *control;
    }
    // The device values the claim's tests start from: identity requests as infoKind, the model
    // id, automatic status back, no process ids.
    static void setDeviceValues(CPtrBaseProperty* p, LONG infoKind, LONG modelId)
    {
        p->SetPropertyNumber(printerkit::pid::InfoKind, infoKind, -1, 1);
        p->SetPropertyNumber(printerkit::pid::ModelId, modelId, -1, 1);
        p->SetPropertyNumber(printerkit::pid::StatusRequests, 1, -1, 1);
        p->SetPropertyNumber(printerkit::pid::CompletionRequest, 0, -1, 1);
    }
    // The values the service object keeps for a claimed and enabled device.
    void markClaimed(bool enabled)
    {
        base.SetNumber(plat::opos::PIDX_Claimed, 1);
        base.SetNumber(plat::opos::PIDX_DeviceEnabled, enabled ? 1 : 0);
    }
    // The printer's first automatic status, once the state took it.
    void reportReady(RecordedControl& c)
    {
        fake->emitData(std::string("\x14\x00\x00\x0F", 4));
        ASSERT_EQ(WaitForSingleObject(c.StatePart()->GetActiveHandle(), 30000), WAIT_OBJECT_0);
    }
    // The control claimed, enabled and initialised as the service object leaves it, the writes so
    // far forgotten.
    void enable(RecordedControl& c)
    {
        LONG ext = 0;
        EXPECT_EQ(c.Claim(1000, &ext), plat::opos::OPOS_SUCCESS);
        c.SetStandAlone();
        markClaimed(false);
        c.SetPropertyNumber(plat::opos::PIDX_DeviceEnabled, 1);
        base.SetNumber(plat::opos::PIDX_DeviceEnabled, 1);
        base.SetNumber(plat::opos::PIDX_State, plat::opos::OPOS_S_IDLE);
        reportReady(c);
        c.StatePart()->EnableInitialized();
        fake->clearWrites();
    }
    // The restart waits' printer: its group, the state item the core reports it ready by (5 or 6,
    // the other clear), and a fresh factory for the control built next.
    void readyWaitPrinter(const char16_t* group, LONG readyItem)
    {
        setString(kDeviceKey, u"GroupID", group);
        iocore::fake::setStateItem(5, -1, readyItem == 5 ? 1 : 0);
        iocore::fake::setStateItem(6, -1, readyItem == 6 ? 1 : 0);
        factory = RecordingFactory{};
    }
    // A control that waits for the printer's restart item (0x10007) and has no power reporting.
    static void awaitRestartItem(RecordedControl& c)
    {
        c.GetProperty()->SetPropertyNumber(printerkit::pid::MemorySwitch, 1, -1, 1);
        c.GetProperty()->SetPropertyNumber(plat::opos::PIDX_CapPowerReporting, 0, -1, 1);
    }
    // Every byte the printer received, in order.
    std::string allWrites() const
    {
        std::string s;
        for (const std::string& w : fake->writes()) s += w;
        return s;
    }
    LONG rc() { return base.GetNumber(plat::opos::PIDX_ResultCode); }
    LONG rce() { return base.GetNumber(plat::opos::PIDX_ResultCodeExtended); }
    void presetResult(LONG r, LONG x)
    {
        base.SetNumber(plat::opos::PIDX_ResultCode, r);
        base.SetNumber(plat::opos::PIDX_ResultCodeExtended, x);
    }

    std::shared_ptr<iocore::fake::FakePrinter> fake;
    CCommonProperty base;
    RecordingEvents events;
    RecordingFactory factory;
    std::unique_ptr<RecordedControl> control;
};

}   // namespace posprinter2::testing
