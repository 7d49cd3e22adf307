#include "posprinterlegacy/models/shared/CPtrModelProperty.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PropertyValueTable.h"

#include <algorithm>
#include <mutex>

namespace posprinterlegacy {

namespace {
enum : LONG { kServiceObjectVersion = 8, kServiceObjectDescription = 1000004 };

constexpr auto kSharedValues = printerkit::JoinPropertyValues(
    printerkit::kPrinterModeValues,
    printerkit::kPrinterWideValues,
    {
        {8549, 1},   // CapTransaction
        {8037, 0},   // CartridgeNotify
    });

}   // namespace

LONG CPtrModelProperty::ReadRegistrySettings(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    const LONG rc = CPtrCommonProperty::ReadRegistrySettings(deviceName);
    return m_modelFailed ? plat::opos::OPOS_E_ILLEGAL : rc;
}

void CPtrModelProperty::SetSharedModelValues() { printerkit::SetPropertyValues(*this, kSharedValues, -1); }

LONG CPtrModelProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    const LONG value = CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    return id == kServiceObjectVersion ? std::max<LONG>(value, kLowestVersion) : value;
}

std::u16string CPtrModelProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == kServiceObjectDescription) return kDescription;
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

}   // namespace posprinterlegacy
