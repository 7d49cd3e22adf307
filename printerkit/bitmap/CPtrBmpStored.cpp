// The print of a graphic kept in the printer (NV graphics, the download area): the bitmap holds only
// the command that prints it, and this frames that command for the station or the page.
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/bitmap/CPtrBmp.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

using namespace plat::opos;

namespace {

bool isNamedAlignment(LONG a) { return a == kBmpLeft || a == kBmpCenter || a == kBmpRight; }

}   // namespace

// On success out holds the station selection, an optional speed, the placement, the stored print
// command and whatever resets the placement. A bitmap that is not loaded or has no print command
// gives OPOS_E_ILLEGAL and an empty out.
LONG CPtrBmp::storedPrintData(CStringEx& out, const CStringEx& printData, LONG alignmentAfter, LONG rotation)
{
    out.clear();
    if (!m_loaded || printData.empty()) return OPOS_E_ILLEGAL;
    const LONG a = m_alignment;
    // A distance is counted from the left edge, so it needs left justification: 100 becomes left
    // plus a margin of 100. A named alignment needs the margin back at 0.
    const CStringEx prefix = isNamedAlignment(a)
        ? command(m_ids->justification, a) + command(m_ids->leftMargin, 0)
        : command(m_ids->justification, kBmpLeft) + command(m_ids->leftMargin, a);
    CStringEx suffix;
    if (alignmentAfter != a) {
        if (isNamedAlignment(alignmentAfter)) suffix = command(m_ids->justification, alignmentAfter);
        suffix.Append(command(m_ids->leftMargin, 0));
    }
    if (rotation == kBmpRotateRight90 || rotation == kBmpRotateLeft90) {
        const LONG baseLine = property(stid::BaseLine), height = GetPrintHeight();
        if (baseLine < height) out = command(m_ids->feedDots, height - baseLine, 0);
        out.Append(printData);
        return OPOS_SUCCESS;
    }
    out = prefix + printData + suffix;
    if (const LONG speed = GetPrintSpeed(); speed != 0)
        out = command(m_ids->printSpeed, speed) + out + command(m_ids->printSpeed, 0);
    out = command(m_ids->selectStation) + out;
    return OPOS_SUCCESS;
}

LONG CPtrBmp::storedPageData(CStringEx& out, const CStringEx& printData, LONG position, LONG direction)
{
    out.clear();
    if (LONG rc = CheckPageArea(position, direction)) return rc;
    // Directions 1 and 3 swap the axis, so resolution, extent and feed mode must change together.
    const bool across = direction == 1 || direction == 3;
    const LONG dpi = property(across ? stid::DpiY : stid::DpiX);
    const LONG extent = property(across ? stid::PrintAreaWidth : stid::PrintAreaHeight);
    const LONG feedMode = across ? 1 : 0;
    LONG x = position;
    // Centred, an extent of 512 and a width of 200 give x = 156. For left, a negative position
    // stands for the current horizontal position.
    if (m_alignment == kBmpCenter)
        x = (extent - m_printWidth) / 2;
    else if (m_alignment == kBmpRight)
        x = extent - m_printWidth;
    else if (m_alignment == kBmpLeft)
        x = position < 0 ? property(stid::PageModeHorizontalPosition) : position;
    else if (m_alignment >= 0)
        x = m_rules->pageOffsetConverted
            ? CPtrMisc::UnitsToDots(m_alignment, deviceProperty(pid::MapMode), dpi)
            : m_alignment;
    else
        return OPOS_E_FAILURE;
    const LONG baseLine = property(stid::BaseLine), height = GetPrintHeight();
    if (baseLine < height) out = command(m_ids->feedDots, height - baseLine, feedMode);
    out.Append(command(m_ids->pageHorizontal, x));
    out.Append(printData);
    return OPOS_SUCCESS;
}

}   // namespace printerkit
