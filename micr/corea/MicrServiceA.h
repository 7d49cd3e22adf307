// The MICR service object of MicrServiceA: the service-object template on device core A's CSoBase,
// with the base face (the same as the legacy base's: the core gives the same members) and the
// core's binding, as the A service.
#pragma once

#include "micr/corea/CoreABinding.h"
#include "micr/devcore/CoreA.h"
#include "micr/legacy/ServiceBaseL.h"
#include "micr/legacy/ServiceObject.h"

namespace micr::corea {

class CSoMICRCtlA : public legacy::ServiceObject<CSoBase, legacy::ServiceBaseFace, CoreABinding> {
public:
    CSoMICRCtlA() : ServiceObject(MicrVariant::ServiceA) {}
};

}   // namespace micr::corea
