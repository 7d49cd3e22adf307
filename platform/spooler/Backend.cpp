#include "platform/spooler/Backend.h"

#include "platform/base/Strings.h"
#include "platform/spooler/Winspool.h"

#include <atomic>

namespace plat::spooler {

namespace {
std::atomic<Backend*> g_backend{nullptr};
}

void installBackend(Backend* backend) { g_backend.store(backend); }
Backend* installedBackend() { return g_backend.load(); }

void MemoryBackend::addQueue(const std::u16string& name, const std::u16string& port, const std::u16string& driver)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_queues.push_back({name, port, driver});
}

void MemoryBackend::setStatus(const std::u16string& name, DWORD status)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& q : m_queues)
        if (equalsNoCase(q.name, name)) q.status = status;
}

DWORD MemoryBackend::createQueue(const QueueInfo& queue)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& q : m_queues)
        if (equalsNoCase(q.name, queue.name)) return ERROR_PRINTER_ALREADY_EXISTS;
    m_queues.push_back(queue);
    return ERROR_SUCCESS;
}

DWORD MemoryBackend::deleteQueue(const std::u16string& queue)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_queues.begin(); it != m_queues.end(); ++it) {
        if (!equalsNoCase(it->name, queue)) continue;
        m_queues.erase(it);
        return ERROR_SUCCESS;
    }
    return ERROR_INVALID_PRINTER_NAME;
}

std::vector<MemoryBackend::Job> MemoryBackend::jobs() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_jobs;
}

DWORD MemoryBackend::queues(std::vector<QueueInfo>* out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    *out = m_queues;
    return ERROR_SUCCESS;
}

DWORD MemoryBackend::createJob(const std::u16string& queue, const std::u16string& title, DWORD* jobId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    bool known = false;
    for (const auto& q : m_queues) known = known || equalsNoCase(q.name, queue);
    if (!known) return ERROR_INVALID_PRINTER_NAME;
    Job job;
    job.queue = queue;
    job.id = m_nextJob++;
    job.title = title;
    m_jobs.push_back(std::move(job));
    *jobId = m_jobs.back().id;
    return ERROR_SUCCESS;
}

MemoryBackend::Job* MemoryBackend::findJob(const std::u16string& queue, DWORD jobId)
{
    for (auto& j : m_jobs)
        if (j.id == jobId && equalsNoCase(j.queue, queue)) return &j;
    return nullptr;
}

DWORD MemoryBackend::writeJob(const std::u16string& queue, DWORD jobId, const BYTE* data, DWORD bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Job* j = findJob(queue, jobId);
    if (!j || j->finished) return ERROR_INVALID_PARAMETER;
    j->data.append(reinterpret_cast<const char*>(data), bytes);
    return ERROR_SUCCESS;
}

DWORD MemoryBackend::finishJob(const std::u16string& queue, DWORD jobId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Job* j = findJob(queue, jobId);
    if (!j || j->finished) return ERROR_INVALID_PARAMETER;
    j->finished = true;
    return ERROR_SUCCESS;
}

DWORD MemoryBackend::controlJob(const std::u16string& queue, DWORD jobId, DWORD command)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Job* j = findJob(queue, jobId);
    if (!j) return ERROR_INVALID_PARAMETER;
    if (command < JOB_CONTROL_PAUSE || command > JOB_CONTROL_LAST_PAGE_EJECTED)
        return ERROR_INVALID_PARAMETER;
    j->commands.push_back(command);
    return ERROR_SUCCESS;
}

}   // namespace plat::spooler
