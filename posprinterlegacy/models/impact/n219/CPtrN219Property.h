// The property stores of the QV-N219 impact printer (receipt and slip at 80 x 72 dpi, the slip
// also taking full-size forms): CPtrN219Property and CPtrN219MltProperty (the M names: code page
// 932 and the multilingual fonts), on the models' store, with the family's receipt and slip. Each
// station has two paper records (written by 0x40004) and two page areas (by 0x8000E); turning the
// slip's full-slip capability changes its page length (PageMax with it, else 0x4002B).
#pragma once

#include "posprinterlegacy/models/impact/common/CPtrImpactStation.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class CPtrN219Station : public CPtrImpactStation {
public:
    using CPtrImpactStation::CPtrImpactStation;
    // Index 0 or 1 where 0x40030 allows it: the page area's values, 0x8000E the index, the page
    // positions 0, the direction 1, the print area cleared. The current index: 0 and nothing else.
    // Any other, or without page areas: 106.
    LONG SelectPageArea(LONG index) override;

protected:
    virtual void TakePageArea(LONG width, LONG length) = 0;
};

class CPtrN219StReceiptProperty : public CPtrN219Station {
public:
    explicit CPtrN219StReceiptProperty(LONG station = 0);

protected:
    void TakePageArea(LONG width, LONG length) override;
};

class CPtrN219StSlipProperty : public CPtrN219Station {
public:
    explicit CPtrN219StSlipProperty(LONG station = 1);
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;

protected:
    void TakePageArea(LONG width, LONG length) override;
};

// The journal is a common station.
class CPtrN219Property : public CPtrTableModelProperty {
public:
    using CPtrTableModelProperty::CPtrTableModelProperty;

protected:
    std::unique_ptr<CPtrTableStation> MakeModelStation(LONG index) override;
    void SetModelValues() override;
};

class CPtrN219MltProperty : public CPtrN219Property {
public:
    using CPtrN219Property::CPtrN219Property;

protected:
    void SetModelValues() override;
};

}   // namespace posprinterlegacy
