// The Pocket1 family's part factories: the plain control's, the single-byte and multilingual
// leaves', and the 42-column mode's three. The family makes its own store, builder, options, port
// part and preparation; the 42-column mode its own rotation; the leaves their stores and, the
// multilingual ones, their preparation. Everything else is the common classes.
#pragma once

#include "posprinter2/models/shared/FamilyInstanceFactory.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1IO.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Options.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1PreparationParts.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Rcmd.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Rotate.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Property.h"

namespace posprinter2 {

struct Pocket1Parts : FamilyParts {
    using Property = CPtrPocket1Property;
    using Options = CPtrPocket1Options;
    using Rcmd = CPtrPocket1Rcmd;
    using IO = CPtrPocket1IO;
    using Preparation = CPtrPocket1DevicePreparationParts;
};

class CPtrPocket1InstanceFactory : public FamilyInstanceFactory<Pocket1Parts> {};

class CPtrPocket1AnkInstanceFactory
    : public LeafInstanceFactory<CPtrPocket1InstanceFactory, CPtrPocket1AnkProperty> {};

class CPtrPocket1MltInstanceFactory
    : public LeafInstanceFactory<CPtrPocket1InstanceFactory, CPtrPocket1MltProperty,
                                 CPtrPocket1MltDevicePreparationParts> {};

struct Pocket1Mode42CParts : FamilyParts {
    using Property = CPtrPocket1Mode42CProperty;
    using Rotate = CPtrPocket1Mode42CRotate;
};
class CPtrPocket1Mode42CInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocket1InstanceFactory, Pocket1Mode42CParts> {};

class CPtrPocket1Mode42CAnkInstanceFactory
    : public LeafInstanceFactory<CPtrPocket1Mode42CInstanceFactory, CPtrPocket1Mode42CAnkProperty> {};

class CPtrPocket1Mode42CMltInstanceFactory
    : public LeafInstanceFactory<CPtrPocket1Mode42CInstanceFactory, CPtrPocket1Mode42CMltProperty,
                                 CPtrPocket1MltDevicePreparationParts> {};

}   // namespace posprinter2
