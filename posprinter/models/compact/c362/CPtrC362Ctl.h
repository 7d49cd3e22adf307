// The C362 family (QV-C362 and its interface and multi-byte variants): the compact control with the
// family's part classes. Its claim leaves the registered download bitmaps as they are, writes the
// power-on notification by the common setting write (the 80 mm record, no width asked first), and
// reports an unanswered paper-type read as 10003. No 42-column form.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "posprinter/models/shared/CompactMultilingual.h"

namespace posprinter {

// One part set per control class of the family.
namespace c362parts {
extern const CompactFamily kFamilyClasses;
extern const CompactPartClasses kFamily, kC362Ank, kC362Mlt;
}   // namespace c362parts

class CPtrC362Ctl : public CPtrCompactCtl {
public:
    using CPtrCompactCtl::CPtrCompactCtl;
    ~CPtrC362Ctl() override;

    // The common setting write: ESC = 1 and the 80 mm record, the restart wait.
    LONG WriteMemorySwitch(LONG* ext) override;

protected:
    const CompactFamily& Family() const override { return c362parts::kFamilyClasses; }
    const CompactPartClasses& PartClasses() const override { return c362parts::kFamily; }
};

class CPtrC362AnkCtl : public CompactLeaf<CPtrC362Ctl, c362parts::kC362Ank> {
public:
    using CompactLeaf::CompactLeaf;
};

// The multi-byte leaf: the compact multilingual operations with the common drawer-pulse rule.
class CPtrC362MltCtl
    : public CompactLeaf<CompactMultilingual<CPtrC362Ctl, MultilingualPulse::Common>, c362parts::kC362Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

extern template class CompactMultilingual<CPtrC362Ctl, MultilingualPulse::Common>;

}   // namespace posprinter
