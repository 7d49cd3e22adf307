#include "posprinter/control/CPtrCommonCtl.h"

#include "posprinter/devcore/CoreA.h"

#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "posshared/COposRegistry.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionSendSync = 2;
constexpr LONG kOptionLogType = 21;
constexpr LONG kOptionLogMax = 22;
constexpr LONG kOptionLogFile = 1000;
constexpr LONG kOption1052 = 1052;

std::string narrow(std::u16string_view s) { return plat::encode(CP_ACP, s); }

template <typename T, typename Release> void releasePart(T*& part, Release release)
{
    if (part) {
        release(part);
        part = nullptr;
    }
}

}   // namespace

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

CPtrCommonCtl::~CPtrCommonCtl() { CPtrCommonCtl::ExitClass(); }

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

CPtrTransaction* CPtrCommonCtl::TransactionPart(LONG stationIndex) const
{
    return stationIndex >= 0 && stationIndex <= 2 ? m_transaction[static_cast<size_t>(stationIndex)]
                                                  : nullptr;
}

CPtrBaseProperty* CPtrCommonCtl::GetProperty() { return m_property; }

void CPtrCommonCtl::EnableSetupFlag() { m_claimSetup = 1; }

void CPtrCommonCtl::SetAdapterFlag() { m_adapter = 1; }

void CPtrCommonCtl::SetUnicodeMode(LONG mode) { m_unicodeMode = mode; }

void CPtrCommonCtl::SetAuxiliaryFlag() { m_auxiliary = 1; }

LONG CPtrCommonCtl::IsOption1052Set()
{
    LONG v = 0;
    if (m_options) m_options->GetOption(kOption1052, &v);
    return v != 0 && v != -1 ? 1 : 0;
}

CPtrBaseInstanceFactory* CPtrCommonCtl::CreateInstanceFactory() { return new CPtrCommonInstanceFactory; }

void CPtrCommonCtl::ReleaseInstanceFactory()
{
    delete m_factory;
    m_factory = nullptr;
}

void CPtrCommonCtl::OnInitClassDone() {}

void CPtrCommonCtl::OnExitClassStart() {}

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

// No joined bitmap is ever prepared in this system.
LONG CPtrCommonCtl::WriteUnitedBitmap(const std::string&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    LONG dummy = 0;
    if (!ext) ext = &dummy;
    m_deviceName = deviceKey;
    *ext = 0;
    if (!m_factory) m_factory = CreateInstanceFactory();
    if (!m_factory) return OPOS_E_ILLEGAL;
    CPtrBaseInstanceFactory& f = *m_factory;

    {
        posshared::COposRegistry reg;
        m_keyGroupId.clear();
        if (reg.OpenKey("\\ServiceOPOS", narrow(deviceKey).c_str(), 0) == posshared::kRegOk) {
            std::string group;
            if (reg.QueryString("GroupID", group) == posshared::kRegOk) m_groupId = m_keyGroupId = plat::toUtf16(group);
        }
    }
    if (!m_property) {
        if (!(m_property = f.CreateProperty(m_propertyTemplate))) return OPOS_E_ILLEGAL;
        m_property->SetUnicodeFunction(m_unicodeMode);
        m_property->ReadRegistrySettings(deviceKey);
    }
    ApplyGroupSharing();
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
        if (!(m_state = f.CreateState(&m_property, m_serviceEvents, this))) return OPOS_E_ILLEGAL;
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
    // The multi-tone converter belongs to the bitmap factory, which deletes it with itself.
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
    if (!m_io) {
        if (!(m_io = f.CreateIO(&m_property, &m_state, &m_rcmd, m_options, m_events, &m_journalStore)))
            return OPOS_E_ILLEGAL;
        LONG openExt = 0;
        if (m_io->Open(deviceKey, &openExt) != OPOS_SUCCESS) return OPOS_E_ILLEGAL;
        if (IsAdapterGroup()) m_io->DisablePowerOffSignal();
    }
    if (!m_info && !(m_info = f.CreateInfo(&m_property, &m_rcmd, m_io))) return OPOS_E_ILLEGAL;
    for (LONG s = 0; s < 2; ++s) {
        CPtrRotate*& r = m_rotate[static_cast<size_t>(s)];
        if (!r && !(r = f.CreateRotate(s, &m_property, &m_rcmd, &m_text))) return OPOS_E_ILLEGAL;
    }
    for (LONG s = 0; s < 3; ++s) {
        CPtrTransaction*& t = m_transaction[static_cast<size_t>(s)];
        if (!t && !(t = f.CreateTransaction(s, &m_property, &m_rcmd))) return OPOS_E_ILLEGAL;
        CPtrTransaction*& j = m_journalTransaction[static_cast<size_t>(s)];
        if (!j && !(j = f.CreateTransaction(s, &m_property, &m_rcmd))) return OPOS_E_ILLEGAL;
    }
    if (!m_async) {
        LONG sendSync = 0;
        m_options->GetOption(kOptionSendSync, &sendSync);
        m_asyncWithProcessId = Property(pid::CompletionRequest) == 3 && sendSync != 1;
        if (m_asyncWithProcessId)
            m_async = f.CreateAsyncProcessID(&m_property, &m_io, m_events, m_options, &m_state,
                                             m_journalShare ? &m_journalShare : nullptr);
        else
            m_async = f.CreateAsync(&m_property, &m_io, m_events, m_journalShare ? &m_journalShare : nullptr,
                                    &m_state);
        if (!m_async) return OPOS_E_ILLEGAL;
        m_io->SetAsync(m_async);
    }
    UpdateCapPowerReporting();
    if (!m_statistics) {
        if (!(m_statistics = f.CreateStatistics(deviceKey))) return OPOS_E_ILLEGAL;
        m_statistics->InitInstance();
    }
    SetProperty(PIDX_CapStatisticsReporting, 1);
    SetProperty(PIDX_CapUpdateStatistics, 1);
    for (LONG s = 0; s < 2; ++s) {
        CPtrPageMode*& p = m_pageMode[static_cast<size_t>(s)];
        if (!p && !(p = f.CreatePageMode(s, &m_property, &m_rcmd, &m_text))) return OPOS_E_ILLEGAL;
    }
    if (!m_firmwareLibrary && Property(PIDX_CapCompareFirmwareVersion) && Property(PIDX_CapUpdateFirmware) &&
        !LoadFirmwareLibrary()) {
        SetProperty(PIDX_CapCompareFirmwareVersion, 0);
        SetProperty(PIDX_CapUpdateFirmware, 0);
    }
    if (!m_ejState) {
        const std::u16string name = shareName + u":EJState";
        m_ejState.reset(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    }
    if (!m_preparationFactory && !(m_preparationFactory = f.CreateDevicePreparationFactory()))
        return OPOS_E_ILLEGAL;
    if (!m_preparationParts && !(m_preparationParts = f.CreateDevicePreparationParts()))
        return OPOS_E_ILLEGAL;
    if (!m_preparation)
        m_preparation = devcore::BindPreparation(m_preparationFactory, deviceKey);
    if (!m_recovering) {
        const std::u16string name = shareName + u":Recovering";
        m_recovering.reset(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    }
    OnInitClassDone();
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::ExitClass()
{
    OnExitClassStart();
    CPtrBaseInstanceFactory* f = m_factory;
    if (!f) {
        // Nothing was made without a factory; parts a model control placed are its own to free.
        return;
    }
    // The recovery thread and the worker use the port part: they end first.
    {
        std::lock_guard<std::mutex> lock(m_recoveryLock);
        if (m_recoveryThread) {
            SetEvent(m_threadStop.get());
            WaitForSingleObject(m_recoveryThread.get(), INFINITE);
            m_recoveryThread.reset();
        }
    }
    if (m_firmwareThread) {
        SetEvent(m_threadStop.get());
        JoinFirmwareThread();
    }
    if (m_async) m_async->Stop();
    if (m_io) m_io->Close();
    releasePart(m_io, [&](CPtrIO* p) { f->ReleaseIO(p); });
    releasePart(m_rcmd, [&](CPtrCommonRcmd* p) { f->ReleaseRcmd(p); });
    releasePart(m_text, [&](CPtrText* p) { f->ReleaseText(p); });
    releasePart(m_state, [&](CPtrBaseState* p) { f->ReleaseState(p); });
    releasePart(m_info, [&](CPtrCommonInfo* p) { f->ReleaseInfo(p); });
    releasePart(m_bitmapCreator, [&](CPtrBitmapCreator* p) { f->ReleaseBitmapCreator(p); });
    releasePart(m_nvInfo, [&](CPtrNVInfo* p) { f->ReleaseNVInfo(p); });
    releasePart(m_registeredBitmaps, [&](CPtrRegisteredBmpList* p) { f->ReleaseRegisteredBmpList(p); });
    for (CPtrRotate*& r : m_rotate) releasePart(r, [&](CPtrRotate* p) { f->ReleaseRotate(p); });
    for (CPtrTransaction*& t : m_transaction)
        releasePart(t, [&](CPtrTransaction* p) { f->ReleaseTransaction(p); });
    for (CPtrTransaction*& t : m_journalTransaction)
        releasePart(t, [&](CPtrTransaction* p) { f->ReleaseTransaction(p); });
    for (CPtrPageMode*& p : m_pageMode) releasePart(p, [&](CPtrPageMode* q) { f->ReleasePageMode(q); });
    if (m_asyncWithProcessId)
        releasePart(m_async,
                    [&](CPtrAsync* p) { f->ReleaseAsyncProcessID(static_cast<CPtrAsyncProcessID*>(p)); });
    else
        releasePart(m_async, [&](CPtrAsync* p) { f->ReleaseAsync(p); });
    m_threadRunning.reset();
    m_threadStop.reset();
    m_releasing.reset();
    releasePart(m_options, [&](CPtrOptions* p) { f->ReleaseOptions(p); });
    releasePart(m_statistics, [&](CPtrStatistics* p) { f->ReleaseStatistics(p); });
    if (m_firmwareLibrary) {
        FreeLibrary(m_firmwareLibrary);
        m_firmwareLibrary = nullptr;
    }
    m_firmwareBusy.reset();
    m_ejState.reset();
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
    if (m_preparation && m_preparationFactory) devcore::ReleasePreparation(m_preparationFactory, m_deviceName);
    m_preparation = nullptr;
    releasePart(m_preparationParts,
                [&](CPtrDevicePreparationParts* p) { f->ReleaseDevicePreparationParts(p); });
    releasePart(m_preparationFactory,
                [&](CDevicePreparationFactory* p) { f->ReleaseDevicePreparationFactory(p); });
    m_preparationDone.reset();
    m_recovering.reset();
    ReleaseInstanceFactory();
}

}   // namespace posprinter
