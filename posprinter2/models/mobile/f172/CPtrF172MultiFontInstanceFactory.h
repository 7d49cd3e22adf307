// The part factory of the F172 family's multi-font edition: its own store, options, builder,
// state, port part and preparation, and the multi-font text, rotation and page-mode parts.
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"
#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/mobile/f172/CPtrF172DevicePreparationParts.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontPageMode.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontRotate.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontText.h"
#include "posprinter2/models/mobile/f172/CPtrF172State.h"
#include "posprinter2/models/shared/FamilyInstanceFactory.h"

namespace posprinter2 {

// The F172 preparation under the edition's name.
class CPtrF172MultiFontDevicePreparationParts : public CPtrMobilePreparationParts {
public:
    CPtrF172MultiFontDevicePreparationParts() : CPtrMobilePreparationParts(CPtrF172DevicePreparationParts::kForm) {}
};

struct F172MultiFontParts : FamilyParts {
    using Property = CPtrF172MultiFontProperty;
    using Options = CPtrF172MultiFontOptions;
    using Rcmd = CPtrF172MultiFontRcmd;
    static constexpr devcore::FamilyStateMaker kState = &devcore::MakeFamilyState<CPtrF172MultiFontState>;
    using IO = CPtrF172MultiFontIO;
    using Preparation = CPtrF172MultiFontDevicePreparationParts;
    using Text = CPtrF172MultiFontText;
    using Rotate = CPtrF172MultiFontRotate;
    using PageMode = CPtrF172MultiFontPageMode;
};

class CPtrF172MultiFontInstanceFactory : public FamilyInstanceFactory<F172MultiFontParts> {};

}   // namespace posprinter2
