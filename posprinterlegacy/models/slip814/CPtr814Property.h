// The property stores of the QV-814 slip printers: CPtr814Property (QV-814, QV-814P) and
// CPtr814SAProperty (QV-814M, QV-814PM: other character sets), over a receipt and journal of the
// common store and the family's slip (CPtr814StSlipProperty), on the models' store.
//
// The slip's page-mode positions are not kept: a negative one is refused (106 with 10005), any
// other is accepted and reads back 0, since the family's absolute position commands build nothing.
#pragma once

#include "posprinterlegacy/models/common/CPtrModelProperty.h"
#include "posprinterlegacy/output/CPtrStCommonProperty.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class CPtr814StSlipProperty : public CPtrStCommonProperty {
public:
    explicit CPtr814StSlipProperty(LONG station = 1) : CPtrStCommonProperty(station) {}

    LONG InitValues() override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
};

class CPtr814Property : public CPtrModelProperty {
public:
    using CPtrModelProperty::CPtrModelProperty;

    // The stations (receipt and journal common, the family's slip), their custom values, then the
    // model's values; 0 when a station object cannot be made.
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override;
    virtual void SetModelValues();
};

class CPtr814SAProperty : public CPtr814Property {
public:
    using CPtr814Property::CPtr814Property;

protected:
    void SetModelValues() override;
};

}   // namespace posprinterlegacy
