// The 42-column receipt stations' paper switch, shared by the C47, KX362 and C472 families: on
// paper record 0 (80 mm) the 13-dot cell prints 42 columns, on any other paper the font cells are
// swapped so that the font kind in use keeps its column count where it can.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

template <class Base> class CPtrMode42CStReceipt : public Base {
public:
    explicit CPtrMode42CStReceipt(LONG station) : Base(station) {}

    LONG SelectPaper(LONG index) override
    {
        if (!this->PaperSelectable(index)) return plat::opos::OPOS_E_ILLEGAL;
        if (this->Paper(static_cast<int>(index)).dots == this->Number(stid::LineWidth))
            return plat::opos::OPOS_SUCCESS;
        this->TakePaperWidth(index);
        this->LineCharsList() = this->Paper(static_cast<int>(index)).lineCharsList;
        if (index == 0)
            SetWidePaperFonts();
        else
            SetNarrowPaperFonts();
        this->FinishPaperSelection();
        return plat::opos::OPOS_SUCCESS;
    }
    // The cells of paper record 0, and of every other paper.
    virtual LONG SetWidePaperFonts() { return SwapPaperFonts(compact203::WidePaperFonts(24)); }
    virtual LONG SetNarrowPaperFonts() { return SwapPaperFonts(compact203::NarrowPaperFonts()); }

protected:
    LONG SwapPaperFonts(const compact203::PaperFonts& fonts)
    {
        const LONG kind = this->CurrentFontKind();
        this->ReplaceFonts(fonts.cells, fonts.defaults);
        const LONG index = this->FontIndexOfKind(kind, this->Number(stid::FontIndex));
        LONG lineChars = this->Number(stid::LineChars);
        if (!this->LineCharsList().empty()) lineChars = this->LineCharsEntry(index);
        LONG extended = 0;
        return this->SetLineChars(lineChars, &extended, 1);
    }
};

}   // namespace printerkit
