// The data checks of the linear builders: the rules of each symbology, the Code 128 code sets and
// functions, the conversion of Code 128 parsed data and the automatic code-set choice.
#include "posprinter/barcode/CPtrBarcode.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kBarcodeFlags = 0x4000C;
constexpr LONG kOptionCode128Type = 23, kOptionCompact = 1053, kOptionGsReplace = 1059;
constexpr LONG kBadData = 300002, kBadSymbology = 300003;

bool digit(BYTE b) { return b >= '0' && b <= '9'; }
bool allDigits(const CStringEx& d, size_t from = 0)
{
    return std::all_of(d.begin() + static_cast<std::ptrdiff_t>(from), d.end(), digit);
}
bool code39(BYTE b) { return digit(b) || (b >= 'A' && b <= 'Z') || std::strchr(" $%+-./", b) != nullptr; }
bool between(size_t n, size_t lo, size_t hi) { return n >= lo && n <= hi; }

// Symbologies the linear builders never print: not offered on these printers.
bool notOffered(LONG s)
{
    return s == 105 || (s >= 111 && s <= 119) || s == 121 || s == 122 || (s >= 201 && s <= 203) ||
        (s >= 205 && s <= 207) || s == 501;
}

LONG refuse(LONG* ext, LONG code)
{
    *ext = code;
    return OPOS_E_ILLEGAL;
}

bool expandedByte(BYTE b)
{
    return (b >= 0x20 && b <= 0x22) || (b >= 0x25 && b <= 0x3F) || (b >= 'A' && b <= 'Z') || b == '_' ||
        (b >= 'a' && b <= 'z') || b == '{';
}

bool dataBarExpandedOk(const CStringEx& d)
{
    if (!between(d.size(), 2, 255)) return false;
    size_t i = 0;
    if (d[0] == '(') {
        if (d.size() < 3 || !digit(d[1]) || !digit(d[2])) return false;
        i = 3;
    } else {
        if (!digit(d[0]) || !digit(d[1])) return false;
        i = 2;
    }
    for (; i < d.size(); ++i) {
        if (!expandedByte(d[i])) return false;
        if (d[i] == '{' && i + 1 < d.size() && std::strchr("()*1", d[i + 1]) != nullptr) ++i;
    }
    return true;
}

}   // namespace

void CPtrBarcode::DigitsToCodeC(CStringEx digits, CStringEx& out)
{
    if (digits.size() % 2) digits.insert(digits.begin(), '0');
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<BYTE>((digits[i] - '0') * 10 + (digits[i + 1] - '0')));
}

void CPtrBarcode::AutoSelectCode128Sets(CStringEx& data, LONG& length)
{
    static constexpr std::string_view kMarks[] = {"{A", "{B", "{C", "{S", "{1", "{2", "{3", "{4", "{{"};
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    for (std::string_view m : kMarks)
        if (text.find(m) != std::string_view::npos) return;
    if (std::any_of(data.begin(), data.end(), [](BYTE b) { return b < 0x20 || b == 0x7F; })) return;
    // Runs of digits and of other bytes; data of more runs than 128 stays as it is.
    struct Run {
        size_t from, length;
        bool digits;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < data.size();) {
        const bool d = digit(data[i]);
        size_t j = i;
        while (j < data.size() && digit(data[j]) == d) ++j;
        runs.push_back({i, j - i, d});
        i = j;
    }
    if (runs.size() > 128) return;
    CStringEx out;
    char set = 0;
    auto put = [&](const char* s) { out.insert(out.end(), s, s + 2); };
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(run.from);
        const auto last = first + static_cast<std::ptrdiff_t>(run.length);
        if (!run.digits) {
            if (set != 'B') put("{B");
            out.insert(out.end(), first, last);
            set = 'B';
        } else if (run.length < 4) {
            if (r == 0 && run.length == 2) {
                put("{C");
                out.insert(out.end(), first, last);
                set = 'C';
            } else {
                if (set != 'B') put("{B");
                out.insert(out.end(), first, last);
                set = 'B';
            }
        } else if (run.length % 2 == 0) {
            put("{C");
            out.insert(out.end(), first, last);
            set = 'C';
        } else if (r + 1 == runs.size() && r != 0) {
            out.push_back(*first);
            put("{C");
            out.insert(out.end(), first + 1, last);
            set = 'C';
        } else {
            if (set != 'C') put("{C");
            out.insert(out.end(), first, last - 1);
            put("{B");
            out.push_back(*(last - 1));
            set = 'B';
        }
    }
    data = out;
    length = static_cast<LONG>(out.size());
}

LONG CPtrBarcode::Code128Compaction() const { return Option(kOptionCompact); }

LONG CPtrBarcode::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    m_prepared = 0;
    if (data.empty()) return refuse(ext, kBadData);
    const LONG flags = P(kBarcodeFlags, station);
    const LONG compact = Code128Compaction();
    if (symbology == 110 && compact >= 1 && compact <= 4) symbology = 123;
    if (notOffered(symbology)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    const size_t n = data.size();
    LONG narrow = 0, wide = 0;
    switch (symbology) {
    case 101:
        if (!(n == 11 || n == 12) || !allDigits(data)) return refuse(ext, kBadData);
        break;
    case 102: {
        const bool shortForm = (flags & 0x200) && between(n, 6, 8);
        if (!(n == 11 || n == 12 || shortForm) || data[0] != '0' || !allDigits(data))
            return refuse(ext, kBadData);
        break;
    }
    case 103:
        if (!(n == 7 || n == 8) || !allDigits(data)) return refuse(ext, kBadData);
        break;
    case 104:
        if (!(n == 12 || n == 13) || !allDigits(data)) return refuse(ext, kBadData);
        break;
    case 106:
        if (!between(n, 2, 254) || n % 2 || !allDigits(data)) return refuse(ext, kBadData);
        narrow = static_cast<LONG>(n);
        break;
    case 107: {
        auto startStop = [](BYTE b) { return b >= 'A' && b <= 'D'; };
        if (!between(n, 2, 255) || !startStop(data[0]) || !startStop(data[n - 1]))
            return refuse(ext, kBadData);
        wide = 2;
        for (size_t i = 1; i + 1 < n; ++i) {
            const BYTE b = data[i];
            if (digit(b) || b == '$' || b == '-')
                ++narrow;
            else if (b == '+' || b == '.' || b == '/' || b == ':')
                ++wide;
            else
                return refuse(ext, kBadData);
        }
        break;
    }
    case 108:
        if (!between(n, 1, 255) || !std::all_of(data.begin(), data.end(), code39))
            return refuse(ext, kBadData);
        narrow = static_cast<LONG>(n);
        break;
    case 109:
        if (!(flags & 0x2)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
        if (!between(n, 1, 255) || std::any_of(data.begin(), data.end(), [](BYTE b) { return b >= 0x80; }))
            return refuse(ext, kBadData);
        for (BYTE b : data) narrow += code39(b) ? 1 : 2;
        break;
    case 110:
    case 123: {
        if (!(flags & 0x2)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
        if (symbology == 123 && (compact == 3 || compact == 4)) {
            LONG length = static_cast<LONG>(data.size());
            AutoSelectCode128Sets(data, length);
        }
        const bool prefixed =
            data.size() >= 2 && data[0] == '{' && (data[1] == 'A' || data[1] == 'B' || data[1] == 'C');
        if (!prefixed) {
            const LONG type = Option(kOptionCode128Type);
            const char* prefix = type == 1 ? "{B" : type == 2 ? "{C" : "{A";
            data.insert(data.begin(), prefix, prefix + 2);
        }
        if (!between(data.size(), 2, 255)) return refuse(ext, kBadData);
        char set = static_cast<char>(data[1]);
        char shiftedFrom = 0;
        narrow = 1;
        CStringEx converted(data.data(), 2);
        CStringEx digits;
        auto flushDigits = [&]() {
            if (digits.empty()) return;
            const size_t before = converted.size();
            DigitsToCodeC(digits, converted);
            narrow += static_cast<LONG>(converted.size() - before);
            digits.clear();
        };
        for (size_t i = 2; i < data.size(); ++i) {
            const BYTE b = data[i];
            const char current = set;
            if (b == '{') {
                if (i + 1 >= data.size()) return refuse(ext, kBadData);
                const BYTE f = data[++i];
                bool ok = false;
                char next = set;
                bool shift = false;
                switch (current) {
                case 'A':
                    ok = (f >= '1' && f <= '4') || f == 'S' || f == 'B' || f == 'C';
                    if (f == 'B' || f == 'C') next = static_cast<char>(f);
                    shift = f == 'S';
                    break;
                case 'B':
                    ok = (f >= '1' && f <= '4') || f == '{' || f == 'S' || f == 'A' || f == 'C';
                    if (f == 'A' || f == 'C') next = static_cast<char>(f);
                    shift = f == 'S';
                    break;
                default:
                    ok = f == '1' || f == 'A' || f == 'B';
                    if (f == 'A' || f == 'B') next = static_cast<char>(f);
                    break;
                }
                if (!ok) return refuse(ext, kBadData);
                if (symbology == 123) flushDigits();
                ++narrow;
                converted.push_back('{');
                converted.push_back(f);
                // A shift lasts for one character or function.
                if (shiftedFrom) {
                    set = shiftedFrom;
                    shiftedFrom = 0;
                }
                if (shift) {
                    shiftedFrom = set;
                    set = set == 'A' ? 'B' : 'A';
                } else if (next != current) {
                    set = next;
                }
                continue;
            }
            bool ok = false;
            if (current == 'A')
                ok = b <= 0x5F;
            else if (current == 'B')
                ok = b >= 0x20 && b <= 0x7F;
            else
                ok = symbology == 110 ? b <= 99 : digit(b);
            if (!ok) return refuse(ext, kBadData);
            if (current == 'C' && symbology == 123) {
                digits.push_back(b);
            } else {
                ++narrow;
                converted.push_back(b);
            }
            if (shiftedFrom) {
                set = shiftedFrom;
                shiftedFrom = 0;
            }
        }
        if (symbology == 123) {
            flushDigits();
            data = converted;
        }
        break;
    }
    case 120:
        if (!(flags & 0x400)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
        if (!between(n, 2, 255) || std::any_of(data.begin(), data.end(), [](BYTE b) { return b >= 0x80; }))
            return refuse(ext, kBadData);
        if (Option(kOptionGsReplace) == 1) {
            CStringEx replaced;
            for (BYTE b : data) {
                if (b == 0x1D) {
                    replaced.push_back('{');
                    replaced.push_back('1');
                } else {
                    replaced.push_back(b);
                }
            }
            // Data the replacement makes longer than the symbol command takes is bad data here,
            // not a missing symbol command later.
            if (replaced.size() > 255) return refuse(ext, kBadData);
            data = replaced;
        }
        break;
    case 131:
    case 506:
        if (!(flags & 0x4)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
        if (n != 13 || !allDigits(data)) return refuse(ext, kBadData);
        break;
    case 507:
        if (!(flags & 0x4)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
        if (n != 13 || !allDigits(data) || (data[0] != '0' && data[0] != '1')) return refuse(ext, kBadData);
        break;
    case 132:
        if (!(flags & 0x4)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
        if (!dataBarExpandedOk(data)) return refuse(ext, kBadData);
        break;
    default: return refuse(ext, kBadSymbology);
    }
    m_data = data;
    m_symbology = symbology;
    m_narrow = narrow;
    m_wide = wide;
    m_station = station;
    m_prepared = 1;
    return 0;
}

}   // namespace posprinter
