/*
 * Converts between dots and map-mode units through a units-per-inch factor, and parses
 * comma-separated number lists into arrays ended by 0.
 */
#include "printerkit/station/StationUnits.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace printerkit::units {

namespace {

LONG unitsPerInch(LONG mapMode)
{
    switch (mapMode) {
    case kMapTwips: return 1440;
    case kMapEnglish: return 1000;
    case kMapMetric: return 2540;
    default: return 0;
    }
}

}   // namespace

LONG DotsToUnits(LONG dots, LONG mapMode, LONG dpi)
{
    if (mapMode == kMapDots) return dots;
    const LONG per = unitsPerInch(mapMode);
    if (per == 0 || dpi == 0) return 0;
    // Widened before multiplying, so that large dot counts do not overflow. At 203 dpi, 100 dots
    // in twips are 144000 / 203 = 709.4, raised to 710, which UnitsToDots turns back into 100.
    const long long n = static_cast<long long>(dots) * per;
    long long q = n / dpi;
    if (n % dpi) ++q;
    return static_cast<LONG>(q);
}

LONG UnitsToDots(LONG value, LONG mapMode, LONG dpi)
{
    if (mapMode == kMapDots) return value;
    const LONG per = unitsPerInch(mapMode);
    // An unknown mode still yields one dot for a value other than 0.
    if (per == 0) return value != 0 ? 1 : 0;
    const LONG dots = static_cast<LONG>(static_cast<long long>(value) * dpi / per);
    return (value != 0 && dots == 0) ? 1 : dots;
}

LONG ParseNumberList(const char* text, LONG capacity, LONG* out)
{
    const std::string s = text ? text : "";
    // Items are commas plus one, and the terminator adds another: "48,64" needs 3. A caller can
    // pass capacity 0 to learn the size first.
    const LONG needed = static_cast<LONG>(std::count(s.begin(), s.end(), ',')) + 2;
    if (capacity < needed || !out) return needed;
    size_t pos = 0;
    LONG n = 0;
    for (;;) {
        size_t comma = s.find(',', pos);
        const std::string item = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // An item that does not start with a number becomes 0, so a 0 in the array is not always
        // the end.
        out[n++] = static_cast<LONG>(std::strtol(item.c_str(), nullptr, 10));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    out[n] = 0;
    return needed;
}

}   // namespace printerkit::units
