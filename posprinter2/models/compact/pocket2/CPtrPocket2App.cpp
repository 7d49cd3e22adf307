#include "posprinter2/models/compact/pocket2/CPtrPocket2App.h"

#include "posprinter2/models/compact/pocket2/CPtrPocket2Ctl.h"

namespace posprinter2 {

const FamilyLeaf kPocket2Leaves[2] = {
    {{"QV-q72", "QV-q72U", "QV-q72P", "QV-q72B", "QV-q72E", "QV-q72II", "QV-q72IIU", "QV-q72IIP", "QV-q72IIB",
      "QV-q72IIE"},
     &MakeControl<CPtrPocket2AnkCtl>},
    {{"QV-q72M", "QV-q72MU", "QV-q72PM", "QV-q72MB", "QV-q72ME", "QV-q72IIM", "QV-q72IIMU", "QV-q72IIPM",
      "QV-q72IIMB", "QV-q72IIME"},
     &MakeControl<CPtrPocket2MltCtl>},
};

CPtrBaseCtl* MakePocket2Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                            const std::string& modelName, LONG otherModel)
{
    return MakeControl<CPtrPocket2Ctl>(owner, property, events, modelName, otherModel);
}

}   // namespace posprinter2
