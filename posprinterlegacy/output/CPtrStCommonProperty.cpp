/*
 * Adds fonts to the station store and hands the kit's step for extra values on to ModelHook.
 */
#include "posprinterlegacy/output/CPtrStCommonProperty.h"

namespace posprinterlegacy {

CPtrStCommonProperty::CPtrStCommonProperty(LONG station) : printerkit::CPtrStCommonProperty(station) {}

LONG CPtrStCommonProperty::AddDefaultFont()
{
    AppendFont(printerkit::CPtrFont::EmptyCell(), printerkit::CPtrFont::EmptyCell());
    return 1;
}

void CPtrStCommonProperty::AddFont(LONG width, LONG height, LONG kind)
{
    AppendFont(printerkit::CPtrFont::Cell(width, height, kind), printerkit::CPtrFont::Cell(width, height, kind));
}

// Empty by default: a station class without values of its own adds nothing at this step.
void CPtrStCommonProperty::ModelHook() {}

void CPtrStCommonProperty::InitExtraValues() { ModelHook(); }

}   // namespace posprinterlegacy
