/*
 * Waits for the end of one send to the printer and settles its result. WaitOutputEnd runs
 * WaitSendDone first and goes on to WaitPrintDone only when the send is reported done.
 * WaitSendDone polls the port's events until a report with the send's own id, an error, a lost
 * printer or the time limit ends the wait.
 */
#include "posprinter/models/mobile/f17/CPtrF17IO.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionError = 1;

}   // namespace

CPtrF17IO::~CPtrF17IO() = default;

LONG CPtrF17IO::WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    *ext = 0;
    if (!(info.Options & PtrOption::WaitAny)) return OPOS_SUCCESS;
    const bool longOutput = (info.Control & kLongOutput) != 0;
    // Computed in 64 bits so that a large length cannot overflow; 100 bytes want 2000 ms before
    // the clamp.
    const long long wanted = static_cast<long long>(std::max<LONG>(length, 0)) * 10 + 1000;
    DWORD limit =
        static_cast<DWORD>(std::clamp<long long>(wanted, kCommonSendLimitMinMs, kCommonSendLimitMaxMs));
    if (longOutput) limit += kLongOutputExtraMs;
    // The pauses end as soon as the send's report comes; a long output outlasts the printer's
    // going away, so once that notice is in it pauses the whole time.
    const auto pause = [&](DWORD ms) {
        if (longOutput && Polled(m_powerOff.get())) Pause(ms);
        else PauseForSend(ms, info);
    };
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limit) {
        pause(20);
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(ext);
            if (r != OPOS_SUCCESS) return r;
        }
        // The id test keeps the report of an earlier send from ending this wait.
        if (Polled(m_sendDone.get()) && m_lastSendId == info.OutputId) return OPOS_SUCCESS;
        if ((Polled(m_sendFailed.get()) && m_lastSendId == info.OutputId) || Polled(m_bufferCleared.get()))
            break;
        if (!longOutput && Polled(m_powerOff.get())) {
            *ext = 0;
            return OPOS_E_NOHARDWARE;
        }
        pause(50);
    }
    Pause(500);
    if (info.Options & PtrOption::CheckError) {
        const LONG r = StateCheckError(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    if (info.Options & PtrOption::CheckCondition) {
        const LONG r = StateCheckCondition(info.Station, ext);
        if (r != OPOS_SUCCESS) {
            // A condition without an ext gets 500 ms more for an error to show, and that error
            // takes precedence.
            if (*ext == 0) {
                Pause(500);
                if (info.Options & PtrOption::CheckError) {
                    LONG e = 0;
                    const LONG r2 = StateCheckError(&e);
                    if (r2 != OPOS_SUCCESS) {
                        *ext = e;
                        return r2;
                    }
                }
            }
            // The condition is returned only under these settings; otherwise the call ends as
            // incomplete output and its ext is overwritten.
            if (Option(kOptionError) == 1 || Property(pid::ClearBufferOnError) == 1) return r;
        }
    }
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrF17IO::WaitOutputEnd(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    const LONG r = WaitSendDone(length, ext, info);
    if (r == OPOS_SUCCESS) return WaitPrintDone(ext, info);
    if (info.Control & PtrControl::DummyLines) {
        // The product is 64-bit; 24 and 576 give 13824 / 8 = 1728.
        const long long dots = static_cast<long long>(Property(pid::LineDots, info.Station)) *
            Property(pid::RecLineWidth, info.Station) / 8;
        m_lineBytes = static_cast<LONG>(dots);
    }
    return r;
}

}   // namespace posprinter
