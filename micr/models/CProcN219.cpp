#include "micr/models/CProcN219.h"

#include "micr/models/CCmdModels.h"
#include "micr/models/ModelSteps.h"
#include "platform/opos/OposConstants.h"

namespace micr {

using namespace plat::opos;
using namespace models;

namespace {

constexpr CProcCommon::CapabilityFlags kFlags{
    .RemoveOnReadErrorAlways = 0,
    .WaitAfterRead = 0,
    .CapValidationDevice = 0,
    .AutoRemoveSelectable = 1,
    .ReturnFromOfflineAtInit = 1,
    .DefaultBackwardRemove = 0,
    .HasMicrStatusBack = 0,
    .HasPowerNotify = 1,
    .HasReadingDetails = 1,
    .HasBackwardRemove = 1,
    .TypeIdValidation = 0,
};

}   // namespace

LONG CProcN219::InitClass() { return MakeModelObjects(base::StateModel::N219, std::make_unique<CCmdN219>(variant())); }

LONG CProcN219::CheckMICRInfo(LONG& ext)
{
    ext = 0;
    return OPOS_SUCCESS;
}

// With MICR mode off: an empty path, or a check in the removal position, may be ejected; a check
// elsewhere is marked for the removal and refused.
LONG CProcN219::BR_CheckPracticable(LONG& ext)
{
    ext = 0;
    if (GetMicrMode() == 0) {
        const bool inPath = slip(kItemCheckInPath);
        if (!inPath && !slip(kItemHandling)) return OPOS_SUCCESS;
        if (!(inPath && slip(kItemCheckPresent)) && slip(kItemRemovalPosition)) return OPOS_SUCCESS;
        m_bRemovalRefused = 1;
    }
    return WrongMode(ext);
}

void CProcN219::InitValue()
{
    SetCapabilityFlags(kFlags);
    CProcCommon::InitValue();
}

}   // namespace micr
