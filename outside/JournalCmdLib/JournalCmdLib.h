// JournalCmdLib stand-in: the ten exports the journal viewer binds by name, and the records they
// take. Loaded by absolute path as JournalCmdLib.so; it reaches the printer through PortCommLib.so
// from its own folder.
//
// The port record is the viewer's: word 0 the kind (0 "COMn", 1 "LPTn", 4 "WVNPRTn", a port of
// the port list), word 1 a pointer to the port text, words 6 to 21 the open block that
// QVCCC_Open takes alone. Results: 0 success (QVCCC_Open: 1), negative failures.
#pragma once

#include <cstddef>
#include <cstdint>

struct QVCCC_OpenBlock {
    std::uint32_t interfaceType;    //  0: 0 serial, 1 parallel, 6 spooler port
    std::uint32_t word7;            //  4
    std::uint32_t portNumber;       //  8: COMn: n - 1; WVNPRTn: n
    std::uint32_t words9to13[5];    // 12
    std::uint32_t parallelNumber;   // 32: LPTn: n - 1
    std::uint32_t words18to20[6];   // 36
    std::uint32_t timeoutMs;        // 60: per reply
};
static_assert(sizeof(QVCCC_OpenBlock) == 64);
static_assert(offsetof(QVCCC_OpenBlock, portNumber) == 8);
static_assert(offsetof(QVCCC_OpenBlock, parallelNumber) == 32);
static_assert(offsetof(QVCCC_OpenBlock, timeoutMs) == 60);

struct QVCCC_PortRecord {
    std::uint32_t portKind;       //  0: 0 serial, 1 parallel, 4 spooler port
    std::uint32_t pad;            //  4
    const char* portName;         //  8: "COM3", "LPT1", "WVNPRT012"
    std::uint32_t words2to5[4];   // 16
    QVCCC_OpenBlock open;         // 32
};
static_assert(sizeof(QVCCC_PortRecord) == 96);
static_assert(offsetof(QVCCC_PortRecord, portName) == 8);
static_assert(offsetof(QVCCC_PortRecord, open) == 32);

constexpr std::size_t QVCCC_INFO_TEXT = 80;   // each of the four printer-information texts
constexpr int QVCCC_CUSTOMIZE_VALUES = 25;
constexpr int QVCCC_MAX_KEYCODE_BYTES = 200;          // 100 graphics, two key codes each
constexpr std::int32_t QVCCC_MULTI_TONE = 0x160000;   // QVCCC_NVGraphicsToBMP: a 16-tone graphic
constexpr std::int32_t QVCCC_OPENED = 1;

constexpr std::int32_t QVCCC_ERR_ARGUMENT = -1;
constexpr std::int32_t QVCCC_ERR_PORT = -2;    // the port could not be opened
constexpr std::int32_t QVCCC_ERR_REPLY = -3;   // the printer did not answer as expected
constexpr std::int32_t QVCCC_ERR_FILE = -4;    // a file could not be written
constexpr std::int32_t QVCCC_ERR_NOT_OPEN = -5;

// Progress in thousandths, called on the caller's thread during the calls below.
using QVCCC_ProgressCallback = void (*)(std::int32_t thousandths);

extern "C" {
using RegisteredCallbackProgress_t = std::int32_t (*)(QVCCC_ProgressCallback callback);
// The printer name, firmware version, type and language font (GS I 0x43, 0x41, -, 0x45).
using GetPrinterInfo_t = std::int32_t (*)(const QVCCC_PortRecord* record, char (*info)[QVCCC_INFO_TEXT]);
// The 25 customize values; the printer's setting commands go to settingFile.
using QVCCC_GetCustomizeValue_t = std::int32_t (*)(const QVCCC_PortRecord* record, std::int32_t* values,
                                                   const char* settingFile);
// Key code pairs of the stored NV graphics; *count: key code bytes (at most 200).
using QVCCC_GetKeycode_t = std::int32_t (*)(const QVCCC_PortRecord* record, std::uint8_t* keyCodes,
                                            std::int32_t* count);
// One stored graphic as a BMP; QVCCC_MULTI_TONE for a 16-tone graphic, 0 for a monochrome one.
using QVCCC_NVGraphicsToBMP_t = std::int32_t (*)(const QVCCC_PortRecord* record, std::uint8_t keyCode1,
                                                 std::uint8_t keyCode2, const char* bmpPath,
                                                 std::uint8_t mode);
using QVCCC_Open_t = std::int32_t (*)(const QVCCC_OpenBlock* open);
using QVCCC_Write_t = std::int32_t (*)(const std::uint8_t* bytes, std::int32_t count, std::int32_t* written);
using QVCCC_Read_t = std::int32_t (*)(std::uint8_t* buffer, std::int32_t size, std::int32_t* received);
using QVCCC_Close_t = std::int32_t (*)();
using QVCCC_Terminate_t = std::int32_t (*)();
}
