// The receipt station of the F47 mobile printer: one paper width per paper kind, and a font in
// two heights (the 9 x 24 cell of kind 2 and its 9 x 17 form of kind -2) chosen through the line
// height.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/f47/F47Ids.h"
#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinter {

class CPtrF47StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrF47StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG InitValues() override;
    LONG SetLineChars(LONG value, LONG* extended, LONG raw) override;
    LONG SetLineHeight(LONG value, LONG* extended, LONG raw, LONG mapMode) override;
    // New widths and list for the paper kind; a kind without a printable width is refused with 106
    // and changes nothing.
    virtual LONG ApplyPaperWidth(LONG id, LONG width, LONG* extended);
    virtual LONG GetPaperLineWidth(LONG id, LONG width) const;

private:
    LONG m_paperType = '0';
};

}   // namespace posprinter
