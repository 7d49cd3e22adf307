// Message queues: posted and sent messages, timers, painting, the loops and the waits.
#include "platform/window/WindowInternal.h"
#include "platform/window/ReadyForInput.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"

#include <algorithm>
#include <atomic>

namespace plat::win::detail {

namespace {

EventPump* pumpFor(DWORD tid)
{
    auto& r = registry();
    EventPump* p = r.pump.load();
    return p && r.pumpThread.load() == tid ? p : nullptr;
}

// The thread's own reference to its queue; ending the thread ends the queue.
struct QueueHolder {
    ThreadQueue* q = nullptr;
    ~QueueHolder()
    {
        if (!q) return;
        {
            auto& r = registry();
            std::lock_guard lk(r.m);
            r.queues.erase(q->tid);
        }
        dropThreadWindows(q->tid);
        std::deque<std::shared_ptr<SentMessage>> pending;
        {
            std::lock_guard lk(q->m);
            q->alive = false;
            pending.swap(q->incoming);
            q->timers.clear();
        }
        for (auto& sm : pending) {
            if (!sm->sender) continue;
            ThreadQueue* s = sm->sender;
            {
                std::lock_guard lk(s->m);
                sm->result = 0;
                sm->done = true;
            }
            plat::notifyAll(s->cv);
            s->release();
        }
        q->release();
    }
};
thread_local QueueHolder t_queue;

// Which messages a retrieval accepts.
struct Filter {
    std::vector<HWND> windows;   // empty: any window; else the window and its descendants
    bool threadOnly = false;     // hwnd -1: messages without a window
    UINT first = 0;
    UINT last = 0;

    bool inRange(UINT m) const { return (first == 0 && last == 0) || (m >= first && m <= last); }
    bool accepts(HWND h) const
    {
        if (threadOnly) return h == nullptr;
        if (windows.empty()) return true;
        return std::find(windows.begin(), windows.end(), h) != windows.end();
    }
};

void collect(HWND h, std::vector<HWND>& out)
{
    out.push_back(h);
    for (HWND c : plat::win::children(h)) collect(c, out);
}

Filter makeFilter(HWND hwnd, UINT first, UINT last)
{
    Filter f;
    f.first = first;
    f.last = last;
    if (hwnd == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)))
        f.threadOnly = true;
    else if (hwnd)
        collect(hwnd, f.windows);
    return f;
}

bool timerDueLocked(ThreadQueue* q, const Filter& f, std::uint64_t now)
{
    if (!f.inRange(WM_TIMER)) return false;
    for (auto& t : q->timers)
        if (t.dueMs <= now && f.accepts(t.hwnd)) return true;
    return false;
}

std::uint64_t nextTimerLocked(ThreadQueue* q, const Filter& f)
{
    std::uint64_t next = plat::kNever;
    if (!f.inRange(WM_TIMER)) return next;
    for (auto& t : q->timers)
        if (f.accepts(t.hwnd)) next = std::min(next, t.dueMs);
    return next;
}

bool hasInputLocked(ThreadQueue* q, const Filter& f)
{
    if (!q->incoming.empty()) return true;
    for (auto& m : q->posted)
        if (f.inRange(m.message) && f.accepts(m.hwnd)) return true;
    if (q->quit && f.inRange(WM_QUIT)) return true;
    if (f.inRange(WM_PAINT))
        for (HWND h : q->dirty)
            if (f.accepts(h)) return true;
    return timerDueLocked(q, f, plat::clock().nowMs());
}

void complete(const std::shared_ptr<SentMessage>& sm, LRESULT result)
{
    ThreadQueue* s = sm->sender;
    if (!s) return;
    {
        std::lock_guard lk(s->m);
        sm->result = result;
        sm->done = true;
    }
    plat::notifyAll(s->cv);
    if (auto* p = pumpFor(s->tid)) p->wake();
    s->release();
}

void processOne(ThreadQueue* q, const std::shared_ptr<SentMessage>& sm)
{
    ++q->sendDepth;
    LRESULT r = 0;
    auto w = find(sm->hwnd);
    if (w && w->tid == q->tid) r = callProc(sm->hwnd, sm->msg, sm->wParam, sm->lParam);
    --q->sendDepth;
    complete(sm, r);
}

// Dispatches the messages other threads sent to this one; returns how many.
int processIncoming(ThreadQueue* q)
{
    int n = 0;
    for (;;) {
        std::shared_ptr<SentMessage> sm;
        {
            std::lock_guard lk(q->m);
            if (q->incoming.empty()) return n;
            sm = q->incoming.front();
            q->incoming.pop_front();
        }
        processOne(q, sm);
        ++n;
    }
}

bool retrieve(ThreadQueue* q, const Filter& f, MSG* out, bool remove)
{
    std::lock_guard lk(q->m);
    MSG m{};
    bool found = false;
    for (auto it = q->posted.begin(); it != q->posted.end(); ++it)
        if (f.inRange(it->message) && f.accepts(it->hwnd)) {
            m = *it;
            if (remove) q->posted.erase(it);
            found = true;
            break;
        }
    if (!found && q->quit && f.inRange(WM_QUIT)) {
        m = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, 0, {0, 0}};
        if (remove) q->quit = false;
        found = true;
    }
    if (!found && f.inRange(WM_PAINT))
        for (auto it = q->dirty.begin(); it != q->dirty.end(); ++it)
            if (f.accepts(*it)) {
                m = MSG{*it, WM_PAINT, 0, 0, 0, {0, 0}};
                // Painting is asked for once; a window that stays invalid asks again.
                if (remove) q->dirty.erase(it);
                found = true;
                break;
            }
    if (!found && f.inRange(WM_TIMER)) {
        std::uint64_t now = plat::clock().nowMs();
        Timer* best = nullptr;
        for (auto& t : q->timers)
            if (t.dueMs <= now && f.accepts(t.hwnd) && (!best || t.dueMs < best->dueMs)) best = &t;
        if (best) {
            m = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), 0, {0, 0}};
            // A late timer fires once, not once per missed period.
            if (remove) best->dueMs = now + best->periodMs;
            found = true;
        }
    }
    if (!found) return false;
    if (m.time == 0) m.time = GetTickCount();
    if (remove) q->lastTime = m.time;
    if (out) *out = m;
    return true;
}

// Waits until the thread has input the filter accepts (or a sent message), or the deadline.
bool waitForInput(ThreadQueue* q, const Filter& f, std::uint64_t deadline)
{
    std::unique_lock lk(q->m);
    for (;;) {
        if (hasInputLocked(q, f)) return true;
        std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) return false;
        std::uint64_t until = std::min(deadline, nextTimerLocked(q, f));
        if (EventPump* pump = pumpFor(q->tid)) {
            lk.unlock();
            std::uint64_t span = until == plat::kNever ? 100 : (until > now ? until - now : 0);
            pump->waitForEvents(static_cast<DWORD>(std::min<std::uint64_t>(span, 100)));
            lk.lock();
            continue;
        }
        plat::clock().waitUntil(q->cv, lk, until);
    }
}

bool postTo(ThreadQueue* q, const MSG& m)
{
    {
        std::lock_guard lk(q->m);
        if (!q->alive) return false;
        q->posted.push_back(m);
    }
    q->signal();
    return true;
}

// Sends to another thread's window and waits, dispatching what is sent to this thread meanwhile.
LRESULT sendAcross(const std::shared_ptr<WindowData>& w, UINT msg, WPARAM wParam, LPARAM lParam,
                   std::uint64_t deadline, bool* timedOut)
{
    ThreadQueue* me = currentQueue();
    ThreadQueue* target = queueOfThread(w->tid);
    if (!target) return 0;
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = w->handle;
    sm->msg = msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    sm->sender = me;
    me->addRef();
    bool queued;
    {
        std::lock_guard lk(target->m);
        queued = target->alive;
        if (queued) target->incoming.push_back(sm);
    }
    if (!queued) {
        me->release();
        target->release();
        return 0;
    }
    target->signal();
    target->release();
    std::unique_lock lk(me->m);
    while (!sm->done) {
        if (!me->incoming.empty()) {
            auto in = me->incoming.front();
            me->incoming.pop_front();
            lk.unlock();
            processOne(me, in);
            lk.lock();
            continue;
        }
        if (plat::clock().nowMs() >= deadline) {
            if (timedOut) *timedOut = true;
            return 0;
        }
        plat::clock().waitUntil(me->cv, lk, deadline);
    }
    return sm->result;
}

}   // namespace

bool ThreadQueue::isSignalled()
{
    std::lock_guard lk(m);
    return hasInputLocked(this, Filter{});
}

void ThreadQueue::signal()
{
    plat::notifyAll(cv);
    notifyWaiters();
    if (auto* p = pumpFor(tid)) p->wake();
}

POS_PROCESS_WIDE ThreadQueue* currentQueue()
{
    if (!t_queue.q) {
        auto* q = new ThreadQueue(GetCurrentThreadId());
        auto& r = registry();
        std::lock_guard lk(r.m);
        r.queues[q->tid] = q;
        t_queue.q = q;
    }
    return t_queue.q;
}

ThreadQueue* queueOfThread(DWORD tid)
{
    auto& r = registry();
    std::lock_guard lk(r.m);
    auto it = r.queues.find(tid);
    if (it == r.queues.end()) return nullptr;
    it->second->addRef();
    return it->second;
}

void forgetWindow(ThreadQueue* q, HWND hwnd)
{
    std::lock_guard lk(q->m);
    q->timers.erase(
        std::remove_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
        q->timers.end());
    q->dirty.erase(std::remove(q->dirty.begin(), q->dirty.end(), hwnd), q->dirty.end());
}

void addDirty(ThreadQueue* q, HWND hwnd)
{
    {
        std::lock_guard lk(q->m);
        if (std::find(q->dirty.begin(), q->dirty.end(), hwnd) != q->dirty.end()) return;
        q->dirty.push_back(hwnd);
    }
    q->signal();
}

bool removeDirty(ThreadQueue* q, HWND hwnd)
{
    std::lock_guard lk(q->m);
    auto it = std::find(q->dirty.begin(), q->dirty.end(), hwnd);
    if (it == q->dirty.end()) return false;
    q->dirty.erase(it);
    return true;
}

}   // namespace plat::win::detail

using namespace plat::win::detail;

// ---- Sending and posting ----

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->tid == GetCurrentThreadId()) return callProc(hwnd, msg, wParam, lParam);
    return sendAcross(w, msg, wParam, lParam, plat::kNever, nullptr);
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT, UINT timeoutMs,
                            DWORD_PTR* result)
{
    auto w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT r;
    if (w->tid == GetCurrentThreadId()) {
        r = callProc(hwnd, msg, wParam, lParam);
    } else {
        bool timedOut = false;
        r = sendAcross(w, msg, wParam, lParam, plat::deadlineAfter(timeoutMs), &timedOut);
        if (timedOut) {
            SetLastError(ERROR_TIMEOUT);
            return 0;
        }
    }
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
}

BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->tid == GetCurrentThreadId()) {
        callProc(hwnd, msg, wParam, lParam);
        return TRUE;
    }
    ThreadQueue* target = queueOfThread(w->tid);
    if (!target) return FALSE;
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->msg = msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    bool queued;
    {
        std::lock_guard lk(target->m);
        queued = target->alive;
        if (queued) target->incoming.push_back(sm);
    }
    if (queued) target->signal();
    target->release();
    return queued ? TRUE : FALSE;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : plat::win::topLevelWindows()) PostMessageW(h, msg, wParam, lParam);
        return TRUE;
    }
    MSG m{hwnd, msg, wParam, lParam, 0, {0, 0}};
    if (!hwnd) return postTo(currentQueue(), m) ? TRUE : FALSE;
    auto w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Through the thread's table entry: a thread that is ending has none, and its queue may go.
    QueueRef r(queueOfThread(w->tid));
    return r.q && postTo(r.q, m) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ThreadQueue* q = queueOfThread(threadId);
    if (!q) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    bool ok = postTo(q, MSG{nullptr, msg, wParam, lParam, 0, {0, 0}});
    q->release();
    return ok ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    ThreadQueue* q = currentQueue();
    {
        std::lock_guard lk(q->m);
        q->quit = true;
        q->quitCode = exitCode;
    }
    q->signal();
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND h = GetDlgItem(dialog, id);
    return h ? SendMessageW(h, msg, wParam, lParam) : 0;
}

// ---- Retrieving ----

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg) return -1;
    ThreadQueue* q = currentQueue();
    Filter f = makeFilter(hwnd, filterMin, filterMax);
    for (;;) {
        processIncoming(q);
        if (retrieve(q, f, msg, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
        plat::win::signalReadyForInput();
        waitForInput(q, f, plat::kNever);
    }
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    ThreadQueue* q = currentQueue();
    processIncoming(q);
    return retrieve(q, makeFilter(hwnd, filterMin, filterMax), msg, (removeFlags & PM_REMOVE) != 0) ? TRUE
                                                                                                    : FALSE;
}

BOOL WaitMessage()
{
    ThreadQueue* q = currentQueue();
    waitForInput(q, Filter{}, plat::kNever);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd) {
        if (msg->message == plat::win::kBringToFrontMessage) plat::win::bringThreadWindowToFront();
        return 0;
    }
    return callProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() { return currentQueue()->lastTime; }

BOOL InSendMessage() { return currentQueue()->sendDepth > 0 ? TRUE : FALSE; }

DWORD GetQueueStatus(UINT flags)
{
    ThreadQueue* q = currentQueue();
    DWORD bits = 0;
    {
        std::lock_guard lk(q->m);
        if (!q->posted.empty() || q->quit) bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
        if (!q->incoming.empty()) bits |= QS_SENDMESSAGE;
        if (!q->dirty.empty()) bits |= QS_PAINT;
        if (timerDueLocked(q, Filter{}, plat::clock().nowMs())) bits |= QS_TIMER;
    }
    bits &= flags;
    return MAKELONG(static_cast<WORD>(bits), static_cast<WORD>(bits));
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeoutMs, DWORD, DWORD flags)
{
    if (count >= MAXIMUM_WAIT_OBJECTS || (count && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    ThreadQueue* q = currentQueue();
    std::vector<HANDLE> all(handles, handles + count);
    all.push_back(q);
    const std::uint64_t deadline = plat::deadlineAfter(timeoutMs);
    const BOOL waitAll = (flags & MWMO_WAITALL) ? TRUE : FALSE;
    for (;;) {
        std::uint64_t now = plat::clock().nowMs();
        std::uint64_t until;
        {
            std::lock_guard lk(q->m);
            until = std::min(deadline, nextTimerLocked(q, Filter{}));
        }
        // Timers fall due without anyone signalling the queue, so the wait stops at the next one.
        DWORD chunk = until == plat::kNever
            ? INFINITE
            : static_cast<DWORD>(std::min<std::uint64_t>(until > now ? until - now : 0, INFINITE - 1));
        DWORD r = WaitForMultipleObjects(count + 1, all.data(), waitAll, chunk);
        if (r != WAIT_TIMEOUT) return r;
        if (plat::clock().nowMs() >= deadline) return WAIT_TIMEOUT;
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs,
                                DWORD wakeMask)
{
    return MsgWaitForMultipleObjectsEx(count, handles, timeoutMs, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

// ---- Timers ----

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    ThreadQueue* own = currentQueue();
    own->addRef();
    QueueRef ref(own);
    if (hwnd) {
        auto w = find(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        ref.q->release();
        ref.q = queueOfThread(w->tid);
        if (!ref.q) return 0;
    }
    ThreadQueue* q = ref.q;
    UINT period = std::max(elapseMs, USER_TIMER_MINIMUM);
    UINT_PTR result;
    {
        std::lock_guard lk(q->m);
        if (!hwnd) {
            bool exists = id && std::any_of(q->timers.begin(), q->timers.end(), [&](const Timer& t) {
                              return !t.hwnd && t.id == id;
                          });
            if (!exists) id = ++q->nextTimerId;
        }
        Timer t{hwnd, id, period, plat::clock().nowMs() + period, proc};
        auto it = std::find_if(q->timers.begin(), q->timers.end(),
                               [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
        if (it != q->timers.end())
            *it = t;
        else
            q->timers.push_back(t);
        result = hwnd ? (id ? id : 1) : id;
    }
    q->signal();   // waits recompute their deadline
    return result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    ThreadQueue* own = currentQueue();
    own->addRef();
    QueueRef ref(own);
    if (hwnd) {
        auto w = find(hwnd);
        if (!w) return FALSE;
        ref.q->release();
        ref.q = queueOfThread(w->tid);
        if (!ref.q) return FALSE;
    }
    ThreadQueue* q = ref.q;
    std::lock_guard lk(q->m);
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q->timers.end()) return FALSE;
    q->timers.erase(it);
    return TRUE;
}

// ---- Loops ----

namespace plat::win {

DWORD waitShowingOnly(HANDLE object, DWORD timeoutMs, bool* turnedHere)
{
    if (turnedHere) *turnedHere = false;
    EventPump* pump = detail::pumpFor(GetCurrentThreadId());
    if (!pump) return WaitForSingleObject(object, timeoutMs);
    // In slices, so that the object's signal is seen soon after it comes.
    constexpr DWORD kSliceMs = 50;
    const std::uint64_t end = plat::clock().nowMs() + timeoutMs;
    for (;;) {
        const DWORD r = WaitForSingleObject(object, 0);
        if (r != WAIT_TIMEOUT) return r;
        const std::uint64_t now = plat::clock().nowMs();
        if (now >= end) return WAIT_TIMEOUT;
        if (pump->showOnly(static_cast<DWORD>(std::min<std::uint64_t>(end - now, kSliceMs))) && turnedHere)
            *turnedHere = true;
    }
}

void setEventPump(EventPump* pump, DWORD threadId)
{
    registry().pumpThread.store(threadId);
    registry().pump.store(pump);
}

void setMessageFilter(MessageFilter filter) { registry().filter.store(filter); }

bool filterMessage(MSG* msg)
{
    MessageFilter f = registry().filter.load();
    return f && f(msg);
}

int runMessageLoop()
{
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (filterMessage(&m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return static_cast<int>(m.wParam);
}

bool runModalLoop(const std::function<bool()>& keepRunning, HWND modalWindow)
{
    ThreadQueue* q = currentQueue();
    if (modalWindow) notifyChange(modalWindow, Change::ModalBegin);
    bool ok = true;
    while (keepRunning()) {
        MSG m;
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // A sent message dispatched inside the peek may have ended the loop.
            if (!keepRunning()) break;
            waitForInput(q, Filter{}, plat::kNever);
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            ok = false;
            break;
        }
        if (filterMessage(&m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if (modalWindow && IsWindow(modalWindow)) notifyChange(modalWindow, Change::ModalEnd);
    return ok;
}

int pumpUntilIdle(int maxMessages)
{
    ThreadQueue* q = currentQueue();
    int n = 0;
    while (n < maxMessages) {
        n += processIncoming(q);
        MSG m;
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            std::lock_guard lk(q->m);
            if (q->incoming.empty()) break;
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        ++n;
        if (filterMessage(&m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return n;
}

void pumpingSleep(DWORD ownerThreadId, DWORD ms, UINT first, UINT last)
{
    if (GetCurrentThreadId() != ownerThreadId) {
        plat::sleepMs(ms);
        return;
    }
    ThreadQueue* q = currentQueue();
    Filter f;
    f.first = first;
    f.last = last;
    if (f.first == 0 && f.last == 0) f.last = 0xFFFFFFFFu;
    const std::uint64_t deadline = plat::deadlineAfter(ms);
    for (;;) {
        processIncoming(q);
        MSG m;
        while (retrieve(q, f, &m, true)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m.wParam));
                plat::sleepMs(static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(deadline - std::min(deadline, plat::clock().nowMs()), ms)));
                return;
            }
            if (!filterMessage(&m)) DispatchMessageW(&m);
            processIncoming(q);
        }
        if (plat::clock().nowMs() >= deadline) return;
        waitForInput(q, f, deadline);
    }
}

HANDLE queueHandle() { return currentQueue(); }

DWORD lastMessageTime() { return currentQueue()->lastTime; }

}   // namespace plat::win
