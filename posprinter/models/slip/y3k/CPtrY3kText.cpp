/*
 * Refuses registered bitmaps for station 1 before the kit's code runs, so out and aux stay
 * untouched; other stations pass through unchanged.
 */
#include "posprinter/models/slip/y3k/CPtrY3kText.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

CPtrY3kText::~CPtrY3kText() = default;

LONG CPtrY3kText::PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& aux)
{
    if (info.Station == 1) return OPOS_E_FAILURE;
    return CPtrText::PrintRegisteredBitmap(out, info, number, aux);
}

}   // namespace posprinter
