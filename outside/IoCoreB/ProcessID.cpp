#include "outside/IoCoreB/include/ProcessID.h"

#include "outside/IoCoreCommon/CountedRegistry.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <map>

namespace iocoreb {

using namespace plat::opos;

namespace {

// A number's id text ("%4.4X"), which a reply may name in either letter case.
bool hexadecimal(const std::u16string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    });
}

}   // namespace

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

std::u16string CDeviceProcessIDManager::RegisterID(const std::u16string& text)
{
    if (text.size() != 4) return {};
    for (char16_t c : text)
        if (c < 0x20 || c > 0x7E) return {};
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
    std::lock_guard<std::mutex> l(m_mutex);
    auto it = std::find(m_ids.begin(), m_ids.end(), named);
    if (it == m_ids.end() && hexadecimal(named))
        it = std::find(m_ids.begin(), m_ids.end(), plat::toUpper(named));
    if (it == m_ids.end()) return 0;
    ids.assign(m_ids.begin(), it + 1);
    return static_cast<LONG>(ids.size());
}

LONG CDeviceProcessIDManager::ReleaseID(const std::u16string& id)
{
    std::lock_guard<std::mutex> l(m_mutex);
    auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end() && hexadecimal(id)) it = std::find(m_ids.begin(), m_ids.end(), plat::toUpper(id));
    if (it == m_ids.end()) return OPOS_E_ILLEGAL;
    m_ids.erase(it);
    return OPOS_SUCCESS;
}

size_t CDeviceProcessIDManager::Registered() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_ids.size();
}

using Managers = iocore::CountedRegistry<std::u16string, CDeviceProcessIDManager>;

CDeviceProcessIDManagerFactory::CDeviceProcessIDManagerFactory() = default;
CDeviceProcessIDManagerFactory::~CDeviceProcessIDManagerFactory() = default;

CDeviceProcessIDManager* CDeviceProcessIDManagerFactory::CreateInstance(const std::u16string& deviceName)
{
    if (deviceName.empty()) return nullptr;
    return Managers::process().acquire(plat::toLower(deviceName),
                                       [] { return std::make_unique<CDeviceProcessIDManager>(); });
}

void CDeviceProcessIDManagerFactory::ReleaseInstance(const std::u16string& deviceName)
{
    Managers::process().release(plat::toLower(deviceName));
}

}   // namespace iocoreb
