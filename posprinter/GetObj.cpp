#include "posprinter/GetObj.h"

#include "posprinter/control/CPtrCommonCtl.h"

#include <new>

namespace posprinter {

CPtrBaseCtl* CreateGenericControl(CSoBase* service, ::CSoProperty* property, ::COposEvent* events)
{
    return new (std::nothrow) CPtrCommonCtl(service, property, events);
}

}   // namespace posprinter
