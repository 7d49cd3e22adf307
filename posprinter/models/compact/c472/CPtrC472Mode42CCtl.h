// The 42-column controls of the C472 family: the 42-column part classes, and the printer's motion
// units set after the family's claim-time initialisation.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/compact/c472/CPtrC472Ctl.h"
#include "posprinter/models/compact/common/CompactMode42C.h"

namespace posprinter {

class CPtrC472Mode42CCtl : public CompactLeaf<CompactMode42C<CPtrC472Ctl>, c472parts::kMode42C> {
public:
    using CompactLeaf::CompactLeaf;
    ~CPtrC472Mode42CCtl() override;
};

class CPtrC472Mode42CAnkCtl : public CompactLeaf<CPtrC472Mode42CCtl, c472parts::kC472Mode42CAnk> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC473Mode42CAnkCtl : public CompactLeaf<CPtrC472Mode42CAnkCtl, c472parts::kC473Mode42CAnk> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC532Mode42CAnkCtl : public CompactLeaf<CPtrC472Mode42CCtl, c472parts::kC532Mode42CAnk> {
public:
    using CompactLeaf::CompactLeaf;
    LONG IsAutoPowerPort() override;
};

class CPtrC533Mode42CAnkCtl : public CompactLeaf<CPtrC532Mode42CAnkCtl, c472parts::kC533Mode42CAnk> {
public:
    using CompactLeaf::CompactLeaf;
};

}   // namespace posprinter
