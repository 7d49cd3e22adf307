// The C49 family (QV-C49, QV-C49II, QV-C49III in their single-byte, multilingual and 42-column
// variants): the compact control with the family's part classes. Its claim only reads the power-on
// notification and, when it is off, writes the setting record (the paper width asked only where a
// station reads it); it reads no paper width or type, leaves the registered download bitmaps as
// they are, and prints barcodes with the builders of its own barcode command. The multilingual
// leaves keep the common drawer-pulse rule.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "posprinter/models/compact/common/CompactMode42C.h"
#include "posprinter/models/shared/CompactMultilingual.h"

namespace posprinter {

// One part set per control class of the family.
namespace c49parts {
extern const CompactFamily kFamilyClasses;
extern const CompactPartClasses kFamily, kC49Ank, kC49Mlt, kC49IIMlt, kC49IIIMlt, kC49IIMode42CMlt;
}   // namespace c49parts

class CPtrC49Ctl : public CPtrCompactCtl {
public:
    using CPtrCompactCtl::CPtrCompactCtl;
    ~CPtrC49Ctl() override;

    std::unique_ptr<CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex) override;

protected:
    const CompactFamily& Family() const override { return c49parts::kFamilyClasses; }
    const CompactPartClasses& PartClasses() const override { return c49parts::kFamily; }
};

class CPtrC49AnkCtl : public CompactLeaf<CPtrC49Ctl, c49parts::kC49Ank> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC49MltCtl
    : public CompactLeaf<CompactMultilingual<CPtrC49Ctl, MultilingualPulse::Common>, c49parts::kC49Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC49IIMltCtl : public CompactLeaf<CPtrC49MltCtl, c49parts::kC49IIMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC49IIIMltCtl : public CompactLeaf<CPtrC49IIMltCtl, c49parts::kC49IIIMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

// GS P 203 203 after each initialisation.
class CPtrC49IIMode42CMltCtl
    : public CompactLeaf<CompactMode42C<CPtrC49IIMltCtl>, c49parts::kC49IIMode42CMlt> {
public:
    using CompactLeaf::CompactLeaf;
    ~CPtrC49IIMode42CMltCtl() override;
};

extern template class CompactMultilingual<CPtrC49Ctl, MultilingualPulse::Common>;

}   // namespace posprinter
