/*
 * Queues log lines and hands them to the log service from a background thread. A line comes in
 * through CLogLib or LogClientPost, is packed by post() behind a header that gives its byte
 * counts, and waits in CLogQueue until CLogOutput::Run writes it to a named pipe. LogClientStart
 * and LogClientStop count the users of one shared sender: the first start creates it, the last
 * stop lets it drain and deletes it. A line posted while no start is in force is dropped.
 * g_clientLock and the g_busy count together keep the sender alive while a post is using it.
 */
#include "portmonitor/LogClient.h"

#include "portmonitor/CAutoLocker.h"
#include "portmonitor/CEvent.h"
#include "portmonitor/CThread.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/ipc/Pipe.h"
#include "platform/svc/Service.h"
#include "portmonitor/Log.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>

namespace portmonitor {

namespace {

constexpr char16_t kServiceName[] = u"TALVO_ZRW_Log_Service";
constexpr char16_t kPipeName[] = u"\\\\.\\pipe\\ZRWLogService.pipe";
constexpr char16_t kStateEventName[] = u"Global\\ZRWLogService.StateEvent";
constexpr char16_t kEventSource[] = u"LinkHubService";
constexpr DWORD kPipeWaitMs = 100;
constexpr DWORD kWriteTimeoutMs = 5000;
constexpr DWORD kRetryMs = 500;
constexpr DWORD kDrainMs = 5000;
constexpr DWORD kBusyPollMs = 10;
// Room for the text of one event-log entry, kept below what the event log accepts in a single
// string.
constexpr size_t kReportChars = 31600;

struct CategoryTag {
    int category;
    const char16_t* tag;
};
// The row with -1 ends the table, and its tag also serves a category that has no row.
// ServiceCategoryTag answers 0 from the first row and searches from the second.
constexpr CategoryTag kCategories[] = {
    {0, u"!!!"}, {1, u"API"},   {2, u"PRT"}, {3, u"CLI"}, {4, u"SRV"},  {5, u"SPL"},
    {6, u"PMT"}, {999, u"---"}, {7, u"DRV"}, {8, u"ZRW"}, {-1, u"ZRW"},
};

struct QueuedMessage {
    LogMessageHeader header{};
    std::u16string text;
    std::u16string tag;
    std::string data;
};

// Shifts the microseconds since 1970 by the 11644473600 seconds between 1601 and 1970, then
// multiplies by 10 for FILETIME's 100 ns units: midnight UTC on 1 January 1970 becomes
// 116444736000000000. FormatUnsentLine reverses the same steps, so the two must change together.
std::uint64_t fileTimeNow()
{
    using namespace std::chrono;
    const auto since1970 = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return (static_cast<std::uint64_t>(since1970) + 11644473600ull * 1000000ull) * 10ull;
}

std::u16string FormatUnsentLine(const QueuedMessage& m)
{
    const std::uint64_t us = m.header.timeStamp / 10 - 11644473600ull * 1000000ull;
    const std::time_t secs = static_cast<std::time_t>(us / 1000000);
    std::tm local{};
    localtime_r(&secs, &local);
    std::u16string line =
        plat::formatW(u"%4d/%02d/%02d,%02d:%02d:%02d.%03d,%08x:%08x,", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                      static_cast<int>((us / 1000) % 1000), m.header.processId, m.header.threadId);
    line += m.tag + u"," + m.text;
    // The data of a kind 2 message is not printed; its size at the end of the line shows that
    // there was some.
    if (m.header.kind == 2) line += plat::formatW(u",%d", static_cast<int>(m.header.dataBytes));
    line += u"\n";
    return line;
}

// Owns the messages that wait for the sender. The event is manual-reset and pop clears it even
// when more messages remain, so a reader has to go on until empty() is true before it waits on the
// event again, as Run does.
class CLogQueue {
public:
    CLogQueue() : m_hasEntries(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CLogQueue() { CloseHandle(m_hasEntries); }
    HANDLE hasEntries() const { return m_hasEntries; }

    void push(std::unique_ptr<QueuedMessage> m)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // At the bound the oldest message makes way for the new one, so a caller that logs is not
        // held up while the service is away.
        if (m_list.size() >= kLogQueueBound) m_list.pop_front();
        m_list.push_back(std::move(m));
        SetEvent(m_hasEntries);
    }
    // A message that failed goes back in front; if the queue filled up meanwhile, it is the
    // oldest and the bound drops it, as push would have.
    void pushFront(std::unique_ptr<QueuedMessage> m)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_list.size() < kLogQueueBound) m_list.push_front(std::move(m));
        SetEvent(m_hasEntries);
    }
    std::unique_ptr<QueuedMessage> pop()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_list.empty()) return nullptr;
        auto m = std::move(m_list.front());
        m_list.pop_front();
        // Done under the lock: a push either came before, and Run's empty() check finds its
        // message, or comes after and sets the event again.
        ResetEvent(m_hasEntries);
        return m;
    }
    bool empty() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_list.empty();
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_list.clear();
    }

private:
    HANDLE m_hasEntries;
    mutable std::mutex m_lock;
    std::deque<std::unique_ptr<QueuedMessage>> m_list;
};

// Zero bytes count as written, because the header's zero length already tells the reader that the
// tag or data is absent. brokenPipe tells a closed pipe from other failures such as a time-out.
bool writeAll(plat::ipc::PipeConnection& c, const void* data, size_t bytes, bool* brokenPipe)
{
    *brokenPipe = false;
    if (bytes == 0) return true;
    DWORD rc = c.write(data, bytes, kWriteTimeoutMs);
    if (rc == ERROR_BROKEN_PIPE) *brokenPipe = true;
    return rc == ERROR_SUCCESS;
}

// The sender: its Run watches the owner's stop event (m_stop), which StopAndWait sets before it
// waits for the thread's end.
class CLogOutput final : public CThreadUser {
public:
    DWORD StartSender();
    void StopAndWait()
    {
        m_stop.Set(true);
        m_thread.WaitForEnd(INFINITE);
    }
    void post(std::unique_ptr<QueuedMessage> m) { m_queue.push(std::move(m)); }

private:
    DWORD Run() override;
    bool SendLogMessage(const QueuedMessage& m);
    void ReportUnsent(int failures);
    bool stopping() { return m_stop.Wait(0); }

    CEvent m_stop;
    CLogQueue m_queue;
    CThread m_thread;   // last: destroyed (and awaited) before the queue and the stop event
};

// A step that fails counts as not running, so a process that may not query the service starts no
// sender.
bool serviceRunning()
{
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE);
    if (!manager) return false;
    bool running = false;
    if (SC_HANDLE service = OpenServiceW(manager, kServiceName, SERVICE_QUERY_STATUS)) {
        SERVICE_STATUS status{};
        running = QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_RUNNING;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return running;
}

DWORD CLogOutput::StartSender()
{
    if (!serviceRunning()) return kLogStartFailed;
    // Both are reset before the thread starts: with the stop event still set and an empty queue,
    // Run would return at once.
    m_queue.clear();
    m_stop.Reset();
    return m_thread.Start(this) || m_thread.IsRunning() ? ERROR_SUCCESS : kLogStartFailed;
}

DWORD CLogOutput::Run()
{
    for (;;) {
        HANDLE waits[2] = {m_stop.GetEventHandle(), m_queue.hasEntries()};
        // Which handle ended the wait does not matter: the loop below works through the queue
        // first, and the stop event is looked at again afterwards.
        WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        int failures = 0;
        bool draining = false;
        DWORD drainStart = 0;
        while (!m_queue.empty()) {
            if (stopping()) {
                if (!draining) {
                    // The first pass that sees the stop starts the clock, and sending goes on for
                    // up to kDrainMs more. The limit is checked between messages, so an attempt
                    // under way can carry the end past it. The unsigned difference stays right
                    // when the tick count wraps.
                    draining = true;
                    drainStart = GetTickCount();
                } else if (GetTickCount() - drainStart > kDrainMs) {
                    break;
                }
            }
            auto m = m_queue.pop();
            if (!m) continue;
            if (SendLogMessage(*m)) continue;
            m_queue.pushFront(std::move(m));
            // Without this pause a service that is away would be tried again in a tight loop.
            Sleep(kRetryMs);
            ++failures;
        }
        if (!stopping()) continue;
        if (!m_queue.empty()) ReportUnsent(failures);
        m_queue.clear();
        return 0;
    }
}

bool CLogOutput::SendLogMessage(const QueuedMessage& m)
{
    if (!LogServiceReady()) return false;
    std::unique_ptr<plat::ipc::PipeConnection> c;
    for (;;) {
        DWORD error = 0;
        c = plat::ipc::connectPipe(kPipeName, kPipeWaitMs, &error);
        if (c) break;
        // The service reads as ready but its pipe is busy: wait for it, unless the client stops.
        if (!LogServiceReady() || stopping()) return false;
        Sleep(kPipeWaitMs);
    }
    bool broken = false;
    // The header decides whether Run tries the message again: a failure here other than a broken
    // pipe returns false. After it the results of the writes are not looked at and the message
    // counts as sent, so one that arrived in part is not repeated.
    if (!writeAll(*c, &m.header, sizeof(m.header), &broken) && !broken) return false;
    writeAll(*c, m.tag.data(), m.tag.size() * 2, &broken);
    writeAll(*c, m.text.data(), m.text.size() * 2, &broken);
    writeAll(*c, m.data.data(), m.data.size(), &broken);
    return true;
}

// Joins the leftover lines into entries of at most kReportChars and closes with the failure count.
// With 31000 characters gathered, a line of 700 would pass 31600, so the 31000 go out first and
// the line opens the next entry.
void CLogOutput::ReportUnsent(int failures)
{
    HANDLE source = nullptr;
    auto report = [&source](const std::u16string& text) {
        if (!source) source = RegisterEventSourceW(nullptr, kEventSource);
        if (!source) return;
        LPCWSTR strings[1] = {text.c_str()};
        ReportEventW(source, EVENTLOG_INFORMATION_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
    };
    std::u16string text;
    while (auto m = m_queue.pop()) {
        const std::u16string line = FormatUnsentLine(*m);
        if (text.size() + line.size() > kReportChars) {
            report(text);
            text.clear();
        }
        text += line;
    }
    const std::u16string sentence = plat::formatW(u"Send failed %d times.", failures);
    if (text.size() + sentence.size() > kReportChars) {
        report(text);
        text.clear();
    }
    text += sentence;
    report(text);
    if (source) DeregisterEventSource(source);
}

// The client core, one per process.
plat::CriticalSection g_clientLock;
// Posts in progress. It is raised under g_clientLock but lowered without it, so LogClientStart and
// LogClientStop can hold the lock and wait for zero while no new post gets in.
std::atomic<LONG> g_busy{0};
LONG g_starts = 0;
CLogOutput* g_sender = nullptr;

void waitUntilIdle()
{
    while (g_busy.load() != 0) Sleep(kBusyPollMs);
}

void post(const char16_t* tag, const char16_t* text, DWORD kind, DWORD dataBytes, const void* data)
{
    {
        std::lock_guard<plat::CriticalSection> guard(g_clientLock);
        ++g_busy;
    }
    struct Done {
        ~Done() { --g_busy; }
    } done;
    // Read without the lock: the busy count raised above keeps a start or stop from changing
    // either variable until this post has left.
    if (g_starts == 0 || !g_sender || !text || !*text) return;
    auto m = std::make_unique<QueuedMessage>();
    m->text = text;
    if (m->text.size() > kMaxLogLine) m->text.resize(kMaxLogLine);
    m->tag = tag ? std::u16string(tag).substr(0, kLogTagChars) : std::u16string();
    if (kind == 2 && data) m->data.assign(static_cast<const char*>(data), dataBytes);
    // The lengths are taken after the cuts above and count bytes, so a tag of 3 characters and a
    // text of 10 give 6 and 20. The header's 48 bytes are the 12 of its first three fields plus
    // the 36 from specificLength on.
    LogMessageHeader& h = m->header;
    h.headerLength = kLogHeaderBytes;
    h.commonLength = 12;
    h.kind = kind;
    h.specificLength = 36;
    h.timeStamp = fileTimeNow();
    h.processId = GetCurrentProcessId();
    h.threadId = GetCurrentThreadId();
    h.tagBytes = static_cast<std::uint32_t>(m->tag.size() * 2);
    h.textBytes = static_cast<std::uint32_t>(m->text.size() * 2);
    h.dataBytes = h.dataBytesAgain = static_cast<std::uint32_t>(m->data.size());
    g_sender->post(std::move(m));
}

}   // namespace

const char16_t* ServiceCategoryTag(DWORD category)
{
    if (category == 0) return kCategories[0].tag;
    size_t i = 1;
    while (kCategories[i].category != -1 && static_cast<DWORD>(kCategories[i].category) != category) ++i;
    return kCategories[i].tag;
}

// Opens the event by creating it already set: if the service has not made it, the new event is set
// and reads as not ready. Being denied access shows that the event exists, which is taken as
// ready.
bool LogServiceReady()
{
    HANDLE e = CreateEventW(nullptr, TRUE, TRUE, kStateEventName);
    if (!e) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool ready = WaitForSingleObject(e, 0) == WAIT_TIMEOUT;
    CloseHandle(e);
    return ready;
}

DWORD LogClientStart()
{
    std::lock_guard<plat::CriticalSection> guard(g_clientLock);
    waitUntilIdle();
    if (g_starts++ == 0) {
        g_sender = new CLogOutput;
        if (g_sender->StartSender() != ERROR_SUCCESS) {
            g_starts = 0;
            delete g_sender;
            g_sender = nullptr;
            return kLogStartFailed;
        }
    }
    return ERROR_SUCCESS;
}

// Holds g_clientLock until the sender thread has ended, so posts from other threads wait here too.
// The sender thread must therefore not post log lines itself: it would wait for the lock while
// this waits for the thread.
DWORD LogClientStop()
{
    std::lock_guard<plat::CriticalSection> guard(g_clientLock);
    waitUntilIdle();
    if (--g_starts <= 0) {
        g_starts = 0;
        if (g_sender) {
            g_sender->StopAndWait();
            delete g_sender;
            g_sender = nullptr;
        }
    }
    return ERROR_SUCCESS;
}

void LogClientPost(const char16_t* tag, const char16_t* text) { post(tag, text, 1, 0, nullptr); }

void LogClientPostData(const char16_t* tag, const char16_t* text, DWORD dataBytes, const void* data)
{
    post(tag, text, 2, data ? dataBytes : 0, data);
}

void CLogLib::Start()
{
    CAutoLocker guard(&m_lock);
    if (!m_started) {
        m_started = true;
        m_failed = LogClientStart() != ERROR_SUCCESS;
        m_failedAt = GetTickCount();
    } else if (m_failed && GetTickCount() - m_failedAt >= kLogStartRetryMs) {
        // The service was not there at the first line: a later line tries again.
        m_failed = LogClientStart() != ERROR_SUCCESS;
        m_failedAt = GetTickCount();
    }
}

void CLogLib::Stop()
{
    CAutoLocker guard(&m_lock);
    if (!m_started) return;
    // A failed start holds no count in the client; stopping it here would take away another
    // user's.
    if (!m_failed) LogClientStop();
    m_started = false;
    m_failed = false;
}

void CLogLib::VLog(DWORD category, const char16_t* format, va_list args)
{
    if (!m_started || !format) return;
    std::u16string line = plat::vformatW(format, args);
    if (line.size() > kMaxLogLine) line.resize(kMaxLogLine);
    LogClientPost(ServiceCategoryTag(category), line.c_str());
}

void CLogLib::Log(DWORD category, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    VLog(category, format, args);
    va_end(args);
}

// When no one else has the client started, the stop at the end waits until the line is sent or
// reported. Otherwise it lowers the count and the line stays queued for the running sender.
DWORD CLogLib::LogOnce(DWORD category, const char16_t* text)
{
    if (DWORD rc = LogClientStart(); rc != ERROR_SUCCESS) return rc;
    LogClientPost(ServiceCategoryTag(category), text);
    return LogClientStop();
}

DWORD CLogLib::LogDataOnce(DWORD category, DWORD dataBytes, const void* data, const char16_t* text)
{
    if (DWORD rc = LogClientStart(); rc != ERROR_SUCCESS) return rc;
    LogClientPostData(ServiceCategoryTag(category), text, dataBytes, data);
    return LogClientStop();
}

}   // namespace portmonitor
