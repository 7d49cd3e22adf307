// The device core's preparation object of the multifunction slip printers (QV-Y8111V, QV-Y8111IV
// and QV-Y3111; CDevicePreparationY8k4 and CDevicePreparationY3k are the same class): the status
// block GS ( B "a1,3-F7", the twelve preparation flags, and before the core's initialisation the
// printer's customize value 12 (offline execution), kept as "QV.CustomValue.12" in the printer's
// value store. The families' other shared preparation steps are SlipPreparation.h's.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/FamilyPreparation.h"

#include <string>

namespace posprinter {

class CDevicePreparationY8k5 : public printerkit::CPtrFamilyPreparation {
public:
    static constexpr char16_t kCustomValue12Name[] = u"QV.CustomValue.12";

    explicit CDevicePreparationY8k5(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationY8k5() override;

    // The base's strings with the automatic status block GS ( B 7 0 "a1,3-F7" (slip reports on).
    void SetupRcmdCommand() override;
    // InitializePreparationFlags.
    LONG SetupDeviceFeatureFlags() override;
    // The flags 1 1 0 1 1 1 1 1 1 1 0 1 in the core's places (GS ( B sent, the status awaited, the
    // power-on notice); 1.
    LONG InitializePreparationFlags() override;
    // The core's bytes for the record.
    CoreBytes CreateASBDataFromRealTimeStatus(const printerkit::RealTimeStatus& status) override;
    // ReadCustomValue12, then the core's initialisation; 0 at once when the read failed.
    LONG InitializeForCoreDevice() override;
    // Clears the offline-execution flag and asks customize value 12. 1 when a reply of six bytes
    // or more came: its sixth byte '0' leaves the flag clear, any other sets it and tells the
    // category's state; the byte is kept as "QV.CustomValue.12". 0 when the send failed, nothing
    // came or the reply is shorter (nothing kept).
    virtual LONG ReadCustomValue12();
};

// The QV-Y8111IV and QV-Y3111 printers are prepared exactly as the QV-Y8111V.
using CDevicePreparationY8k4 = CDevicePreparationY8k5;
using CDevicePreparationY3k = CDevicePreparationY8k5;

// The families' chooser (the module registers a creator over it with the device core's factory): a
// model name holding "QV-Y8111V", "QV-Y8111IV" or "QV-Y3111" (letter case counts) gives the class,
// any other none.
printerkit::FamilyPreparationFactory ChooseSlipDevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
