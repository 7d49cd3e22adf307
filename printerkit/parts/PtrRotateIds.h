// The command ids of the rotated-print part: its builder's numbering of the few commands the part
// asks for itself. The text commands inside the block come from the text part's own table.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/parts/PtrCommandIds.h"

namespace printerkit {

struct RotateIds {
    LONG feedLines;    // print and feed lines (ESC d n)
    LONG feedDots;     // feed by dots (ESC J, value, axis)
    LONG frame;        // rotated page frame (page mode, area, direction)
    LONG printPage;    // print the page (FF)
    LONG printSpeed;   // print speed around the page
    // A tab with no stop beyond the line position (or no stops at all) ends the line with the
    // spacing. Otherwise such a tab moves nothing.
    bool tabWithoutStopEndsLine = false;
    // The print speed a registered bitmap in the data brings surrounds the whole page (the print
    // speed command with it in front, with 0 behind). Otherwise the page keeps the printer's speed.
    bool keepsImageSpeed = false;
    // The text part's line composer is handed each run of sideways characters the block takes, so
    // that its statistics count them (the block's counters, the journal copy's print totals).
    // Otherwise the counters hold only what the text part's control handlers counted.
    bool countsCharacters = false;
};

// The first service's builder (posprinter/), the default.
constexpr RotateIds kServiceARotateIds = {cmd::PrintFeed, cmd::FeedDots, cmd::RotatedPageBegin,
                                          cmd::PrintPage, cmd::PrintSpeed, false, false, false};

// The second service's builder (posprinter2/).
constexpr RotateIds kServiceBRotateIds = {28, 31, 42, 43, 96, true, true, true};

}   // namespace printerkit
