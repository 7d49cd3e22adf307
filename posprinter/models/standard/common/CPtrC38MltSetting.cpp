#include "posprinter/models/standard/common/CPtrC38MltSetting.h"

namespace posprinter {

CPtrSetting::Variant CPtrC38MltSetting::ThaiVariant(bool changedSet)
{
    Variant v = CPtrC464MltSetting::ThaiVariant(changedSet);
    v.compareSpacingByProperty = changedSet;
    return v;
}

}   // namespace posprinter
