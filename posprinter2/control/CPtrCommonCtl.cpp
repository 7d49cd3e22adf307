// The control's structure: construction, the building of every part through the part factory
// (InitClass) and their release (ExitClass), and the small setters.
#include "posprinter2/control/CPtrCommonCtl.h"

#include "printerkit/assembly/PartAssembly.h"
#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/TrustedLibrary.h"

#include <new>

namespace pid = printerkit::pid;

namespace posprinter2 {

using namespace plat::opos;

namespace {

// Releases a part through the factory and clears its member.
template <typename T, typename R> void releasePart(T*& part, R release)
{
    if (!part) return;
    T* p = part;
    part = nullptr;
    release(p);
}

std::string narrow(std::u16string_view s) { return plat::encode(CP_ACP, s); }

}   // namespace

CPtrCommonCtl::CPtrCommonCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
    : m_serviceEvents(events),
      m_eventRelay(devcore::BindEvents(events)),
      m_events(m_eventRelay.get()),
      m_baseProperty(baseProperty),
      m_basePropertyRelay(devcore::BindProperty(baseProperty)),
      m_owner(owner),
      m_recoveryRunning(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_stop(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_releasing(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_appThread(GetCurrentThreadId()),
      m_firmwareBusy(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_preparationStarted(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No))
{
    devcore::BindCoreB();
}

CPtrCommonCtl::~CPtrCommonCtl() { ExitClass(); }

void CPtrCommonCtl::Refuse(LONG rc, LONG ext)
{
    SetProperty(PIDX_ResultCodeExtended, ext, 0);
    SetProperty(PIDX_ResultCode, rc, 0);
}

bool CPtrCommonCtl::DeviceString(const char* name, std::string& value) const
{
    posshared::COposRegistry reg;
    return reg.OpenKey("\\ServiceOPOS", narrow(m_deviceName).c_str(), 0) == posshared::kRegOk &&
        reg.QueryString(name, value) == posshared::kRegOk;
}

// ---- building and releasing the parts

LONG CPtrCommonCtl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    using Key = std::u16string;
    static constexpr printerkit::AssemblyStep<CPtrCommonCtl> kStore[] = {
        {"property store",
         [](CPtrCommonCtl& c, const Key& key) {
             std::string group;
             if (c.DeviceString("GroupID", group)) c.m_group = plat::toUtf16(group);
             if (!c.m_property) {
                 if (!(c.m_property = c.m_factory->CreateProperty(c.m_basePropertyRelay.get()))) return false;
                 c.m_property->SetUnicodeFunction(c.m_unicodeMode);
                 if (c.m_property->ReadRegistrySettings(key) == OPOS_E_ILLEGAL) return false;
             }
             c.ApplyGroupSetting();
             return true;
         }},
    };
    static constexpr printerkit::AssemblyStep<CPtrCommonCtl> kOutput[] = {
        {"process ids",
         [](CPtrCommonCtl& c, const Key& key) {
             if (c.m_processIdFactory) return true;
             if (!(c.m_processIdFactory = c.m_factory->CreateProcessIDManagerFactory())) return false;
             c.m_processIdManager = devcore::CreateProcessIDManager(c.m_processIdFactory, key);
             return true;
         }},
        {"port",
         [](CPtrCommonCtl& c, const Key& key) {
             const auto shareUsb = [&c] {
                 if (c.IsSharedUsbGroup()) c.m_io->SetSharedUsb(1);
             };
             return Common::Port(c, key, shareUsb, &c.m_processIdManager);
         }},
        {"multi-interface thread",
         [](CPtrCommonCtl& c, const Key&) {
             return !c.m_multiInterface || c.m_mltIF || (c.m_mltIF = c.m_factory->CreateMltIFThread(&c.m_io));
         }},
        {"information", &Common::Info},
        {"rotation and transactions",
         [](CPtrCommonCtl& c, const Key&) {
             CPtrBaseInstanceFactory& f = *c.m_factory;
             if (!c.m_rotate && !(c.m_rotate = f.CreateRotate(0, &c.m_property, &c.m_rcmd, &c.m_text)))
                 return false;
             if (!c.m_transaction && !(c.m_transaction = f.CreateTransaction(0, &c.m_property, &c.m_rcmd)))
                 return false;
             return c.m_journalTransaction ||
                 (c.m_journalTransaction = f.CreateTransaction(0, &c.m_property, &c.m_rcmd));
         }},
        {"asynchronous output",
         [](CPtrCommonCtl& c, const Key&) {
             if (!Common::Async(c)) return false;
             c.UpdatePowerReporting();
             return true;
         }},
        {"statistics", &Common::Statistics},
        {"page mode",
         [](CPtrCommonCtl& c, const Key&) {
             return c.m_pageMode ||
                 (c.m_pageMode = c.m_factory->CreatePageMode(0, &c.m_property, &c.m_rcmd, &c.m_text));
         }},
        {"firmware library",
         [](CPtrCommonCtl& c, const Key&) {
             if (!c.m_firmwareLibrary) c.LoadFirmwareLibrary();
             return true;
         }},
        {"journal state",
         [](CPtrCommonCtl& c, const Key&) { return Common::DeviceEvent(c, c.m_journalBusy, u":EJState"); }},
    };
    static constexpr printerkit::AssemblyStep<CPtrCommonCtl> kPreparation[] = {
        {"preparation",
         [](CPtrCommonCtl& c, const Key& key) {
             if (!c.m_preparation) {
                 c.m_preparation = devcore::BindPreparation(c.m_preparationFactory, key);
                 c.m_preparationMade = c.m_preparation != nullptr;
             }
             return true;
         }},
    };
    return printerkit::InitFactoryParts<kStore, kOutput, kPreparation, &devcore::FactoryCalls::CreateShare,
                                        &devcore::FactoryCalls::CreateStore, &devcore::BindShare, &devcore::BindStore>(
        *this, deviceKey, ext);
}

// Only FirmwareLib2.so from the folder of the module holding the control is ever loaded; a
// library without its entry is given back at once, so no code of it runs.
void CPtrCommonCtl::LoadFirmwareLibrary()
{
    if (Property(PIDX_CapCompareFirmwareVersion) == 0 || Property(PIDX_CapUpdateFirmware) == 0) return;
    const std::string folder = m_moduleFolder.empty() ? printerkit::ServiceModuleFolder() : m_moduleFolder;
    m_firmwareLibrary = printerkit::LoadTrustedLibrary(folder, kFirmwareLibrary);
    if (m_firmwareLibrary && GetProcAddress(m_firmwareLibrary, "InitFirmware")) return;
    if (m_firmwareLibrary) FreeLibrary(m_firmwareLibrary);
    m_firmwareLibrary = nullptr;
    SetProperty(PIDX_CapCompareFirmwareVersion, 0);
    SetProperty(PIDX_CapUpdateFirmware, 0);
}

void CPtrCommonCtl::ExitClass()
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    OnExitClass();
    CPtrBaseInstanceFactory* f = m_factory;
    if (!f) return;
    // Every worker the control started ends and is joined before the parts it uses go.
    SetEvent(m_stop.get());
    JoinRecoveryWorker();
    JoinFirmwareWorker();
    if (m_mltIF) m_mltIF->Stop();
    if (m_async) m_async->Stop();
    if (m_preparation && m_preparationRunning) m_preparation->Stop(0);
    m_preparationRunning = 0;
    releasePart(m_mltIF, [&](CPtrMltIFThread* p) { f->ReleaseMltIFThread(p); });
    if (m_io) m_io->Close();
    releasePart(m_io, [&](printerkit::CPtrIO* p) { f->ReleaseIO(p); });
    if (m_processIdFactory && m_processIdManager) devcore::ReleaseProcessIDManager(m_processIdFactory, m_deviceName);
    m_processIdManager = nullptr;
    releasePart(m_processIdFactory,
                [&](CDeviceProcessIDManagerFactory* p) { f->ReleaseProcessIDManagerFactory(p); });
    Common::ReleaseStoreParts(*this);
    releasePart(m_rotate, [&](CPtrRotate* p) { f->ReleaseRotate(p); });
    releasePart(m_transaction, [&](printerkit::CPtrTransaction* p) { f->ReleaseTransaction(p); });
    releasePart(m_journalTransaction, [&](printerkit::CPtrTransaction* p) { f->ReleaseTransaction(p); });
    releasePart(m_pageMode, [&](CPtrPageMode* p) { f->ReleasePageMode(p); });
    releasePart(m_async, [&](printerkit::CPtrAsync* p) { f->ReleaseAsync(p); });
    Common::ReleaseOptionsAndStatistics(*this);
    m_journalBusy.reset();
    using Calls = devcore::FactoryCalls;
    Common::ReleaseShareAndStore<&Calls::ReleaseShare, &Calls::ReleaseStore>(*this);
    m_preparation.reset();
    if (m_preparationMade && m_preparationFactory) Calls::ReleasePreparation(m_preparationFactory, m_deviceName);
    m_preparationMade = false;
    releasePart(m_preparationParts, [&](CPtrDevicePreparationParts* p) { f->ReleaseDevicePreparationParts(p); });
    releasePart(m_preparationFactory, [&](CDevicePreparationFactory* p) { f->ReleaseDevicePreparationFactory(p); });
    m_recovering.reset();
    m_factory = nullptr;
    ReleaseInstanceFactory(f);
}

CPtrBaseInstanceFactory* CPtrCommonCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory();
}

void CPtrCommonCtl::ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) { delete factory; }

// ---- small operations

void CPtrCommonCtl::CopyProperties(CPtrBaseProperty* from)
{
    if (!from || !m_property) return;
    for (LONG id : {11L, 4L, 13L, 8001L, 8005L, 8013L, 8036L})
        m_property->SetPropertyNumber(id, from->GetPropertyNumber(id, 0, 1), 0, 1);
}

CPtrBaseProperty* CPtrCommonCtl::GetProperty() { return m_property; }

void CPtrCommonCtl::SetUnicodeMode(LONG mode) { m_unicodeMode = mode; }

LONG CPtrCommonCtl::CheckUnicodeFunction() { return m_property ? m_property->GetUnicodeFunction() : 0; }

void CPtrCommonCtl::SetStatisticsText(LONG id, const std::u16string& text)
{
    if (m_statistics) m_statistics->SetValue(id, text);
}

void CPtrCommonCtl::SetStatisticsValue(LONG id, LONG value)
{
    if (m_statistics) m_statistics->SetValue(id, value);
}

void CPtrCommonCtl::ExitStatistics()
{
    if (m_statistics) m_statistics->ExitStatistics();
}

}   // namespace posprinter2
