#include "posprinter2/models/mobile/f172/CPtrF172InstanceFactory.h"

#include "posprinter2/models/mobile/f172/CPtrF172DevicePreparationParts.h"
#include "printerkit/parts/PartCreators.h"

namespace posprinter2 {

CPtrDevicePreparationParts* CPtrF172InstanceFactory::CreateDevicePreparationParts()
{
    return printerkit::MakePart<CPtrF172DevicePreparationParts>();
}

void CPtrF172InstanceFactory::ReleaseDevicePreparationParts(CPtrDevicePreparationParts* p) { delete p; }

CPtrDevicePreparationParts* CPtrF172MltInstanceFactory::CreateDevicePreparationParts()
{
    return printerkit::MakePart<CPtrF172MltDevicePreparationParts>();
}

}   // namespace posprinter2
