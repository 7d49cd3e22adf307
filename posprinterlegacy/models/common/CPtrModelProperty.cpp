/*
 * Lays what the models share over the common property store: a table of fixed values, a lowest
 * version number, one description and a registry read that can report a failed model. The three
 * overrides hold the store's lock for the whole call and leave everything else to
 * CPtrCommonProperty.
 */
#include "posprinterlegacy/models/common/CPtrModelProperty.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PropertyValueTable.h"

#include <algorithm>
#include <mutex>

namespace posprinterlegacy {

namespace {
enum : LONG { kServiceObjectVersion = 8, kServiceObjectDescription = 1000004 };

constexpr printerkit::PropertyValue kSharedValues[] = {
    {8001, 0},   // AsyncMode
    {8004, 0},   // ErrorStation
    {8005, 0},   // FlagWhenIdle
    {8013, 1},   // MapMode
    {8035, 1},   // ErrorLevel
    {8036, 1},   // RotateSpecial
    {8501, 0},   // CapConcurrentJrnRec
    {8502, 0},   // CapConcurrentJrnSlp
    {8503, 0},   // CapConcurrentRecSlp
    {8504, 1},   // CapCoverSensor
    {8549, 1},   // CapTransaction
    {8037, 0},   // CartridgeNotify
};

}   // namespace

LONG CPtrModelProperty::ReadRegistrySettings(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    const LONG rc = CPtrCommonProperty::ReadRegistrySettings(deviceName);
    // Looked at after the common read, which therefore runs in full even for a failed model; the
    // failure then replaces its result.
    return m_modelFailed ? plat::opos::OPOS_E_ILLEGAL : rc;
}

void CPtrModelProperty::SetSharedModelValues() { printerkit::SetPropertyValues(*this, kSharedValues, -1); }

LONG CPtrModelProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    const LONG value = CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    // A stored version below kLowestVersion is raised to it, a higher one stays.
    return id == kServiceObjectVersion ? std::max<LONG>(value, kLowestVersion) : value;
}

std::u16string CPtrModelProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == kServiceObjectDescription) return kDescription;
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

}   // namespace posprinterlegacy
