// The multi-font compact family's part factories: the plain control's (also the QV-q64II
// multi-font models'), the QV-q64III, QV-q72, JQ-q64 and QV-q98 models' over it. The family makes
// its store, options, builder, text, port part, rotation, page mode and preparation; the four others
// their stores, Pocket2MultiFont its builder, Pocket98MultiFont its state and preparation.
#pragma once

#include "posprinter2/models/FamilyInstanceFactory.h"
#include "posprinter2/models/compact/CPtrPocketRcmd.h"

namespace posprinter2 {

struct PocketMultiFontParts : FamilyParts {
    using Rcmd = CPtrPocketMultiFontRcmd;
};
class CPtrPocketMultiFontInstanceFactory : public FamilyInstanceFactory<PocketMultiFontParts> {};

struct q64IIIParts : FamilyParts {};
class CPtrq64IIIInstanceFactory : public FamilyInstanceFactoryOver<CPtrPocketMultiFontInstanceFactory, q64IIIParts> {};

struct Pocket2MultiFontParts : FamilyParts {
    using Rcmd = CPtrPocket2MultiFontRcmd;
};
class CPtrPocket2MultiFontInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocketMultiFontInstanceFactory, Pocket2MultiFontParts> {};

struct J64Parts : FamilyParts {};
class CPtrJ64InstanceFactory : public FamilyInstanceFactoryOver<CPtrPocketMultiFontInstanceFactory, J64Parts> {};

struct Pocket98MultiFontParts : FamilyParts {};
class CPtrPocket98MultiFontInstanceFactory
    : public FamilyInstanceFactoryOver<CPtrPocketMultiFontInstanceFactory, Pocket98MultiFontParts> {};

}   // namespace posprinter2
