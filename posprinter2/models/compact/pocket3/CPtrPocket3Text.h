// The Pocket3 family's text and page-mode parts: the cut escape ESC|#rP by the cutter flags.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketText.h"

namespace posprinter2 {

class CPtrPocket3Text : public printerkit::CutEscapeText<CPtrServiceText, kCompactCutCommand> {
public:
    using CutEscapeText::CutEscapeText;
    ~CPtrPocket3Text() override;
};

class CPtrPocket3PageMode : public CompactCutEscapePageMode<CPtrCompactPageModeBase> {
public:
    using CompactCutEscapePageMode::CompactCutEscapePageMode;
    ~CPtrPocket3PageMode() override;
};

}   // namespace posprinter2
