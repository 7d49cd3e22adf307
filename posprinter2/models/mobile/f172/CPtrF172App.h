// The F172 family's creator: "QV-F17IIB", "-U" and "-W" get the single-byte leaf, the same names
// with M before the last letter the multilingual leaf (whole names, letter case ignored), any
// other name of the family the plain control.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kF172Leaves[2];
CPtrBaseCtl* MakeF172Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events, const std::string& modelName,
                         LONG otherModel);

struct CPtrF172App : FamilyApp<kF172Family> {};

}   // namespace posprinter2
