// The journal station of the receipt-and-journal models (a model whose "stations" name "journal"):
// print goes onto its roll while ESC c 0 (or ESC c '1') n has bit 0x01 alone of the receipt and
// journal bits; the roll of one connection is written as journal-0001.png, journal-0002.png, ...
// when the connection ends (numbered on after those in the out folder).
#pragma once

#include "outside/devsim/Printer.h"
#include "outside/devsim/Render.h"

#include <cstdint>
#include <optional>

namespace devsim::detail {

struct JournalStation {
    // Print goes onto the journal's roll; the picture not printed on meanwhile (the journal's while
    // the receipt or the slip is chosen, the receipt's while the journal is).
    bool selected = false;
    std::optional<PageComposer> parked;
    unsigned rollNumber = 0;   // the last journal-NNNN.png
};

bool hasJournal(const Printer::Impl& s);
// The journal chosen (true) or left for the receipt (false). State lock held.
void selectJournal(Printer::Impl& s, bool journal);
// The end of a connection: the roll printed on since its start as the next journal-NNNN.png (a
// blank roll writes nothing). State lock held.
void endJournalRoll(Printer::Impl& s);

}   // namespace devsim::detail
