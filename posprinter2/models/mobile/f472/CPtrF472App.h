// The F472 family's creator: "QV-F47IIB", "-U" and "-W" get the single-byte leaf, the same names
// with M before the last letter the multilingual leaf (whole names, letter case ignored), any
// other name of the family the plain control.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kF472Leaves[2];
CPtrBaseCtl* MakeF472Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events, const std::string& modelName,
                         LONG otherModel);

struct CPtrF472App : FamilyApp<kF472Family> {};

}   // namespace posprinter2
