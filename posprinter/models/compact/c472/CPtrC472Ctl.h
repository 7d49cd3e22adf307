// The C472 family control (QV-C47II, QV-C47III, QV-C53II, QV-C53III, QV-C53IIIL and their interface,
// multilingual and 42-column variants) and its single-byte leaves: the compact control with the
// family's part classes (C472PartMakers.h), which re-sends the registered download bitmaps at claim.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/compact/c472/C472PartMakers.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"

namespace posprinter {

class CPtrC472Ctl : public CPtrCompactCtl {
public:
    using CPtrCompactCtl::CPtrCompactCtl;
    ~CPtrC472Ctl() override;

protected:
    const CompactFamily& Family() const override { return c472parts::kFamilyClasses; }
    const CompactPartClasses& PartClasses() const override { return c472parts::kFamily; }
};

// The single-byte leaves.
class CPtrC472AnkCtl : public CompactLeaf<CPtrC472Ctl, c472parts::kC472Ank> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC473AnkCtl : public CompactLeaf<CPtrC472AnkCtl, c472parts::kC473Ank> {
public:
    using CompactLeaf::CompactLeaf;
};

// The QV-C53 single-byte models pulse the drawer on any configured port.
class CPtrC532AnkCtl : public CompactLeaf<CPtrC472Ctl, c472parts::kC532Ank> {
public:
    using CompactLeaf::CompactLeaf;
    LONG IsAutoPowerPort() override;
};

class CPtrC533AnkCtl : public CompactLeaf<CPtrC532AnkCtl, c472parts::kC533Ank> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC53IIILAnkCtl : public CompactLeaf<CPtrC532AnkCtl, c472parts::kC53IIILAnk> {
public:
    using CompactLeaf::CompactLeaf;
};

// The drawer-pulse rule of the QV-C53 models.
inline bool C472PulseAllowed(const std::u16string& deviceKey) { return CompactPulseAllowed(deviceKey); }

}   // namespace posprinter
