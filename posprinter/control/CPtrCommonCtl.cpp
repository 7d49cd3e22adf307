/*
 * Builds and takes down the parts behind one printer control, and gives the default answers of
 * small hooks that families override. InitClass describes the parts as three tables of steps, for
 * the stores, the output side and the device preparation, and hands them to the kit to run. The
 * steps written out here that create a part first check that its pointer is null, so a part
 * already in place is kept. ExitClass goes the other way: threads and queue stop, the port closes,
 * the parts go back through the factory that made them, and the factory goes last.
 */
#include "posprinter/control/CPtrCommonCtl.h"

#include "posprinter/devcore/CoreA.h"

#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/assembly/PartAssembly.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "posshared/COposRegistry.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOption1052 = 1052;

std::string narrow(std::u16string_view s) { return plat::encode(CP_ACP, s); }

// Takes the pointer by reference and clears it after the release, so a null part is skipped and a
// repeated call can't release it twice.
template <typename T, typename Release> void releasePart(T*& part, Release release)
{
    if (part) {
        release(part);
        part = nullptr;
    }
}

}   // namespace

// Members are initialised in the header's order, so the two relays must stay declared ahead of
// m_events and m_propertyTemplate, which point into them. The events are manual-reset and start
// unsignalled: once set, each stays set for every waiter until it is reset.
CPtrCommonCtl::CPtrCommonCtl(CSoBase* service, ::CSoProperty* propertyTemplate, ::COposEvent* events)
    : m_serviceEvents(events), m_eventRelay(devcore::BindEvents(events)),
      m_propertyRelay(devcore::BindProperty(propertyTemplate)), m_events(m_eventRelay.get()),
      m_propertyTemplate(m_propertyRelay.get()), m_service(service),
      m_threadRunning(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_threadStop(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_releasing(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_ownerThread(GetCurrentThreadId()),
      m_firmwareBusy(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_preparationDone(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)), m_groupId(u"Ptrs_S")
{
    // The kit's port parts open their ports on the service's device core.
    devcore::BindCoreA();
}

// The qualified call reaches this class's ExitClass, and by now a family's overrides are gone, so
// its own clean-up must have run earlier. After an earlier ExitClass this one stops at the null
// factory.
CPtrCommonCtl::~CPtrCommonCtl() { CPtrCommonCtl::ExitClass(); }

// Indexes 0 to 2 are stations; anything else, such as the -1 used for no station, gives null
// instead of reading outside the array.
CPtrTransaction* CPtrCommonCtl::TransactionPart(LONG stationIndex) const
{
    return stationIndex >= 0 && stationIndex <= 2 ? m_transaction[static_cast<size_t>(stationIndex)]
                                                  : nullptr;
}

CPtrBaseProperty* CPtrCommonCtl::GetProperty() { return m_property; }

void CPtrCommonCtl::EnableSetupFlag() { m_claimSetup = 1; }

void CPtrCommonCtl::SetAdapterFlag() { m_adapter = 1; }

// InitClass passes the mode on when it creates the property part, just before the registry
// settings are read, so it has to be set before then.
void CPtrCommonCtl::SetUnicodeMode(LONG mode) { m_unicodeMode = mode; }

void CPtrCommonCtl::SetAuxiliaryFlag() { m_auxiliary = 1; }

// Both 0 and -1 count as not set, and so does a missing options part, because v starts at 0; a
// value of 1 gives 1.
LONG CPtrCommonCtl::IsOption1052Set()
{
    LONG v = 0;
    if (m_options) m_options->GetOption(kOption1052, &v);
    return v != 0 && v != -1 ? 1 : 0;
}

// Pairs with the delete in ReleaseInstanceFactory: a family whose factory isn't allocated with new
// must replace both.
CPtrBaseInstanceFactory* CPtrCommonCtl::CreateInstanceFactory() { return new CPtrCommonInstanceFactory; }

void CPtrCommonCtl::ReleaseInstanceFactory()
{
    delete m_factory;
    m_factory = nullptr;
}

void CPtrCommonCtl::OnInitClassDone() {}

void CPtrCommonCtl::OnExitClassStart() {}

// There is nothing to read at this level, so it succeeds; ext may be null.
LONG CPtrCommonCtl::ReadStoredSettings(LONG* ext)
{
    if (ext) *ext = 0;
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::ReadDeviceSettingsOnce() {}

void CPtrCommonCtl::OnOpenHook() {}

void CPtrCommonCtl::SelectMultilingualCodePage(const std::string&) {}

void CPtrCommonCtl::OnRemovalHook() {}

void CPtrCommonCtl::DeleteUnitedBitmap() {}

LONG CPtrCommonCtl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    using Key = std::u16string;
    static constexpr printerkit::AssemblyStep<CPtrCommonCtl> kStore[] = {
        {"group",
         [](CPtrCommonCtl& c, const Key& key) {
             posshared::COposRegistry reg;
             // m_keyGroupId is cleared first so that it tells whether this key holds a GroupID.
             // Without one it stays empty while m_groupId keeps its earlier value, at first
             // "Ptrs_S"; with one, both take it.
             c.m_keyGroupId.clear();
             if (reg.OpenKey("\\ServiceOPOS", narrow(key).c_str(), 0) == posshared::kRegOk) {
                 std::string group;
                 if (reg.QueryString("GroupID", group) == posshared::kRegOk)
                     c.m_groupId = c.m_keyGroupId = plat::toUtf16(group);
             }
             return true;
         }},
        {"property store",
         [](CPtrCommonCtl& c, const Key& key) {
             if (!c.m_property) {
                 if (!(c.m_property = c.m_factory->CreateProperty(c.m_propertyTemplate))) return false;
                 // The mode is set before the registry is read. Both happen only for a newly
                 // created store; one that already exists keeps its values.
                 c.m_property->SetUnicodeFunction(c.m_unicodeMode);
                 c.m_property->ReadRegistrySettings(key);
             }
             // Outside the check, so group sharing is applied on each run, after the group step
             // has settled m_groupId.
             c.ApplyGroupSharing();
             return true;
         }},
    };
    static constexpr printerkit::AssemblyStep<CPtrCommonCtl> kOutput[] = {
        {"port",
         [](CPtrCommonCtl& c, const Key& key) {
             return Common::Port(c, key, [&c] {
                 // Uses m_io, so it may run only once the port part exists.
                 if (c.IsAdapterGroup()) c.m_io->DisablePowerOffSignal();
             });
         }},
        {"information", &Common::Info},
        {"rotation and transactions",
         [](CPtrCommonCtl& c, const Key&) {
             CPtrBaseInstanceFactory& f = *c.m_factory;
             // Two stations have a rotation part, but all three have a transaction and a journal
             // transaction, six in all. If one can't be made the step fails, and those already
             // stored are left for ExitClass to release.
             for (LONG s = 0; s < 2; ++s) {
                 CPtrRotate*& r = c.m_rotate[static_cast<size_t>(s)];
                 if (!r && !(r = f.CreateRotate(s, &c.m_property, &c.m_rcmd, &c.m_text))) return false;
             }
             for (LONG s = 0; s < 3; ++s) {
                 CPtrTransaction*& t = c.m_transaction[static_cast<size_t>(s)];
                 if (!t && !(t = f.CreateTransaction(s, &c.m_property, &c.m_rcmd))) return false;
                 CPtrTransaction*& j = c.m_journalTransaction[static_cast<size_t>(s)];
                 if (!j && !(j = f.CreateTransaction(s, &c.m_property, &c.m_rcmd))) return false;
             }
             return true;
         }},
        {"asynchronous output",
         [](CPtrCommonCtl& c, const Key&) {
             // The flag records which kind of queue part was made; ExitClass needs it to choose
             // the matching release.
             if (!Common::Async(c, &c.m_asyncWithProcessId)) return false;
             c.UpdateCapPowerReporting();
             return true;
         }},
        {"statistics", &Common::Statistics},
        {"page mode",
         [](CPtrCommonCtl& c, const Key&) {
             for (LONG s = 0; s < 2; ++s) {
                 CPtrPageMode*& p = c.m_pageMode[static_cast<size_t>(s)];
                 if (!p && !(p = c.m_factory->CreatePageMode(s, &c.m_property, &c.m_rcmd, &c.m_text)))
                     return false;
             }
             return true;
         }},
        {"firmware library",
         [](CPtrCommonCtl& c, const Key&) {
             // A library that won't load doesn't fail the set-up: both firmware capabilities are
             // switched off instead. Loading is tried only when both are on, so with compare at 1
             // and update at 0 neither is touched.
             if (!c.m_firmwareLibrary && c.Property(PIDX_CapCompareFirmwareVersion) &&
                 c.Property(PIDX_CapUpdateFirmware) && !c.LoadFirmwareLibrary()) {
                 c.SetProperty(PIDX_CapCompareFirmwareVersion, 0);
                 c.SetProperty(PIDX_CapUpdateFirmware, 0);
             }
             return true;
         }},
        {"journal state",
         [](CPtrCommonCtl& c, const Key&) { return Common::DeviceEvent(c, c.m_ejState, u":EJState"); }},
    };
    static constexpr printerkit::AssemblyStep<CPtrCommonCtl> kPreparation[] = {
        {"preparation",
         [](CPtrCommonCtl& c, const Key& key) {
             if (!c.m_preparation) c.m_preparation = devcore::BindPreparation(c.m_preparationFactory, key);
             return true;
         }},
    };
    // The tables are passed as template arguments, which is why they are static constexpr and
    // their lambdas capture nothing.
    return printerkit::InitFactoryParts<kStore, kOutput, kPreparation, &devcore::FactoryCalls::CreateShare,
                                        &devcore::FactoryCalls::CreateStore, &devcore::BindShare, &devcore::BindStore>(
        *this, deviceKey, ext);
}

void CPtrCommonCtl::ExitClass()
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    // Runs ahead of the factory check, so an override must bear being called when nothing was
    // built or everything is already released.
    OnExitClassStart();
    CPtrBaseInstanceFactory* f = m_factory;
    if (!f) {
        // Nothing was made without a factory; parts a model control placed are its own to free.
        return;
    }
    // The recovery thread and the worker use the port part: they end first.
    {
        // The lock is held through an unbounded wait, so the recovery thread must be able to
        // finish without taking it.
        std::lock_guard<std::mutex> lock(m_recoveryLock);
        if (m_recoveryThread) {
            SetEvent(m_threadStop.get());
            WaitForSingleObject(m_recoveryThread.get(), INFINITE);
            m_recoveryThread.reset();
        }
    }
    if (m_firmwareThread) {
        // Set again here because there may have been no recovery thread to stop.
        SetEvent(m_threadStop.get());
        JoinFirmwareThread();
    }
    if (m_async) m_async->Stop();
    if (m_io) m_io->Close();
    releasePart(m_io, [&](CPtrIO* p) { f->ReleaseIO(p); });
    Common::ReleaseStoreParts(*this);
    for (CPtrRotate*& r : m_rotate) releasePart(r, [&](CPtrRotate* p) { f->ReleaseRotate(p); });
    for (CPtrTransaction*& t : m_transaction)
        releasePart(t, [&](CPtrTransaction* p) { f->ReleaseTransaction(p); });
    for (CPtrTransaction*& t : m_journalTransaction)
        releasePart(t, [&](CPtrTransaction* p) { f->ReleaseTransaction(p); });
    for (CPtrPageMode*& p : m_pageMode) releasePart(p, [&](CPtrPageMode* q) { f->ReleasePageMode(q); });
    // The downcast is valid only because the flag was recorded when the part was made.
    if (m_asyncWithProcessId)
        releasePart(m_async,
                    [&](CPtrAsync* p) { f->ReleaseAsyncProcessID(static_cast<CPtrAsyncProcessID*>(p)); });
    else
        releasePart(m_async, [&](CPtrAsync* p) { f->ReleaseAsync(p); });
    // The stop event may be closed only now, after the threads told to end through it have been
    // joined.
    m_threadRunning.reset();
    m_threadStop.reset();
    m_releasing.reset();
    Common::ReleaseOptionsAndStatistics(*this);
    m_firmwareBusy.reset();
    m_ejState.reset();
    using Calls = devcore::FactoryCalls;
    Common::ReleaseShareAndStore<&Calls::ReleaseShare, &Calls::ReleaseStore>(*this);
    // The preparation is given back by device name through its factory, so this comes before that
    // factory is released below.
    if (m_preparation && m_preparationFactory) Calls::ReleasePreparation(m_preparationFactory, m_deviceName);
    m_preparation = nullptr;
    releasePart(m_preparationParts,
                [&](CPtrDevicePreparationParts* p) { f->ReleaseDevicePreparationParts(p); });
    releasePart(m_preparationFactory,
                [&](CDevicePreparationFactory* p) { f->ReleaseDevicePreparationFactory(p); });
    m_preparationDone.reset();
    m_recovering.reset();
    // Last, because the releases above go through f. It clears m_factory, which makes a later
    // ExitClass return early.
    ReleaseInstanceFactory();
}

}   // namespace posprinter
