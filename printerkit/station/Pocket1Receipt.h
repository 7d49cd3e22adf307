// The receipt of the Pocket1 compact printer as both printer services build it: its table (58 mm
// paper, three cells), its paper switch (records 0 and 1 also take the cell of their index) and the
// head-to-cutter distance that any caller may write.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

namespace pocket1 {

// 420 dots with "35,42,46", the 10 x 24 cell in use (font index 1) and the paper width left unread
// at claim (0x4002A 16); a service's table is this one with its own values written over it.
const CPtrStCommonProperty::Table& ReceiptTable();

}   // namespace pocket1

// A write of 0x40027 from any caller, raw or not: the distance is stored, RecLinesToPaperCut
// follows it, and the write answers 0 with extended 0.
template <class Base> class CutterDistanceWrite : public Base {
public:
    using Base::Base;

    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override
    {
        if (id != stid::HeadToCutter) return Base::SetPropertyNumber(id, value, extended, internal, mapMode);
        if (extended) *extended = 0;
        this->AssignNumber(stid::HeadToCutter, value);
        this->UpdateLinesToPaperCut();
        return plat::opos::OPOS_SUCCESS;
    }
};

// The Pocket1 paper switch: 106 for a record outside 0..9 or an empty one; the paper in use changes
// nothing; otherwise records 0 and 1 also make their index the font index, and the line height and
// what follows it belong to that cell.
template <class Base> class Pocket1PaperSwitch : public CutterDistanceWrite<Base> {
public:
    using CutterDistanceWrite<Base>::CutterDistanceWrite;

    LONG SelectPaper(LONG index) override
    {
        if (!this->PaperSelectable(index)) return plat::opos::OPOS_E_ILLEGAL;
        if (this->Paper(static_cast<int>(index)).dots == this->Number(stid::LineWidth))
            return plat::opos::OPOS_SUCCESS;
        const LONG before = this->Number(stid::FontIndex);
        if (index == 0 || index == 1) this->AssignNumber(stid::FontIndex, index);
        const LONG result = Base::SelectPaper(index);
        if (this->Number(stid::FontIndex) != before) this->ApplyFontChange();
        return result;
    }
};

}   // namespace printerkit
