// The line method: the picture as bit-image lines (command 53, ESC *) of 8, 24 or 48 dots, each
// followed by a feed of its height (command 31); 24 or 48 dots with letter quality at 180 or 360
// dots vertically, else 8. Sideways and in a page each line's feed becomes the turned-line feed
// and the last line's feed zero bytes; upside down the lines go in reverse order. The kit's line
// method does the work (CPtrBmpOverKit.h).
#pragma once

#include "posprinterlegacy/graphics/CPtrBmpOverKit.h"
#include "printerkit/bitmap/CPtrBmpLine.h"

namespace posprinterlegacy {

class CPtrBmpLine : public CPtrBmpOverKit<printerkit::CPtrBmpLine> {
public:
    using CPtrBmpOverKit::CPtrBmpOverKit;
    ~CPtrBmpLine() override;
};

}   // namespace posprinterlegacy
