/*
 * Has the service set the display up, then starts the statistics, whose failure switches off both
 * statistics capabilities but does not fail the setup.
 */
#include "linedisplay/output/CDispGPreparationParts.h"

#include "platform/opos/OposConstants.h"

namespace linedisplay {

namespace {
constexpr LONG kCapStatisticsReporting = 502, kCapUpdateStatistics = 503;
}

CDispGPreparationParts::CDispGPreparationParts() : CDevicePreparationParts(CategoryDisplay) {}

CDispGPreparationParts::~CDispGPreparationParts() = default;

LONG CDispGPreparationParts::Initialize(LONG* extended)
{
    if (extended) *extended = 0;
    m_statisticsOwner = 0;
    m_lastResult = m_service ? m_service->InitializeSpecific() : plat::opos::OPOS_E_ILLEGAL;
    // Here 0 means failure and 1 success; the OPOS result itself stays in m_lastResult.
    if (m_lastResult != plat::opos::OPOS_SUCCESS) return 0;
    if (!m_statistics) return 1;
    LONG ext = 0;
    if (m_statistics->InitStatistics(ext) != plat::opos::OPOS_SUCCESS) {
        m_service->SetNumberAll(kCapStatisticsReporting, 0);
        m_service->SetNumberAll(kCapUpdateStatistics, 0);
    } else {
        m_statisticsOwner = 1;
    }
    return 1;
}

LONG CDispGPreparationParts::Release(LONG* extended)
{
    if (extended) *extended = 0;
    LONG ext = 0;
    if (m_statistics) m_statistics->ExitStatistics(ext);
    // Unlike Initialize, this answers with an OPOS code, so 0 is success.
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace linedisplay
