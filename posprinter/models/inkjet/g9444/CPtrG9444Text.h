// The text part of the inkjet printers: while the OCR-B font is selected on a station (its
// 0x80015 is 1) an escape that switches bold, reverse video or underline on sends nothing and
// leaves the attributes as they are, and a character size other than 1 by 1 is kept without its
// bytes; the normal escape switches every attribute off but keeps the OCR-B font (no font
// command, which would leave the printer in the normal font while the station reads OCR-B).
// Switching an attribute off, and every escape under the normal font, is the common one.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrText.h"

namespace posprinter {

class CPtrG9444Text : public CPtrText {
public:
    using CPtrText::CPtrText;
    ~CPtrG9444Text() override;

    LONG SetBold(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on) override;
    LONG SetCharacterScale(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG width,
                           LONG height) override;
    LONG SetReverseVideo(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on) override;
    LONG SetUnderline(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG thickness) override;
    LONG SetNormal(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr) override;
    // The typeface escape: 0 the normal font (its font command, then the recorded bold, underline,
    // size and reverse video again), 1 the OCR-B font (the font command of mode 2); below 0 is 0,
    // above 1 106, no FontTypefaceList 111. A change of font first ends the pending line (the line
    // flags gain 0x02; flags with 0x20 become 4 instead); the same font sends nothing.
    LONG SelectTypeface(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG n) override;

private:
    bool OcrB(const PTR_DATA_INFO& info);
};

}   // namespace posprinter
