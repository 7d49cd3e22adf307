// The receipt renderer's exports and callback records, as the viewer binds them.
#pragma once

#include <cstdint>

namespace journalviewer {

// Callbacks get a value the viewer ignores and a pointer to their record.
using QVS_Callback = void (*)(std::int32_t value, const void* record);

enum class RenderCallback : std::int32_t {
    Line = 0,
    Feed = 1,
    Rule = 2,
    Character = 3,
    Ready = 4,
    Received = 5
};
constexpr int kRenderCallbacks = 6;

struct QVS_LineRecord {
    const std::uint8_t* band;   // rows * bytesPerRow grey bytes, 255 white
    std::int32_t bytesPerRow;
    std::int32_t rows;
};
struct QVS_FeedRecord {
    std::int32_t rows;
};
struct QVS_RuleRecord {
    std::int32_t offset;
};
struct QVS_CharacterRecord {
    std::int32_t kind;   // 0 a byte under code table and set; 1 JIS X 0208; 2 to 5 multibyte codes
    std::int32_t codeTable;
    std::int32_t charSet;
    std::int32_t code;
};
struct QVS_ReceivedRecord {
    const std::uint8_t* bytes;
    std::int32_t count;
};

constexpr std::int32_t kRenderBufferSize = 1048576;

extern "C" {
using QVS_Init_t = std::int32_t (*)(const char* modelFolder);
using QVS_Start_t = std::int32_t (*)(const char* fontFile, std::int32_t bufferSize);
using QVS_Exit_t = std::int32_t (*)();
using QVS_SetCallbackFunc_t = std::int32_t (*)(std::int32_t index, QVS_Callback callback,
                                               std::int32_t reserved);
using QVS_WriteCmd_t = std::int32_t (*)(const std::uint8_t* bytes, std::int32_t count, std::int32_t* accepted,
                                        std::int32_t reserved);
using QVS_SetExtFactor_t = std::int32_t (*)(std::int32_t factor);
using QVS_SetParameter_t = std::int32_t (*)(std::int32_t printWidth);
}

}   // namespace journalviewer
