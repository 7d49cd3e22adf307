// The part factory of the F472 family's multi-font edition: its own store, options, builder,
// state, port part and preparation, and the multi-font text, rotation and page-mode parts.
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"
#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/mobile/f472/CPtrF472DevicePreparationParts.h"
#include "posprinter2/models/mobile/f472/CPtrF472MultiFontPageMode.h"
#include "posprinter2/models/mobile/f472/CPtrF472MultiFontRotate.h"
#include "posprinter2/models/mobile/f472/CPtrF472MultiFontText.h"
#include "posprinter2/models/mobile/f472/CPtrF472State.h"
#include "posprinter2/models/shared/FamilyInstanceFactory.h"

namespace posprinter2 {

// The F472 preparation under the edition's name.
class CPtrF472MultiFontDevicePreparationParts : public CPtrMobilePreparationParts {
public:
    CPtrF472MultiFontDevicePreparationParts() : CPtrMobilePreparationParts(CPtrF472DevicePreparationParts::kForm) {}
};

struct F472MultiFontParts : FamilyParts {
    using Property = CPtrF472MultiFontProperty;
    using Options = CPtrF472MultiFontOptions;
    using Rcmd = CPtrF472MultiFontRcmd;
    static constexpr devcore::FamilyStateMaker kState = &devcore::MakeFamilyState<CPtrF472MultiFontState>;
    using IO = CPtrF472MultiFontIO;
    using Preparation = CPtrF472MultiFontDevicePreparationParts;
    using Text = CPtrF472MultiFontText;
    using Rotate = CPtrF472MultiFontRotate;
    using PageMode = CPtrF472MultiFontPageMode;
};

class CPtrF472MultiFontInstanceFactory : public FamilyInstanceFactory<F472MultiFontParts> {};

}   // namespace posprinter2
