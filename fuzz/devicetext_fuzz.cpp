// The utility's readers of description-file and language texts: the device id text and the list
// of interface types.
#include "utility/app/QVUtilHost.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
    INT ids[10];
    ParseDeviceIdText(text.c_str(), ids);
    INT types[5] = {-1, -1, -1, -1, -1};
    const int n = ScanFiveNumbers(text, types);
    if (n < 0 || n > 5) __builtin_trap();
    return 0;
}
