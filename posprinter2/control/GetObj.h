// What the exported function GetObj makes: the common printer control for a service object, not
// yet initialised (its InitClass builds the parts). No module of the suite calls it.
#pragma once

#include "posprinter2/ControlFace.h"
#include "posprinter2/devcore/CoreB.h"

namespace posprinter2 {

CPtrBaseCtl* CreateGenericControl(CSoBase* owner, CCommonProperty* property, COposEvent* events);

}   // namespace posprinter2
