// What the mobile families of both printer services share about the paper layout, the battery and
// ruled lines: the number lists of the layout strings and replies, the unit conversions, the layout
// rules (one body, each family's differences a row of rules), the layout command and request, the
// reading of the layout reply, the battery bits and the fitting of a ruled line into its area.
//
// Number lists are read strictly: a field that is not a whole 32-bit decimal (an optional sign and
// digits, nothing else) makes the list unusable rather than counting as 0.
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"
#include "printerkit/mobile/PaperLayoutInfo.h"

#include <array>
#include <string>
#include <vector>

namespace printerkit::mobile {

using posshared::CStringEx;

// The fields of a list between delimiters (the last one runs to the end of the text, or to a NUL).
std::vector<std::string> SplitFields(const std::string& text, char delimiter);
// A whole 32-bit signed decimal.
bool ParseWholeDecimal(const std::string& field, LONG* value);
// The number of fields plus one. The fields go to values 0 .. fields - 1 with a terminating 0 when
// that fits in capacity; a field that is not a whole decimal gives 0 and stores nothing.
LONG SplitNumberList(const std::string& text, char delimiter, LONG* values, LONG capacity);

// A length in the current MapMode (dpi the receipt's) to tenths of a millimetre, rounding up: in
// MapMode 4 (0.01 mm) v becomes (v + 9) / 10 for v of 1 or more and v / 10 otherwise.
LONG UnitsToTenths(LONG value, LONG mapMode, LONG dpi);
// The same, truncating toward zero (the label models): through dots to 0.01 mm, then / 10.
LONG UnitsToTenthsTruncated(LONG value, LONG mapMode, LONG dpi);
// A length of the printer's layout reply (tenths, or dots when inDots) to the current MapMode.
// The receipt models take tenths straight to 0.01 mm in MapMode 4 (metricShortcut); the label
// models go through dots in every MapMode.
LONG ReplyToUnits(LONG value, bool inDots, LONG mapMode, LONG dpi, bool metricShortcut = true);

// The layout string of the set-layout DirectIO ("kind,d1,d2,d3,d4,d5,width", the last six in the
// MapMode) as a record with the default print width: false unless it holds exactly seven whole
// numbers. The lengths become tenths, rounded up (UnitsToTenths) or truncated.
bool ReadPaperLayoutList(const std::string& text, LONG mapMode, LONG dpi, bool truncate, PaperLayoutInfo* out);

// The rules of paper with marks (kind 51): layout value 1 is 0 or 284 .. length1Max, value 2 within
// d2Min .. d2Max, value 3 within d3Min .. 50, values 4 and 5 are 0, and by the signs of values 2
// and 3 (the distances taken as magnitudes):
//   d2 < 0, d3 < 0:   |d3| > |d2| + 20, and value 1 (when not 0) > |d3|;
//   d2 < 0, d3 >= 0:  refused, or no further rule with negativeGapAlone;
//   d2 >= 0, d3 < 0:  d2 + |d3| > 20, and value 1 (when not 0) > d2 + |d3|;
//   d2 >= 0, d3 >= 0: d2 >= d3 + 20 (d2 > d3 + 20 with strictGap), and value 1 (when not 0) >= d2.
struct MarkLayoutRule {
    LONG length1Max;
    LONG d2Min, d2Max;
    LONG d3Min;
    bool negativeGapAlone;
    bool strictGap;
};
// A receipt family's rules, with and without a cutter (CapRecPapercut): the mark rule and the paper
// widths (tenths; 0 ends the list) that plain paper (48) and paper with marks (51) may have.
struct ReceiptLayoutRules {
    struct ByCutter {
        MarkLayoutRule marks;
        std::array<LONG, 2> paperWidths;
    };
    ByCutter withoutCutter, withCutter;
};
// The first service's F17 receipt models (80 mm), its F47 models (58 mm), and the second service's
// F172 models (80 mm, 58 mm only with a cutter; the floors of values 2 and 3 by the cutter).
extern const ReceiptLayoutRules kF17ReceiptLayoutRules;
extern const ReceiptLayoutRules kF47ReceiptLayoutRules;
extern const ReceiptLayoutRules kF172ReceiptLayoutRules;

// A receipt layout by a family's rules: 0 when acceptable, 106 otherwise (also for no record, and
// for every kind but 48 and 51).
LONG ValidateReceiptPaperLayout(const PaperLayoutInfo* layout, const ReceiptLayoutRules& rules, bool cutter);
// The label models' layout rules (plain 48, gap labels 49, black-mark labels 50, marks 51; paper
// width 29 to 60 mm): 0 when acceptable, 106 otherwise (also for no record).
LONG ValidateLabelPaperLayout(const PaperLayoutInfo* layout);
// The print width that goes with a receipt layout: lineDots for the kinds '0' and '3', 0 for any
// other kind.
LONG GetPrintWidthDots(LONG layoutType, LONG lineDots = 576);

// The layout command of a record (none for no record): FS ( L pL pH 0x21 kind, the six lengths
// each followed by ';', then GS W with the print width.
void MakePaperLayout(CStringEx& out, const PaperLayoutInfo* layout);
// The layout request FS ( L 2 0 0x22 m: m 0x40 for kind 0, 0x50 otherwise.
void MakePaperLayoutRequest(CStringEx& out, LONG kind);

// Reads the printer's layout reply ('7' 'K' "40" or "80" (dots) and the 0x1F-separated header,
// kind digit, five layout values and paper width) into record, in the current MapMode; false when
// the reply is not a layout reply or a field is not a whole decimal, the record then unchanged.
bool ParsePaperLayoutReply(const CStringEx& reply, LONG mapMode, LONG dpi, PaperLayoutInfo* record,
                           bool* inDots, bool metricShortcut = true);
// "kind,d1,d2,d3,d4,d5,width".
std::string FormatPaperLayout(const PaperLayoutInfo& layout);

// The bits of a level character: the plain table and the one for the battery mode 1.
LONG MapBatteryLevel(BYTE level, LONG bits);
LONG MapBatteryLevelAlt(BYTE level, LONG bits);
// The status bits of a battery reply ('7' 'E' charger level NUL): the charger ('0' 0x100,
// '1' 0x200) and the level by the table; false when the reply is not five bytes long.
bool BatteryStatusBits(const CStringEx& reply, bool altTable, LONG* bits);

// A ruled line (x1, y1, x2, y2) given relative to its area (x, y, width, height), in dots, made
// absolute: for kind 650 both points are relative to the area and the line is kept inside it by its
// thickness 2^widthExponent; for kind 651 the second point is relative to the first; any other kind
// gives a second point of 0, 0. Print directions 2 and 4 exchange x and y.
using DotQuad = std::array<LONG, 4>;
void FitRuledLineToArea(LONG kind, LONG widthExponent, DotQuad& line, const DotQuad& area, LONG direction);

}   // namespace printerkit::mobile
