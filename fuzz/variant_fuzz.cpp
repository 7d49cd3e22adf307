// Text that reaches the component runtime from outside: class ids read from the registry, and
// strings a caller passes where a number, boolean or other type is declared.
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto g = plat::com::parseGuid(text)) (void)plat::com::guidToUtf8(*g);

    static const VARTYPE kTargets[] = {VT_I1,  VT_I2,   VT_I4,       VT_I8,   VT_UI1,  VT_UI2,
                                       VT_UI4, VT_UI8,  VT_INT,      VT_UINT, VT_BOOL, VT_R4,
                                       VT_R8,  VT_BSTR, VT_DISPATCH, VT_EMPTY};
    VARIANT src;
    VariantInit(&src);
    src.vt = VT_BSTR;
    src.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(data), static_cast<UINT>(size));
    for (VARTYPE vt : kTargets) {
        VARIANT out;
        VariantInit(&out);
        if (SUCCEEDED(VariantChangeType(&out, &src, VARIANT_ALPHABOOL, vt))) {
            VARIANT back;
            VariantInit(&back);
            VariantChangeType(&back, &out, 0, VT_BSTR);
            VariantClear(&back);
        }
        VariantClear(&out);
    }
    VariantClear(&src);
    return 0;
}
