// The ZJ-N859's parts of the shared-device preparation: the impact parts whose Initialize runs the
// common steps without waiting for a first status (the ZJ-N859 sends none) and without clearing the
// slip's side mark, then sets the power condition 0.
#pragma once

#include "posprinterlegacy/models/impact/common/CPtrImpactDevicePreparationParts.h"

namespace posprinterlegacy {

class CPtrN859DevicePreparationParts : public CPtrImpactDevicePreparationParts {
public:
    using CPtrImpactDevicePreparationParts::CPtrImpactDevicePreparationParts;
    LONG Initialize(LONG* ext) override;
};

// With the family's cutter values (kept by reference: the family's own constants).
CPtrDevicePreparationParts* MakeN859PreparationParts(const CutterValues& cutter);

}   // namespace posprinterlegacy
