#include "micr/models/CProcN219.h"

#include "micr/models/CCmdModels.h"
#include "micr/models/ModelSteps.h"
#include "platform/opos/OposConstants.h"

namespace micr {

using namespace plat::opos;
using namespace models;

LONG CProcN219::InitClass() { return MakeModelObjects(base::StateModel::N219, std::make_unique<CCmdN219>(variant())); }

LONG CProcN219::CheckMICRInfo(LONG& ext)
{
    ext = 0;
    return OPOS_SUCCESS;
}

// With MICR mode off: a path neither empty nor handling a check passes, so does a check in the
// removal position unless it stands at the top of an empty path; any other is marked for the
// removal and refused.
LONG CProcN219::BR_CheckPracticable(LONG& ext)
{
    ext = 0;
    if (GetMicrMode() == 0) {
        const bool empty = slip(kItemSlipEmpty);
        if (!empty && !slip(kItemHandling)) return OPOS_SUCCESS;
        if (!(empty && slip(kItemCheckPresent)) && slip(kItemRemovalPosition)) return OPOS_SUCCESS;
        m_bRemovalRefused = 1;
    }
    return WrongMode(ext);
}

void CProcN219::InitValue()
{
    SetCapabilityFlags(models::kN219Flags);
    CProcCommon::InitValue();
}

}   // namespace micr
