// What a core's port object keeps of its printer, alike in both cores: the way there until the
// claim, the printer's connection while claimed, its power, the stored port properties, and the
// object's own writer, which sends the queued output in order through the connection and reports
// each write's send kinds. Each core's CSoPort::Impl derives from it and adds how it claims, whom it
// reports to, and its own properties.
#pragma once

#include "outside/IoCoreCommon/ClaimLock.h"
#include "outside/IoCoreCommon/Connection.h"
#include "outside/IoCoreCommon/DeviceConfig.h"
#include "outside/IoCoreCommon/StateHooks.h"   // the doubles watch the ports' removals

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace iocore {

class PortObject : public Connection::Receiver {
public:
    // After a failed send core A's writer goes on; core B's holds the object's output until
    // resumed, so that nothing goes out behind a lost report.
    enum class AfterFailedSend { GoOn, Hold };
    // Output that finds the writer idle and nothing queued may go out from the caller's thread at
    // once (core A); otherwise every output goes through the writer.
    enum class FromCaller { Never, WhenIdle };
    PortObject(const char* writerName, AfterFailedSend after, FromCaller fromCaller = FromCaller::Never);
    // Set before enable (a port whose receiver waits for each output's report, as a display's).
    void setFromCaller(FromCaller fromCaller) { m_fromCaller = fromCaller; }
    ~PortObject() override;
    PortObject(const PortObject&) = delete;
    PortObject& operator=(const PortObject&) = delete;

    // Takes the core's claim (takeClaim, waiting at most timeoutMs on the platform clock), then the
    // printer's connection (a link made again after a release): 0; timedOut (the core's result) when
    // the claim stayed elsewhere; OPOS_E_FAILURE when the printer cannot be reached (the claim is
    // given back).
    LONG claim(LONG timeoutMs, LONG timedOut);
    // Starts the callbacks to this receiver and the writer (with FromCaller::WhenIdle the writer
    // starts with the first output the caller leaves to it): 0, or OPOS_E_ILLEGAL when not claimed.
    LONG enable();
    // Ends the callbacks and the writer (queued output dropped), lets the connection go and gives the
    // claim back; nothing while not claimed.
    void release();
    // Queues output (ahead of the queue, or at its end): 0, or OPOS_EX_WRONG_MODE when not claimed
    // and enabled or the bytes are not there. With FromCaller::WhenIdle, while the writer is idle
    // and nothing is queued, what the line takes at once is written here and, when all of it
    // went, its send reports come from this call, before it returns; the rest goes to the writer
    // ahead of anything queued meanwhile. Either way the reports come in the order of the output.
    LONG queue(const BYTE* data, LONG length, LONG outputId, bool ahead);
    // Drops the queued output whose ids `which` picks; the ids dropped, oldest first.
    std::vector<LONG> removeQueued(const std::function<bool(LONG outputId)>& which);
    // Lets output held after a failed send go on.
    void resume();
    // Properties 2, 3, 7, 8 and 10; OPOS_E_ILLEGAL for the others.
    LONG property(LONG id, LONG* value) const;
    // Properties 8, 10 and 1000; OPOS_E_ILLEGAL for the others.
    LONG setProperty(LONG id, LONG value);
    // The core's claim of the printer: taken, or still elsewhere after timeoutMs.
    virtual ClaimWait takeClaim(LONG timeoutMs) = 0;
    virtual void giveClaim() = 0;
    // The send reports of one output, on the writer's thread (or the caller's: queue).
    virtual void reportSend(LONG kind, LONG outputId) = 0;
    // Exclusive: with exclusiveHolds (the legacy base) only this object's output goes out on the
    // connection while it is on; otherwise it is recorded only.
    void applyExclusive();
    void connectionTurn() override;

    std::optional<DeviceConfig> config;
    std::unique_ptr<PortLink> link;   // until the claim hands it to the connection
    std::string linkKey;
    std::shared_ptr<Connection> connection;   // while claimed
    bool claimed = false, enabled = false;
    std::atomic<LONG> power{-1};
    LONG drawerPulse = 0, outputBlocked = 0, exclusive = 0;
    bool exclusiveHolds = false;

private:
    struct Job {
        std::string bytes;
        LONG id;
    };
    void writeLoop();
    // Starts the writer unless it runs or the object stops or is not enabled; under m_mutex.
    void startWriter();
    void stopWriter();
    // Writes from the caller's thread while the writer is idle: how much of the bytes went.
    size_t writeFromCaller(const BYTE* data, LONG length, LONG outputId);

    const char* m_writerName;
    AfterFailedSend m_after;
    FromCaller m_fromCaller;
    std::mutex m_mutex;   // the queue and the flags below
    std::condition_variable_any m_cv;
    std::deque<Job> m_queue;
    bool m_stop = false;
    bool m_held = false;
    bool m_writing = false;   // an output is on its way out (the writer's or a caller's)
    std::thread m_writer;
};

}   // namespace iocore
