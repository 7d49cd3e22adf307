// The property stores of the N748 and N124 slip family: a receipt and a slip at 80 x 72 dpi.
// CPtrN124Property (QV-N124 and the names the creator does not know), CPtrN124MltProperty (its
// multi-language names, a double-byte code page) and CPtrN748Property (QV-N748, no full slip, no
// sideways print, no page mode, no double-byte cell). Each model's values and station tables are
// another's with some changed (CPtrN124Property.cpp). No model of the family has a journal.
//
// The QV-N124's stations keep PageModeVerticalPosition at 0: any value from 0 is taken and reads
// back 0, a negative one is refused with 106/10005.
#pragma once

#include "posprinterlegacy/models/shared/CPtrTableStation.h"

#include <memory>

namespace posprinterlegacy {

class CPtrN124StReceiptProperty : public CPtrTableStation {
public:
    CPtrN124StReceiptProperty() : CPtrTableStation(0) {}
    LONG SetPageModeVerticalPosition(LONG value, LONG* extended, LONG raw, LONG mapMode) override;

protected:
    const Table& Values() const override;
};

class CPtrN124StSlipProperty : public CPtrTableStation {
public:
    CPtrN124StSlipProperty() : CPtrTableStation(1) {}
    LONG SetPageModeVerticalPosition(LONG value, LONG* extended, LONG raw, LONG mapMode) override;

protected:
    const Table& Values() const override;
};

class CPtrN748StReceiptProperty : public CPtrTableStation {
public:
    CPtrN748StReceiptProperty() : CPtrTableStation(0) {}

protected:
    const Table& Values() const override;
};

class CPtrN748StSlipProperty : public CPtrTableStation {
public:
    CPtrN748StSlipProperty() : CPtrTableStation(1) {}

protected:
    const Table& Values() const override;
};

class CPtrN124Property : public CPtrTableModelProperty {
public:
    using CPtrTableModelProperty::CPtrTableModelProperty;

protected:
    std::unique_ptr<CPtrTableStation> MakeModelStation(LONG index) override;
    void SetModelValues() override;
};

class CPtrN124MltProperty : public CPtrN124Property {
public:
    using CPtrN124Property::CPtrN124Property;

protected:
    void SetModelValues() override;
};

class CPtrN748Property : public CPtrN124Property {
public:
    using CPtrN124Property::CPtrN124Property;

protected:
    std::unique_ptr<CPtrTableStation> MakeModelStation(LONG index) override;
    void SetModelValues() override;
};

}   // namespace posprinterlegacy
