#include "outside/IoCoreB/include/DevicePreparation.h"

#include "outside/IoCoreCommon/CountedRegistry.h"
#include "outside/IoCoreCommon/PortLink.h"
#include "outside/IoCoreCommon/PreparationLoop.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace iocoreb {

using namespace plat::opos;

namespace {
constexpr LONG kInitialized = 1;
constexpr LONG kEveryCategory = iocore::PreparationLoop::kEvery;
}   // namespace

CSetProgressBase::~CSetProgressBase() = default;

// ---- parts

#include "outside/IoCoreCommon/faces/PreparationPartsBodies.h"

LONG CDevicePreparationParts::Initialize(LONG* extended)
{
    if (extended) *extended = 0;
    return kInitialized;
}
LONG CDevicePreparationParts::IsThisDeviceCategory(LONG category) { return category == m_category ? 1 : 0; }
LONG CDevicePreparationParts::SetDeviceInfo(DEVICE_INFO* info)
{
    if (info) info->valid = 0;
    return OPOS_SUCCESS;
}

// ---- the preparation

namespace {
struct Result {
    LONG result = 0, extended = 0;
};
}   // namespace

struct CDevicePreparation::Data {
    iocore::PreparationLoop loop{"IoCoreB preparation"};
    std::mutex mutex;   // the results
    std::map<LONG, Result> results;

    void keep(LONG category, LONG r, LONG ext)
    {
        std::lock_guard<std::mutex> lock(mutex);
        results[category] = {r, ext};
    }
};

CDevicePreparation::CDevicePreparation(const std::string& printerKey)
    : m_d(std::make_shared<Data>()), m_key(printerKey)
{}

CDevicePreparation::~CDevicePreparation() { Stop(kEveryCategory); }

bool CDevicePreparation::IsDeviceReady(CPtrCommonState* state) { return iocore::printerReady(state); }

LONG CDevicePreparation::StartWithParts(LONG category, HANDLE doneEvent, CDevicePreparationParts* parts,
                                        CPtrCommonState* state)
{
    if (!parts || category == kEveryCategory) return OPOS_E_ILLEGAL;
    Data& d = *m_d;
    iocore::PreparationLoop::Hooks hooks;
    hooks.ready = [this, state] { return IsDeviceReady(state); };
    hooks.initialize = [&d, category, parts, state] {
        LONG ext = 0;
        LONG r = parts->Initialize(&ext);
        if (r == kInitialized && state) state->EnableInitialized();
        d.keep(category, r, ext);
    };
    hooks.recover = [&d, category, parts, state] {
        LONG ext = 0;
        if (state) state->EnableRecovering();
        LONG r = parts->Recover(&ext);
        if (state) state->DisableRecovering();
        d.keep(category, r, ext);
    };
    hooks.release = [parts] {
        LONG ext = 0;
        parts->Release(&ext);
    };
    hooks.done = doneEvent;
    return d.loop.start(category, std::move(hooks)) ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

LONG CDevicePreparation::Stop(LONG category)
{
    bool stopped = m_d->loop.stop(category);
    if (stopped) {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        if (category == kEveryCategory)
            m_d->results.clear();
        else
            m_d->results.erase(category);
    }
    return stopped || category == kEveryCategory ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

LONG CDevicePreparation::Suspend(LONG category)
{
    m_d->loop.suspend(category);
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::Resume(LONG category)
{
    m_d->loop.resume(category);
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::IsRunning(LONG category) { return m_d->loop.running(category) ? 1 : 0; }

LONG CDevicePreparation::GetLastResult(LONG category, LONG* extended)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    auto it = m_d->results.find(category);
    if (extended) *extended = it == m_d->results.end() ? 0 : it->second.extended;
    return it == m_d->results.end() ? OPOS_E_ILLEGAL : it->second.result;
}

void CDevicePreparation::SetPollInterval(DWORD ms) { m_d->loop.setPollInterval(ms); }

// ---- the factory

using Preparations = iocore::CountedRegistry<std::string, CDevicePreparation>;

namespace {

// The stand-alone preparations, one per device key, and the lock over them.
std::mutex g_mutex;
std::map<std::u16string, std::unique_ptr<CDevicePreparation>>& standAlone()
{
    static std::map<std::u16string, std::unique_ptr<CDevicePreparation>> map;
    return map;
}

// The printer behind a device key or logical name: its port's key, else the name itself.
std::string printerKeyOf(const std::u16string& deviceKey)
{
    if (auto config = iocore::readDeviceConfig(deviceKey)) {
        LONG ext = 0;
        if (auto link = iocore::makeLink(*config, &ext)) return link->key();
    }
    return "name:" + plat::toUtf8(plat::toLower(deviceKey));
}

}   // namespace

CDevicePreparationFactory::CDevicePreparationFactory() = default;
CDevicePreparationFactory::~CDevicePreparationFactory() = default;

CDevicePreparation* CDevicePreparationFactory::CreateInstance(const std::u16string& deviceKey)
{
    if (deviceKey.empty()) return nullptr;
    std::string key = printerKeyOf(deviceKey);
    return Preparations::process().acquire(key, [&] { return std::make_unique<CDevicePreparation>(key); });
}

void CDevicePreparationFactory::ReleaseInstance(const std::u16string& deviceKey)
{
    Preparations::process().release(printerKeyOf(deviceKey));
}

CDevicePreparation* CDevicePreparationFactory::CreateInstanceForStandAlone(const std::u16string& deviceKey)
{
    if (deviceKey.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& p = standAlone()[plat::toLower(deviceKey)];
    if (!p) p = std::make_unique<CDevicePreparation>("alone:" + plat::toUtf8(plat::toLower(deviceKey)));
    return p.get();
}

void CDevicePreparationFactory::ReleaseInstanceForStandAlone(const std::u16string& deviceKey)
{
    std::unique_ptr<CDevicePreparation> gone;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = standAlone().find(plat::toLower(deviceKey));
    if (it == standAlone().end()) return;
    gone = std::move(it->second);
    standAlone().erase(it);
}

}   // namespace iocoreb
