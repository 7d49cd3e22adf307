// Writes the Shift_JIS-2004 decoding table as a sorted constant array, from the system's iconv
// (SHIFT_JISX0213). Usage: MakeShiftJis2004 OUTPUT.cpp. The table must have exactly the shape of
// JIS X 0213:2004: the build fails when a count or an edge code comes out otherwise.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Code {
    std::uint32_t code;
    std::uint32_t value;   // code point, or first << 16 | second for two
};

// Decodes one code alone; 0 when iconv gives no character.
std::uint32_t decode(iconv_t cd, std::uint32_t code)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2];
    size_t il = 0;
    if (code > 0xFF) in[il++] = static_cast<char>(code >> 8);
    in[il++] = static_cast<char>(code & 0xFF);
    std::uint32_t out[4] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    size_t ol = sizeof out;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return 0;
    // Flush: a base character may wait for a combining mark that never comes.
    if (iconv(cd, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return 0;
    size_t n = (sizeof out - ol) / 4;
    if (n == 1) return out[0];
    if (n == 2 && out[0] <= 0xFFFF && out[1] <= 0xFFFF && out[0] != 0) return out[0] << 16 | out[1];
    return 0xFFFFFFFF;   // not a shape the table can hold
}

bool isLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

std::uint32_t expectedSingle(unsigned b)
{
    if (b >= 0x01 && b <= 0x7F) return b == 0x5C ? 0x00A5 : b == 0x7E ? 0x203E : b;
    if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);
    return 0;
}

int fail(const char* what, unsigned code, unsigned got, unsigned want)
{
    std::fprintf(stderr, "MakeShiftJis2004: %s: code 0x%X gives 0x%X, expected 0x%X\n", what, code, got,
                 want);
    return 1;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeShiftJis2004 OUTPUT.cpp\n");
        return 2;
    }
    iconv_t cd = iconv_open("UCS-4LE", "SHIFT_JISX0213");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "MakeShiftJis2004: iconv has no SHIFT_JISX0213\n");
        return 1;
    }
    std::vector<Code> table;
    for (unsigned b = 0; b < 0x100; ++b) {
        if (isLead(b)) continue;
        std::uint32_t v = b == 0 ? 0 : decode(cd, b);
        if (v != expectedSingle(b)) return fail("single byte", b, v, expectedSingle(b));
        if (v) table.push_back({b, v});
    }
    int doubles = 0, above = 0, pairs = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLead(lead)) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isTrail(trail)) continue;
            std::uint32_t code = lead << 8 | trail;
            std::uint32_t v = decode(cd, code);
            if (v == 0xFFFFFFFF) return fail("unexpected sequence", code, v, 0);
            if (!v) continue;
            ++doubles;
            if (v > 0x10FFFF)
                ++pairs;
            else if (v > 0xFFFF)
                ++above;
            table.push_back({code, v});
        }
    }
    iconv_close(cd);

    struct Edge {
        std::uint32_t code, value;
    };
    const Edge edges[] = {{0x8140, 0x3000},     {0x82A0, 0x3042},  {0x82F5, 0x304B309A}, {0x8663, 0x00E60300},
                          {0x8685, 0x02E902E5}, {0x87A0, 0x2000B}, {0x815C, 0x2014},     {0x81D4, 0xFF5F},
                          {0x81D5, 0xFF60},     {0x5C, 0x00A5},    {0x7E, 0x203E},       {0xFCFD, 0},
                          {0xDE40, 0}};
    for (const auto& e : edges) {
        std::uint32_t got = 0;
        for (const auto& c : table)
            if (c.code == e.code) got = c.value;
        if (got != e.value) return fail("edge code", e.code, got, e.value);
    }
    if (doubles != 11233 || above != 303 || pairs != 25) {
        std::fprintf(
            stderr,
            "MakeShiftJis2004: %d double-byte codes, %d above U+FFFF, %d pairs; expected 11233, 303, 25\n",
            doubles, above, pairs);
        return 1;
    }

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "MakeShiftJis2004: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Made by MakeShiftJis2004 from iconv's SHIFT_JISX0213; do not edit.\n"
                 "#include \"journalviewer/ShiftJis2004.h\"\n\nnamespace journalviewer::sjis2004 {\n\n"
                 "const Entry kTable[] = {\n");
    for (const auto& c : table) std::fprintf(out, "    {0x%04X, 0x%X},\n", c.code, c.value);
    std::fprintf(out, "};\nconst std::size_t kTableSize = %zu;\n\n} // namespace journalviewer::sjis2004\n",
                 table.size());
    if (std::fclose(out) != 0) return 1;
    return 0;
}
