#include "printerkit/devcore/FamilyState.h"

namespace printerkit {

FamilyStateCore::~FamilyStateCore() = default;
FamilyRollCore::~FamilyRollCore() = default;

CPtrFamilyState::CPtrFamilyState(FamilyStateCore& core) : m_status(core.StatusRecord()), m_core(core) {}
CPtrFamilyState::~CPtrFamilyState() = default;

void CPtrFamilyState::InitInstance() { m_core.BaseInitInstance(); }
LONG CPtrFamilyState::CheckCondition(LONG station, LONG* extended) { return m_core.BaseCheckCondition(station, extended); }
void CPtrFamilyState::FireStatusUpdateAll() { m_core.BaseFireStatusUpdateAll(); }
void CPtrFamilyState::SetAsb(const CoreBytes& record) { m_core.BaseSetAsb(record); }
void CPtrFamilyState::SetExtAsb(const CoreBytes& record) { m_core.BaseSetExtAsb(record); }
void CPtrFamilyState::SetPower(LONG condition) { m_core.BaseSetPower(condition); }
void CPtrFamilyState::SetPower(const CoreBytes& record) { m_core.BaseSetPower(record); }
void CPtrFamilyState::Set37Header(const CoreBytes& record) { m_core.BaseSet37Header(record); }

CPtrFamilyRollState::CPtrFamilyRollState(FamilyRollCore& core) : m_roll(core.RollRecord()), m_core(core) {}
CPtrFamilyRollState::~CPtrFamilyRollState() = default;

void CPtrFamilyRollState::InitInstance() { m_core.BaseInitInstance(); }
void CPtrFamilyRollState::SetAsb(const CoreBytes& record) { m_core.BaseSetAsb(record); }
LONG CPtrFamilyRollState::CheckConditionOfflineExecution(LONG station, LONG* extended)
{
    return m_core.BaseCheckConditionOfflineExecution(station, extended);
}

}   // namespace printerkit
