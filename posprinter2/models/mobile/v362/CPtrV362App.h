// The label family's creator: "QV-V362", "QV-V362U", "QV-V362E" and "QV-V362B" (whole names,
// letter case ignored) and any other name the selection's "QV-V362" row brings all get the one
// control class of the family.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kV362Leaves[1];
CPtrBaseCtl* MakeV362Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events, const std::string& modelName,
                         LONG otherModel);

struct CPtrV362App {
    static CPtrBaseCtl* CreateCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                  const std::string& modelName, LONG otherModel)
    {
        return posprinter2::CreateCtl(kV362Family, owner, property, events, modelName, otherModel);
    }
};

}   // namespace posprinter2
