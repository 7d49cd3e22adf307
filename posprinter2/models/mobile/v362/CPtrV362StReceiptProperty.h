// The receipt station of the label family V362: the F172 receipt table (mobile::F172ReceiptTable)
// with the label printer's own values written over it, four paper records (80, 80, 58 and 40 mm)
// with a font set each, and the double-byte cells of the code pages 932, 936, 949 and 950. The font
// set installed is the one of the registry value "OptionPaperIndex" (the paper index), not of the
// record selected; without the value the fonts stay as they are.
#pragma once

#include "posprinter2/output/CPtrStCommonProperty.h"

#include <string>

namespace posprinter2 {

class CPtrV362StReceiptProperty : public CPtrStCommonProperty {
public:
    // The font sets of the paper indexes 0 to 3 and the line width each installs.
    static constexpr LONG kFontSets = 4;
    static constexpr LONG kFontSetWidth[kFontSets] = {576, 552, 420, 280};

    CPtrV362StReceiptProperty() = default;
    ~CPtrV362StReceiptProperty() override;

    // Every id with bit 0x100000 goes to SetFontMetric (0); a write of 0x40027 is stored whatever
    // the base said and RecLinesToPaperCut follows it at once.
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    // Keeps the device key name, reads "OptionPaperIndex", then the "Rec" overrides with "Custom"
    // set, their font metrics to SetFontMetric.
    LONG LoadCustomValues(const std::u16string& deviceName) override;
    LONG InitValues() override;
    // The store loads no registered fonts for this station.
    LONG SetupExFonts(const std::u16string& deviceName, LONG count) override;
    // The value is a code page: 932, 936, 949 and 950 give both fonts their double-byte cells
    // (26 x 24 on paper index 1, else 24 x 24; the second font 20 x 24 for 932, 16 x 16 for 949),
    // with exactly two fonts in the list. Other values change nothing.
    void SetFontMetric(LONG id, LONG value) override;
    // 106 for an index outside 0..9 or an empty record. The font index 1 on paper index 2 or 3,
    // else 0, unless "OptionDefaultRecLineChars" is set; the paper index's font set; then the
    // record's width and list. A record of the width in use is applied again.
    LONG SelectPaper(LONG index) override;

    // Installs font set 0..3 (its two fonts, both extra fonts copies of the first, its line
    // width), keeping the current font by its number; the result of SetLineChars.
    virtual LONG UsePaperFontSet(LONG set);
    // Whether the device key holds a non-zero "OptionDefaultRecLineChars".
    virtual bool IsDefaultLineCharsSet() const;

    LONG PaperIndex() const { return m_paperIndex; }
    const std::u16string& DeviceKeyName() const { return m_deviceKey; }

private:
    LONG m_paperIndex = -1;
    std::u16string m_deviceKey;
};

}   // namespace posprinter2
