// The symbol library's binary face: the size check of a PDF417 symbol and the message check of a
// MaxiCode symbol in mode 2 or 3. Plain C calling convention; every 16-bit value is little-endian
// (the host's order). Both return 0 when the symbol can be made, non-zero otherwise.
#pragma once

#include <cstdint>

#define LABELCODELIB_EXPORT __attribute__((visibility("default")))

extern "C" {

// The data of a symbol: its bytes and their count.
struct LabelCodeInput {
    const unsigned char* data;
    uint16_t length;
};

// PDF417: the width in dots and the length available for the rows, in dots.
struct LabelCodeSize {
    uint16_t width;
    uint16_t length;
};

// PDF417: 0, the data columns (1 to 30), the module width in dots, the error-correction level
// (0 to 8), then a 16-bit word the service sets to 1.
#pragma pack(push, 1)
struct LabelCodeOptions {
    uint8_t reserved;
    uint8_t columns;
    uint8_t moduleWidth;
    uint8_t errorLevel;
    uint16_t flags;
};

// MaxiCode: the mode (2 or 3) and the station's horizontal resolution in dots per inch.
struct LabelCodeMode {
    uint8_t mode;
    uint16_t dpi;
};
#pragma pack(pop)

// The area the caller provides for PDFEncLibMain's answer; the first two 16-bit values are the
// symbol's width in modules and its row count, the rest is the library's.
constexpr int kLabelCodeOutputSize = 18916;

LABELCODELIB_EXPORT int PDFEncLibMain(const LabelCodeInput* input, const LabelCodeSize* size, const LabelCodeOptions* options,
                                      unsigned char* output);
// output: an area of kLabelCodeOutputSize bytes the library may write; the caller does not read it.
LABELCODELIB_EXPORT int MAXIEncLibMain(const LabelCodeInput* input, const LabelCodeMode* mode, unsigned char* output);

}
