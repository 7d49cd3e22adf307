// The code-page mapper's exports: printer bytes to the UTF-16 units the printer would print, under
// a selected code table (ESC t) and international character set (ESC R). Callers load
// CodePageMapper.so by absolute path and look these names up; the typedefs are for them.
//
// Every export takes the module lock, so any thread may call; the result callback runs on the
// caller's thread inside QVCUC_Convert, after the lock is released.
#pragma once

#include <cstddef>
#include <cstdint>

enum QVCUCResultCode : std::int32_t {
    QVCUC_SUCCESS = 0,
    QVCUC_ERR_PARAM = -2,   // bad argument, or no table loaded under the selected parameter
    QVCUC_ERR_OPEN = -3,    // a file cannot be opened, or the settings file has no sections
    QVCUC_ERR_MEMORY = -4,
    QVCUC_ERR_NOTFOUND = -5,   // the byte is not in the table
};

// Output of QVCUC_Convert: UTF-16LE bytes and their count in bytes.
using QVCUC_ResultCallback = void (*)(const std::uint8_t* utf16le, std::size_t byteCount);

extern "C" {
using QVCUC_Initialize_t = std::int32_t (*)(const char* settingsPath);
using QVCUC_Finalize_t = void (*)();
using QVCUC_RegistNotifyResultCallback_t = std::int32_t (*)(QVCUC_ResultCallback callback);
using QVCUC_UnregistNotifyResultCallback_t = void (*)();
using QVCUC_SetEncodeType_t = std::int32_t (*)(std::int32_t type);
using QVCUC_SetInternationalCharSet_t = std::int32_t (*)(std::int32_t param);
using QVCUC_SetCodeTable_t = std::int32_t (*)(std::int32_t param);
using QVCUC_Convert_t = std::int32_t (*)(const std::uint8_t* bytes, std::size_t count);
using QVCUC_ConvertSingleByte_t = std::int32_t (*)(std::int32_t byte, char16_t* unit);
}
