// The in-process server LineDisplayServiceL.so: one apartment class factory for the line display
// service object and the four module entries.
#include "linedisplay/CSoDispGCtl.h"
#include "linedisplay/ServiceIdentity.h"
#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(linedisplay::CSoDispGCtl, "CSoDispGCtl", linedisplay::kDisplayClassId,
                         linedisplay::kDisplayProgId, linedisplay::kDescriptionResource)
