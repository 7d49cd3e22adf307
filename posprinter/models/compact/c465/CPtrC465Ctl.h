// The C465 family (QV-C46V and its interface and multilingual variants): the compact control with
// the family's part classes. Its claim adjusts the settings as the pattern does and then reads
// and applies the Thai pass mode; it leaves the registered download bitmaps as they are, reports
// an unanswered paper-type read as 10003 and pulses the drawer on any configured port but a
// "QVPORT" one without its PhysicalPort. The receipt's rotation part is the common one. No
// 42-column form.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "posprinter/models/shared/CompactMultilingual.h"

namespace posprinter {

// One part set per control class of the family.
namespace c465parts {
extern const CompactFamily kFamilyClasses;
extern const CompactPartClasses kFamily, kC465Ank, kC465Mlt;
}   // namespace c465parts

class CPtrC465Ctl : public CPtrCompactCtl {
public:
    using CPtrCompactCtl::CPtrCompactCtl;
    ~CPtrC465Ctl() override;

    // The pattern's steps, then the Thai pass mode read and applied; ext carries the changed flag.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG IsAutoPowerPort() override;

protected:
    const CompactFamily& Family() const override { return c465parts::kFamilyClasses; }
    const CompactPartClasses& PartClasses() const override { return c465parts::kFamily; }
};

class CPtrC465AnkCtl : public CompactLeaf<CPtrC465Ctl, c465parts::kC465Ank> {
public:
    using CompactLeaf::CompactLeaf;
};

// The multilingual font and identity steps over the family's claim (paper type included) and its
// drawer-pulse rule.
class CPtrC465MultilingualCtl : public CompactMultilingual<CPtrC465Ctl, MultilingualPulse::AnyPort> {
public:
    using CompactMultilingual::CompactMultilingual;
    LONG CheckDeviceSettings(LONG* ext) override { return CPtrC465Ctl::CheckDeviceSettings(ext); }
};

class CPtrC465MltCtl : public CompactLeaf<CPtrC465MultilingualCtl, c465parts::kC465Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

extern template class CompactMultilingual<CPtrC465Ctl, MultilingualPulse::AnyPort>;

}   // namespace posprinter
