#include "micr/models/CProcN184.h"

#include "micr/data/CMicrData.h"
#include "micr/models/CCmdModels.h"
#include "micr/models/ModelSteps.h"
#include "platform/opos/OposConstants.h"

#include <mutex>

namespace micr {

using namespace plat::opos;
using models::MicrStateThenCommon;
using models::MicrStep;

namespace {

constexpr BYTE kReadFailed = 0x20;
constexpr LONG kRollStatus = 4;

}   // namespace

LONG CProcN184::SetRemoveMicr(LONG& ext)
{
    CProcCommon::SetRemoveMicr(ext);
    ext = 0;
    return OPOS_SUCCESS;
}

LONG CProcN184::InitClass() { return MakeModelObjects(base::StateModel::Common, std::make_unique<CCmdN184>(variant())); }

void CProcN184::CheckDataAnalyze(const std::string& status, const std::string& data)
{
    std::lock_guard hold(m_readLock);
    if (isSet(m_hInsertDoneEvent)) return;
    if (status.empty() || (static_cast<BYTE>(status[0]) & kReadFailed) == 0) {
        CProcCommon::CheckDataAnalyze(status, data);
        return;
    }
    if (data.empty()) {
        SetEvent(m_hInsertDoneEvent.get());
        SetInsertionError(OPOS_E_EXTENDED, kMicrNoCheck, kLocusInput, std::u16string());
        // The read ended with its pair: the wait takes it as a queued outcome.
        SetEvent(m_hDataQueuedEvent.get());
        return;
    }
    m_pMicrData->Analyze(data, CMicrData::Parse::No, CMicrData::Verify::No);
    SetInsertionError(OPOS_E_EXTENDED, kMicrNoData, kLocusInputData, std::u16string());
    SetDatEvent(1);
}

LONG CProcN184::CheckMICRInfo(LONG& ext)
{
    ext = 0;
    return OPOS_SUCCESS;
}

void CProcN184::InitValue()
{
    SetCapabilityFlags(models::kN184Flags);
    CProcCommon::InitValue();
}

LONG CProcN184::BI_CheckMicrState(LONG& ext) { return MicrStateThenCommon(*this, MicrStep::Other, ext); }
LONG CProcN184::EI_CheckMicrState(LONG& ext) { return MicrStateThenCommon(*this, MicrStep::Other, ext); }
LONG CProcN184::BR_CheckMicrState(LONG& ext) { return MicrStateThenCommon(*this, MicrStep::Other, ext); }
LONG CProcN184::ER_CheckMicrState(LONG& ext) { return MicrStateThenCommon(*this, MicrStep::RemovalEnd, ext); }

LONG CProcN184::GetRollPaperState(LONG& ext)
{
    if (const LONG r = QueryStatus(kCmdRealtimeStatus, kRollStatus, ext)) return r;
    const LONG status = m_lastStatus;
    if (status & 0x20) {
        ext = OPOS_EPTR_JRN_EMPTY;
        return OPOS_E_EXTENDED;
    }
    if (status & 0x40) {
        ext = OPOS_EPTR_REC_EMPTY;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

}   // namespace micr
