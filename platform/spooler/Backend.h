// Where the spooler's queues and jobs live. The process has one installed backend; the
// spooler calls of Winspool.h use it. MemoryBackend keeps everything in memory for tests.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat::spooler {

struct QueueInfo {
    std::u16string name;
    std::u16string port;     // the port the queue prints on
    std::u16string driver;   // the queue's driver (CUPS: its make and model)
    DWORD status = 0;        // PRINTER_STATUS_* bits (CUPS: a stopped queue is paused)
};

class Backend {
public:
    virtual ~Backend() = default;
    // ERROR_SUCCESS or the failure; queues in the backend's order.
    virtual DWORD queues(std::vector<QueueInfo>* out) = 0;
    // A RAW job on the queue: its id in *jobId.
    virtual DWORD createJob(const std::u16string& queue, const std::u16string& title, DWORD* jobId) = 0;
    virtual DWORD writeJob(const std::u16string& queue, DWORD jobId, const BYTE* data, DWORD bytes) = 0;
    virtual DWORD finishJob(const std::u16string& queue, DWORD jobId) = 0;
    // JOB_CONTROL_* command.
    virtual DWORD controlJob(const std::u16string& queue, DWORD jobId, DWORD command) = 0;
    // A new queue (ERROR_PRINTER_ALREADY_EXISTS when the name is taken), and its removal.
    virtual DWORD createQueue(const QueueInfo& queue) = 0;
    virtual DWORD deleteQueue(const std::u16string& queue) = 0;
};

// The backend of the process; nullptr: none (every queue call fails with
// ERROR_INVALID_PRINTER_NAME). The caller keeps the backend alive while it is installed.
void installBackend(Backend* backend);
Backend* installedBackend();

class MemoryBackend final : public Backend {
public:
    struct Job {
        std::u16string queue;
        DWORD id = 0;
        std::u16string title;
        std::string data;
        bool finished = false;
        std::vector<DWORD> commands;   // JOB_CONTROL_* in the order they came
    };

    void addQueue(const std::u16string& name, const std::u16string& port, const std::u16string& driver = {});
    void setStatus(const std::u16string& name, DWORD status);
    std::vector<Job> jobs() const;

    DWORD queues(std::vector<QueueInfo>* out) override;
    DWORD createJob(const std::u16string& queue, const std::u16string& title, DWORD* jobId) override;
    DWORD writeJob(const std::u16string& queue, DWORD jobId, const BYTE* data, DWORD bytes) override;
    DWORD finishJob(const std::u16string& queue, DWORD jobId) override;
    DWORD controlJob(const std::u16string& queue, DWORD jobId, DWORD command) override;
    DWORD createQueue(const QueueInfo& queue) override;
    DWORD deleteQueue(const std::u16string& queue) override;

private:
    Job* findJob(const std::u16string& queue, DWORD jobId);

    mutable std::mutex m_lock;
    std::vector<QueueInfo> m_queues;
    std::vector<Job> m_jobs;
    DWORD m_nextJob = 1;
};

// Installs a backend for as long as the object lives.
class ScopedBackend {
public:
    explicit ScopedBackend(Backend* backend) : m_before(installedBackend()) { installBackend(backend); }
    ~ScopedBackend() { installBackend(m_before); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    Backend* m_before;
};

}   // namespace plat::spooler
