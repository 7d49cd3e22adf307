/*
 * Holds the receipt station's values, starting from a table and recomputed when the paper width is
 * set. The paper type lives in a member outside the table and has to be stored before the width,
 * because GetPaperLineWidth decides by it alone. ApplyPaperWidth then derives the line widths, the
 * characters-per-line list and the current line characters from the font cells.
 */
#include "posprinter/models/mobile/f47/CPtrF47StReceiptProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/CPtrF17StReceiptProperty.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "posprinter/models/mobile/f47/F47Ids.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <cstdlib>
#include <string>

namespace posprinter {

using namespace tables;
using namespace plat::opos;

namespace {

using namespace stid;

constexpr LONG kSecondHeightKind = -2;   // the 9 x 17 form of the kind-2 font

Table f47Table()
{
    Table t = mobile::F25IIReceiptTable();
    // The list follows from the cell widths: 384 / 12 = 32, 384 / 10 = 38, 384 / 9 = 42 and 384 /
    // 8 = 48. The 9 x 17 form is the fifth font but has no entry of its own.
    t.cells = {Cell(12, 24, 0), Cell(10, 24, 1), Cell(9, 24, 2), Cell(8, 16, 3),
               Cell(9, 17, kSecondHeightKind)};
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 384);
    SetAll(t, {PageMax, PageAreaY}, 2400);
    Set(t,
        {{FontIndex, 2}, {CapRecPapercut, 0}, {Cutter, 0}, {HeadToCutter, 103}, {Paper, 0x10}, {HriFont, 0}});
    SetText(t, RecLineCharsList, u"32,38,42,48");
    t.papers = {{0, 57.5, 384, u"32,38,42,48"}};
    return t;
}

// Reads one word of a font's metrics; the font must not be null.
LONG cellWords(const CPtrFont* font, FontWord word)
{
    FontCell a{};
    font->GetMetrics(&a, nullptr);
    return a[word];
}

}   // namespace

LONG CPtrF47StReceiptProperty::InitValues()
{
    // Built once, on the first call, and shared by later ones.
    static const Table table = f47Table();
    ApplyTable(table);
    m_paperType = '0';
    return 1;
}

LONG CPtrF47StReceiptProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    if (id != f47id::PaperType) return CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
    *value = m_paperType;
    return 1;
}

LONG CPtrF47StReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                 LONG mapMode)
{
    if (extended) *extended = 0;
    switch (id) {
    case f47id::PaperType:
        // The paper type can be changed by internal writes only; an application's write is refused
        // and the old kind stays.
        if (!internal) return OPOS_E_ILLEGAL;
        m_paperType = value;
        return OPOS_SUCCESS;
    // Accepted without effect: the new layout is worked out when the width in tenths is set.
    case f17id::PaperWidth: return OPOS_SUCCESS;
    case f17id::PaperWidthTenths: return ApplyPaperWidth(id, value, extended);
    default: return CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
    }
}

LONG CPtrF47StReceiptProperty::SetLineChars(LONG value, LONG* extended, LONG raw)
{
    return SetLineCharsByKind(value, extended, raw);
}

LONG CPtrF47StReceiptProperty::SetLineHeight(LONG value, LONG* extended, LONG raw, LONG mapMode)
{
    return SetLineHeightByKind(value, extended, raw, mapMode);
}

LONG CPtrF47StReceiptProperty::ApplyPaperWidth(LONG id, LONG width, LONG* extended)
{
    if (extended) *extended = 0;
    const LONG w = GetPaperLineWidth(id, width);
    if (w <= 0) {
        if (extended) *extended = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    AssignNumber(LineWidth, w);
    AssignNumber(LineWidthMax, w);
    AssignNumber(PageAreaX, w);
    if (!LineCharsList().empty()) {
        std::string list;
        // The old list gives the number of entries, and the new one is put together aside and
        // stored after the loop. Entry i comes from the first font of kind i; kind -2 never
        // matches, so the second height adds no entry.
        for (LONG i = 0; LineCharsEntry(i) >= 0; ++i) {
            for (size_t k = 0; k < FontCount(); ++k) {
                if (cellWords(Font(k), kFontKind) != i) continue;
                const LONG cellWidth = cellWords(Font(k), kCellWidth);
                list += std::to_string(cellWidth > 0 ? w / cellWidth : 0) + ",";
                break;
            }
        }
        if (!list.empty()) list.pop_back();
        LineCharsList() = plat::toUtf16(list);
        const LONG index = Number(FontIndex);
        if (const CPtrFont* current = index >= 0 ? Font(static_cast<size_t>(index)) : nullptr) {
            // The absolute value lets the 9 x 17 form of kind -2 share entry 2, which is 42
            // characters at 384 dots.
            const LONG entry = LineCharsEntry(std::labs(cellWords(current, kFontKind)));
            if (entry >= 0) AssignNumber(LineChars, entry);
        }
    }
    UpdateSidewaysMaxLines();
    return OPOS_SUCCESS;
}

LONG CPtrF47StReceiptProperty::GetPaperLineWidth(LONG, LONG) const
{
    // Both arguments are ignored; the 0 for other kinds makes ApplyPaperWidth refuse the change.
    return m_paperType == '0' || m_paperType == '3' ? 384 : 0;
}

}   // namespace posprinter
