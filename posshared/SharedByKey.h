// Objects a process shares by a key, each with its count of users. Service objects take them and
// give them back on whatever threads their applications use, so every look-up and change holds the
// lock. A device's key is its name after the class, up to its first "_", with its port.
#pragma once

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace posshared {

inline std::string SharedDeviceKey(const std::string& deviceKeyPath, const std::string& port)
{
    const size_t slash = deviceKeyPath.find('\\');
    const std::string name = slash == std::string::npos ? deviceKeyPath : deviceKeyPath.substr(slash + 1);
    return name.substr(0, name.find('_')) + "\\" + port;
}

template <class T> class SharedByKey {
public:
    // The object under key with one user more; else the one make() gives (nullptr when it makes
    // none), with one user. make runs under the lock.
    template <class Make> T* Acquire(const std::string& key, Make make)
    {
        std::lock_guard guard(m_lock);
        for (Entry& e : m_entries)
            if (e.key == key) {
                ++e.users;
                return e.object;
            }
        T* made = make();
        if (!made) return nullptr;
        m_entries.push_back({key, made, 1});
        return made;
    }
    // One user fewer of object under key; the last one deletes it (outside the lock). An object
    // that is not there under key changes nothing.
    void Release(const std::string& key, const T* object)
    {
        T* gone = nullptr;
        {
            std::lock_guard guard(m_lock);
            const auto at = std::find_if(m_entries.begin(), m_entries.end(),
                                         [&](const Entry& e) { return e.key == key && e.object == object; });
            if (at == m_entries.end()) return;
            if (--at->users > 0) return;
            gone = at->object;
            m_entries.erase(at);
        }
        delete gone;
    }
    size_t Count()
    {
        std::lock_guard guard(m_lock);
        return m_entries.size();
    }

private:
    struct Entry {
        std::string key;
        T* object;
        long users;
    };
    std::mutex m_lock;
    std::vector<Entry> m_entries;
};

}   // namespace posshared
