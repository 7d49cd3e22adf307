#include "micr/models/CProcSlipValidation.h"

#include "outside/devsim/MicrScrambleKey.h"
#include "micr/CSoMICRCtl.h"
#include "micr/models/CCmdModels.h"
#include "micr/models/ModelSteps.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/opos/OposConstants.h"

namespace micr {

using namespace plat::opos;
using namespace models;

namespace {

// Every model of the family sets the same flags.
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

using Features = CProcSlipValidation::Features;
//                                  reread slipItems scanner slipPull recoverOn37 offline coreIF scrambled
constexpr Features kY3k{true, false, false, true, true, true, true, false};
constexpr Features kY8k{false, false, false, false, false, false, false, false};
constexpr Features kY8k2{true, true, true, false, false, false, false, false};
constexpr Features kY8k3{true, true, true, true, true, false, false, false};
constexpr Features kY8k4{true, true, true, true, true, true, true, false};
constexpr Features kY8k5{true, true, true, true, true, true, true, true};

template <class Builder>
std::unique_ptr<CCmdCommon> make(MicrVariant variant)
{
    return std::make_unique<Builder>(variant);
}

constexpr LONG kSerialInterface = 0;
constexpr LONG kBitCustomiseFirst = 0x1000;
constexpr BYTE kRereadRefused = 0x10, kScannerBit = 0x04, kValidationBit = 0x20, kScrambledBit = 0x04;
constexpr size_t kScannerReplyLength = 4;
// The scrambled characters of a 0x37 block: from its sixth byte up to its last.
constexpr size_t kScrambledFrom = 5;

}   // namespace

CProcY3k::CProcY3k() : CProcSlipValidation(kY3k, base::StateModel::Y3k, &make<CCmdY3k>) {}
CProcY8k::CProcY8k() : CProcSlipValidation(kY8k, base::StateModel::Y8k, &make<CCmdY8k>) {}
CProcY8k2::CProcY8k2() : CProcY8k(kY8k2, base::StateModel::Y8k, &make<CCmdY8k2>) {}
CProcY8k3::CProcY8k3() : CProcY8k2(kY8k3, base::StateModel::Y8k, &make<CCmdY8k3>) {}
CProcY8k4::CProcY8k4() : CProcSlipValidation(kY8k4, base::StateModel::Y8k4, &make<CCmdY8k4>) {}
CProcY8k5::CProcY8k5() : CProcY8k4(kY8k5, base::StateModel::Y8k5, &make<CCmdY8k5>) {}

CProcSlipValidation::CProcSlipValidation(const Features& features, base::StateModel state,
                                         std::unique_ptr<CCmdCommon> (*builder)(MicrVariant))
    : m_features(features), m_state(state), m_builder(builder)
{}

LONG CProcSlipValidation::InitClass() { return MakeModelObjects(m_state, m_builder(variant())); }

void CProcSlipValidation::InitValue()
{
    SetCapabilityFlags(kFlags);
    CheckScannerPresent = 0;
    RereadPossible = 0;
    CProcCommon::InitValue();
}

// ---- the type ID

void CProcSlipValidation::PEDataEqualType(const std::string& block)
{
    if (!m_features.reread) return;
    if (m_pState) m_pState->SetState(8, block);
    OnTypeIdReply(block);
}

void CProcSlipValidation::OnTypeIdReply(const std::string& block)
{
    if (GetEventFlag() != kAwaitTypeId) return;
    CheckTypeID(block);
    TakeReply(kAwaitTypeId);
}

void CProcSlipValidation::CheckTypeID(const std::string& block)
{
    if (!m_features.reread) {
        CProcCommon::CheckTypeID(block);
        return;
    }
    if (block.size() >= 3) TypeIdValidation = (static_cast<BYTE>(block[2]) & kValidationBit) ? 1 : 0;
    if (m_features.scanner && block.size() > kScannerReplyLength)
        CheckScannerPresent = (static_cast<BYTE>(block[3]) & kScannerBit) ? 1 : 0;
}

LONG CProcSlipValidation::SetUpScanner(LONG& ext)
{
    if (CheckScannerPresent == 0) return OPOS_SUCCESS;
    ArmReply(kAwaitAutoStatus);
    if (const LONG s = OutputSync(command(kCmdSetScannerBitcustomize, 0, GetMicrMode()), 0, 0, 0))
        return Refuse(ext, OPOS_E_ILLEGAL, s);
    if (!AwaitReply(kReplyWaitMs)) return Refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return OPOS_SUCCESS;
}

LONG CProcSlipValidation::CheckMICRInfo(LONG& ext)
{
    if (const LONG r = CProcCommon::CheckMICRInfo(ext)) return r;
    if (m_features.scanner) {
        if (const LONG r = SetUpScanner(ext)) return r;
    }
    if (m_features.slipPull) return SetSlipPull(ext);
    return OPOS_SUCCESS;
}

// ---- the device's set-up

LONG CProcSlipValidation::SetSlipPull(LONG& ext)
{
    if (!m_features.slipPull) return CProcCommon::SetSlipPull(ext);
    ext = OutputSync(command(kCmdSetSlipPullCommand, 0, 0), 1, 0, 0);
    return ext ? OPOS_E_ILLEGAL : OPOS_SUCCESS;
}

// The bit customisation (when CapASB asks for it), the MICR status, the backward remove and the
// printer's automatic status in one block, the prefix only in front; then the first status.
LONG CProcSlipValidation::RecoverDevice(LONG& ext)
{
    ext = 0;
    const int removeType = m_pRegistry->GetRemoveType();
    CStringEx block;
    int noSelect = 0;
    auto add = [&](DWORD id, LONG param) {
        block.Append(command(id, param, noSelect));
        noSelect = 1;
    };
    if (m_pRegistry->GetCapASB() & kBitCustomiseFirst) add(kCmdSetBitcustomize, 0);
    if (HasMicrStatusBack) add(kCmdSetMICRASBOn, 0);
    if (HasBackwardRemove) add(kCmdSetBackwardRemove, removeType == -1 ? DefaultBackwardRemove : removeType);
    add(kCmdSetPtrASBOn, 0);
    ArmReply(kAwaitAutoStatus);
    if (const LONG s = OutputSync(block, 0, 0, 0)) return Refuse(ext, OPOS_E_ILLEGAL, s);
    if (!AwaitReply(kReplyWaitMs)) return Refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    LONG r = SetSlipPull(ext);
    const LONG deviceIF = m_features.coreDeviceIF ? GetDeviceIF() : m_pRegistry->GetDeviceIF();
    if (ReturnFromOfflineAtInit && deviceIF == kSerialInterface) r = RD_RetFromOffline(ext);
    return r;
}

LONG CProcSlipValidation::CheckOfflineExecution(LONG& ext)
{
    if (!m_features.offlineExecution) return CProcCommon::CheckOfflineExecution(ext);
    ext = 0;
    ArmReply(kAwaitOfflineExecution);
    if (const LONG s = OutputSync(command(kCmdOfflineExecution, 0, 0), 0, 1, 0)) return Refuse(ext, OPOS_E_ILLEGAL, s);
    if (!AwaitReply(kReplyWaitMs)) return Refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
    return OPOS_SUCCESS;
}

// ---- what the printer sends

void CProcSlipValidation::PEData37Type(const std::string& block)
{
    if (!m_features.recoverOn37) {
        CProcCommon::PEData37Type(block);
        return;
    }
    if (block.empty()) return;
    if (block.size() < 2 || block[1] != 'N') {
        const bool read = block.size() >= 3 && (block[1] == '*' || block[1] == '?');
        if (m_features.scrambled && read && GetMicrMode() != 0 && (static_cast<BYTE>(block[2]) & kScrambledBit)) {
            std::string plain = block;
            for (size_t i = kScrambledFrom; i + 1 < plain.size(); ++i)
                plain[i] = static_cast<char>(static_cast<BYTE>(devsim::micrScrambleKey - static_cast<BYTE>(plain[i])));
            CProcCommon::PEData37Type(plain);
            return;
        }
        CProcCommon::PEData37Type(block);
        return;
    }
    if (block.size() >= 4 && block[3] == '0' && GetClaimedDevice() == 0)
        OutputSync(command(kCmdRecoverError, 0, 0), 1, 0, 0);
}

void CProcSlipValidation::CheckDataAnalyze(const std::string& status, const std::string& data)
{
    if (m_features.reread)
        RereadPossible = !status.empty() && (static_cast<BYTE>(status[0]) & kRereadRefused) ? 0 : 1;
    CProcCommon::CheckDataAnalyze(status, data);
}

// ---- the slip's steps

LONG CProcSlipValidation::IsSlipItem33() { return m_pState->IsState(kItemScannerBusy, 1); }
LONG CProcSlipValidation::IsSlipItem35() { return m_pState->IsState(kItemReading, 1); }
LONG CProcSlipValidation::IsSlipItem36() { return m_pState->IsState(kItemEjecting, 1); }

bool CProcSlipValidation::blockedBy(LONG (CProcSlipValidation::*item)())
{
    return (this->*item)() == 1 || IsSlipItem33() == 1;
}

LONG CProcSlipValidation::BI_CheckMicrState(LONG& ext)
{
    if (m_features.slipItems && blockedBy(&CProcSlipValidation::IsSlipItem35)) return WrongMode(ext);
    return CProcCommon::BI_CheckMicrState(ext);
}

LONG CProcSlipValidation::EI_CheckMicrState(LONG& ext)
{
    if (m_features.slipItems && blockedBy(&CProcSlipValidation::IsSlipItem35)) return WrongMode(ext);
    return CProcCommon::BI_CheckMicrState(ext);
}

LONG CProcSlipValidation::BR_CheckMicrState(LONG& ext)
{
    if (m_features.slipItems && blockedBy(&CProcSlipValidation::IsSlipItem36)) return WrongMode(ext);
    return CProcCommon::BI_CheckMicrState(ext);
}

LONG CProcSlipValidation::ER_CheckMicrState(LONG& ext)
{
    if (m_features.slipItems && blockedBy(&CProcSlipValidation::IsSlipItem36)) return WrongMode(ext);
    return CProcCommon::ER_CheckMicrState(ext);
}

LONG CProcSlipValidation::BR_CheckPracticable(LONG& ext)
{
    if (m_features.slipItems && blockedBy(&CProcSlipValidation::IsSlipItem36)) return WrongMode(ext);
    return CProcCommon::BR_CheckPracticable(ext);
}

LONG CProcSlipValidation::EI_CheckSlipState(LONG& ext)
{
    if (!m_features.slipItems) return CProcCommon::EI_CheckSlipState(ext);
    ext = 0;
    if (IsSlipItem36() == 1 || IsSlipItem33() == 1 || slip(kItemCheckPresent)) return WrongMode(ext);
    if (m_features.offlineExecution && m_pState->IsOfflineExecution() != 0 && slip(kItemOfflineExecution))
        return WrongMode(ext);
    if (slip(kItemInsertWait)) return OPOS_SUCCESS;
    return Refuse(ext, OPOS_E_EXTENDED, kMicrNoCheck);
}

LONG CProcSlipValidation::DI_Clean(LONG& ext)
{
    if (m_features.slipItems && IsSlipItem35() != 0) return WrongMode(ext);
    return CProcCommon::DI_Clean(ext);
}

LONG CProcSlipValidation::BeginRemoval(LONG timeout, LONG& ext)
{
    if (m_features.reread) RereadPossible = 0;
    return CProcCommon::BeginRemoval(timeout, ext);
}

// ---- the reread

LONG CProcSlipValidation::DI_Reread(LONG& ext)
{
    if (!m_features.reread) return CProcCommon::DI_Reread(ext);
    ext = 0;
    if (const LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
    if (RereadPossible == 0) return WrongMode(ext);
    if (const LONG r = CheckAsyncMode(m_pRegistry->GetMasterName(), ext)) return r;
    if (const LONG r = CheckPtrError(ext)) return r;
    if (slip(kItemCheckInPath)) return WrongMode(ext);
    for (auto step : {&CProcCommon::EI_CheckMicrState, &CProcCommon::EI_SetDSSInfo, &CProcCommon::EI_Ready})
        if (const LONG r = (this->*step)(ext)) return r;
    if (slip(kItemCheckInPath)) return WrongMode(ext);
    setInsertResult(0, 0);
    m_lastRawData.clear();
    m_pPort->Notify(1);
    m_pPort->Exclusive(1);
    if (const LONG r = SendRereadCommand(ext)) {
        m_pPort->Exclusive(0);
        return r;
    }
    const LONG r = EI_Wait(ext);
    m_pPort->Exclusive(0);
    m_lastRawData.clear();
    return r;
}

LONG CProcSlipValidation::SendRereadCommand(LONG& ext)
{
    ext = 0;
    for (const plat::UniqueHandle* e : {&m_hInsertDoneEvent, &m_hReleaseEvent, &m_hRemoveEvent, &m_hDataQueuedEvent})
        ResetEvent(e->get());
    m_micrExtStatus = 0;
    CStringEx bytes = command(kCmdSetMICRMode, 0, 1);
    bytes.Append(command(kCmdInsertCheck, static_cast<LONG>(m_pRegistry->GetReadFont()), 1));
    if (const LONG s = OutputSync(bytes, 0, 0, 0)) return Refuse(ext, OPOS_E_ILLEGAL, s);
    return OPOS_SUCCESS;
}

}   // namespace micr
