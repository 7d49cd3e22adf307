// The N613II family's device preparation: the N613's power-on notification steps, two more
// preparation parameters, and the printer's offline-execution mode. Before the core initialises the
// printer, an offline-execution device (the device key's "OfflineExecutionDevice" not 0, in a
// sharing group other than "Ptrs_B") is asked its custom value 12; a '1' there turns the flag on,
// so that the core's initialisation also switches the extended automatic status on, and tells the
// state object of the device; the value is kept as "QV.CustomValue.12" in the value store.
#pragma once

#include "posprinter/models/impact/common/CDevicePreparationN613.h"

#include <string>

namespace posprinter {

class CDevicePreparationN613II : public CDevicePreparationN613 {
public:
    explicit CDevicePreparationN613II(printerkit::FamilyPreparationCore& core) : CDevicePreparationN613(core) {}
    ~CDevicePreparationN613II() override;

    // The N613's parameters with the sixth and the twelfth 1.
    LONG SetupDeviceFeatureFlags() override;
    // ReadOfflineExecutionDevice (0 ends it), then the core's initialisation and, with the fifth
    // parameter, the power-on notification.
    LONG InitializeForCoreDevice() override;
    // Clears the flag and, for an offline-execution device, reads custom value 12: 1 when done (or
    // nothing to ask), 0 when the send failed or the reply is shorter than six bytes, else the
    // wait's result.
    virtual LONG ReadOfflineExecutionDevice();

    static constexpr char16_t kCustomValue12Key[] = u"QV.CustomValue.12";
    // The byte of the custom value reply that holds the value.
    static constexpr size_t kValueByte = 5;
};

// The family's chooser: a model name holding "QV-N613II" (letter case counts) gives the class,
// anything else none.
printerkit::FamilyPreparationFactory ChooseN613IIDevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
