#include "posprinter2/models/mobile/f172/CPtrF172InstanceFactory.h"

#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/mobile/common/CPtrMobileState.h"
#include "posprinter2/models/mobile/f172/CPtrF172DevicePreparationParts.h"
#include "printerkit/parts/PartCreators.h"

namespace posprinter2 {

using printerkit::MakePart;
using printerkit::PartArgumentsGiven;

printerkit::CPtrCommonRcmd* CPtrF172InstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    return MakePart<CPtrF172Rcmd>(property);
}

CPtrBaseState* CPtrF172InstanceFactory::CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                                                    CPtrStateOwner* control)
{
    return PartArgumentsGiven(property, events, control)
        ? devcore::MakeFamilyState<CPtrF172State>(property, events, control)
        : nullptr;
}

printerkit::CPtrIO* CPtrF172InstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                                      printerkit::CPtrCommonRcmd** rcmd,
                                                      printerkit::CPtrOptions* options, KitEvents* events,
                                                      KitStoreHolder** store, ::CDeviceProcessIDManager** manager)
{
    return MakePart<CPtrF172IO>(property, state, rcmd, options, events, store, manager);
}

CPtrDevicePreparationParts* CPtrF172InstanceFactory::CreateDevicePreparationParts()
{
    return MakePart<CPtrF172DevicePreparationParts>();
}

CPtrDevicePreparationParts* CPtrF172MltInstanceFactory::CreateDevicePreparationParts()
{
    return MakePart<CPtrF172MltDevicePreparationParts>();
}

}   // namespace posprinter2
