// The text part of the inkjet printers with an OCR-B font: while the OCR-B font is selected on a
// station (its typeface value is 1) an escape that switches bold, reverse video or underline on
// sends nothing and leaves the attributes as they are, a character size other than 1 by 1 is kept
// without its bytes (and, where the form says so, a colour other than the primary one); the normal
// escape switches every attribute off but keeps the OCR-B font (no font command, which would leave
// the printer in the normal font while the station reads OCR-B). Switching an attribute off, and
// every escape under the normal font, is the common one.
//
// The typeface escape: 0 the normal font (its font command, then the recorded bold, underline,
// size and reverse video again), 1 the OCR-B font (the font command of mode 2); below 0 is 0,
// above 1 106, no FontTypefaceList 111. A change of font first ends the pending line (the line
// flags gain 0x02 after a print and feed; flags with 0x20 become 4 instead). Base is the service's
// text part; the form names the station value that holds the typeface and what a family does
// with the same typeface again.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/PtrTextRecords.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace printerkit {

struct OcrbTextForm {
    LONG typefaceValue;         // the station value of the typeface (0 normal, 1 OCR-B)
    bool fontOnEveryTypeface;   // the same typeface again sends its font command (and restore) too
    bool primaryColourOnly;     // a colour other than 1 sends nothing while OCR-B is on
};

template <class Base> class OcrbText : public Base {
public:
    template <class... Args>
    explicit OcrbText(const OcrbTextForm& form, Args&&... args) : Base(std::forward<Args>(args)...), m_form(form)
    {}

    LONG SetBold(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on) override
    {
        if (this->P(this->Ids().capBold, info.Station) == 0) return plat::opos::OPOS_E_FAILURE;
        if (on != 0 && OcrB(info)) return 0;
        return Base::SetBold(out, info, attr, on);
    }
    LONG SetCharacterScale(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG width,
                           LONG height) override
    {
        if (!OcrB(info) || (width == 1 && height == 1)) return Base::SetCharacterScale(out, info, attr, width, height);
        // The checks and the attributes as usual; the OCR-B font has one size, so no bytes.
        CStringEx unused;
        return Base::SetCharacterScale(unused, info, attr, width, height);
    }
    LONG SetReverseVideo(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on) override
    {
        if (this->P(stid::ReverseVideo, info.Station) == 0) return plat::opos::OPOS_E_FAILURE;
        if (on != 0 && OcrB(info)) return 0;
        return Base::SetReverseVideo(out, info, attr, on);
    }
    LONG SetUnderline(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG thickness) override
    {
        if (this->P(stid::UnderlineMax, info.Station) == 0) return plat::opos::OPOS_E_FAILURE;
        if ((thickness == -1 || thickness >= 1) && OcrB(info)) return 0;
        return Base::SetUnderline(out, info, attr, thickness);
    }
    LONG SetColor(CStringEx& out, PTR_DATA_INFO& info, LONG colour) override
    {
        if (!m_form.primaryColourOnly || colour == 1 || !OcrB(info)) return Base::SetColor(out, info, colour);
        CStringEx unused;
        return Base::SetColor(unused, info, colour);
    }
    LONG SetNormal(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr) override
    {
        if (!OcrB(info)) return Base::SetNormal(out, info, attr);
        // The common steps but the font command they begin with.
        CStringEx steps;
        const LONG rc = Base::SetNormal(steps, info, attr);
        const LONG s = info.Station, font = this->P(stid::FontIndex, s);
        CStringEx plain;
        this->Emit(plain, this->Ids().font, s, font);
        for (const CStringEx& f : {this->MakeFontCommand(info.Rotation, s, font), plain})
            if (!f.empty() && steps.size() >= f.size() && std::equal(f.begin(), f.end(), steps.begin())) {
                steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(f.size()));
                break;
            }
        out.insert(out.end(), steps.begin(), steps.end());
        return rc;
    }
    LONG SelectTypeface(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG n) override
    {
        if (n < 0) n = 0;
        if (n > 1) return plat::opos::OPOS_E_ILLEGAL;
        CPtrBaseProperty* store = this->PropertyHolder() ? *this->PropertyHolder() : nullptr;
        if (!store || store->GetPropertyString(pid::FontTypefaceList, -1, 1).empty())
            return plat::opos::OPOS_E_FAILURE;
        const LONG s = info.Station;
        const bool change = n != this->P(m_form.typefaceValue, s);
        if (!change && !m_form.fontOnEveryTypeface) return 0;
        if (change) {
            if (info.Control & kLineFlagPending) {
                info.Control = PtrControl::AtLineStart;
            } else if (!(info.Control & PtrControl::EndsLine)) {
                this->Emit(out, this->Ids().printFeed, 0, 1);
                info.Control = (info.Control | PtrControl::EndsLine) & ~kLineFlagPending;
            }
        }
        store->SetPropertyNumber(m_form.typefaceValue, n, s, 1);
        if (n == 1) {
            this->Emit(out, this->Ids().font, s, kOcrBMode);
            return 0;
        }
        const LONG font = this->P(stid::FontIndex, s);
        this->Emit(out, this->Ids().font, s, font);
        this->Emit(out, this->Ids().bold, s, font, attr.Bold, attr.Underline, attr.Height, attr.Width);
        this->Emit(out, this->Ids().underline, s, font, attr.Bold, attr.Underline, attr.Height, attr.Width);
        this->Emit(out, this->Ids().size, s, font, attr.Bold, attr.Underline, attr.Height, attr.Width);
        this->Emit(out, this->Ids().reverse, s, attr.Reverse);
        return 0;
    }

private:
    bool OcrB(const PTR_DATA_INFO& info) const { return this->P(m_form.typefaceValue, info.Station) == 1; }

    static constexpr LONG kOcrBMode = 2;
    // The line flag a typeface change turns into the line start.
    static constexpr LONG kLineFlagPending = 0x20;
    OcrbTextForm m_form;
};

}   // namespace printerkit
