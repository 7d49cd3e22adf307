// The in-process server PrinterServiceB.so: one apartment class factory for the service object, the
// four module entries and GetObj.
#include "posprinter2/CReDovCtl.h"
#include "posprinter2/control/GetObj.h"
#include "posprinter2/ServiceIdentity.h"
#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(posprinter2::CReDovCtl, "CReDovCtl", posprinter2::kReDovClassId,
                         posprinter2::kReDovProgId, posprinter2::kDescriptionResource)

STDAPI_(posprinter2::CPtrBaseCtl*) GetObj(CSoBase* owner, CCommonProperty* property, COposEvent* events)
{
    return posprinter2::CreateGenericControl(owner, property, events);
}
