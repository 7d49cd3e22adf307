// The receipt and slip stations of the inkjet printers G9444 and G9555: two character pitches
// (Standard and Increased), the receipt's largest page length per paper, and the two typeface
// values of the family's text and port parts.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"

#include <array>
#include <string>

namespace posprinter {

namespace inkjet {

// The typeface values, answered and written with the raw flag only.
class TypefaceValues {
public:
    bool Get(LONG id, LONG* value, LONG raw, LONG* result) const;
    bool Set(LONG id, LONG value, LONG internal, LONG* result);
    void Reset() { m_state = m_saved = 0; }

private:
    LONG m_state = 0;
    LONG m_saved = 0;
};

}   // namespace inkjet

class CPtrG9444StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrG9444StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG InitValues() override;
    LONG SelectPaper(LONG index) override;
    // 0 Standard, 1 Increased: 1 when applied, 0 for any other set.
    virtual LONG SelectCharacterPitch(LONG set);

    LONG PaperPageMax(int index) const { return m_paperPageMax[static_cast<size_t>(index)]; }

private:
    std::array<std::array<std::u16string, kPaperRecords>, 2> m_pitchTexts;
    std::array<LONG, kPaperRecords> m_paperPageMax = {};
    inkjet::TypefaceValues m_typeface;
};

class CPtrG9444StSlipProperty : public CPtrStCommonProperty {
public:
    explicit CPtrG9444StSlipProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG InitValues() override;
    virtual LONG SelectCharacterPitch(LONG set);

protected:
    void SetPitchTexts(const std::u16string& standard, const std::u16string& increased);

private:
    std::array<std::u16string, 2> m_pitchTexts;
    inkjet::TypefaceValues m_typeface;
};

class CPtrG9555StSlipProperty : public CPtrG9444StSlipProperty {
public:
    explicit CPtrG9555StSlipProperty(LONG station) : CPtrG9444StSlipProperty(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter
