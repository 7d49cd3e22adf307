// Memory-switch records as the managers take them: nine bytes each, records back to back.
#include "utility/include/MemorySwitchRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

TEST(MemorySwitchRecordTest, BytesOfRecords)
{
    using R = MemorySwitchRecord;
    struct Row {
        MemorySwitchRecord record;
        std::array<BYTE, 9> bytes;
    } rows[] = {
        /* 0 */ {R::keepAll(5), {5, 2, 2, 2, 2, 2, 2, 2, 2}},
        /* 1 */ {R::keepAll(5).set(8, kSwitchOn), {5, 2, 2, 2, 2, 2, 2, 2, 1}},
        /* 2 */ {R::keepAll(12).set(1, kSwitchOff).set(3, kSwitchOn), {12, 0, 2, 1, 2, 2, 2, 2, 2}},
        /* 3 */ {R::keepAll(1).set(0, kSwitchOn).set(9, kSwitchOn), {1, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::array<BYTE, 9> bytes{};
        std::memcpy(bytes.data(), &rows[i].record, sizeof(MemorySwitchRecord));
        EXPECT_EQ(bytes, rows[i].bytes) << "row " << i;
    }
    // Records go to the managers as one array: the second one's number follows the first's position 8.
    const MemorySwitchRecord pair[2] = {R::keepAll(9), MemorySwitchRecord::keepAll(10)};
    EXPECT_EQ(reinterpret_cast<const BYTE*>(pair)[9], 10);
}
