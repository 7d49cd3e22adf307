// The print-buffer graphics: each band of the station's 0x40017 rows stored in the graphics print
// buffer (command 59, one part a colour plane) and printed from there (command 60), in column form
// (CPtrBmpColumnGraphics, kind 36, at most 0x40014 dots wide) or raster form
// (CPtrBmpRasterGraphics, kind 34). A 4- or 8-bit picture prints in the first colour (option 16)
// and, where it differs and is not white, the second (option 17; the raster form only on a
// two-colour station). The kit's methods do the work (CPtrBmpOverKit.h).
#pragma once

#include "posprinterlegacy/graphics/CPtrBmpOverKit.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"

namespace posprinterlegacy {

class CPtrBmpColumnGraphics : public CPtrBmpOverKit<printerkit::CPtrBmpColumnGraphics> {
public:
    using CPtrBmpOverKit::CPtrBmpOverKit;
    ~CPtrBmpColumnGraphics() override;

    const std::vector<CStringEx>& Blocks() const { return m_rows; }
    const std::vector<CStringEx>& TurnedBlocks() const { return m_rotatedRows; }
};

class CPtrBmpRasterGraphics : public CPtrBmpOverKit<printerkit::CPtrBmpRasterGraphics> {
public:
    using CPtrBmpOverKit::CPtrBmpOverKit;
    ~CPtrBmpRasterGraphics() override;

    const std::vector<CStringEx>& Blocks() const { return m_rows; }
    const std::vector<CStringEx>& TurnedBlocks() const { return m_rotatedRows; }
};

}   // namespace posprinterlegacy
