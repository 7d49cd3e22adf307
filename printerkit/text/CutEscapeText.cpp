#include "printerkit/text/CutEscapeText.h"

namespace printerkit {

using namespace plat::opos;

namespace {

// The cut flag of each percentage the cutter may offer.
struct OfferedCut {
    LONG percentage;
    LONG flag;
};
constexpr OfferedCut kOfferedCuts[] = {{70, 0x40}, {90, 0x20}, {100, 0x10}};

}   // namespace

LONG CheckCutEscape(LONG hasCutter, LONG cutFlags, LONG percentage)
{
    if (hasCutter == 0) return OPOS_E_FAILURE;
    if (percentage == 0) return OPOS_SUCCESS;
    for (const OfferedCut& cut : kOfferedCuts)
        if (cut.percentage == percentage) return (cutFlags & cut.flag) ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
    return OPOS_E_ILLEGAL;
}

}   // namespace printerkit
