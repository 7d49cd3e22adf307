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

// The mobile models' FS ( L: fn 0x21 k "d1;d2;d3;d4;d5;width;" keeps the layout (the feeds of
// paperLayoutCommand then work without a model "paperLayout"); fn 0x22 m (0x40 set values in
// tenths, 0x50 in dots) answers 0x37 'K' "40" or "80" and the kind and six values each after a
// 0x1F, NUL. State lock held.
void mobileLayoutCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);

// DLE EOT 8 3: the label status, bit 0x04 while a label waits at the peeler. State lock held.
std::uint8_t labelStatus(const Printer::Impl& s, std::uint8_t n);

// GS ( E 2 0 0x32 m (0x50 or 0x40): the paper layout the printer keeps. State lock held.
void paperLayoutReply(Printer::Impl& s, std::uint8_t m);

}   // namespace devsim::detail
