#include "micr/models/CProcY4k2.h"

#include "micr/models/CCmdModels.h"
#include "micr/models/ModelSteps.h"
#include "platform/opos/OposConstants.h"

namespace micr {

using models::MicrStateThenCommon;
using models::MicrStep;

namespace {

constexpr CProcCommon::CapabilityFlags kFlags{
    .RemoveOnReadErrorAlways = 0,
    .WaitAfterRead = 1,
    .CapValidationDevice = 1,
    .AutoRemoveSelectable = 1,
    .ReturnFromOfflineAtInit = 1,
    .DefaultBackwardRemove = 1,
    .HasMicrStatusBack = 0,
    .HasPowerNotify = 1,
    .HasReadingDetails = 1,
    .HasBackwardRemove = 1,
    .TypeIdValidation = 0,
};

constexpr size_t kPowerNotifyReplyLength = 3;

}   // namespace

LONG CProcY4k2::InitClass() { return MakeModelObjects(base::StateModel::Y4k2, std::make_unique<CCmdY4k2>(variant())); }
LONG CProcY4333::InitClass() { return MakeModelObjects(base::StateModel::Y4k2, std::make_unique<CCmdY4333>(variant())); }

void CProcY4k2::PEData5FType(const std::string& block)
{
    if (block.size() != kPowerNotifyReplyLength || (block[1] != '1' && block[1] != '0')) {
        CProcCommon::PEData5FType(block);
        return;
    }
    m_bPowerNotifyActive = block[1] == '1' ? 1 : 0;
    TakeReply(kAwaitPowerNotifySetting);
}

LONG CProcY4k2::CheckMICRInfo(LONG& ext)
{
    ext = 0;
    return plat::opos::OPOS_SUCCESS;
}

void CProcY4k2::InitValue()
{
    SetCapabilityFlags(kFlags);
    CProcCommon::InitValue();
}

LONG CProcY4k2::BI_CheckMicrState(LONG& ext) { return MicrStateThenCommon(*this, MicrStep::Other, ext); }
LONG CProcY4k2::EI_CheckMicrState(LONG& ext) { return MicrStateThenCommon(*this, MicrStep::Other, ext); }
LONG CProcY4k2::BR_CheckMicrState(LONG& ext) { return MicrStateThenCommon(*this, MicrStep::Other, ext); }
LONG CProcY4k2::ER_CheckMicrState(LONG& ext) { return MicrStateThenCommon(*this, MicrStep::RemovalEnd, ext); }

}   // namespace micr
