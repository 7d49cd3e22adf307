// The C25 family (QV-C25Base and QV-C25 in their single-byte, multilingual and 42-column
// variants): the compact control with the family's part classes. Its claim only reads the power-on
// notification and, when it is off, switches it on with the common setting write (the 80 mm
// record, the restart wait); it reads no paper width or type, leaves the registered download
// bitmaps as they are, and prints barcodes with the C49 family's builder choice. The multilingual
// leaves keep the common drawer-pulse rule.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "posprinter/models/compact/common/CompactMode42C.h"
#include "posprinter/models/shared/CompactMultilingual.h"

namespace posprinter {

// One part set per control class of the family.
namespace c25parts {
extern const CompactFamily kFamilyClasses;
extern const CompactPartClasses kFamily, kC25BaseAnk, kC25BaseMlt, kC25Mlt, kC25Mode42CMlt;
}   // namespace c25parts

class CPtrC25BaseCtl : public CPtrCompactCtl {
public:
    using CPtrCompactCtl::CPtrCompactCtl;
    ~CPtrC25BaseCtl() override;

    // The common setting write.
    LONG WriteMemorySwitch(LONG* ext) override;
    std::unique_ptr<CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex) override;

protected:
    const CompactFamily& Family() const override { return c25parts::kFamilyClasses; }
    const CompactPartClasses& PartClasses() const override { return c25parts::kFamily; }
};

class CPtrC25BaseAnkCtl : public CompactLeaf<CPtrC25BaseCtl, c25parts::kC25BaseAnk> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC25BaseMltCtl : public CompactLeaf<CompactMultilingual<CPtrC25BaseCtl, MultilingualPulse::Common>,
                                             c25parts::kC25BaseMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

// The QV-C25M models: their own builder (model byte 0x01).
class CPtrC25MltCtl : public CompactLeaf<CPtrC25BaseMltCtl, c25parts::kC25Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

// GS P 203 203 after each initialisation.
class CPtrC25Mode42CMltCtl : public CompactLeaf<CompactMode42C<CPtrC25MltCtl>, c25parts::kC25Mode42CMlt> {
public:
    using CompactLeaf::CompactLeaf;
    ~CPtrC25Mode42CMltCtl() override;
};

extern template class CompactMultilingual<CPtrC25BaseCtl, MultilingualPulse::Common>;

}   // namespace posprinter
