#include "outside/IoCoreA/include/DevicePreparation.h"

#include "outside/IoCoreCommon/PreparationLoop.h"

#include "platform/opos/OposConstants.h"

#include <map>
#include <mutex>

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
    return OPOS_SUCCESS;
}
void* CDevicePreparationParts::GetParameter(LONG id) const
{
    return (id >= 0 && id < kParameters) ? m_parameters[id] : nullptr;
}
LONG CDevicePreparationParts::Initialize(LONG* extended)
{
    if (extended) *extended = 0;
    return OPOS_SUCCESS;
}
LONG CDevicePreparationParts::Release(LONG* extended)
{
    if (extended) *extended = 0;
    return OPOS_SUCCESS;
}
LONG CDevicePreparationParts::Recover(LONG* extended)
{
    if (extended) *extended = 0;
    return OPOS_SUCCESS;
}
LONG CDevicePreparationParts::IsThisDeviceCategory(LONG category)
{
    return category == -1 || category == m_category ? 1 : 0;
}
LONG CDevicePreparationParts::GetRecoveringDummyDataSize() { return 0; }

struct CDevicePreparation::Data {
    iocore::PreparationLoop loop{"IoCoreA preparation"};
    std::mutex mutex;   // the results below
    LONG lastResult = 0, lastExtended = 0, initializations = 0;

    void keep(LONG r, LONG ext, bool initialization)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lastResult = r;
        lastExtended = ext;
        if (initialization) ++initializations;
    }
};

CDevicePreparation::CDevicePreparation(const std::u16string& deviceName)
    : m_d(std::make_unique<Data>()), m_name(deviceName)
{}

CDevicePreparation::~CDevicePreparation() { Stop(-1); }

bool CDevicePreparation::IsDeviceReady(CPtrBaseState* state)
{
    if (!state) return true;
    return state->IsState(4, 0) != 1 && state->IsState(7, 0) != 1 && state->IsState(8, 0) != 1;
}

bool CDevicePreparation::NeedsRecovery(CPtrBaseState* state) { return state && state->IsState(5, 0) == 1; }

LONG CDevicePreparation::StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                                        CPtrBaseState* state)
{
    if (!parts || (category != 0 && category != -1 && !parts->IsThisDeviceCategory(category)))
        return OPOS_E_ILLEGAL;
    Stop(-1);
    Data& d = *m_d;
    iocore::PreparationLoop::Hooks hooks;
    hooks.ready = [this, state] { return IsDeviceReady(state); };
    hooks.needsRecovery = [this, state] { return NeedsRecovery(state); };
    hooks.initialize = [&d, parts] {
        LONG ext = 0;
        LONG r = parts->Initialize(&ext);
        d.keep(r, ext, true);
    };
    hooks.recover = [&d, parts] {
        LONG ext = 0;
        LONG r = parts->Recover(&ext);
        d.keep(r, ext, false);
    };
    hooks.release = [parts] {
        LONG ext = 0;
        parts->Release(&ext);
    };
    hooks.done = doneEvent;
    d.loop.start(0, std::move(hooks));
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::Stop(LONG)
{
    m_d->loop.stop(iocore::PreparationLoop::kEvery);
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::Suspend(LONG)
{
    m_d->loop.suspend(iocore::PreparationLoop::kEvery);
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::Resume(LONG)
{
    m_d->loop.resume(iocore::PreparationLoop::kEvery);
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::IsRunning() { return m_d->loop.running(iocore::PreparationLoop::kEvery) ? 1 : 0; }

LONG CDevicePreparation::GetLastResult(LONG* extended)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    if (extended) *extended = m_d->lastExtended;
    return m_d->lastResult;
}

void CDevicePreparation::SetPollInterval(DWORD ms) { m_d->loop.setPollInterval(ms); }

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
}   // namespace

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
