#include "outside/IoCoreB/include/ProcessID.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <map>

namespace iocoreb {

using namespace plat::opos;

CDeviceProcessIDManager::CDeviceProcessIDManager() = default;
CDeviceProcessIDManager::~CDeviceProcessIDManager() = default;

void CDeviceProcessIDManager::Lock() { m_lock.lock(); }
void CDeviceProcessIDManager::Unlock() { m_lock.unlock(); }

void CDeviceProcessIDManager::BeginRequest()
{
    std::lock_guard<std::mutex> l(m_mutex);
    ++m_requests;
}

void CDeviceProcessIDManager::EndRequest()
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (m_requests > 0) --m_requests;
}

std::u16string CDeviceProcessIDManager::RegisterID(LONG id)
{
    std::u16string text = plat::toUtf16(plat::format("%4.4X", static_cast<unsigned>(id) & 0xFFFFu));
    std::lock_guard<std::mutex> l(m_mutex);
    m_ids.push_back(text);
    return text;
}

LONG CDeviceProcessIDManager::GetCompletedIDs(const BYTE* reply, LONG length,
                                              std::vector<std::u16string>& ids)
{
    ids.clear();
    if (!reply || length < 4) return 0;
    std::u16string named;
    for (int i = 0; i < 4; ++i) named += static_cast<char16_t>(reply[i]);
    named = plat::toUpper(named);
    std::lock_guard<std::mutex> l(m_mutex);
    auto it = std::find(m_ids.begin(), m_ids.end(), named);
    if (it == m_ids.end()) return 0;
    ids.assign(m_ids.begin(), it + 1);
    return static_cast<LONG>(ids.size());
}

LONG CDeviceProcessIDManager::ReleaseID(const std::u16string& id)
{
    std::lock_guard<std::mutex> l(m_mutex);
    auto it = std::find(m_ids.begin(), m_ids.end(), plat::toUpper(id));
    if (it == m_ids.end()) return OPOS_E_ILLEGAL;
    m_ids.erase(it);
    return OPOS_SUCCESS;
}

size_t CDeviceProcessIDManager::Registered() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_ids.size();
}

namespace {
struct Shared {
    int users = 0;
    std::unique_ptr<CDeviceProcessIDManager> manager;
};
std::mutex g_mutex;
std::map<std::u16string, Shared>& managers()
{
    static std::map<std::u16string, Shared> map;
    return map;
}
}   // namespace

CDeviceProcessIDManagerFactory::CDeviceProcessIDManagerFactory() = default;
CDeviceProcessIDManagerFactory::~CDeviceProcessIDManagerFactory() = default;

CDeviceProcessIDManager* CDeviceProcessIDManagerFactory::CreateInstance(const std::u16string& deviceName)
{
    if (deviceName.empty()) return nullptr;
    std::lock_guard<std::mutex> l(g_mutex);
    Shared& s = managers()[plat::toLower(deviceName)];
    if (!s.manager) s.manager = std::make_unique<CDeviceProcessIDManager>();
    ++s.users;
    return s.manager.get();
}

void CDeviceProcessIDManagerFactory::ReleaseInstance(const std::u16string& deviceName)
{
    std::unique_ptr<CDeviceProcessIDManager> gone;
    std::lock_guard<std::mutex> l(g_mutex);
    auto it = managers().find(plat::toLower(deviceName));
    if (it == managers().end() || --it->second.users > 0) return;
    gone = std::move(it->second.manager);
    managers().erase(it);
}

}   // namespace iocoreb
