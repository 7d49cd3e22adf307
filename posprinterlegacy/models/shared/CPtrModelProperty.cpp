#include "posprinterlegacy/models/shared/CPtrModelProperty.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PropertyValueTable.h"

#include <algorithm>
#include <mutex>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

constexpr auto kSharedValues =
    printerkit::JoinPropertyValues(printerkit::kPrinterModeValues, printerkit::kPrinterWideValues,
                                   {
                                       {PIDXPtr_CapTransaction, 1},
                                       {PIDXPtr_CartridgeNotify, 0},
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
    return id == PIDX_ServiceObjectVersion ? std::max<LONG>(value, kLowestVersion) : value;
}

std::u16string CPtrModelProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == PIDX_ServiceObjectDescription) return kDescription;
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

}   // namespace posprinterlegacy
