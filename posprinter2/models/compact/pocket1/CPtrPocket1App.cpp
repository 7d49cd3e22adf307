/*
 * Ties the family's model names to the functions that build their controls. Each table row pairs a
 * list of names with one MakeControl instance, and MakePocket1Ctl builds the plain control for a
 * name outside the table.
 */
#include "posprinter2/models/compact/pocket1/CPtrPocket1App.h"

#include "posprinter2/models/compact/pocket1/CPtrPocket1Ctl.h"

namespace posprinter2 {

// A name must match whole, so every suffix form needs its own entry: "QV-q64IIM-42CU" is found in
// the fourth row, not through "QV-q64IIM" in the third. The size 4 is repeated in the header's
// declaration and must change with it.
const FamilyLeaf kPocket1Leaves[4] = {
    {{"QV-q64", "QV-q64U", "QV-q64P", "QV-q64B", "QV-q64E", "QV-q64_MltIF", "QV-q64U_MltIF", "QV-q64B_MltIF",
      "QV-q64E_MltIF", "QV-q64II", "QV-q64IIU", "QV-q64IIP", "QV-q64IIB", "QV-q64IIE", "QV-q64II_MltIF",
      "QV-q64IIU_MltIF", "QV-q64IIB_MltIF", "QV-q64IIE_MltIF"},
     &MakeControl<CPtrPocket1AnkCtl>},
    {{"QV-q64II-42CU", "QV-q64II-42CE", "QV-q64II-42CB"}, &MakeControl<CPtrPocket1Mode42CAnkCtl>},
    {{"QV-q64M", "QV-q64MU", "QV-q64MP", "QV-q64MB", "QV-q64ME", "QV-q64M_MltIF", "QV-q64MU_MltIF",
      "QV-q64MB_MltIF", "QV-q64ME_MltIF", "QV-q64IIM", "QV-q64IIMU", "QV-q64IIMP", "QV-q64IIMB", "QV-q64IIME",
      "QV-q64IIM_MltIF", "QV-q64IIMU_MltIF", "QV-q64IIMB_MltIF", "QV-q64IIME_MltIF"},
     &MakeControl<CPtrPocket1MltCtl>},
    {{"QV-q64IIM-42CU", "QV-q64IIM-42CE", "QV-q64IIM-42CB"}, &MakeControl<CPtrPocket1Mode42CMltCtl>},
};

// The model name selects nothing here; it is only handed on to the new control.
CPtrBaseCtl* MakePocket1Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                            const std::string& modelName, LONG otherModel)
{
    return MakeControl<CPtrPocket1Ctl>(owner, property, events, modelName, otherModel);
}

}   // namespace posprinter2
