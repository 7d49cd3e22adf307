// The Pocket2 family's part factories: the plain control's and the single-byte and multilingual
// leaves'. The family makes its own store, builder, options, port part, rotation and preparation;
// the leaves their stores and, the multilingual one, its preparation. Everything else is the
// common classes.
#pragma once

#include "posprinter2/models/shared/FamilyInstanceFactory.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2IO.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Options.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2PreparationParts.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Rcmd.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Rotate.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Property.h"

namespace posprinter2 {

struct Pocket2Parts : FamilyParts {
    using Property = CPtrPocket2Property;
    using Options = CPtrPocket2Options;
    using Rcmd = CPtrPocket2Rcmd;
    using IO = CPtrPocket2IO;
    using Rotate = CPtrPocket2Rotate;
    using Preparation = CPtrPocket2DevicePreparationParts;
};

class CPtrPocket2InstanceFactory : public FamilyInstanceFactory<Pocket2Parts> {};

struct Pocket2AnkParts : FamilyParts {
    using Property = CPtrPocket2AnkProperty;
};
class CPtrPocket2AnkInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocket2InstanceFactory, Pocket2AnkParts> {};

struct Pocket2MltParts : FamilyParts {
    using Property = CPtrPocket2MltProperty;
    using Preparation = CPtrPocket2MltDevicePreparationParts;
};
class CPtrPocket2MltInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocket2InstanceFactory, Pocket2MltParts> {};

}   // namespace posprinter2
