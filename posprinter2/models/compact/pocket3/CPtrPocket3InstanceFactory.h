// The Pocket3 family's part factories: the plain control's, the single-byte and multilingual
// leaves' and the Pocket98 multilingual control's. The family makes its own store, builder,
// options, text, port part, rotation, page mode and preparation; the leaves their stores and, the
// multilingual ones, their preparation; Pocket98 also its printer state. Everything else is the
// common classes.
#pragma once

#include "posprinter2/models/compact/pocket3/CPtrPocket3IO.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Options.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3PreparationParts.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Property.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Rcmd.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Rotate.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Text.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket98MltState.h"
#include "posprinter2/models/shared/FamilyInstanceFactory.h"

namespace posprinter2 {

struct Pocket3Parts : FamilyParts {
    using Property = CPtrPocket3Property;
    using Options = CPtrPocket3Options;
    using Rcmd = CPtrPocket3Rcmd;
    using Text = CPtrPocket3Text;
    using IO = CPtrPocket3IO;
    using Rotate = CPtrPocket3Rotate;
    using PageMode = CPtrPocket3PageMode;
    using Preparation = CPtrPocket3DevicePreparationParts;
};

class CPtrPocket3InstanceFactory : public FamilyInstanceFactory<Pocket3Parts> {};

class CPtrPocket3AnkInstanceFactory
    : public LeafInstanceFactory<CPtrPocket3InstanceFactory, CPtrPocket3AnkProperty> {};

class CPtrPocket3MltInstanceFactory
    : public LeafInstanceFactory<CPtrPocket3InstanceFactory, CPtrPocket3MltProperty,
                                 CPtrPocket3MltDevicePreparationParts> {};

struct Pocket98MltParts : FamilyParts {
    using Property = CPtrPocket98MltProperty;
    static constexpr devcore::FamilyStateMaker kState = &devcore::MakeFamilyState<CPtrPocket98MltState>;
    using Preparation = CPtrPocket98MltDevicePreparationParts;
};
class CPtrPocket98MltInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocket3InstanceFactory, Pocket98MltParts> {};

}   // namespace posprinter2
