#include "posprinterlegacy/models/common/CPtrModelProperty.h"

#include <algorithm>
#include <mutex>

namespace posprinterlegacy {

namespace {
enum : LONG { kServiceObjectVersion = 8, kServiceObjectDescription = 1000004 };
}   // namespace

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
