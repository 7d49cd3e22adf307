// The process's claims on its printers (ProcessClaims.h).
#include "outside/IoCoreCommon/ProcessClaims.h"

#include "outside/IoCoreCommon/CoreCodes.h"

#include "platform/base/Clock.h"
#include "platform/base/ProcessObjects.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace iocore {

namespace {

struct PortClaim {
    std::unique_ptr<ClaimLock> lock;
    int holders = 0;
    std::set<std::u16string> devices;
};

struct Claims {
    std::mutex mutex;
    std::condition_variable_any deviceGiven;   // an object of this process gave its logical device back
    std::map<std::string, PortClaim> ports;
};

Claims& claims()
{
    static std::shared_ptr<Claims> c = plat::processObject<Claims>("iocore.claims.1");
    return *c;
}

}   // namespace

ClaimWait takeProcessClaim(const std::string& linkKey, const std::u16string& device, LONG timeoutMs)
{
    if (timeoutMs < 0 || timeoutMs > kLongestWaitMs) timeoutMs = kLongestWaitMs;
    const std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(timeoutMs));
    Claims& all = claims();
    std::unique_lock<std::mutex> l(all.mutex);
    for (;;) {
        PortClaim& c = all.ports[linkKey];
        if (!c.devices.count(device)) {
            if (c.holders == 0) break;
            ++c.holders;
            c.devices.insert(device);
            return ClaimWait::Taken;
        }
        if (!plat::clock().waitUntil(all.deviceGiven, l, deadline)) return ClaimWait::TimedOut;
    }
    // The lock is waited for outside the process's mutex, so that the other objects go on.
    l.unlock();
    auto lock = std::make_unique<ClaimLock>(linkKey);
    const std::uint64_t now = plat::clock().nowMs();
    if (lock->take(static_cast<LONG>(deadline > now ? deadline - now : 0)) != ClaimWait::Taken)
        return ClaimWait::TimedOut;
    l.lock();
    PortClaim& c = all.ports[linkKey];
    if (c.devices.count(device)) return ClaimWait::TimedOut;   // taken by another object meanwhile
    // Another object of this process may have taken the printer meanwhile: then its lock is kept
    // and this one let go at the end of the scope (never held twice).
    if (!c.lock) c.lock = std::move(lock);
    ++c.holders;
    c.devices.insert(device);
    return ClaimWait::Taken;
}

void giveProcessClaim(const std::string& linkKey, const std::u16string& device)
{
    Claims& all = claims();
    std::unique_ptr<ClaimLock> last;
    {
        std::lock_guard<std::mutex> l(all.mutex);
        auto it = all.ports.find(linkKey);
        if (it == all.ports.end() || !it->second.devices.erase(device)) return;
        if (--it->second.holders == 0) {
            last = std::move(it->second.lock);
            all.ports.erase(it);
        }
    }
    plat::notifyAll(all.deviceGiven);
    // The last share's lock is released here, outside the mutex: the release wakes the next in line.
}

LONG processClaimState(const std::string& linkKey, const std::u16string& device)
{
    using namespace plat::opos;
    Claims& all = claims();
    {
        std::lock_guard<std::mutex> l(all.mutex);
        auto it = all.ports.find(linkKey);
        if (it != all.ports.end() && it->second.devices.count(device)) return OPOS_E_CLAIMED;
        if (it != all.ports.end() && it->second.holders > 0) return OPOS_E_NOTCLAIMED;
    }
    ClaimLock probe(linkKey);
    return probe.heldElsewhere() ? OPOS_E_CLAIMED : OPOS_E_NOTCLAIMED;
}

}   // namespace iocore
