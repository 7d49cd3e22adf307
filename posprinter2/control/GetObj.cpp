/*
 * Allocates the common printer control and returns it as its base type, or null without memory.
 */
#include "posprinter2/control/GetObj.h"

#include "posprinter2/control/CPtrCommonCtl.h"

#include <new>

namespace posprinter2 {

CPtrBaseCtl* CreateGenericControl(CSoBase* owner, CCommonProperty* property, COposEvent* events)
{
    return new (std::nothrow) CPtrCommonCtl(owner, property, events);
}

}   // namespace posprinter2
