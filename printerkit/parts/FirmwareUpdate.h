// What both printer services do around a firmware operation: the status update a progress step
// gives, the status update a failed operation's result gives, and the bounded retries of the
// worker that brings the printer up again afterwards, and its claim of the port.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/parts/CPtrBaseIO.h"

#include <functional>
#include <string>

namespace printerkit {

// The worker that brings the printer up again tries every kFirmwareRetryMs, and gives up after
// kFirmwareRetryBoundMs on the platform clock.
inline constexpr DWORD kFirmwareRetryMs = 100;
inline constexpr DWORD kFirmwareRetryBoundMs = 5 * 60 * 1000;

// Whether a firmware file opens for reading as a regular file (a device or pipe never blocks the
// open).
bool FirmwareFileReadable(const std::string& path);

// Sets the firmware-busy event for an operation and resets it when the operation ends, unless a
// worker took it over (handOn), which resets it at its own end.
class FirmwareBusyMark {
public:
    explicit FirmwareBusyMark(HANDLE event);
    ~FirmwareBusyMark();
    FirmwareBusyMark(const FirmwareBusyMark&) = delete;
    FirmwareBusyMark& operator=(const FirmwareBusyMark&) = delete;
    void handOn() { m_handedOn = true; }

private:
    HANDLE m_event;
    bool m_handedOn = false;
};

// The library's per-mille progress as a status update 2100 + 10 x (p / 100): the update for a
// new step above last (which it becomes), or 0 when there is none. 2200 never comes from here:
// the end is the service's to report.
LONG FirmwareProgressStatus(LONG perMille, LONG& last);

// The status update that follows the error event of a failed operation's result and extended
// code (the device not restored when the pair is not in the table).
LONG FirmwareFailureStatus(LONG result, LONG extended);

// The port part claimed again (when claimed is 0; it becomes 1) and its output let through: 0, or
// the claim's failure as the services report it (106/10032 the claim refused, 106/10002 the
// printer off, any other result as the part gave it).
LONG ClaimPortAgain(CPtrBaseIO& io, LONG& claimed, LONG claimMs, LONG* ext);

enum class RetryEnd { Succeeded, GaveUp, Stopped };

// Tries every everyMs until attempt succeeds, the stop event is set (Stopped) or boundMs on the
// platform clock have gone since the start (GaveUp, after that try).
RetryEnd RetryUntilBound(HANDLE stop, DWORD everyMs, DWORD boundMs, const std::function<bool()>& attempt);

}   // namespace printerkit
