// The device preparation of the label family and its liner-free sister: what the device core's
// preparation thread asks of the printer. The printer's model id (GS I 1, a one-byte reply) tells
// the peeler model (77): it gets one more check before an error counts as recovered, its taken
// sensor (DLE EOT 8 3 bit 0x04: a label still waits to be taken). The two families behave alike.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/FamilyPreparation.h"

#include <string>

namespace posprinter {

class CDevicePreparationV13 : public printerkit::CPtrFamilyPreparation {
public:
    static constexpr LONG kPeelerModelId = 77;

    explicit CDevicePreparationV13(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationV13() override;

    LONG SetupDeviceFeatureFlags() override;
    // The model id read: 1 when read, 0 (or the wait's result) when not.
    LONG UpdateDeviceCapability() override;
    // 1 when printer, offline, error and paper status are free of their error bits and, on the
    // peeler model, no label waits; a status that cannot be read counts as an error.
    LONG CheckDeviceErrorRecovery() override;

    virtual LONG ReadModelId();
    // The taken-sensor status (DLE EOT 8 3): the core's real-time status read.
    virtual LONG GetTakenSensorStatus(LONG* status);

    bool PeelerStatusCheck() const { return m_peelerStatusCheck != 0; }

private:
    LONG m_peelerStatusCheck = 0;
};

class CDevicePreparationV13LinerFree : public CDevicePreparationV13 {
public:
    explicit CDevicePreparationV13LinerFree(printerkit::FamilyPreparationCore& core) : CDevicePreparationV13(core) {}
    ~CDevicePreparationV13LinerFree() override;
};

// The families' chooser: a name with "QV-V13LinerFree" gives the liner-free class, another with
// "QV-V13" the label class (letter case counts), anything else none.
printerkit::FamilyPreparationFactory ChooseV13DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
