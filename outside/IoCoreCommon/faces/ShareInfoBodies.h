// The bodies of the journal-share classes (ShareInfoFace.h), included by each core's ShareInfo.cpp
// inside its namespace: the shares and queues of one core are found in that core's own registries.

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
void IEJPtrShareInfo::SetSetupMark(LONG on) { m_marks.setSetup(on); }
void IEJPtrShareInfo::SetClaimedMark(LONG on) { m_marks.setClaimed(on); }
LONG IEJPtrShareInfo::GetClaimedMark() const { return m_marks.claimed(); }
LONG IEJPtrShareInfo::IsSetupBusy() const { return m_marks.setupBusy(); }
void IEJPtrShareInfo::NotifySettingsChanged() { m_marks.notifyChanged(); }
LONG IEJPtrShareInfo::TakeSettingsChanged() { return m_marks.takeChanged(); }
LONG IEJPtrShareInfo::GetFlags() const { return m_marks.flags(); }
void IEJPtrShareInfo::SetFlags(LONG flags) { m_marks.setFlags(flags); }
BYTE IEJPtrShareInfo::GetJournalCapture() const { return m_marks.flag(iocore::ShareMarks::Flag::JournalCapture); }
BYTE IEJPtrShareInfo::GetSettingsChanged() const { return m_marks.flag(iocore::ShareMarks::Flag::SettingsChanged); }
void IEJPtrShareInfo::SetSettingsChanged(BYTE value) { m_marks.setFlag(iocore::ShareMarks::Flag::SettingsChanged, value); }
BYTE IEJPtrShareInfo::GetJournalReserved() const { return m_marks.flag(iocore::ShareMarks::Flag::JournalReserved); }
void IEJPtrShareInfo::SetPrinterClaimed(BYTE value) { m_marks.setFlag(iocore::ShareMarks::Flag::PrinterClaimed, value); }
void IEJPtrShareInfo::SetPrinterClaiming(BYTE value) { m_marks.setFlag(iocore::ShareMarks::Flag::PrinterClaiming, value); }
BYTE IEJPtrShareInfo::GetJournalBusy() const { return m_marks.flag(iocore::ShareMarks::Flag::JournalBusy); }
void IEJPtrShareInfo::SetJournalCapture(BYTE value) { m_marks.setFlag(iocore::ShareMarks::Flag::JournalCapture, value); }
void IEJPtrShareInfo::SetJournalReserved(BYTE value) { m_marks.setFlag(iocore::ShareMarks::Flag::JournalReserved, value); }
BYTE IEJPtrShareInfo::GetPrinterClaimed() const { return m_marks.flag(iocore::ShareMarks::Flag::PrinterClaimed); }
BYTE IEJPtrShareInfo::GetPrinterClaiming() const { return m_marks.flag(iocore::ShareMarks::Flag::PrinterClaiming); }
void IEJPtrShareInfo::SetJournalBusy(BYTE value) { m_marks.setFlag(iocore::ShareMarks::Flag::JournalBusy, value); }

IEJPtrStoreQueue::IEJPtrStoreQueue(const std::u16string& name) : m_name(name) {}
IEJPtrStoreQueue::~IEJPtrStoreQueue() = default;
void IEJPtrStoreQueue::Push(const CEJTransactionData& record) { m_records.push(record); }
bool IEJPtrStoreQueue::Pop(CEJTransactionData& record) { return m_records.pop(record); }
size_t IEJPtrStoreQueue::Size() const { return m_records.size(); }

namespace {
iocore::NameRegistry<IEJPtrShareInfo> g_shares;
iocore::NameRegistry<IEJPtrStoreQueue> g_queues;
}   // namespace

CShareInfoFactory::CShareInfoFactory() = default;
CShareInfoFactory::~CShareInfoFactory() = default;
CShareInfoFactory::CShareInfoFactory(const CShareInfoFactory&) = default;
CShareInfoFactory& CShareInfoFactory::operator=(const CShareInfoFactory&) = default;

IEJPtrShareAccessPtr* CShareInfoFactory::CreateEJPtrShareInfoPtr(const std::u16string& shareName)
{
    auto share = g_shares.find(shareName);
    return share ? new IEJPtrShareAccessPtr(std::move(share)) : nullptr;
}
void CShareInfoFactory::ReleaseEJPtrShareInfoPtr(IEJPtrShareAccessPtr* share) { delete share; }
IEJPtrStoreAccessPtr* CShareInfoFactory::CreateEJPtrStoreQueuePtr(const std::u16string& shareName)
{
    auto queue = g_queues.find(shareName);
    return queue ? new IEJPtrStoreAccessPtr(std::move(queue)) : nullptr;
}
void CShareInfoFactory::ReleaseEJPtrStoreQueuePtr(IEJPtrStoreAccessPtr* queue) { delete queue; }
