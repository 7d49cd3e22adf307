// The MICR core's model objects by default and the operations with the shared body.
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

// ---- the shared body: extended 0, answer 0

#define MICR_STEP(signature)                                                                                       \
    LONG CProcCommon::signature                                                                                    \
    {                                                                                                              \
        ext = 0;                                                                                                   \
        return OPOS_SUCCESS;                                                                                       \
    }

MICR_STEP(BI_Insert(LONG& ext))
MICR_STEP(DI_NoLoading(LONG& ext))

#undef MICR_STEP

}   // namespace micr
