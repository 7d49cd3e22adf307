// The page-mode parts of the multi-font families: this service's page mode, with UTF-8 text
// measured character by character (half-width and full-width cells) where lines wrap, and the
// font-priority commands behind the state commands of every print call's data. The label variant
// (V362, C467 multi-font) also serves the alternative page mode (0x8000E), whose lines are twice
// as long in half-width units. The compact multi-font page mode swallows the cut escape as
// Pocket3's does.
#pragma once

#include "printerkit/text/CPtrPageMode.h"

namespace posprinter2 {

using posshared::CStringEx;

enum class PageLayoutVariant { Plain, Label };

class CPtrMultiFontPageMode : public printerkit::CPtrPageMode {
public:
    CPtrMultiFontPageMode(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                          printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrText** textHolder,
                          PageLayoutVariant variant);

    LONG AddPrintData(const CStringEx& data) override;
    void LayoutText(printerkit::ByteSpan run, printerkit::PtrTextAttributes& attr) override;
    CStringEx BuildStateCommands() override;

    // The font priority for CharacterSet and the receipt's font command.
    virtual CStringEx BuildFontPriorityCommands();
    // The service's state commands followed by the font-priority commands.
    virtual CStringEx BuildStateCommandsWithFonts();

    PageLayoutVariant Variant() const { return m_variant; }

protected:
    bool DrawsRuledLines() const override { return false; }

private:
    // The line limit and the half-width cell, by the variant.
    LONG LineLimit() const;
    void ReadLabelHalfCell(LONG& width, LONG& height);

    PageLayoutVariant m_variant;
    // Set while a print call's data goes in, so its state commands carry the fonts.
    bool m_stateWithFonts = false;
};

// A family's page mode: the factory passes what CreatePageMode receives.
template <PageLayoutVariant Layout> class CPtrMultiFontPageModeOf : public CPtrMultiFontPageMode {
public:
    CPtrMultiFontPageModeOf(LONG station, printerkit::CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                            printerkit::CPtrText** text)
        : CPtrMultiFontPageMode(station, property, rcmd, text, Layout)
    {}
};

}   // namespace posprinter2
