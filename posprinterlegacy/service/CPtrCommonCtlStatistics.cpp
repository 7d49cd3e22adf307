// The common control's statistics methods and the counters the printer state adds to.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

constexpr LONG kWide = -2;   // the printer-wide value

}   // namespace

void CPtrCommonCtl::StateOwner::SaveStatistics() { m_ctl->SaveStatistics(); }

// Without a statistics object there is nothing to count.
LONG CPtrCommonCtl::CountStatistic(LONG counter, LONG amount)
{
    if (!m_statistics) return OPOS_E_FAILURE;
    return m_statistics->SetValue(counter, amount);
}

// The statistics methods: the capabilities (both for a reset or update, reporting for a
// retrieve), then the statistics object; without one there is nothing to answer from (111).
LONG CPtrCommonCtl::statisticsAllowed(bool updating, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(printerkit::pid::CapStatisticsReporting, -1, 1) == 0 ||
        (updating && m_ptrProperty->GetPropertyNumber(printerkit::pid::CapUpdateStatistics, -1, 1) == 0)) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    // A printer not brought up, or held by the electronic-journal service, is not asked.
    const LONG ready = CheckReady(kWide, ext);
    if (ready != OPOS_SUCCESS) return ready;
    if (IsJournalStateSet() == 1) return OPOS_E_BUSY;
    if (!m_statistics) return OPOS_E_FAILURE;
    return OPOS_SUCCESS;
}
LONG CPtrCommonCtl::ResetStatistics(const std::string& names, LONG* ext)
{
    const LONG rc = statisticsAllowed(true, ext);
    if (rc != OPOS_SUCCESS) return rc;
    return m_statistics->ResetStatistics(plat::decode(CP_ACP, names), ext);
}
// The statistics object works on a copy; the caller's text is replaced only on success.
LONG CPtrCommonCtl::RetrieveStatistics(BSTR* buffer, LONG* ext)
{
    const LONG rc = statisticsAllowed(false, ext);
    if (rc != OPOS_SUCCESS) return rc;
    std::u16string copy = buffer ? std::u16string(plat::com::bstrView(*buffer)) : std::u16string();
    const LONG result = m_statistics->RetrieveStatistics(copy, ext);
    if (result == OPOS_SUCCESS && buffer) {
        SysFreeString(*buffer);
        *buffer = plat::com::allocBstr(copy);
    }
    return result;
}
LONG CPtrCommonCtl::UpdateStatistics(const std::string& settings, LONG* ext)
{
    const LONG rc = statisticsAllowed(true, ext);
    if (rc != OPOS_SUCCESS) return rc;
    return m_statistics->UpdateStatistics(plat::decode(CP_ACP, settings), ext);
}

}   // namespace posprinterlegacy
