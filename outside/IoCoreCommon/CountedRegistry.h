// Objects shared by key and counted by their users: made at the first acquire, gone at the last
// release. process() is the one registry of a key and object type in the module: each core has its
// own (device preparations, process-id managers), since its object types are its own.
#pragma once

#include <map>
#include <memory>
#include <mutex>

namespace iocore {

template <typename Key, typename T> class CountedRegistry {
public:
    static CountedRegistry& process()
    {
        static CountedRegistry registry;
        return registry;
    }

    // make() gives the object when the key has none yet; it runs under the registry's lock.
    template <typename Make> T* acquire(const Key& key, Make make)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Entry& e = m_entries[key];
        if (!e.object) e.object = make();
        ++e.users;
        return e.object.get();
    }

    void release(const Key& key)
    {
        std::unique_ptr<T> gone;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_entries.find(key);
            if (it == m_entries.end() || --it->second.users > 0) return;
            gone = std::move(it->second.object);
            m_entries.erase(it);
        }
        // Ended outside the lock: what it ends may acquire or release other objects.
    }

private:
    struct Entry {
        int users = 0;
        std::unique_ptr<T> object;
    };
    std::mutex m_mutex;
    std::map<Key, Entry> m_entries;
};

}   // namespace iocore
