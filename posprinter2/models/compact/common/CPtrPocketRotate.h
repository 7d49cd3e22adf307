// The rotated-printing parts of the compact families. Their sideways block starts, on narrow paper
// (the receipt's narrow set in use, 0x11000 1) and always in Pocket1's 42-column mode, with the
// vertical position of the receipt's baseline offset less one dot (GS $ in motion units, nothing
// for an offset below 2): the kit's 42-column start (printerkit::CPtrRotate::Flush42Column, always
// by the kit's printerkit::CompactMode42CRotate in the 42-column mode). On wide paper the block is
// the service's common one. Pocket3's rotated lines take the cut escape ESC|#rP to the text part
// for its test and count only: no cut enters the block and the line goes on. The forms are
// templates over the rotation part they change, so that the compact multi-font rotation takes the
// same Flush and AddLine.
#pragma once

#include "posprinter2/output/CPtrRotate.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/text/CompactMode42CRotate.h"
#include "printerkit/parts/PtrTextRecords.h"

#include <type_traits>

namespace posprinter2 {

// The sideways block with the start position on narrow paper, the common block on wide paper.
template <class Base> class CompactNarrowPaperRotate : public Base {
    static_assert(std::is_base_of_v<printerkit::CPtrRotate, Base>);

public:
    using Base::Base;

    LONG Flush(CStringEx& out) override
    {
        if (this->DeviceValue(printerkit::stid::NarrowFontSet) == 0) return Base::Flush(out);
        return this->Flush42Column(out);
    }
};

// Rotated lines on which the cut escape is only tested and counted by the text part.
template <class Base> class CompactCutEscapeRotate : public Base {
    static_assert(std::is_base_of_v<printerkit::CPtrRotate, Base>);

public:
    using Base::Base;

    void AddLine(LONG code, LONG number, printerkit::PtrTextAttributes& attr, printerkit::ByteSpan codeData) override
    {
        if (code != printerkit::ctl::RpNoop) return Base::AddLine(code, number, attr, codeData);
        printerkit::CPtrText* text = this->Text();
        if (!text) return;
        printerkit::PTR_DATA_INFO info{this->m_station, -2, this->m_rotation, printerkit::txf::TextJob, 0, 0, 0, 0};
        if (!this->m_lineHasContent) info.Control |= printerkit::txf::Fresh;
        CStringEx scratch;
        LONG speed = 0;
        text->DispatchControl(code, number, scratch, info, attr, speed, codeData, 0);
        if (!this->m_lineHasContent) this->ClearLineValues();
    }
};

}   // namespace posprinter2
