// The property classes of the C49 family, on the compact property base: the family's values (model
// id 110, 0x1000A 100, CapCharacterSet 998 inside and for the application) over each model's
// 180 dpi receipt station, then the single-byte set (QV-C49) or the multilingual set (the QV-C49M,
// II, III and 42-column models), with the shorter character-set lists of these printers. The
// family class reports the common ServiceObjectDescription and ServiceObjectVersion; every leaf
// class its own description and at least version 1014001.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"

namespace posprinter {

class CPtrC49Property : public CPtrCompactProperty {
public:
    explicit CPtrC49Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrC49Property() override;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kModelId = 110;
    // The multilingual font list of the family's multilingual models.
    static constexpr const char16_t* kFonts = u"CHINA GB18030,VIETNAMESE,THAI 3 PASS,THAI 1 PASS";
};

class CPtrC49AnkProperty : public CPtrC49Property {
public:
    using CPtrC49Property::CPtrC49Property;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    LONG LowestVersion() const override { return 1014001; }
    const char16_t* Description() const override;
};

class CPtrC49MltProperty : public CPtrC49Property {
public:
    using CPtrC49Property::CPtrC49Property;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    LONG LowestVersion() const override { return 1014001; }
    const char16_t* Description() const override;
    bool AnswersFontName() const override { return true; }
};

class CPtrC49IIMltProperty : public CPtrC49MltProperty {
public:
    using CPtrC49MltProperty::CPtrC49MltProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrC49IIIMltProperty : public CPtrC49IIMltProperty {
public:
    using CPtrC49IIMltProperty::CPtrC49IIMltProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrC49IIMode42CMltProperty : public CPtrC49IIMltProperty {
public:
    using CPtrC49IIMltProperty::CPtrC49IIMltProperty;
    LONG InitProperties(const std::u16string& deviceName) override;
};

}   // namespace posprinter
