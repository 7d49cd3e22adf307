/*
 * Checks paper layouts against the printers' limits, converts them between the application's
 * units, tenths and dots, and turns them into commands and back from replies and text. A layout is
 * a kind, five distances and a paper width, in that order in the text list, the reply and the
 * command alike. List and reply go through the same field splitter and number parser and write
 * their result only once everything has been read. The battery level tables and the fitting of
 * ruled lines stand apart from this.
 */
#include "printerkit/mobile/MobileLayout.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"

#include <cstdlib>
#include <limits>
#include <utility>

namespace printerkit::mobile {

using namespace plat::opos;

namespace {

// The kinds are the character codes of the digits '0' and '3'; a reply carries the bare digit, to
// which ParsePaperLayoutReply adds 48.
constexpr LONG kPlain = 48, kMarks = 51;

LONG magnitude(LONG v) { return v < 0 ? -v : v; }

bool inRange(LONG v, LONG lo, LONG hi) { return v >= lo && v <= hi; }

// Layout values 1 to 5 of paper with marks by one rule.
bool marksAcceptable(const PaperLayoutInfo& p, const MarkLayoutRule& r)
{
    // The first distance, a, is the length, and 0 means it is not given, so the comparisons with
    // it are skipped then.
    const LONG a = p.distance1, b = p.distance2, c = p.distance3;
    if (!(a == 0 || inRange(a, 284, r.length1Max)) || !inRange(b, r.d2Min, r.d2Max) || !inRange(c, r.d3Min, 50))
        return false;
    if (p.distance4 != 0 || p.distance5 != 0) return false;
    if (b < 0 && c >= 0) return r.negativeGapAlone;
    // With both negative, c must lie more than 20 beyond b: for b -50, c -70 is refused and -71
    // passes, and a given length must be above 71.
    if (b < 0) return magnitude(c) > magnitude(b) + 20 && (a == 0 || a > magnitude(c));
    // With opposite signs the gap is the sum of both magnitudes: b 10 with c -10 makes 20 and is
    // refused, c -11 passes.
    if (c < 0) return b + magnitude(c) > 20 && (a == 0 || a > b + magnitude(c));
    // The strict rule differs at the limit only: b 50 with c 30 passes without it and fails with
    // it.
    return (r.strictGap ? b > c + 20 : b >= c + 20) && (a == 0 || a >= b);
}

BYTE lo(size_t v) { return static_cast<BYTE>(v & 0xFF); }
BYTE hi(size_t v) { return static_cast<BYTE>((v >> 8) & 0xFF); }

}   // namespace

// Both rows are alike, so the cutter makes no difference to this printer. The 0 in the widths
// fills the place of a second width.
const ReceiptLayoutRules kF17ReceiptLayoutRules = {
    {{1550, -98, 3000, -173, false, false}, {800, 0}},
    {{1550, -98, 3000, -173, false, false}, {800, 0}},
};
const ReceiptLayoutRules kF47ReceiptLayoutRules = {
    {{3100, -39, 3000, -118, false, false}, {580, 0}},
    {{3100, -39, 3000, -118, false, false}, {580, 0}},
};
// Here the cutter matters: the lowest values of distances 2 and 3 differ, and only one row takes a
// second paper width, 580.
const ReceiptLayoutRules kF172ReceiptLayoutRules = {
    {{3100, -72, 3000, -153, true, true}, {800, 0}},
    {{3100, -56, 3000, -137, true, true}, {800, 580}},
};

// Cuts the text at its first zero byte and keeps empty fields: "1,,2" gives three fields, "1,"
// gives two, and an empty text gives one empty field.
std::vector<std::string> SplitFields(const std::string& text, char delimiter)
{
    const std::string s = text.substr(0, text.find('\0'));
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(delimiter, start);
        fields.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

// Takes an optional sign and digits only. Blanks, an empty field, a lone sign or a number outside
// LONG give false and leave the value untouched.
bool ParseWholeDecimal(const std::string& field, LONG* value)
{
    size_t i = field.empty() ? 0 : (field[0] == '-' || field[0] == '+' ? 1 : 0);
    if (i >= field.size()) return false;
    long long v = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        v = v * 10 + (field[i] - '0');
        // Stops before the long long itself could overflow on a long row of digits. One more than
        // the maximum is let through because it is the magnitude of the smallest LONG; without a
        // minus sign the range check below refuses it.
        if (v > static_cast<long long>(std::numeric_limits<LONG>::max()) + 1) return false;
    }
    if (field[0] == '-') v = -v;
    if (v < std::numeric_limits<LONG>::min() || v > std::numeric_limits<LONG>::max()) return false;
    *value = static_cast<LONG>(v);
    return true;
}

// Returns the number of fields plus one for the closing zero, or 0 if any field is not a number:
// "1,2" gives 3 and stores 1, 2, 0. A result above the capacity means nothing was stored, so the
// caller must compare before using the values.
LONG SplitNumberList(const std::string& text, char delimiter, LONG* values, LONG capacity)
{
    const std::vector<std::string> fields = SplitFields(text, delimiter);
    std::vector<LONG> numbers(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (!ParseWholeDecimal(fields[i], &numbers[i])) return 0;
    const LONG result = static_cast<LONG>(fields.size()) + 1;
    if (result > capacity || !values) return result;
    for (size_t i = 0; i < numbers.size(); ++i) values[i] = numbers[i];
    values[numbers.size()] = 0;
    return result;
}

LONG UnitsToTenths(LONG value, LONG mapMode, LONG dpi)
{
    // Rounds positive values up, so 11 becomes 2. Negative values must not get the added 9: -15
    // becomes -1, where (-15 + 9) / 10 would give 0.
    if (mapMode == kMapMetric) return value >= 1 ? (value + 9) / 10 : value / 10;
    const LONG dots = CPtrMisc::UnitsToDots(value, mapMode, dpi);
    return (CPtrMisc::DotsToUnits(dots, kMapMetric, dpi) + 9) / 10;
}

// Goes through dots even for metric input, so the value is first brought to the printer's dot grid
// and then cut.
LONG UnitsToTenthsTruncated(LONG value, LONG mapMode, LONG dpi)
{
    const LONG dots = CPtrMisc::UnitsToDots(value, mapMode, dpi);
    return CPtrMisc::DotsToUnits(dots, kMapMetric, dpi) / 10;
}

LONG ReplyToUnits(LONG value, bool inDots, LONG mapMode, LONG dpi, bool metricShortcut)
{
    if (mapMode == kMapMetric && metricShortcut) return value * 10;
    // A reply is either in dots already or in tenths, which times ten are metric units.
    const LONG dots = inDots ? value : CPtrMisc::UnitsToDots(value * 10, kMapMetric, dpi);
    return CPtrMisc::DotsToUnits(dots, mapMode, dpi);
}

LONG ValidateReceiptPaperLayout(const PaperLayoutInfo* layout, const ReceiptLayoutRules& rules, bool cutter)
{
    if (!layout) return OPOS_E_ILLEGAL;
    const PaperLayoutInfo& p = *layout;
    const ReceiptLayoutRules::ByCutter& r = cutter ? rules.withCutter : rules.withoutCutter;
    bool ok = false;
    if (p.layoutType == kPlain)
        ok = p.distance1 == 0 && p.distance2 == 0 && p.distance3 == 0 && p.distance4 == 0 && p.distance5 == 0;
    else if (p.layoutType == kMarks)
        ok = marksAcceptable(p, r.marks);
    // Zero is refused first, otherwise it would match the filler in a table row that has only one
    // width.
    const bool widthOk = p.paperWidth != 0 && (p.paperWidth == r.paperWidths[0] || p.paperWidth == r.paperWidths[1]);
    return ok && widthOk ? 0 : OPOS_E_ILLEGAL;
}

LONG ValidateLabelPaperLayout(const PaperLayoutInfo* layout)
{
    if (!layout) return OPOS_E_ILLEGAL;
    const PaperLayoutInfo& p = *layout;
    const LONG l = p.distance1, b = p.distance2, c = p.distance3, d = p.distance4, e = p.distance5;
    const bool lengthOk = l == 0 || inRange(l, 284, 1550);
    bool ok = false;
    switch (p.layoutType) {
    case kPlain: ok = l == 0 && b == 0 && c == 0 && d == 0 && e == 0; break;
    // A given length must exceed the gap and the mark together: b 300 with c 20 needs more than
    // 320.
    case 49:
        ok = lengthOk && inRange(b, 0, 1500) && inRange(c, 0, 50) && d == 0 && inRange(e, -15, 0) &&
            (l == 0 || l > b + c);
        break;
    case 50:
        ok = lengthOk && inRange(b, -15, 1500) && inRange(c, 0, 50) && inRange(d, 0, 15) && inRange(e, -15, 15) &&
            c >= d;
        // The fifth distance decides how much the length has to cover: at 0 or above it is |b| +
        // c, below 0 the fourth distance is added. With b 300, c 20 and d 10 that is more than 320
        // or more than 330.
        if (ok && e >= 0) ok = d >= e && (l == 0 || l > magnitude(b) + c);
        else if (ok) ok = l == 0 || l > magnitude(b) + magnitude(d) + c;
        break;
    case kMarks: ok = marksAcceptable(p, {1550, -150, 1500, -290, false, false}); break;
    default: break;
    }
    return ok && inRange(p.paperWidth, 290, 600) ? 0 : OPOS_E_ILLEGAL;
}

LONG GetPrintWidthDots(LONG layoutType, LONG lineDots) { return layoutType == kPlain || layoutType == kMarks ? lineDots : 0; }

void MakePaperLayout(CStringEx& out, const PaperLayoutInfo* layout)
{
    out.clear();
    if (!layout) return;
    std::string numbers;
    for (LONG v : {layout->distance1, layout->distance2, layout->distance3, layout->distance4, layout->distance5,
                   layout->paperWidth})
        numbers += std::to_string(v) + ';';
    // pL counts the function byte and the kind besides the numbers and their separators.
    const size_t length = 2 + numbers.size();
    // For five zero distances and a width of 800 the numbers are "0;0;0;0;0;800;", 14 characters,
    // so the length sent is 16.
    out.insert(out.end(), {0x1C, 0x28, 0x4C, lo(length), hi(length), 0x21, static_cast<BYTE>(layout->layoutType & 0xFF)});
    out.insert(out.end(), numbers.begin(), numbers.end());
    // GS W follows in the same buffer, so the print width is set together with the layout. It is
    // sent in two bytes, low byte first.
    const auto width = static_cast<size_t>(layout->printWidth);
    out.insert(out.end(), {0x1D, 0x57, lo(width), hi(width)});
}

void MakePaperLayoutRequest(CStringEx& out, LONG kind)
{
    out.assign({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, static_cast<BYTE>(kind == 0 ? 0x40 : 0x50)});
}

bool ReadPaperLayoutList(const std::string& text, LONG mapMode, LONG dpi, bool truncate, PaperLayoutInfo* out)
{
    LONG v[8] = {};
    // Eight is seven numbers and the closing zero, so a list with more or fewer fields is refused.
    if (!out || SplitNumberList(text, ',', v, 8) != 8) return false;
    // Starts at 1 because the first number is the kind, which has no unit.
    for (int i = 1; i < 7; ++i)
        v[i] = truncate ? UnitsToTenthsTruncated(v[i], mapMode, dpi) : UnitsToTenths(v[i], mapMode, dpi);
    *out = PaperLayoutInfo{v[0], v[1], v[2], v[3], v[4], v[5], v[6], PaperLayoutInfo{}.printWidth};
    return true;
}

bool ParsePaperLayoutReply(const CStringEx& reply, LONG mapMode, LONG dpi, PaperLayoutInfo* record, bool* inDots,
                           bool metricShortcut)
{
    *inDots = false;
    // At least four bytes are needed because the third and fourth are read below to tell the unit.
    if (!record || reply.size() < 4 || !(reply[0] == 0x37 || reply[1] == 0x4B)) return false;
    const std::vector<std::string> fields =
        SplitFields(std::string(reinterpret_cast<const char*>(reply.data()), reply.size()), 0x1F);
    // The header, the kind digit, five layout values and the paper width.
    if (fields.size() != 8) return false;
    LONG numbers[8] = {};
    for (size_t i = 1; i < fields.size(); ++i)
        if (!ParseWholeDecimal(fields[i], &numbers[i])) return false;
    if (!inRange(numbers[1], 0, 3)) return false;
    const bool dots = reply[2] == '8' && reply[3] == '0';
    // Works on a copy, so a refused reply leaves the record alone and members the reply does not
    // carry keep their values.
    PaperLayoutInfo out = *record;
    out.layoutType = numbers[1] + 48;
    LONG* targets[6] = {&out.distance1, &out.distance2, &out.distance3, &out.distance4, &out.distance5,
                        &out.paperWidth};
    // The numbers are two places ahead of the targets, behind the header and the kind.
    for (int i = 0; i < 6; ++i) *targets[i] = ReplyToUnits(numbers[i + 2], dots, mapMode, dpi, metricShortcut);
    *record = out;
    *inDots = dots;
    return true;
}

std::string FormatPaperLayout(const PaperLayoutInfo& p)
{
    std::string text;
    for (LONG v : {p.layoutType, p.distance1, p.distance2, p.distance3, p.distance4, p.distance5, p.paperWidth}) {
        if (!text.empty()) text += ',';
        text += std::to_string(v);
    }
    return text;
}

LONG MapBatteryLevel(BYTE level, LONG bits)
{
    static constexpr LONG kBits[] = {0x02, 0x04, 0x20, 0x40, 0x08, 0x80, 0x10};
    // Adds one bit and keeps those already given; a level outside '0' to '6' adds none. Level '3'
    // adds 0x40.
    return level >= '0' && level <= '6' ? bits | kBits[level - '0'] : bits;
}

LONG MapBatteryLevelAlt(BYTE level, LONG bits)
{
    // The two lowest levels share 0x02 here, which moves the levels '2' to '5' one bit back
    // compared with the other table.
    static constexpr LONG kBits[] = {0x02, 0x02, 0x04, 0x20, 0x40, 0x08, 0x10};
    return level >= '0' && level <= '6' ? bits | kBits[level - '0'] : bits;
}

bool BatteryStatusBits(const CStringEx& reply, bool altTable, LONG* bits)
{
    *bits = 0;
    if (reply.size() != 5) return false;
    if (reply[2] == '0') *bits |= 0x100;
    // The third byte gives 0x100 or 0x200 and the fourth gives the level: '1' and '2' make 0x220
    // with the first table and 0x204 with the other.
    if (reply[2] == '1') *bits |= 0x200;
    *bits = altTable ? MapBatteryLevelAlt(reply[3], *bits) : MapBatteryLevel(reply[3], *bits);
    return true;
}

// Moves a line from positions relative to the area to absolute ones, and for kind 650 shifts it so
// that its thickness stays within the area's edge. The last two values are an end point for kind
// 650 and a size for 651.
void FitRuledLineToArea(LONG kind, LONG widthExponent, DotQuad& line, const DotQuad& area, LONG direction)
{
    LONG x1 = line[0] + area[0], y1 = line[1] + area[1], x2 = 0, y2 = 0;
    if (kind == 650) {
        x2 = line[2] + area[0];
        y2 = line[3] + area[1];
    } else if (kind == 651) {
        x2 = x1 + line[2];
        y2 = y1 + line[3];
    }
    LONG left = area[0], top = area[1], right = area[0] + area[2], bottom = area[1] + area[3];
    // In these two directions the axes change places. The edges above are not swapped, so the
    // comparisons below set the turned line against the area as given.
    if (direction == 2 || direction == 4) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (kind == 650) {
        // The line's own course: 2 runs towards smaller x, 3 towards larger y, 4 towards smaller
        // y, and 1 is the rest. x is tested first, so a slanted line towards smaller x counts as
        // 2.
        const LONG d = x1 > x2 ? 2 : y1 < y2 ? 3 : y1 > y2 ? 4 : 1;
        // The thickness is a power of two; an exponent outside 0 to 30 gives 0, which also keeps
        // the shift defined.
        const LONG t = widthExponent >= 0 && widthExponent < 31 ? LONG{1} << widthExponent : 0;
        LONG shift = 0;
        switch (d) {
        case 1:
            // With the bottom at 100, a thickness of 8 and y1 at 95 only 5 dots are left, so the
            // line moves up by 3 to 92.
            if (bottom - y1 < t) shift = (bottom - t) - y1;
            y1 += shift, y2 += shift;
            break;
        case 2:
            // Here the thickness extends the other way: with the top at 0, a thickness of 8 and y1
            // at 3 the line moves down by 4 to 7, filling dots 0 to 7.
            if (y1 - top < t) shift = (top + t - 1) - y1;
            y1 += shift, y2 += shift;
            break;
        case 3:
            if (right - x1 < t) shift = (right - t) - x1;
            x1 += shift, x2 += shift;
            break;
        default:
            if (x1 - left < t) shift = (left + t - 1) - x1;
            x1 += shift, x2 += shift;
            break;
        }
    }
    line = {x1, y1, x2, y2};
}

}   // namespace printerkit::mobile
