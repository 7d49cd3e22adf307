// The C466 family's creator: the single-byte names of the QV-C46VI and QV-C46VII models (their
// "P", "U", "B", "E" and "_MltIF" forms; QV-C46VII has no "B") get the Ank leaf, their
// multilingual names ("QV-C46VIM", "QV-C46VIPM", ...) the Mlt leaf (whole names, letter case
// ignored), any other name of the family, "QV-C46VIIB" among them, the plain control.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kC466Leaves[2];
CPtrBaseCtl* MakeC466Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                         const std::string& modelName, LONG otherModel);

struct CPtrC466App : FamilyApp<kC466Family> {};

}   // namespace posprinter2
