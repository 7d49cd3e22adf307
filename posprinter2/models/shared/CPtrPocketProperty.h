// The property stores of the compact families Pocket2, Pocket1 (with its 42-column mode), Pocket3
// and Pocket98, and the multi-font compact family with its members: one body, CPtrPocketProperty,
// by a compact::StoreForm (model id, the narrow font set and the selected paper record answered
// from the receipt, value 0x1000A, whether the version is raised, the multi-font code pages), which
// the standard families' stores take too (models/standard/). Every store: the family's model
// defaults in place of the service's (CharacterSet 437, CapCharacterSet 998, CharacterSetList
// "437"), its receipt station, ServiceObjectVersion at least 1014002, ServiceObjectDescription from
// the registry value "SODescription" of the device key. The single-byte leaves take Unicode (997)
// by the store's Unicode flag; the multilingual leaves the Kanji set, the multilingual lists and
// the Thai line metrics of the receipt's three fonts (0x4041E-0x40422, which the rotated printing,
// the page mode and the Thai print adjustment read; the families' documents call the operation
// GetRotatedLayoutValue, this service's store GetLineAdjustValue).
#pragma once

#include "posprinter2/output/CPtrCommonProperty.h"
#include "printerkit/parts/LineAdjustRows.h"

#include <memory>
#include <new>
#include <string>

namespace posprinter2 {

namespace compact {

constexpr LONG Pocket2ModelId = 161;
constexpr LONG Pocket1ModelId = 154;
constexpr LONG Pocket3ModelId = 155;
constexpr LONG Pocket98ModelId = 167;
constexpr LONG J64ModelId = 165;
constexpr LONG LowestVersion = 1014002;

// What a family store is made of.
struct StoreForm {
    LONG modelId;
    bool narrowSet;       // 0x11000 is the receipt's narrow-set flag
    bool selectedPaper;   // 0x2000 is the receipt's selected record
    LONG value1000A;      // 1 on the compact families, 100 on the standard ones
    bool raiseVersion;    // ServiceObjectVersion at least 1014002 (all but the plain C466 store)
    // The multi-font stores: their code pages (null for the others). Such a store starts with
    // Unicode (997) and takes OptionDefaultCharacterSet (1039) on the receipt.
    const char16_t* multiFontList;
};

enum class NarrowSet { No, Yes };
enum class SelectedPaper { No, Yes };

// The compact families' form: value 0x1000A 1, the version raised, no multi-font list.
constexpr StoreForm PocketForm(LONG modelId, NarrowSet narrowSet, SelectedPaper selectedPaper)
{
    return {modelId, narrowSet == NarrowSet::Yes, selectedPaper == SelectedPaper::Yes, 1, true, nullptr};
}

// What a leaf store sets over its family's defaults.
enum class LeafValues {
    SingleByte,     // the single-byte leaves and the 42-column stores: Unicode by the store's flag
    Multilingual,   // the Kanji set, the multilingual lists and the Thai line metrics
    Kanji,          // Pocket98: the Kanji set alone
    // The multilingual values with the service's two-row Thai table (36, 15, 24, 7 and 27, 12, 17,
    // 6) in place of the three rows of the compact receipts
    TwoRowMultilingual,
};

}   // namespace compact

class CPtrPocketProperty : public CPtrCommonProperty {
public:
    CPtrPocketProperty(printerkit::CSoProperty* base, const compact::StoreForm& form);
    ~CPtrPocketProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    // A multi-font store: OptionDefaultCharacterSet (1039) of the receipt (station 0) becomes the
    // receipt's current code page (0x100000, with the same raw flag and the current MapMode); 1039
    // of any other station is ignored. Everything else is the service's.
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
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
    // A leaf's values, after the family's defaults. The single-byte ones: with the Unicode flag 1
    // CharacterSet 997 and 997 in the list, CapMapCharacterSet 1 for any non-zero flag. The
    // multilingual ones keep CapMapCharacterSet as the store had it; their Thai line metrics are
    // the compact receipts' three rows or the service's two.
    void ApplyLeafValues(compact::LeafValues values);
    void ApplySingleByteValues();
    void ApplyKanjiValues();
    void ApplyMultilingualValues();
    // The multi-font values: 997 to both readers, CapMapCharacterSet 1, the code pages (kept also
    // as the list the multilingual switch returns to) and the whole international list.
    void ApplyMultiFontValues(const char16_t* list);

private:
    enum class ReceiptReply { Result, Output };   // what the receipt answers an id with
    LONG ReceiptAnswer(LONG id, ReceiptReply reply);

    compact::StoreForm m_form;
    std::u16string m_deviceKey;
    bool m_thaiRows = false;
    printerkit::LineAdjustRow m_thai[3] = {};
};

// ---- the families and their leaves

namespace compact {

// A leaf store: its base's model defaults, then its own values.
template <class Base, LeafValues Values> class PocketLeaf : public Base {
public:
    using Base::Base;
    LONG InitProperties(const std::u16string& deviceName) override
    {
        if (!Base::InitProperties(deviceName)) return 0;
        this->ApplyLeafValues(Values);
        return 1;
    }
};

// A store's receipt station, null when it cannot be made.
template <class Station> std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation()
{
    return std::unique_ptr<printerkit::CPtrStCommonProperty>(new (std::nothrow) Station());
}
}   // namespace compact

// ---- the multi-font compact family: Unicode and the multi-font code pages (874 among them), the
// narrow set from the receipt, OptionDefaultCharacterSet on the receipt; each member its model id
// and its receipt.

}   // namespace posprinter2
