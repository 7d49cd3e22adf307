#include "outside/IoCoreB/include/ShareInfo.h"

#include <map>

namespace iocoreb {

CEJTransactionData::CEJTransactionData() = default;
CEJTransactionData::~CEJTransactionData() = default;
CEJTransactionData::CEJTransactionData(const CEJTransactionData&) = default;
CEJTransactionData& CEJTransactionData::operator=(const CEJTransactionData&) = default;
void CEJTransactionData::SetCommand(const CoreBytes& bytes) { m_command = bytes; }
void CEJTransactionData::SetStatistics(LONG id, LONG value)
{
    if (id >= 0 && id < static_cast<LONG>(std::size(m_stats))) m_stats[id] = value;
}
LONG CEJTransactionData::GetStatistics(LONG id) const
{
    return (id >= 0 && id < static_cast<LONG>(std::size(m_stats))) ? m_stats[id] : 0;
}

IEJPtrShareInfo::IEJPtrShareInfo(const std::u16string& name) : m_name(name) {}
IEJPtrShareInfo::~IEJPtrShareInfo() = default;
void IEJPtrShareInfo::SetSetupMark(LONG on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_setup += on ? 1 : (m_setup > 0 ? -1 : 0);
}
void IEJPtrShareInfo::SetClaimedMark(LONG on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_claimed = on ? 1 : 0;
}
LONG IEJPtrShareInfo::GetClaimedMark() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_claimed;
}
LONG IEJPtrShareInfo::IsSetupBusy() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_setup > 0 ? 1 : 0;
}
void IEJPtrShareInfo::NotifySettingsChanged()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_changed = 1;
}
LONG IEJPtrShareInfo::TakeSettingsChanged()
{
    std::lock_guard<std::mutex> l(m_mutex);
    LONG c = m_changed;
    m_changed = 0;
    return c;
}
LONG IEJPtrShareInfo::GetFlags() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_flags;
}
void IEJPtrShareInfo::SetFlags(LONG flags)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_flags = flags;
}

IEJPtrStoreQueue::IEJPtrStoreQueue(const std::u16string& name) : m_name(name) {}
IEJPtrStoreQueue::~IEJPtrStoreQueue() = default;
void IEJPtrStoreQueue::Push(const CEJTransactionData& record)
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (m_records.size() >= kLimit) m_records.pop_front();
    m_records.push_back(record);
}
bool IEJPtrStoreQueue::Pop(CEJTransactionData& record)
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (m_records.empty()) return false;
    record = std::move(m_records.front());
    m_records.pop_front();
    return true;
}
size_t IEJPtrStoreQueue::Size() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_records.size();
}

namespace {
std::mutex g_mutex;
// Weak, so that a share goes when its last holder released it.
std::map<std::u16string, std::weak_ptr<IEJPtrShareInfo>> g_shares;
std::map<std::u16string, std::weak_ptr<IEJPtrStoreQueue>> g_queues;

template <typename T>
std::shared_ptr<T> find(std::map<std::u16string, std::weak_ptr<T>>& map, const std::u16string& name)
{
    std::lock_guard<std::mutex> l(g_mutex);
    auto p = map[name].lock();
    if (!p) {
        p = std::make_shared<T>(name);
        map[name] = p;
    }
    return p;
}
}   // namespace

CShareInfoFactory::CShareInfoFactory() = default;
CShareInfoFactory::~CShareInfoFactory() = default;
CShareInfoFactory::CShareInfoFactory(const CShareInfoFactory&) = default;
CShareInfoFactory& CShareInfoFactory::operator=(const CShareInfoFactory&) = default;

IEJPtrShareAccessPtr* CShareInfoFactory::CreateEJPtrShareInfoPtr(const std::u16string& shareName)
{
    if (shareName.empty()) return nullptr;
    return new IEJPtrShareAccessPtr(find(g_shares, shareName));
}
void CShareInfoFactory::ReleaseEJPtrShareInfoPtr(IEJPtrShareAccessPtr* share) { delete share; }
IEJPtrStoreAccessPtr* CShareInfoFactory::CreateEJPtrStoreQueuePtr(const std::u16string& shareName)
{
    if (shareName.empty()) return nullptr;
    return new IEJPtrStoreAccessPtr(find(g_queues, shareName));
}
void CShareInfoFactory::ReleaseEJPtrStoreQueuePtr(IEJPtrStoreAccessPtr* queue) { delete queue; }

}   // namespace iocoreb
