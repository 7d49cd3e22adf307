// The statistics methods and the firmware refusals.
#include "linedisplay/CSoDispGCtl.h"
#include "linedisplay/CSoDispGCtlParts.h"

#include "linedisplay/ServiceIdentity.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/display/DisplayDispatchRows.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/legacystate/CPtrCommonState.h"
#include "printerkit/legacystate/CPtrInputData.h"
#include "printerkit/legacystate/ShareStateView.h"

#include <cstdio>
#include <mutex>

namespace linedisplay {

using posshared::ServiceCall;
using namespace plat::opos;
using namespace ctlparts;

// --- Statistics and firmware -------------------------------------------------------------------

LONG CSoDispGCtl::statisticsCall(bool needsUpdate, LONG& ext,
                                 const std::function<LONG(posshared::CBaseStatistics&, LONG&)>& call)
{
    ext = 0;
    // Only resetting and updating need CapUpdateStatistics. Retrieving passes needsUpdate as false
    // and works with CapStatisticsReporting alone.
    if (m_capStatisticsReporting == 0 || (needsUpdate && m_capUpdateStatistics == 0)) {
        ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    // With m_claimSetup at 0, the shared printer state must exist and be initialized before
    // statistics can be used. Otherwise this test is skipped.
    if (m_claimSetup == 0 && !(m_state && m_state->IsInitialized())) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    // Ownership has two forms. With m_claimSetup set, holding the statistics object is enough;
    // otherwise m_parts must name this object the owner, and a missing m_parts counts as no.
    const bool owner = m_claimSetup != 0 ? m_statistics != nullptr : m_parts && m_parts->IsStatisticsOwner() != 0;
    // The second test is needed for the m_parts case, where ownership does not prove that the
    // object exists, and it is dereferenced below.
    if (!owner || !m_statistics) {
        ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    return call(*m_statistics, ext);
}

void CSoDispGCtl::CountDisplayStatistic(LONG id)
{
    // Counting is a side effect of a call that has already succeeded, so a missing object or
    // another owner is passed over without an error. The ownership rule matches statisticsCall,
    // but the capabilities are not consulted.
    if (!m_statistics) return;
    if (m_claimSetup != 0 || (m_parts && m_parts->IsStatisticsOwner() != 0)) m_statistics->SetValue(id, 1);
}

void CSoDispGCtl::dropStatistics()
{
    // The capabilities go together with the object. Reading them then gives 0, and statisticsCall
    // refuses at its first test.
    m_capStatisticsReporting = 0;
    m_capUpdateStatistics = 0;
    m_statistics.reset();
}

LONG CSoDispGCtl::ResetStatistics(const std::string& statistics)
{
    // The 7 asks for open, claimed and enabled. The body then goes through statisticsCall, whose
    // true demands the update capability as well.
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::ResetStatistics), 7,
                            [&](LONG& ext) {
                                return statisticsCall(true, ext, [&](posshared::CBaseStatistics& s, LONG& e) {
                                    return s.ResetStatistics(statistics, e);
                                });
                            },
                            statistics);
}

LONG CSoDispGCtl::RetrieveStatistics(BSTR* statistics)
{
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::RetrieveStatistics), 7,
                            [&](LONG& ext) {
                                return statisticsCall(false, ext, [&](posshared::CBaseStatistics& s, LONG& e) {
                                    // The caller's string is the request and is converted to the
                                    // ANSI code page. A null pointer or a null string becomes an
                                    // empty request. The same buffer then brings back the
                                    // document.
                                    std::string buffer = statistics && *statistics
                                                             ? plat::encode(CP_ACP, plat::com::bstrView(*statistics))
                                                             : std::string();
                                    const LONG rc = s.RetrieveStatistics(buffer, e);
                                    // The caller's string is freed and replaced only on success,
                                    // so after a failure it still holds the request and remains
                                    // valid to free.
                                    if (rc == OPOS_SUCCESS && statistics) {
                                        // The retrieval text is the document in UTF-8.
                                        SysFreeString(*statistics);
                                        *statistics = plat::com::allocBstr(plat::decode(CP_UTF8, buffer));
                                    }
                                    return rc;
                                });
                            },
                            statistics);
}

LONG CSoDispGCtl::UpdateStatistics(const std::string& statistics)
{
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::UpdateStatistics), 7,
                            [&](LONG& ext) {
                                // Updating changes the stored statistics, so it needs both
                                // capabilities, as resetting does.
                                return statisticsCall(true, ext, [&](posshared::CBaseStatistics& s, LONG& e) {
                                    return s.UpdateStatistics(statistics, e);
                                });
                            },
                            statistics);
}

LONG CSoDispGCtl::CompareFirmwareVersion(const std::string& fileName, LONG* result)
{
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::CompareFirmwareVersion), 7,
                            [&](LONG& ext) {
                                // The comparison is refused whatever the file name, in line with
                                // CapCompareFirmwareVersion reading as 0, and this body leaves
                                // result unwritten.
                                ext = OPOS_EX_NO_CAPABILITY;
                                return OPOS_E_ILLEGAL;
                            },
                            fileName, result);
}

LONG CSoDispGCtl::UpdateFirmware(const std::string& fileName)
{
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::UpdateFirmware), 7,
                            [&](LONG& ext) {
                                // The file is never opened here; the refusal agrees with
                                // CapUpdateFirmware, which reads as 0.
                                ext = OPOS_EX_NO_CAPABILITY;
                                return OPOS_E_ILLEGAL;
                            },
                            fileName);
}

}   // namespace linedisplay
