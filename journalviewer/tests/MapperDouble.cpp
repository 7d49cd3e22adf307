// A scripted code-page mapper: every byte converts to itself except 0xEE, whose conversion fails;
// code table 99 and set 99 fail to select. It counts the calls the viewer makes.
#include "codepagemap/CodePageMapper.h"

#define DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
struct Calls {
    int initialize = 0, finalize = 0, setCodeTable = 0, setCharSet = 0;
    int codeTable = 0, charSet = 0;
} g;
}   // namespace

DOUBLE_EXPORT const Calls* MapperDouble_Calls() { return &g; }
DOUBLE_EXPORT std::int32_t QVCUC_Initialize(const char*) { return ++g.initialize, 0; }
DOUBLE_EXPORT void QVCUC_Finalize() { ++g.finalize; }
DOUBLE_EXPORT std::int32_t QVCUC_RegistNotifyResultCallback(QVCUC_ResultCallback) { return 0; }
DOUBLE_EXPORT void QVCUC_UnregistNotifyResultCallback() {}
DOUBLE_EXPORT std::int32_t QVCUC_SetEncodeType(std::int32_t) { return 0; }
DOUBLE_EXPORT std::int32_t QVCUC_SetInternationalCharSet(std::int32_t p)
{
    ++g.setCharSet;
    if (p == 99) return QVCUC_ERR_PARAM;
    g.charSet = p;
    return 0;
}
DOUBLE_EXPORT std::int32_t QVCUC_SetCodeTable(std::int32_t p)
{
    ++g.setCodeTable;
    if (p == 99) return QVCUC_ERR_PARAM;
    g.codeTable = p;
    return 0;
}
DOUBLE_EXPORT std::int32_t QVCUC_Convert(const std::uint8_t*, std::size_t) { return 0; }
DOUBLE_EXPORT std::int32_t QVCUC_ConvertSingleByte(std::int32_t b, char16_t* u)
{
    if (b == 0xEE) return QVCUC_ERR_NOTFOUND;
    *u = static_cast<char16_t>(b);
    return 0;
}
