// The plug-in data defaults of every block id, read back at the offsets the pages and the host
// read them.
#include "pagekit/PageDefaults.h"

#include "utility/include/PageContract.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr BYTE kUntouched = 0xAB;

// A value the block must hold: a number of `width` bytes, or characters.
struct Expect {
    size_t offset;
    size_t width;
    DWORD value;
    const char* chars = nullptr;
};

DWORD readNumber(const std::vector<BYTE>& b, size_t offset, size_t width)
{
    DWORD v = 0;
    for (size_t i = 0; i < width; ++i) v |= DWORD{b[offset + i]} << (8 * i);
    return v;
}

struct Row {
    DWORD id;
    int result;
    size_t blockSize;   // the block the id's page registers (what the defaults must stay inside)
    std::vector<Expect> expects;
    const char* source;
};

}   // namespace

TEST(PageDefaultsTest, EveryBlockId)
{
    const Row rows[] = {
        /*  0 */ {0x10000, -1, 64, {}, "not a block id"},
        /*  1 */ {kPrinterInfoBlockId, 0, kPrinterInfoBlockSize,
                  {{32, 2, 0}, {752, 2, 0}, {932, 4, 0}, {980, 4, 0}, {984, 4, 80}, {988, 4, 180}, {992, 2, 0}},
                  "printer information: empty texts, 80 mm, 180 dpi"},
        /*  2 */ {0x10002, 0, 144448, {{32, 4, 0}, {48, 4, 0}, {144444, 4, 0}}, "logo block: no keys"},
        /*  3 */ {0x10003, 0, 48, {{32, 4, 0}, {36, 4, 1}, {44, 4, 0}}, "font block"},
        /*  4 */ {kInterfaceBlockId, 0, kInterfaceBlockSize,
                  {{36, 1, 1}, {37, 1, 0}, {40, 4, 38400}, {44, 1, '0'}, {45, 1, '0'}, {46, 1, '8'}, {48, 2, 32},
                   {50, 2, 0}, {76, 2, 0}, {110, 2, 0}, {280, 1, 0}, {281, 4, 0}, {297, 0, 0, "4100100"},
                   {304, 1, 0}, {308, 4, 1}, {312, 2, 1}, {314, 2, 0}, {316, 1, 0}, {317, 4, 0}},
                  "interface: 38400 8N, DTR/DSR, AutoSelect, wait 1 s, low security"},
        /*  5 */ {0x10005, 0, 360,
                  {{32, 4, 6}, {40, 4, 100}, {88, 4, 360}, {96, 4, 1523}, {168, 4, 1000}, {220, 1, 2}, {299, 1, 2},
                   {316, 4, 3000}, {340, 4, 0}},
                  "paper block"},
        /*  6 */ {0x10006, 0, 60, {{32, 4, 0}, {52, 4, 255}, {56, 4, 0}}, "paper saving"},
        /*  7 */ {0x10007, 0, 68, {{40, 2, 0}, {42, 1, 0}, {48, 4, 1}, {56, 4, 1}, {60, 4, 1}, {64, 4, 0}}, ""},
        /*  8 */ {0x10008, 0, 64, {}, "operation check: nothing to fill"},
        /*  9 */ {0x10009, 0, 64, {}, "nothing to fill"},
        /* 10 */ {0x1000A, 0, 64,
                  {{32, 2, 0}, {34, 2, 0xFFFF}, {44, 2, 2}, {52, 2, 0xFFFF}, {54, 2, 4}, {56, 2, 1}, {60, 4, 0}},
                  "buzzer"},
        /* 11 */ {0x1000B, 0, 196, {{32, 4, 6}, {64, 4, 1}, {88, 4, 1}, {148, 4, 0}, {176, 4, 1}, {192, 4, 0}}, ""},
        /* 12 */ {0x1000C, 0, 40, {{32, 4, 0}, {36, 4, 0}}, ""},
        /* 13 */ {0x1000D, 0, 360, {{32, 4, 6}, {112, 4, 1523}, {316, 4, 3000}}, "the paper block's twin"},
        /* 14 */ {0x1000E, 0, 64, {}, "nothing to fill"},
        /* 15 */ {0x1000F, -1, 64, {}, "inside the range, but no block"},
        /* 16 */ {0x10010, 0, 36, {{32, 1, 0}}, "journal"},
        /* 17 */ {0x10011, 0, 40, {{32, 1, 1}, {36, 4, 0}}, ""},
        /* 18 */ {0x10012, 0, 140,
                  {{36, 1, 9}, {45, 1, 10}, {54, 1, 11}, {63, 1, 12}, {66, 1, 1}, {67, 1, 0}, {72, 1, 14}, {73, 1, 1},
                   {81, 1, 0}, {125, 1, 0}, {128, 4, 9600}, {132, 4, 8}, {136, 4, 0}},
                  "customer display: switches 9 to 14, 9600 baud, 8 bits"},
        /* 19 */ {0x10013, -1, 64, {}, "past the last block"},
    };
    constexpr size_t kGuard = 16;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.id << " " << row.source);
        std::vector<BYTE> block(row.blockSize + kGuard, kUntouched);
        ASSERT_EQ(FillPluginDataDefaults(row.id, block.data()), row.result);
        for (const Expect& e : row.expects) {
            if (e.chars)
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[e.offset]), std::strlen(e.chars)), e.chars)
                    << "at " << std::dec << e.offset;
            else
                EXPECT_EQ(readNumber(block, e.offset, e.width), e.value) << "at " << std::dec << e.offset;
        }
        // The head is the framework's, and nothing is written past the block.
        for (size_t i = 0; i < 32; ++i) EXPECT_EQ(block[i], kUntouched) << "head byte " << i;
        for (size_t i = row.blockSize; i < block.size(); ++i) EXPECT_EQ(block[i], kUntouched) << "past the block " << i;
        if (row.result != 0 || row.expects.empty()) {
            for (size_t i = 32; i < row.blockSize; ++i) ASSERT_EQ(block[i], kUntouched) << "written at " << i;
        }
    }
    EXPECT_EQ(FillPluginDataDefaults(kInterfaceBlockId, nullptr), -5);
}

TEST(PageDefaultsTest, EngineDefaultsFillOnlyThePrinterInformation)
{
    for (DWORD id : {DWORD{0x10002}, kInterfaceBlockId, DWORD{0x1000F}}) {
        std::vector<BYTE> block(kInterfaceBlockSize, kUntouched);
        EXPECT_EQ(FillEngineDefaults(id, block.data()), 0) << std::hex << id;
        EXPECT_EQ(block[40], kUntouched) << std::hex << id;
    }
}
