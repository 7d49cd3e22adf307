#include "posprinter2/models/mobile/f472/CPtrF472MultiFontApp.h"

#include "posprinter2/models/mobile/f472/CPtrF472MultiFontCtl.h"

namespace posprinter2 {

const FamilyLeaf kF472MultiFontLeaves[1] = {
    {{"QV-F47II_MltFontB", "QV-F47II_MltFontU", "QV-F47II_MltFontW"}, &MakeControl<CPtrF472MultiFontCtl>},
};

CPtrBaseCtl* MakeF472MultiFontCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                  const std::string& modelName, LONG otherModel)
{
    return MakeControl<CPtrF472MultiFontCtl>(owner, property, events, modelName, otherModel);
}

}   // namespace posprinter2
