// The binary face of the symbol-image library (BarcodeImageLib.so): one export, MakeBarcode, which
// lays out or draws a barcode or two-dimensional symbol. Plain C calling convention.
//
// MakeBarcode(code, &width, &height, 0, 0, &options, length, data, &image, &further):
//   code     the library's symbology code (kBil...)
//   width    in: the widest symbol in dots (PDF417); out: the symbol's width in dots
//   height   out: the symbol's height in dots
//   options  the options block below
//   image    out: the symbol as a 1-bit BMP file at 2 dots a module, an OLE string of two
//            characters per byte (the low four bits of each: high half, then low half); only for
//            QR Code, released by the caller with SysFreeString
//   further  set to 0, never read
// Returns 0 on success (kBilOk, or kBilOkAdjusted when the data was adjusted to fit), else a
// negative failure code.
#pragma once

#include <cstdint>

extern "C" {

enum : int32_t {
    kBilUpcA = 0,
    kBilUpcE = 1,
    kBilEan13 = 2,
    kBilEan8 = 3,
    kBilGs1128 = 9,
    kBilDataBar = 10,
    kBilDataBarTruncated = 11,
    kBilDataBarExpanded = 13,
    kBilDataBarLimited = 140,
    kBilPdf417 = 257,
    kBilQrCode = 258,
    kBilMaxiCode = 259,
    kBilDataBarStacked = 260,
    kBilDataBarStackedOmni = 261,
    kBilDataBarExpandedStacked = 262,
    kBilAztec = 263,
    kBilDataMatrix = 264,
};

enum : int32_t {
    kBilOk = 0,
    kBilOkAdjusted = -10,
    kBilBadCode = -1,
    kBilBadData = -2,
    kBilBadArgument = -3,
    kBilNoMemory = -4,
};

// The options block: nineteen 32-bit words, then the address of a composite symbol's
// two-dimensional component, which cannot be a 32-bit word on 64 bits (word 14 stays 0).
struct MakeBarcodeOptions {
    int32_t word[19];
    const char* component;
};

// Word meanings (all others 0):
//   1  PDF417: error correction by ratio when 1
//   2  PDF417: the ratio (1 to 40: a tenth of the data codewords each)
//   3  module size in dots the sizes are reported at (linear, stacked, composite, QR, Aztec,
//      Data Matrix: 2; PDF417: the module width, 1 to 8)
//   4  PDF417: the row height in modules (3 when 0)
//   7  QR: error correction 0 L, 1 M, 2 Q, 3 H; Aztec: error-correction percentage (0: default)
//   8  QR: model 1, 2 (model 1 is laid out as model 2), 3 Micro QR
//   9  MaxiCode: the printer's horizontal resolution in dots per inch
//   10 MaxiCode: the mode (2 to 6); Aztec: 1 compact; Data Matrix: 1 rectangle
//   11 GS1 DataBar Expanded Stacked: the widest symbol in dots (106 or more)
//   12 composite: 4 (a component follows)
//   13 composite: the component's length in bytes
//   18 Data Matrix rectangle: 25, 28 or 31 tries the rectangles 8x18, 12x26, 16x36 ... of that
//      family; 0 any size
static_assert(sizeof(int32_t) * 19 == 76, "the options words");

typedef int32_t (*MakeBarcodeFn)(int32_t code, int32_t* width, int32_t* height, int32_t reserved1,
                                 int32_t reserved2, MakeBarcodeOptions* options, int32_t length,
                                 const char* data, char16_t** image, int32_t* further);
}
