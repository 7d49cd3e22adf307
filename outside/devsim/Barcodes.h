// Inside devsim: barcodes and two-dimensional symbols (GS k, GS h, GS w, GS H, GS f, GS ( k), drawn
// with libzint at the commanded module size and placed by the page's alignment and left margin.
#pragma once

#include "outside/devsim/Printer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace devsim {

namespace detail {

// The settings of one GS ( k symbol kind, cn '0' to '6'.
struct SymbolKind {
    int module = 3;
    int errorCorrection = 0;                                 // fn 0x45: the n byte (PDF417: m << 8 | n)
    int model = '2';                                         // QR fn 0x41; MaxiCode fn 0x41 mode
    int columns = 0, rows = 0, rowHeight = 3, options = 0;   // PDF417
    int maxWidth = 0;                                        // DataBar Expanded Stacked fn 0x47
    int aztecCompact = 0, aztecLayers = 0;                   // fn 0x42
    int matrixRectangle = 0, matrixRows = 0, matrixColumns = 0;
    int hri = 0;   // fn 0x48
    std::string data;
    int type = 0;            // the type byte the store carried (DataBar, composite linear part)
    std::string component;   // composite: the two-dimensional part
    bool stored = false;
};

struct SymbolState {
    int hriPosition = 0;     // GS H: 0 none, 1 above, 2 below, 3 both
    bool hriFontB = false;   // GS f
    std::array<SymbolKind, 7> kinds{};
};

}   // namespace detail

// Handlers of the interpreter's command table (state lock held).
void barcodeHriPosition(Printer::Impl& s, const std::uint8_t* c, size_t len);   // GS H
void barcodeHriFont(Printer::Impl& s, const std::uint8_t* c, size_t len);       // GS f
void barcodePrint(Printer::Impl& s, const std::uint8_t* c, size_t len);         // GS k, both forms
void symbolCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);        // GS ( k

}   // namespace devsim
