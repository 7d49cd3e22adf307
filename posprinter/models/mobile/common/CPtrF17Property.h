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
#include "posprinter/models/mobile/common/F17Ids.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"
#include "printerkit/parts/PropertyValueTable.h"

#include <string>

namespace posprinter {

namespace f17 {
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

    // A device value as the classes' InitProperties set them.
    using DeviceValue = printerkit::PropertyValue;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
    // The single-byte character sets by the Unicode flag (CapMapCharacterSet 1 with it, 0
    // without), remembered as the list the label character sets switch back to.
    void ApplySingleByteSets();
    // The multi-byte character sets and fonts of the multilingual models.
    void ApplyMultiByteSets();
    // The CharacterSetList of the label character sets (0x10013 non-zero); the F17's own list
    // comes back at 0.
    virtual std::u16string LabelCharacterSetList() const;

    // The common defaults over the receipt in place (the slip and journal stations made, every
    // station's values and extra fonts loaded), then the given device values in order; 0 when a
    // station cannot be made.
    LONG InitDeviceValues(const std::u16string& deviceName, const DeviceValue* values, size_t count);

    // The CharacterSetList the class set itself, which 0x10013 at 0 puts back.
    std::u16string m_ownList;
    LONG m_peeler = 0;      // the label models: the label mode
    LONG m_peelMode = 0;
    LONG m_labelSets = 0;
    LONG m_batteryMode = 0;
    // 0x8001B at the device level (station -1): the pending top feed of page mode and sideways
    // rotation; at the receipt it is the special font's page-mode value.
    LONG m_topFeedPending = 0;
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

// The label models (QV-F17PEELER...): the label mode (0x10011, 1 from the start) and the peel mode
// choose the cut and MarkFeed capabilities from the loaded paper ('1' and '2' labels, '3' marks);
// model id 145 and the label models' device values.
class CPtrF17LabelProperty : public CPtrF17Property {
public:
    explicit CPtrF17LabelProperty(CSoProperty* base);
    ~CPtrF17LabelProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
    // CapRecPapercut and CapRecMarkFeed of the receipt: label mode 0 cuts and offers no MarkFeed;
    // otherwise no cut and MarkFeed by the paper: labels 13 (5 in peel mode), marks 12, else 0.
    void UpdateMarkFeedCapability() override;
    void UpdateCutCapabilities() { UpdateMarkFeedCapability(); }

    static constexpr LONG kModelId = 145;
};

// The label leaf: its receipt station, and the single-byte character sets by the Unicode flag;
// the label character sets are its own list with the user font 254.
class CPtrF17LabelAnkProperty : public CPtrF17LabelProperty {
public:
    explicit CPtrF17LabelAnkProperty(CSoProperty* base) : CPtrF17LabelProperty(base) {}
    ~CPtrF17LabelAnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    std::u16string LabelCharacterSetList() const override;
};

}   // namespace posprinter
