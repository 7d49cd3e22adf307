// The in-process server MicrServiceL.so: one apartment class factory for the MICR service object
// and the four module entries.
#include "micr/ServiceIdentity.h"
#include "micr/legacy/MicrServiceL.h"
#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(micr::legacy::CSoMICRCtlL, "CSoMICRCtl", micr::kMicrClassId, micr::kMicrProgId,
                         micr::ServiceDescription(micr::MicrVariant::ServiceL))
