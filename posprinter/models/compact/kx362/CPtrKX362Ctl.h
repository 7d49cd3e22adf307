// The KX362 family (KX-362 and its 42-column form): the compact control with the family's part
// classes, run as the C47 family's: no download-bitmap resend at claim, 10003 for an unanswered
// paper-type read, the common drawer-pulse rule.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "posprinter/models/compact/common/CompactMode42C.h"

namespace posprinter {

// One part set per control class of the family.
namespace kx362parts {
extern const CompactFamily kFamilyClasses;
extern const CompactPartClasses kFamily, kKX362Ank, kMode42C, kKX362Mode42CAnk;
}   // namespace kx362parts

class CPtrKX362Ctl : public CPtrCompactCtl {
public:
    using CPtrCompactCtl::CPtrCompactCtl;
    ~CPtrKX362Ctl() override;

protected:
    const CompactFamily& Family() const override { return kx362parts::kFamilyClasses; }
    const CompactPartClasses& PartClasses() const override { return kx362parts::kFamily; }
};

class CPtrKX362AnkCtl : public CompactLeaf<CPtrKX362Ctl, kx362parts::kKX362Ank> {
public:
    using CompactLeaf::CompactLeaf;
};

// The 42-column base: GS P 203 203 after each initialisation.
class CPtrKX362Mode42CCtl : public CompactLeaf<CompactMode42C<CPtrKX362Ctl>, kx362parts::kMode42C> {
public:
    using CompactLeaf::CompactLeaf;
    ~CPtrKX362Mode42CCtl() override;
};

class CPtrKX362Mode42CAnkCtl : public CompactLeaf<CPtrKX362Mode42CCtl, kx362parts::kKX362Mode42CAnk> {
public:
    using CompactLeaf::CompactLeaf;
};

}   // namespace posprinter
