// Cuts the bytes a printer sends into pieces; each piece begins with its kind byte, followed by the
// reply as the printer sent it. The kinds: outside/IoCoreA/include/PtrInputData.h.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace iocore {

class Classifier {
public:
    void classify(const BYTE* data, LONG length, std::vector<std::string>& pieces);
    // The kind a first byte starts (255 for none).
    static int kindOf(BYTE first);

private:
    void emit(std::vector<std::string>& pieces);
    void abandon(std::vector<std::string>& pieces);

    std::string m_carry;
    int m_kind = 255;
    size_t m_blockLength = 0;
    std::uint64_t m_startMs = 0;
};

}   // namespace iocore
