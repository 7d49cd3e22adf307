// The data checks of the linear builders: the rules of each symbology, the Code 128 code sets and
// functions, the conversion of Code 128 parsed data and the automatic code-set choice.
#include "printerkit/barcode/CPtrBarcode.h"

#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kOptionCode128Type = 23, kOptionCompact = 1053, kOptionGsReplace = 1059;
constexpr LONG kOptionMinimization = 1060;
// Bits of the station's Barcode flags.
constexpr LONG kFlagExtended = 0x2, kFlagDataBar = 0x4, kFlagShortUpcE = 0x200, kFlagGs1128 = 0x400;

bool digit(BYTE b) { return b >= '0' && b <= '9'; }
bool allDigits(const CStringEx& d, size_t from = 0)
{
    return std::all_of(d.begin() + static_cast<std::ptrdiff_t>(from), d.end(), digit);
}
bool code39(BYTE b) { return digit(b) || (b >= 'A' && b <= 'Z') || std::strchr(" $%+-./", b) != nullptr; }
bool between(size_t n, size_t lo, size_t hi) { return n >= lo && n <= hi; }

using posshared::refuse;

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

// The symbol characters the width tables count.
struct Counts {
    LONG narrow = 0;
    LONG wide = 0;
};

bool upcA(const CStringEx& d, LONG, Counts&) { return (d.size() == 11 || d.size() == 12) && allDigits(d); }

bool upcE(const CStringEx& d, LONG flags, Counts&)
{
    const size_t n = d.size();
    const bool shortForm = (flags & kFlagShortUpcE) && between(n, 6, 8);
    return (n == 11 || n == 12 || shortForm) && d[0] == '0' && allDigits(d);
}

bool ean8(const CStringEx& d, LONG, Counts&) { return (d.size() == 7 || d.size() == 8) && allDigits(d); }
bool ean13(const CStringEx& d, LONG, Counts&) { return (d.size() == 12 || d.size() == 13) && allDigits(d); }

bool itf(const CStringEx& d, LONG, Counts& c)
{
    c.narrow = static_cast<LONG>(d.size());
    return between(d.size(), 2, 254) && d.size() % 2 == 0 && allDigits(d);
}

// Start and stop A-D; inside, the narrow group (digits, "$", "-") and the wide group ("+", ".",
// "/", ":"), the start and stop counted as wide.
bool codabar(const CStringEx& d, LONG, Counts& c)
{
    const size_t n = d.size();
    auto startStop = [](BYTE b) { return b >= 'A' && b <= 'D'; };
    if (!between(n, 2, 255) || !startStop(d[0]) || !startStop(d[n - 1])) return false;
    c.wide = 2;
    for (size_t i = 1; i + 1 < n; ++i) {
        const BYTE b = d[i];
        if (digit(b) || b == '$' || b == '-')
            ++c.narrow;
        else if (b == '+' || b == '.' || b == '/' || b == ':')
            ++c.wide;
        else
            return false;
    }
    return true;
}

bool code39Data(const CStringEx& d, LONG, Counts& c)
{
    c.narrow = static_cast<LONG>(d.size());
    return between(d.size(), 1, 255) && std::all_of(d.begin(), d.end(), code39);
}

bool ascii(const CStringEx& d)
{
    return std::none_of(d.begin(), d.end(), [](BYTE b) { return b >= 0x80; });
}

// A byte outside the Code 39 set takes two symbol characters.
bool code93(const CStringEx& d, LONG, Counts& c)
{
    if (!between(d.size(), 1, 255) || !ascii(d)) return false;
    for (BYTE b : d) c.narrow += code39(b) ? 1 : 2;
    return true;
}

bool gs1128(const CStringEx& d, LONG, Counts&) { return between(d.size(), 2, 255) && ascii(d); }
bool dataBar(const CStringEx& d, LONG, Counts&) { return d.size() == 13 && allDigits(d); }
bool dataBarLimited(const CStringEx& d, LONG, Counts&)
{
    return d.size() == 13 && allDigits(d) && (d[0] == '0' || d[0] == '1');
}
bool dataBarExpanded(const CStringEx& d, LONG, Counts&) { return dataBarExpandedOk(d); }

// Each GS byte becomes the two bytes "{1"; data that thereby outgrows the symbol command is bad
// data here, not a missing symbol command later.
bool replaceGs(CStringEx& data)
{
    CStringEx replaced;
    for (BYTE b : data) {
        if (b == 0x1D) {
            replaced.push_back('{');
            replaced.push_back('1');
        } else {
            replaced.push_back(b);
        }
    }
    if (replaced.size() > 255) return false;
    data = replaced;
    return true;
}

enum class Conversion { None, Code128, GsReplace };

// A symbology the linear builders take: the bit of the station's Barcode flags it needs
// (kNeverOffered: not on these printers), the test of its data with the counts it keeps, and
// the conversion after the test. Symbologies not listed are bad symbologies.
struct SymbologyRule {
    LONG symbology;
    LONG flag;
    bool (*accepts)(const CStringEx& data, LONG flags, Counts& counts);
    Conversion conversion;
};

constexpr LONG kNeverOffered = -1;

constexpr SymbologyRule kSymbologies[] = {
    {PTR_BCS_UPCA, 0, upcA, Conversion::None},
    {PTR_BCS_UPCE, 0, upcE, Conversion::None},
    {PTR_BCS_EAN8, 0, ean8, Conversion::None},
    {PTR_BCS_EAN13, 0, ean13, Conversion::None},
    {PTR_BCS_TF, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_ITF, 0, itf, Conversion::None},
    {PTR_BCS_Codabar, 0, codabar, Conversion::None},
    {PTR_BCS_Code39, 0, code39Data, Conversion::None},
    {PTR_BCS_Code93, kFlagExtended, code93, Conversion::None},
    {PTR_BCS_Code128, kFlagExtended, nullptr, Conversion::Code128},
    {PTR_BCS_UPCA_S, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_UPCE_S, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_UPCD1, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_UPCD2, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_UPCD3, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_UPCD4, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_UPCD5, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_EAN8_S, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_EAN13_S, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_EAN128, kFlagGs1128, gs1128, Conversion::GsReplace},
    {PTR_BCS_OCRA, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_OCRB, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_Code128_Parsed, kFlagExtended, nullptr, Conversion::Code128},
    {PTR_BCS_GS1DATABAR, kFlagDataBar, dataBar, Conversion::None},
    {PTR_BCS_GS1DATABAR_E, kFlagDataBar, dataBarExpanded, Conversion::None},
    {PTR_BCS_PDF417, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_MAXICODE, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_DATAMATRIX, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_UQRCODE, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_AZTEC, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_UPDF417, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_MAXICODE_MODE3, kNeverOffered, nullptr, Conversion::None},
    {PTR_BCS_GS1DATABAR_T, kFlagDataBar, dataBar, Conversion::None},
    {PTR_BCS_GS1DATABAR_L, kFlagDataBar, dataBarLimited, Conversion::None},
};
static_assert(std::is_sorted(std::begin(kSymbologies), std::end(kSymbologies),
                             [](const SymbologyRule& a, const SymbologyRule& b) {
                                 return a.symbology < b.symbology;
                             }));

const SymbologyRule* findSymbology(LONG symbology)
{
    const auto row = std::lower_bound(std::begin(kSymbologies), std::end(kSymbologies), symbology,
                                      [](const SymbologyRule& r, LONG s) { return r.symbology < s; });
    return row != std::end(kSymbologies) && row->symbology == symbology ? row : nullptr;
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

bool CPtrBarcode::UseAutoCode128(const CStringEx& data) const
{
    if (m_ids->code128Auto == kNoCommand) return false;
    switch (Option(kOptionMinimization)) {
    case 2: return true;
    case 1: {
        const LONG type = Option(kOptionCode128Type);
        return std::find(data.begin(), data.end(), '{') == data.end() && type != 1 && type != 2;
    }
    default: return false;
    }
}

// Code 128 and Code 128 parsed: the default code-set prefix, the code sets and functions, and
// for parsed data the set-C digits as pairs. The data is changed in place, also when refused.
bool CPtrBarcode::PrepareCode128(LONG symbology, LONG compact, CStringEx& data, LONG& narrow)
{
    m_autoCode128 = 0;
    if (symbology == PTR_BCS_Code128 && UseAutoCode128(data)) {
        m_autoCode128 = 1;
        narrow = static_cast<LONG>(data.size());
        return true;
    }
    if (symbology == PTR_BCS_Code128_Parsed && (compact == 3 || compact == 4)) {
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
    if (!between(data.size(), 2, 255)) return false;
    const bool parsed = symbology == PTR_BCS_Code128_Parsed;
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
            if (i + 1 >= data.size()) return false;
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
            if (!ok) return false;
            if (parsed) flushDigits();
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
            ok = parsed ? digit(b) : b <= 99;
        if (!ok) return false;
        if (current == 'C' && parsed) {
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
    if (parsed) {
        flushDigits();
        data = converted;
    }
    return true;
}

LONG CPtrBarcode::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    m_prepared = 0;
    m_autoCode128 = 0;
    if (data.empty()) return refuse(ext, kBadData);
    const LONG flags = P(stid::Barcode, station);
    const LONG compact = Code128Compaction();
    if (symbology == PTR_BCS_Code128 && compact >= 1 && compact <= 4) symbology = PTR_BCS_Code128_Parsed;
    const SymbologyRule* row = findSymbology(symbology);
    if (!row) return refuse(ext, kBadSymbology);
    if (row->flag == kNeverOffered || (row->flag & flags) != row->flag)
        return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    Counts counts;
    if (row->accepts && !row->accepts(data, flags, counts)) return refuse(ext, kBadData);
    switch (row->conversion) {
    case Conversion::None: break;
    case Conversion::Code128:
        if (!PrepareCode128(symbology, compact, data, counts.narrow)) return refuse(ext, kBadData);
        break;
    case Conversion::GsReplace:
        if (Option(kOptionGsReplace) == 1 && !replaceGs(data)) return refuse(ext, kBadData);
        break;
    }
    m_data = data;
    m_symbology = symbology;
    m_narrow = counts.narrow;
    m_wide = counts.wide;
    m_station = station;
    m_prepared = 1;
    return 0;
}

}   // namespace printerkit
