// The property classes of the C25 family, on the compact property base: the C49 family's values
// (model id 110, 0x1000A 100, CapCharacterSet 998) over each model's 180 dpi receipt station, then
// the single-byte set (QV-C25Base) or the multilingual set (QV-C25BaseM; the QV-C25M models with
// model id 159 and the one font "CHINA GB18030"). The family class, which has no set of its own,
// reports CapCharacterSet 998 as the C49 family does, and the common description and version;
// every leaf class its own description and at least version 1014001.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"

namespace posprinter {

class CPtrC25BaseProperty : public CPtrCompactProperty {
public:
    explicit CPtrC25BaseProperty(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrC25BaseProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kModelId = 110, kC25ModelId = 159;
};

class CPtrC25BaseAnkProperty : public CPtrC25BaseProperty {
public:
    using CPtrC25BaseProperty::CPtrC25BaseProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    LONG LowestVersion() const override { return 1014001; }
    const char16_t* Description() const override;
};

class CPtrC25BaseMltProperty : public CPtrC25BaseProperty {
public:
    using CPtrC25BaseProperty::CPtrC25BaseProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    LONG LowestVersion() const override { return 1014001; }
    const char16_t* Description() const override;
    bool AnswersFontName() const override { return true; }
};

class CPtrC25MltProperty : public CPtrC25BaseMltProperty {
public:
    using CPtrC25BaseMltProperty::CPtrC25BaseMltProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrC25Mode42CMltProperty : public CPtrC25MltProperty {
public:
    using CPtrC25MltProperty::CPtrC25MltProperty;
    LONG InitProperties(const std::u16string& deviceName) override;
};

}   // namespace posprinter
