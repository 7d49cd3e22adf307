/*
 * Decides by symbology number whether a wide printer takes a symbol, and widens the common module
 * widths before the base barcode class builds it. FamilyWidths switches both: while it returns
 * false, WidthTable hands back the common widths and BuildSymbolCommand leaves every decision to
 * the base class.
 */
#include "posprinter/models/wide/c13/CPtrC13Barcode.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/common/WideIds.h"
#include "posshared/Refusal.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

using posshared::refuse;

bool inTable(LONG s)
{
    return (s >= 101 && s <= 104) || (s >= 106 && s <= 110) || s == 123;
}

// The measured symbols (GS1-128 and the DataBar codes) take no table.
bool measuredSymbol(LONG s) { return s == 120 || s == 131 || s == 132 || s == 506 || s == 507; }

// The symbologies the wide printers do not print.
bool notOffered(LONG s)
{
    return s == 105 || (s >= 111 && s <= 119) || s == 121 || s == 122 || s == 201 || s == 202 || s == 501;
}

// The C13KP's refusals: GS1-128, the DataBar codes and the symbols it prints otherwise or not.
bool notOfferedOnC13KP(LONG s)
{
    return s == 105 || (s >= 111 && s <= 122) || s == 131 || s == 132 || (s >= 201 && s <= 203) ||
        (s >= 205 && s <= 207) || s == 501 || s == 506 || s == 507;
}

}   // namespace

CPtrC13Barcode::~CPtrC13Barcode() = default;
CPtrC132Barcode::~CPtrC132Barcode() = default;
CPtrC13KPBarcode::~CPtrC13KPBarcode() = default;

std::vector<LONG> CPtrC13Barcode::WidthTable(LONG& base) const
{
    std::vector<LONG> t = CPtrBarcode::WidthTable(base);
    if (!FamilyWidths()) return t;
    // At 203 dpi a common entry of 100 becomes 138, at any other resolution 130.
    const LONG q = QuietZone(P(stid::DpiX, m_station));
    for (LONG& e : t) e += q;
    return t;
}

LONG CPtrC13Barcode::BuildSymbolCommand(CStringEx& out, LONG& width, LONG maximum, LONG* ext)
{
    if (FamilyWidths()) {
        out.clear();
        *ext = 0;
        const LONG s = m_symbology;
        // Tested before the table, since 105 is missing from the table too and would otherwise be
        // refused with kBadSymbology. Symbology 203 is in none of the three lists and does get
        // kBadSymbology.
        if (notOffered(s)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
        if (!inTable(s) && !measuredSymbol(s)) return refuse(ext, kBadSymbology);
    }
    return CPtrBarcode::BuildSymbolCommand(out, width, maximum, ext);
}

bool CPtrC13KPBarcode::FamilyWidths() const { return P(wideid::BarcodeWidthMode, -1) != 0; }

LONG CPtrC13KPBarcode::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    // Does not depend on the width mode. Symbology 120 is refused here, although
    // BuildSymbolCommand lets it through as a measured symbol.
    if (notOfferedOnC13KP(symbology)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    if (!inTable(symbology)) return refuse(ext, kBadSymbology);
    return CPtrBarcode::PrepareData(station, symbology, data, ext);
}

}   // namespace posprinter
