// The in-process server PrinterServiceL.so: one apartment class factory for the legacy service
// object and the four module entries.
#include "posprinterlegacy/ServiceIdentity.h"
#include "posprinterlegacy/service/CReDovCtl.h"
#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(posprinterlegacy::CReDovCtl, "CReDovCtl", posprinterlegacy::kReDovClassId,
                         posprinterlegacy::kReDovProgId, posprinterlegacy::kDescriptionResource)
