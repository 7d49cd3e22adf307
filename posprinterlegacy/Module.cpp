// The in-process server PrinterServiceL.so: one apartment class factory for the legacy service
// object, the four module entries and GetObj.
#include "posprinterlegacy/ServiceIdentity.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posprinterlegacy/service/CReDovCtl.h"
#include "posshared/ServerModule.h"

#include <new>

POSSHARED_SERVICE_MODULE(posprinterlegacy::CReDovCtl, "CReDovCtl", posprinterlegacy::kReDovClassId,
                         posprinterlegacy::kReDovProgId, posprinterlegacy::kDescriptionResource)

// A common printer control for a service object, not yet initialised (its InitClass builds the
// parts); null when memory runs out. No module of the suite calls it.
STDAPI_(posprinterlegacy::CPtrCommonCtl*) GetObj(CSoBase* owner, CCommonProperty* property, COposEvent* events)
{
    return new (std::nothrow) posprinterlegacy::CPtrCommonCtl(owner, property, events, std::string(), -1);
}
