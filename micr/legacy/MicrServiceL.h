// The MICR service object of MicrServiceL: the service-object template on the legacy base's CSoBase,
// with the legacy base's face and binding.
#pragma once

#include "micr/devcore/CoreL.h"
#include "micr/legacy/LegacyBinding.h"
#include "micr/legacy/ServiceBaseL.h"
#include "micr/legacy/ServiceObject.h"

namespace micr::legacy {

using CSoMICRCtlL = ServiceObject<CSoBase, ServiceBaseFace, LegacyBinding>;

}   // namespace micr::legacy
