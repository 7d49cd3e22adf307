// What the printer-information page and its counter dialog show, as plain functions: the name,
// font and identity texts of the printer-information block and the counters' formats.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <string>

namespace printerinfopage {

inline constexpr char16_t kUnknown[] = u"Unknown";
// The longest model name the block keeps (80 characters with the terminator).
constexpr size_t kModelNameChars = 80;
// Texts of the block are counted up to this many characters.
constexpr size_t kTextCountLimit = 260;

// The printer name, and the model name in brackets behind it when that is given and differs;
// "Unknown" without a printer name.
std::u16string NameText(const std::u16string& printerName, const std::u16string& modelName);
// The block's font name unless it is empty or begins with a blank; otherwise "South Asia" when the
// firmware names the South Asian command set ("R-CMD-A"), else "Alphanumeric".
std::u16string FontText(const std::u16string& fontName, const std::u16string& firmware);
// A block text, or "Unknown" when it is empty.
std::u16string TextOrUnknown(const std::u16string& text);
// The model name as the page keeps it: at most kModelNameChars - 1 characters.
std::u16string CutModelName(std::u16string modelName);
// A text of a fixed block field: up to its terminator or the field's end.
std::u16string FieldText(const char16_t* field, size_t chars);

// The paper-feed counter in kilometres with three decimals ("0.423"); 0 gives "0.000", and a
// resolution of 0 gives no text.
std::u16string FormatFeedKm(DWORD count, DWORD resolution);
std::u16string FormatCount(DWORD value);

}   // namespace printerinfopage
