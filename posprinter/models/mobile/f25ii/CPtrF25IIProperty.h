// The property classes of the F25II family and its label models. They are the F17 family's
// classes with the F25II values: model id 144 and no default-value page on the single-byte
// models (0x1000C 0), the multilingual models with the page; the label models keep model id 145,
// the label values and the F25II label station.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"

#include <string>

namespace posprinter {

namespace f25ii {
constexpr LONG ModelId = 144;
}   // namespace f25ii

class CPtrF25IIProperty : public CPtrF17Property {
public:
    explicit CPtrF25IIProperty(CSoProperty* base) : CPtrF17Property(base) {}
    ~CPtrF25IIProperty() override;
    // The family's values over the common defaults, the F25II receipt station.
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// The single-byte models: the character sets by the Unicode flag (CapMapCharacterSet 1 with it).
class CPtrF25IIAnkProperty : public CPtrF25IIProperty {
public:
    explicit CPtrF25IIAnkProperty(CSoProperty* base) : CPtrF25IIProperty(base) {}
    ~CPtrF25IIAnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The multilingual models: the multi-byte sets and fonts, and the default-value page.
class CPtrF25IIMltProperty : public CPtrF25IIProperty {
public:
    explicit CPtrF25IIMltProperty(CSoProperty* base) : CPtrF25IIProperty(base) {}
    ~CPtrF25IIMltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The label models: the F17 label behaviour (label mode, peel mode, user font) on the F25II
// label station.
class CPtrF25IILabelProperty : public CPtrF17LabelProperty {
public:
    explicit CPtrF25IILabelProperty(CSoProperty* base) : CPtrF17LabelProperty(base) {}
    ~CPtrF25IILabelProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// The label leaf: the F17 label leaf's character sets (its own list with the user font 254) on
// the F25II label station.
class CPtrF25IILabelAnkProperty : public CPtrF17LabelAnkProperty {
public:
    explicit CPtrF25IILabelAnkProperty(CSoProperty* base) : CPtrF17LabelAnkProperty(base) {}
    ~CPtrF25IILabelAnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

}   // namespace posprinter
