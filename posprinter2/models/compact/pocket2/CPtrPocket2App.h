// The Pocket2 family's creator: the "QV-q72" and "QV-q72II" names of the single-byte models get
// the Ank leaf, those of the multilingual models the Mlt leaf (whole names, letter case ignored),
// any other name of the family the plain control.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kPocket2Leaves[2];
CPtrBaseCtl* MakePocket2Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                            const std::string& modelName, LONG otherModel);

struct CPtrPocket2App : FamilyApp<kPocket2Family> {};

}   // namespace posprinter2
