#include "posprinter/control/CPtrUpdateProgress.h"

namespace posprinter {

namespace {
constexpr LONG kFirmwareProgress = 2100;
constexpr LONG kDone = 100;
}   // namespace

void CPtrUpdateProgress::SetProgress(LONG perMille)
{
    if (!m_enabled || !m_enabled()) return;
    const LONG v = perMille / (10 * kStep) * kStep;
    if (v > m_last && v != kDone) {
        m_last = v;
        if (m_queue) m_queue(kFirmwareProgress + v);
    }
}

}   // namespace posprinter
