/*
 * Makes the F47 preparation for names containing "QV-F47"; null means no match or no memory.
 */
#include "posprinter/devcore/preparation/CDevicePreparationF47.h"

#include <new>

namespace posprinter {

CDevicePreparationF47::~CDevicePreparationF47() = default;

::CDevicePreparation* CreateF47DevicePreparation(const std::u16string& deviceName)
{
    if (deviceName.find(u"QV-F47") == std::u16string::npos) return nullptr;
    return new (std::nothrow) CDevicePreparationF47(deviceName);
}

}   // namespace posprinter
