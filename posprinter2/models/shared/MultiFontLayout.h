// What the multi-font page-mode and rotated layouts share: the two cells a character is measured
// with, and where a run's text starts behind the font command.
#pragma once

#include "posshared/CStringEx.h"
#include "printerkit/parts/PtrTextRecords.h"

#include <algorithm>
#include <cstddef>

namespace posprinter2::multifont {

using printerkit::ByteSpan;

// The widths and heights of the current font's two cells: the single-byte cell measures the
// half-width characters, the double-byte cell the full-width ones.
struct CellMetrics {
    LONG halfWidth = 0, halfHeight = 0, fullWidth = 0, fullHeight = 0;
    // Half-height printing counts every height half (rounded toward zero).
    bool halfHeightPrint = false;

    LONG Width(int fullWidth) const { return fullWidth ? this->fullWidth : halfWidth; }
    LONG Height(int fullWidth) const
    {
        const LONG h = fullWidth ? fullHeight : halfHeight;
        return halfHeightPrint ? h / 2 : h;
    }
};

// The descent of a character of height h over the baseline offset: h - baseline, or 1 when the
// character does not reach the baseline.
inline LONG DescentOf(LONG h, LONG baseline) { return h >= baseline ? h - baseline : 1; }

// Where the run's text starts: just behind the first whole font command in it, else at 0. What
// stands before is not measured (the font-priority commands a print call puts in front).
inline size_t ScanStart(ByteSpan run, const posshared::CStringEx& fontCommand)
{
    if (fontCommand.empty()) return 0;
    const auto at = std::search(run.begin(), run.end(), fontCommand.begin(), fontCommand.end());
    return at == run.end() ? 0 : static_cast<size_t>(at - run.begin()) + fontCommand.size();
}

}   // namespace posprinter2::multifont
