// Print-buffer graphics (GS 8 L / GS ( L functions 0x70, 0x71, 0x02) and the variable bit image
// (GS Q 0); the state lives in EngineDevices' printBuffer, under the printer's lock.
#pragma once

#include "outside/devsim/Printer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace devsim {

// fn and the bytes after it; false when the function is not one of the print buffer's.
bool bufferedGraphicsFunction(Printer::Impl& s, const char* command, std::uint8_t fn, const std::uint8_t* d,
                              size_t n);
size_t lenVariableBitImage(const std::uint8_t* p, size_t n);
void variableBitImage(Printer::Impl& s, const std::uint8_t* c, size_t len);   // GS Q 0
// Column data (columns of (height + 7) / 8 bytes, the top dot in the high bit) ORed into raster
// rows of (width + 7) / 8 bytes.
void columnsIntoRows(const std::uint8_t* d, int width, int height, std::vector<std::uint8_t>& rows);

}   // namespace devsim
