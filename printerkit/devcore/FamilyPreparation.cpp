/*
 * Runs a family's preparation hooks by passing each one on to the core's Base call, so a derived
 * class changes only what it overrides. The command strings, flags and time limits are references
 * into the core, so what a hook writes there the core sees at once. Two helpers add the query and
 * reply exchange that families share.
 */
#include "printerkit/devcore/FamilyPreparation.h"

namespace printerkit {

CPtrPreparationIO::~CPtrPreparationIO() = default;
CPtrPreparationState::~CPtrPreparationState() = default;
FamilyPreparationCore::~FamilyPreparationCore() = default;

// Delegates so that PreparationRecord is asked once and every reference comes from the same
// record.
CPtrFamilyPreparation::CPtrFamilyPreparation(FamilyPreparationCore& core)
    : CPtrFamilyPreparation(core, core.PreparationRecord())
{}

// The record itself may be a temporary, but the members it refers to must outlive this object.
CPtrFamilyPreparation::CPtrFamilyPreparation(FamilyPreparationCore& core, const FamilyPreparationRecord& r)
    : m_devicePrefix(r.devicePrefix), m_powerNotifyQuery(r.powerNotifyQuery),
      m_powerNotifySetSequence(r.powerNotifySetSequence), m_settingQuery(r.settingQuery),
      m_replyTimeoutMs(r.replyTimeoutMs), m_resetWaitMs(r.resetWaitMs), m_featureFlags(r.featureFlags),
      m_preparationFlags(r.preparationFlags), m_initBlocks(r.initBlocks),
      m_offlineExecutionBlock(r.offlineExecutionBlock), m_customValue12Request(r.customValue12Request),
      m_offlineExecution(r.offlineExecution), m_core(core)
{}

CPtrFamilyPreparation::~CPtrFamilyPreparation() = default;

void CPtrFamilyPreparation::SetupRcmdCommand() { m_core.BaseSetupRcmdCommand(); }
LONG CPtrFamilyPreparation::SetupDeviceFeatureFlags() { return m_core.BaseSetupDeviceFeatureFlags(); }
LONG CPtrFamilyPreparation::InitializePreparationFlags() { return m_core.BaseInitializePreparationFlags(); }
LONG CPtrFamilyPreparation::GetCurrentPowerNotifySetting(LONG* on) { return m_core.BaseGetCurrentPowerNotifySetting(on); }
LONG CPtrFamilyPreparation::EnablePowerNotifySetting() { return m_core.BaseEnablePowerNotifySetting(); }

LONG CPtrFamilyPreparation::AskInformation(const CoreBytes& query, CoreBytes* reply, std::size_t minimumSize)
{
    // A failed send returns 0 without waiting, the same result as a short reply.
    if (SendWithPrefix(query) != 0) return 0;
    const LONG w = PreparationIO().WaitReply(CPtrPreparationIO::ReplyInformation, m_replyTimeoutMs);
    // *reply is left untouched unless the wait gives 1.
    if (w != 1) return w;
    *reply = PreparationIO().TakeReply(CPtrPreparationIO::ReplyInformation);
    // A short reply has already been taken from the queue and stored in *reply, so a retry must
    // send the query again.
    return reply->size() < minimumSize ? 0 : 1;
}

LONG CPtrFamilyPreparation::ReadPowerNotifySetting(std::size_t minimumSize, LONG* on)
{
    CoreBytes reply;
    // minimumSize has to be at least 2, because byte 1 is read below.
    const LONG r = AskInformation(m_powerNotifyQuery, &reply, minimumSize);
    if (r != 1) return r;
    // The comparison is with the character '0' (0x30), so a binary zero byte counts as on.
    if (on) *on = reply[1] == '0' ? 0 : 1;
    return 1;
}
LONG CPtrFamilyPreparation::UpdateDeviceCapability() { return m_core.BaseUpdateDeviceCapability(); }
LONG CPtrFamilyPreparation::InitializeForCoreDevice() { return m_core.BaseInitializeForCoreDevice(); }
LONG CPtrFamilyPreparation::RecoverForCoreDevice() { return m_core.BaseRecoverForCoreDevice(); }
void CPtrFamilyPreparation::SetRealTimeASBForAllDeviceCategory() { m_core.BaseSetRealTimeASBForAllDeviceCategory(); }
CoreBytes CPtrFamilyPreparation::CreateASBDataFromRealTimeStatus(const RealTimeStatus& status)
{
    return m_core.BaseCreateASBDataFromRealTimeStatus(status);
}
LONG CPtrFamilyPreparation::SetBaseInitializing() { return m_core.BaseSetBaseInitializing(); }
LONG CPtrFamilyPreparation::CheckDeviceErrorRecovery() { return m_core.BaseCheckDeviceErrorRecovery(); }

}   // namespace printerkit
