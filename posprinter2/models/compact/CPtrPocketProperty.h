// The property stores of the compact families Pocket2, Pocket1 (with its 42-column mode), Pocket3
// and Pocket98: one body, CPtrPocketProperty, by a compact::StoreForm (model id, the narrow font
// set and the selected paper record answered from the receipt). Every store: the family's model
// defaults in place of the service's (CharacterSet 437, CapCharacterSet 998, CharacterSetList
// "437"), its receipt station, ServiceObjectVersion at least 1014002, ServiceObjectDescription from
// the registry value "SODescription" of the device key. The single-byte leaves take Unicode (997)
// by the store's Unicode flag; the multilingual leaves the Kanji set, the multilingual lists and
// the Thai line metrics of the receipt's three fonts (0x4041E-0x40422, which the rotated printing,
// the page mode and the Thai print adjustment read; the families' documents call the operation
// GetRotatedLayoutValue, this service's store GetLineAdjustValue).
#pragma once

#include "posprinter2/output/CPtrCommonProperty.h"

#include <memory>
#include <string>

namespace posprinter2 {

namespace compact {

constexpr LONG Pocket2ModelId = 161;
constexpr LONG Pocket1ModelId = 154;
constexpr LONG Pocket3ModelId = 155;
constexpr LONG Pocket98ModelId = 167;
constexpr LONG LowestVersion = 1014002;

// What a family store is made of.
struct StoreForm {
    LONG modelId;
    bool narrowSet;       // 0x11000 is the receipt's narrow-set flag
    bool selectedPaper;   // 0x2000 is the receipt's selected record
};

// The Thai line metrics of one receipt font: the line height, then the three pass heights.
using ThaiLineRow = LONG[4];

}   // namespace compact

class CPtrPocketProperty : public CPtrCommonProperty {
public:
    CPtrPocketProperty(printerkit::CSoProperty* base, const compact::StoreForm& form);
    ~CPtrPocketProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    // The family's model defaults, then the receipt station (Initialize, extended fonts): 1, or 0
    // when the station cannot be made.
    LONG InitProperties(const std::u16string& deviceName) override;
    // The Thai line metrics by the receipt's font index (0x80000): 0x4041E the row's first value,
    // 0x40420-0x40422 the others, 0x4041F their sum; 0 for other ids, an index outside the rows,
    // and a store without them.
    LONG GetLineAdjustValue(LONG id) override;

    const compact::StoreForm& Form() const { return m_form; }

protected:
    // The receipt station of the class (made unless the store already holds one).
    virtual std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const = 0;
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override;
    // The single-byte leaves and the 42-column stores (after the family's defaults): with the
    // Unicode flag 1 CharacterSet 997 and 997 in the list; CapMapCharacterSet 1 for any non-zero flag.
    void ApplySingleByteValues();
    // The multilingual leaves: the Kanji set, the multilingual lists the switches take and the
    // Thai line metrics; CapMapCharacterSet as the store had it.
    void ApplyMultilingualValues();
    // Pocket98's: the Kanji set without multilingual lists or line metrics.
    void ApplyKanjiValues();

private:
    enum class ReceiptReply { Result, Output };   // what the receipt answers an id with
    LONG ReceiptAnswer(LONG id, ReceiptReply reply);

    compact::StoreForm m_form;
    std::u16string m_deviceKey;
    bool m_thaiRows = false;
    compact::ThaiLineRow m_thai[3] = {};
};

// ---- Pocket2

class CPtrPocket2Property : public CPtrPocketProperty {
public:
    explicit CPtrPocket2Property(printerkit::CSoProperty* base);
    ~CPtrPocket2Property() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrPocket2AnkProperty : public CPtrPocket2Property {
public:
    using CPtrPocket2Property::CPtrPocket2Property;
    ~CPtrPocket2AnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrPocket2MltProperty : public CPtrPocket2Property {
public:
    using CPtrPocket2Property::CPtrPocket2Property;
    ~CPtrPocket2MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// ---- Pocket1 and its 42-column mode

class CPtrPocket1Property : public CPtrPocketProperty {
public:
    explicit CPtrPocket1Property(printerkit::CSoProperty* base);
    ~CPtrPocket1Property() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrPocket1AnkProperty : public CPtrPocket1Property {
public:
    using CPtrPocket1Property::CPtrPocket1Property;
    ~CPtrPocket1AnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrPocket1MltProperty : public CPtrPocket1Property {
public:
    using CPtrPocket1Property::CPtrPocket1Property;
    ~CPtrPocket1MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The 42-column stores take the single-byte values themselves.
class CPtrPocket1Mode42CProperty : public CPtrPocket1Property {
public:
    using CPtrPocket1Property::CPtrPocket1Property;
    ~CPtrPocket1Mode42CProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrPocket1Mode42CAnkProperty : public CPtrPocket1Mode42CProperty {
public:
    using CPtrPocket1Mode42CProperty::CPtrPocket1Mode42CProperty;
    ~CPtrPocket1Mode42CAnkProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

// The multilingual values over the 42-column store's (its CapMapCharacterSet kept).
class CPtrPocket1Mode42CMltProperty : public CPtrPocket1Mode42CProperty {
public:
    using CPtrPocket1Mode42CProperty::CPtrPocket1Mode42CProperty;
    ~CPtrPocket1Mode42CMltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

// ---- Pocket3 and Pocket98

class CPtrPocket3Property : public CPtrPocketProperty {
public:
    explicit CPtrPocket3Property(printerkit::CSoProperty* base);
    ~CPtrPocket3Property() override;

protected:
    CPtrPocket3Property(printerkit::CSoProperty* base, const compact::StoreForm& form);
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrPocket3AnkProperty : public CPtrPocket3Property {
public:
    using CPtrPocket3Property::CPtrPocket3Property;
    ~CPtrPocket3AnkProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrPocket3MltProperty : public CPtrPocket3Property {
public:
    using CPtrPocket3Property::CPtrPocket3Property;
    ~CPtrPocket3MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// Model id 167, the Kanji set, and 0x2000 the receipt's selected paper record.
class CPtrPocket98MltProperty : public CPtrPocket3Property {
public:
    explicit CPtrPocket98MltProperty(printerkit::CSoProperty* base);
    ~CPtrPocket98MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

}   // namespace posprinter2
