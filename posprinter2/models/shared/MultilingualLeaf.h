// What every multilingual leaf of this service does alike, written once: the check of the
// connected printer's identity and multilingual font at enabling (with a step of the family's
// own after it), the multilingual font of the device's options applied at open, and the one table
// of font names with the code page and font values each selects. The controls' leaves and the
// device preparation's multilingual classes call these with their parts.
#pragma once

#include "posprinter2/control/CPtrInstanceFactory.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace posprinter2::mobile {

// One multilingual font name and what it selects: the multi-byte code page (none: unchanged),
// the receipt's GB18030 flag 0x80012 (none: unchanged) and the one-pass Thai flag 0x203EC.
struct MultilingualFontRow {
    std::string_view name;
    std::optional<LONG> codePage;
    std::optional<LONG> gb18030;
    LONG thaiOnePass;
};

// The row of a name (compared as it stands); the last row, code page 932, for any other name.
const MultilingualFontRow& FindMultilingualFont(std::string_view name);

// The parts the operations read and set.
struct LeafParts {
    CPtrBaseProperty* property = nullptr;
    printerkit::CPtrBaseInfo* info = nullptr;
    printerkit::CPtrOptions* options = nullptr;
};

// The font's values into the store: the flags of its row, and its code page as the store's
// multi-byte code page.
void SelectMultilingualFont(const LeafParts& parts, std::string_view name);

// Whether the open applies the options' font: 0x1000D non-zero, or exactly 1.
enum class FontSwitchTest { NonZero, One };
// The font of "OptionMultilingualFont": the Thai and Vietnamese names set the Thai flags, any
// other name is selected as above.
void ApplyMultilingualFont(const LeafParts& parts, FontSwitchTest test);

// The multilingual check at enabling. The identity is read unless cached; the maker (with
// 0x10000 at 2) and the model id must match (106/10003); the firmware text's read result, and
// with CapCharacterSet 11 that of the font name, become the result; the font name selects its
// row; then characterSet sets the character set and familyStep runs (either may be empty).
enum class IdentityCache { Read, Cached };
LONG VerifyMultilingualDevice(const LeafParts& parts, IdentityCache cache, const std::function<void()>& characterSet,
                              const std::function<void()>& familyStep, LONG* model, LONG* ext);

// The cutter the printer information's item 3 reports: CapRecPapercut and the cutter command
// type 0x40026 (34) when it has one, CapRecPapercut 0 (0x40026 as it was) when not.
void ApplyCutterFromInfo(const LeafParts& parts);

}   // namespace posprinter2::mobile
