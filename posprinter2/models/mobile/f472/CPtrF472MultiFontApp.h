// The creator of the F472 family's multi-font edition: "QV-F47II_MltFontB", "-U" and "-W" (whole
// names, letter case ignored) and any other name of the edition get the one control.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kF472MultiFontLeaves[1];
CPtrBaseCtl* MakeF472MultiFontCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                  const std::string& modelName, LONG otherModel);

struct CPtrF472MultiFontApp : FamilyApp<kF472MultiFontFamily> {};

}   // namespace posprinter2
