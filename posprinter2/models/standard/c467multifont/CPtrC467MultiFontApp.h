// The C467MultiFont family's creator: "QV-C46VII_MltFont" and its "P", "U" and "E" forms, and any
// other name the selection's "QV-C46VII_MltFont" row brings, all get the one control class of the
// family.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kC467MultiFontLeaves[1];
CPtrBaseCtl* MakeC467MultiFontCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                  const std::string& modelName, LONG otherModel);

struct CPtrC467MultiFontApp : FamilyApp<kC467MultiFontFamily> {};

}   // namespace posprinter2
