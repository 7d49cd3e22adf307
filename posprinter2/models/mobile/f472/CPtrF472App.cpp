#include "posprinter2/models/mobile/f472/CPtrF472App.h"

#include "posprinter2/models/mobile/f472/CPtrF472Ctl.h"

namespace posprinter2 {

const FamilyLeaf kF472Leaves[2] = {
    {{"QV-F47IIB", "QV-F47IIU", "QV-F47IIW"}, &MakeControl<CPtrF472AnkCtl>},
    {{"QV-F47IIMB", "QV-F47IIMU", "QV-F47IIMW"}, &MakeControl<CPtrF472MltCtl>},
};

CPtrBaseCtl* MakeF472Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events, const std::string& modelName,
                         LONG otherModel)
{
    return MakeControl<CPtrF472Ctl>(owner, property, events, modelName, otherModel);
}

}   // namespace posprinter2
