// ReceiptRenderLib stand-in: the seven exports the journal viewer binds by name, the six callback
// records and the font description. Loaded by absolute path as ReceiptRenderLib.so.
//
// The renderer interprets printer commands with the simulated printer's own interpreter and
// drawing, so a rendered receipt looks as the simulated printer prints it. It calls back on the
// thread that called QVS_WriteCmd: for each printed line its characters (index 3), then the band
// of rows the line took (index 0) and a feed of those rows (index 1); a feed or a picture without
// text is a feed (with a band first when it holds dots); replies go to index 5. Ready (index 4)
// comes once the accepted bytes are interpreted, through a message posted to the calling
// thread's queue (one at a time), never inside QVS_WriteCmd: the caller must let its messages run.
#pragma once

#include <cstdint>

using QVS_Callback = void (*)(std::int32_t value, const void* record);

constexpr std::int32_t QVS_CB_LINE = 0, QVS_CB_FEED = 1, QVS_CB_RULE = 2, QVS_CB_CHARACTER = 3,
                       QVS_CB_READY = 4, QVS_CB_RECEIVED = 5, QVS_CALLBACKS = 6;

struct QVS_LineRecord {
    const std::uint8_t* band;   // rows * bytesPerRow grey bytes, 255 white, 0 black
    std::int32_t bytesPerRow;   // the print width
    std::int32_t rows;
};
struct QVS_FeedRecord {
    std::int32_t rows;
};
struct QVS_RuleRecord {
    std::int32_t offset;
};
// kind 0: a byte (code) under the ESC t table and the ESC R set; kind 1: a Kanji-mode character,
// code its JIS X 0208 row (bits 8 to 15) and cell; kinds 2 to 5: a multibyte code of another page
// (this renderer makes none, the viewer reads them).
struct QVS_CharacterRecord {
    std::int32_t kind;
    std::int32_t codeTable;
    std::int32_t charSet;
    std::int32_t code;
};
struct QVS_ReceivedRecord {
    const std::uint8_t* bytes;
    std::int32_t count;
};

constexpr std::int32_t QVS_OK = 0;
constexpr std::int32_t QVS_ERR_ARGUMENT = -1;
constexpr std::int32_t QVS_ERR_NOT_STARTED = -2;

// The font description (font_multi.rcx): lines "key value"; "format 1" and
// "face DejaVuSansMono" name the simulator's font. Without a readable description characters
// keep their place but print no dots.
constexpr const char* QVS_FONT_FORMAT = "format 1";
constexpr const char* QVS_FONT_FACE = "face DejaVuSansMono";

#define QVS_API extern "C" __attribute__((visibility("default")))

// The model's folder; its name is the model the receipts are drawn for.
QVS_API std::int32_t QVS_Init(const char* modelFolder);
// Reads the font description and makes the renderer; bufferSize bounds one QVS_WriteCmd.
QVS_API std::int32_t QVS_Start(const char* fontFile, std::int32_t bufferSize);
QVS_API std::int32_t QVS_Exit();
QVS_API std::int32_t QVS_SetCallbackFunc(std::int32_t index, QVS_Callback callback, std::int32_t reserved);
// Interprets up to the buffer size of bytes; *accepted: how many.
QVS_API std::int32_t QVS_WriteCmd(const std::uint8_t* bytes, std::int32_t count, std::int32_t* accepted,
                                  std::int32_t reserved);
QVS_API std::int32_t QVS_SetExtFactor(std::int32_t factor);
// The print width in dots for the next QVS_Start (default 576).
QVS_API std::int32_t QVS_SetParameter(std::int32_t printWidth);
