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

struct Pocket1AnkParts : FamilyParts {
    using Property = CPtrPocket1AnkProperty;
};
class CPtrPocket1AnkInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocket1InstanceFactory, Pocket1AnkParts> {};

struct Pocket1MltParts : FamilyParts {
    using Property = CPtrPocket1MltProperty;
    using Preparation = CPtrPocket1MltDevicePreparationParts;
};
class CPtrPocket1MltInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocket1InstanceFactory, Pocket1MltParts> {};

struct Pocket1Mode42CParts : FamilyParts {
    using Property = CPtrPocket1Mode42CProperty;
    using Rotate = CPtrPocket1Mode42CRotate;
};
class CPtrPocket1Mode42CInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocket1InstanceFactory, Pocket1Mode42CParts> {};

struct Pocket1Mode42CAnkParts : FamilyParts {
    using Property = CPtrPocket1Mode42CAnkProperty;
};
class CPtrPocket1Mode42CAnkInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocket1Mode42CInstanceFactory, Pocket1Mode42CAnkParts> {};

struct Pocket1Mode42CMltParts : FamilyParts {
    using Property = CPtrPocket1Mode42CMltProperty;
    using Preparation = CPtrPocket1MltDevicePreparationParts;
};
class CPtrPocket1Mode42CMltInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocket1Mode42CInstanceFactory, Pocket1Mode42CMltParts> {};

}   // namespace posprinter2
