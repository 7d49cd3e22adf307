/*
 * Keeps the set-up count, the claimed mark, the change note and the flags word, taking m_mutex for
 * each access so that threads never see a half-made change.
 */
#include "outside/IoCoreCommon/JournalShare.h"

namespace iocore {

void ShareMarks::setSetup(LONG on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    // An off without its on leaves 0: on, on, off gives 1, still busy.
    m_setup += on ? 1 : (m_setup > 0 ? -1 : 0);
}

void ShareMarks::setClaimed(LONG on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_claimed = on ? 1 : 0;
}

LONG ShareMarks::claimed() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_claimed;
}

LONG ShareMarks::setupBusy() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_setup > 0 ? 1 : 0;
}

void ShareMarks::notifyChanged()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_changed = 1;
}

LONG ShareMarks::takeChanged()
{
    std::lock_guard<std::mutex> l(m_mutex);
    // Read and cleared under one lock, so no change slips between.
    LONG c = m_changed;
    m_changed = 0;
    return c;
}

LONG ShareMarks::flags() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_flags;
}

void ShareMarks::setFlags(LONG flags)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_flags = flags;
}

}   // namespace iocore
