// The F25II family's device preparation: the F17 preparation under the family's names (the same
// flags, command strings, offline-execution read and battery read); the label models' is the F17
// label one, which also reads the label status before it counts an error as cleared.
#pragma once

#include "posprinter/models/mobile/common/CDevicePreparationF17.h"

#include <string>

namespace posprinter {

class CDevicePreparationF25II : public CDevicePreparationF17 {
public:
    using CDevicePreparationF17::CDevicePreparationF17;
    ~CDevicePreparationF25II() override;
};

class CDevicePreparationF25IILabel : public CDevicePreparationF17Label {
public:
    using CDevicePreparationF17Label::CDevicePreparationF17Label;
    ~CDevicePreparationF25IILabel() override;
};

// The family's chooser: a "QV-F25IIPEELER" name gives the label class, another "QV-F25II" name the
// family class, anything else none. Letter case counts.
printerkit::FamilyPreparationFactory ChooseF25IIDevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
