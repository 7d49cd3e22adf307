// The text and page-mode parts of the compact families whose cutter cuts by percentage (Pocket3,
// with Pocket98): the text part takes ESC|#rP as the cut of command 109 by the kit's cut-escape
// rule (printerkit/text/CutEscapeText.h); in a page the escape is tested and counted but adds
// nothing and leaves the line as it was. Pocket1 and Pocket2 print with the service's common parts.
#pragma once

#include "posprinter2/models/shared/CPtrPocketRcmd.h"
#include "posprinter2/output/CPtrServiceText.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CutEscapeText.h"

#include <type_traits>

namespace posprinter2 {

// A page-mode part (the service's, or a form of it) on which the cut escape only reaches the text
// part for its test and count, in a page whose print direction is one of the four.
template <class Base> class CompactCutEscapePageMode : public Base {
    static_assert(std::is_base_of_v<printerkit::CPtrPageMode, Base>);

public:
    using Base::Base;

    void AddText(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData) override
    {
        if (code != printerkit::ctl::RpNoop) return Base::AddText(code, number, attr, codeData);
        const LONG direction = this->Direction();
        printerkit::CPtrText* text = this->Text();
        if (direction < 1 || direction > 4 || !text) return;
        PTR_DATA_INFO info{this->Station(), -2, 1, printerkit::txf::TextJob, 0, 0, 0, 0};
        CStringEx scratch;
        LONG aux = 0;
        text->DispatchControl(code, number, scratch, info, attr, aux, codeData, 1);
    }
};

// The service's page-mode part with its command ids.
class CPtrCompactPageModeBase : public printerkit::CPtrPageMode {
public:
    CPtrCompactPageModeBase(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                            printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrText** textHolder);
};

}   // namespace posprinter2
