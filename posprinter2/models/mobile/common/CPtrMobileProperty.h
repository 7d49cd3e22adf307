// The property stores of the mobile families F172 and F472 and their multi-font editions: this
// service's store with the family's model defaults and receipt station, the battery-level table
// selector (0x203EF), ServiceObjectVersion raised to 1014002, ServiceObjectDescription from the
// registry value "SODescription" of the device key; F172's also answer the narrow font set
// (0x11000) and the paper-layout code (0x80015, which recomputes CapRecMarkFeed); the multi-font
// stores take OptionDefaultCharacterSet (1039) on the receipt as the current font's code page.
#pragma once

#include "posprinter2/output/CPtrCommonProperty.h"

#include <memory>
#include <string>

namespace posprinter2 {

namespace mobile {

constexpr LONG F172ModelId = 148;
constexpr LONG F472ModelId = 151;
constexpr LONG LowestVersion = 1014002;

// What a family store is made of.
struct StoreForm {
    LONG modelId;
    bool f172;        // the narrow font set, the layout code and CapRecMarkFeed
    bool multiFont;   // the multi-font defaults and OptionDefaultCharacterSet
};

}   // namespace mobile

class CPtrMobileProperty : public CPtrCommonProperty {
public:
    CPtrMobileProperty(printerkit::CSoProperty* base, const mobile::StoreForm& form);
    ~CPtrMobileProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    // The family's model defaults, then the receipt station (Initialize, extended fonts): 1, or 0
    // when the station cannot be made.
    LONG InitProperties(const std::u16string& deviceName) override;

    // CapRecMarkFeed by the layout code: 10 for marks with a cutter, 8 without, else 0 (F172).
    virtual void UpdateMarkFeedCapability();

    const mobile::StoreForm& Form() const { return m_form; }

protected:
    // The receipt station of the class (made before the defaults, unless the store holds one).
    virtual std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const = 0;
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override;
    // The multilingual leaves' character sets and lists (after the family's defaults).
    void ApplyMultilingualValues();
    // The single-byte leaves: CapMapCharacterSet 1 exactly with the Unicode flag.
    void ApplySingleByteValues();

private:
    mobile::StoreForm m_form;
    std::u16string m_deviceKey;
    LONG m_batteryTable = 0;
};

class CPtrF172Property : public CPtrMobileProperty {
public:
    explicit CPtrF172Property(printerkit::CSoProperty* base);
    ~CPtrF172Property() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrF172AnkProperty : public CPtrF172Property {
public:
    explicit CPtrF172AnkProperty(printerkit::CSoProperty* base) : CPtrF172Property(base) {}
    ~CPtrF172AnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrF172MltProperty : public CPtrF172Property {
public:
    explicit CPtrF172MltProperty(printerkit::CSoProperty* base) : CPtrF172Property(base) {}
    ~CPtrF172MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrF172MultiFontProperty : public CPtrMobileProperty {
public:
    explicit CPtrF172MultiFontProperty(printerkit::CSoProperty* base);
    ~CPtrF172MultiFontProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrF472Property : public CPtrMobileProperty {
public:
    explicit CPtrF472Property(printerkit::CSoProperty* base);
    ~CPtrF472Property() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrF472AnkProperty : public CPtrF472Property {
public:
    explicit CPtrF472AnkProperty(printerkit::CSoProperty* base) : CPtrF472Property(base) {}
    ~CPtrF472AnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// Also the rotated-printing rows of its five receipt fonts (0x4041E to 0x40422).
class CPtrF472MltProperty : public CPtrF472Property {
public:
    explicit CPtrF472MltProperty(printerkit::CSoProperty* base) : CPtrF472Property(base) {}
    ~CPtrF472MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
    // 0x4041E the row's first value, 0x40420-0x40422 its others, 0x4041F their sum; else 0. The
    // row is the receipt's font index (0x80000).
    LONG GetLineAdjustValue(LONG id) override;

private:
    LONG m_rotatedRows[5][4] = {};
};

class CPtrF472MultiFontProperty : public CPtrMobileProperty {
public:
    explicit CPtrF472MultiFontProperty(printerkit::CSoProperty* base);
    ~CPtrF472MultiFontProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

}   // namespace posprinter2
