// The service objects' parsers of INI and registry text and of application data: typed values,
// comments, hex byte lists, zero-separated name lists and BinaryConversion text.
#include "printerkit/parts/CPtrMisc.h"
#include "posshared/COposMisc.h"
#include "posshared/COposRegistry.h"
#include "posshared/CStringEx.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string value, stripped = text, list = text, item;
    posshared::COposMisc::ParseTypedValue(text, value);
    posshared::COposMisc::StripComment(stripped);
    std::vector<BYTE> bytes;
    posshared::COposRegistry::ParseHexBytes(value, bytes);
    for (int i = 0; i < 64 && !list.empty(); ++i) posshared::COposRegistry::TakeNextString(list, item);
    LONG numbers[16];
    printerkit::CPtrMisc::ParseNumberList(text.c_str(), 16, numbers);
    for (LONG conversion : {0, 1, 2}) {
        posshared::CStringEx out;
        printerkit::CPtrMisc::ConvertFromText(conversion, text.data(), static_cast<LONG>(text.size()), out);
    }
    posshared::CStringEx b(text.data(), static_cast<int>(text.size()));
    if (size > 2) b.Replace(text.substr(0, size / 3).c_str(), text.substr(size / 3, size / 3).c_str());
    return 0;
}
