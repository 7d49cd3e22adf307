// The paper cut with a percentage, ESC|#rP, on the text parts of the models whose cutter offers
// cuts by percentage. The receipt's cut flags (0x40026) say which it offers: 0x40 70 %, 0x20 90 %,
// 0x10 100 %. A cut the printer does not offer (a missing flag, or any percentage but 0, 70, 90 and
// 100) is refused with 106: nothing is built and nothing counted, so print data never cuts at a
// place the printer would cut otherwise. 0 is no cut and succeeds with nothing.
//
// CutEscapeText<Base, CutCommand> puts the escape on a text part: Base is the service's text part
// (printerkit::CPtrText or a form of it), CutCommand the builder's id of the cut by percentage.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/PtrTextRecords.h"
#include "printerkit/station/StationIds.h"

#include <type_traits>

namespace printerkit {

// 0 when a cut of the percentage is to be built (or, for 0, when there is nothing to cut); 111
// without a cutter (CapRecPapercut 0); 106 for a cut the flags do not offer.
LONG CheckCutEscape(LONG hasCutter, LONG cutFlags, LONG percentage);

template <class Base, LONG CutCommand> class CutEscapeText : public Base {
    static_assert(std::is_base_of_v<CPtrText, Base>);

public:
    using Base::Base;

    static constexpr LONG kCutEscape = ctl::RpNoop;

    // The cut escape goes to PrintCutEscape; in a page (pageMode 1) a cut it built is taken out
    // again and the escape answers 106. Every other code is Base's.
    LONG DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                         LONG& aux, ByteSpan attached, LONG pageMode) override
    {
        if (code != kCutEscape) return Base::DispatchControl(code, number, out, info, attr, aux, attached, pageMode);
        const size_t before = out.size();
        const LONG r = PrintCutEscape(out, number, info.Station);
        if (r == plat::opos::OPOS_SUCCESS && pageMode == 1) {
            out.resize(before);
            return plat::opos::OPOS_E_ILLEGAL;
        }
        return r;
    }

    // The cut of a percentage (-1: an escape without a number) appended to out. Only a built cut is
    // counted; a percentage the flags offer that the builder has no bytes for is refused too.
    virtual LONG PrintCutEscape(CStringEx& out, LONG percentage, LONG station)
    {
        const LONG r = CheckCutEscape(this->P(stid::CapRecPapercut, station), this->P(stid::Cutter, station), percentage);
        if (r != plat::opos::OPOS_SUCCESS || percentage == 0) return r;
        CStringEx cut;
        this->Emit(cut, CutCommand, station, percentage);
        if (cut.empty()) return plat::opos::OPOS_E_ILLEGAL;
        out.insert(out.end(), cut.begin(), cut.end());
        this->m_stats.Cuts += 1;
        return plat::opos::OPOS_SUCCESS;
    }
};

}   // namespace printerkit
