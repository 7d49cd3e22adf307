/*
 * Ties the family's model names to one creator that ignores the name and model number and returns
 * null when the control's memory cannot be allocated.
 */
#include "posprinter2/models/mobile/v362/CPtrV362App.h"

#include "posprinter2/models/mobile/v362/CPtrV362Ctl.h"

#include <new>

namespace posprinter2 {

CPtrBaseCtl* MakeV362Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events, const std::string&, LONG)
{
    return new (std::nothrow) CPtrV362Ctl(owner, property, events);
}

const FamilyLeaf kV362Leaves[1] = {
    {{"QV-V362", "QV-V362U", "QV-V362E", "QV-V362B"}, &MakeV362Ctl},
};

}   // namespace posprinter2
