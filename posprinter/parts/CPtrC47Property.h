// The compact family's property class (C47) and its 42-column mode. The family class sets the
// family's initial values in place of the common ones, for every compact model, and gives the
// receipt the family's station object; the 42-column mode gives it the 42-column one.
#pragma once

#include "posprinter/parts/CPtrCommonProperty.h"

namespace posprinter {

class CPtrC47Property : public CPtrCommonProperty {
public:
    explicit CPtrC47Property(CSoProperty* base) : CPtrCommonProperty(base) {}
    ~CPtrC47Property() override = default;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC47Mode42CProperty : public CPtrC47Property {
public:
    explicit CPtrC47Mode42CProperty(CSoProperty* base) : CPtrC47Property(base) {}
    ~CPtrC47Mode42CProperty() override = default;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

}   // namespace posprinter
