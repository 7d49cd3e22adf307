/*
 * Ties one device to the statistics object that the devices of a printer share. The constructor
 * obtains that object by device key, the destructor gives it back, and in between each per-kind
 * operation is passed on with m_kind added. The one state kept here is m_started, which keeps this
 * device from being counted twice among the started kinds.
 */
#include "posshared/statistics/CPtrStatistics.h"

#include "platform/opos/OposConstants.h"

namespace posshared {

using namespace plat::opos;

CPtrStatistics::CPtrStatistics(const std::string& deviceKeyPath, LONG kind)
    : m_deviceKeyPath(deviceKeyPath), m_shared(CQVStatistics::AcquireShared(deviceKeyPath)), m_kind(kind)
{}

CPtrStatistics::~CPtrStatistics()
{
    // The path must be the one the constructor used, since the shared object is looked up by it
    // again. The object may be deleted by this call, so m_shared is not to be used after it.
    if (m_shared) m_shared->ReleaseShared(m_deviceKeyPath);
}

LONG CPtrStatistics::InitInstance()
{
    return m_shared ? m_shared->InitInstanceForDevice(m_kind, m_deviceKeyPath) : OPOS_E_FAILURE;
}

LONG CPtrStatistics::InitStatistics(LONG& ext)
{
    ext = 0;
    if (!m_shared) return OPOS_E_FAILURE;
    // A second start ends the first one, so the shared count rises by one for this device and not
    // by two. When that end fails, nothing new is started.
    if (m_started)
        if (const LONG rc = ExitStatistics(ext); rc != OPOS_SUCCESS) return rc;
    const LONG rc = m_shared->InitStatisticsForDevice(m_kind, ext);
    if (rc == OPOS_SUCCESS) m_started = 1;
    return rc;
}

LONG CPtrStatistics::ExitStatistics(LONG& ext)
{
    ext = 0;
    if (!m_shared) return OPOS_E_FAILURE;
    if (!m_started) return OPOS_SUCCESS;
    // Cleared before the call because the shared count drops even when the engine's exit then
    // fails; a repeated exit would take away another kind's start.
    m_started = 0;
    return m_shared->ExitStatisticsForDevice(m_kind, ext);
}

LONG CPtrStatistics::ResetStatistics(const std::string& list, LONG& ext)
{
    ext = 0;
    return m_shared ? m_shared->ResetStatisticsForDevice(list, m_kind, ext) : OPOS_E_FAILURE;
}

LONG CPtrStatistics::RetrieveStatistics(std::string& buffer, LONG& ext)
{
    ext = 0;
    return m_shared ? m_shared->RetrieveStatisticsForDevice(buffer, m_kind, ext) : OPOS_E_FAILURE;
}

LONG CPtrStatistics::UpdateStatistics(const std::string& list, LONG& ext)
{
    ext = 0;
    return m_shared ? m_shared->UpdateStatisticsForDevice(list, m_kind, ext) : OPOS_E_FAILURE;
}

void CPtrStatistics::SetValue(LONG id, const std::string& text)
{
    if (m_shared) m_shared->SetValueForDevice(id, text.c_str(), m_kind);
}

void CPtrStatistics::SetValue(LONG id, LONG count)
{
    if (m_shared) m_shared->SetValueForDevice(id, count, m_kind);
}

void CPtrStatistics::SetAttribute(LONG id, LONG attribute)
{
    if (m_shared) m_shared->SetAttribute(id, attribute);
}

LONG CPtrStatistics::GetAttribute(LONG id) { return m_shared ? m_shared->GetAttribute(id) : -1; }
LONG CPtrStatistics::GetClaimedDevice() { return m_shared ? m_shared->GetClaimedDeviceKinds() : 0; }
LONG CPtrStatistics::PortOpen() { return m_shared ? m_shared->PortOpen() : OPOS_E_FAILURE; }
LONG CPtrStatistics::PortClose() { return m_shared ? m_shared->PortClose() : OPOS_E_FAILURE; }

}   // namespace posshared
