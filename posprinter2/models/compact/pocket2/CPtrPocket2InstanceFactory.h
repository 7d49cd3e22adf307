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

class CPtrPocket2AnkInstanceFactory
    : public LeafInstanceFactory<CPtrPocket2InstanceFactory, CPtrPocket2AnkProperty> {};

class CPtrPocket2MltInstanceFactory
    : public LeafInstanceFactory<CPtrPocket2InstanceFactory, CPtrPocket2MltProperty,
                                 CPtrPocket2MltDevicePreparationParts> {};

}   // namespace posprinter2
