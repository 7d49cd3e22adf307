/*
 * Turns raw block fields and counter values into the texts the page and its counter dialog show.
 * The functions keep no state and work on their arguments alone, so they can be called in any
 * order.
 */
#include "pages/PrinterInfoPage/PrinterInfoTexts.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <string_view>

namespace printerinfopage {

namespace {
constexpr std::u16string_view kSouthAsiaFirmware = u"R-CMD-A";
}

std::u16string NameText(const std::u16string& printerName, const std::u16string& modelName)
{
    if (printerName.empty()) return kUnknown;
    if (modelName.empty() || modelName == printerName) return printerName;
    return printerName + u" (" + modelName + u")";
}

std::u16string FontText(const std::u16string& fontName, const std::u16string& firmware)
{
    if (!fontName.empty() && fontName[0] != u' ') return fontName;
    return firmware.find(kSouthAsiaFirmware) != std::u16string::npos ? u"South Asia" : u"Alphanumeric";
}

std::u16string TextOrUnknown(const std::u16string& text) { return text.empty() ? kUnknown : text; }

std::u16string CutModelName(std::u16string modelName)
{
    // The limit leaves room for a terminator in an 80-character field: 80 characters are cut to
    // 79, while 79 stay whole.
    if (modelName.size() > kModelNameChars - 1) modelName.resize(kModelNameChars - 1);
    return modelName;
}

std::u16string FieldText(const char16_t* field, size_t chars)
{
    // The bound is tested before each character is read, so a field without a terminator is not
    // overrun.
    const size_t limit = std::min(chars, kTextCountLimit);
    size_t n = 0;
    while (n < limit && field[n] != 0) ++n;
    return std::u16string(field, n);
}

std::u16string FormatFeedKm(DWORD count, DWORD resolution)
{
    if (count == 0) return u"0.000";
    if (resolution == 0) return std::u16string();
    // Multiplying by 30.0 keeps the product in floating point; in DWORD arithmetic it would wrap
    // for counts above 143165576.
    const double dots = (254.0 / resolution) * (count * 30.0);
    const std::uint64_t t = static_cast<std::uint64_t>(dots);
    // Both divisions cut off rather than round. With count 100000 and resolution 180, t is
    // 4233333, metres is 423 and the text is "0.423".
    const std::uint64_t metres = (t / 1000) / 10;
    std::string fraction = std::to_string(metres % 1000);
    // The remainder is below 1000 and so has at most three digits, which keeps the pad length from
    // going negative; 42 becomes "042".
    fraction.insert(0, 3 - fraction.size(), '0');
    return plat::toUtf16(std::to_string(metres / 1000) + "." + fraction);
}

std::u16string FormatCount(DWORD value) { return plat::toUtf16(std::to_string(value)); }

}   // namespace printerinfopage
