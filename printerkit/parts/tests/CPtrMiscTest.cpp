// The printer helpers: station codes and indexes, BinaryConversion both ways, map-mode units and
// dots, number lists, and the waits that pump messages only on the owner thread.
#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "platform/window/Window.h"
#include "printerkit/parts/CPtrMisc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace printerkit;
using namespace plat::opos;

namespace {

TEST(PtrMisc, Stations)
{
    // An index maps to one station bit: 0 to 2, 1 to 4 and 2 to 1. When second is also a valid
    // index, the result ORs both bits with 0x8000, so {1, 2} gives 0x8000 | 4 | 1 = 0x8005. Order
    // matters: {0, 2} is accepted but {2, 0} gives -1, as does naming the same index twice.
    struct Case {
        LONG index;
        LONG second;
        LONG station;
    } cases[] = {
        /* 0 */ {0, -2, 2},     /* 1 */ {1, -2, 4},     /* 2 */ {2, -2, 1},     /* 3 */ {3, -2, -1},
        /* 4 */ {0, 2, 0x8003}, /* 5 */ {1, 2, 0x8005}, /* 6 */ {1, 0, 0x8006},
        /* 7 */ {2, 0, -1},     /* 8 */ {2, 1, -1},     /* 9 */ {0, 1, -1},     /*10 */ {0, 0, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CPtrMisc::IndexToStation(cases[i].index, cases[i].second), cases[i].station) << "row " << i;
    EXPECT_EQ(CPtrMisc::StationToIndex(1), 2);
    EXPECT_EQ(CPtrMisc::StationToIndex(4), 1);
    EXPECT_EQ(CPtrMisc::StationToIndex(2), 0);
    // An unknown station falls back to index 0, the same answer as for station 2, so the result
    // cannot tell a caller that the station was bad.
    EXPECT_EQ(CPtrMisc::StationToIndex(99), 0);
}

TEST(PtrMisc, ConvertFromText)
{
    // Conversion 1 reads two characters per byte and keeps the low four bits of each, so "5:"
    // (0x35, 0x3A) becomes 0x5A. Conversion 2 reads three decimal characters per byte, and only
    // leading blanks may pad them. Row 5 splits its question marks over several literals because
    // two in a row can start a trigraph. Explicit lengths keep embedded zero bytes in the strings.
    struct Case {
        LONG conversion;
        std::string text;
        LONG rc;
        std::string bytes;
    } cases[] = {
        /* 0 */ {0, std::string("a\0b", 3), 0, std::string("a\0b", 3)},
        /* 1 */ {1, "5:", 0, "\x5A"},
        /* 2 */ {1, "3A", OPOS_E_ILLEGAL, std::string("\0", 1)},   // 'A' lies outside 0x30..0x3F
        /* 3 */ {1, "415", OPOS_E_ILLEGAL, ""},                    // odd length
                                                                   /* 4 */
        {1, "4142A3", OPOS_E_ILLEGAL,
         std::string("AB\0", 3)},   // the bytes before the bad pair stay, zeros after
                                    /* 5 */
        {1,
         "?"
         "?"
         "?"
         "?"
         "?>",
         0, "\xFF\xFF\xFE"},
        /* 6 */ {2, "  5 12255", 0, "\x05\x0C\xFF"},
        /* 7 */ {2, "256", OPOS_E_ILLEGAL, std::string("\0", 1)},
        /* 8 */ {2, "1 5", OPOS_E_ILLEGAL, std::string("\0", 1)},
        /* 9 */ {2, "5  ", OPOS_E_ILLEGAL, std::string("\0", 1)},
        /*10 */ {2, "12", OPOS_E_ILLEGAL, ""},
        /*11 */ {2, "065066", 0, "AB"},
        /*12 */ {7, "xyz", 0, ""},   // another conversion gives nothing
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Starting from junk shows that the call replaces the old content in each row, even when
        // it fails or the conversion is unknown.
        CStringEx out = CStringEx("junk", 4);
        EXPECT_EQ(
            CPtrMisc::ConvertFromText(c.conversion, c.text.data(), static_cast<LONG>(c.text.size()), out),
            c.rc)
            << "row " << i;
        EXPECT_EQ(out.ToCString(), c.bytes) << "row " << i;
    }
}

TEST(PtrMisc, ConvertToTextAndBstrForms)
{
    const BYTE bytes[] = {0x5A, 0x00, 0xFF};
    std::string text = "junk";
    CPtrMisc::ConvertToText(1, bytes, 3, text);
    EXPECT_EQ(text,
              "5:00?"
              "?");
    // Each byte takes three digits with leading zeros: 0x5A is 090, 0x00 is 000 and 0xFF is 255.
    // The fixed width lets the text be split again without separators.
    CPtrMisc::ConvertToText(2, bytes, 3, text);
    EXPECT_EQ(text, "090000255");
    CPtrMisc::ConvertToText(0, bytes, 3, text);
    EXPECT_EQ(text, std::string("\x5A\0\xFF", 3));
    // An unknown conversion clears the text rather than leaving the previous result in it.
    CPtrMisc::ConvertToText(3, bytes, 3, text);
    EXPECT_EQ(text, "");
    // Round trips.
    for (LONG conversion : {0, 1, 2}) {
        CPtrMisc::ConvertToText(conversion, bytes, 3, text);
        CStringEx back;
        EXPECT_EQ(CPtrMisc::ConvertFromText(conversion, text.data(), static_cast<LONG>(text.size()), back),
                  0);
        EXPECT_EQ(back, CStringEx(bytes, 3)) << conversion;
    }
    // The wide characters are taken as text first and then as digit pairs, so 41 and 42 become the
    // bytes of "AB".
    plat::com::Bstr wide(u"4142");
    CStringEx out;
    EXPECT_EQ(CPtrMisc::ConvertBstrToData(1, wide.get(), out), 0);
    EXPECT_EQ(out.ToCString(), "AB");
    // The automation layer's narrow form: the BSTR holds the bytes themselves.
    BSTR raw = SysAllocStringByteLen("\x01\x02\x03", 3);
    // Three bytes are not a whole number of UTF-16 units, so this form has to go by the byte
    // length of the BSTR.
    EXPECT_EQ(CPtrMisc::ConvertBstrBytesToData(0, raw, out), 0);
    EXPECT_EQ(out.ToCString(), "\x01\x02\x03");
    // The conversion only reads the BSTR; freeing it stays with the caller.
    SysFreeString(raw);
}

TEST(PtrMisc, UnitsAndDots)
{
    // Rows 0 to 2 and 6 to 8 show 1440 units per inch for mode 2, 1000 for mode 3 and 2540 for
    // mode 4, while mode 1 is dots unchanged. Units round up and dots truncate, so a dot survives
    // the round trip: at 180 dpi in mode 4, 1 dot gives 15 units, and 15 * 180 / 2540 = 1.06 gives
    // 1 again. In an unknown mode DotsToUnits gives 0, but UnitsToDots still turns a non-zero
    // value into 1.
    struct Case {
        bool toUnits;
        LONG value;
        LONG mode;
        LONG dpi;
        LONG want;
    } cases[] = {
        /* 0 */ {true, 1, 2, 180, 8},    // 1440/180
        /* 1 */ {true, 1, 4, 180, 15},   // 14.1 rounded up
        /* 2 */ {true, 1, 3, 180, 6},    // 5.55 rounded up
        /* 3 */ {true, 7, 1, 180, 7},
        /* 4 */ {true, 7, 9, 180, 0},
        /* 5 */ {true, 180, 2, 180, 1440},
        /* 6 */ {false, 1, 2, 180, 1},   // a non-zero value never becomes 0 dots
        /* 7 */ {false, 1440, 2, 180, 180},
        /* 8 */ {false, 2540, 4, 203, 203},
        /* 9 */ {false, 0, 2, 180, 0},
        /*10 */ {false, 5, 9, 180, 1},
        /*11 */ {false, 0, 9, 180, 0},
        /*12 */ {false, 1999, 3, 180, 359},   // truncated
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        LONG got = c.toUnits ? CPtrMisc::DotsToUnits(c.value, c.mode, c.dpi)
                             : CPtrMisc::UnitsToDots(c.value, c.mode, c.dpi);
        EXPECT_EQ(got, c.want) << "row " << i;
    }
}

TEST(PtrMisc, ParseNumberList)
{
    LONG out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // The return value is the room needed, counting a closing 0: three numbers need four entries.
    // A caller can compare it with the size passed in to see whether anything was written.
    EXPECT_EQ(CPtrMisc::ParseNumberList("1,2,3", 3, out), 4);
    EXPECT_EQ(out[0], 9);   // too small: nothing written
    EXPECT_EQ(CPtrMisc::ParseNumberList("1,2,3", 4, out), 4);
    EXPECT_EQ(std::vector<LONG>(out, out + 4), (std::vector<LONG>{1, 2, 3, 0}));
    // Empty and non-numeric fields count as 0, and a number ends at its first non-digit, so 12ab
    // reads as 12. A 0 inside the list therefore looks just like the closing one.
    EXPECT_EQ(CPtrMisc::ParseNumberList(" 7,,x,12ab", 8, out), 5);
    EXPECT_EQ(std::vector<LONG>(out, out + 5), (std::vector<LONG>{7, 0, 0, 12, 0}));
    // Empty text still counts as one empty field, hence two entries with the closing 0.
    EXPECT_EQ(CPtrMisc::ParseNumberList("", 2, out), 2);
    EXPECT_EQ(out[0], 0);
}

// Messages left on the thread's queue in a range.
int pending(UINT first, UINT last)
{
    // Counting removes the messages, so a second call on the same range finds only what arrived
    // since.
    int n = 0;
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, first, last, PM_REMOVE)) ++n;
    return n;
}

TEST(PtrMisc, PumpMessages)
{
    struct Case {
        std::vector<UINT> posted;
        UINT first, last;
        BOOL dropA, repeat;
        int leftUser, leftInput;
    } cases[] = {
        /* 0 */ {{0x400, 0x400, 0x400}, 0x400, 0x400, FALSE, FALSE, 2, 0},   // one message without repeat
        /* 1 */ {{0x400, 0x400, 0x400}, 0x400, 0x400, FALSE, TRUE, 0, 0},
        /* 2 */ {{0x400, 0x201, 0x100}, 0, 0, TRUE, TRUE, 1, 0},     // input thrown away, others stay
        /* 3 */ {{0x201, 0x100}, 0, 0, TRUE, FALSE, 0, 1},           // one pass: one input message
        /* 4 */ {{0x400, 0x201}, 0x400, 0x400, FALSE, TRUE, 0, 1},   // outside the range: untouched
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Empties the queue first, so that messages left by an earlier row are not counted in this
        // one.
        pending(0, 0xFFFF);
        // A null window posts to the calling thread's own queue, which is where PumpMessages and
        // pending look.
        for (UINT m : c.posted) ASSERT_TRUE(PostMessageW(nullptr, m, 0, 0));
        CPtrMisc::PumpMessages(c.first, c.last, c.dropA, c.repeat, FALSE);
        // These two ranges cover the input messages used here, 0x100 and 0x201, and leave out
        // 0x400, which is counted separately.
        const int input = pending(0xA0, 0x109) + pending(0x200, 0x20E);
        EXPECT_EQ(pending(0x400, 0x400), c.leftUser) << "row " << i;
        EXPECT_EQ(input, c.leftInput) << "row " << i;
    }
}

TEST(PtrMisc, WaitsRunOnThePlatformClock)
{
    // GetTickCount follows this clock while scoped lives, which makes the exact tick count below
    // possible. The clock is declared first so that it is destroyed after scoped.
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    plat::UniqueHandle event(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    // Another thread than the owner: a plain wait on the handle.
    EXPECT_EQ(
        CPtrMisc::WaitWithMessages(event.get(), 0, 1, 0xFFFF, FALSE, GetCurrentThreadId() + 1, TRUE, FALSE),
        WAIT_TIMEOUT);
    // The event is manual-reset and stays signalled, so the owner-thread wait below finds it set
    // and returns without using up its 5000 ms.
    SetEvent(event.get());
    EXPECT_EQ(
        CPtrMisc::WaitWithMessages(event.get(), 5000, 1, 0xFFFF, TRUE, GetCurrentThreadId(), TRUE, FALSE),
        WAIT_OBJECT_0);
    // A sleep with messages on the owner thread ends when the clock passes it: in 20 ms slices,
    // the first that ends past 100 ms is the last.
    const DWORD before = GetTickCount();
    clock.run([&] { CPtrMisc::SleepWithMessages(100, 0, 0, TRUE, GetCurrentThreadId(), FALSE, FALSE); });
    // Five slices end at exactly 100 ms, which is not yet past the limit, so a sixth one runs and
    // the total is 120.
    EXPECT_EQ(GetTickCount() - before, 120u);
}

}   // namespace
