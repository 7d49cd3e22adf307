// The in-process server MicrServiceA.so: one apartment class factory for the MICR service object on
// device core A and the four module entries.
#include "micr/ServiceIdentity.h"
#include "micr/corea/MicrServiceA.h"
#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(micr::corea::CSoMICRCtlA, "CSoMICRCtl", micr::kMicrClassIdA, micr::kMicrProgIdA,
                         micr::ServiceDescription(micr::MicrVariant::ServiceA))
