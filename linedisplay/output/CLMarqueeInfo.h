// The character window's marquee: its frames position on the display, from the viewport's corner.
#pragma once

#include "linedisplay/output/CMarqueeInfo.h"

namespace linedisplay {

class CLMarqueeInfo : public CMarqueeInfo {
protected:
    LONG BuildPosition(CStringEx& out, LONG row, LONG column) const override;
};

}   // namespace linedisplay
