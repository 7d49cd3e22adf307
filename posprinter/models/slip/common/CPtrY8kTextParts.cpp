/*
 * Puts a gate in front of two slip print paths of the kit's text part and fixes the bitmap class
 * for the slip. Both text overrides ask SlipAllows before they pass their arguments on, so a
 * refusal leaves out and aux untouched. The factory override looks at the station alone.
 */
#include "posprinter/models/slip/common/CPtrY8kTextParts.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kSlip = 1;

}   // namespace

CPtrY8kText::~CPtrY8kText() = default;

bool CPtrY8kText::SlipAllows(const PTR_DATA_INFO& info) const
{
    if (info.Station != kSlip) return true;
    // A null holder and a null store behind it both end in a refusal.
    CPtrBaseProperty* store = PropertyHolder() ? *PropertyHolder() : nullptr;
    return store && store->GetPropertyNumber(stid::StationSide, kSlip, 1) == 1;
}

LONG CPtrY8kText::PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& aux)
{
    if (!SlipAllows(info)) return OPOS_E_ILLEGAL;
    return CPtrText::PrintRegisteredBitmap(out, info, number, aux);
}

LONG CPtrY8kText::PrintEscapeBarcode(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached)
{
    if (!SlipAllows(info)) return OPOS_E_ILLEGAL;
    return CPtrText::PrintEscapeBarcode(out, info, attached);
}

CPtrY8k2BitmapCreator::~CPtrY8k2BitmapCreator() = default;

CPtrBaseBmp* CPtrY8k2BitmapCreator::CreatePrintBitmap(LONG station)
{
    if (station != kSlip) return CPtrBitmapCreator::CreatePrintBitmap(station);
    // Null when the allocation fails, so callers must check.
    return new (std::nothrow) CPtrBmpLine(station, PropertyHolder(), RcmdHolder(), Options());
}

}   // namespace posprinter
