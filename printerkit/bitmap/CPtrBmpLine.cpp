/*
 * Cuts the picture into bands at load and joins them at print time. buildRows ends each row with a
 * feed command, and appendRefed relies on that: for quarter turns and page mode it cuts the feed
 * off the row's end and puts another in its place. Normal and half-turned output keeps the rows as
 * built and adds the alignment, margin and speed commands around them. The derived classes change
 * the band height, and one of them also wraps the finished output.
 */
#include "printerkit/bitmap/CPtrBmpLine.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace plat::opos;

namespace {

// Used directly as a command number, so it does not depend on the table m_ids points to.
constexpr LONG kFamilyPrintControl = 10001;

bool isNamedAlignment(LONG a) { return a == kBmpLeft || a == kBmpCenter || a == kBmpRight; }

}   // namespace

CPtrBmpLine::CPtrBmpLine(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                         CPtrBaseOptions* options)
    : CPtrBmp(station, propertyHolder, rcmdHolder, options)
{
    m_printMethod = kBmpMethodLine;
}

CPtrBmpLine::~CPtrBmpLine() = default;
CPtrN576BmpLine::~CPtrN576BmpLine() = default;
CPtrC462R274BmpLine::~CPtrC462R274BmpLine() = default;

void CPtrBmpLine::buildRows(LONG bytesPerColumn, LONG fine)
{
    m_rows.clear();
    const LONG width = m_converter.GetWidth();
    std::vector<CStringEx> bands;
    m_converter.TransToColumn(bands, bytesPerColumn, 0, 1, -1);
    // A column of 3 bytes is 24 dots high, so the feed is 24. It must stay the last part of the
    // row, since appendRefed removes it by length.
    const CStringEx feed = command(m_ids->feedDots, 8 * bytesPerColumn, 1);
    const CStringEx header = command(m_ids->bitImage, fine, width);
    m_rows.reserve(bands.size());
    for (const CStringEx& band : bands) m_rows.push_back(header + band + feed);
}

void CPtrBmpLine::MakeRows()
{
    const LONG fine = property(pid::LetterQuality) != 0 ? 1 : 0;
    const LONG dpiY = property(stid::DpiY);
    // These are exact matches: fine mode gives 24-dot bands at 180 and 48-dot bands at 360, and
    // any other resolution gives 8-dot bands.
    const LONG n = fine && dpiY == 180 ? 3 : fine && dpiY == 360 ? 6 : 1;
    buildRows(n, fine);
}

void CPtrN576BmpLine::MakeRows() { buildRows(3, property(pid::LetterQuality) != 0 ? 1 : 0); }

void CPtrC462R274BmpLine::MakeRows()
{
    const LONG fine = property(pid::LetterQuality) != 0 ? 1 : 0;
    const LONG dpiY = property(stid::DpiY);
    // Thresholds here, not exact matches: in fine mode a resolution of 240 gives 3 bytes, where
    // CPtrBmpLine would give 1.
    const LONG n = !fine ? 1 : dpiY >= 360 ? 6 : dpiY >= 180 ? 3 : 1;
    buildRows(n, fine);
}

CStringEx CPtrBmpLine::turnedFeed(LONG unitFlag) const
{
    // The amount depends on the head alone, not on the band height the rows were built with.
    const LONG head = property(stid::Head);
    return command(m_ids->feedDots, head == 1 || head == 2 ? 8 : 24, unitFlag);
}

// The new feed must be as long as the one it replaces, because its own length decides how much is
// cut. With a 3-byte feed, a row of 30 bytes keeps its first 27.
void CPtrBmpLine::appendRefed(CStringEx& out, const CStringEx& feed, const CStringEx& before) const
{
    const std::size_t l = feed.size();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const CStringEx& row = m_rows[i];
        // The minimum keeps the subtraction from wrapping round when a row is shorter than the
        // feed.
        const std::size_t keep = row.size() - std::min(l, row.size());
        out.Append(before);
        out.insert(out.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(keep));
        if (i + 1 < m_rows.size())
            out.Append(feed);
        else
            out.insert(out.end(), row.size() - keep, 0x00);
    }
}

LONG CPtrBmpLine::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (!m_loaded || m_rows.empty()) return OPOS_E_ILLEGAL;
    // Page-mode data is returned without the station command that the other paths put in front.
    if (pageMode == 1) return MakePageModeData(out, alignmentAfter, rotation);

    const LONG s = m_alignment;
    CStringEx header = isNamedAlignment(s)
        ? command(m_ids->justification, s) + command(m_ids->leftMargin, 0)
        : command(m_ids->justification, kBmpLeft) + command(m_ids->leftMargin, s);
    CStringEx trailer;
    if (alignmentAfter != s) {
        if (isNamedAlignment(alignmentAfter)) trailer = command(m_ids->justification, alignmentAfter);
        trailer.Append(command(m_ids->leftMargin, 0));
    }
    CStringEx body;
    if (rotation == kBmpRotateRight90 || rotation == kBmpRotateLeft90) {
        // A quarter turn gets neither alignment, margin nor speed commands, only the new feeds and
        // the station selection.
        appendRefed(body, turnedFeed(0), CStringEx());
        out = body;
    } else {
        // A half turn sends the last band first; the bytes inside each band stay as they were
        // built.
        if (rotation == kBmpRotate180)
            for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) body.Append(*it);
        else
            for (const CStringEx& row : m_rows) body.Append(row);
        if (rotation == kBmpRotateNormal || rotation == kBmpRotate180) {
            out = header + body + trailer;
            if (const LONG speed = GetPrintSpeed(); speed != 0)
                out = command(m_ids->printSpeed, speed) + out + command(m_ids->printSpeed, 0);
        } else {
            out = body;
        }
    }
    out = command(m_ids->selectStation) + out;
    return OPOS_SUCCESS;
}

LONG CPtrBmpLine::MakePageModeData(CStringEx& out, LONG x, LONG direction)
{
    out.clear();
    if (LONG rc = CheckPageArea(x, direction)) return rc;
    const bool across = direction == 1 || direction == 3;
    const LONG extent = property(across ? stid::PrintAreaWidth : stid::PrintAreaHeight);
    const LONG flag = across ? 1 : 0;
    // With an extent of 400 and a picture of 200, centre gives 100 and right gives 200. For left,
    // a negative x means that the station's current horizontal position is used.
    LONG position = 0;
    if (m_alignment == kBmpCenter)
        position = (extent - m_printWidth) / 2;
    else if (m_alignment == kBmpRight)
        position = extent - m_printWidth;
    else if (m_alignment == kBmpLeft)
        position = x >= 0 ? x : property(stid::PageModeHorizontalPosition);
    else if (m_alignment >= 0)
        position = m_alignment;
    else
        return OPOS_E_FAILURE;
    // The position command is repeated in front of each band.
    appendRefed(out, turnedFeed(flag), command(m_ids->pageHorizontal, position));
    return OPOS_SUCCESS;
}

LONG CPtrN576BmpLine::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    // Page-mode output passes through here too and is wrapped as well; on failure nothing is added
    // to the empty result.
    if (LONG rc = CPtrBmpLine::MakePrintData(out, alignmentAfter, rotation, pageMode)) return rc;
    out = command(kFamilyPrintControl, 2) + out + command(kFamilyPrintControl, 0);
    return OPOS_SUCCESS;
}

}   // namespace printerkit
