/*
 * Answers the paper width query with index -1 and success, and ignores any index handed over for
 * storing.
 */
#include "posprinter2/models/compact/CPtrPocketPreparationParts.h"

#include "platform/opos/OposConstants.h"

namespace posprinter2 {

LONG CPtrPocket98MltDevicePreparationParts::ReadPaperWidth(LONG* index, LONG* ext)
{
    *index = -1;
    *ext = 0;
    return plat::opos::OPOS_SUCCESS;
}

void CPtrPocket98MltDevicePreparationParts::StorePaperWidth(LONG) {}

}   // namespace posprinter2
