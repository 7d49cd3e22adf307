// What the exported function GetObj makes: a generic printer control for a service object, not yet
// initialised (its InitClass builds the parts). No module of the system calls it.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/devcore/CoreA.h"
#include "printerkit/parts/PtrBaseInterfaces.h"

namespace posprinter {

CPtrBaseCtl* CreateGenericControl(CSoBase* service, ::CSoProperty* property, ::COposEvent* events);

}   // namespace posprinter
