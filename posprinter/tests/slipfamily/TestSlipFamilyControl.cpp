// The one control of the slip test build of the module: the common control over the second Y8k
// generation's property store and command builder and the device core's Y8k state (its slip
// items). It serves the class the device name "QV-Y8111II" selects, so that the common slip methods
// run on the simulated slip printer in a test's machine root.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/slip/y8k/CPtrY8kProperty.h"
#include "posprinter/models/slip/y8k/CPtrY8kRcmd.h"
#include "posprinter/models/slip/y8k/CPtrY8kStSlipProperty.h"

#include <new>

namespace posprinter {

namespace {

class CPtrTestSlipFactory : public CPtrCommonInstanceFactory {
public:
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        return base ? new (std::nothrow) CPtrY8k2Property(base) : nullptr;
    }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        return property && *property ? new (std::nothrow) CPtrY8k2Rcmd(property) : nullptr;
    }
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control) override
    {
        if (!property || !*property || !events || !control) return nullptr;
        return devcore::MakeY8kState(property, events, control, 2);
    }
};

class CPtrTestSlipCtl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return new (std::nothrow) CPtrTestSlipFactory; }
};

CPtrBaseCtl* makeTestSlipControl(CSoBase* service, ::CSoProperty* property, ::COposEvent* events,
                                 const std::u16string&)
{
    return new (std::nothrow) CPtrTestSlipCtl(service, property, events);
}

[[maybe_unused]] const bool kRegistered = OverrideControlClass("CPtrY8k2Ctl", &makeTestSlipControl);

}   // namespace

}   // namespace posprinter
