// The user's locale as the system's language ids: read from the locale environment (LC_ALL, then
// LC_MESSAGES, then LANG). ja 1041, ko 1042, zh_CN (and zh_SG) 2052, zh_TW 1028, zh_HK 3076,
// anything else (also C and POSIX) 1033.
#pragma once

#include "platform/base/Types.h"

using LANGID = WORD;
using LCID = DWORD;

LANGID GetUserDefaultUILanguage();
LCID GetUserDefaultLCID();

#ifndef PRIMARYLANGID
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)
#endif

namespace plat {

// The language id of a locale name ("ja_JP.UTF-8" -> 1041).
LANGID languageOfLocale(const char* locale);

}   // namespace plat
