// The in-process server PrinterServiceA.so: one apartment class factory for the service object, the
// four module entries and GetObj.
#include "posprinter/CReDovCtl.h"
#include "posprinter/GetObj.h"
#include "posprinter/ServiceIdentity.h"
#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(posprinter::CReDovCtl, "CReDovCtl", posprinter::kReDovClassId,
                         posprinter::kReDovProgId, posprinter::kDescriptionResource)

STDAPI_(posprinter::CPtrBaseCtl*) GetObj(CSoBase* service, CSoProperty* property, COposEvent* events)
{
    return posprinter::CreateGenericControl(service, property, events);
}
