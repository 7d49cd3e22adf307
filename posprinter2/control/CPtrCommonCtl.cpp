// The control's structure: construction, the building of every part through the part factory
// (InitClass) and their release (ExitClass), and the small setters.
#include "posprinter2/control/CPtrCommonCtl.h"

#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/TrustedLibrary.h"

#include <new>

namespace posprinter2 {

using namespace plat::opos;

namespace {

constexpr LONG kOptionSendSync = 2;
constexpr LONG kOptionLogType = 21, kOptionLogMax = 22, kOptionLogFile = 1000;
constexpr LONG kCompletionKind = 0x10003;
constexpr LONG kCompletionByProcessId = 3;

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
    : m_coreEvents(events),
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

LONG CPtrCommonCtl::NotSupported(LONG* ext)
{
    if (ext) *ext = OPOS_EX_NOT_SUPPORTED;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::Property(LONG id, LONG station) const
{
    return m_property ? m_property->GetPropertyNumber(id, station, 1) : 0;
}

void CPtrCommonCtl::SetProperty(LONG id, LONG value, LONG station)
{
    if (m_property) m_property->SetPropertyNumber(id, value, station, 1);
}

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
    LONG dummy = 0;
    if (!ext) ext = &dummy;
    m_deviceName = deviceKey;
    *ext = 0;
    if (!m_factory) m_factory = CreateInstanceFactory();
    if (!m_factory) return OPOS_E_ILLEGAL;
    CPtrBaseInstanceFactory& f = *m_factory;

    std::string group;
    if (DeviceString("GroupID", group)) m_group = plat::toUtf16(group);
    if (!m_property) {
        if (!(m_property = f.CreateProperty(m_basePropertyRelay.get()))) return OPOS_E_ILLEGAL;
        m_property->SetUnicodeFunction(m_unicodeMode);
        if (m_property->ReadRegistrySettings(deviceKey) == OPOS_E_ILLEGAL) return OPOS_E_ILLEGAL;
    }
    ApplyGroupSetting();
    const std::u16string shareName = m_property->GetDeviceName();
    if (!m_shareFactory) {
        if (!(m_shareFactory = f.CreateShareInfoFactory())) return OPOS_E_ILLEGAL;
        m_coreShare = devcore::CreateShare(m_shareFactory, shareName);
        m_coreStore = devcore::CreateStore(m_shareFactory, shareName);
        m_journalShare = devcore::BindShare(m_coreShare);
        m_journalStore = devcore::BindStore(m_coreStore);
    }
    if (!m_rcmd && !(m_rcmd = f.CreateRcmd(&m_property))) return OPOS_E_ILLEGAL;
    if (!m_options && !(m_options = f.CreateOptions(deviceKey, &m_property))) return OPOS_E_ILLEGAL;
    if (!m_state) {
        if (!(m_state = f.CreateState(&m_property, m_coreEvents, this))) return OPOS_E_ILLEGAL;
        m_state->InitInstance();
        LONG logType = 0, logMax = 0;
        std::u16string logFile;
        m_options->GetOption(kOptionLogType, &logType);
        m_options->GetOption(kOptionLogMax, &logMax);
        m_options->GetOptionString(kOptionLogFile, logFile);
        m_state->SetLogInfo(logType, logFile, logMax);
    }
    if (!m_bitmapCreator && !(m_bitmapCreator = f.CreateBitmapCreator(&m_property, &m_rcmd, m_options)))
        return OPOS_E_ILLEGAL;
    // The grey-scale converter belongs to the bitmap creator, which deletes it with itself.
    if (!m_bitmapCreator->GetGradation()) {
        CPtrGradationGrayscale* gradation = f.CreateGradationGrayscale(&m_property);
        if (!gradation) return OPOS_E_ILLEGAL;
        m_bitmapCreator->SetGradation(gradation);
    }
    if (!m_nvInfo && !(m_nvInfo = f.CreateNVInfo(deviceKey, &m_property, &m_rcmd, m_options)))
        return OPOS_E_ILLEGAL;
    if (!m_registeredBitmaps && !(m_registeredBitmaps = f.CreateRegisteredBmpList())) return OPOS_E_ILLEGAL;
    if (!m_text && !(m_text = f.CreateText(&m_property, &m_rcmd, m_registeredBitmaps, &m_options)))
        return OPOS_E_ILLEGAL;
    if (!m_processIdFactory) {
        if (!(m_processIdFactory = f.CreateProcessIDManagerFactory())) return OPOS_E_ILLEGAL;
        m_processIdManager = devcore::CreateProcessIDManager(m_processIdFactory, deviceKey);
    }
    if (!m_io) {
        if (!(m_io = f.CreateIO(&m_property, &m_state, &m_rcmd, m_options, m_events, &m_journalStore,
                                &m_processIdManager)))
            return OPOS_E_ILLEGAL;
        LONG openExt = 0;
        if (m_io->Open(deviceKey, &openExt) != OPOS_SUCCESS) return OPOS_E_ILLEGAL;
        if (IsSharedUsbGroup()) m_io->SetSharedUsb(1);
    }
    if (m_multiInterface && !m_mltIF && !(m_mltIF = f.CreateMltIFThread(&m_io))) return OPOS_E_ILLEGAL;
    if (!m_info && !(m_info = f.CreateInfo(&m_property, &m_rcmd, m_io))) return OPOS_E_ILLEGAL;
    if (!m_rotate && !(m_rotate = f.CreateRotate(0, &m_property, &m_rcmd, &m_text))) return OPOS_E_ILLEGAL;
    if (!m_transaction && !(m_transaction = f.CreateTransaction(0, &m_property, &m_rcmd))) return OPOS_E_ILLEGAL;
    if (!m_journalTransaction && !(m_journalTransaction = f.CreateTransaction(0, &m_property, &m_rcmd)))
        return OPOS_E_ILLEGAL;
    if (!m_async) {
        LONG sendSync = 0;
        m_options->GetOption(kOptionSendSync, &sendSync);
        KitShareHolder** share = m_journalShare ? &m_journalShare : nullptr;
        if (Property(kCompletionKind) != kCompletionByProcessId || sendSync == 1)
            m_async = f.CreateAsync(&m_property, &m_io, m_events, share, &m_state);
        else
            m_async = f.CreateAsyncProcessID(&m_property, &m_io, m_events, m_options, &m_state, share);
        if (!m_async) return OPOS_E_ILLEGAL;
        m_io->SetAsync(m_async);
    }
    UpdatePowerReporting();
    if (!m_statistics) {
        if (!(m_statistics = f.CreateStatistics(deviceKey))) return OPOS_E_ILLEGAL;
        m_statistics->InitInstance();
    }
    SetProperty(PIDX_CapStatisticsReporting, 1);
    SetProperty(PIDX_CapUpdateStatistics, 1);
    if (!m_pageMode && !(m_pageMode = f.CreatePageMode(0, &m_property, &m_rcmd, &m_text))) return OPOS_E_ILLEGAL;
    if (!m_firmwareLibrary) LoadFirmwareLibrary();
    if (!m_journalBusy) {
        const std::u16string name = shareName + u":EJState";
        m_journalBusy.reset(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    }
    if (!m_preparationFactory && !(m_preparationFactory = f.CreateDevicePreparationFactory()))
        return OPOS_E_ILLEGAL;
    if (!m_preparationParts && !(m_preparationParts = f.CreateDevicePreparationParts())) return OPOS_E_ILLEGAL;
    if (!m_preparation) {
        m_preparation = devcore::BindPreparation(m_preparationFactory, deviceKey);
        m_preparationMade = m_preparation != nullptr;
    }
    if (!m_recovering) {
        const std::u16string name = shareName + u":Recovering";
        m_recovering.reset(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    }
    OnInitClassDone();
    return OPOS_SUCCESS;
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
    releasePart(m_rcmd, [&](printerkit::CPtrCommonRcmd* p) { f->ReleaseRcmd(p); });
    releasePart(m_text, [&](CPtrText* p) { f->ReleaseText(p); });
    releasePart(m_state, [&](CPtrBaseState* p) { f->ReleaseState(p); });
    releasePart(m_info, [&](printerkit::CPtrCommonInfo* p) { f->ReleaseInfo(p); });
    releasePart(m_bitmapCreator, [&](CPtrBitmapCreator* p) { f->ReleaseBitmapCreator(p); });
    releasePart(m_nvInfo, [&](CPtrNVInfo* p) { f->ReleaseNVInfo(p); });
    releasePart(m_registeredBitmaps, [&](CPtrRegisteredBmpList* p) { f->ReleaseRegisteredBmpList(p); });
    releasePart(m_rotate, [&](CPtrRotate* p) { f->ReleaseRotate(p); });
    releasePart(m_transaction, [&](printerkit::CPtrTransaction* p) { f->ReleaseTransaction(p); });
    releasePart(m_journalTransaction, [&](printerkit::CPtrTransaction* p) { f->ReleaseTransaction(p); });
    releasePart(m_pageMode, [&](CPtrPageMode* p) { f->ReleasePageMode(p); });
    releasePart(m_async, [&](printerkit::CPtrAsync* p) { f->ReleaseAsync(p); });
    releasePart(m_options, [&](printerkit::CPtrOptions* p) { f->ReleaseOptions(p); });
    releasePart(m_statistics, [&](CPtrStatistics* p) { f->ReleaseStatistics(p); });
    if (m_firmwareLibrary) {
        FreeLibrary(m_firmwareLibrary);
        m_firmwareLibrary = nullptr;
    }
    m_journalBusy.reset();
    if (m_shareFactory) {
        delete m_journalShare;
        delete m_journalStore;
        m_journalShare = nullptr;
        m_journalStore = nullptr;
        if (m_coreShare) devcore::ReleaseShare(m_shareFactory, m_coreShare);
        if (m_coreStore) devcore::ReleaseStore(m_shareFactory, m_coreStore);
        m_coreShare = nullptr;
        m_coreStore = nullptr;
    }
    releasePart(m_shareFactory, [&](CShareInfoFactory* p) { f->ReleaseShareInfoFactory(p); });
    releasePart(m_property, [&](CPtrBaseProperty* p) { f->ReleaseProperty(p); });
    m_preparation.reset();
    if (m_preparationMade && m_preparationFactory) devcore::ReleasePreparation(m_preparationFactory, m_deviceName);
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
