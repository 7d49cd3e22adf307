// The property classes of the F17 family. Over the common store they keep four family values of
// their own (the peeler, the peel mode, the label character sets and the battery table), route the
// paper values to the receipt station, keep CapRecMarkFeed in step with the paper kind (MarkFeed
// only on paper with marks: 10 with a cutter, 8 without) and keep the special font switched while
// character set 254 is selected. ServiceObjectVersion is never reported below 1014001.
//
// Every accessor runs under the store's lock (a recursive one, so the common accessor takes it
// again).
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/compact/common/CPtrCompactProperty.h"

#include <string>

namespace posprinter {

namespace f17 {
constexpr LONG PeelerPresent = 0x10011;
constexpr LONG PeelMode = 0x10012;
constexpr LONG LabelCharacterSets = 0x10013;
constexpr LONG BatteryMode = 0x203EF;   // "OptionBatteryMode"
constexpr LONG ModelId = 148;
}   // namespace f17

class CPtrF17Property : public CPtrCompactProperty {
public:
    explicit CPtrF17Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrF17Property() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) override;
    LONG InitProperties(const std::u16string& deviceName) override;
    void SetCharacterSet(LONG value, LONG internal) override;

    // CapRecMarkFeed of the receipt by the paper kind and the cutter.
    virtual void UpdateMarkFeedCapability();

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
    // The single-byte character sets by the Unicode flag (CapMapCharacterSet 1 with it, 0
    // without), remembered as the list the label character sets switch back to.
    void ApplySingleByteSets();
    // The multi-byte character sets and fonts of the multilingual models.
    void ApplyMultiByteSets();
    // The CharacterSetList the class set itself, which 0x10013 at 0 puts back.
    std::u16string m_ownList;

private:
    LONG m_peeler = 0;
    LONG m_peelMode = 0;
    LONG m_labelSets = 0;
    LONG m_batteryMode = 0;
    LONG m_previousCharacterSet = 997;
};

class CPtrF17AnkProperty : public CPtrF17Property {
public:
    explicit CPtrF17AnkProperty(CSoProperty* base) : CPtrF17Property(base) {}
    ~CPtrF17AnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrF17MltProperty : public CPtrF17Property {
public:
    explicit CPtrF17MltProperty(CSoProperty* base) : CPtrF17Property(base) {}
    ~CPtrF17MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The 42-column models: their receipt station over the family's values.
class CPtrF17Mode42CProperty : public CPtrF17Property {
public:
    explicit CPtrF17Mode42CProperty(CSoProperty* base) : CPtrF17Property(base) {}
    ~CPtrF17Mode42CProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrF17Mode42CAnkProperty : public CPtrF17Mode42CProperty {
public:
    explicit CPtrF17Mode42CAnkProperty(CSoProperty* base) : CPtrF17Mode42CProperty(base) {}
    ~CPtrF17Mode42CAnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrF17Mode42CMltProperty : public CPtrF17Mode42CProperty {
public:
    explicit CPtrF17Mode42CMltProperty(CSoProperty* base) : CPtrF17Mode42CProperty(base) {}
    ~CPtrF17Mode42CMltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

}   // namespace posprinter
