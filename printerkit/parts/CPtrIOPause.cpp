// The port part's pauses: on the platform clock, pumping the application's messages when asked,
// and ended early by the reports a send or print wait is for.
#include "printerkit/parts/CPtrIO.h"

#include "printerkit/parts/CPtrMisc.h"

namespace printerkit {

void CPtrIO::Pause(DWORD ms)
{
    CPtrMisc::SleepWithMessages(ms, static_cast<UINT>(m_pumpFirst), static_cast<UINT>(m_pumpLast), m_pumpDrop,
                                m_mainThread, FALSE, FALSE);
}

template <class Reported>
void CPtrIO::PauseForReport(DWORD ms, std::initializer_list<HANDLE> reports, const Reported& reported)
{
    // A report this pause is for that has come ends it before anything is looked at. A report
    // already standing (another send's, say) would end every wait at once: only those still to
    // come end this one early. They are known before the last look, so that one arriving after it
    // is among them.
    if (reported()) return;
    HANDLE pending[8];
    DWORD n = 0;
    for (HANDLE h : reports)
        if (n < std::size(pending) && !Polled(h)) pending[n++] = h;
    if (reported()) return;
    CPtrMisc::WaitAnyWithMessages(pending, n, ms, static_cast<UINT>(m_pumpFirst), static_cast<UINT>(m_pumpLast),
                                  m_pumpDrop, m_mainThread, FALSE, FALSE);
}

void CPtrIO::PauseForSend(DWORD ms, const PTR_DATA_INFO& info)
{
    PauseForReport(ms, {m_sendDone.get(), m_sendFailed.get(), m_bufferCleared.get(), m_powerOff.get()}, [&] {
        const bool ours = m_lastSendId == info.OutputId;
        return (ours && (Polled(m_sendDone.get()) || Polled(m_sendFailed.get()))) ||
            Polled(m_bufferCleared.get()) || Polled(m_powerOff.get());
    });
}

void CPtrIO::PauseForPrint(DWORD ms)
{
    const auto reports = {m_completion.get(), m_powerOff.get(), m_bufferCleared.get()};
    PauseForReport(ms, reports, [&] {
        for (HANDLE h : reports)
            if (Polled(h)) return true;
        return false;
    });
}

void CPtrIO::SetMessagePump(LONG first, LONG last, LONG dropInput)
{
    m_pumpFirst = first;
    m_pumpLast = last;
    m_pumpDrop = dropInput;
}

}   // namespace printerkit
