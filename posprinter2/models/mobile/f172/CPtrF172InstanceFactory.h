// The F172 family's part factories: the plain control's, the single-byte leaf's and the
// multilingual leaf's. Each makes the family's parts where they differ from the common classes;
// the common releasers give every part back through its virtual destructor.
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"
#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/mobile/f172/CPtrF172DevicePreparationParts.h"
#include "posprinter2/models/mobile/f172/CPtrF172State.h"
#include "posprinter2/models/shared/FamilyInstanceFactory.h"

namespace posprinter2 {

struct F172Parts : FamilyParts {
    using Property = CPtrF172Property;
    using Options = CPtrF172Options;
    using Rcmd = CPtrF172Rcmd;
    static constexpr devcore::FamilyStateMaker kState = &devcore::MakeFamilyState<CPtrF172State>;
    using IO = CPtrF172IO;
    using Preparation = CPtrF172DevicePreparationParts;
};

class CPtrF172InstanceFactory : public FamilyInstanceFactory<F172Parts> {};

class CPtrF172AnkInstanceFactory
    : public LeafInstanceFactory<CPtrF172InstanceFactory, CPtrF172AnkProperty> {};

class CPtrF172MltInstanceFactory
    : public LeafInstanceFactory<CPtrF172InstanceFactory, CPtrF172MltProperty,
                                 CPtrF172MltDevicePreparationParts> {};

}   // namespace posprinter2
