/*
 * Answers the page-mode calls of a station that prints only in normal mode. Adding data and
 * entering page mode are refused, while leaving, cancelling and clearing succeed because there is
 * no page to undo. No call here changes the object's state.
 */
#include "posprinter/parts/CPtrPageMode.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

namespace {
constexpr LONG kPageMode = 1;
constexpr LONG kNormal = 3;
constexpr LONG kCancel = 4;
}   // namespace

CPtrPageMode::CPtrPageMode(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                           CPtrText** textHolder)
    : m_station(station), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_textHolder(textHolder)
{}

CPtrPageMode::~CPtrPageMode() = default;

// The data is not kept, so the caller still has to print it another way.
LONG CPtrPageMode::AddPrintData(const CStringEx&) { return OPOS_E_ILLEGAL; }

LONG CPtrPageMode::AddBitmap(const CStringEx&, LONG, LONG, LONG) { return OPOS_E_ILLEGAL; }

LONG CPtrPageMode::AddBarcode(const CStringEx&, LONG, LONG, LONG, LONG) { return OPOS_E_ILLEGAL; }

// Entering is refused; printing out or cancelling an empty page succeeds. Another control value is
// returned as the result, so 2 gives 2.
LONG CPtrPageMode::PageModePrint(LONG control)
{
    if (control == kPageMode) return OPOS_E_ILLEGAL;
    if (control == kNormal || control == kCancel) return OPOS_SUCCESS;
    return control;
}

LONG CPtrPageMode::PrintPage(CStringEx& out)
{
    // Emptied so that earlier contents of the caller's buffer are not taken for the page.
    out.clear();
    return OPOS_SUCCESS;
}

LONG CPtrPageMode::ClearPrintArea() { return OPOS_SUCCESS; }

}   // namespace posprinter
