// The character-set, international-set and multilingual-font lists that the model stores of both
// services answer, written once.
#pragma once

#include "platform/base/Types.h"

namespace printerkit::lists {

// The single-byte code pages of the single-byte models.
inline constexpr char16_t kSingleByte[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
// The same with Unicode (997) for a store told to map characters.
inline constexpr char16_t kSingleByteUnicode[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
// The same with the Kanji code page (932), which a multilingual font replaces.
inline constexpr char16_t kSingleByteKanji[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,932,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
// The code pages of the multi-font models.
inline constexpr char16_t kMultiFont[] =
    u"120,121,126,130,131,150,151,152,153,154,155,437,720,737,775,850,851,852,853,855,857,858,860,861,862,"
    u"863,864,865,866,869,874,932,936,949,950,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,"
    u"1258";
// The same without the Thai code page (874), for the multi-font standard models.
inline constexpr char16_t kMultiFontWithoutThai[] =
    u"120,121,126,130,131,150,151,152,153,154,155,437,720,737,775,850,851,852,853,855,857,858,860,861,862,"
    u"863,864,865,866,869,932,936,949,950,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,"
    u"1258";
// The code page the store's CharacterSetList must name for a character set that
// SelectCodePageCharacterSet selects by its code page: 874 for 20 to 26, 1258 for 30 and 31; null
// for any other value (a bad argument).
constexpr const char16_t* CodePageOfCharacterSet(LONG characterSet)
{
    if (characterSet >= 20 && characterSet <= 26) return u"874";
    if (characterSet == 30 || characterSet == 31) return u"1258";
    return nullptr;
}

// Every international character set.
inline constexpr char16_t kInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";
// What a multilingual model offers while a multilingual font is applied.
inline constexpr char16_t kMultilingual[] = u"120,121,126,130,131,437";
inline constexpr char16_t kMultilingualUnicode[] = u"120,121,126,130,131,437,997";
inline constexpr char16_t kThai[] = u"437,874";
inline constexpr char16_t kMultilingualInternational[] = u"0,16";
// The multilingual fonts, in the order the options name them.
inline constexpr char16_t kMultilingualFonts[] = u"CHINA GB18030,TAIWAN BIG-5,VIETNAMESE,THAI 3 PASS,THAI 1 PASS";

}   // namespace printerkit::lists
