// The F47 family's device preparation: the F17 preparation under the family's name (the same
// flags, command strings, offline-execution read and battery read).
#pragma once

#include "posprinter/devcore/preparation/CDevicePreparationF17.h"

#include <string>

namespace posprinter {

class CDevicePreparationF47 : public CDevicePreparationF17 {
public:
    using CDevicePreparationF17::CDevicePreparationF17;
    ~CDevicePreparationF47() override;
};

// The family's creator: a "QV-F47" name gives the family class, anything else none. Letter case
// counts. The caller owns the object.
::CDevicePreparation* CreateF47DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
