#include "outside/IoCoreA/include/DevicePreparation.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

using namespace plat::opos;

CSetProgressBase::~CSetProgressBase() = default;
CBaseDevicePreparationParts::~CBaseDevicePreparationParts() = default;
CBaseDevicePreparation::~CBaseDevicePreparation() = default;

CDevicePreparationParts::CDevicePreparationParts(LONG category) : m_category(category) {}
CDevicePreparationParts::~CDevicePreparationParts() = default;
CDevicePreparationParts::CDevicePreparationParts(const CDevicePreparationParts&) = default;
CDevicePreparationParts& CDevicePreparationParts::operator=(const CDevicePreparationParts&) = default;

LONG CDevicePreparationParts::SetParameter(LONG id, void* value)
{
    if (id < 0 || id >= kParameters) return OPOS_E_ILLEGAL;
    m_parameters[id] = value;
    return 0;
}
void* CDevicePreparationParts::GetParameter(LONG id) const
{
    return (id >= 0 && id < kParameters) ? m_parameters[id] : nullptr;
}
LONG CDevicePreparationParts::Initialize(LONG* extended)
{
    if (extended) *extended = 0;
    return 0;
}
LONG CDevicePreparationParts::Release(LONG* extended)
{
    if (extended) *extended = 0;
    return 0;
}
LONG CDevicePreparationParts::Recover(LONG* extended)
{
    if (extended) *extended = 0;
    return 0;
}
LONG CDevicePreparationParts::IsThisDeviceCategory(LONG category)
{
    return category == -1 || category == m_category ? 1 : 0;
}
LONG CDevicePreparationParts::GetRecoveringDummyDataSize() { return 0; }

struct CDevicePreparation::Data {
    std::mutex mutex;
    std::condition_variable_any cv;
    std::thread thread;
    bool stop = false, suspended = false, running = false;
    HANDLE done = nullptr;
    CBaseDevicePreparationParts* parts = nullptr;
    CPtrBaseState* state = nullptr;
    DWORD pollMs = 100;
    LONG lastResult = 0, lastExtended = 0, initializations = 0;

    // Sleeps on the clock; false when told to stop.
    bool pause()
    {
        std::unique_lock<std::mutex> lock(mutex);
        std::uint64_t deadline = plat::deadlineAfter(pollMs);
        while (!stop && plat::clock().waitUntil(cv, lock, deadline)) {}
        return !stop;
    }
};

CDevicePreparation::CDevicePreparation(const std::u16string& deviceName)
    : m_d(std::make_unique<Data>()), m_name(deviceName)
{
}

CDevicePreparation::~CDevicePreparation()
{
    Stop(-1);
}

bool CDevicePreparation::IsDeviceReady(CPtrBaseState* state)
{
    if (!state) return true;
    return state->IsState(4, 0) != 1 && state->IsState(7, 0) != 1 && state->IsState(8, 0) != 1;
}

bool CDevicePreparation::NeedsRecovery(CPtrBaseState* state)
{
    return state && state->IsState(5, 0) == 1;
}

LONG CDevicePreparation::StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                                        CPtrBaseState* state)
{
    if (!parts || (category != 0 && category != -1 && !parts->IsThisDeviceCategory(category))) return OPOS_E_ILLEGAL;
    Stop(-1);
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->stop = false;
    m_d->suspended = false;
    m_d->running = true;
    m_d->done = doneEvent ? DuplicateHandle(doneEvent) : nullptr;
    m_d->parts = parts;
    m_d->state = state;
    m_d->thread = std::thread([this] { Run(); });
    return 0;
}

DWORD CDevicePreparation::Run()
{
    plat::setThreadName("IoCoreA preparation");
    Data& d = *m_d;
    bool prepared = false, wentAway = false;
    for (;;) {
        bool suspended;
        {
            std::lock_guard<std::mutex> lock(d.mutex);
            if (d.stop) break;
            suspended = d.suspended;
        }
        if (!suspended) {
            bool ready = IsDeviceReady(d.state);
            if (!prepared && ready) {
                LONG ext = 0;
                LONG r = d.parts->Initialize(&ext);
                std::lock_guard<std::mutex> lock(d.mutex);
                d.lastResult = r;
                d.lastExtended = ext;
                ++d.initializations;
                prepared = true;
                if (d.done) SetEvent(d.done);
            } else if (prepared && !ready) {
                wentAway = true;
            } else if (prepared && wentAway && (NeedsRecovery(d.state) || ready)) {
                LONG ext = 0;
                LONG r = d.parts->Recover(&ext);
                std::lock_guard<std::mutex> lock(d.mutex);
                d.lastResult = r;
                d.lastExtended = ext;
                wentAway = false;
            }
        }
        if (!d.pause()) break;
    }
    LONG ext = 0;
    if (prepared) d.parts->Release(&ext);
    std::lock_guard<std::mutex> lock(d.mutex);
    // A caller waiting for the first preparation is not left waiting after a stop.
    if (d.done) {
        SetEvent(d.done);
        CloseHandle(d.done);
        d.done = nullptr;
    }
    d.running = false;
    return 0;
}

LONG CDevicePreparation::Stop(LONG)
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        m_d->stop = true;
    }
    m_d->cv.notify_all();
    plat::clock().wakeAll();
    if (m_d->thread.joinable()) m_d->thread.join();
    return 0;
}

LONG CDevicePreparation::Suspend(LONG)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->suspended = true;
    return 0;
}

LONG CDevicePreparation::Resume(LONG)
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        m_d->suspended = false;
    }
    m_d->cv.notify_all();
    return 0;
}

LONG CDevicePreparation::IsRunning()
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    return m_d->running ? 1 : 0;
}

LONG CDevicePreparation::GetLastResult(LONG* extended)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    if (extended) *extended = m_d->lastExtended;
    return m_d->lastResult;
}

void CDevicePreparation::SetPollInterval(DWORD ms)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->pollMs = ms ? ms : 1;
}

LONG CDevicePreparation::Initializations()
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    return m_d->initializations;
}

namespace {
struct Shared {
    int users = 0;
    std::unique_ptr<CDevicePreparation> object;
};
std::mutex g_mutex;
std::map<std::u16string, Shared>& instances()
{
    static std::map<std::u16string, Shared> map;
    return map;
}
} // namespace

CDevicePreparationFactory::CDevicePreparationFactory() = default;
CDevicePreparationFactory::~CDevicePreparationFactory() = default;
CDevicePreparationFactory::CDevicePreparationFactory(const CDevicePreparationFactory&) = default;
CDevicePreparationFactory& CDevicePreparationFactory::operator=(const CDevicePreparationFactory&) = default;

CDevicePreparation* CDevicePreparationFactory::CreateInstance(const std::u16string& deviceName)
{
    if (deviceName.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    Shared& s = instances()[deviceName];
    if (!s.object) s.object = std::make_unique<CDevicePreparation>(deviceName);
    ++s.users;
    return s.object.get();
}

void CDevicePreparationFactory::ReleaseInstance(const std::u16string& deviceName)
{
    std::unique_ptr<CDevicePreparation> gone;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = instances().find(deviceName);
        if (it == instances().end()) return;
        if (--it->second.users > 0) return;
        gone = std::move(it->second.object);
        instances().erase(it);
    }
    // Stopped outside the lock: the thread's parts may create or release other devices.
}
