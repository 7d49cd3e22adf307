// How a read's outcome reaches the application: a failure becomes the pair EndInsertion returns or
// a queued error event (by the device's MICR settings), a good read a queued data event whose MICR
// properties are filled only when the base delivers it; the delivery of both events.
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "micr/data/CMicrData.h"
#include "micr/data/MicrFields.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/opos/OposConstants.h"
#include "posshared/statistics/CBaseStatistics.h"

namespace micr {

using namespace plat::opos;

namespace {

constexpr LONG kStateIdle = 2, kStateError = 4;
constexpr LONG kFailedReadCount = 0x20018, kFailedDataParseCount = 0x20019;
// The read failed (the error event's codes when error events are off).
constexpr LONG kExLineNotReadable = 70002, kExCheckDigit = 70007;

bool is(LONG r, LONG e, LONG wantR, LONG wantE) { return r == wantR && e == wantE; }

}   // namespace

// ---- the shared values of the read cycle

void CProcCommon::setInsertResult(LONG result, LONG extended)
{
    std::lock_guard hold(m_insertResultLock);
    m_insertResult = result;
    m_insertResultEx = extended;
}

std::pair<LONG, LONG> CProcCommon::insertResult() const
{
    std::lock_guard hold(m_insertResultLock);
    return {m_insertResult, m_insertResultEx};
}

bool CProcCommon::isSet(const plat::UniqueHandle& event) const
{
    return event && m_pControl->WaitForSingleObjectWPM(event.get(), 0) == WAIT_OBJECT_0;
}

void CProcCommon::endRead()
{
    std::lock_guard hold(m_readLock);
    SetEvent(m_hInsertDoneEvent.get());
}

MicrFields CProcCommon::micrProperties() const
{
    std::lock_guard hold(m_propertyLock);
    MicrFields f;
    f.rawData = m_rawData;
    f.accountNumber = m_accountNumber;
    f.amount = m_amount;
    f.bankNumber = m_bankNumber;
    f.serialNumber = m_serialNumber;
    f.epc = m_epc;
    f.transitNumber = m_transitNumber;
    f.checkType = static_cast<DWORD>(m_checkType);
    f.countryCode = static_cast<DWORD>(m_countryCode);
    return f;
}

void CProcCommon::setMicrProperties(const MicrFields& f)
{
    std::lock_guard hold(m_propertyLock);
    m_rawData = f.rawData;
    m_accountNumber = f.accountNumber;
    m_amount = f.amount;
    m_bankNumber = f.bankNumber;
    m_serialNumber = f.serialNumber;
    m_epc = f.epc;
    m_transitNumber = f.transitNumber;
    m_checkType = static_cast<LONG>(f.checkType);
    m_countryCode = static_cast<LONG>(f.countryCode);
}

bool CProcCommon::statisticsActive() const
{
    if (!m_pStatistics) return false;
    if (m_convertibleMode1 == 1) return true;
    return m_pPreparationParts && m_pPreparationParts->IsStatisticsReady() != 0;
}

void CProcCommon::countStatistic(LONG id)
{
    if (statisticsActive()) m_pStatistics->SetValue(id, 1);
}

// ---- failures

int CProcCommon::CheckIssueErrorEvent(LONG result, LONG extended)
{
    if (m_pRegistry->IsFireErrorEvent()) return 1;
    if (m_pRegistry->IsDigitError() && is(result, extended, OPOS_E_EXTENDED, kMicrCheckDigit)) return 1;
    return extended == kMicrNoData ? 1 : 0;
}

void CProcCommon::SetInsertionError(LONG result, LONG extended, LONG locus, const std::u16string& text)
{
    if (CheckIssueErrorEvent(result, extended) == 1 && !checkHealthDialogOpen())
        SetInsertionErrorEvent(result, extended, locus, text);
    else
        SetInsertionResultCode(result, extended, locus, text);
    if (is(result, extended, OPOS_E_EXTENDED, kMicrNoData))
        countStatistic(kFailedDataParseCount);
    else if (!is(result, extended, OPOS_E_EXTENDED, kMicrCheckDigit))
        countStatistic(kFailedReadCount);
}

void CProcCommon::SetInsertionResultCode(LONG result, LONG extended, LONG, const std::u16string&)
{
    LONG r = result, e = extended;
    if (!checkHealthDialogOpen()) {
        if (result == OPOS_E_EXTENDED) {
            switch (extended) {
            case kMicrNoData: r = OPOS_E_FAILURE, e = kExLineNotReadable; break;
            case kMicrBadData:
            case kMicrNoCheckMark: r = OPOS_E_ILLEGAL; break;
            case kMicrBadSize:
            case kMicrCheckJam: r = OPOS_E_OFFLINE, e = 0; break;
            default: break;
            }
        } else if (is(result, extended, OPOS_E_NOHARDWARE, 0)) {
            r = OPOS_E_ILLEGAL, e = OPOS_EX_NOT_READY;
        } else if (is(result, extended, OPOS_E_OFFLINE, kMicrNoCheck)) {
            e = 0;
        }
    }
    setInsertResult(r, e);
    if (m_pRegistry->IsAutoRemove()) {
        SetEvent(m_hRemoveEvent.get());
        SetEvent(m_hInsertDoneEvent.get());
    } else {
        SetEvent(m_hReleaseEvent.get());
    }
}

void CProcCommon::SetInsertionErrorEvent(LONG result, LONG extended, LONG locus, const std::u16string& text)
{
    if (m_pMicrData->GetDataCount() > 0) locus = kLocusInputData;
    SetEvent(m_hReleaseEvent.get());
    LONG r = result, e = extended;
    if (m_pRegistry->IsFireErrorEvent()) {
        setInsertResult(0, 0);
        if (is(result, extended, OPOS_E_OFFLINE, kMicrNoCheck))
            r = OPOS_E_EXTENDED, e = kMicrCheckJam;
    } else if (m_pRegistry->IsDigitError() && is(result, extended, OPOS_E_EXTENDED, kMicrCheckDigit)) {
        r = OPOS_E_ILLEGAL, e = kExCheckDigit;
    } else {
        r = OPOS_E_ILLEGAL, e = kExLineNotReadable;
        setInsertResult(r, e);
    }
    m_lastErrorCode = r;
    m_lastErrorCodeEx = e;
    if (m_convertibleMode3 == 0) setNumber(PIDX_State, kStateError);
    m_pControl->QueueEvent(kEventError, r, e, locus, text);
    m_bErrorEventQueued = 1;
}

// ---- data events

void CProcCommon::SetDatEvent(LONG status)
{
    if (m_pControl->IsDeferredAutoDisable() == 0 && number(PIDX_AutoDisable) != 0) setNumber(PIDX_DeviceEnabled, 0);
    SetEvent(m_hDataQueuedEvent.get());
    // DataCount before the event: its delivery may end before this call does.
    setNumber(PIDX_DataCount, m_pMicrData->GetDataCount());
    m_pControl->QueueEvent(kEventData, status, 0, 0, std::u16string());
}

LONG CProcCommon::FireData(LONG status)
{
    if (!m_pMicrData) return OPOS_E_ILLEGAL;
    const MicrFields kept = micrProperties();
    if (number(PIDX_DeviceEnabled) == 0 || number(PIDX_DataEventEnabled) == 0) return OPOS_E_ILLEGAL;
    MicrFields head;
    m_pMicrData->GetData(head);
    setMicrProperties(head);
    if (m_pControl->IsFrozen()) {
        setMicrProperties(kept);
        return OPOS_E_ILLEGAL;
    }
    setNumber(PIDX_DataEventEnabled, 0);
    const LONG r = m_pControl->SOData(status);
    if (r == OPOS_E_ILLEGAL) {
        // Not delivered: the properties, the record and the event enabling stay as they were.
        setMicrProperties(kept);
        setNumber(PIDX_DataEventEnabled, 1);
        return OPOS_E_ILLEGAL;
    }
    m_pMicrData->RemoveData(0);
    setNumber(PIDX_DataCount, m_pMicrData->GetDataCount());
    // The deferred auto-disable applies to a delivered event only.
    if (m_pControl->IsDeferredAutoDisable() != 0 && number(PIDX_AutoDisable) != 0) setNumber(PIDX_DeviceEnabled, 0);
    return r;
}

LONG CProcCommon::FireError(LONG resultCode, LONG extended, LONG locus)
{
    if (!m_pMicrData) return OPOS_E_ILLEGAL;
    if (number(PIDX_DeviceEnabled) == 0 || number(PIDX_DataEventEnabled) == 0) return OPOS_E_ILLEGAL;
    if (m_pControl->IsFrozen()) return OPOS_E_ILLEGAL;
    LONG response = locus == kLocusInput ? OPOS_ER_CLEAR : OPOS_ER_CONTINUEINPUT;
    if (m_convertibleMode3 == 0 && response == OPOS_ER_CLEAR &&
        (m_lastErrorCodeEx == kMicrNoData || m_lastErrorCodeEx == kMicrCheckDigit)) {
        MicrFields failed;
        failed.rawData = m_lastRawData;
        setMicrProperties(failed);
    }
    const LONG r = m_pControl->SOError(resultCode, extended, locus, &response);
    // Delivered: the error is no longer owed.
    m_bErrorEventQueued = 0;
    if (locus == kLocusInput || response == OPOS_ER_CLEAR) {
        LONG ext = 0;
        ClearInput(ext);
        setNumber(PIDX_State, kStateIdle);
    } else {
        setNumber(PIDX_State, kStateError);
    }
    return r;
}

}   // namespace micr
