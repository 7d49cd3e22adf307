// The device-sharing library: the parts' base, the sharing instance over outside/IoCoreCommon's
// preparation loop, and the counted factory.
#include "outside/DeviceShareL/include/DevicePreparation.h"

#include "outside/IoCoreCommon/Connection.h"
#include "outside/IoCoreCommon/CountedRegistry.h"
#include "outside/IoCoreCommon/PortLink.h"
#include "outside/IoCoreCommon/PreparationLoop.h"

#include "platform/base/File.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace devicesharel {

using namespace plat::opos;

namespace {
constexpr LONG kInitialized = 1;
constexpr LONG kEveryCategory = iocore::PreparationLoop::kEvery;
constexpr LONG kConnectionLost = 2;
// The most dummy bytes a recovery sends (a graphic command's rest is far shorter).
constexpr LONG kLongestDummyData = 64 * 1024;
}   // namespace

CPtrBaseState::~CPtrBaseState() = default;

// ---- parts

CBaseDevicePreparationParts::~CBaseDevicePreparationParts() = default;

#include "outside/IoCoreCommon/faces/PreparationPartsBodies.h"

LONG CDevicePreparationParts::Initialize(LONG* extended)
{
    if (extended) *extended = 0;
    return kInitialized;
}
LONG CDevicePreparationParts::IsThisDeviceCategory(LONG category) { return category == m_category ? 1 : 0; }

// ---- the sharing instance

namespace {
struct Result {
    LONG result = 0, extended = 0;
};
}   // namespace

struct CDevicePreparation::Data {
    iocore::PreparationLoop loop{"DeviceShareL preparation"};
    mutable std::mutex mutex;   // the results and states
    std::map<LONG, Result> results;
    std::map<LONG, CPtrBaseState*> states;

    void keep(LONG category, LONG r, LONG ext)
    {
        std::lock_guard<std::mutex> lock(mutex);
        results[category] = {r, ext};
    }
};

CDevicePreparation::CDevicePreparation(std::string sharingKey, std::string printerKey)
    : m_d(std::make_shared<Data>()), m_sharingKey(std::move(sharingKey)), m_printerKey(std::move(printerKey))
{}

CDevicePreparation::~CDevicePreparation() { Stop(kEveryCategory); }

bool CDevicePreparation::IsDeviceReady(CPtrBaseState* state)
{
    bool connected = m_printerKey.empty() || iocore::Connection::powerOf(m_printerKey) != kConnectionLost;
    return connected && iocore::printerReady(state);
}

LONG CDevicePreparation::StartWithParts(LONG category, HANDLE doneEvent, CDevicePreparationParts* parts,
                                        CPtrBaseState* state)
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
    hooks.recover = [this, &d, category, parts, state] {
        // The printer may have been cut off inside a graphic command: the bytes it still waits
        // for go ahead of the recovery, on the printer's connection.
        LONG dummy = std::clamp<LONG>(parts->GetRecoveringDummyDataSize(), 0, kLongestDummyData);
        if (dummy > 0 && !m_printerKey.empty()) {
            std::vector<BYTE> nul(static_cast<size_t>(dummy), 0);
            iocore::Connection::writeTo(m_printerKey, nul.data(), nul.size());
        }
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
    if (!d.loop.start(category, std::move(hooks))) return OPOS_E_ILLEGAL;
    std::lock_guard<std::mutex> lock(d.mutex);
    d.states[category] = state;
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::Stop(LONG category)
{
    bool stopped = m_d->loop.stop(category);
    if (stopped) {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        if (category == kEveryCategory) {
            m_d->results.clear();
            m_d->states.clear();
        } else {
            m_d->results.erase(category);
            m_d->states.erase(category);
        }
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

CPtrBaseState* CDevicePreparation::GetState(LONG category) const
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    auto it = m_d->states.find(category);
    return it == m_d->states.end() ? nullptr : it->second;
}

void CDevicePreparation::SetPollInterval(DWORD ms) { m_d->loop.setPollInterval(ms); }

// ---- the factory

using Preparations = iocore::CountedRegistry<std::string, CDevicePreparation>;

namespace {

std::mutex g_mutex;   // the stand-alone and adjustment preparations
std::map<std::u16string, std::unique_ptr<CDevicePreparation>>& standAlone()
{
    static std::map<std::u16string, std::unique_ptr<CDevicePreparation>> map;
    return map;
}
std::map<std::u16string, std::unique_ptr<CDevicePreparation>>& adjustment()
{
    static std::map<std::u16string, std::unique_ptr<CDevicePreparation>> map;
    return map;
}

// The printer behind a device key or logical name: its port's connection key, empty when the key
// names no port.
std::string printerKeyOf(const std::u16string& deviceKey)
{
    if (auto config = iocore::readDeviceConfig(deviceKey)) {
        std::string port = plat::toUtf8(config->port);
        // The legacy base's "NET:host:port" is the cores' "TCP:host:port".
        if (plat::toUpper(port).rfind("NET:", 0) == 0) {
            std::string rest = port.substr(4);
            if (rest.find(':') == std::string::npos) rest += ":9100";
            config->port = plat::toUtf16("TCP:" + rest);
        }
#ifndef DEVICESHAREL_DOUBLE
        // "COMn" as the platform maps it, as the serial port library opens it (the double's fakes
        // go by the port value itself).
        if (std::string line = plat::dev::serialPortPath(config->port); !line.empty())
            config->port = plat::toUtf16(line);
#endif
        LONG ext = 0;
        if (auto link = iocore::makeLink(*config, &ext)) return link->key();
    }
    return {};
}

std::string sharingKeyOf(const std::u16string& deviceKey, const std::string& printerKey)
{
    return printerKey.empty() ? "name:" + plat::toUtf8(plat::toLower(deviceKey)) : printerKey;
}

}   // namespace

CDevicePreparationFactory::CDevicePreparationFactory() = default;
CDevicePreparationFactory::~CDevicePreparationFactory() = default;

CDevicePreparation* CDevicePreparationFactory::CreateInstance(const std::u16string& deviceKey)
{
    if (deviceKey.empty()) return nullptr;
    std::string printer = printerKeyOf(deviceKey);
    std::string key = sharingKeyOf(deviceKey, printer);
    return Preparations::process().acquire(
        key, [&] { return std::make_unique<CDevicePreparation>(key, printer); });
}

void CDevicePreparationFactory::ReleaseInstance(const std::u16string& deviceKey)
{
    Preparations::process().release(sharingKeyOf(deviceKey, printerKeyOf(deviceKey)));
}

CDevicePreparation* CDevicePreparationFactory::CreateInstanceForStandAlone(const std::u16string& deviceKey)
{
    if (deviceKey.empty()) return nullptr;
    std::string printer = printerKeyOf(deviceKey);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& p = standAlone()[plat::toLower(deviceKey)];
    if (!p)
        p = std::make_unique<CDevicePreparation>("alone:" + plat::toUtf8(plat::toLower(deviceKey)), printer);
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

CDevicePreparation* CDevicePreparationFactory::CreateAdjustmentInstanceForY4k2(const std::u16string& deviceKey)
{
    if (deviceKey.empty()) return nullptr;
    std::string printer = printerKeyOf(deviceKey);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& p = adjustment()[plat::toLower(deviceKey)];
    if (!p)
        p = std::make_unique<CDevicePreparation>("adjust:" + plat::toUtf8(plat::toLower(deviceKey)), printer);
    return p.get();
}

void CDevicePreparationFactory::ReleaseAdjustmentInstanceForY4k2(const std::u16string& deviceKey)
{
    std::unique_ptr<CDevicePreparation> gone;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = adjustment().find(plat::toLower(deviceKey));
    if (it == adjustment().end()) return;
    gone = std::move(it->second);
    adjustment().erase(it);
}

}   // namespace devicesharel
