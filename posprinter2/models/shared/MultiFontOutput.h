// The output every multi-font control shares (the mobile, compact, standard and label families):
// the strike-through escapes, which these printers cannot draw, leave the print data, and the
// font-priority commands go in front of the text printed at once, queued or turned sideways.
// CPtrMultiFontOutput<Control> puts both into a control class over CPtrCommonCtl.
#pragma once

#include "posprinter2/control/CPtrCommonCtl.h"
#include "posshared/CStringEx.h"

namespace printerkit {
class CPtrBaseProperty;
class CPtrCommonRcmd;
class CPtrOptions;
}   // namespace printerkit

namespace posprinter2 {

// Removes ESC "|stC", then ESC "|1stC", ESC "|0stC" and ESC "|!stC" wherever they stand; other
// bytes, other digits in the escape included, stay.
void RemoveStrikeThroughEscapes(posshared::CStringEx& data);

// The font priority for CharacterSet (command 120: 932 (0, 4), 936 (2, 4), 949 (1, 4), 950 (3, 4),
// any other (4, 0)) followed by the receipt's font (command 36 with 0x80000 of station 0). Empty
// without a store or builder.
posshared::CStringEx BuildFontPriorityCommands(printerkit::CPtrBaseProperty* store, printerkit::CPtrCommonRcmd* rcmd);

// "OptionDefaultCharacterSet" (1039; -1 when absent) into the receipt's 1039 (the store keeps what
// its current font can take), as every multi-font control applies it at open.
void ApplyDefaultCharacterSetOption(printerkit::CPtrOptions* options, printerkit::CPtrBaseProperty* store);

template <class Control> class CPtrMultiFontOutput : public Control {
public:
    using Control::Control;

    posshared::CStringEx BuildFontPriorityCommands()
    {
        return posprinter2::BuildFontPriorityCommands(this->m_property, this->m_rcmd);
    }

protected:
    void FilterPrintData(posshared::CStringEx& data) override { RemoveStrikeThroughEscapes(data); }
    posshared::CStringEx TextOutputPrefix() override { return BuildFontPriorityCommands(); }
};

}   // namespace posprinter2
