/*
 * Turns a POSIX locale name into a Windows language id. Both public calls pass the same
 * environment value through languageOfLocale, so they agree.
 */
#include "platform/base/Locale.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {

LANGID languageOfLocale(const char* locale)
{
    const std::string name = locale ? locale : "";
    // "zh_TW.UTF-8" gives the language "zh" and the country "TW". A bare "zh" has no country and
    // falls through to 0x0804.
    const std::string lang = name.substr(0, name.find_first_of("_.@"));
    const size_t region = name.find('_');
    const std::string country = region == std::string::npos ? "" : name.substr(region + 1, 2);
    if (lang == "ja") return 0x0411;
    if (lang == "ko") return 0x0412;
    if (lang == "zh") {
        if (country == "TW") return 0x0404;
        if (country == "HK") return 0x0C04;
        return 0x0804;
    }
    return 0x0409;
}

}   // namespace plat

namespace {

const char* localeName()
{
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* s = std::getenv(v);
        // A variable set to nothing counts as unset.
        if (s && *s) return s;
    }
    return "";
}

}   // namespace

LANGID GetUserDefaultUILanguage() { return plat::languageOfLocale(localeName()); }
LCID GetUserDefaultLCID() { return plat::languageOfLocale(localeName()); }
