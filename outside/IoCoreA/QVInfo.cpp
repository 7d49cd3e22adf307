/*
 * Shares one flag object per device among its callers, found by name and counted by users.
 * Instance and ReleaseInstance belong in pairs: the first call creates the object and the last
 * release destroys it. The flags themselves live in a value store under the device's link key, not
 * in the object.
 */
#include "outside/IoCoreA/include/QVInfo.h"

#include "outside/IoCoreCommon/DeviceConfig.h"
#include "outside/IoCoreCommon/PortLink.h"
#include "outside/IoCoreCommon/ValueStore.h"
#include "platform/base/Strings.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr char16_t kFlagsName[] = u"qv.info.flags";

struct Entry {
    std::unique_ptr<CQVInfo> info;
    int users = 0;
};

struct Registry {
    std::mutex mutex;
    std::map<std::u16string, Entry> entries;   // by the upper-cased device name
};

Registry& registry()
{
    static Registry r;
    return r;
}

}   // namespace

CQVInfo* CQVInfo::Instance(const std::u16string& deviceName)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const std::u16string key = plat::toUpper(deviceName);
    if (auto it = r.entries.find(key); it != r.entries.end()) {
        ++it->second.users;
        return it->second.info.get();
    }
    auto config = iocore::readDeviceConfig(deviceName);
    if (!config) return nullptr;
    LONG ext = 0;
    auto link = iocore::makeLink(*config, &ext);
    if (!link) return nullptr;
    // The entry is made only after configuration and link both worked, so a failed call leaves
    // nothing behind to release.
    Entry& e = r.entries[key];
    e.info = std::make_unique<CQVInfo>(link->key());
    e.users = 1;
    return e.info.get();
}

void CQVInfo::ReleaseInstance(const std::u16string& deviceName)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.entries.find(plat::toUpper(deviceName));
    // An unknown name is ignored. Once the last user is gone, pointers from Instance are no longer
    // valid.
    if (it != r.entries.end() && --it->second.users <= 0) r.entries.erase(it);
}

LONG CQVInfo::SetFlag(LONG mask, LONG on)
{
    const DWORD bits = static_cast<DWORD>(mask);
    // Read, changed and written under the store's lock: another object setting other bits at the
    // same time keeps them.
    const std::optional<DWORD> flags = iocore::ValueStore(m_linkKey).changeNumber(
        kFlagsName, [&](DWORD now) { return on ? (now | bits) : (now & ~bits); });
    // If the change yields no value, the flags as they now read are returned.
    return flags ? static_cast<LONG>(*flags) : GetFlags();
}

LONG CQVInfo::GetFlags() const
{
    return static_cast<LONG>(iocore::ValueStore(m_linkKey).number(kFlagsName).value_or(0));
}
