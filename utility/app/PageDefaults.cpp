/*
 * Writes a printer information record's start values in place at fixed byte offsets; other engine
 * types stay untouched and also return 0.
 */
#include "utility/include/PageContract.h"

#include <cstring>
#include <initializer_list>

int FillEngineDefaults(DWORD engineTypeId, void* record)
{
    if (!record) return -5;
    if (engineTypeId != kPrinterInfoBlockId) return 0;
    BYTE* b = static_cast<BYTE*>(record);
    for (size_t text : {32, 212, 392, 572, 752, 992}) {
        // Two zero bytes make an empty 16-bit text.
        b[text] = 0;
        b[text + 1] = 0;
    }
    std::memset(b + 932, 0, 984 - 932);
    const INT width = 80, dots = 180;
    std::memcpy(b + 984, &width, sizeof width);
    std::memcpy(b + 988, &dots, sizeof dots);
    return 0;
}
