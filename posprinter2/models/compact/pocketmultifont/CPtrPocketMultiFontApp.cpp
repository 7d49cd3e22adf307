#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontApp.h"

#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontCtl.h"

namespace posprinter2 {

CPtrBaseCtl* MakePocketMultiFontCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                    const std::string& modelName, LONG otherModel)
{
    return MakeControl<CPtrPocketMultiFontCtl>(owner, property, events, modelName, otherModel);
}

const FamilyLeaf kPocketMultiFontLeaves[5] = {
    {{"QV-q64II_MltFontU", "QV-q64II_MltFontE", "QV-q64II_MltFontB"}, &MakePocketMultiFontCtl},
    {{"QV-q64III_MltFontU", "QV-q64III_MltFontE", "QV-q64III_MltFontB"}, &MakeControl<CPtrq64IIICtl>},
    {{"QV-q72_MltFont", "QV-q72_MltFontU", "QV-q72_MltFontE", "QV-q72_MltFontB", "QV-q72II_MltFont",
      "QV-q72II_MltFontU", "QV-q72II_MltFontE", "QV-q72II_MltFontB"},
     &MakeControl<CPtrPocket2MultiFontCtl>},
    {{"JQ-q64", "JQ-q64U"}, &MakeControl<CPtrJ64Ctl>},
    {{"QV-q98_MltFont", "QV-q98_MltFontU", "QV-q98_MltFontE", "QV-q98_MltFontB"},
     &MakeControl<CPtrPocket98MultiFontCtl>},
};

}   // namespace posprinter2
