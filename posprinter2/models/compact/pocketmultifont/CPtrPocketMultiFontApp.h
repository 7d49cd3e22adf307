// The multi-font compact family's creator: the "QV-q64II_MltFont" names (with "U", "E" or "B")
// get the plain control, the "QV-q64III_MltFont" ones `CPtrq64IIICtl`, the "QV-q72_MltFont" and
// "QV-q72II_MltFont" ones `CPtrPocket2MultiFontCtl`, "JQ-q64" and "JQ-q64U" `CPtrJ64Ctl`, the
// "QV-q98_MltFont" ones `CPtrPocket98MultiFontCtl` (whole names, letter case ignored); any other
// name the four selection rows bring ("QV-q64III_MltFont" alone, "JQ-q64E") the plain control.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"

namespace posprinter2 {

extern const FamilyLeaf kPocketMultiFontLeaves[5];
CPtrBaseCtl* MakePocketMultiFontCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                    const std::string& modelName, LONG otherModel);

struct CPtrPocketMultiFontApp : FamilyApp<kPocketMultiFontFamily> {};

}   // namespace posprinter2
