// The doubles' fake printer and its link.
#include "outside/IoCoreCommon/FakePrinter.h"

#include "outside/IoCoreCommon/StateHooks.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>

namespace iocore::fake {

// Owned jointly by a FakePrinter and its links. The mutex guards what changes after construction,
// and cv wakes both a link's read() and waitWrites().
struct FakePrinter::State {
    mutable std::mutex mutex;
    std::condition_variable_any cv;
    std::u16string name;
    std::vector<std::string> writes;
    struct Script {
        std::string request, reply;
        bool repeat;
    };
    std::vector<Script> scripts;
    // Each inner list is the whole answer to one sendKinds(true) call.
    std::deque<std::vector<LONG>> sendKinds;
    std::string incoming;
    std::deque<std::pair<LONG, std::string>> notices;
    std::deque<LONG> powers;
    bool reachable = true;
    unsigned generation = 0;   // bumped when the connection drops
    LONG kind = 2;
    unsigned opens = 0;
    std::u16string usb;
};

namespace {
// Guards the maps and lists below, which all fake printers share. It is not held together with a
// State's mutex.
std::mutex g_mutex;
std::map<std::u16string, std::shared_ptr<FakePrinter>>& printers()
{
    static std::map<std::u16string, std::shared_ptr<FakePrinter>> map;
    return map;
}
std::map<std::pair<LONG, LONG>, LONG>& items()
{
    static std::map<std::pair<LONG, LONG>, LONG> map;
    return map;
}
// An entry for the exact station wins over one for -1, and -2 means no override. With item 5 set
// to 1 for station -1 and to 0 for station 2, station 2 gets 0 and station 3 gets 1.
LONG stateOverride(LONG item, LONG station)
{
    std::lock_guard<std::mutex> l(g_mutex);
    auto it = items().find({item, station});
    if (it == items().end()) it = items().find({item, -1});
    return it == items().end() ? -2 : it->second;
}
std::vector<OutputCall>& calls()
{
    static std::vector<OutputCall> list;
    return list;
}
std::vector<RemoveCall>& removes()
{
    static std::vector<RemoveCall> list;
    return list;
}
std::vector<LONG>& conditions()
{
    static std::vector<LONG> list;
    return list;
}
// The checks this thread asked since its last output.
thread_local OutputCall t_pending;
// Checks gather in the calling thread's t_pending until that thread makes an output, which takes
// them along and starts afresh. CheckError, CheckCondition and Output in turn record "EC"; checks
// on other threads do not mix in.
void callProbe(CoreCall call, LONG outputId, LONG mode, bool exclusive)
{
    switch (call) {
    case CoreCall::CheckError: t_pending.checks += 'E'; return;
    case CoreCall::CheckCondition: {
        t_pending.checks += 'C';
        std::lock_guard<std::mutex> l(g_mutex);
        conditions().push_back(mode);
        return;
    }
    // t_pending is left alone here, so checks made before a removal still count towards the next
    // output.
    case CoreCall::Remove: {
        std::lock_guard<std::mutex> l(g_mutex);
        removes().push_back(RemoveCall{mode, outputId});
        return;
    }
    case CoreCall::Output: break;
    }
    OutputCall made = t_pending;
    t_pending = OutputCall{};
    made.outputId = outputId;
    made.mode = mode;
    made.exclusive = exclusive;
    std::lock_guard<std::mutex> l(g_mutex);
    calls().push_back(made);
}
}   // namespace

// The copy is made under the lock, so the caller's list does not change while outputs go on.
std::vector<OutputCall> outputCalls()
{
    std::lock_guard<std::mutex> l(g_mutex);
    return calls();
}

void clearOutputCalls()
{
    std::lock_guard<std::mutex> l(g_mutex);
    calls().clear();
}

std::vector<LONG> conditionKinds()
{
    std::lock_guard<std::mutex> l(g_mutex);
    return conditions();
}

void clearConditionKinds()
{
    std::lock_guard<std::mutex> l(g_mutex);
    conditions().clear();
}

std::vector<RemoveCall> removeCalls()
{
    std::lock_guard<std::mutex> l(g_mutex);
    return removes();
}

void clearRemoveCalls()
{
    std::lock_guard<std::mutex> l(g_mutex);
    removes().clear();
}

FakePrinter::FakePrinter(std::u16string name) : m_state(std::make_shared<State>())
{
    m_state->name = std::move(name);
}

// The key is lower-cased: "Port1" and "PORT1" give the same fake, whose name keeps the spelling of
// the first call.
std::shared_ptr<FakePrinter> FakePrinter::get(const std::u16string& name)
{
    std::lock_guard<std::mutex> l(g_mutex);
    auto& p = printers()[plat::toLower(name)];
    if (!p) p = std::make_shared<FakePrinter>(name);
    iocore::g_callProbe = &callProbe;
    return p;
}

// Drops only the map's references. Links and callers that still hold a fake keep its state alive,
// while the next get() of that name makes a new one. Recorded calls and state items stay.
void FakePrinter::resetAll()
{
    std::lock_guard<std::mutex> l(g_mutex);
    printers().clear();
}

std::vector<std::string> FakePrinter::writes() const
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    return m_state->writes;
}
void FakePrinter::clearWrites()
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    m_state->writes.clear();
}
// Counts the writes since clearWrites and returns at once if n are already there. The wait runs on
// real time, not on plat::clock(), so a test's clock does not hold it up.
bool FakePrinter::waitWrites(size_t n, int realMs) const
{
    std::unique_lock<std::mutex> l(m_state->mutex);
    return m_state->cv.wait_for(l, std::chrono::milliseconds(realMs),
                                [&] { return m_state->writes.size() >= n; });
}
void FakePrinter::script(const std::string& request, const std::string& reply, bool repeat)
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    m_state->scripts.push_back({request, reply, repeat});
}
void FakePrinter::queueSendKinds(std::vector<LONG> kinds)
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    m_state->sendKinds.push_back(std::move(kinds));
}
// Goes into the same buffer as scripted replies, so a link reads both in the order they came.
void FakePrinter::emitData(const std::string& bytes)
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    m_state->incoming += bytes;
    plat::notifyAll(m_state->cv);
}
void FakePrinter::notify(LONG code, const std::string& bytes)
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    m_state->notices.emplace_back(code, bytes);
    plat::notifyAll(m_state->cv);
}
void FakePrinter::setPower(LONG state)
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    m_state->powers.push_back(state);
    plat::notifyAll(m_state->cv);
}
void FakePrinter::setReachable(bool reachable)
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    // Only the step from reachable to unreachable counts, so repeating false changes nothing. A
    // link opened at generation 0 stays dead at generation 1, even once the printer is reachable
    // again, until it is reopened.
    if (m_state->reachable && !reachable) ++m_state->generation;
    m_state->reachable = reachable;
    plat::notifyAll(m_state->cv);
}
bool FakePrinter::reachable() const
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    return m_state->reachable;
}
void FakePrinter::setPortKind(LONG kind)
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    m_state->kind = kind;
}
LONG FakePrinter::portKind() const
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    return m_state->kind;
}
unsigned FakePrinter::opens() const
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    return m_state->opens;
}

void FakePrinter::setUsbIdentification(const std::u16string& text)
{
    std::lock_guard<std::mutex> l(m_state->mutex);
    m_state->usb = text;
}

void setStateItem(LONG item, LONG station, LONG value)
{
    std::lock_guard<std::mutex> l(g_mutex);
    // -2 is stateOverride's "no override", so it erases instead of being stored. Only the exact
    // pair goes: after station 2 is removed, an entry for station -1 applies to it again.
    if (value == -2)
        items().erase({item, station});
    else
        items()[{item, station}] = value;
    iocore::g_stateOverride = &stateOverride;
}

void clearStateItems()
{
    std::lock_guard<std::mutex> l(g_mutex);
    items().clear();
}

}   // namespace iocore::fake

namespace iocore {

namespace {

// One connection to a fake. Its own flags are guarded by the State's mutex because read() waits on
// the State's cv. Incoming bytes, notices and power values belong to the State, so of several
// links the first to ask takes them.
class FakeLink final : public PortLink {
public:
    explicit FakeLink(std::shared_ptr<fake::FakePrinter::State> s) : m_s(std::move(s)) {}
    // opens counts successful opens only. Incoming bytes are not cleared, so what an earlier
    // connection left unread is still delivered.
    LONG open() override
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        if (!m_s->reachable) return plat::opos::OPOS_EX_PRINTER_OFF;
        ++m_s->opens;
        m_open = true;
        m_generation = m_s->generation;
        return plat::opos::OPOS_SUCCESS;
    }
    // Does not wake a waiting read(). An interruptRead() after it does, and read() then finds the
    // link closed and reports it lost.
    void close() override
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        m_open = false;
    }
    bool write(const BYTE* data, size_t n) override
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        if (!m_open || !m_s->reachable || m_generation != m_s->generation) return false;
        std::string bytes(reinterpret_cast<const char*>(data), n);
        m_s->writes.push_back(bytes);
        // Every script whose request occurs in this one write replies, in the order added; a
        // request split over two writes is not found. After an erase the next script moves into
        // slot i, so i advances only when nothing was erased.
        for (size_t i = 0; i < m_s->scripts.size();) {
            auto& sc = m_s->scripts[i];
            if (bytes.find(sc.request) != std::string::npos) {
                m_s->incoming += sc.reply;
                if (!sc.repeat) {
                    m_s->scripts.erase(m_s->scripts.begin() + static_cast<long>(i));
                    continue;
                }
            }
            ++i;
        }
        plat::notifyAll(m_s->cv);
        return true;
    }
    // A result of 0 with *lost false means a notice, a power value or an interrupt ended the wait.
    // The caller must fetch notices and power values with takeNotice() and takePower(), since
    // read() does not wait while one is queued.
    size_t read(BYTE* buf, size_t max, bool* lost) override
    {
        std::unique_lock<std::mutex> l(m_s->mutex);
        *lost = false;
        // On the clock, so that a test's clock sees the reader wait for the printer; until bytes
        // come, the line drops or the connection interrupts the read.
        while (m_s->incoming.empty() && m_s->notices.empty() && m_s->powers.empty() && m_generation == m_s->generation &&
               !m_interrupted)
            plat::clock().waitUntil(m_s->cv, l, plat::kNever);
        // One interruptRead() ends one read(). If it comes before the read starts, the flag keeps
        // it and that read does not wait.
        m_interrupted = false;
        // Checked before any bytes are handed out, so those that arrived before the drop stay in
        // incoming until a link is open again.
        if (!m_open || m_generation != m_s->generation) {
            *lost = true;
            return 0;
        }
        // What does not fit stays for the next call: 10 bytes with a max of 4 are read as 4, 4 and
        // 2.
        size_t n = std::min(max, m_s->incoming.size());
        std::copy(m_s->incoming.begin(), m_s->incoming.begin() + static_cast<long>(n), buf);
        m_s->incoming.erase(0, n);
        return n;
    }
    LONG kind() const override
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        return m_s->kind;
    }
    bool takeNotice(LONG* code, std::string* bytes) override
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        if (m_s->notices.empty()) return false;
        *code = m_s->notices.front().first;
        *bytes = m_s->notices.front().second;
        m_s->notices.pop_front();
        return true;
    }
    bool takePower(LONG* state) override
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        if (m_s->powers.empty()) return false;
        *state = m_s->powers.front();
        m_s->powers.pop_front();
        return true;
    }
    void interruptRead() override
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        m_interrupted = true;
        plat::notifyAll(m_s->cv);
    }
    // Lower-cased like the map's key, so links to one fake share one key. No lock is needed, as
    // the name does not change after construction.
    std::string key() const override { return "fake:" + plat::toUtf8(plat::toLower(m_s->name)); }
    // A failed write reports {1} and leaves the queued lists for later writes; a successful one
    // takes the next list, or {0} when none is queued.
    std::vector<LONG> sendKinds(bool written) override
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        if (!written) return {1};
        if (m_s->sendKinds.empty()) return {0};
        auto k = m_s->sendKinds.front();
        m_s->sendKinds.pop_front();
        return k;
    }
    std::u16string usbIdentification() const override
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        return m_s->usb;
    }

private:
    std::shared_ptr<fake::FakePrinter::State> m_s;
    bool m_open = false;
    bool m_interrupted = false;   // guarded by m_s->mutex
    unsigned m_generation = 0;
};

}   // namespace

}   // namespace iocore

namespace iocore::fake {

// Each call gives a new link, still closed. It is defined down here because FakeLink must be
// complete.
std::unique_ptr<PortLink> FakePrinter::makeLink() const { return std::make_unique<FakeLink>(m_state); }

}   // namespace iocore::fake
