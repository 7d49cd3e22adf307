#include "micr/models/ModelSteps.h"

#include "platform/opos/OposConstants.h"

namespace micr::models {

LONG MicrStateThenCommon(CProcCommon& model, MicrStep step, LONG& ext)
{
    ext = 0;
    if (const LONG r = model.CheckMicrState(ext)) return r;
    return step == MicrStep::RemovalEnd ? model.CProcCommon::ER_CheckMicrState(ext)
                                        : model.CProcCommon::BI_CheckMicrState(ext);
}

LONG WrongMode(LONG& ext) { return Refuse(ext, plat::opos::OPOS_E_ILLEGAL, plat::opos::OPOS_EX_WRONG_MODE); }

}   // namespace micr::models
