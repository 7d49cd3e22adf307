// The driver behind device interface paths ("\\?\..."): CreateFileW hands it the paths that no
// ScopedDevice serves. platform/devices installs the one of its simulated devices when it is
// linked. Null: none (such paths are not found).
#pragma once

#include "platform/base/File.h"

namespace plat::dev {

void setInterfaceDriver(Driver* driver);

}   // namespace plat::dev
