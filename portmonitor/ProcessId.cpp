/*
 * Packs a job id into a fixed command and looks for the printer's two-byte answer, remembering
 * between reads only whether the last byte was 0x37.
 */
#include "portmonitor/ProcessId.h"

namespace portmonitor {

std::array<BYTE, kProcessIdCommandBytes> BuildProcessIdCommand(DWORD jobId)
{
    constexpr DWORD kBase = 92;
    constexpr DWORD kRange = kBase * kBase * kBase * kBase;
    std::array<BYTE, kProcessIdCommandBytes> c = {0x1B, 0x3D, 0x01, 0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30};
    // Ids wrap at 92^4 = 71,639,296; id 93 gives the digits 0, 0, 1, 1.
    DWORD id = jobId % kRange;
    for (int i = 3; i >= 0; --i) {
        c[10 + static_cast<size_t>(i)] = static_cast<BYTE>(0x20 + id % kBase);
        id /= kBase;
    }
    return c;
}

bool ProcessIdAnswer::scan(const BYTE* data, size_t bytes)
{
    // An empty read leaves m_lastWas37 alone.
    if (bytes == 0) return false;
    if (m_lastWas37 && data[0] == 0x22) return true;
    m_lastWas37 = false;
    for (size_t i = 0; i < bytes; ++i) {
        if (data[i] != 0x37) continue;
        if (i + 1 == bytes) {
            m_lastWas37 = true;
            return false;
        }
        if (data[i + 1] == 0x22) return true;
    }
    return false;
}

}   // namespace portmonitor
