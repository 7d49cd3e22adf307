// The firmware load (FS ( f): the host sends a firmware image in blocks; when the last block and
// the checksum are right the printer keeps it and runs it from its next restart. The wire form is in
// README.md.
#pragma once

#include "outside/devsim/Printer.h"

#include <cstddef>
#include <cstdint>

namespace devsim {

// The handler of the interpreter's command table (state lock held).
void firmwareLoadCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);

// At a restart: a loaded firmware becomes the one the printer runs (state lock held).
void takeLoadedFirmware(Printer::Impl& s);

// The loads completed since the printer was created or last reset.
unsigned firmwareLoads(const Printer& printer);

}   // namespace devsim
