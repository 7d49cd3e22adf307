#include "posprinter2/models/mobile/f172/CPtrF172InstanceFactory.h"

namespace posprinter2 {

using printerkit::MakePart;

CPtrBaseProperty* CPtrF172AnkInstanceFactory::CreateProperty(KitSoProperty* base)
{
    return MakePart<CPtrF172AnkProperty>(base);
}

CPtrBaseProperty* CPtrF172MltInstanceFactory::CreateProperty(KitSoProperty* base)
{
    return MakePart<CPtrF172MltProperty>(base);
}

CPtrDevicePreparationParts* CPtrF172MltInstanceFactory::CreateDevicePreparationParts()
{
    return MakePart<CPtrF172MltDevicePreparationParts>();
}

}   // namespace posprinter2
