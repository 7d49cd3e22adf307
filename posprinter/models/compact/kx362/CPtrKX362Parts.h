// The KX362 family's parts: the C47 family's, under the family's own types.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/compact/common/CPtrC47Parts.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"

namespace posprinter {

class CPtrKX362Rcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrKX362Rcmd() override;
};

class CPtrKX362IO : public CPtrCompactIO {
public:
    using CPtrCompactIO::CPtrCompactIO;
    ~CPtrKX362IO() override;
};

class CPtrKX362Rotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrKX362Rotate() override;
};

// The 42-column controls' rotation part: the compact families' 42-column output.
class CPtrKX362Mode42CRotate : public CompactMode42CRotate<CPtrKX362Rotate> {
public:
    using CompactMode42CRotate::CompactMode42CRotate;
    ~CPtrKX362Mode42CRotate() override;
};

class CPtrKX362DevicePreparationParts : public CPtrC47DevicePreparationParts {
public:
    CPtrKX362DevicePreparationParts() = default;
    ~CPtrKX362DevicePreparationParts() override;
};

// The property classes: the C47 family's values with model id 162 and the family's description;
// the leaves add the single-byte set and report at least version 1014001.
class CPtrKX362Property : public CPtrCompactProperty {
public:
    explicit CPtrKX362Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrKX362Property() override = default;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kModelId = 162;

protected:
    const char16_t* Description() const override;
};

class CPtrKX362AnkProperty : public CPtrKX362Property {
public:
    using CPtrKX362Property::CPtrKX362Property;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    LONG LowestVersion() const override { return 1014001; }
};

class CPtrKX362Mode42CProperty : public CPtrKX362Property {
public:
    using CPtrKX362Property::CPtrKX362Property;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrKX362Mode42CAnkProperty : public CPtrKX362Mode42CProperty {
public:
    using CPtrKX362Mode42CProperty::CPtrKX362Mode42CProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    LONG LowestVersion() const override { return 1014001; }
};

}   // namespace posprinter
