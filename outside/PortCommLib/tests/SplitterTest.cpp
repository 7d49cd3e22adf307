// How the bytes a printer sends are cut into status reports, prefixed blocks and data.
#include "outside/PortCommLib/ReplySplitter.h"
#include "outside/testing/OutsideTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using outtest::Bytes;
using portcomm::ReplySplitter;
using portcomm::Unit;
using outtest::operator+;

// The layer's byte builders under short names; replies of text end with a NUL unless told not to.
constexpr auto& b = outtest::bytes<Bytes>;
Bytes s(const std::string& t, bool nul = true)
{
    Bytes out = outtest::textBytes(t);
    if (nul) out.push_back(0);
    return out;
}

// "D:" data, "S:" status, "P<id>:" prefixed, each followed by the bytes in hex.
std::string describe(const std::vector<Unit>& units)
{
    std::string out;
    for (const Unit& u : units) {
        out += u.kind == Unit::Kind::Data  ? "D:"
            : u.kind == Unit::Kind::Status ? "S:"
                                           : "P" + std::to_string(u.registration) + ":";
        for (std::uint8_t x : u.bytes) {
            char h[4];
            std::snprintf(h, sizeof h, "%02X", x);
            out += h;
        }
        out += " ";
    }
    return out;
}

Unit unit(Unit::Kind k, Bytes bytes, int reg = 0)
{
    Unit u;
    u.kind = k;
    u.bytes = std::move(bytes);
    u.registration = reg;
    return u;
}
Unit data(Bytes x) { return unit(Unit::Kind::Data, std::move(x)); }
Unit status(Bytes x) { return unit(Unit::Kind::Status, std::move(x)); }
Unit prefixed(int reg, Bytes x) { return unit(Unit::Kind::Prefixed, std::move(x), reg); }

struct Row {
    const char* name;
    std::vector<Bytes> chunks;    // arriving 10 ms apart
    std::vector<Unit> expected;   // after the last chunk and a flush after the gap
    const char* source;
};

TEST(ReplySplitter, CutsTheStream)
{
    // Prefixes registered in every row: 1 "?!0" (an attached device), 2 "_TAL".
    const Row rows[] = {
        /*  0 */ {"status report alone",
                  {b({0x10, 0, 0, 0})},
                  {status(b({0x10, 0, 0, 0}))},
                  "GS a reply: 0xx1xx00 then 0xx0xxxx x3"},
        /*  1 */
        {"status split over chunks",
         {b({0x18, 0x20}), b({0x0F, 0})},
         {status(b({0x18, 0x20, 0x0F, 0}))},
         "offline, unrecoverable, paper end"},
        /*  2 */ {"real-time status is data", {b({0x12})}, {data(b({0x12}))}, "DLE EOT reply 0xx1xx10"},
        /*  3 */
        {"identity text with status-like letters",
         {s("_TEST")},
         {data(s("_TEST"))},
         "'T' inside a text is no status head"},
        /*  4 */
        {"status between replies",
         {s("_RC-80T") + b({0x10, 0, 0, 0}) + b({0x12})},
         {data(s("_RC-80T")), status(b({0x10, 0, 0, 0})), data(b({0x12}))},
         "queued in order by the printer"},
        /*  5 */
        {"prefixed block taken out",
         {s("=n@") + s("?!0AB") + s("_RC")},
         {data(s("=n@")), prefixed(1, s("?!0AB")), data(s("_RC"))},
         "device data between replies"},
        /*  6 */ {"longest prefix wins", {s("_TALVO")}, {prefixed(2, s("_TALVO"))}, "_TAL before _"},
        /*  7 */
        {"prefix split over chunks",
         {s("?", false), s("!0xyz")},
         {prefixed(1, s("?!0xyz"))},
         "bytes arrive as they like"},
        /*  8 */
        {"prefix that does not complete",
         {s("?!1", false) + s("z")},
         {data(s("?!1z"))},
         "other device number"},
        /*  9 */
        {"prefixed block without its end",
         {s("?!0part", false)},
         {prefixed(1, s("?!0part", false))},
         "let go after the gap"},
        /* 10 */
        {"unfinished status head", {b({0x10, 0x00})}, {data(b({0x10, 0x00}))}, "let go after the gap"},
        /* 11 */
        {"bad status body is data",
         {b({0x10, 0x80, 0, 0})},
         {data(b({0x10, 0x80, 0, 0}))},
         "bit 7 set in byte 2"},
        /* 12 */
        {"counted block hides status bytes",
         {b({'S', 0x27, 0x40, 0x30, 4, 0, 0x10, 0, 0, 0})},
         {data(b({'S', 0x27, 0x40, 0x30, 4, 0, 0x10, 0, 0, 0}))},
         "binary reply: S ' status dev nL nH data"},
        /* 13 */
        {"text block hides status bytes",
         {s("7#", false) + b({0x10, 0, 0, 0, 0})},
         {data(s("7#", false) + b({0x10, 0, 0, 0, 0}))},
         "everything up to the NUL"},
        /* 14 */
        {"counted block ends at its count",
         {b({'S', 0x27, 0x40, 0x30, 2, 0, 0xAA, 0xBB, 0x10, 0, 0, 0})},
         {data(b({'S', 0x27, 0x40, 0x30, 2, 0, 0xAA, 0xBB})), status(b({0x10, 0, 0, 0}))},
         "count in bytes 4 and 5, after status and device"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        ReplySplitter sp;
        sp.setPrefixes({{1, s("?!0", false)}, {2, s("_TAL", false)}});
        std::vector<Unit> out;
        std::uint64_t t = 1000;
        for (const Bytes& c : r.chunks) {
            sp.feed(c.data(), c.size(), t, out);
            t += 10;
        }
        sp.flush(t + ReplySplitter::kGapMs, out);
        EXPECT_EQ(describe(out), describe(r.expected))
            << "row " << i << ": " << r.name << " (" << r.source << ")";
        EXPECT_FALSE(sp.holding()) << "row " << i;
    }
}

TEST(ReplySplitter, TellsWhenAReplyIsStillArriving)
{
    ReplySplitter sp;
    std::vector<Unit> out;
    Bytes head = s("_RC-8", false);
    sp.feed(head.data(), head.size(), 1000, out);
    EXPECT_TRUE(sp.midBlock());
    EXPECT_EQ(describe(out), describe({data(head)})) << "the start is readable at once";
    Bytes tail = s("0T");
    sp.feed(tail.data(), tail.size(), 1010, out);
    EXPECT_FALSE(sp.midBlock());

    // A block whose end never comes stops counting as one after the gap.
    sp.feed(head.data(), head.size(), 2000, out);
    sp.flush(2000 + ReplySplitter::kGapMs - 1, out);
    EXPECT_TRUE(sp.midBlock());
    sp.flush(2000 + ReplySplitter::kGapMs, out);
    EXPECT_FALSE(sp.midBlock());
}

TEST(ReplySplitter, HoldsAPossiblePrefixUntilTheGap)
{
    ReplySplitter sp;
    sp.setPrefixes({{1, s("?!0", false)}});
    std::vector<Unit> out;
    Bytes q = s("?", false);
    sp.feed(q.data(), q.size(), 1000, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(sp.holding());
    sp.flush(1000 + ReplySplitter::kGapMs - 1, out);
    EXPECT_TRUE(out.empty());
    sp.flush(1000 + ReplySplitter::kGapMs, out);
    EXPECT_EQ(describe(out), describe({data(q)}));
}

}   // namespace
