// The port library's cutting of printer replies and its reading of port targets: arbitrary bytes
// in arbitrary chunks, with prefixes taken from the input.
#include "outside/PortCommLib/PortList.h"
#include "outside/PortCommLib/ReplySplitter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    portcomm::ReplySplitter sp;
    size_t prefixLen = data[0] % 5;
    if (prefixLen + 1 > size) return 0;
    if (prefixLen > 0) sp.setPrefixes({{1, std::vector<std::uint8_t>(data + 1, data + 1 + prefixLen)}});
    std::vector<portcomm::Unit> out;
    std::uint64_t t = 1000;
    size_t pos = 1 + prefixLen;
    size_t total = 0;
    while (pos < size) {
        size_t chunk = 1 + data[pos] % 16;
        ++pos;
        size_t n = std::min(chunk, size - pos);
        sp.feed(data + pos, n, t, out);
        pos += n;
        t += data[pos - 1] % 3 == 0 ? portcomm::ReplySplitter::kGapMs : 1;
        sp.flush(t, out);
        total += n;
    }
    sp.flush(t + portcomm::ReplySplitter::kGapMs, out);
    // Nothing is lost or made up: every byte fed comes out once.
    size_t seen = 0;
    for (const auto& u : out) seen += u.bytes.size();
    if (seen != total || sp.holding()) __builtin_trap();

    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)portcomm::parseTarget(text, portcomm::PortKind::Serial);
    (void)portcomm::parseTarget(text, portcomm::PortKind::Net);
    (void)portcomm::modelFromDeviceId(text);
    return 0;
}
