#include "platform/spooler/CupsBackend.h"

#include "platform/base/Strings.h"
#include "platform/spooler/Winspool.h"

#include <cups/cups.h>

namespace plat::spooler {

struct CupsBackend::Job {
    http_t* http = nullptr;
    std::string queue;
    bool started = false;
    std::string title;
};

namespace {

http_t* connect()
{
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
}

DWORD errorOfCups()
{
    const ipp_status_t s = cupsLastError();
    if (s <= IPP_STATUS_OK_EVENTS_COMPLETE) return ERROR_SUCCESS;
    if (s == IPP_STATUS_ERROR_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;
    if (s == IPP_STATUS_ERROR_FORBIDDEN || s == IPP_STATUS_ERROR_NOT_AUTHORIZED) return ERROR_ACCESS_DENIED;
    return ERROR_GEN_FAILURE;
}

}   // namespace

CupsBackend::CupsBackend() = default;

CupsBackend::~CupsBackend()
{
    for (auto& [id, job] : m_jobs) {
        if (job->http) {
            cupsCancelJob2(job->http, job->queue.c_str(), static_cast<int>(id), 0);
            httpClose(job->http);
        }
    }
}

std::u16string CupsBackend::portOfUri(std::string_view uri)
{
    const std::string prefix = std::string(kDeviceScheme) + ":";
    if (uri.substr(0, prefix.size()) != prefix) return {};
    uri.remove_prefix(prefix.size());
    while (!uri.empty() && uri.front() == '/') uri.remove_prefix(1);
    return toUtf16(uri);
}

DWORD CupsBackend::queues(std::vector<QueueInfo>* out)
{
    out->clear();
    http_t* http = connect();
    if (!http) return ERROR_GEN_FAILURE;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance) continue;
        const char* uri = cupsGetOption("device-uri", dests[i].num_options, dests[i].options);
        const char* model = cupsGetOption("printer-make-and-model", dests[i].num_options, dests[i].options);
        const char* state = cupsGetOption("printer-state", dests[i].num_options, dests[i].options);
        out->push_back({toUtf16(dests[i].name), uri ? portOfUri(uri) : std::u16string(),
                        model ? toUtf16(model) : std::u16string(),
                        state && std::string_view(state) == "5" ? PRINTER_STATUS_PAUSED : DWORD{0}});
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    return ERROR_SUCCESS;
}

DWORD CupsBackend::createJob(const std::u16string& queue, const std::u16string& title, DWORD* jobId)
{
    auto job = std::make_unique<Job>();
    job->http = connect();
    if (!job->http) return ERROR_GEN_FAILURE;
    job->queue = toUtf8(queue);
    job->title = toUtf8(title);
    const int id = cupsCreateJob(job->http, job->queue.c_str(), job->title.c_str(), 0, nullptr);
    if (id <= 0) {
        DWORD e = errorOfCups();
        httpClose(job->http);
        return e ? e : ERROR_GEN_FAILURE;
    }
    *jobId = static_cast<DWORD>(id);
    std::lock_guard<std::mutex> guard(m_lock);
    m_jobs[*jobId] = std::move(job);
    return ERROR_SUCCESS;
}

DWORD CupsBackend::writeJob(const std::u16string&, DWORD jobId, const BYTE* data, DWORD bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_jobs.find(jobId);
    if (it == m_jobs.end()) return ERROR_INVALID_PARAMETER;
    Job& job = *it->second;
    if (!job.started) {
        if (cupsStartDocument(job.http, job.queue.c_str(), static_cast<int>(jobId), job.title.c_str(),
                              CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
            return errorOfCups() ? errorOfCups() : ERROR_GEN_FAILURE;
        job.started = true;
    }
    if (cupsWriteRequestData(job.http, reinterpret_cast<const char*>(data), bytes) != HTTP_STATUS_CONTINUE)
        return ERROR_GEN_FAILURE;
    return ERROR_SUCCESS;
}

DWORD CupsBackend::finishJob(const std::u16string&, DWORD jobId)
{
    std::unique_ptr<Job> job;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_jobs.find(jobId);
        if (it == m_jobs.end()) return ERROR_INVALID_PARAMETER;
        job = std::move(it->second);
        m_jobs.erase(it);
    }
    DWORD rc = ERROR_SUCCESS;
    if (!job->started &&
        cupsStartDocument(job->http, job->queue.c_str(), static_cast<int>(jobId), job->title.c_str(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        rc = ERROR_GEN_FAILURE;
    if (rc == ERROR_SUCCESS && cupsFinishDocument(job->http, job->queue.c_str()) != IPP_STATUS_OK)
        rc = errorOfCups();
    httpClose(job->http);
    return rc ? rc : ERROR_SUCCESS;
}

DWORD CupsBackend::controlJob(const std::u16string& queue, DWORD jobId, DWORD command)
{
    if (command == JOB_CONTROL_CANCEL || command == JOB_CONTROL_DELETE) {
        const std::string q = toUtf8(queue);
        return cupsCancelJob2(CUPS_HTTP_DEFAULT, q.c_str(), static_cast<int>(jobId),
                              command == JOB_CONTROL_DELETE)
            ? ERROR_SUCCESS
            : errorOfCups();
    }
    // The backend's exit status tells CUPS that the job went out; the other commands have no
    // counterpart there.
    if (command >= JOB_CONTROL_PAUSE && command <= JOB_CONTROL_LAST_PAGE_EJECTED) return ERROR_SUCCESS;
    return ERROR_INVALID_PARAMETER;
}

}   // namespace plat::spooler
