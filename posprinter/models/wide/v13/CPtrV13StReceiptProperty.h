// The receipt station of the wide label printers: the family sets the paper width in millimetres
// (or the line width in dots) and the station recomputes its characters-per-line list.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinter {

class CPtrV13StReceiptProperty : public CPtrStCommonProperty {
public:
    static constexpr LONG kWidestLine = 576;

    explicit CPtrV13StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG InitValues() override;
    // 0, or 106 (extended 10005) for a width above 576 dots; 0 dots keeps the current width.
    virtual LONG SetLineWidthDots(LONG dots, LONG* extended);
    virtual LONG MmToDots(LONG millimetres);

private:
    LONG m_widthMaxMm = 0;
    LONG m_widthMinMm = 0;
    LONG m_widthDefaultMm = 0;
    LONG m_feedKind = 2;
};

}   // namespace posprinter
