// The line display's bitmap loader takes BMP files from applications: it must refuse what does not
// add up, and whatever it accepts must be a record that fits the display's download memory.
#include "fuzz/FuzzCheck.h"
#include "linedisplay/output/CDispBmpInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    linedisplay::CDispBmpInfo info;
    LONG extended = 0;
    const std::vector<BYTE> file(data, data + size);
    if (info.LoadBitmapData(file, 1, extended) != 0) return 0;
    check(info.count() == 1 && info.memoryUsed() <= linedisplay::CDispBmpInfo::kMemoryBytes);
    LONG width = 0, height = 0;
    check(info.GetBitmapSize(1, width, height) == 0 && width >= 1 && height >= 1);
    const size_t expected = 4 + static_cast<size_t>(width) * static_cast<size_t>((height + 7) / 8);
    check(info.record(0).size() == expected);
    posshared::CStringEx download;
    info.BuildDownloadCommand(download);
    check(download.size() == expected + 7);
    return 0;
}
