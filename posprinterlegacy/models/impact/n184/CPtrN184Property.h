// The property stores of the QV-N184, a receipt, slip and journal printer at 75 x 72 dpi:
// CPtrN184Property (QV-N184, QV-N184P, QV-N184U and the names the creator does not know) and
// CPtrN184SAProperty (QV-N184M, QV-N184PM: other character sets, the stamp unit an option). The
// three stations are the family's; each table is the receipt's with some values changed
// (CPtrN184Property.cpp).
#pragma once

#include "posprinterlegacy/models/shared/CPtrTableStation.h"

#include <memory>

namespace posprinterlegacy {

class CPtrN184StReceiptProperty : public CPtrTableStation {
public:
    CPtrN184StReceiptProperty() : CPtrTableStation(0) {}

protected:
    const Table& Values() const override;
};

class CPtrN184StSlipProperty : public CPtrTableStation {
public:
    CPtrN184StSlipProperty() : CPtrTableStation(1) {}

protected:
    const Table& Values() const override;
};

class CPtrN184StJournalProperty : public CPtrTableStation {
public:
    CPtrN184StJournalProperty() : CPtrTableStation(2) {}

protected:
    const Table& Values() const override;
};

class CPtrN184Property : public CPtrTableModelProperty {
public:
    using CPtrTableModelProperty::CPtrTableModelProperty;

protected:
    std::unique_ptr<CPtrTableStation> MakeModelStation(LONG index) override;
    void SetModelValues() override;
};

class CPtrN184SAProperty : public CPtrN184Property {
public:
    using CPtrN184Property::CPtrN184Property;

protected:
    void SetModelValues() override;
};

}   // namespace posprinterlegacy
