// The NV image bookkeeping file reader (both record tables) and the sharing table over any bytes:
// reading never runs past the data, a file read whole is written back to the same bytes, the
// record check holds for what it accepts, and the sharing table accepts only valid pieces.
#include "fuzz/FuzzCheck.h"
#include "platform/base/Strings.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/station/StationIds.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace printerkit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const NviContents c = ParseNvi(bytes);
    check(c.complete || c.records.empty());
    if (c.complete) {
        const std::string again = SerialiseNvi(c.date, c.records);
        check(again.size() <= bytes.size());
        check(bytes.compare(0, again.size(), again) == 0);
        static printerkit::testing::StationValues values;
        for (LONG s = 0; s <= 2; ++s) values.set[{printerkit::stid::Bitmap, s}] = 0x36;
        CPtrBaseProperty* property = &values;
        CPtrCommonRcmd rcmd(&property);
        for (const NvImageRecord& r : c.records)
            if (IsValidNvRecord(r, rcmd)) {
                check(r.key >= 0 && r.key <= kNvKeyLast);
                check(r.printData.size() == 11);
                check(NvChecksum(r.printData) >= 0);
            }
    }
    // The record table without the SetBitmap number reads within the data and writes back alike.
    const NviFormat noNumber{false, 66, 67};
    const NviContents n = ParseNvi(bytes, noNumber);
    check(n.complete || n.records.empty());
    if (n.complete) {
        const std::string again = SerialiseNvi(n.date, n.records, noNumber);
        check(again.size() <= bytes.size());
        check(bytes.compare(0, again.size(), again) == 0);
    }
    for (const PTR_SHARING_NVIMAGE& e : ParseSharingTable(plat::toUtf16(bytes))) {
        check(e.number >= 1 && e.number <= 20);
        check(e.kc1 >= 32 && e.kc1 <= 126 && e.kc2 >= 32 && e.kc2 <= 126);
        check(e.key == (e.kc1 - 32) * 94 + (e.kc2 - 32));
    }
    return 0;
}
