// The MICR core's operations whose work comes with the read cycle, DirectIO and CheckHealth: until
// then each answers 0 (the extended code 0).
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "platform/opos/OposConstants.h"

namespace micr {

using namespace plat::opos;

LONG CProcCommon::InitClass() { return OPOS_E_ILLEGAL; }

// ---- the operations whose work comes later: extended 0, answer 0

#define MICR_STEP(signature)                                                                                       \
    LONG CProcCommon::signature                                                                                    \
    {                                                                                                              \
        ext = 0;                                                                                                   \
        return OPOS_SUCCESS;                                                                                       \
    }

MICR_STEP(DirectIO(LONG, LONG&, std::u16string&, LONG& ext))
MICR_STEP(CheckHealth(LONG, LONG& ext))
MICR_STEP(BeginRemoval(LONG, LONG& ext))
MICR_STEP(BeginInsertion(LONG, LONG& ext))
MICR_STEP(EndInsertion(LONG& ext))
MICR_STEP(EndRemoval(LONG& ext))
MICR_STEP(SetRemoveMicr(LONG& ext))
MICR_STEP(SetReleaseMicr(LONG& ext))
MICR_STEP(CH_Interactive(LONG& ext))
MICR_STEP(EI_ReleaseInsertWaitMode(LONG& ext))
MICR_STEP(RL_ReleaseInsertWaitMode(LONG& ext))
MICR_STEP(GetInsertionCmd(std::string&, LONG& ext))
MICR_STEP(SetDatEvent(LONG& ext))
MICR_STEP(BR_CheckMicrCheckPlace(LONG& ext))
MICR_STEP(EI_CheckSlipState(LONG& ext))
MICR_STEP(BR_Wait(LONG, LONG& ext))
MICR_STEP(BR_Remove(LONG& ext))
MICR_STEP(EI_CheckFinished(LONG& ext))
MICR_STEP(BR_CheckPracticable(LONG& ext))
MICR_STEP(BI_Wait(LONG, LONG& ext))
MICR_STEP(EI_SetDSSInfo(LONG& ext))
MICR_STEP(ER_Remove(LONG& ext))
MICR_STEP(ER_CheckPracticable(LONG& ext))
MICR_STEP(EI_Wait(LONG& ext))
MICR_STEP(EI_Ready(LONG& ext))
MICR_STEP(EI_Insert(LONG& ext))
MICR_STEP(EI_CheckPracticable(LONG& ext))
MICR_STEP(DI_GetStatus(LONG&, LONG& ext))
MICR_STEP(DI_Reread(LONG& ext))
MICR_STEP(DI_DSSetting(LONG& ext))
MICR_STEP(DI_Clean(LONG& ext))
MICR_STEP(DI_NoLoading(LONG& ext))
MICR_STEP(CheckPtrError(LONG& ext))
MICR_STEP(CH_Internal(LONG& ext))
MICR_STEP(BI_Ready(LONG& ext))
MICR_STEP(BI_Insert(LONG& ext))
MICR_STEP(BI_CheckPracticable(LONG& ext))
MICR_STEP(BI_CheckMicrState(LONG& ext))
MICR_STEP(EI_CheckMicrState(LONG& ext))
MICR_STEP(BR_CheckMicrState(LONG& ext))
MICR_STEP(ER_CheckMicrState(LONG& ext))
MICR_STEP(BE_CheckPtrError(LONG& ext))
MICR_STEP(DI_RecoverError(LONG& ext))
MICR_STEP(DI_SelectCheckFont(LONG, LONG& ext))
MICR_STEP(CheckIssueErrorEvent(LONG& ext))

#undef MICR_STEP

LONG CProcCommon::FireData(LONG) { return OPOS_SUCCESS; }
LONG CProcCommon::FireError(LONG, LONG, LONG) { return OPOS_SUCCESS; }
LONG CProcCommon::SetInsertionError(LONG, LONG) { return OPOS_SUCCESS; }
LONG CProcCommon::SetInsertionErrorEvent(LONG, LONG) { return OPOS_SUCCESS; }
LONG CProcCommon::SetInsertionResultCode(LONG, LONG) { return OPOS_SUCCESS; }

void CProcCommon::CheckDataAnalyze(const std::string&, const std::string&) {}

}   // namespace micr
