// The control's page mode: PageModePrint enters page mode, prints the collected page (staying or
// leaving) or drops it, and ClearPrintArea clears the print area of the page. The receipt's
// page-mode part collects; the printed page goes out as one collected block by the ways every
// output takes: an open transaction, the asynchronous queue, or the port directly.
#include "posprinter2/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;
using printerkit::PTR_STATS_INFO;

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kEnter = 1, kPrintAndStay = 2, kPrintAndLeave = 3, kCancel = 4;

using posshared::fail;

}   // namespace

LONG CPtrCommonCtl::PageModePrint(LONG control, LONG* ext)
{
    *ext = 0;
    if (Property(PIDXPtr_PageModeStation) != PTR_S_RECEIPT)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (Property(PIDXPtr_CapRecPageMode, kReceipt) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (m_familyOutputMode != 0 || (m_rotate && m_rotate->GetRotation() != printerkit::PtrRotation::Normal))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (!m_pageMode) return OPOS_E_ILLEGAL;
    switch (control) {
    case kEnter: m_pageMode->PageModePrint(kEnter); return OPOS_SUCCESS;
    case kPrintAndStay:
    case kPrintAndLeave:
    case kCancel:
        if (!m_pageMode->IsPageMode()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        if (control != kCancel)
            if (const LONG rc = PrintPageMode(kReceipt, ext); rc != 0) return rc;
        m_pageMode->PageModePrint(control);
        return OPOS_SUCCESS;
    default: return fail(ext, OPOS_E_EXTENDED, badArgument(1));
    }
}

LONG CPtrCommonCtl::PrintPageMode(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_pageMode || !m_pageMode->IsPageMode()) return OPOS_SUCCESS;
    CStringEx page;
    m_pageMode->PrintPage(page);
    if (page.empty()) return OPOS_SUCCESS;
    PTR_STATS_INFO stats;
    m_pageMode->GetStatistics(stats);
    return DeliverBlock(stationIndex, page, stats, m_pageMode->GetJobDummySize(), ext);
}

LONG CPtrCommonCtl::ClearPrintArea(LONG* ext)
{
    *ext = 0;
    if (m_familyOutputMode != 0 || Property(PIDXPtr_PageModeStation) != PTR_S_RECEIPT)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (m_pageMode) m_pageMode->ClearPrintArea();
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
