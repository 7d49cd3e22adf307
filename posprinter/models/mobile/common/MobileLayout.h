// What the mobile families' paper-layout, battery and ruled-line commands share: the number lists
// of the layout strings and replies, the unit conversions, the layout rules of the receipt models,
// the reading of the layout reply, the battery bits and the fitting of a ruled line into its area.
//
// Number lists are read strictly: a field that is not a whole 32-bit decimal (an optional sign and
// digits, nothing else) makes the list unusable rather than counting as 0.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/PaperLayoutInfo.h"
#include "posshared/CStringEx.h"

#include <array>
#include <string>
#include <vector>

namespace posprinter::mobile {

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

// The receipt models' layout rules (plain paper 48 and paper with marks 51, paper width 80 mm):
// 0 when acceptable, 106 otherwise (also for no record).
LONG ValidateReceiptPaperLayout(const PaperLayoutInfo* layout);
// The label models' layout rules (plain 48, gap labels 49, black-mark labels 50, marks 51; paper
// width 29 to 60 mm): 0 when acceptable, 106 otherwise (also for no record).
LONG ValidateLabelPaperLayout(const PaperLayoutInfo* layout);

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

}   // namespace posprinter::mobile
