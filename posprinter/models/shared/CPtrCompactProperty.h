// The property base that the compact families (C472, C47, KX362) share: the families' device
// values over the family's receipt station, the single-byte and the multilingual character sets,
// and the answers a class states by overriding one member (its description, its lowest
// ServiceObjectVersion, whether it answers the multilingual font name for every station index).
// The slip and journal stations are always plain station objects.
//
// Every getter runs under the store's lock (a recursive one, so the common getter takes it again).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/station/CPtrStCommonProperty.h"

#include <new>

namespace posprinter {

// The character-set lists of a family: CharacterSetList of the single-byte models without and with
// Unicode, that of the multilingual models, and the international character-set list.
struct CompactCharacterSetLists {
    const char16_t* singleByte;
    const char16_t* singleByteUnicode;
    const char16_t* multiByte;
    const char16_t* international;
};

class CPtrCompactProperty : public CPtrCommonProperty {
public:
    explicit CPtrCompactProperty(CSoProperty* base) : CPtrCommonProperty(base) {}
    ~CPtrCompactProperty() override = default;

    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;

    // The multilingual font list of the multilingual models.
    static constexpr const char16_t* kMultilingualFonts =
        u"CHINA GB18030,TAIWAN BIG-5,VIETNAMESE,THAI 3 PASS,THAI 1 PASS";

protected:
    // The ServiceObjectDescription text of the class; null: the common value.
    virtual const char16_t* Description() const { return nullptr; }
    // The lowest ServiceObjectVersion the class reports (0: the common value as it is).
    virtual LONG LowestVersion() const { return 0; }
    LONG ReportedVersion(LONG common) const override;
    // Whether the class answers the multilingual font name (0x203EB) for every station index.
    virtual bool AnswersFontName() const { return false; }
    // Puts the receipt station of the given class in place unless the store holds one already;
    // false when it cannot be made.
    template <class Station> bool CreateReceipt()
    {
        if (!StationMissing(0)) return true;
        std::unique_ptr<CPtrStCommonProperty> receipt(new (std::nothrow) Station(0));
        if (!receipt) return false;
        SetStation(0, std::move(receipt));
        return true;
    }
    // The common InitProperties with the receipt in place, then the families' values (model id
    // modelId); 0 when it fails.
    LONG InitFamilyValues(const std::u16string& deviceName, LONG modelId);
    // The character sets of the single-byte models and of the multilingual ones (model id
    // modelId, the given multilingual font list).
    void SetSingleByteSet(const CompactCharacterSetLists& lists = k203DpiLists);
    void SetMultilingualSet(LONG modelId = kMultilingualModelId, const char16_t* fonts = kMultilingualFonts,
                            const CompactCharacterSetLists& lists = k203DpiLists);

    // The lists of the 203 dpi families and the shorter ones of the 180 dpi families.
    static const CompactCharacterSetLists k203DpiLists, k180DpiLists;

    static constexpr LONG kFamilyModelId = 99, kMultilingualModelId = 100;
};

// A leaf class of a family over Base: at least ServiceObjectVersion 1014001 and the family's own
// ServiceObjectDescription Text.
template <class Base, const char16_t* Text> class CompactLeafProperty : public Base {
public:
    using Base::Base;

protected:
    LONG LowestVersion() const override { return 1014001; }
    const char16_t* Description() const override { return Text; }
};

}   // namespace posprinter
