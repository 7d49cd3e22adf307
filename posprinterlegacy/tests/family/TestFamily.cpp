// The test build's family: while the module is loaded, device names with "QV-C943" get the common
// printer control itself, so that an application opens and claims through the whole service.
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posprinterlegacy/service/CReDovCtl.h"

namespace {

posprinterlegacy::CPtrCommonCtl* makeTestControl(posprinterlegacy::CReDovCtl* service, CCommonProperty* property,
                                                 COposEvent* events, const std::string& deviceName, LONG model)
{
    return new posprinterlegacy::CPtrCommonCtl(service, property, events, deviceName, model);
}

const bool g_registered = posprinterlegacy::CReDovCtl::OverrideFamilyCreator("CreateC943Ctl", &makeTestControl);

}   // namespace
