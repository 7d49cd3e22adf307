/*
 * Turns the firmware library's per mille reports into queued status updates; a zero status queues
 * nothing.
 */
#include "posprinter2/control/CPtrUpdateProgress.h"

#include "printerkit/parts/FirmwareUpdate.h"

namespace posprinter2 {

void CPtrUpdateProgress::SetProgress(LONG perMille)
{
    // The queue is tested because calling an empty std::function throws.
    if (const LONG status = printerkit::FirmwareProgressStatus(perMille, m_last); status != 0 && m_queue)
        m_queue(status);
}

}   // namespace posprinter2
