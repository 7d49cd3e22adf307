/*
 * Builds the barcode command for a one-dimensional symbol: the module width command where the kind
 * takes one, the header, the data and, where the barcode property asks for it, a closing NUL.
 * WidthTable supplies the symbol's widths for the choice of module width, and an empty table marks
 * a kind that goes without one or is refused.
 */
#include "posprinter/models/wide/v13/CPtrV13Barcode.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionCompact = 1053;

bool withoutWidth(LONG s) { return s == 120 || s == 131 || s == 132 || s == 506 || s == 507; }

bool notPrintable(LONG s)
{
    return s == 105 || (s >= 111 && s <= 119) || s == 121 || s == 122 || s == 201 || s == 202 || s == 501;
}

}   // namespace

CPtrV13Barcode::~CPtrV13Barcode() = default;

// Entry i is the width at module width base + i. EAN-13 grows by 95 dots a step, from 133 at width
// 1 to 608 at width 6; the variable-length kinds compute theirs from m_narrow and m_wide.
std::vector<LONG> CPtrV13Barcode::WidthTable(LONG& base) const
{
    const LONG n = m_narrow, m = m_wide;
    std::vector<LONG> t;
    switch (m_symbology) {
    case PTR_BCS_UPCA:
    case PTR_BCS_EAN13: t = {133, 228, 323, 418, 513, 608}; break;
    case PTR_BCS_UPCE: t = {89, 140, 191, 242, 293, 344}; break;
    case PTR_BCS_EAN8: t = {105, 172, 239, 306, 373, 440}; break;
    case PTR_BCS_ITF:
        t = {9 * n + 47, 16 * n + 55, 25 * n + 64, 32 * n + 72, 41 * n + 81, 50 * n + 90};
        break;
    case PTR_BCS_Codabar:
        t = {14 * m + 12 * n + 38, 25 * m + 22 * n + 38, 39 * m + 34 * n + 38,
             50 * m + 44 * n + 38, 64 * m + 56 * n + 38, 78 * m + 68 * n + 38};
        break;
    case PTR_BCS_Code39:
        t = {16 * n + 70, 29 * n + 96, 45 * n + 128, 58 * n + 154, 74 * n + 186, 90 * n + 218};
        break;
    case PTR_BCS_Code93:
        t = {9 * n + 75, 18 * n + 112, 27 * n + 149, 36 * n + 186, 45 * n + 223, 54 * n + 260};
        break;
    case PTR_BCS_Code128:
    case PTR_BCS_Code128_Parsed:
        t = {11 * n + 62, 22 * n + 86, 33 * n + 110, 44 * n + 134, 55 * n + 158, 66 * n + 182};
        break;
    default: base = 1; return {};
    }
    bool moduleOne = m_minimumModule == 1;
    // These two symbologies ignore m_minimumModule and take module width 1 just when the option is
    // 2 or 4.
    if (m_symbology == 110 || m_symbology == 123) {
        const LONG compact = Option(kOptionCompact);
        moduleOne = compact == 2 || compact == 4;
    }
    base = 1;
    if (!moduleOne) {
        // Dropping the first entry and raising base belong together: for EAN-13 the table then
        // starts with 228, which is the width at module width 2.
        t.erase(t.begin());
        base = 2;
    }
    return t;
}

LONG CPtrV13Barcode::BuildSymbolCommand(CStringEx& out, LONG& width, LONG maximum, LONG* ext)
{
    out.clear();
    *ext = 0;
    const LONG s = m_symbology;
    LONG base = 0;
    const std::vector<LONG> table = WidthTable(base);
    if (table.empty() && !withoutWidth(s)) {
        *ext = notPrintable(s) ? OPOS_EX_NOT_SUPPORTED : kBadSymbology;
        return OPOS_E_ILLEGAL;
    }
    // Built before anything is put in out, so a printer without this command is refused with out
    // still empty.
    const CStringEx header = Cmd(cmd::BarcodeType, m_station, s, static_cast<LONG>(m_data.size()));
    if (header.empty()) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    if (!withoutWidth(s))
        if (const LONG rc = SelectModuleWidth(out, width, table, maximum, ext); rc != 0) return rc;
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), m_data.begin(), m_data.end());
    if (NulAfterData(P(stid::Barcode, m_station))) out.push_back(0x00);
    return 0;
}

}   // namespace posprinter
