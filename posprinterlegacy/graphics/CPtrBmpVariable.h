// The variable-height method: the picture as column bit images (command 57, GS Q 0), one a band of
// the station's 0x40015 rows, at most 0x40014 dots wide, with the bands of the half turn kept beside
// them; the printed height is rounded up to the band grid (8 dots, 16 with letter quality off at
// half the vertical resolution). The kit's method does the work (CPtrBmpOverKit.h).
#pragma once

#include "posprinterlegacy/graphics/CPtrBmpOverKit.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"

namespace posprinterlegacy {

class CPtrBmpVariable : public CPtrBmpOverKit<printerkit::CPtrBmpVariable> {
public:
    using CPtrBmpOverKit::CPtrBmpOverKit;
    ~CPtrBmpVariable() override;

    const std::vector<CStringEx>& Blocks() const { return m_rows; }
    const std::vector<CStringEx>& TurnedBlocks() const { return m_rotatedRows; }
};

}   // namespace posprinterlegacy
