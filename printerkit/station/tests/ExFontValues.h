// The device key's values that register external fonts (one entry a font in each list), as the
// station stores read them: for the tests of the kit and of the services that register fonts.
#pragma once

#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <utility>

namespace printerkit::testing {

struct ExFontValues {
    DWORD count;
    const char16_t* width;
    const char16_t* height;
    const char16_t* baseLine;
    const char16_t* lineFeed;
    const char16_t* registered;
    const char16_t* codePage;
    const char16_t* station;
};

// Writes the fonts' values into the device key `key` of HKEY_LOCAL_MACHINE.
inline void registerExFonts(const char16_t* key, const ExFontValues& fonts)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, u"ExFontCount", fonts.count), ERROR_SUCCESS);
    const std::pair<const char16_t*, const char16_t*> texts[] = {
        {u"ExFontWidth", fonts.width},       {u"ExFontHeight", fonts.height},
        {u"ExFontBaseLine", fonts.baseLine}, {u"ExFontLineFeed", fonts.lineFeed},
        {u"ExFontRegistered", fonts.registered}, {u"ExFontCodePage", fonts.codePage},
        {u"ExFontStation", fonts.station}};
    for (const auto& [name, value] : texts)
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, name, value), ERROR_SUCCESS) << plat::toUtf8(name);
}

}   // namespace printerkit::testing
