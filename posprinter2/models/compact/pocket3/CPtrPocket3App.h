// The Pocket3 family's creator: the "QV-q64III" names get the Ank and Mlt leaves, the "QV-q98M"
// names the Pocket98 multilingual control (whole names, letter case ignored), any other name of
// the family ("QV-q98" itself too) the plain Pocket3 control.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kPocket3Leaves[3];
CPtrBaseCtl* MakePocket3Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                            const std::string& modelName, LONG otherModel);

struct CPtrPocket3App : FamilyApp<kPocket3Family> {};

}   // namespace posprinter2
