// The MICR core's operations whose work comes with DirectIO and CheckHealth: until then each answers
// 0 (the extended code 0).
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "micr/command/CCmdCommon.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/opos/OposConstants.h"

namespace micr {

using namespace plat::opos;

LONG CProcCommon::InitClass() { return OPOS_E_ILLEGAL; }

LONG CProcCommon::MakeModelObjects(base::StateModel family, std::unique_ptr<CCmdCommon> builder)
{
    m_pState = binding().MakeModelState(family, m_pRegistry->GetCapASB());
    m_pCmd = std::move(builder);
    return m_pState && m_pCmd ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

// ---- the operations whose work comes later: extended 0, answer 0

#define MICR_STEP(signature)                                                                                       \
    LONG CProcCommon::signature                                                                                    \
    {                                                                                                              \
        ext = 0;                                                                                                   \
        return OPOS_SUCCESS;                                                                                       \
    }

MICR_STEP(DirectIO(LONG, LONG&, std::u16string&, LONG& ext))
MICR_STEP(CheckHealth(LONG, LONG& ext))
MICR_STEP(CH_Interactive(LONG& ext))
MICR_STEP(DI_GetStatus(LONG&, LONG& ext))
MICR_STEP(DI_Reread(LONG& ext))
MICR_STEP(DI_DSSetting(LONG& ext))
MICR_STEP(DI_Clean(LONG& ext))
MICR_STEP(DI_NoLoading(LONG& ext))
MICR_STEP(CH_Internal(LONG& ext))
MICR_STEP(BI_Insert(LONG& ext))
MICR_STEP(DI_RecoverError(LONG& ext))
MICR_STEP(DI_SelectCheckFont(LONG, LONG& ext))

#undef MICR_STEP

}   // namespace micr
