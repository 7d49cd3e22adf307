#include "linedisplay/output/CDispGPreparationParts.h"

#include "platform/opos/OposConstants.h"

namespace linedisplay {

CDispGPreparationParts::CDispGPreparationParts() : CDevicePreparationParts(CategoryDisplay) {}

CDispGPreparationParts::~CDispGPreparationParts() = default;

LONG CDispGPreparationParts::Initialize(LONG* extended)
{
    if (extended) *extended = 0;
    m_statisticsOwner = 0;
    m_lastResult = m_service ? m_service->InitializeSpecific() : plat::opos::OPOS_E_ILLEGAL;
    return m_lastResult == plat::opos::OPOS_SUCCESS ? 1 : 0;
}

LONG CDispGPreparationParts::Release(LONG* extended)
{
    if (extended) *extended = 0;
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace linedisplay
