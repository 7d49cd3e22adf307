// The property stores of the QV-814 slip printers: CPtr814Property (QV-814, QV-814P) and
// CPtr814SAProperty (QV-814M, QV-814PM: other character sets), over a receipt and journal of the
// common store and the family's slip (CPtr814StSlipProperty), on the models' store.
//
// The slip's page-mode positions are not kept: a negative one is refused (106 with 10005), any
// other is accepted and reads back 0, since the family's absolute position commands build nothing.
#pragma once

#include "posprinterlegacy/models/shared/CPtrTableStation.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class CPtr814StSlipProperty : public CPtrTableStation {
public:
    explicit CPtr814StSlipProperty(LONG station = 1) : CPtrTableStation(station) {}

    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;

protected:
    const Table& Values() const override;
};

// The receipt and journal are common stations, the slip the family's.
class CPtr814Property : public CPtrTableModelProperty {
public:
    using CPtrTableModelProperty::CPtrTableModelProperty;

protected:
    std::unique_ptr<CPtrTableStation> MakeModelStation(LONG index) override;
    void SetModelValues() override;
};

class CPtr814SAProperty : public CPtr814Property {
public:
    using CPtr814Property::CPtr814Property;

protected:
    void SetModelValues() override;
};

}   // namespace posprinterlegacy
