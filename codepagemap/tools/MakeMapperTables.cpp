// Writes the mapper's settings file and table files from the system's iconv: one code table per
// ESC t page the printers render, one international set per ESC R variant (ISO 646 national
// positions). Usage: MakeMapperTables OUTPUT_FOLDER. Fails when a page is missing or a table
// comes out short, so a build never ships a partial table.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

struct CodeTableRow {
    int param;          // ESC t n
    const char* page;   // iconv name
    const char* file;
    int minimumBytes;   // fewer defined bytes than this means iconv lacks the page
};

constexpr CodeTableRow kCodeTables[] = {
    {0, "CP437", "QV-C47_ank_CP437.txt", 256},  {2, "CP850", "QV-C47_ank_CP850.txt", 256},
    {3, "CP860", "QV-C47_ank_CP860.txt", 256},  {4, "CP863", "QV-C47_ank_CP863.txt", 256},
    {5, "CP865", "QV-C47_ank_CP865.txt", 256},  {16, "CP1252", "QV-C47_ank_CP1252.txt", 256},
    {17, "CP866", "QV-C47_ank_CP866.txt", 256}, {19, "CP858", "QV-C47_ank_CP858.txt", 256},
};

struct CharSetRow {
    int param;          // ESC R n
    const char* page;   // the ISO 646 variant's iconv name
    const char* file;
};

constexpr CharSetRow kCharSets[] = {
    {0, "ANSI_X3.4-1968", "QV-C47_ics_US.txt"},
    {1, "NF_Z_62-010", "QV-C47_ics_FR.txt"},
    {2, "DIN_66003", "QV-C47_ics_DE.txt"},
    {3, "BS_4730", "QV-C47_ics_GB.txt"},
    {4, "DS_2089", "QV-C47_ics_DK.txt"},
    {5, "SEN_850200_B", "QV-C47_ics_SE.txt"},
    {6, "IT", "QV-C47_ics_IT.txt"},
    {7, "ES", "QV-C47_ics_ES.txt"},
    {8, "JIS_C6220-1969-RO", "QV-C47_ics_JP.txt"},
    {9, "NS_4551-1", "QV-C47_ics_NO.txt"},
};

// Bytes iconv leaves undefined in page 1252 that the system's page maps to the control of the
// same value (and the printer prints as such).
constexpr unsigned char k1252Controls[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

// The positions ISO 646 leaves to national use.
constexpr unsigned char kNationalPositions[] = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D,
                                                0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

// One byte of a page as one code point, or nothing when the page leaves it undefined.
std::optional<std::uint32_t> decodeByte(iconv_t cd, unsigned char b)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(b)};
    std::uint32_t out[4] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    size_t il = 1, ol = sizeof out;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return std::nullopt;
    if (sizeof out - ol != 4) return std::nullopt;
    return out[0];
}

bool writeTable(const std::string& folder, const char* file, const char* page, const unsigned char* bytes,
                int count, int minimum)
{
    iconv_t cd = iconv_open("UTF-32LE", page);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "MakeMapperTables: iconv has no page %s\n", page);
        return false;
    }
    std::ofstream out(folder + "/" + file, std::ios::binary | std::ios::trunc);
    out << "# " << page << ": byte, tab, UTF-16 value, tab, comment\n";
    int written = 0;
    for (int i = 0; i < count; ++i) {
        unsigned char b = bytes ? bytes[i] : static_cast<unsigned char>(i);
        auto v = decodeByte(cd, b);
        if (!v && std::string(page) == "CP1252")
            for (unsigned char c : k1252Controls)
                if (c == b) v = b;
        if (!v || *v > 0xFFFF) continue;
        char line[64];
        std::snprintf(line, sizeof line, "0x%02X\t0x%04X\t# U+%04X\n", b, *v, *v);
        out << line;
        ++written;
    }
    iconv_close(cd);
    if (!out.flush()) {
        std::fprintf(stderr, "MakeMapperTables: cannot write %s/%s\n", folder.c_str(), file);
        return false;
    }
    if (written < minimum) {
        std::fprintf(stderr, "MakeMapperTables: %s gives %d bytes, expected at least %d\n", page, written,
                     minimum);
        return false;
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeMapperTables OUTPUT_FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    std::string settings =
        "; Code tables (ESC t) and international character sets (ESC R) of the QV-C47 family.\n";
    for (const auto& t : kCodeTables) {
        if (!writeTable(folder, t.file, t.page, nullptr, 256, t.minimumBytes)) return 1;
        settings += "[CodeTable_" + std::string(t.page) + "]\nTableCommandParam=" + std::to_string(t.param) +
            "\nTableFileName=" + t.file + "\n";
    }
    for (const auto& c : kCharSets) {
        if (!writeTable(folder, c.file, c.page, kNationalPositions, sizeof kNationalPositions,
                        sizeof kNationalPositions))
            return 1;
        settings += "[ICS_" + std::string(c.page) + "]\nICSCommandParam=" + std::to_string(c.param) +
            "\nICSFileName=" + c.file + "\n";
    }
    std::ofstream out(folder + "/QV-C47_ank_QVCUC.txt", std::ios::binary | std::ios::trunc);
    out << settings;
    if (!out.flush()) {
        std::fprintf(stderr, "MakeMapperTables: cannot write the settings file in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
