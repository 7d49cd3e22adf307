#include "outside/IoCoreA/include/DevicePreparation.h"

#include "outside/IoCoreCommon/CountedRegistry.h"
#include "outside/IoCoreCommon/PreparationLoop.h"

#include "platform/opos/OposConstants.h"

#include <mutex>

using namespace plat::opos;

CSetProgressBase::~CSetProgressBase() = default;
CBaseDevicePreparationParts::~CBaseDevicePreparationParts() = default;
CBaseDevicePreparation::~CBaseDevicePreparation() = default;

#include "outside/IoCoreCommon/faces/PreparationPartsBodies.h"

LONG CDevicePreparationParts::Initialize(LONG* extended)
{
    if (extended) *extended = 0;
    return OPOS_SUCCESS;
}
// -1 asks for every category.
LONG CDevicePreparationParts::IsThisDeviceCategory(LONG category)
{
    return category == -1 || category == m_category ? 1 : 0;
}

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

bool CDevicePreparation::IsDeviceReady(CPtrCommonState* state) { return iocore::printerReady(state); }

bool CDevicePreparation::NeedsRecovery(CPtrCommonState* state) { return state && state->IsState(5, 0) == 1; }

LONG CDevicePreparation::StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                                        CPtrCommonState* state)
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

using Preparations = iocore::CountedRegistry<std::u16string, CDevicePreparation>;

CDevicePreparationFactory::CDevicePreparationFactory() = default;
CDevicePreparationFactory::~CDevicePreparationFactory() = default;
CDevicePreparationFactory::CDevicePreparationFactory(const CDevicePreparationFactory&) = default;
CDevicePreparationFactory& CDevicePreparationFactory::operator=(const CDevicePreparationFactory&) = default;

CDevicePreparation* CDevicePreparationFactory::CreateInstance(const std::u16string& deviceName)
{
    if (deviceName.empty()) return nullptr;
    return Preparations::process().acquire(deviceName,
                                           [&] { return std::make_unique<CDevicePreparation>(deviceName); });
}

void CDevicePreparationFactory::ReleaseInstance(const std::u16string& deviceName)
{
    Preparations::process().release(deviceName);
}
