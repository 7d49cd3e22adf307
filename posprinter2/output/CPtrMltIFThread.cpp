/*
 * Keeps an interface in use by sending a byte at a fixed interval from a worker thread, and can
 * test whether the printer answers through it. Start and Stop control the worker by two
 * manual-reset events: one reports that it runs, the other asks it to end. CheckInterface runs on
 * the caller's thread and needs no worker; both ways send through the same port part.
 */
#include "posprinter2/output/CPtrMltIFThread.h"

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;

namespace {

constexpr DWORD kStartWaitMs = 3000;
constexpr DWORD kReplyWaitMs = 5000;
// After a request that could not go out: the next try comes no sooner than this.
constexpr DWORD kRetryPauseMs = 100;
// The keep-alive byte's record: the receipt, kind flag 0x10000000, no output flags.
constexpr PTR_DATA_INFO kKeepAliveRecord{0, -2, 1, 0x10000000, -1, 0, 0, 0};
constexpr BYTE kInterfaceRequest[] = {0x10, 0x14, 0x06, 0x04, 0x00, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08};
constexpr LONG kReplyBlock = 6;

// A zero timeout reads the event's state without blocking.
bool polled(HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

}   // namespace

CPtrMltIFThread::CPtrMltIFThread(printerkit::CPtrIO* io)
    : m_io(io), m_running(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_stop(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No))
{}

CPtrMltIFThread::~CPtrMltIFThread() { CPtrMltIFThread::Stop(); }

void CPtrMltIFThread::Start()
{
    if (m_worker) return;
    // Manual-reset events keep their state, so a stop signal left from an earlier run would end
    // the new worker at once.
    ResetEvent(m_running.get());
    ResetEvent(m_stop.get());
    m_worker = plat::startThread([this] { return Run(); });
    // The result is not used: Start returns after 3000 ms even if the worker has not reported yet.
    WaitForSingleObject(m_running.get(), kStartWaitMs);
}

void CPtrMltIFThread::Stop()
{
    if (!m_worker) return;
    // The worker's waits end on the stop event and its sends wait for nothing, so the join ends.
    SetEvent(m_stop.get());
    WaitForSingleObject(m_worker, INFINITE);
    CloseHandle(m_worker);
    m_worker = nullptr;
}

DWORD CPtrMltIFThread::Run()
{
    SetEvent(m_running.get());
    bool failed = false;
    // The first byte goes out one interval after the start. Waiting on the stop event instead of
    // sleeping lets Stop cut the interval short.
    WaitForSingleObject(m_stop.get(), kIntervalMs);
    while (!polled(m_stop.get())) {
        LONG ext = 0;
        // One failed send ends the loop and skips the closing byte. The thread handle stays set,
        // so Stop still joins and closes it.
        if (!m_io || m_io->OutputCommand(CStringEx(char{0x00}), kKeepAliveRecord, &ext) != OPOS_SUCCESS) {
            failed = true;
            break;
        }
        WaitForSingleObject(m_stop.get(), kIntervalMs);
    }
    if (!failed) {
        LONG ext = 0;
        m_io->OutputCommand(CStringEx(char{0x0C}), kKeepAliveRecord, &ext);
    }
    ResetEvent(m_running.get());
    return 0;
}

LONG CPtrMltIFThread::CheckInterface(LONG ms)
{
    if (!m_io) return OPOS_E_ILLEGAL;
    const CStringEx request(kInterfaceRequest, static_cast<int>(sizeof kInterfaceRequest));
    LONG wide = 0;
    const LONG flags = m_io->GetPortProperty(printerkit::CSoPort::PropImmediateVariant, &wide) == OPOS_SUCCESS &&
            wide == 1
        ? 0x1050
        : 0x50;
    const PTR_DATA_INFO record{-1, -2, 1, 8, -1, 0, flags, 0};
    // -1 and 30000 both become 20000, while 5000 stays; 0 skips the loop and returns
    // OPOS_E_ILLEGAL without sending.
    const DWORD limit = ms < 0 || ms > static_cast<LONG>(kCheckLimitMs) ? kCheckLimitMs : static_cast<DWORD>(ms);
    const DWORD start = GetTickCount();
    LONG result = OPOS_E_ILLEGAL;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 gives
    // 0x200, 512 ms.
    while (GetTickCount() - start < limit) {
        // The reply is armed before each send, so that an answer arriving at once is still
        // counted.
        m_io->PrepareReply(kReplyBlock, 1);
        LONG ext = 0;
        if (m_io->OutputCommand(request, record, &ext) != OPOS_SUCCESS) {
            // Without the pause, a port that refuses at once would keep this loop spinning until
            // the limit.
            plat::sleepMs(kRetryPauseMs);
            continue;
        }
        if (m_io->WaitForReply(kReplyWaitMs) != 0) continue;
        CStringEx counted, blocks, data;
        m_io->GetReplies(counted, blocks, data);
        // The size test guards the third byte; another answer than '0' there leads to a new
        // request while time remains.
        if (blocks.size() > 2 && blocks[2] == '0') {
            result = OPOS_SUCCESS;
            break;
        }
    }
    // The exchange ends here, so later replies take their ordinary ways.
    m_io->PrepareReply(0, 1);
    return result;
}

}   // namespace posprinter2
