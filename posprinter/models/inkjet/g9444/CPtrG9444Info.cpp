/*
 * Queries the printer's texts only when RequestLevel() is 2 and sets m_infoRead only after
 * success, so a failed query leaves that mark as it was.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444Info.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

CPtrG9444Info::~CPtrG9444Info() = default;

LONG CPtrG9444Info::ReadPrinterInfo(LONG* ext)
{
    *ext = 0;
    if (RequestLevel() != 2) return plat::opos::OPOS_SUCCESS;
    const LONG rc = QueryPrinterTexts(ext);
    if (rc == plat::opos::OPOS_SUCCESS) m_infoRead = 1;
    return rc;
}

LONG CPtrG9444Info::GetInfoNumber(LONG, LONG*) { return plat::opos::OPOS_E_ILLEGAL; }

}   // namespace posprinter
