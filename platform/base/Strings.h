// Wide (UTF-16) and narrow text, code-page conversion and small text helpers.
#pragma once

#include "platform/base/Types.h"

#include <cstdarg>
#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;     // the configured "ANSI" page
constexpr UINT CP_OEMCP = 1;   // the configured "OEM" page
constexpr UINT CP_UTF8 = 65001;

// Win32-style conversions. Invalid input never fails: undecodable bytes become U+FFFD
// (or '?' when encoding into a code page). With cchWideChar/cbMultiByte 0 the call returns
// the needed size; a srcLen of -1 means "up to and including the terminating zero".
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, char16_t* dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefaultChar);
UINT GetACP();
UINT GetOEMCP();

// Conversion flags. With MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS (UTF-8 only) invalid input
// fails with ERROR_NO_UNICODE_TRANSLATION instead of being replaced. Other flags are accepted and
// ignored; no best-fit mapping is ever made.
constexpr DWORD MB_PRECOMPOSED = 0x00000001u;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008u;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080u;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400u;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

namespace plat {

// UTF-8 <-> UTF-16. Invalid sequences become U+FFFD.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// Code pages: 437, 850, 858, 860, 863, 865, 866, 874, 932, 936 and 54936 (as GB18030), 949, 950,
// 51949, 1252, 65001, and CP_ACP / CP_OEMCP for the configured pages. Unknown pages give false
// from isCodePageSupported and convert as UTF-8.
bool isCodePageSupported(UINT codePage);
std::u16string decode(UINT codePage, std::string_view bytes);
std::string encode(UINT codePage, std::u16string_view text, bool* lossy = nullptr);

// The "ANSI" page defaults to 65001 and the "OEM" page to 437; POSSUITE_ACP and
// POSSUITE_OEMCP override them, and tests may set them.
void setAnsiCodePage(UINT codePage);
void setOemCodePage(UINT codePage);

// Comparison and case without regard to locale (ASCII and Latin-1 letters fold).
int compareNoCase(std::u16string_view a, std::u16string_view b);
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::u16string_view a, std::u16string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);
std::u16string toUpper(std::u16string_view s);
std::u16string toLower(std::u16string_view s);
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
// One unit as the comparisons above fold it: for hashing names that compare without regard to case.
char16_t foldCase(char16_t c);
std::u16string trim(std::u16string_view s);
std::string trim(std::string_view s);

// printf-style formatting of wide text. Supports the flags, width, precision and length modifiers
// the system uses (%d %i %u %x %X %o %c %s %S %ls %hs %p %f %e %g %%, with h, l, ll, I64).
// %s takes a wide string (const char16_t*), %S and %hs a narrow UTF-8 string, %c a wide character.
std::u16string formatW(const char16_t* format, ...);
std::u16string vformatW(const char16_t* format, va_list args);
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Length of a zero-terminated wide string.
size_t wcslen16(const char16_t* s);
// Number parsing as the C library does it (leading blanks, sign, base 0 allows 0x).
long wcstol16(const char16_t* s, char16_t** end, int base);
unsigned long wcstoul16(const char16_t* s, char16_t** end, int base);
int wtoi(const char16_t* s);

}   // namespace plat
