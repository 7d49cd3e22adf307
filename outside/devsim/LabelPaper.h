// Label paper: the paper-layout commands of the label models (FS ( L), and the paper-layout
// reply of their setting commands (GS ( E fn 0x32).
#pragma once

#include "outside/devsim/Printer.h"

#include <cstddef>
#include <cstdint>

namespace devsim::detail {

// FS ( L pL pH fn m ...: fn 'A' (to the peeler or the tear bar), 'B' (to the cutter), 'C' (m '2'
// the current, '1' the next top of form) end the label's page; fn 0x30 m 0x30 answers the mark
// position. State lock held.
void paperLayoutCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);

// Whether the command at p is taken while a label waits at the peeler: the real-time commands
// (DLE), ESC = and the mark-position request FS ( L 2 0 0x30 0x30. Anything else waits, also a
// command not yet complete enough to tell.
bool takenWhileLabelWaits(const std::uint8_t* p, size_t n);

// While a label waits and print is held behind it, the requests at the front of newly received
// bytes are answered at once (a printer answers them as they come): how many bytes it took. State
// lock held.
size_t takeRequestsPastHeldPrint(Printer::Impl& s, const std::uint8_t* data, size_t n);

// GS ( E 2 0 0x32 m (0x50 or 0x40): the paper layout the printer keeps. State lock held.
void paperLayoutReply(Printer::Impl& s, std::uint8_t m);

}   // namespace devsim::detail
