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
// (DLE), ESC = and the mark-position request FS ( L 2 0 0x30 0x30; on a model whose cut takes the
// label to the peeler also the process-id request GS ( H 6 0 0x30 0x30 (what came before it is
// done: the label is at the peeler). Anything else waits, also a command not yet complete enough
// to tell.
bool takenWhileLabelWaits(const Printer::Impl& s, const std::uint8_t* p, size_t n);

// The model's own mobile layout ("layoutKind") at power-on and at a factory reset: the kind, and
// the loaded paper's width. State lock held.
void loadModelLayout(Printer::Impl& s);

// The cut on a model with `peeler` whose own layout is labels (kinds 1 and 2), while it carries
// labels: the finished label goes to the peeler and waits there to be taken. false (nothing done)
// on any other model. State lock held.
bool cutToThePeeler(Printer::Impl& s);

// While a label waits and print is held behind it, the requests at the front of newly received
// bytes are answered at once (a printer answers them as they come): how many bytes it took. State
// lock held.
size_t takeRequestsPastHeldPrint(Printer::Impl& s, const std::uint8_t* data, size_t n);

// The paper of customize value 117 (models with paperFromValue117): a width in millimetres the
// model offers loads it, 80 with the model's full line, 58 with 420 and 40 with 280 dots (at 203
// dpi, scaled by the model's dpi); another value leaves the paper. A page with print on it keeps
// its width. State lock held.
void labelPaperFromValue117(Printer::Impl& s);

// The counter: GS C 0 n m (n digits, 0 as many as the value has; m 0 right-aligned with spaces, 1
// with zeros, 2 left-aligned), GS C 2 nL nH (the value), GS C ; a ; b ; n ; r ; c ; (the range a to
// b, the step n, each value r times, the value c, all as decimal text), and GS c: the value printed
// as text on the line, then counted on (after r prints, by n; past b back to a).
size_t counterLength(const std::uint8_t* p, size_t n);
void counterCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);
void printCounter(Printer::Impl& s, const std::uint8_t* c, size_t len);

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
