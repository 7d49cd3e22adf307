#include "printerkit/devcore/FamilyPreparation.h"

namespace printerkit {

CPtrPreparationIO::~CPtrPreparationIO() = default;
CPtrPreparationState::~CPtrPreparationState() = default;
FamilyPreparationCore::~FamilyPreparationCore() = default;

CPtrFamilyPreparation::CPtrFamilyPreparation(FamilyPreparationCore& core)
    : CPtrFamilyPreparation(core, core.PreparationRecord())
{}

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
