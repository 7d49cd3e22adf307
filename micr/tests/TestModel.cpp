/*
 * Puts a scripted device model under the core: each override answers from one process-wide script
 * or passes the call on to CProcCommon, and several note what went through. A test resets the
 * script and fills it in before it makes the model, then waits on the script's counters and log
 * while other threads feed them. Received bytes and port events are counted under one mutex, and
 * each change wakes the waiters. The binding at the end injects faults one level lower, by
 * wrapping the legacy port and handing out a recording statistics object.
 */
#include "micr/tests/TestModel.h"

#include "micr/MutexHold.h"
#include "micr/command/CCmdCommon.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/opos/OposConstants.h"

#include <chrono>

namespace micr::testing {

ModelScript& modelScript()
{
    // Made on first use and kept until the process ends, so every model and test shares it and one
    // test's settings reach the next unless they are reset.
    static ModelScript script;
    return script;
}

// Leaves alive as it is: constructors and destructors keep that count, and setting it to 0 while a
// model exists would bring it to -1 when that model goes.
void resetModelScript()
{
    ModelScript& s = modelScript();
    s.initClass = 0;
    // A filled answer of 0, 0 means scripted success. An empty one would let the core's own
    // RecoverDevice run, as it does for claim and checkHealth below.
    s.recover = Answer{0, 0};
    s.realtimeExtended = 0;
    s.flags = {};
    s.onAnalyze = nullptr;
    std::lock_guard<std::mutex> l(s.receivedMutex);
    s.received = 0;
    s.portEvents = 0;
    s.fired.clear();
    s.claim.reset();
    s.checkHealth.reset();
    s.updateStatisticsCalls = 0;
    s.initializeSpecificCalls = 0;
}

TestModel::TestModel() { ++modelScript().alive; }
TestModel::~TestModel() { --modelScript().alive; }

LONG TestModel::InitClass()
{
    // A scripted refusal returns before the printer state and the command builder are made, so
    // m_pState and m_pCmd stay unset.
    if (modelScript().initClass) return modelScript().initClass;
    m_pState = binding().MakeState(m_pRegistry->GetCapASB());
    m_pCmd = std::make_unique<CCmdCommon>(variant());
    return 0;
}

LONG TestModel::RecoverDevice(LONG& ext)
{
    if (!modelScript().recover) return CProcCommon::RecoverDevice(ext);
    ext = modelScript().recover->second;
    return modelScript().recover->first;
}

LONG TestModel::GetStatusRealtime(LONG& ext)
{
    if (!modelScript().realtimeExtended) return CProcCommon::GetStatusRealtime(ext);
    ext = *modelScript().realtimeExtended;
    return 0;
}

// The count is the total since the last reset, not since this call: after 10 bytes, waiting for 6
// more means n = 16. Bytes that came earlier satisfy it at once, and false means the time ran out.
bool ModelScript::waitReceived(size_t n, int realMs)
{
    std::unique_lock<std::mutex> l(receivedMutex);
    return receivedChanged.wait_for(l, std::chrono::milliseconds(realMs), [&] { return received >= n; });
}

bool ModelScript::waitPortEvents(size_t n, int realMs)
{
    std::unique_lock<std::mutex> l(receivedMutex);
    return receivedChanged.wait_for(l, std::chrono::milliseconds(realMs), [&] { return portEvents >= n; });
}

void LineLog::add(std::string line)
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_lines.push_back(std::move(line));
    }
    // Notified after the lock is given up, so a woken waiter does not run straight into a held
    // mutex.
    m_changed.notify_all();
}

// A timeout is not reported: the caller gets the lines so far and must check their number. With n
// = 0 the condition holds at once and nothing is waited for.
std::vector<std::string> LineLog::lines(size_t n, int realMs)
{
    std::unique_lock<std::mutex> l(m_mutex);
    m_changed.wait_for(l, std::chrono::milliseconds(realMs), [&] { return m_lines.size() >= n; });
    return m_lines;
}

void LineLog::clear()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_lines.clear();
}

LONG TestModel::FireData(LONG status)
{
    // Noted before the core fires the event, so a waiting test may see the line while delivery is
    // still under way.
    modelScript().fired.add("data " + std::to_string(status));
    return CProcCommon::FireData(status);
}

LONG TestModel::FireError(LONG resultCode, LONG extended, LONG locus)
{
    modelScript().fired.add("error " + std::to_string(resultCode) + " " + std::to_string(extended) + " " + std::to_string(locus));
    return CProcCommon::FireError(resultCode, extended, locus);
}

void TestModel::PortEvent(LONG code)
{
    // The core handles the condition first and the count follows, so a test woken by
    // waitPortEvents finds the handling done. DataEvent below keeps the same order.
    CProcCommon::PortEvent(code);
    ModelScript& s = modelScript();
    {
        std::lock_guard<std::mutex> l(s.receivedMutex);
        ++s.portEvents;
    }
    s.receivedChanged.notify_all();
}

void TestModel::DataEvent(const BYTE* data, LONG length)
{
    CProcCommon::DataEvent(data, length);
    noteReceived(length);
}

void noteReceived(LONG length)
{
    ModelScript& s = modelScript();
    {
        std::lock_guard<std::mutex> l(s.receivedMutex);
        // A length of 0 or less adds nothing; cast directly, -1 would become a huge size_t and
        // satisfy every wait.
        s.received += length > 0 ? static_cast<size_t>(length) : 0;
    }
    s.receivedChanged.notify_all();
}

void TestModel::CheckDataAnalyze(const std::string& status, const std::string& data)
{
    if (modelScript().onAnalyze) modelScript().onAnalyze(status, data);
    CProcCommon::CheckDataAnalyze(status, data);
}

void TestModel::InitValue()
{
    // The flags are copied before the core's InitValue runs, so it already finds them set.
    const ModelFlags& f = modelScript().flags;
    RemoveOnReadErrorAlways = f.RemoveOnReadErrorAlways;
    WaitAfterRead = f.WaitAfterRead;
    AutoRemoveSelectable = f.AutoRemoveSelectable;
    ReturnFromOfflineAtInit = f.ReturnFromOfflineAtInit;
    DefaultBackwardRemove = f.DefaultBackwardRemove;
    HasMicrStatusBack = f.HasMicrStatusBack;
    HasPowerNotify = f.HasPowerNotify;
    HasReadingDetails = f.HasReadingDetails;
    HasBackwardRemove = f.HasBackwardRemove;
    CProcCommon::InitValue();
}

LONG TestModel::powerOff()
{
    // The flag is read with the power mutex held, unlike the plain getters in the header.
    MutexHold hold(m_hPowerMutex);
    return m_bPowerOff;
}

LONG TestModel::recoveryRequired()
{
    MutexHold hold(m_hPowerMutex);
    return m_bRecoveryRequired;
}

LONG TestModel::Claim(LONG timeout, LONG& ext)
{
    if (!modelScript().claim) return CProcCommon::Claim(timeout, ext);
    ext = modelScript().claim->second;
    return modelScript().claim->first;
}

LONG TestModel::CheckHealth(LONG level, LONG& ext)
{
    if (!modelScript().checkHealth) return CProcCommon::CheckHealth(level, ext);
    ext = modelScript().checkHealth->second;
    return modelScript().checkHealth->first;
}

LONG TestModel::UpdateStatistics(const std::string& list, LONG& ext)
{
    ++modelScript().updateStatisticsCalls;
    return CProcCommon::UpdateStatistics(list, ext);
}

LONG TestModel::InitializeSpecific(LONG& ext)
{
    ++modelScript().initializeSpecificCalls;
    return CProcCommon::InitializeSpecific(ext);
}

DWORD TestModel::readFont() const { return m_pRegistry->GetReadFont(); }

LONG TestModel::capability(LONG index)
{
    // The result code is dropped, so a query that leaves value untouched reads as 0.
    LONG value = 0, ext = 0;
    GetPropertyNumber(index, value, ext);
    return value;
}

CProcCommon* makeTestModel() { return new TestModel(); }

LONG RecordingStatistics::InitStatistics(LONG& ext)
{
    ext = 0;
    ++m_script.initStatisticsCalls;
    return m_script.initStatistics;
}

LONG RecordingStatistics::ExitStatistics(LONG& ext)
{
    ext = 0;
    ++m_script.exitStatisticsCalls;
    return 0;
}

void RecordingStatistics::SetValue(LONG id, LONG count)
{
    // Only this id is counted. A negative count adds 1 and others add themselves: -7 adds 1, 3
    // adds 3.
    if (id == 0x20001) m_script.communicationErrors += count < 0 ? 1 : count;
}

namespace {

// The legacy port with the power it reads before and after the claim and its set-up's refusal
// replaced.
class ScriptedPort : public base::IPort {
public:
    // The power values and the set-up refusal are copied now, so later changes in the binding
    // don't reach this port. outputRefusal is read through the reference at each Output and can be
    // changed while the port is open; the binding must therefore outlive the port.
    ScriptedPort(std::unique_ptr<base::IPort> port, const TestBinding& binding)
        : m_port(std::move(port)), m_binding(binding), m_before(binding.powerBeforeClaim),
          m_after(binding.powerAfterClaim), m_refusal(binding.portRefusal)
    {}
    LONG InitPort(const std::string& key, LONG mode, base::IPortReceiver* receiver, LONG* ext) override
    {
        // With a refusal the wrapped port is never set up.
        if (!m_refusal) return m_port->InitPort(key, mode, receiver, ext);
        *ext = *m_refusal;
        return 106;
    }
    void ExitPort() override { m_port->ExitPort(); }
    LONG Claim(LONG timeoutMs) override
    {
        const LONG rc = m_port->Claim(timeoutMs);
        // A failed claim leaves the port unclaimed, so GetProperty goes on giving the value for
        // before the claim.
        m_claimed = rc == 0;
        return rc;
    }
    LONG Enable(LONG mask) override { return m_port->Enable(mask); }
    LONG Release() override
    {
        m_claimed = false;
        return m_port->Release();
    }
    LONG Output(const BYTE* data, LONG length, LONG id, LONG mode) override
    {
        if (m_binding.outputRefusal) return *m_binding.outputRefusal;
        return m_port->Output(data, length, id, mode);
    }
    LONG Remove(LONG kind, LONG id) override { return m_port->Remove(kind, id); }
    LONG GetProperty(LONG id, LONG* value) override
    {
        // Picks the value for the current claim state. If that one is empty, or another property
        // is asked for, the wrapped port answers: with only powerBeforeClaim set, a claimed port
        // reports its real state.
        if (const std::optional<LONG>& power = m_claimed ? m_after : m_before; id == kPowerState && power) {
            *value = *power;
            return 0;
        }
        return m_port->GetProperty(id, value);
    }
    LONG Notify(LONG kind) override { return m_port->Notify(kind); }
    LONG Exclusive(LONG on) override { return m_port->Exclusive(on); }

private:
    std::unique_ptr<base::IPort> m_port;
    const TestBinding& m_binding;
    std::optional<LONG> m_before, m_after, m_refusal;
    bool m_claimed = false;
};

}   // namespace

std::unique_ptr<base::IPort> TestBinding::MakePort()
{
    // The qualified call makes the legacy port; an unqualified one would call this override again
    // without end.
    return std::make_unique<ScriptedPort>(LegacyBinding::MakePort(), *this);
}

std::unique_ptr<posshared::CBaseStatistics> TestBinding::MakeStatistics(const std::string&)
{
    if (!statistics.make) return nullptr;
    // The object keeps a reference to the binding's script, so the counts can still be read after
    // the object is gone, but not after the binding is.
    return std::make_unique<RecordingStatistics>(statistics);
}

}   // namespace micr::testing
