// The F472 family's part factories: the plain control's, the single-byte leaf's and the
// multilingual leaf's; the common classes for everything else.
#pragma once

#include "posprinter2/models/mobile/common/MobileInstanceFactory.h"
#include "posprinter2/models/mobile/f472/CPtrF472DevicePreparationParts.h"

namespace posprinter2 {

struct F472Parts {
    using Property = CPtrF472Property;
    using Options = CPtrF472Options;
    using Rcmd = CPtrF472Rcmd;
    using State = CPtrF472State;
    using IO = CPtrF472IO;
    using Preparation = CPtrF472DevicePreparationParts;
};

class CPtrF472InstanceFactory : public MobileInstanceFactory<F472Parts> {};

class CPtrF472AnkInstanceFactory : public MobileLeafInstanceFactory<CPtrF472InstanceFactory, CPtrF472AnkProperty> {};

class CPtrF472MltInstanceFactory
    : public MobileLeafInstanceFactory<CPtrF472InstanceFactory, CPtrF472MltProperty, CPtrF472MltDevicePreparationParts> {};

}   // namespace posprinter2
