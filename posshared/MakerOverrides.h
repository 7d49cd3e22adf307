// The makers tests put in the place of a module's built ones, by name: one table per maker type,
// safe to use from any thread. Find answers nullptr for a name without one; Set with nullptr takes
// a name's maker away again.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace posshared {

template <class Maker> class MakerOverrides {
public:
    Maker Find(std::string_view name) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_makers.find(name);
        return it == m_makers.end() ? nullptr : it->second;
    }
    void Set(std::string_view name, Maker maker)
    {
        std::lock_guard lock(m_mutex);
        if (maker)
            m_makers.insert_or_assign(std::string(name), maker);
        else if (auto it = m_makers.find(name); it != m_makers.end())
            m_makers.erase(it);
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, Maker, std::less<>> m_makers;
};

}   // namespace posshared
