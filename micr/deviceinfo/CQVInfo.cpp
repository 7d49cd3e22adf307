#include "micr/deviceinfo/CQVInfo.h"

#include "posshared/COposRegistry.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace micr {

namespace {

// The records of the process by key, with their user counts. Model objects open and close on
// their applications' threads, so every look-up and change holds the lock.
struct Entry {
    std::string key;
    CQVInfo* record;
    long users;
};
struct Records {
    std::mutex lock;
    std::vector<Entry> entries;
};
Records& records()
{
    static Records all;
    return all;
}

// The device name after the class, up to its first "_".
std::string baseDeviceName(const std::string& keyPath)
{
    const size_t slash = keyPath.find('\\');
    const std::string name = slash == std::string::npos ? keyPath : keyPath.substr(slash + 1);
    return name.substr(0, name.find('_'));
}

std::string recordKey(const std::string& keyPath, const std::string& port)
{
    return baseDeviceName(keyPath) + "\\" + port;
}

}   // namespace

void CQVInfo::SetFlag(DWORD mask, int on)
{
    if (on)
        m_flags.fetch_or(mask);
    else
        m_flags.fetch_and(~mask);
}

CQVInfo* CQVInfo::Instance(const std::string& keyPath)
{
    std::string port;
    {
        posshared::COposRegistry key;
        if (key.OpenKey("\\ServiceOPOS", keyPath.c_str(), 0) != posshared::kRegOk) return nullptr;
        if (key.QueryString("Port", port) != posshared::kRegOk) port.clear();
    }
    const std::string wanted = recordKey(keyPath, port);
    Records& all = records();
    std::lock_guard guard(all.lock);
    for (Entry& e : all.entries)
        if (e.key == wanted) {
            ++e.users;
            return e.record;
        }
    auto* made = new (std::nothrow) CQVInfo;
    if (!made) return nullptr;
    made->m_port = port;
    all.entries.push_back({wanted, made, 1});
    return made;
}

void CQVInfo::ReleaseInstance(const std::string& keyPath)
{
    const std::string wanted = recordKey(keyPath, m_port);
    CQVInfo* gone = nullptr;
    {
        Records& all = records();
        std::lock_guard guard(all.lock);
        const auto at = std::find_if(all.entries.begin(), all.entries.end(),
                                     [&](const Entry& e) { return e.key == wanted && e.record == this; });
        if (at == all.entries.end()) return;
        if (--at->users > 0) return;
        gone = at->record;
        all.entries.erase(at);
    }
    delete gone;
}

size_t CQVInfo::InstanceCount()
{
    Records& all = records();
    std::lock_guard guard(all.lock);
    return all.entries.size();
}

}   // namespace micr
