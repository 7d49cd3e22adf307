// The analysis of one read result on the receive thread: whether the check was read, the line
// handed to the parser, and the outcome passed to the failure and data-event paths. The waiting
// EndInsertion learns it only through the result pair and the read's events.
#include "micr/CProcCommon.h"

#include "micr/data/CMicrData.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/opos/OposConstants.h"

namespace micr {

using namespace plat::opos;

namespace {

constexpr LONG kGoodReadCount = 0x20017;
// The first status byte's bit of a failed read; the second byte's failure detail.
constexpr BYTE kReadFailed = 0x20, kDetailMask = 0x3F;
enum : BYTE { kDetailCheckJam = 4, kDetailNoCheck = 5, kDetailDoubleFeed = 9, kDetailSizeFault = 10 };
// The device still handles a check.
constexpr LONG kSlipHandling = 20;

// A '?' after the line's first byte stands for an unreadable character; a line that begins with
// '?' counts as read.
bool unreadable(const std::string& line)
{
    const size_t q = line.find('?');
    return q != std::string::npos && q > 0;
}

}   // namespace

void CProcCommon::CheckDataAnalyze(const std::string& status, const std::string& data)
{
    // One result decides a read: a later one (or one outside a read) changes nothing.
    std::lock_guard hold(m_readLock);
    auto done = [&] { return isSet(m_hInsertDoneEvent); };
    auto queued = [&] { SetEvent(m_hDataQueuedEvent.get()); };
    if (done()) return;
    m_lastRawData = data;
    const bool dialog = checkHealthDialogOpen();
    const std::u16string none;
    const bool failed = !status.empty() && (static_cast<BYTE>(status[0]) & kReadFailed);

    if (!failed) {
        if (!dialog) SetEvent(m_hReleaseEvent.get());
        if (done()) return;
        if (unreadable(data)) {
            if (dialog) {
                SetInsertionError(OPOS_E_EXTENDED, kMicrNoData, kLocusInputData, none);
            } else if (m_convertibleMode3 == 1) {
                m_pMicrData->Analyze(data, CMicrData::Parse::Yes, CMicrData::Verify::No);
                SetInsertionError(OPOS_E_EXTENDED, kMicrNoData, kLocusInputData, none);
                SetDatEvent(1);
            } else {
                SetInsertionError(OPOS_E_EXTENDED, kMicrNoData, kLocusInput, none);
            }
            return;
        }
        if (m_pRegistry->GetReadFont() & 1) {
            if (!dialog) {
                if (variant() == MicrVariant::ServiceA)
                    m_pMicrData->AnalyzeCMC7(data,
                                             m_pRegistry->GetCMC7Analyze() != 0 ? CMicrData::Parse::Yes
                                                                                : CMicrData::Parse::No,
                                             CMicrData::Verify::No);
                else
                    m_pMicrData->Analyze(data, CMicrData::Parse::Yes, CMicrData::Verify::No);
                SetDatEvent(0);
                setInsertResult(0, 0);
            }
        } else if (!dialog) {
            const bool verify = m_pRegistry->IsFireErrorEvent() || m_pRegistry->IsDigitError();
            if (m_pMicrData->Analyze(data, CMicrData::Parse::Yes,
                                     verify ? CMicrData::Verify::Yes : CMicrData::Verify::No) == 1) {
                setInsertResult(0, 0);
                SetDatEvent(0);
            } else if (m_convertibleMode3 == 1) {
                SetInsertionError(OPOS_E_EXTENDED, kMicrCheckDigit, kLocusInputData, none);
                SetDatEvent(0);
            } else {
                m_pMicrData->RemoveData(m_pMicrData->GetDataCount() - 1);
                SetInsertionError(OPOS_E_EXTENDED, kMicrCheckDigit, kLocusInput, none);
            }
        }
        countStatistic(kGoodReadCount);
        return;
    }

    if (m_pState->IsState(kSlipHandling, 1) != 1) {
        SetInsertionError(OPOS_E_EXTENDED, kMicrNoCheck, kLocusInput, none);
        queued();
        return;
    }
    const bool withData = !data.empty() && !dialog;
    // A failure that comes with the line: the raw record goes with the error.
    auto failedRead = [&](LONG extended) {
        if (done()) return;
        SetEvent(m_hInsertDoneEvent.get());
        if (withData) {
            m_pMicrData->Analyze(data, CMicrData::Parse::No, CMicrData::Verify::No);
            SetInsertionError(OPOS_E_EXTENDED, extended, kLocusInputData, none);
            SetDatEvent(1);
        } else {
            SetInsertionError(OPOS_E_EXTENDED, extended, kLocusInput, none);
        }
        queued();
    };
    const bool detailed = HasReadingDetails == 1 && status.size() >= 2;
    if (detailed) {
        switch (static_cast<BYTE>(status[1]) & kDetailMask) {
        case kDetailNoCheck:
            SetInsertionError(OPOS_E_EXTENDED, kMicrBadData, kLocusInput, none);
            queued();
            return;
        case kDetailCheckJam:
            if (data.empty() && !m_pRegistry->IsFireErrorEvent()) {
                if (done()) return;
                if (m_pRegistry->IsAutoRemove()) {
                    SetEvent(m_hInsertDoneEvent.get());
                    SetEvent(m_hRemoveEvent.get());
                }
                SetInsertionError(OPOS_E_ILLEGAL, kMicrBadData, kLocusInput, none);
            } else {
                SetInsertionError(OPOS_E_EXTENDED, kMicrNoCheckMark, kLocusInput, none);
            }
            queued();
            return;
        case kDetailDoubleFeed: failedRead(kMicrCheckJam); return;
        case kDetailSizeFault: failedRead(kMicrBadSize); return;
        default: break;
        }
    }
    if (done()) return;
    if (data.empty()) {
        SetInsertionError(OPOS_E_EXTENDED, kMicrBadData, kLocusInput, none);
        queued();
    } else if (dialog) {
        SetInsertionError(OPOS_E_EXTENDED, kMicrNoData, kLocusInputData, none);
        queued();
    } else if (m_convertibleMode3 == 1) {
        if (detailed) m_pMicrData->Analyze(data, CMicrData::Parse::No, CMicrData::Verify::No);
        SetInsertionError(OPOS_E_EXTENDED, kMicrNoData, kLocusInputData, none);
        SetDatEvent(1);
    } else {
        SetInsertionError(OPOS_E_EXTENDED, kMicrNoData, kLocusInput, none);
    }
}

}   // namespace micr
