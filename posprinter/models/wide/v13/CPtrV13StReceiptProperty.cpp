/*
 * Holds the receipt station's values for the label family and keeps the line layout in step with
 * the paper width. InitValues lays a fixed table over the station and sets the width limits in
 * millimetres. A width set in millimetres is converted by MmToDots and then takes the same path as
 * one set in dots, SetLineWidthDots, which rewrites everything derived from the width. Ids the
 * class does not know go to CPtrStCommonProperty.
 */
#include "posprinter/models/wide/v13/CPtrV13StReceiptProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <algorithm>
#include <string>

namespace posprinter {

using namespace tables;
using namespace plat::opos;

namespace {

using namespace stid;

const char16_t kPaperLayouts[] = u"48:Receipt paper (without black mark),49:Receipt paper (with black "
                                 u"mark),64:Die-cut label paper (without "
                                 u"black mark),65:Die-cut label paper (with black mark)";

Table v13Table()
{
    Table t = compact203::ReceiptTable(compact203::Layout::Normal);
    // These entries override the compact table. Some are bit sets tested by the command builder:
    // Paper 0x16 and Cutter 50 (0x32) both contain 0x2, which the mark feed and the positioned cut
    // ask for, and CapRecMarkFeed 15 is 1 + 2 + 4 + 8, the four mark-feed types.
    Set(t,
        {{CapNearEndSensor, 1},
         {CapRecMarkFeed, 15},
         {Barcode, 14327},
         {PageMax, 1476},
         {Bitmap, 0x66A},
         {BmpDownloadY, 368},
         {BmpRasterX, 1024},
         {BmpRasterY, 4095},
         {RasterBandX, 1024},
         {RasterBandY, 831},
         {Cutter, 50},
         {HeadToCutter, 153},
         {Paper, 0x16},
         {PageAreaY, 738},
         {PaperLayoutSelectable, 1},
         {PeelerSelectable, 1}});
    SetText(t, PaperLayoutList, kPaperLayouts);
    t.papers.clear();
    return t;
}

}   // namespace

LONG CPtrV13StReceiptProperty::InitValues()
{
    // Built once and shared by every instance; only the widths below are set per object.
    static const Table table = v13Table();
    ApplyTable(table);
    m_widthMaxMm = 80;
    m_widthMinMm = 38;
    m_widthDefaultMm = 80;
    return 1;
}

LONG CPtrV13StReceiptProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    LONG* own = nullptr;
    switch (id) {
    case v13id::PaperWidthMaxMm: own = &m_widthMaxMm; break;
    case v13id::PaperWidthMinMm: own = &m_widthMinMm; break;
    case v13id::PaperWidthDefaultMm: own = &m_widthDefaultMm; break;
    case v13id::PaperLayoutKind: own = &m_feedKind; break;
    default: return CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
    }
    *value = 0;
    // The family's own ids are readable only with raw set; otherwise the caller gets 0 as both
    // value and result.
    if (!raw) return 0;
    *value = *own;
    return 1;
}

LONG CPtrV13StReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                 LONG mapMode)
{
    if (extended) *extended = 0;
    LONG* own = nullptr;
    switch (id) {
    case v13id::PaperWidthMaxMm: own = &m_widthMaxMm; break;
    case v13id::PaperWidthMinMm: own = &m_widthMinMm; break;
    case v13id::PaperWidthDefaultMm: own = &m_widthDefaultMm; break;
    case v13id::PaperLayoutKind: own = &m_feedKind; break;
    // Neither is stored under its own id; setting one recomputes the line width.
    case v13id::LineWidthDots:
    case v13id::PaperWidthMm: break;
    default: {
        const LONG result = CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
        // Runs after the base call, so the line count is worked out from the new distance.
        if (id == HeadToCutter) UpdateLinesToPaperCut();
        return result;
    }
    }
    // Reached only by the family's ids, since the default branch has already returned.
    if (!internal) return OPOS_E_ILLEGAL;
    if (own) {
        *own = value;
        return OPOS_SUCCESS;
    }
    if (id == v13id::LineWidthDots) return SetLineWidthDots(value, extended);
    return SetLineWidthDots(MmToDots(value == 0 ? m_widthDefaultMm : value), extended);
}

// The width is first held within the limits, then counted at 8 dots per millimetre from 256 dots
// at the minimum: with a minimum of 38, 58 mm gives 20 × 8 + 256 = 416, unless kWidestLine is
// lower.
LONG CPtrV13StReceiptProperty::MmToDots(LONG millimetres)
{
    const LONG mm = std::min(std::max(millimetres, m_widthMinMm), m_widthMaxMm);
    return std::min<LONG>((mm - m_widthMinMm) * 8 + 256, kWidestLine);
}

LONG CPtrV13StReceiptProperty::SetLineWidthDots(LONG dots, LONG* extended)
{
    if (extended) *extended = 0;
    // The unsigned comparison rejects negative values along with those that are too wide.
    if (static_cast<ULONG>(dots) > static_cast<ULONG>(kWidestLine)) {
        if (extended) *extended = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    // 0 keeps the present width but still refreshes all the values derived from it.
    const LONG w = dots == 0 ? Number(LineWidth) : dots;
    AssignNumber(LineWidth, w);
    AssignNumber(LineWidthMax, w);
    AssignNumber(PageAreaX, w);
    std::string list;
    for (LONG i = 0; LineCharsEntry(i) >= 0; ++i) {
        const CPtrFont* font = Font(static_cast<size_t>(i));
        if (!font) continue;
        FontCell a{};
        font->GetMetrics(&a, nullptr);
        if (!list.empty()) list += ',';
        // Whole characters only: 416 dots with a 12-dot cell give 34. A cell width of 0 yields 0
        // instead of a division by zero.
        list += std::to_string(a[kCellWidth] > 0 ? w / a[kCellWidth] : 0);
    }
    LineCharsList() = plat::toUtf16(list);
    // Read after the list has been replaced, so that LineChars follows the new width for the
    // current font.
    const LONG entry = LineCharsEntry(Number(FontIndex));
    if (entry >= 0) AssignNumber(LineChars, entry);
    UpdateSidewaysMaxLines();
    return OPOS_SUCCESS;
}

}   // namespace posprinter
