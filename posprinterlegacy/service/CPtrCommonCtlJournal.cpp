// The common control's share with the electronic-journal service: share, store queue, holds, marks.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "posprinterlegacy/service/JournalStoreRelay.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/StationUnits.h"

#include <new>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

bool isSet(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}   // namespace

LONG CPtrCommonCtl::IsJournalStateSet() { return isSet(m_journalState.get()) ? 1 : 0; }
void CPtrCommonCtl::BeginJournalSetup()
{
    if (m_shareInfo) m_shareInfo->SetPrinterClaiming(1);
}
void CPtrCommonCtl::EndJournalSetup()
{
    if (m_shareInfo) m_shareInfo->SetPrinterClaiming(0);
}
void CPtrCommonCtl::BeginJournalClaim()
{
    if (m_ptrProperty) m_ptrProperty->SetPropertyNumber(printerkit::stid::SlipSideToFeed, 0, printerkit::kIndexSlip, 1);
    if (m_shareInfo) m_shareInfo->SetPrinterClaimed(1);
}
void CPtrCommonCtl::EndJournalClaim()
{
    if (m_shareInfo) m_shareInfo->SetPrinterClaimed(0);
}
LONG CPtrCommonCtl::IsJournalBusy() { return m_shareInfo && m_shareInfo->GetJournalBusy() == 1 ? 1 : 0; }

LONG CPtrCommonCtl::InitShareInfo(const std::string& shareName)
{
    if (m_shareInfo && m_storeQueue) return OPOS_SUCCESS;
    ExitShareInfo();
    m_shareFactory.reset(new (std::nothrow) posshared::CShareInfoFactory);
    if (!m_shareFactory) return OPOS_E_ILLEGAL;
    m_shareName = shareName;
    if (!m_shareInfo) m_shareInfo = m_shareFactory->CreateEJPtrShareInfoPtr(m_shareName);
    if (!m_storeQueue) m_storeQueue = m_shareFactory->CreateEJPtrStoreQueuePtr(m_shareName);
    if (!m_shareInfo || !m_storeQueue) return OPOS_E_ILLEGAL;
    m_journalStore = std::make_shared<JournalStoreRelay>(m_storeQueue);
    m_journalStoreHolder = &m_journalStore;
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::ExitShareInfo()
{
    if (m_shareFactory) {
        if (m_shareInfo) m_shareFactory->ReleaseEJPtrShareInfoPtr(m_shareName);
        if (m_storeQueue) m_shareFactory->ReleaseEJPtrStoreQueuePtr(m_shareName);
    }
    m_journalStoreHolder = nullptr;
    m_journalStore.reset();
    m_shareInfo = nullptr;
    m_storeQueue = nullptr;
    m_shareFactory.reset();
}

LONG CPtrCommonCtl::IsJournalCaptured() const { return m_shareInfo && m_shareInfo->GetJournalCapture() == 1 ? 1 : 0; }

void CPtrCommonCtl::ResendSettingsWhenChanged()
{
    if (!m_shareInfo || m_shareInfo->GetSettingsChanged() != 1 || !m_io) return;
    if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
}

}   // namespace posprinterlegacy
