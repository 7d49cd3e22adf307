// The property stores of the inkjet printers G9444 (model 157) and G9555 (model 158, the two-sided
// slip): receipt, slip and a plain journal station, the OCR-B typeface, the family's character-set
// lists (997 alone in Unicode mode) and the font-size type of a station, switched through the
// station's character pitch. 8600 and 8601 are fixed values of the family: 8601 (2) chooses the
// setting part's print-layout mode.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonProperty.h"

namespace posprinter {

class CPtrG9444Property : public CPtrCommonProperty {
public:
    explicit CPtrG9444Property(CSoProperty* base) : CPtrCommonProperty(base) {}
    ~CPtrG9444Property() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    // 0x80009 and 0x80007 (the slip's removal and side marks) written without the internal flag
    // clear the last ResultCode first and are stored all the same.
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    // 1, or 0 when a station object cannot be made.
    LONG InitProperties(const std::u16string& deviceName) override;
    // Station 0 (receipt) or 1 (slip) to type 0 or 1: the station's result (1 applied); 0 for any
    // other index.
    virtual LONG SelectFontSizeType(LONG station, LONG type);

    static constexpr LONG kModelId = 157;
    static constexpr LONG kLowestVersion = 1014001;
    static constexpr LONG kFixed8600 = 0, kFixed8601 = 2;
    static constexpr const char16_t* kDescription =
        u"TALVO POS Printer OPOS Service Object (inkjet receipt and slip), Copyright TALVO Corporation";

protected:
    // Puts a station of the given class at the index unless the store holds one; false when it
    // cannot be made.
    template <class Station> bool CreateStation(LONG index);
};

class CPtrG9555Property : public CPtrG9444Property {
public:
    explicit CPtrG9555Property(CSoProperty* base) : CPtrG9444Property(base) {}
    ~CPtrG9555Property() override;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kModelId = 158;
};

}   // namespace posprinter
