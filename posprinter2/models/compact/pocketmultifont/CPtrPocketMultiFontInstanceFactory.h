// The multi-font compact family's part factories: the plain control's (also the QV-q64II
// multi-font models'), the QV-q64III, QV-q72, JQ-q64 and QV-q98 models' over it. The family makes
// its store, options, builder, text, port part, rotation, page mode and preparation; the four others
// their stores, Pocket2MultiFont its builder, Pocket98MultiFont its state and preparation.
#pragma once

#include "posprinter2/models/compact/pocketmultifont/CPtrPocket98MultiFontState.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontIO.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontOptions.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontPageMode.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontPreparationParts.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontProperty.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontRcmd.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontRotate.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontText.h"
#include "posprinter2/models/shared/FamilyInstanceFactory.h"

namespace posprinter2 {

struct PocketMultiFontParts : FamilyParts {
    using Property = CPtrPocketMultiFontProperty;
    using Options = CPtrPocketMultiFontOptions;
    using Rcmd = CPtrPocketMultiFontRcmd;
    using Text = CPtrPocketMultiFontText;
    using IO = CPtrPocketMultiFontIO;
    using Rotate = CPtrPocketMultiFontRotate;
    using PageMode = CPtrPocketMultiFontPageMode;
    using Preparation = CPtrPocketMultiFontDevicePreparationParts;
};
class CPtrPocketMultiFontInstanceFactory : public FamilyInstanceFactory<PocketMultiFontParts> {};

class CPtrq64IIIInstanceFactory
    : public LeafInstanceFactory<CPtrPocketMultiFontInstanceFactory, CPtrq64IIIProperty> {};

struct Pocket2MultiFontParts : FamilyParts {
    using Property = CPtrPocket2MultiFontProperty;
    using Rcmd = CPtrPocket2MultiFontRcmd;
};
class CPtrPocket2MultiFontInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocketMultiFontInstanceFactory, Pocket2MultiFontParts> {};

class CPtrJ64InstanceFactory
    : public LeafInstanceFactory<CPtrPocketMultiFontInstanceFactory, CPtrJ64Property> {};

struct Pocket98MultiFontParts : FamilyParts {
    using Property = CPtrPocket98MultiFontProperty;
    static constexpr devcore::FamilyStateMaker kState = &devcore::MakeFamilyState<CPtrPocket98MultiFontState>;
    using Preparation = CPtrPocket98MultiFontDevicePreparationParts;
};
class CPtrPocket98MultiFontInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocketMultiFontInstanceFactory, Pocket98MultiFontParts> {};

}   // namespace posprinter2
