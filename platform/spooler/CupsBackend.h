// The spooler's queues as CUPS destinations of the server CUPS_SERVER names (the default server
// when unset). A queue's port is the path of its device URI "portmonitor:/PORT". Jobs are RAW
// documents: created, streamed and finished on one connection per job.
#pragma once

#include "platform/spooler/Backend.h"

#include <map>
#include <memory>

namespace plat::spooler {

inline constexpr char kDeviceScheme[] = "portmonitor";

class CupsBackend final : public Backend {
public:
    CupsBackend();
    ~CupsBackend() override;

    DWORD queues(std::vector<QueueInfo>* out) override;
    DWORD createJob(const std::u16string& queue, const std::u16string& title, DWORD* jobId) override;
    DWORD writeJob(const std::u16string& queue, DWORD jobId, const BYTE* data, DWORD bytes) override;
    DWORD finishJob(const std::u16string& queue, DWORD jobId) override;
    DWORD controlJob(const std::u16string& queue, DWORD jobId, DWORD command) override;
    // A queue on portmonitor:/PORT, enabled, its own name as printer-info and the driver as its
    // make and model (a PPD of that name); listings give the own name again.
    DWORD createQueue(const QueueInfo& queue) override;
    DWORD deleteQueue(const std::u16string& queue) override;

    // The port of a device URI ("portmonitor:/QVBTH001" -> "QVBTH001"); empty for other schemes.
    static std::u16string portOfUri(std::string_view uri);
    // The CUPS name of a queue: space, tab, '/', '\\', '?', '\'', '"' and '#' made '_'.
    static std::string cupsName(std::u16string_view queue);

private:
    struct Job;
    std::mutex m_lock;
    std::map<DWORD, std::unique_ptr<Job>> m_jobs;
};

}   // namespace plat::spooler
