// The C47 family (QV-C47, QV-C47X, QV-C47IIIL, QV-C53, QV-C53X, QV-C61III and their multilingual
// and 42-column variants): the compact control with the family's part classes. Unlike the C472
// family, its claim leaves the registered download bitmaps as they are, and a paper-type read
// that the printer does not answer gives 10003. No control of the family has its own drawer-pulse
// rule.
#pragma once

#include "posprinter/models/compact/CPtrCompactCtl.h"
#include "posprinter/models/compact/CompactMode42C.h"

namespace posprinter {

// One part set per control class of the family.
namespace c47parts {
extern const CompactFamily kFamilyClasses;
extern const CompactPartClasses kFamily, kC47Ank, kC47X_IIILAnk, kMode42C, kC47Mode42CAnk;
}   // namespace c47parts

class CPtrC47Ctl : public CPtrCompactCtl {
public:
    using CPtrCompactCtl::CPtrCompactCtl;
    ~CPtrC47Ctl() override;

protected:
    const CompactFamily& Family() const override { return c47parts::kFamilyClasses; }
    const CompactPartClasses& PartClasses() const override { return c47parts::kFamily; }
};

class CPtrC47AnkCtl : public CompactLeaf<CPtrC47Ctl, c47parts::kC47Ank> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC47X_IIILAnkCtl : public CompactLeaf<CPtrC47AnkCtl, c47parts::kC47X_IIILAnk> {
public:
    using CompactLeaf::CompactLeaf;
};

// The 42-column base: GS P 203 203 after each initialisation.
class CPtrC47Mode42CCtl : public CompactLeaf<CompactMode42C<CPtrC47Ctl>, c47parts::kMode42C> {
public:
    using CompactLeaf::CompactLeaf;
    ~CPtrC47Mode42CCtl() override;
};

class CPtrC47Mode42CAnkCtl : public CompactLeaf<CPtrC47Mode42CCtl, c47parts::kC47Mode42CAnk> {
public:
    using CompactLeaf::CompactLeaf;
};

}   // namespace posprinter
