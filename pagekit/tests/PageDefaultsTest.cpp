// The plug-in data defaults of every block id, read back at the offsets the pages and the host
// read them.
#include "pagekit/PageDefaults.h"

#include "utility/include/PageContract.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

// Fills one buffer per block id with a marker byte, lets the defaults be written into it, and then
// reads the buffer in two passes. The first compares chosen offsets with the values a page or the
// host expects there; the second looks for the marker where nothing may have been written. Both
// tables are tied together by block id, so a value row needs a block row with the same id. The
// marker is not 0 because many defaults are 0 and would otherwise look the same as a byte left
// alone.
constexpr BYTE kUntouched = 0xAB;

// Puts the bytes together lowest first, which also works at odd offsets such as 281 or 317. The
// bytes 00 96 00 00 give 0x96 << 8 = 38400. width must not exceed 4, the size of the result.
DWORD readNumber(const std::vector<BYTE>& b, size_t offset, size_t width)
{
    DWORD v = 0;
    for (size_t i = 0; i < width; ++i) v |= DWORD{b[offset + i]} << (8 * i);
    return v;
}

struct Block {
    DWORD id;
    int result;
    size_t size;   // the block its page registers (what the defaults must stay inside)
    // Kept apart from result because success does not mean something was written: 0x10008 returns
    // 0 and must leave its block as it was.
    bool fills;    // the id has defaults to write
    const char* what;
};

// A value a block must hold: a number of `width` bytes, or characters.
struct Value {
    DWORD id;
    size_t offset;
    // Not used when chars is set; those rows carry 0 here, and the length comes from the text.
    size_t width;
    DWORD value;
    const char* chars;
};

// Returns the buffers by id, each longer than its block by guard bytes, so a write past the end
// lands in memory the test owns and can examine.
std::map<DWORD, std::vector<BYTE>> filledBlocks(std::span<const Block> blocks, size_t guard)
{
    std::map<DWORD, std::vector<BYTE>> filled;
    for (const Block& b : blocks) {
        std::vector<BYTE>& block = filled[b.id];
        block.assign(b.size + guard, kUntouched);
        // A wrong result is reported but the loop goes on, so the other blocks are still filled. A
        // fatal assertion would not compile here, since the function returns a value.
        EXPECT_EQ(FillPluginDataDefaults(b.id, block.data()), b.result) << std::hex << b.id << " " << b.what;
    }
    return filled;
}

}   // namespace

TEST(PageDefaultsTest, EveryBlockId)
{
    // The table goes one id past each end of the range and includes 0x1000F, a gap inside it;
    // these three must return -1 and write nothing.
    const Block blocks[] = {
        /*  0 */ {0x10000, -1, 64, false, "not a block id"},
        /*  1 */ {kPrinterInfoBlockId, 0, kPrinterInfoBlockSize, true, "printer information"},
        /*  2 */ {0x10002, 0, 144448, true, "logo block"},
        /*  3 */ {0x10003, 0, 48, true, "font block"},
        /*  4 */ {kInterfaceBlockId, 0, kInterfaceBlockSize, true, "interface"},
        /*  5 */ {0x10005, 0, 360, true, "paper block"},
        /*  6 */ {0x10006, 0, 60, true, "paper saving"},
        /*  7 */ {0x10007, 0, 68, true, ""},
        /*  8 */ {0x10008, 0, 64, false, "operation check: nothing to fill"},
        /*  9 */ {0x10009, 0, 64, false, "nothing to fill"},
        /* 10 */ {0x1000A, 0, 64, true, "buzzer"},
        /* 11 */ {0x1000B, 0, 196, true, ""},
        /* 12 */ {0x1000C, 0, 40, true, ""},
        /* 13 */ {0x1000D, 0, 360, true, "the paper block's twin"},
        /* 14 */ {0x1000E, 0, 64, false, "nothing to fill"},
        /* 15 */ {0x1000F, -1, 64, false, "inside the range, but no block"},
        /* 16 */ {0x10010, 0, 36, true, "journal"},
        /* 17 */ {0x10011, 0, 40, true, ""},
        /* 18 */ {0x10012, 0, 140, true, "customer display"},
        /* 19 */ {0x10013, -1, 64, false, "past the last block"},
    };
    const Value values[] = {
        /*  0 */ {kPrinterInfoBlockId, 32, 2, 0, nullptr},   // empty texts
        /*  1 */ {kPrinterInfoBlockId, 752, 2, 0, nullptr},
        /*  2 */ {kPrinterInfoBlockId, 932, 4, 0, nullptr},
        /*  3 */ {kPrinterInfoBlockId, 980, 4, 0, nullptr},
        /*  4 */ {kPrinterInfoBlockId, 984, 4, 80, nullptr},    // 80 mm
        /*  5 */ {kPrinterInfoBlockId, 988, 4, 180, nullptr},   // 180 dpi
        /*  6 */ {kPrinterInfoBlockId, 992, 2, 0, nullptr},
        /*  7 */ {0x10002, 32, 4, 0, nullptr},
        /*  8 */ {0x10002, 144444, 4, 0, nullptr},   // no logo keys
        /*  9 */ {0x10003, 36, 4, 1, nullptr},
        /* 10 */ {kInterfaceBlockId, 36, 1, 1, nullptr},   // printer class
        /* 11 */ {kInterfaceBlockId, 37, 1, 0, nullptr},
        /* 12 */ {kInterfaceBlockId, 40, 4, 38400, nullptr},
        /* 13 */ {kInterfaceBlockId, 44, 0, 0, "008"},      // parity none, DTR/DSR, 8 bits
        /* 14 */ {kInterfaceBlockId, 48, 2, 32, nullptr},   // AutoSelect
        /* 15 */ {kInterfaceBlockId, 50, 2, 0, nullptr},
        /* 16 */ {kInterfaceBlockId, 76, 2, 0, nullptr},
        /* 17 */ {kInterfaceBlockId, 110, 2, 0, nullptr},
        /* 18 */ {kInterfaceBlockId, 280, 1, 0, nullptr},
        /* 19 */ {kInterfaceBlockId, 281, 4, 0, nullptr},
        /* 20 */ {kInterfaceBlockId, 297, 0, 0, "4100100"},   // the low security level's switches
        /* 21 */ {kInterfaceBlockId, 304, 1, 0, nullptr},
        /* 22 */ {kInterfaceBlockId, 308, 4, 1, nullptr},
        /* 23 */ {kInterfaceBlockId, 312, 2, 1, nullptr},   // wait 1 s
        /* 24 */ {kInterfaceBlockId, 314, 2, 0, nullptr},   // AutoInterface
        /* 25 */ {kInterfaceBlockId, 316, 1, 0, nullptr},
        /* 26 */ {kInterfaceBlockId, 317, 4, 0, nullptr},
        /* 27 */ {0x10005, 32, 4, 6, nullptr},
        /* 28 */ {0x10005, 40, 4, 100, nullptr},
        /* 29 */ {0x10005, 88, 4, 360, nullptr},
        /* 30 */ {0x10005, 96, 4, 1523, nullptr},
        /* 31 */ {0x10005, 168, 4, 1000, nullptr},
        /* 32 */ {0x10005, 220, 1, 2, nullptr},
        /* 33 */ {0x10005, 299, 1, 2, nullptr},
        /* 34 */ {0x10005, 316, 4, 3000, nullptr},
        /* 35 */ {0x10005, 340, 4, 0, nullptr},
        /* 36 */ {0x10006, 52, 4, 255, nullptr},
        /* 37 */ {0x10007, 40, 2, 0, nullptr},
        /* 38 */ {0x10007, 42, 1, 0, nullptr},
        /* 39 */ {0x10007, 48, 4, 1, nullptr},
        /* 40 */ {0x10007, 64, 4, 0, nullptr},
        /* 41 */ {0x1000A, 34, 2, 0xFFFF, nullptr},
        /* 42 */ {0x1000A, 44, 2, 2, nullptr},
        /* 43 */ {0x1000A, 54, 2, 4, nullptr},
        /* 44 */ {0x1000A, 56, 2, 1, nullptr},
        /* 45 */ {0x1000B, 32, 4, 6, nullptr},
        /* 46 */ {0x1000B, 148, 4, 0, nullptr},
        /* 47 */ {0x1000B, 176, 4, 1, nullptr},
        /* 48 */ {0x1000C, 36, 4, 0, nullptr},
        /* 49 */ {0x1000D, 112, 4, 1523, nullptr},
        /* 50 */ {0x10010, 32, 1, 0, nullptr},
        /* 51 */ {0x10011, 32, 1, 1, nullptr},
        /* 52 */ {0x10012, 36, 1, 9, nullptr},    // switch 9
        /* 53 */ {0x10012, 63, 1, 12, nullptr},   // switch 12, position 3 on
        /* 54 */ {0x10012, 66, 1, 1, nullptr},
        /* 55 */ {0x10012, 72, 1, 14, nullptr},   // switch 14, position 1 on
        /* 56 */ {0x10012, 73, 1, 1, nullptr},
        /* 57 */ {0x10012, 125, 1, 0, nullptr},   // the unused records
        /* 58 */ {0x10012, 128, 4, 9600, nullptr},
        /* 59 */ {0x10012, 132, 4, 8, nullptr},
    };
    // An overrun of up to 16 bytes is seen as a changed marker behind the block.
    constexpr size_t kGuard = 16;
    auto filled = filledBlocks(blocks, kGuard);
    for (size_t i = 0; i < std::size(values); ++i) {
        const Value& v = values[i];
        const std::vector<BYTE>& block = filled[v.id];
        // Looking up an id that has no block row creates an empty buffer. Stopping here keeps the
        // reads below from going outside it.
        ASSERT_FALSE(block.empty()) << "row " << i;
        // Text is compared for its own length only: "008" at offset 44 covers bytes 44 to 46. What
        // follows needs a row of its own, as offset 304 has after the seven characters at 297.
        if (v.chars)
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[v.offset]), std::strlen(v.chars)),
                      v.chars)
                << "row " << i;
        else
            EXPECT_EQ(readNumber(block, v.offset, v.width), v.value) << "row " << i;
    }
    // The head is the framework's, nothing is written past a block, and an id without defaults
    // writes nothing.
    for (const Block& b : blocks) {
        const std::vector<BYTE>& block = filled[b.id];
        for (size_t i = 0; i < block.size(); ++i) {
            // Skips the bytes that defaults may fill. For the 36-byte block 0x10010 these are 32
            // to 35, so bytes 0 to 31 and the guard at 36 to 51 must still hold the marker. A
            // block without defaults is checked from end to end.
            if (b.fills && i >= 32 && i < b.size) continue;
            // Stops at the first changed byte; otherwise one wrong block could print a message for
            // each of its bytes, over 144,000 for the logo block.
            ASSERT_EQ(block[i], kUntouched)
                << std::hex << b.id << " " << b.what << ": byte " << std::dec << i;
        }
    }
    // The id is a valid one, so the -5 comes from the missing buffer alone.
    EXPECT_EQ(FillPluginDataDefaults(kInterfaceBlockId, nullptr), -5);
}

TEST(PageDefaultsTest, EngineDefaultsFillOnlyThePrinterInformation)
{
    // 0x1000F is no block and gets -1 from the plug-in defaults, but here it returns 0 like the
    // others: an id that does not concern this function is not an error.
    for (DWORD id : {DWORD{0x10002}, kInterfaceBlockId, DWORD{0x1000F}}) {
        std::vector<BYTE> block(kInterfaceBlockSize, kUntouched);
        EXPECT_EQ(FillEngineDefaults(id, block.data()), 0) << std::hex << id;
        // Offset 40 is where the plug-in defaults put the interface block's 38400, whose lowest
        // byte is 0, so a mix-up of the two functions would replace the marker.
        EXPECT_EQ(block[40], kUntouched) << std::hex << id;
    }
}
