// What the port's receive thread hands the MICR core: the received bytes cut into blocks (the
// printer state told first, the block's handler second), the replies a waiting caller asked for,
// the power reports, the port's conditions and the send reports.
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "micr/MutexHold.h"
#include "platform/opos/OposConstants.h"

#include <mutex>
#include <vector>

namespace micr {

using namespace plat::opos;

namespace {

// The classifier's kinds.
enum : BYTE {
    kKindAutoStatus = 1,
    kKindInk = 2,
    kKindExtended = 3,
    kKindResult5F = 4,
    kKindPower = 5,
    kKind37 = 6,
    kKind53 = 7,
    kKindEqual = 8,
    kKind7B = 9,
    kKindOther = 255
};
// The printer state's kinds.
constexpr BYTE kStateKinds[] = {kKindAutoStatus, kKindInk, kKindExtended, kKindPower, kKind37};
constexpr LONG kPortConditionPending = 0x40000;
constexpr LONG kPowerOnline = 2001, kPowerOff = 2002, kPowerOffline = 2003, kPowerOffOffline = 2004;
constexpr LONG kCapPowerReporting = 501;
constexpr size_t kPowerNotifySettingLength = 11, kOfflineExecutionLength = 7;

bool isRealtimeStatus(BYTE b) { return (b & 0x93) == 0x12; }

// The 0x37 result block's status and data: the status up to and with the payload's first 0x1F;
// "?" also drops the two bytes after it (or the payload's first two without one).
void split37(const std::string& block, std::string& status, std::string& data)
{
    const std::string payload = block.size() > 3 ? block.substr(2, block.size() - 3) : std::string();
    const size_t skip = block[1] == '?' ? 2 : 0;
    const size_t unit = payload.find('\x1F');
    if (unit == std::string::npos) {
        status.clear();
        data = payload.size() > skip ? payload.substr(skip) : std::string();
        return;
    }
    status = payload.substr(0, unit + 1);
    const size_t from = unit + 1 + skip;
    data = payload.size() > from ? payload.substr(from) : std::string();
}

}   // namespace

// The caller waiting for `flag` gets its reply: the flag cleared, the reply event set.
bool CProcCommon::TakeReply(DWORD flag)
{
    MutexHold hold(m_hEventFlagMutex);
    if (m_eventFlag != flag) return false;
    m_eventFlag = 0;
    SetEvent(m_hReplyEvent.get());
    return true;
}

void CProcCommon::DataEvent(const BYTE* data, LONG length)
{
    if (m_bPortEventPending.exchange(0) == 1 && m_pPort) m_pPort->Remove(1, -1);
    if (!m_pInputData || !data || length <= 0) return;
    std::vector<std::string> blocks;
    m_pInputData->ClassifyData(data, length, blocks);
    HandBlocks(blocks);
    SetEvent(m_hPortReport.get());
}

void CProcCommon::HandBlocks(const std::vector<std::string>& blocks)
{
    std::lock_guard delivery(m_deliveryLock);
    bool tookRealtime = false;
    for (const std::string& record : blocks) {
        if (record.empty()) continue;
        const BYTE kind = static_cast<BYTE>(record[0]);
        const std::string block = record.substr(1);
        if (m_pState)
            for (BYTE k : kStateKinds)
                if (k == kind) m_pState->SetState(kind, block);
        switch (kind) {
        case kKindAutoStatus:
            PEDataASBType(block);
            TakeReply(kAwaitAutoStatus);
            break;
        case kKindInk: PEDataASBInkType(block); break;
        case kKindExtended: PEDataASBExtType(block); break;
        case kKindResult5F: PEData5FType(block); break;
        case kKindPower: PEDataPowerType(block); break;
        case kKind37: PEData37Type(block); break;
        case kKind53: PEData53Type(block); break;
        case kKindEqual: PEDataEqualType(block); break;
        case kKind7B: PEData7BType(block); break;
        default: {
            for (size_t i = block.size(); i-- > 0;) {
                const BYTE b = static_cast<BYTE>(block[i]);
                if (!isRealtimeStatus(b)) continue;
                if (GetEventFlag() == kAwaitRealtime) {
                    m_lastStatus = b;
                    tookRealtime = TakeReply(kAwaitRealtime) || tookRealtime;
                }
                break;
            }
            if (!tookRealtime) PEDataNoneType(block);
            break;
        }
        }
    }
}

void CProcCommon::NotifyEvent(LONG, const BYTE*, LONG) {}

void CProcCommon::PortEvent(LONG code)
{
    if (code & kPortConditionPending) {
        m_bPortEventPending = 1;
        SetEvent(m_hSendReport.get());
    }
    SetEvent(m_hPortReport.get());
}

void CProcCommon::SendEvent(LONG kind, LONG, LONG, LONG)
{
    m_sendStatus = kind;
    m_bSendDone = 1;
    SetEvent(m_hSendReport.get());
    SetEvent(m_hPortReport.get());
}

void CProcCommon::PowerEvent(LONG report)
{
    LONG powerState = 0, stateValue = 0;
    std::unique_lock delivery(m_deliveryLock);
    {
        MutexHold hold(m_hPowerMutex);
        switch (report) {
        case 0:
            if (m_bPowerOff) {
                m_bRecoveryRequired = 1;
                m_bPowerOff = 0;
            }
            if (m_hOfflineTimerEvent && WaitForSingleObject(m_hOfflineTimerEvent.get(), 0) == WAIT_OBJECT_0)
                SetEvent(m_hOnlineEvent.get());
            powerState = kPowerOnline;
            stateValue = 0;
            break;
        case 1:
            powerState = kPowerOffline;
            stateValue = 3;
            break;
        case 2:
            m_bPowerOff = 1;
            powerState = kPowerOff;
            stateValue = 2;
            break;
        case 3:
            powerState = kPowerOffOffline;
            stateValue = 3;
            break;
        default: return;
        }
    }
    ReportPower(report, powerState, stateValue);
    delivery.unlock();
    SetEvent(m_hPortReport.get());
}

// After a power report: the printer state learns it (while open); an enabled device that reports
// power changes takes it as its PowerState with a status update. The A service: in USB-serial
// compatible mode every report but online counts as off and offline; offline is reported only
// while IsOfflineQueueEvent; the event comes only when PowerState changed.
void CProcCommon::ReportPower(LONG report, LONG powerState, LONG stateValue)
{
    const bool serviceA = m_pControl && variant() == MicrVariant::ServiceA;
    if (serviceA && report != 0 && IsUSBSerialCompatibleMode()) {
        report = 3;
        powerState = kPowerOffOffline;
        stateValue = 3;
    }
    if (serviceA && report == 1 && IsOfflineQueueEvent() == 0) return;
    if (CheckState(kMustBeOpen) != OPOS_SUCCESS) return;
    if (m_pState) m_pState->SetState(5, stateValue);
    if (CheckState(kMustBeClaimed | kMustBeEnabled) != OPOS_SUCCESS) return;
    if (number(kCapPowerReporting) == 0 || number(PIDX_PowerNotify) != 1) return;
    const bool changed = number(PIDX_PowerState) != powerState;
    setNumber(PIDX_PowerState, powerState);
    if (!serviceA || changed) m_pControl->QueueEvent(kEventStatusUpdate, powerState, 0, 0, u"");
}

// ---- the block handlers

void CProcCommon::PEDataASBType(const std::string&) {}
void CProcCommon::PEDataASBInkType(const std::string&) {}
void CProcCommon::PEData53Type(const std::string&) {}
void CProcCommon::PEData7BType(const std::string&) {}
void CProcCommon::PEDataEqualType(const std::string&) {}

void CProcCommon::PEData5FType(const std::string& block)
{
    if (block.empty() || GetMicrMode() != 1) return;
    const std::string status = block.substr(1, 1);
    const std::string data = block.size() > 3 ? block.substr(2, block.size() - 3) : std::string();
    HandReadResult(status, data);
}

void CProcCommon::PEData37Type(const std::string& block)
{
    if (block.size() < 2) return;
    switch (block[1]) {
    case '!':
        if (block.size() != kPowerNotifySettingLength) return;
        m_bPowerNotifyActive = block[9] == '1' ? 1 : 0;
        TakeReply(kAwaitPowerNotifySetting);
        return;
    case '*':
    case '?': {
        if (GetMicrMode() != 1) return;
        std::string status, data;
        split37(block, status, data);
        HandReadResult(status, data);
        return;
    }
    case '\'':
        if (!m_pControl || variant() != MicrVariant::ServiceA || block.size() != kOfflineExecutionLength) return;
        if (GetEventFlag() != kAwaitOfflineExecution) return;
        if (block[5] == '1' && m_pState) m_pState->EnableOfflineExecutionSetting();
        TakeReply(kAwaitOfflineExecution);
        return;
    default: return;
    }
}

// A read result goes to the analysis; while the interactive check health's dialog is open, it shows
// the line and the dialog's wait ends.
void CProcCommon::HandReadResult(const std::string& status, const std::string& data)
{
    const bool dialog = checkHealthDialogOpen();
    if (dialog) showInCheckHealthDialog(data);
    CheckDataAnalyze(status, data);
    if (dialog) SetEvent(m_hReleaseEvent.get());
}

void CProcCommon::PEDataASBExtType(const std::string& block)
{
    if (block.size() < 2) return;
    const bool on = (static_cast<BYTE>(block[1]) & 0x01) == 0;
    m_micrExtStatus = on ? 1 : 2;
    SetMicrMode(on ? 1 : 0);
}

void CProcCommon::CheckTypeID(const std::string& block)
{
    if (!block.empty()) TypeIdValidation = (static_cast<BYTE>(block[0]) & 0x40) ? 1 : 0;
}

void CProcCommon::PEDataNoneType(const std::string& block)
{
    if (block.size() != 1) return;
    const BYTE b = static_cast<BYTE>(block[0]);
    switch (GetEventFlag()) {
    case kAwaitTypeId:
        CheckTypeID(block);
        TakeReply(kAwaitTypeId);
        return;
    case kAwaitMicrState:
        SetMicrMode((b & 0x04) == 0 ? 1 : 0);
        TakeReply(kAwaitMicrState);
        return;
    case kAwaitDirectIOStatus: {
        MutexHold hold(m_hEventFlagMutex);
        if (m_eventFlag != kAwaitDirectIOStatus) return;
        m_eventFlag = 0;
        if (m_pControl) m_pControl->QueueEvent(kEventDirectIO, 0, b, 0, u"");
        return;
    }
    default: return;
    }
}

void CProcCommon::PEDataPowerType(const std::string& block)
{
    std::string rest = block;
    for (;;) {
        const size_t end = rest.find('\0');
        const std::string record = rest.substr(0, end);
        if (record.find(";0") != std::string::npos) {
            {
                MutexHold hold(m_hPowerMutex);
                m_bPowerOff = 1;
            }
            SetMicrMode(0);
        } else if (record.find(";1") != std::string::npos) {
            {
                MutexHold hold(m_hPowerMutex);
                m_bRecoveryRequired = 1;
                m_bPowerOff = 0;
            }
            SetMicrMode(0);
            TakeReply(kAwaitPowerOn);
        }
        if (end == std::string::npos || end + 1 >= rest.size()) return;
        rest.erase(0, end + 1);
    }
}

}   // namespace micr
