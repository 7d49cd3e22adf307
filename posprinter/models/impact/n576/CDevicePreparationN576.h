// The N576 family's device preparation: the N613 one (../n613/CDevicePreparationN613.h) with the
// family's thirteen preparation parameters, and the setting-mode codes written with the model id
// the printer answers to GS I 1 instead of a fixed one.
#pragma once

#include "posprinter/models/impact/common/CDevicePreparationN613.h"

#include <string>

namespace posprinter {

class CDevicePreparationN576 : public CDevicePreparationN613 {
public:
    explicit CDevicePreparationN576(printerkit::FamilyPreparationCore& core) : CDevicePreparationN613(core) {}
    ~CDevicePreparationN576() override;

    // 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0; 0.
    LONG SetupDeviceFeatureFlags() override;
    // GS I 1, then the user-memory record read and stored inside the setting mode of that model id,
    // the pause and the restart wait.
    LONG EnablePowerNotifySetting() override;
    // GS I 1 (with the prefix): byte 0 of the one-byte reply. 1 when read, 0 when the send failed
    // or the reply was empty, else the wait's result.
    LONG ReadModelId(BYTE* model);
};

// The family's chooser: a model name holding "QV-N576" (letter case counts) gives the class,
// anything else none.
printerkit::FamilyPreparationFactory ChooseN576DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
