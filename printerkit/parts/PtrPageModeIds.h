// The command ids and the station value ids the page-mode part asks for, one table per service:
// the two command builders number the page commands apart, and the two property stores keep the
// line spacing and some capabilities under different ids. The text commands of the page (feeds by
// dots, font, size, underline, bold, reverse) come from the text part's own table (TextIds).
#pragma once

#include "platform/base/Types.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

// When a tab that comes first in a line starts the line at PageModeHorizontalPosition: only while
// the line holds no bytes at all (a command in front of it, as ESC|bC's, keeps it at the area's
// edge), or while the line has no width yet (commands in front of it count for nothing).
enum class TabLineStart { EmptyLine, NoWidthYet };

struct PageModeIds {
    // Commands: print the page (FF), select page mode, the page area, the absolute horizontal and
    // vertical positions, the print direction, cancel the page data (CAN), letter quality, the
    // character set and the two-state print mode.
    LONG printPage, selectPageMode, printArea, horizontal, vertical, direction, clearArea, quality,
        characterSet, printMode;
    // Station values: the line advance, the spacing compared with the baseline in front of an image
    // block, the underline capability, and the full-slip capability that keeps a page's text on one
    // line (kNoCommand: the service has no such rule).
    LONG lineSpacing, blockSpacing, capUnderline, fullSlip;
    TabLineStart tabLineStart = TabLineStart::EmptyLine;
};

constexpr PageModeIds kServiceAPageModeIds = {
    cmd::PrintPage, cmd::SelectPageMode, cmd::PageArea, cmd::PageHorizontal, cmd::PageVertical,
    cmd::PageDirection, cmd::CancelPage, cmd::PrintQuality, cmd::CharacterSet, cmd::GsM,
    pid::LineSpacing, stid::LineSpacing, stid::CapJrnUnderline, stid::CapSlpFullslip,
};

// The second service's builder (posprinter2/): RecLineSpacing is the advance, CapRecUnderline is
// 8531, the receipt has no full-slip rule, and a first tab starts the line while it has no width.
constexpr PageModeIds kServiceBPageModeIds = {
    43, 44, 45, 46, 47, 48, 49, 79, 85, 87,
    stid::LineSpacing, stid::LineSpacing, stid::CapUnderline, kNoCommand, TabLineStart::NoWidthYet,
};

}   // namespace printerkit
