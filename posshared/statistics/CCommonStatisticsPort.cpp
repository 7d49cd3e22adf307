// The engine's own port to the printer: set-up records, output, requests and their replies.
#include "posshared/statistics/CCommonStatistics.h"

#include "platform/opos/OposConstants.h"

namespace posshared {

using namespace plat::opos;

LONG CCommonStatistics::CreatePortObjects()
{
    if (!m_outputComplete) m_outputComplete = plat::makeEvent(true, false);
    if (!m_replyReady) m_replyReady = plat::makeEvent(true, false);
    if (!m_requestPending) m_requestPending = plat::makeEvent(true, false);
    return m_outputComplete && m_replyReady && m_requestPending ? OPOS_SUCCESS : OPOS_E_FAILURE;
}

void CCommonStatistics::DestroyPortObjects()
{
    for (HANDLE* event : {&m_outputComplete, &m_replyReady, &m_requestPending}) {
        if (*event) CloseHandle(*event);
        *event = nullptr;
    }
}

void CCommonStatistics::SetSerialInfo(SERIAL_INIT_INFO*) {}

void CCommonStatistics::SetOtherInfo(PORT_INIT_INFO*) {}

PORT_INIT_INFO* CCommonStatistics::SetPortInfo(const char*) { return nullptr; }

LONG CCommonStatistics::PortSetup() { return OPOS_SUCCESS; }

LONG CCommonStatistics::Output(const CStringEx&, LONG, int, int) { return m_port ? OPOS_E_FAILURE : OPOS_E_FAILURE; }

LONG CCommonStatistics::InquireDevice(LONG, LONG, CStringEx& reply, LONG& ext)
{
    reply.Clear();
    ext = OPOS_EX_NO_REPLY;
    return OPOS_E_ILLEGAL;
}

void CCommonStatistics::DataEvent(const BYTE*, LONG) {}

void CCommonStatistics::SendEvent(LONG kind, LONG, LONG outputId, LONG)
{
    if (outputId != m_outputId) return;
    m_lastOutputResult = kind;
    SetEvent(m_outputComplete);
}

}   // namespace posshared
