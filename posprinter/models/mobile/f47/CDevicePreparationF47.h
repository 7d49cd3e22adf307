// The F47 family's device preparation: the F17 preparation under the family's name (the same
// flags, command strings, offline-execution read and battery read).
#pragma once

#include "posprinter/models/mobile/common/CDevicePreparationF17.h"

#include <string>

namespace posprinter {

class CDevicePreparationF47 : public CDevicePreparationF17 {
public:
    using CDevicePreparationF17::CDevicePreparationF17;
    ~CDevicePreparationF47() override;
};

// The family's chooser: a "QV-F47" name gives the family class, anything else none. Letter case
// counts.
printerkit::FamilyPreparationFactory ChooseF47DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
