#include "micr/models/CProcG9k.h"

#include "micr/CSoMICRCtl.h"
#include "micr/models/CCmdModels.h"
#include "micr/models/ModelSteps.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"

namespace micr {

using namespace plat::opos;
using namespace models;

namespace {

constexpr CProcCommon::CapabilityFlags kFlags{
    .RemoveOnReadErrorAlways = 0,
    .WaitAfterRead = 0,
    .CapValidationDevice = 1,
    .AutoRemoveSelectable = 1,
    .ReturnFromOfflineAtInit = 1,
    .DefaultBackwardRemove = 0,
    .HasMicrStatusBack = 1,
    .HasPowerNotify = 1,
    .HasReadingDetails = 1,
    .HasBackwardRemove = 1,
    .TypeIdValidation = 1,
};

constexpr DWORD kPollMs = 10, kSettleMs = 500;
constexpr LONG kSlipCondition = 10;
constexpr size_t kTypeIdReplyLength = 3;

}   // namespace

LONG CProcG9k::InitClass() { return MakeModelObjects(base::StateModel::G9k, std::make_unique<CCmdG9k>(variant())); }

void CProcG9k::InitValue()
{
    SetCapabilityFlags(kFlags);
    CProcCommon::InitValue();
}

LONG CProcG9k::EI_ReleaseInsertWaitMode(LONG& ext)
{
    ext = 0;
    if (slip(kItemTopNotWaiting)) {
        if (OutputSync(insertCancelCommand(), 1, 0, 0) != OPOS_SUCCESS) return OPOS_E_ILLEGAL;
        m_pControl->SleepWPM(kSettleMs);
    }
    return OPOS_SUCCESS;
}

LONG CProcG9k::RL_ReleaseInsertWaitMode(LONG& ext) { return EI_ReleaseInsertWaitMode(ext); }

LONG CProcG9k::GetInsertionCmd(DWORD font, CStringEx& bytes)
{
    bytes = command(kCmdSetMICRMode, 0, 1);
    bytes.Append(command(kCmdInsertCheck, static_cast<LONG>(font), 1));
    return OPOS_SUCCESS;
}

void CProcG9k::CheckTypeID(const std::string& block)
{
    if (variant() != MicrVariant::ServiceL) {
        CProcCommon::CheckTypeID(block);
        return;
    }
    if (block.size() >= 2) TypeIdValidation = (static_cast<BYTE>(block[1]) & 0x02) ? 1 : 0;
}

void CProcG9k::PEData5FType(const std::string& block)
{
    if (variant() != MicrVariant::ServiceL || block.size() != kTypeIdReplyLength ||
        (static_cast<BYTE>(block[1]) & 0x90) != 0) {
        CProcCommon::PEData5FType(block);
        return;
    }
    CheckTypeID(block);
    TakeReply(kAwaitTypeId);
}

LONG CProcG9k::EI_CheckSlipState(LONG& ext)
{
    ext = 0;
    if (slip(kItemCheckPresent)) {
        if (!slip(kItemInsertWait)) return Refuse(ext, OPOS_E_EXTENDED, kMicrNoCheck);
        if (!slip(kItemRemovalPosition) && slip(kItemTopNotWaiting)) return OPOS_SUCCESS;
    }
    return WrongMode(ext);
}

LONG CProcG9k::EI_CheckFinished(LONG& ext)
{
    ext = 0;
    if (!slip(kItemTopNotWaiting) && !slip(kItemStuck) && m_micrExtStatus != 0 && GetMicrMode() == 0)
        return OPOS_SUCCESS;
    return WrongMode(ext);
}

LONG CProcG9k::BR_CheckPracticable(LONG& ext)
{
    ext = 0;
    if (!slip(kItemTopNotWaiting)) {
        if (slip(kItemStuck))
            m_bRemovalRefused = 1;
        else if (slip(kItemCheckPresent))
            return OPOS_SUCCESS;
    }
    return WrongMode(ext);
}

LONG CProcG9k::EI_Ready(LONG& ext)
{
    ext = 0;
    CStringEx bytes = command(kCmdPrintBuffData, 0, 0);
    bytes.Append(command(kCmdSlipClamp, 0, 0));
    if (OutputSync(bytes, 0, 0, 0) != OPOS_SUCCESS) return Refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return OPOS_SUCCESS;
}

LONG CProcG9k::CancelInsertion(LONG& ext)
{
    OutputSync(insertCancelCommand(), 1, 0, 0);
    return Refuse(ext, OPOS_E_EXTENDED, kMicrNoCheck);
}

LONG CProcG9k::EI_Insert(LONG& ext)
{
    ext = 0;
    if (slip(kItemInsertWait)) return CProcCommon::EI_Insert(ext);
    return CancelInsertion(ext);
}

LONG CProcG9k::EI_CheckPracticable(LONG& ext)
{
    ext = 0;
    if (slip(kItemInsertWait)) return OPOS_SUCCESS;
    return CancelInsertion(ext);
}

LONG CProcG9k::BI_Ready(LONG& ext)
{
    ext = 0;
    CStringEx bytes = command(kCmdPrintBuffData, 0, 0);
    bytes.Append(command(kCmdGetSelectSlip, 0, 1));
    bytes.Append(command(kCmdSlipRelease, 0, 1));
    if (const LONG s = OutputSync(bytes, 0, 0, 0)) return Refuse(ext, OPOS_E_ILLEGAL, s);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kSlipReadyMs) {
        m_pControl->SleepWPM(kPollMs);
        if (slip(kItemTopNotWaiting)) {
            m_bRemovalPending = 0;
            return OPOS_SUCCESS;
        }
        if (const LONG r = m_pState->CheckError(&ext)) return r;
        if (const LONG r = m_pState->CheckCondition(kSlipCondition, &ext)) return r;
    }
    return Refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
}

LONG CProcG9k::BI_CheckPracticable(LONG& ext)
{
    ext = 0;
    if (m_pState->IsState(kItemCheckPresent, 1) != 0 && m_pState->IsState(kItemTopNotWaiting, 1) == 0)
        return WrongMode(ext);
    return OPOS_SUCCESS;
}

// The legacy service asks the second cartridge too on the two-cartridge models; the first
// refusal ends the queries.
LONG CProcG9k::GetInkStatusRealtime(LONG& ext)
{
    ext = 0;
    LONG cartridges = 1;
    if (variant() == MicrVariant::ServiceL) {
        std::u16string name;
        LONG e = 0;
        GetPropertyString(PIDX_DeviceName, name, e);
        if (name.find(u"9333") != std::u16string::npos || name.find(u"9888") != std::u16string::npos) cartridges = 2;
    }
    LONG r = OPOS_SUCCESS;
    for (LONG cartridge = 1; cartridge <= cartridges && r == OPOS_SUCCESS; ++cartridge) r = GetInkState(cartridge, ext);
    return r;
}

}   // namespace micr
