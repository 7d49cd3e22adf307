#include "posprinter/control/CPtrUpdateProgress.h"

#include "printerkit/parts/FirmwareUpdate.h"

namespace posprinter {

void CPtrUpdateProgress::SetProgress(LONG perMille)
{
    if (!m_enabled || !m_enabled()) return;
    if (const LONG status = printerkit::FirmwareProgressStatus(perMille, m_last); status != 0 && m_queue)
        m_queue(status);
}

}   // namespace posprinter
