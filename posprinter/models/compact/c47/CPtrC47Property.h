// The property classes of the C47 family, on the compact property base: the family's values over
// each model's receipt station, the single-byte set (QV-C47, QV-C47X/IIIL and their 42-column
// form) or the multilingual set (QV-C53M and its relatives; QV-C61IIIM without the Big-5 font and
// with its own model id). The family class and its 42-column class report the common
// ServiceObjectDescription and ServiceObjectVersion; every leaf class its own description and at
// least version 1014001.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"

namespace posprinter {

class CPtrC47Property : public CPtrCompactProperty {
public:
    explicit CPtrC47Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrC47Property() override = default;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The leaves' own description.
inline constexpr char16_t kC47Description[] =
    u"TALVO POS Printer OPOS Service Object - QV-C47 / QV-C53 series";
template <class Base> using C47LeafProperty = CompactLeafProperty<Base, kC47Description>;

class CPtrC47AnkProperty : public C47LeafProperty<CPtrC47Property> {
public:
    using CompactLeafProperty::CompactLeafProperty;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC47X_IIILAnkProperty : public CPtrC47AnkProperty {
public:
    using CPtrC47AnkProperty::CPtrC47AnkProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    bool AnswersFontName() const override { return true; }
};

class CPtrC53MltProperty : public C47LeafProperty<CPtrC47Property> {
public:
    using CompactLeafProperty::CompactLeafProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    bool AnswersFontName() const override { return true; }
};

class CPtrC53XMltProperty : public CPtrC53MltProperty {
public:
    using CPtrC53MltProperty::CPtrC53MltProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrC61IIIMltProperty : public CPtrC53MltProperty {
public:
    using CPtrC53MltProperty::CPtrC53MltProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrC47X_IIILMltProperty : public CPtrC53MltProperty {
public:
    using CPtrC53MltProperty::CPtrC53MltProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// The 42-column mode: the family's values over the 42-column receipt station.
class CPtrC47Mode42CProperty : public CPtrC47Property {
public:
    explicit CPtrC47Mode42CProperty(CSoProperty* base) : CPtrC47Property(base) {}
    ~CPtrC47Mode42CProperty() override = default;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC47Mode42CAnkProperty : public C47LeafProperty<CPtrC47Mode42CProperty> {
public:
    using CompactLeafProperty::CompactLeafProperty;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC53Mode42CMltProperty : public C47LeafProperty<CPtrC47Mode42CProperty> {
public:
    using CompactLeafProperty::CompactLeafProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    bool AnswersFontName() const override { return true; }
};

}   // namespace posprinter
