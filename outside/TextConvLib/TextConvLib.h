// TextConvLib stand-in: the five exports the Unicode adapter binds by name. Every result is a
// 16-bit signed value, negative for a failure; a handle is a positive 16-bit value.
//
// A table is an ordered list of code pages, each with the number its ESC t command selects, read
// from TextConvTables/ beside the library. TvucOpenHandleW opens the file the name names when it
// exists there, else the table its suffix names ("_jpn.txt", "_sc.txt", "_tc.txt", "_sa.txt",
// "_ank.txt"); a name that is not a plain file name, or names no known suffix, gives -1.
//
// Output: ASCII and control characters (ESC too) pass as they are; another character takes the
// first page holding it, preceded by 1B 74 n when n differs from the page last selected; a
// character in no page is "?". After a switch the output ends on ESC t of the first page. Pages
// that no ESC t selects (the double-byte ones) are written without a switch.
#pragma once

#include <cstdint>

extern "C" {
using TvucOpenHandleW_t = std::int16_t (*)(const char16_t* tableName, const char16_t* typeName);
using TvucCloseHandle_t = std::int16_t (*)(std::int16_t handle);
// encodeType 2: the text is UTF-16 (the only type taken).
using TvucSetEncodeType_t = std::int16_t (*)(std::int16_t handle, std::int32_t encodeType);
using TvucSetData_t = std::int16_t (*)(std::int16_t handle, const char16_t* text, std::uint32_t byteLength);
// A null buffer stores the size of the output in *size; a buffer of at least that size is filled.
using TvucGetOutputData_t = std::int16_t (*)(std::int16_t handle, std::uint8_t* buffer, std::uint32_t* size);
}
