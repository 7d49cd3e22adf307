/*
 * Carries output from callers to a printer's connection. claim takes the core's claim and opens
 * the connection, enable subscribes to its callbacks, and release takes all of this down again.
 * queue either writes at once on the caller's thread or leaves a job to the writer thread, and
 * m_writing lets just one of them send at a time. The queue and its flags are guarded by m_mutex,
 * which is not held while bytes go out or send reports run.
 */
#include "outside/IoCoreCommon/PortObject.h"

#include "outside/IoCoreCommon/PortCodes.h"

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>

namespace iocore {

using namespace plat::opos;

namespace {
constexpr LONG kFailed = 1;   // the send report of a write that did not go out
}   // namespace

PortObject::PortObject(const char* writerName, AfterFailedSend after, FromCaller fromCaller)
    : m_writerName(writerName), m_after(after), m_fromCaller(fromCaller)
{}

PortObject::~PortObject() { stopWriter(); }

LONG PortObject::claim(LONG timeoutMs, LONG timedOut)
{
    if (takeClaim(timeoutMs) != ClaimWait::Taken) return timedOut;
    // The first claim uses the link set beforehand. Later ones find it gone and build another, so
    // config must be set by then.
    if (!link) {
        LONG ext = 0;
        link = makeLink(*config, &ext);
    }
    // The link is handed over even when the open below fails, so a retry starts from config again.
    auto c = Connection::acquire(std::move(link));
    if (!c || c->open() != OPOS_SUCCESS) {
        giveClaim();
        return OPOS_E_FAILURE;
    }
    connection = std::move(c);
    power = connection->power();
    claimed = true;
    return OPOS_SUCCESS;
}

LONG PortObject::enable()
{
    if (!claimed) return OPOS_E_ILLEGAL;
    if (enabled) return OPOS_SUCCESS;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        enabled = true;
        // Output from the caller needs no writer: it starts with the first output queued for it.
        if (m_fromCaller == FromCaller::Never) startWriter();
    }
    // Must follow enabled = true, without which applyExclusive does nothing.
    applyExclusive();
    connection->subscribe(this);
    return OPOS_SUCCESS;
}

void PortObject::release()
{
    if (!claimed) return;
    // The writer uses connection without owning a share, so it is joined before the reset. The
    // claim goes back last, when this object no longer uses the line.
    stopWriter();
    connection.reset();
    giveClaim();
    claimed = false;
    power = -1;
}

LONG PortObject::queue(const BYTE* data, LONG length, LONG outputId, bool ahead)
{
    if (!claimed || !enabled || length < 0 || (!data && length > 0)) return OPOS_EX_WRONG_MODE;
    size_t done = 0;
    bool direct = false;
    if (m_fromCaller == FromCaller::WhenIdle && length > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Checked and marked under one lock, so the writer cannot start a job between the test and
        // the direct write.
        direct = !m_stop && !m_writing && !m_held && m_queue.empty() && connection->mayWrite(this);
        if (direct) m_writing = true;
    }
    if (direct) {
        done = writeFromCaller(data, length, outputId);
        if (done == static_cast<size_t>(length)) return OPOS_SUCCESS;
    }
    // If 40 of 100 bytes went directly, the job holds the other 60 under the same id.
    Job job{std::string(reinterpret_cast<const char*>(data) + done, static_cast<size_t>(length) - done), outputId};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (direct) {
            // The rest of a write begun here goes before whatever was queued meanwhile.
            m_queue.push_front(std::move(job));
            m_writing = false;
        } else if (ahead)
            m_queue.push_front(std::move(job));
        else
            m_queue.push_back(std::move(job));
        startWriter();
    }
    plat::notifyAll(m_cv);
    return OPOS_SUCCESS;
}

void PortObject::startWriter()
{
    // Under m_mutex: never after a stop began, never twice.
    if (m_stop || !enabled || m_writer.joinable()) return;
    m_writer = plat::spawnThread([this] { writeLoop(); });
}

size_t PortObject::writeFromCaller(const BYTE* data, LONG length, LONG outputId)
{
    std::vector<LONG> kinds;
    const size_t done = connection->writeNow(data, static_cast<size_t>(length), &kinds);
    // m_writing stays set on this path, so the writer sends nothing until queue has put the rest
    // in front.
    if (done < static_cast<size_t>(length)) return done;   // the writer finishes it and reports
    // Reported before m_writing is cleared; otherwise the writer could report a later output
    // first.
    for (LONG k : kinds) reportSend(k, outputId);
    bool queued;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_writing = false;
        queued = !m_queue.empty();
    }
    if (queued) plat::notifyAll(m_cv);   // output queued meanwhile waits for the writer
    return done;
}

std::vector<LONG> PortObject::removeQueued(const std::function<bool(LONG outputId)>& which)
{
    std::vector<LONG> removed;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A job the writer has already taken is no longer in the queue, so it is neither dropped nor
    // listed.
    std::erase_if(m_queue, [&](const Job& j) {
        bool hit = which(j.id);
        if (hit) removed.push_back(j.id);
        return hit;
    });
    return removed;
}

void PortObject::resume()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
    }
    plat::notifyAll(m_cv);
}

LONG PortObject::property(LONG id, LONG* value) const
{
    switch (id) {
    case PropPowerState: *value = claimed ? power.load() : -1; return OPOS_SUCCESS;
    case PropPortKind:
        if (connection)
            *value = connection->kind();
        else if (link)
            *value = link->kind();
        else
            return OPOS_E_ILLEGAL;
        return OPOS_SUCCESS;
    case PropImmediateVariant: *value = 0; return OPOS_SUCCESS;
    case PropDrawerPulse: *value = drawerPulse; return OPOS_SUCCESS;
    case PropOutputBlocked: *value = outputBlocked; return OPOS_SUCCESS;
    default: return OPOS_E_ILLEGAL;
    }
}

LONG PortObject::setProperty(LONG id, LONG value)
{
    switch (id) {
    case PropDrawerPulse: drawerPulse = value; return OPOS_SUCCESS;
    case PropOutputBlocked: outputBlocked = value; return OPOS_SUCCESS;
    case PropNetworkReconnect:
        if (connection) connection->reconnect();
        return OPOS_SUCCESS;
    default: return OPOS_E_ILLEGAL;
    }
}

void PortObject::writeLoop()
{
    plat::setThreadName(m_writerName);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // resume, connectionTurn and new output wake this wait; the one-second deadline makes
            // it look again even without a wake.
            while (!m_stop && (m_queue.empty() || m_held || m_writing || !connection->mayWrite(this)))
                plat::clock().waitUntil(m_cv, lock, plat::deadlineAfter(1000));
            if (m_stop) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            m_writing = true;
        }
        auto kinds = connection->write(reinterpret_cast<const BYTE*>(job.bytes.data()), job.bytes.size());
        // The hold is set before the reports go out, so a resume called from within reportSend is
        // not undone afterwards.
        if (m_after == AfterFailedSend::Hold &&
            std::find(kinds.begin(), kinds.end(), kFailed) != kinds.end()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = true;
        }
        for (LONG k : kinds) reportSend(k, job.id);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_writing = false;
    }
}

void PortObject::stopWriter()
{
    // Done without m_mutex, because connectionTurn locks it.
    if (connection) connection->unsubscribe(this);
    std::thread writer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear();
        // Moved out so that join runs without the lock, which the writer needs to see m_stop and
        // end.
        writer = std::move(m_writer);
    }
    // Only a writer waits to be woken (the clock's sleepers with it).
    if (writer.joinable()) {
        plat::notifyAll(m_cv);
        plat::clock().wakeAll();
        writer.join();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reset only after the join, or the writer could miss the stop. The object can then be enabled
    // again.
    m_stop = false;
    m_held = false;
    m_writing = false;
    enabled = false;
}

void PortObject::applyExclusive()
{
    if (exclusiveHolds && connection && enabled) connection->setExclusive(this, exclusive != 0);
}

// Passing through m_mutex first means a writer that just saw mayWrite refuse is already waiting,
// so the wake reaches it.
void PortObject::connectionTurn()
{
    { std::lock_guard<std::mutex> lock(m_mutex); }
    plat::notifyAll(m_cv);
}

}   // namespace iocore
