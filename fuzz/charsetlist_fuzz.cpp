// The printer property store's character-set list handling over list texts from the registry.
#include "platform/base/Strings.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/CPtrCommonProperty.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The first two bytes become numbers and the rest becomes list text, which is stored as a
// property, run through the replace calls and read back. The original and the stored list are then
// parsed and merged into one vector. No result is checked, so only a crash or a sanitizer report
// fails a run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    // from is a multiple of 4 and to is one more than such a multiple, so they never match: bytes
    // 2 and 2 give 8 and 9.
    const LONG from = data[0] * 4;
    const LONG to = data[1] * 4 + 1;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    printerkit::testing::SoPropertyDouble base;
    printerkit::CPtrCommonProperty store(&base);
    const std::u16string list = plat::toUtf16(text);
    store.SetPropertyString(1008001, list, -1, 1);
    store.ReplaceCharacterSetInList(from, to);
    store.ReplaceMultiByteCodePage(to);
    store.SetPropertyNumber(8002, to, -1, 0);
    std::vector<LONG> a, b;
    const LONG na = store.ParseNumberListAlloc(list, a);
    const LONG nb = store.ParseNumberListAlloc(store.GetPropertyString(1008001, -1, 1), b);
    LONG count = 0;
    std::vector<LONG> merged;
    store.MergeNumberLists(merged, count, a, na);
    store.MergeNumberLists(merged, count, b, nb);
    return 0;
}
