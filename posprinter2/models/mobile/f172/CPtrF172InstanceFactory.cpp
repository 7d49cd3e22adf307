#include "posprinter2/models/mobile/f172/CPtrF172InstanceFactory.h"

#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"
#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/mobile/common/CPtrMobileState.h"
#include "posprinter2/models/mobile/f172/CPtrF172DevicePreparationParts.h"
#include "printerkit/parts/PartCreators.h"

namespace posprinter2 {

using printerkit::MakePart;
using printerkit::PartArgumentsGiven;

CPtrBaseProperty* CPtrF172InstanceFactory::CreateProperty(KitSoProperty* base)
{
    return MakePart<CPtrF172Property>(base);
}

CPtrBaseProperty* CPtrF172AnkInstanceFactory::CreateProperty(KitSoProperty* base)
{
    return MakePart<CPtrF172AnkProperty>(base);
}

CPtrBaseProperty* CPtrF172MltInstanceFactory::CreateProperty(KitSoProperty* base)
{
    return MakePart<CPtrF172MltProperty>(base);
}

printerkit::CPtrOptions* CPtrF172InstanceFactory::CreateOptions(const std::u16string& deviceKey,
                                                                CPtrBaseProperty** property)
{
    return MakePart<CPtrF172Options>(deviceKey, property);
}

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
