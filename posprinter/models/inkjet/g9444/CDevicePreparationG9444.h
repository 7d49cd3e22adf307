// The inkjet family's device preparation: what the device core's preparation thread asks of a
// G9444 or G9555 printer before the parts initialise or recover it. Its automatic status block is
// the family's GS ( B (the bytes of the builder's command 4); its feature flags are all on but the
// tenth.
#pragma once

#include "printerkit/devcore/FamilyPreparation.h"

#include <string>

namespace posprinter {

class CDevicePreparationG9444 : public printerkit::CPtrFamilyPreparation {
public:
    explicit CDevicePreparationG9444(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationG9444() override;

    void SetupRcmdCommand() override;
    LONG SetupDeviceFeatureFlags() override;
    // The core's bytes for the record.
    printerkit::CoreBytes CreateASBDataFromRealTimeStatus(const printerkit::RealTimeStatus& status) override;
};

// The family's chooser: a model name holding "QV-G9444" or "QV-G9555" gives the class, anything
// else none.
printerkit::FamilyPreparationFactory ChooseG9444DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
