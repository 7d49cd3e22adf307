// The MICR core's life: Init, Open, the device preparation, Claim, the enabling of a shared device,
// InitDevice, Release, Close and Exit.
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "micr/MutexHold.h"
#include "micr/ServiceIdentity.h"
#include "micr/command/CCmdCommon.h"
#include "micr/data/CMicrData.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/opos/OposConstants.h"
#include "posshared/statistics/CBaseStatistics.h"

#include <cstdlib>

namespace micr {

using namespace plat::opos;

namespace {

constexpr LONG kAlreadyOpen = 301, kClassesNotMade = 304, kOpenFailed = 306, kPortNotFound = 401;
// Open on an open object.
constexpr LONG kExAlreadyOpen = 10011;
constexpr LONG kIdle = 2;
constexpr LONG kCapPowerReporting = 501, kCapStatisticsReporting = 502, kCapUpdateStatistics = 503;
constexpr LONG kServiceObjectDescription = 1000004;
constexpr LONG kCommunicationErrorCount = 0x20001;
constexpr LONG kPowerOnline = 2001, kPowerOff = 2002, kPowerOffline = 2003, kPowerOffOffline = 2004;
// The power state the port's property 2 reads before the shared printer answered.
constexpr LONG kPowerNotRead = 2000;
constexpr LONG kSerialInterface = 0, kUsbInterface = 2;

plat::UniqueHandle manualEvent() { return plat::UniqueHandle(CreateEventW(nullptr, TRUE, TRUE, nullptr)); }
plat::UniqueHandle mutex() { return plat::UniqueHandle(CreateMutexW(nullptr, FALSE, nullptr)); }

// A value the core keeps under one of its mutexes, written and read while holding it.
template <class T> void storeHeld(const plat::UniqueHandle& m, T& slot, T value)
{
    MutexHold hold(m);
    slot = value;
}
template <class T> T loadHeld(const plat::UniqueHandle& m, const T& slot)
{
    MutexHold hold(m);
    return slot;
}

}   // namespace

CProcCommon::CProcCommon() = default;

CProcCommon::~CProcCommon()
{
    LONG ext = 0;
    Close(ext);
}

MicrVariant CProcCommon::variant() const { return m_pControl->variant(); }
base::IServiceBase& CProcCommon::serviceBase() const { return m_pControl->serviceBase(); }
base::IBinding& CProcCommon::binding() const { return m_pControl->binding(); }
LONG CProcCommon::number(LONG index) const { return m_pControl ? serviceBase().GetNumber(index) : 0; }
void CProcCommon::setNumber(LONG index, LONG value)
{
    if (m_pControl) serviceBase().SetNumber(index, value);
}

void CProcCommon::countCommunicationError()
{
    if (m_pStatistics) m_pStatistics->SetValue(kCommunicationErrorCount, 1);
}

void CProcCommon::dropStatistics()
{
    m_capStatisticsReporting = 0;
    m_capUpdateStatistics = 0;
    m_pStatistics.reset();
}

int CProcCommon::OpenHandles() const
{
    int n = 0;
    for (const plat::UniqueHandle* h :
         {&m_hInsertDoneEvent, &m_hReplyEvent, &m_hReleaseEvent, &m_hRemoveEvent, &m_hDataQueuedEvent, &m_hOnlineEvent,
          &m_hOfflineTimerEvent, &m_hMicrModeMutex, &m_hEventFlagMutex, &m_hPowerMutex, &m_hPreparationEvent})
        n += h->get() != nullptr;
    return n;
}

bool CProcCommon::HoldsObjects() const
{
    return m_pStatistics || m_pMicrData || m_pInputData || m_pRegistry || m_pCmd || m_pPort || m_pState || m_pInfo ||
           m_pPreparationFactory || m_pPreparationParts || m_pPreparation || !m_deviceKey.empty();
}

// ---- Init and Open

void CProcCommon::Init(CSoMICRCtl* control, const std::string&)
{
    m_pStatistics.reset();
    m_pMicrData.reset();
    m_pInputData.reset();
    m_pRegistry.reset();
    m_pCmd.reset();
    m_pPort.reset();
    m_pState.reset();
    m_pInfo.reset();
    m_capUpdateStatistics = 1;
    m_capStatisticsReporting = 1;
    m_capCompareFirmwareVersion = 0;
    m_capUpdateFirmware = 0;
    m_deviceKey.clear();
    m_pControl = control;
    m_pControl->RemoveAllEvents(0);
    for (plat::UniqueHandle* e : {&m_hInsertDoneEvent, &m_hReplyEvent, &m_hReleaseEvent, &m_hRemoveEvent,
                                  &m_hDataQueuedEvent, &m_hOnlineEvent, &m_hOfflineTimerEvent})
        *e = manualEvent();
    for (plat::UniqueHandle* m : {&m_hMicrModeMutex, &m_hEventFlagMutex, &m_hPowerMutex}) *m = mutex();
    m_convertibleMode1 = m_convertibleMode2 = m_convertibleMode3 = 0;
    m_lastErrorCode = m_lastErrorCodeEx = 0;
    m_pPreparationFactory.reset();
    m_pPreparationParts.reset();
    m_pPreparation = nullptr;
    m_bPrepared = 0;
    m_bUsbSerialCompatible = 0;
    InitValue();
}

void CProcCommon::InitValue()
{
    {
        MutexHold hold(m_hPowerMutex);
        m_bRemovalPending = 0;
        m_bRecoveryRequired = 0;
        m_bPowerOff = 0;
    }
    m_bErrorEventQueued = 0;
    m_bPowerNotifyActive = 0;
    {
        MutexHold hold(m_hMicrModeMutex);
        m_micrMode = 0;
    }
    m_micrExtStatus = 0;
    if (m_pControl) m_pControl->SetOpenResult(0);
    SetEventFlag(0);
    for (std::string* t : {&m_rawData, &m_accountNumber, &m_amount, &m_bankNumber, &m_serialNumber, &m_epc,
                           &m_transitNumber})
        t->clear();
    m_checkType = 0;
    m_countryCode = 0;
    m_lastStatus = 0;
}

LONG CProcCommon::openFailure(LONG openResult, LONG rc, LONG extended, LONG& ext)
{
    Exit();
    m_pControl->SetOpenResult(openResult);
    ext = extended;
    return rc;
}

// The legacy service's power-reporting capability from the port's property 3; asked is the
// query's own result.
LONG CProcCommon::PowerReportingL(LONG& asked)
{
    LONG value = 0;
    asked = m_pPort->GetProperty(base::IPort::kPowerReporting, &value);
    if (asked != OPOS_SUCCESS || value == 1) return 1;
    return value == 2 ? 2 : 0;
}

LONG CProcCommon::Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control, LONG& ext)
{
    ext = 0;
    m_pControl->SetOpenResult(0);
    m_deviceKey = deviceClass + "\\" + deviceName;
    if (CheckState(kMustBeOpen) == OPOS_SUCCESS) {
        m_pControl->SetOpenResult(kAlreadyOpen);
        ext = kExAlreadyOpen;
        return OPOS_E_ILLEGAL;
    }
    InitValue();
    if (const LONG r = m_pControl->OpenInit(deviceClass.c_str(), deviceName.c_str(), control, kMicrDeviceKind, 0)) {
        const LONG extended = number(PIDX_ResultCodeExtended);
        return openFailure(kOpenFailed, r, extended, ext);
    }
    m_pRegistry = std::make_unique<CRegistryInfo>(variant());
    if (const LONG r = m_pRegistry->Init(m_deviceKey)) return openFailure(kOpenFailed, r, 0, ext);
    if (variant() == MicrVariant::ServiceA) CapValidationDevice = m_pRegistry->GetValidationDevice();
    m_pMicrData = std::make_unique<CMicrData>();
    m_pMicrData->SetDeleteChar(m_pRegistry->GetDeleteChar());
    m_pInputData = binding().MakeInputData();
    if (!m_pInputData) return openFailure(kOpenFailed, OPOS_E_ILLEGAL, 0, ext);
    if (const LONG r = InitClass()) return openFailure(kClassesNotMade, r, 0, ext);
    if (!m_pState) return openFailure(kOpenFailed, OPOS_E_ILLEGAL, 0, ext);
    m_pState->InitInstance();

    if (!m_pPort) m_pPort = binding().MakePort();
    LONG portExt = 0;
    if (!m_pPort || m_pPort->InitPort(m_deviceKey, base::IPort::kMicrMode, this, &portExt) != OPOS_SUCCESS) {
        const LONG openResult = portExt == OPOS_EX_PRINTER_OFF ? kPortNotFound : kOpenFailed;
        return openFailure(openResult, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, ext);
    }

    LONG reportingAsked = OPOS_SUCCESS;
    m_capPowerReporting = variant() == MicrVariant::ServiceA ? GetCapPowerReporting() : PowerReportingL(reportingAsked);

    bool statisticsStarted = false;
    LONG statisticsResult = OPOS_E_ILLEGAL;
    if (!m_pStatistics) {
        m_pStatistics = binding().MakeStatistics(m_deviceKey);
        if (m_pStatistics) {
            statisticsStarted = true;
            statisticsResult = m_pStatistics->InitInstance();
            if (statisticsResult != OPOS_SUCCESS) dropStatistics();
        }
    }
    if (!m_pInfo) {
        m_pInfo = binding().InstanceRecord(m_deviceKey);
        if (!m_pInfo) return openFailure(kOpenFailed, OPOS_E_ILLEGAL, 0, ext);
    }
    const bool prepare = statisticsStarted ? statisticsResult == OPOS_SUCCESS
                                           : variant() == MicrVariant::ServiceA || reportingAsked == OPOS_SUCCESS;
    if (prepare) {
        if (const LONG r = InitPreparation()) return openFailure(kOpenFailed, r, 0, ext);
    }

    serviceBase().SetText(kServiceObjectDescription, ServiceDescription(variant()));
    setNumber(PIDX_ServiceObjectVersion, std::atol(ServiceVersionText(variant())));
    setNumber(kCapPowerReporting, m_capPowerReporting);
    setNumber(PIDX_State, kIdle);
    m_pControl->SetOpenResult(0);
    return OPOS_SUCCESS;
}

LONG CProcCommon::InitPreparation()
{
    if (!m_pPreparationFactory) m_pPreparationFactory = binding().MakePreparationFactory();
    if (!m_pPreparationFactory) return OPOS_E_ILLEGAL;
    if (!m_pPreparationParts) {
        m_pPreparationParts = binding().MakePreparationParts();
        if (!m_pPreparationParts) return OPOS_E_ILLEGAL;
        m_pPreparationParts->SetLinks(m_pStatistics.get(), this);
    }
    m_pPreparation = m_pPreparationFactory->CreateInstance(m_deviceKey);
    m_hPreparationEvent = manualEvent();
    return m_pPreparation && m_hPreparationEvent ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

// ---- Claim, the enabling, Release and Close

LONG CProcCommon::Claim(LONG timeout, LONG& ext)
{
    ext = 0;
    if (const LONG refused = CheckState(kMustBeOpen)) return refused;
    if (CheckState(kMustBeClaimed) == OPOS_SUCCESS) return OPOS_SUCCESS;
    if (timeout < 0 && timeout != -1) {
        ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (variant() == MicrVariant::ServiceL && m_convertibleMode1 == 0) {
        LONG power = kPowerNotRead;
        m_pPort->GetProperty(base::IPort::kPowerState, &power);
        if (power == 2) {
            ext = OPOS_EX_PRINTER_OFF;
            return OPOS_E_ILLEGAL;
        }
    }
    m_pState->Release();
    if (LONG r = m_pPort->Claim(timeout); r != OPOS_SUCCESS) {
        if (r == OPOS_E_ILLEGAL) {
            ext = OPOS_EX_PORT_CLAIM_REFUSED;
        } else if (r == OPOS_E_FAILURE) {
            ext = OPOS_EX_PRINTER_OFF;
            r = OPOS_E_ILLEGAL;
        }
        if (r != OPOS_E_TIMEOUT) countCommunicationError();
        return r;
    }
    m_pPort->Enable(base::IPort::kEnableMask);
    if (variant() == MicrVariant::ServiceA && m_convertibleMode1 == 0 && CheckPowerState() == 2) {
        m_pPort->Release();
        countCommunicationError();
        ext = OPOS_EX_PRINTER_OFF;
        return OPOS_E_ILLEGAL;
    }
    if (m_convertibleMode1 == 1) {
        // A step that fails lets the port go again.
        auto failed = [&](LONG r) {
            m_pPort->Release();
            if (r != OPOS_E_TIMEOUT) countCommunicationError();
            return r;
        };
        if (variant() == MicrVariant::ServiceA) {
            if (const LONG r = CheckOfflineExecution(ext)) return failed(r);
        }
        if (const LONG r = InitDevice(ext)) return failed(r);
        m_pControl->SleepWPM(10);
        if (const LONG r = CheckMICRInfo(ext)) return failed(r);
        if (m_pStatistics) {
            LONG e = 0;
            if (m_pStatistics->InitStatistics(e) != OPOS_SUCCESS) {
                m_pStatistics->ExitStatistics(e);
                dropStatistics();
            }
        }
    }
    if (m_pInfo) m_pInfo->SetFlag(kMicrClaimBit, 1);
    setNumber(PIDX_Claimed, 1);
    setNumber(PIDX_DeviceEnabled, 0);
    return OPOS_SUCCESS;
}

LONG CProcCommon::Enabled(LONG& ext)
{
    ext = 0;
    LONG power = -1;
    if (variant() == MicrVariant::ServiceA)
        power = CheckPowerState();
    else
        m_pPort->GetProperty(base::IPort::kPowerState, &power);
    const LONG powerState = power == 0 ? kPowerOnline : power == 2 ? kPowerOff : power == 3 ? kPowerOffOffline
                                                                                           : kPowerOffline;
    LONG reporting = 0;
    const LONG r = m_pPort->GetProperty(base::IPort::kPowerReporting, &reporting);
    if (powerState == kPowerOff) return OPOS_E_NOHARDWARE;
    if (m_bPrepared) return r;
    // Without a preparation object (the statistics could not be set up) nothing can bring the
    // shared device up.
    if (!m_pPreparation || !m_pPreparationParts) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    ResetEvent(m_hPreparationEvent.get());
    if (m_pPreparation->StartWithParts(kMicrCategory, m_hPreparationEvent.get(), m_pPreparationParts.get(),
                                       m_pState.get()) != OPOS_SUCCESS) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    // The wait holds the service lock: it is bounded, and a preparation that does not end in time
    // is stopped, so that the next enabling starts it again.
    if (m_pControl->WaitForSingleObjectWPM(m_hPreparationEvent.get(), kPreparationWaitMs) != WAIT_OBJECT_0) {
        m_pPreparation->Stop(kMicrCategory);
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    m_bPrepared = 1;
    if (m_pState->IsInitialized() == 0) countCommunicationError();
    return r;
}

LONG CProcCommon::InitDevice(LONG& ext)
{
    ext = 0;
    {
        MutexHold hold(m_hPowerMutex);
        m_bRecoveryRequired = 0;
        m_bPowerOff = 0;
    }
    LONG done = 0;
    LONG r = OPOS_SUCCESS;
    if (m_convertibleMode1 == 1 && HasPowerNotify) r = ID_SetPowerNotify(done, ext);
    if (done == 0 && r == OPOS_SUCCESS) {
        r = RecoverDevice(ext);
    } else if (done == 1 && ReturnFromOfflineAtInit && GetDeviceIF() == kSerialInterface) {
        LONG unused = 0;
        RD_RetFromOffline(unused);
    }
    if (r == OPOS_SUCCESS) return OPOS_SUCCESS;
    LONG second = 0;
    if (GetStatusRealtime(second) == OPOS_SUCCESS && second == 0) return r;
    ext = second;
    return OPOS_E_ILLEGAL;
}

LONG CProcCommon::Release(LONG& ext)
{
    ext = 0;
    if (const LONG refused = CheckState(kMustBeOpen)) return refused;
    if (CheckState(kMustBeClaimed) != OPOS_SUCCESS) {
        ext = OPOS_EX_NOT_CLAIMED;
        return OPOS_E_ILLEGAL;
    }
    LONG e = 0;
    if (number(PIDX_DeviceEnabled) != 0) SetPropertyNumber(PIDX_DeviceEnabled, 0, e);
    RL_ReleaseInsertWaitMode(e);
    m_pPort->Release();
    m_pControl->RemoveAllEvents(0);
    m_pMicrData->RemoveData(-1);
    setNumber(PIDX_DataCount, 0);
    setNumber(PIDX_Claimed, 0);
    if (m_convertibleMode1 == 1 && m_pStatistics) m_pStatistics->ExitStatistics(e);
    if (m_pInfo) m_pInfo->SetFlag(kMicrClaimBit, 0);
    if (m_bPrepared) {
        m_pPreparation->Stop(kMicrCategory);
        m_bPrepared = 0;
    }
    return OPOS_SUCCESS;
}

LONG CProcCommon::Close(LONG& ext)
{
    ext = 0;
    if (!m_pControl || CheckState(kMustBeOpen) != OPOS_SUCCESS) return OPOS_E_CLOSED;
    if (number(PIDX_Claimed) != 0) {
        LONG e = 0;
        SetPropertyNumber(PIDX_DeviceEnabled, 0, e);
        Release(e);
    }
    Exit();
    return OPOS_SUCCESS;
}

LONG CProcCommon::Exit()
{
    if (m_pPreparationFactory) {
        m_pPreparationFactory->ReleaseInstance(m_deviceKey);
        m_pPreparationFactory.reset();
    }
    m_pPreparationParts.reset();
    m_pPreparation = nullptr;
    m_hPreparationEvent.reset();
    if (m_pControl) m_pControl->OpenExit();
    InitValue();
    for (plat::UniqueHandle* h : {&m_hInsertDoneEvent, &m_hReplyEvent, &m_hReleaseEvent, &m_hRemoveEvent,
                                  &m_hDataQueuedEvent, &m_hOnlineEvent, &m_hOfflineTimerEvent, &m_hMicrModeMutex,
                                  &m_hEventFlagMutex, &m_hPowerMutex})
        h->reset();
    m_pRegistry.reset();
    m_pCmd.reset();
    if (m_pPort) m_pPort->ExitPort();
    m_pPort.reset();
    m_pState.reset();
    m_pMicrData.reset();
    m_pInputData.reset();
    m_pStatistics.reset();
    if (m_pInfo) m_pInfo->ReleaseInstance(m_deviceKey);
    m_pInfo.reset();
    m_deviceKey.clear();
    return 0;
}

LONG CProcCommon::CheckState(LONG flags)
{
    if ((flags & kMustBeOpen) && (!m_pControl || m_pControl->IsOpened() == 0)) return OPOS_E_CLOSED;
    if ((flags & kMustBeClaimed) && number(PIDX_Claimed) == 0) {
        LONG reason = OPOS_E_NOTCLAIMED;
        if (m_pPort) m_pPort->GetProperty(base::IPort::kNotClaimedResult, &reason);
        return reason;
    }
    if ((flags & kMustBeEnabled) && number(PIDX_DeviceEnabled) == 0) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

void CProcCommon::InitConvertibleMode(DWORD first, DWORD second, DWORD third)
{
    m_convertibleMode1 = first;
    m_convertibleMode2 = second;
    m_convertibleMode3 = third;
}

// ---- the sharing layer's calls

LONG CProcCommon::InitializeSpecific(LONG& ext)
{
    ext = 0;
    if (const LONG r = InitDevice(ext)) return r;
    m_pControl->SleepWPM(10);
    return CheckMICRInfo(ext);
}

LONG CProcCommon::SetNumberAll(LONG index, LONG value)
{
    if (index == kCapStatisticsReporting) m_capStatisticsReporting = value;
    else if (index == kCapUpdateStatistics) m_capUpdateStatistics = value;
    return OPOS_SUCCESS;
}

// ---- the shared record and the hand-shake values

LONG CProcCommon::GetClaimedDevice() { return m_pInfo ? (m_pInfo->GetFlags() & kPrinterClaimBit) : 0; }

void CProcCommon::SetMicrMode(int mode) { storeHeld(m_hMicrModeMutex, m_micrMode, mode); }
int CProcCommon::GetMicrMode() { return loadHeld(m_hMicrModeMutex, m_micrMode); }
void CProcCommon::SetEventFlag(DWORD flag) { storeHeld(m_hEventFlagMutex, m_eventFlag, flag); }
DWORD CProcCommon::GetEventFlag() { return loadHeld(m_hEventFlagMutex, m_eventFlag); }

// ---- the A service's own

void CProcCommon::EnableUSBSerialCompatibleMode() { m_bUsbSerialCompatible = 1; }

LONG CProcCommon::IsUSBSerialCompatibleMode()
{
    return m_pRegistry && m_pRegistry->GetDeviceIF() == kUsbInterface && m_bUsbSerialCompatible ? 1 : 0;
}

LONG CProcCommon::GetDeviceIF()
{
    const LONG kind = m_pRegistry ? m_pRegistry->GetDeviceIF() : -1;
    return variant() == MicrVariant::ServiceA && kind == kUsbInterface && IsUSBSerialCompatibleMode() ? kSerialInterface : kind;
}

LONG CProcCommon::CheckPowerState()
{
    LONG value = -1;
    if (m_pPort) m_pPort->GetProperty(base::IPort::kPowerState, &value);
    return value != 0 && IsUSBSerialCompatibleMode() ? 3 : value;
}

LONG CProcCommon::GetCapPowerReporting()
{
    LONG value = 0;
    if (!m_pPort || m_pPort->GetProperty(base::IPort::kPowerReporting, &value) != OPOS_SUCCESS) return 1;
    if (value == 1) return 1;
    if (value == 2) return IsUSBSerialCompatibleMode() ? 1 : 2;
    return 0;
}

LONG CProcCommon::IsOfflineQueueEvent()
{
    if (!m_pState) return 1;
    if (m_pState->IsOfflineExecution() == 0 || m_pState->IsInitialized() == 0 || m_pState->IsRecovering() != 0) return 1;
    LONG ext = 0;
    return m_pState->CheckError(&ext) != OPOS_SUCCESS ? 1 : 0;
}

LONG CProcCommon::CheckOfflineExecution(LONG& ext)
{
    ext = 0;
    return OPOS_SUCCESS;
}

}   // namespace micr
