// The C466 standard family's part factories: the plain control's and the single-byte and
// multilingual leaves'. The family makes its store, builder, port part and preparation (the port
// part only with a process-id manager); the leaves their stores and, the multilingual one, its
// preparation. Options, text, rotation and page mode are the common classes.
#pragma once

#include "posprinter2/models/shared/FamilyInstanceFactory.h"
#include "posprinter2/models/standard/common/CPtrStandardProperty.h"
#include "posprinter2/models/standard/c466/CPtrC466IO.h"
#include "posprinter2/models/standard/c466/CPtrC466PreparationParts.h"
#include "posprinter2/models/standard/c466/CPtrC466Rcmd.h"
#include "posprinter2/models/standard/c466/CPtrC466Property.h"

namespace posprinter2 {

struct C466Parts : FamilyParts {
    using Property = CPtrC466Property;
    using Rcmd = CPtrC466Rcmd;
    using IO = CPtrC466IO;
    using Preparation = CPtrC466DevicePreparationParts;
    static constexpr ProcessIdManager kProcessIdManager = ProcessIdManager::Needed;
};
class CPtrC466InstanceFactory : public FamilyInstanceFactory<C466Parts> {};

class CPtrC466AnkInstanceFactory
    : public LeafInstanceFactory<CPtrC466InstanceFactory, CPtrC466AnkProperty> {};

class CPtrC466MltInstanceFactory
    : public LeafInstanceFactory<CPtrC466InstanceFactory, CPtrC466MltProperty,
                                 CPtrC466MltDevicePreparationParts> {};

}   // namespace posprinter2
