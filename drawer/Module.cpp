// The in-process server DrawerServiceB.so: one apartment class factory for the drawer service
// object and the four module entries.
#include "drawer/CSoDrawerCtl.h"
#include "drawer/ServiceIdentity.h"
#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(drawer::CSoDrawerCtl, "CSoDrawerCtl", drawer::kDrawerClassId, drawer::kDrawerProgId,
                         drawer::kDescriptionResource)
