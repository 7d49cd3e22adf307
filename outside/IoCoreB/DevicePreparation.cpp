#include "outside/IoCoreB/include/DevicePreparation.h"

#include "outside/IoCoreCommon/PortLink.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace iocoreb {

using namespace plat::opos;

namespace {
constexpr LONG kInitialized = 1;
constexpr LONG kEveryCategory = -1;
} // namespace

// ---- parts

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
LONG CDevicePreparationParts::Initialize(LONG* extended)
{
    if (extended) *extended = 0;
    return kInitialized;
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
LONG CDevicePreparationParts::IsThisDeviceCategory(LONG category) { return category == m_category ? 1 : 0; }
LONG CDevicePreparationParts::GetRecoveringDummyDataSize() { return 0; }
LONG CDevicePreparationParts::SetDeviceInfo(DEVICE_INFO* info)
{
    if (info) info->valid = 0;
    return OPOS_SUCCESS;
}
void* CDevicePreparationParts::GetParameter(LONG id) const
{
    return (id >= 0 && id < kParameters) ? m_parameters[id] : nullptr;
}

// ---- the preparation

namespace {
struct Category {
    LONG category;
    CDevicePreparationParts* parts;
    CPtrCommonState* state;
    HANDLE done;   // our duplicate, or null
    bool prepared = false, wentAway = false, suspended = false;
    LONG lastResult = 0, lastExtended = 0;
};
} // namespace

struct CDevicePreparation::Data {
    std::mutex mutex;            // the list and the flags
    std::mutex partsMutex;       // held while parts run; Stop takes it to release them
    std::condition_variable_any cv;
    std::vector<Category> categories;
    bool stop = false;
    DWORD pollMs = 100;
    std::thread thread;

    bool pause()
    {
        std::unique_lock<std::mutex> lock(mutex);
        std::uint64_t deadline = plat::deadlineAfter(pollMs);
        while (!stop && plat::clock().waitUntil(cv, lock, deadline)) {}
        return !stop;
    }
};

CDevicePreparation::CDevicePreparation(const std::string& printerKey) : m_d(std::make_shared<Data>()), m_key(printerKey) {}

CDevicePreparation::~CDevicePreparation()
{
    Stop(kEveryCategory);
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        m_d->stop = true;
    }
    m_d->cv.notify_all();
    plat::clock().wakeAll();
    if (m_d->thread.joinable()) m_d->thread.join();
}

bool CDevicePreparation::IsDeviceReady(CPtrCommonState* state)
{
    if (!state) return true;
    return state->IsState(4, 0) != 1 && state->IsState(7, 0) != 1 && state->IsState(8, 0) != 1;
}

LONG CDevicePreparation::StartWithParts(LONG category, HANDLE doneEvent, CDevicePreparationParts* parts,
                                        CPtrCommonState* state)
{
    if (!parts) return OPOS_E_ILLEGAL;
    std::lock_guard<std::mutex> lock(m_d->mutex);
    for (const Category& c : m_d->categories)
        if (c.category == category) return OPOS_E_ILLEGAL;
    m_d->categories.push_back({category, parts, state, doneEvent ? DuplicateHandle(doneEvent) : nullptr});
    if (!m_d->thread.joinable()) m_d->thread = std::thread([this] { Run(); });
    m_d->cv.notify_all();
    return OPOS_SUCCESS;
}

void CDevicePreparation::Run()
{
    plat::setThreadName("IoCoreB preparation");
    Data& d = *m_d;
    for (;;) {
        {
            std::lock_guard<std::mutex> parts(d.partsMutex);
            std::vector<Category> now;
            {
                std::lock_guard<std::mutex> lock(d.mutex);
                if (d.stop) return;
                now = d.categories;
            }
            for (Category& c : now) {
                if (c.suspended) continue;
                bool ready = IsDeviceReady(c.state);
                LONG ext = 0;
                if (!c.prepared && ready) {
                    c.lastResult = c.parts->Initialize(&ext);
                    c.lastExtended = ext;
                    if (c.lastResult == kInitialized && c.state) c.state->EnableInitialized();
                    c.prepared = true;
                    if (c.done) SetEvent(c.done);
                } else if (c.prepared && !ready) {
                    c.wentAway = true;
                } else if (c.prepared && c.wentAway) {
                    if (c.state) c.state->EnableRecovering();
                    c.lastResult = c.parts->Recover(&ext);
                    c.lastExtended = ext;
                    if (c.state) c.state->DisableRecovering();
                    c.wentAway = false;
                }
                std::lock_guard<std::mutex> lock(d.mutex);
                for (Category& kept : d.categories) {
                    if (kept.category != c.category) continue;
                    bool suspended = kept.suspended;
                    kept = c;
                    kept.suspended = suspended;
                }
            }
        }
        if (!d.pause()) return;
    }
}

LONG CDevicePreparation::Stop(LONG category)
{
    std::vector<Category> gone;
    {
        // Not while parts of this preparation run.
        std::lock_guard<std::mutex> parts(m_d->partsMutex);
        {
            std::lock_guard<std::mutex> lock(m_d->mutex);
            std::erase_if(m_d->categories, [&](const Category& c) {
                bool hit = category == kEveryCategory || c.category == category;
                if (hit) gone.push_back(c);
                return hit;
            });
        }
        for (Category& c : gone) {
            LONG ext = 0;
            if (c.prepared) c.parts->Release(&ext);
            // A caller waiting for the first preparation is not left waiting after a stop.
            if (c.done) {
                SetEvent(c.done);
                CloseHandle(c.done);
            }
        }
    }
    return gone.empty() && category != kEveryCategory ? OPOS_E_ILLEGAL : OPOS_SUCCESS;
}

LONG CDevicePreparation::Suspend(LONG category)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    for (Category& c : m_d->categories)
        if (category == kEveryCategory || c.category == category) c.suspended = true;
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::Resume(LONG category)
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        for (Category& c : m_d->categories)
            if (category == kEveryCategory || c.category == category) c.suspended = false;
    }
    m_d->cv.notify_all();
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::IsRunning(LONG category)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    for (const Category& c : m_d->categories)
        if (category == kEveryCategory || c.category == category) return 1;
    return 0;
}

LONG CDevicePreparation::GetLastResult(LONG category, LONG* extended)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    for (const Category& c : m_d->categories) {
        if (c.category != category) continue;
        if (extended) *extended = c.lastExtended;
        return c.lastResult;
    }
    if (extended) *extended = 0;
    return OPOS_E_ILLEGAL;
}

void CDevicePreparation::SetPollInterval(DWORD ms)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->pollMs = ms ? ms : 1;
}

// ---- the factory

namespace {

struct Shared {
    int users = 0;
    std::unique_ptr<CDevicePreparation> object;
};
std::mutex g_mutex;
std::map<std::string, Shared>& shared()
{
    static std::map<std::string, Shared> map;
    return map;
}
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

} // namespace

CDevicePreparationFactory::CDevicePreparationFactory() = default;
CDevicePreparationFactory::~CDevicePreparationFactory() = default;

CDevicePreparation* CDevicePreparationFactory::CreateInstance(const std::u16string& deviceKey)
{
    if (deviceKey.empty()) return nullptr;
    std::string key = printerKeyOf(deviceKey);
    std::lock_guard<std::mutex> lock(g_mutex);
    Shared& s = shared()[key];
    if (!s.object) s.object = std::make_unique<CDevicePreparation>(key);
    ++s.users;
    return s.object.get();
}

void CDevicePreparationFactory::ReleaseInstance(const std::u16string& deviceKey)
{
    std::string key = printerKeyOf(deviceKey);
    std::unique_ptr<CDevicePreparation> gone;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = shared().find(key);
        if (it == shared().end()) return;
        if (--it->second.users > 0) return;
        gone = std::move(it->second.object);
        shared().erase(it);
    }
    // Ended outside the lock: the parts may create or release other preparations.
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

} // namespace iocoreb
