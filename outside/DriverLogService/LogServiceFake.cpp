/*
 * Serves a named pipe from a background thread and keeps each complete message it reads, so a test
 * can look at what the driver sent. start() makes the event, the pipe and the thread in that
 * order, and one thread then accepts and reads connections one after another. That thread and the
 * callers share the message list, which is guarded by the lock. pause() and resume() stop and
 * restart the pipe and thread while the messages already collected stay.
 */
#include "outside/DriverLogService/LogServiceFake.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/ipc/Pipe.h"
#include "platform/svc/Service.h"

#include <chrono>
#include <cstring>

namespace driverlogservice {

namespace {
constexpr size_t kHeaderBytes = 48;
// Upper bound in bytes for each part. It is checked before the buffers are sized, so a bad header
// cannot ask for gigabytes.
constexpr std::uint32_t kMaxPart = 1u << 20;
// Bounds how long an idle acceptor takes to notice the stop flag, and so how long close() waits
// for it.
constexpr DWORD kAcceptSliceMs = 50;
constexpr DWORD kReadTimeoutMs = 5000;

// Copies instead of casting, because the offset in the byte buffer need not be aligned. The caller
// keeps offset + 4 within the header.
std::uint32_t at(const std::vector<std::uint8_t>& h, size_t offset)
{
    std::uint32_t v = 0;
    std::memcpy(&v, h.data() + offset, 4);
    return v;
}
}   // namespace

struct LogServiceFake::Impl {
    std::unique_ptr<plat::svc::ServiceStatusReporter> status;
    HANDLE stateEvent = nullptr;
    std::unique_ptr<plat::ipc::PipeServer> server;
    std::thread acceptor;
    std::atomic<bool> stop{false};
    mutable std::mutex lock;
    std::vector<Message> messages;

    // The previous thread must have been joined by close(): assigning to a joinable std::thread
    // ends the program.
    bool open(std::string* why)
    {
        DWORD error = 0;
        server = plat::ipc::PipeServer::create(kPipeName, &error);
        if (!server) {
            if (why) *why = "cannot serve the log pipe (" + std::to_string(error) + ")";
            return false;
        }
        // Reset only once the pipe exists, so a client that sees the event unset finds a pipe to
        // connect to.
        ResetEvent(stateEvent);
        stop = false;
        acceptor = std::thread([this] { run(); });
        return true;
    }

    // The server goes last because run() uses it until the join. A second call finds nothing to
    // join, so destruction after pause() works.
    void close()
    {
        if (stateEvent) SetEvent(stateEvent);
        stop = true;
        if (acceptor.joinable()) acceptor.join();
        server.reset();
    }

    void run()
    {
        while (!stop) {
            DWORD error = 0;
            auto c = server->accept(kAcceptSliceMs, &error);
            if (c) read(*c);
        }
    }

    void read(plat::ipc::PipeConnection& c)
    {
        Message m;
        m.header.resize(kHeaderBytes);
        if (c.readAll(m.header.data(), kHeaderBytes, kReadTimeoutMs) != ERROR_SUCCESS) return;
        m.kind = at(m.header, 8);
        const std::uint32_t tagBytes = at(m.header, 32), textBytes = at(m.header, 36),
                            dataBytes = at(m.header, 40);
        if (tagBytes > kMaxPart || textBytes > kMaxPart || dataBytes > kMaxPart) return;
        m.tag.resize(tagBytes / 2);
        m.text.resize(textBytes / 2);
        m.data.resize(dataBytes);
        if (tagBytes && c.readAll(m.tag.data(), tagBytes, kReadTimeoutMs) != ERROR_SUCCESS) return;
        if (textBytes && c.readAll(m.text.data(), textBytes, kReadTimeoutMs) != ERROR_SUCCESS) return;
        if (dataBytes && c.readAll(m.data.data(), dataBytes, kReadTimeoutMs) != ERROR_SUCCESS) return;
        // Locked only for the append, so a slow client does not hold up messages().
        std::lock_guard<std::mutex> guard(lock);
        messages.push_back(std::move(m));
    }
};

std::unique_ptr<LogServiceFake> LogServiceFake::start(std::string* why)
{
    auto impl = std::make_unique<Impl>();
    plat::svc::registerService(kServiceName, u"DriverLogService");
    impl->stateEvent = CreateEventW(nullptr, TRUE, FALSE, kStateEventName);
    if (!impl->stateEvent) {
        if (why) *why = "cannot make the state event (" + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    if (!impl->open(why)) {
        CloseHandle(impl->stateEvent);
        return nullptr;
    }
    impl->status = std::make_unique<plat::svc::ServiceStatusReporter>(kServiceName);
    return std::unique_ptr<LogServiceFake>(new LogServiceFake(std::move(impl)));
}

LogServiceFake::LogServiceFake(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

LogServiceFake::~LogServiceFake()
{
    // Must come before the handle is closed, as close() still sets the event.
    m_impl->close();
    m_impl->status.reset();
    CloseHandle(m_impl->stateEvent);
}

std::vector<Message> LogServiceFake::messages() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->messages;
}

bool LogServiceFake::waitForMessages(size_t n, int realMs) const
{
    // The steady clock keeps the limit independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (messages().size() < n) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void LogServiceFake::pause() { m_impl->close(); }

bool LogServiceFake::resume(std::string* why) { return m_impl->open(why); }

}   // namespace driverlogservice
