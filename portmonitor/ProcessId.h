// The Bluetooth job confirmation: the process id command sent after a job, and the scan of the
// printer's answer (0x37 0x22, possibly split over two reads).
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <cstddef>

namespace portmonitor {

inline constexpr size_t kProcessIdCommandBytes = 14;

// ESC = 01, then GS ( H 06 00 30 30 and the job id as four base-92 digits plus 0x20.
std::array<BYTE, kProcessIdCommandBytes> BuildProcessIdCommand(DWORD jobId);

class ProcessIdAnswer {
public:
    // One read's bytes; true once the answer has been seen.
    bool scan(const BYTE* data, size_t bytes);

private:
    bool m_lastWas37 = false;
};

}   // namespace portmonitor
