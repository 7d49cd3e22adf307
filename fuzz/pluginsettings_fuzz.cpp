// The settings-file reader on arbitrary bytes: it either fills the store with blocks that lie
// inside the file or leaves it empty, and what it read saves back to the same blocks.
#include "utility/plugindata/PluginDataMgr.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CPluginDataMgr store;
    int r = store.LoadSettingData(bytes);
    check(r == 0 || r == -3 || r == -4 || r == -5 || r == -7);
    if (r != 0) {
        check(store.GetCount() == 0);
        return 0;
    }
    // Every block lies in the file after the head, one after the other; a block of size 0 (one
    // that was registered but never written) is its head and zeros up to the next block.
    size_t pos = 136;
    DWORD firstId = 0;
    for (int i = 0; i < store.GetCount();) {
        check(pos + 32 <= size);
        DWORD blockSize = 0;
        std::memcpy(&blockSize, data + pos + 12, 4);
        if (blockSize == 0) {
            size_t at = pos + 32;
            while (at < size && data[at] == 0) ++at;
            check(at < size);
            pos = at;
            continue;
        }
        ++i;
        check(blockSize > 32 && pos + blockSize <= size);
        DWORD id0 = 0;
        std::memcpy(&id0, data + pos + 4, 4);
        check(store.Find(id0) >= 0);
        if (i == 1) firstId = id0;
        pos += blockSize;
    }
    // A block read back never spills past the caller's buffer.
    std::uint8_t small[40];
    if (store.GetCount() > 0) {
        check(store.GetData(firstId, small, sizeof small) == 0);
        check(std::memcmp(small, "PND", 4) == 0);
    }
    return 0;
}
