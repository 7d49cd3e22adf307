// The F472 family's part factories: the plain control's, the single-byte leaf's and the
// multilingual leaf's; the common classes for everything else.
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"
#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/mobile/f472/CPtrF472DevicePreparationParts.h"
#include "posprinter2/models/mobile/f472/CPtrF472State.h"
#include "posprinter2/models/shared/FamilyInstanceFactory.h"

namespace posprinter2 {

struct F472Parts : FamilyParts {
    using Property = CPtrF472Property;
    using Options = CPtrF472Options;
    using Rcmd = CPtrF472Rcmd;
    static constexpr devcore::FamilyStateMaker kState = &devcore::MakeFamilyState<CPtrF472State>;
    using IO = CPtrF472IO;
    using Preparation = CPtrF472DevicePreparationParts;
};

class CPtrF472InstanceFactory : public FamilyInstanceFactory<F472Parts> {};

class CPtrF472AnkInstanceFactory
    : public LeafInstanceFactory<CPtrF472InstanceFactory, CPtrF472AnkProperty> {};

class CPtrF472MltInstanceFactory
    : public LeafInstanceFactory<CPtrF472InstanceFactory, CPtrF472MltProperty,
                                 CPtrF472MltDevicePreparationParts> {};

}   // namespace posprinter2
