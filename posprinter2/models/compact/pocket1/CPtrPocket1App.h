// The Pocket1 family's creator: the "QV-q64" and "QV-q64II" names of the single-byte and
// multilingual models (with the "_MltIF" ones) get the Ank and Mlt leaves, their "-42CU", "-42CE"
// and "-42CB" names the 42-column leaves (whole names, letter case ignored), any other name of
// the family the plain control, without the 42-column mode.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kPocket1Leaves[4];
CPtrBaseCtl* MakePocket1Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                            const std::string& modelName, LONG otherModel);

struct CPtrPocket1App : FamilyApp<kPocket1Family> {};

}   // namespace posprinter2
