// Writes the text converter's tables from the system's iconv: one file per table name, each an
// ordered list of code pages with the number ESC t selects them by (-1: none), then the page's
// characters above ASCII with their bytes. Usage: MakeTextConvTables OUTPUT_FOLDER. Fails when a
// page is missing or comes out short, so a build never ships a partial table.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Page {
    const char* iconvName;
    int number;          // ESC t n; -1 for a page no ESC t selects
    int minimumChars;    // fewer characters above ASCII means iconv lacks the page
};

// The pages devsim prints, in the order the single-byte tables search them.
const std::vector<Page> kAnk = {{"CP437", 0, 120},  {"CP858", 19, 120}, {"CP1252", 16, 120},
                                {"CP850", 2, 120},  {"CP860", 3, 120},  {"CP863", 4, 120},
                                {"CP865", 5, 120},  {"CP866", 17, 120}};

struct Table {
    const char* file;
    Page first;      // searched before the single-byte pages, when hasFirst
    bool hasFirst;
};

const Table kTables[] = {
    {"ank.txt", {}, false},
    {"jpn.txt", {"CP932", -1, 7000}, true},
    {"sc.txt", {"GB18030", -1, 20000}, true},
    {"tc.txt", {"CP950", -1, 13000}, true},
    {"sa.txt", {"CP874", 21, 80}, true},
};

// The bytes of one UTF-16 unit in a page, or empty when the page has no such character.
std::string encodeUnit(iconv_t cd, char16_t c)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    size_t il = 2, ol = sizeof out;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return {};
    return std::string(out, sizeof out - ol);
}

bool writePage(std::ofstream& out, const Page& page)
{
    iconv_t cd = iconv_open(page.iconvName, "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "MakeTextConvTables: iconv has no page %s\n", page.iconvName);
        return false;
    }
    out << "page " << page.iconvName << ' ' << page.number << '\n';
    int written = 0;
    for (unsigned c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string bytes = encodeUnit(cd, static_cast<char16_t>(c));
        if (bytes.empty()) continue;
        // A page that writes a character as ASCII (a look-alike) does not hold it.
        if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) continue;
        char line[32];
        int at = std::snprintf(line, sizeof line, "%04X\t", c);
        for (unsigned char b : bytes) at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), "%02X", b);
        out << line << '\n';
        ++written;
    }
    iconv_close(cd);
    if (written < page.minimumChars) {
        std::fprintf(stderr, "MakeTextConvTables: %s gives %d characters, expected at least %d\n",
                     page.iconvName, written, page.minimumChars);
        return false;
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeTextConvTables OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const Table& t : kTables) {
        const std::string path = folder + "/" + t.file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "# Code pages in search order: \"page NAME ESC-t-number\", then UTF-16 value, tab, bytes\n";
        if (t.hasFirst && !writePage(out, t.first)) return 1;
        for (const Page& p : kAnk)
            if (!writePage(out, p)) return 1;
        if (!out.flush()) {
            std::fprintf(stderr, "MakeTextConvTables: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
