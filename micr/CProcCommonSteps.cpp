// The MICR core's operations with the shared body: each answers 0 (the extended code 0).
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "platform/opos/OposConstants.h"

namespace micr {

using namespace plat::opos;

LONG CProcCommon::InitClass() { return OPOS_E_ILLEGAL; }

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
