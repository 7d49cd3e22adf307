/*
 * Matches a device name to a maker function for the family's preparation object; no object is
 * created at this point.
 */
#include "posprinter/models/mobile/f47/CDevicePreparationF47.h"


namespace posprinter {

CDevicePreparationF47::~CDevicePreparationF47() = default;

printerkit::FamilyPreparationFactory ChooseF47DevicePreparation(const std::u16string& deviceName)
{
    if (deviceName.find(u"QV-F47") == std::u16string::npos) return nullptr;
    return &printerkit::MakeFamilyPreparation<CDevicePreparationF47>;
}

}   // namespace posprinter
