// The creator of the F172 family's multi-font edition: "QV-F17II_MltFontB", "-U" and "-W" (whole
// names, letter case ignored) and any other name of the edition get the one control.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kF172MultiFontLeaves[1];
CPtrBaseCtl* MakeF172MultiFontCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                  const std::string& modelName, LONG otherModel);

struct CPtrF172MultiFontApp : FamilyApp<kF172MultiFontFamily> {};

}   // namespace posprinter2
