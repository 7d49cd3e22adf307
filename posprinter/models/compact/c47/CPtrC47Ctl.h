// The C47 family (QV-C47, QV-C47X, QV-C47IIIL, QV-C53, QV-C53X, QV-C61III and their multilingual
// and 42-column variants): the compact control with the family's part classes. Unlike the C472
// family, its claim leaves the registered download bitmaps as they are, and a paper-type read
// that the printer does not answer gives 10003. No control of the family has its own drawer-pulse
// rule.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "posprinter/models/compact/common/CompactMode42C.h"
#include "posprinter/models/shared/CompactMultilingual.h"

namespace posprinter {

// One part set per control class of the family.
namespace c47parts {
extern const CompactFamily kFamilyClasses;
extern const CompactPartClasses kFamily, kC47Ank, kC47X_IIILAnk, kC53Mlt, kC53XMlt, kC61IIIMlt, kC47X_IIILMlt,
    kMode42C, kC47Mode42CAnk, kC53Mode42CMlt;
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

// The multilingual leaves (QV-C53M, QV-C53XM, QV-C61IIIM, QV-C47IIILM, QV-C53M-42C): the compact
// multilingual operations with the common drawer-pulse rule.
template <class Base> using C47Multilingual = CompactMultilingual<Base, MultilingualPulse::Common>;

class CPtrC53MltCtl : public CompactLeaf<C47Multilingual<CPtrC47Ctl>, c47parts::kC53Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC53XMltCtl : public CompactLeaf<CPtrC53MltCtl, c47parts::kC53XMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC61IIIMltCtl : public CompactLeaf<CPtrC53MltCtl, c47parts::kC61IIIMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC47X_IIILMltCtl : public CompactLeaf<CPtrC53MltCtl, c47parts::kC47X_IIILMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC53Mode42CMltCtl
    : public CompactLeaf<C47Multilingual<CPtrC47Mode42CCtl>, c47parts::kC53Mode42CMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

extern template class CompactMultilingual<CPtrC47Ctl, MultilingualPulse::Common>;
extern template class CompactMultilingual<CPtrC47Mode42CCtl, MultilingualPulse::Common>;

}   // namespace posprinter
