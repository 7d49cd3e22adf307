// The typed managers for the engine manager: installed once at start-up, every engine type then
// hands out its face of the table (IDeviceInfoManager for type 1, ...).
#pragma once

#include "utility/enginemgr/HeldManager.h"

#include <memory>

// The typed manager of a type, null for a type without one.
std::unique_ptr<IHeldManager> makeTypedManager(int type);
// Makes makeTypedManager the factory of every engine manager created from now on.
void installTypedEngineManagers();
