#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontApp.h"

#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontCtl.h"

namespace posprinter2 {

CPtrBaseCtl* MakeC467MultiFontCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                  const std::string& modelName, LONG otherModel)
{
    return MakeControl<CPtrC467MultiFontCtl>(owner, property, events, modelName, otherModel);
}

const FamilyLeaf kC467MultiFontLeaves[1] = {
    {{"QV-C46VII_MltFont", "QV-C46VII_MltFontP", "QV-C46VII_MltFontU", "QV-C46VII_MltFontE"}, &MakeC467MultiFontCtl},
};

}   // namespace posprinter2
