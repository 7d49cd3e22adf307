#include "platform/spooler/CupsBackend.h"

#include "platform/base/Strings.h"
#include "platform/spooler/Winspool.h"

#include <cups/cups.h>
#include <unistd.h>

#include <cstdio>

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

std::string CupsBackend::cupsName(std::u16string_view queue)
{
    std::string name = toUtf8(queue);
    for (char& c : name)
        if (c == ' ' || c == '\t' || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' || c == '#') c = '_';
    return name;
}

namespace {

std::string printerUri(const std::string& name)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.c_str());
    return uri;
}

// The smallest PPD cupsd takes for a queue whose jobs pass raw; its NickName is the driver.
std::string ppdText(const std::string& driver)
{
    std::string model = driver;
    for (char& c : model)
        if (c == '"' || c == '\n' || c == '\r') c = ' ';
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"QVQUEUE.PPD\"\n*Manufacturer: \"TALVO\"\n"
           "*Product: \"(Receipt)\"\n*ModelName: \"" +
        model + "\"\n*ShortNickName: \"" + model + "\"\n*NickName: \"" + model +
        "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
        "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
        "*TTRasterizer: Type42\n*cupsFilter: \"application/vnd.cups-raw 0 -\"\n"
        "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: Roll80\n"
        "*PageSize Roll80/80 mm roll: \"<</PageSize[227 567]>>setpagedevice\"\n*CloseUI: *PageSize\n"
        "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: Roll80\n"
        "*PageRegion Roll80/80 mm roll: \"<</PageSize[227 567]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
        "*DefaultImageableArea: Roll80\n*ImageableArea Roll80/80 mm roll: \"0 0 227 567\"\n"
        "*DefaultPaperDimension: Roll80\n*PaperDimension Roll80/80 mm roll: \"227 567\"\n";
}

}   // namespace

DWORD CupsBackend::createQueue(const QueueInfo& queue)
{
    std::vector<QueueInfo> existing;
    if (DWORD rc = queues(&existing); rc != ERROR_SUCCESS) return rc;
    const std::string name = cupsName(queue.name);
    for (const auto& q : existing)
        if (equalsNoCase(q.name, queue.name) || equalsNoCase(cupsName(q.name), name)) return ERROR_PRINTER_ALREADY_EXISTS;
    char ppd[1024];
    const int fd = cupsTempFd(ppd, sizeof(ppd));
    if (fd < 0) return ERROR_GEN_FAILURE;
    const std::string text = ppdText(toUtf8(queue.driver));
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    DWORD rc = ERROR_GEN_FAILURE;
    if (http_t* http = written ? connect() : nullptr) {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        const std::string device = std::string(kDeviceScheme) + ":/" + toUtf8(queue.port);
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, device.c_str());
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, toUtf8(queue.name).c_str());
        ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        ippDelete(cupsDoFileRequest(http, request, "/admin/", ppd));
        rc = errorOfCups();
        httpClose(http);
    }
    ::unlink(ppd);
    return rc;
}

DWORD CupsBackend::deleteQueue(const std::u16string& queue)
{
    http_t* http = connect();
    if (!http) return ERROR_GEN_FAILURE;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(cupsName(queue)).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(http, request, "/admin/"));
    const DWORD rc = errorOfCups();
    httpClose(http);
    return rc;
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
        // A queue made here keeps its own name in printer-info.
        const char* info = cupsGetOption("printer-info", dests[i].num_options, dests[i].options);
        const bool ownName = info && *info && cupsName(toUtf16(info)) == dests[i].name;
        out->push_back({toUtf16(ownName ? info : dests[i].name), uri ? portOfUri(uri) : std::u16string(),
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
    job->queue = cupsName(queue);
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
        const std::string q = cupsName(queue);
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
