#include "posprinter2/models/mobile/f172/CPtrF172MultiFontApp.h"

#include "posprinter2/models/mobile/f172/CPtrF172MultiFontCtl.h"

namespace posprinter2 {

const FamilyLeaf kF172MultiFontLeaves[1] = {
    {{"QV-F17II_MltFontB", "QV-F17II_MltFontU", "QV-F17II_MltFontW"}, &MakeControl<CPtrF172MultiFontCtl>},
};

CPtrBaseCtl* MakeF172MultiFontCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                  const std::string& modelName, LONG otherModel)
{
    return MakeControl<CPtrF172MultiFontCtl>(owner, property, events, modelName, otherModel);
}

}   // namespace posprinter2
