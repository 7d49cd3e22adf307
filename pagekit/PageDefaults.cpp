#include "utility/include/PageContract.h"

#include <cstring>
#include <initializer_list>

namespace {

template <class T> void put(BYTE* block, size_t offset, const T& value)
{
    std::memcpy(block + offset, &value, sizeof value);
}

}   // namespace

int FillEngineDefaults(DWORD engineTypeId, void* record)
{
    if (!record) return -5;
    if (engineTypeId != kPrinterInfoBlockId) return 0;
    BYTE* b = static_cast<BYTE*>(record);
    for (size_t text : {offsetof(PrinterInfoBlock, serialNumber), offsetof(PrinterInfoBlock, productName),
                        offsetof(PrinterInfoBlock, manufacturer), offsetof(PrinterInfoBlock, firmwareVersion),
                        offsetof(PrinterInfoBlock, language), offsetof(PrinterInfoBlock, modelName)})
        put(b, text, WCHAR{0});
    constexpr size_t kZeroFrom = offsetof(PrinterInfoBlock, reserved932);
    std::memset(b + kZeroFrom, 0, offsetof(PrinterInfoBlock, paperWidth) - kZeroFrom);
    put(b, offsetof(PrinterInfoBlock, paperWidth), INT{80});
    put(b, offsetof(PrinterInfoBlock, resolution), INT{180});
    return 0;
}
