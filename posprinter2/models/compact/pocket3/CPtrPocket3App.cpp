#include "posprinter2/models/compact/pocket3/CPtrPocket3App.h"

#include "posprinter2/models/compact/pocket3/CPtrPocket3Ctl.h"

namespace posprinter2 {

const FamilyLeaf kPocket3Leaves[3] = {
    {{"QV-q64III", "QV-q64IIIU", "QV-q64IIIP", "QV-q64IIIB", "QV-q64IIIE"}, &MakeControl<CPtrPocket3AnkCtl>},
    {{"QV-q64IIIM", "QV-q64IIIMU", "QV-q64IIIMP", "QV-q64IIIMB", "QV-q64IIIME"},
     &MakeControl<CPtrPocket3MltCtl>},
    {{"QV-q98M", "QV-q98MU", "QV-q98ME", "QV-q98MB"}, &MakeControl<CPtrPocket98MltCtl>},
};

CPtrBaseCtl* MakePocket3Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                            const std::string& modelName, LONG otherModel)
{
    return MakeControl<CPtrPocket3Ctl>(owner, property, events, modelName, otherModel);
}

}   // namespace posprinter2
