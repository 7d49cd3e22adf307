// The in-process server PrinterServiceB.so: one apartment class factory for the service object and
// the four module entries.
#include "posprinter2/CReDovCtl.h"
#include "posprinter2/ServiceIdentity.h"
#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(posprinter2::CReDovCtl, "CReDovCtl", posprinter2::kReDovClassId,
                         posprinter2::kReDovProgId, posprinter2::kDescriptionResource)
