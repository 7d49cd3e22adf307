/*
 * Pairs the family's model names with the functions that build their leaf controls, and creates
 * the plain control separately.
 */
#include "posprinter2/models/standard/c466/CPtrC466App.h"

#include "posprinter2/models/standard/c466/CPtrC466Ctl.h"

namespace posprinter2 {

// The extern declaration in the included header gives this const array external linkage; without
// it the array would be local to this source file. The size must match there too.
const FamilyLeaf kC466Leaves[2] = {
    {{"QV-C46VI", "QV-C46VIP", "QV-C46VIU", "QV-C46VIB", "QV-C46VIE", "QV-C46VI_MltIF", "QV-C46VIU_MltIF",
      "QV-C46VIB_MltIF", "QV-C46VIE_MltIF", "QV-C46VII", "QV-C46VIIP", "QV-C46VIIU", "QV-C46VIIE", "QV-C46VII_MltIF",
      "QV-C46VIIU_MltIF", "QV-C46VIIE_MltIF"},
     &MakeControl<CPtrC466AnkCtl>},
    {{"QV-C46VIM", "QV-C46VIPM", "QV-C46VIMU", "QV-C46VIMB", "QV-C46VIME", "QV-C46VIM_MltIF", "QV-C46VIMU_MltIF",
      "QV-C46VIMB_MltIF", "QV-C46VIME_MltIF", "QV-C46VIIM", "QV-C46VIIPM", "QV-C46VIIMU", "QV-C46VIIME",
      "QV-C46VIIM_MltIF", "QV-C46VIIMU_MltIF", "QV-C46VIIME_MltIF"},
     &MakeControl<CPtrC466MltCtl>},
};

CPtrBaseCtl* MakeC466Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                         const std::string& modelName, LONG otherModel)
{
    return MakeControl<CPtrC466Ctl>(owner, property, events, modelName, otherModel);
}

}   // namespace posprinter2
