/*
 * Ties the F172 model names to the functions that build their controls: each table entry pairs
 * three names with one leaf maker, and a separate function builds the plain control.
 */
#include "posprinter2/models/mobile/f172/CPtrF172App.h"

#include "posprinter2/models/mobile/f172/CPtrF172Ctl.h"

namespace posprinter2 {

const FamilyLeaf kF172Leaves[2] = {
    {{"QV-F17IIB", "QV-F17IIU", "QV-F17IIW"}, &MakeControl<CPtrF172AnkCtl>},
    {{"QV-F17IIMB", "QV-F17IIMU", "QV-F17IIMW"}, &MakeControl<CPtrF172MltCtl>},
};

CPtrBaseCtl* MakeF172Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events, const std::string& modelName,
                         LONG otherModel)
{
    return MakeControl<CPtrF172Ctl>(owner, property, events, modelName, otherModel);
}

}   // namespace posprinter2
