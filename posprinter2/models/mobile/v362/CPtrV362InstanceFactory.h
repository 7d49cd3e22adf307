// The label family's part factory: its store, builder, state, port part and preparation, and the
// multi-font text, rotation and page-mode parts in the label family's form; the common options
// (and every other common part).
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"
#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/mobile/v362/CPtrV362DevicePreparationParts.h"
#include "posprinter2/models/mobile/v362/CPtrV362IO.h"
#include "posprinter2/models/mobile/v362/CPtrV362PageMode.h"
#include "posprinter2/models/mobile/v362/CPtrV362Property.h"
#include "posprinter2/models/mobile/v362/CPtrV362Rotate.h"
#include "posprinter2/models/mobile/v362/CPtrV362State.h"
#include "posprinter2/models/mobile/v362/CPtrV362Text.h"
#include "posprinter2/models/shared/FamilyInstanceFactory.h"
#include "posprinter2/output/CPtrOptions.h"

namespace posprinter2 {

struct V362Parts : FamilyParts {
    using Property = CPtrV362Property;
    using Options = CPtrOptions;
    using Rcmd = CPtrV362Rcmd;
    static constexpr devcore::FamilyStateMaker kState = &devcore::MakeFamilyState<CPtrV362State>;
    using IO = CPtrV362IO;
    using Preparation = CPtrV362DevicePreparationParts;
    using Text = CPtrV362Text;
    using Rotate = CPtrV362Rotate;
    using PageMode = CPtrV362PageMode;
};

class CPtrV362InstanceFactory : public FamilyInstanceFactory<V362Parts> {};

}   // namespace posprinter2
