// The control's operations for the print methods: the ones this service does not offer
// answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::ValidateData(LONG, const std::string&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::TransactionPrint(LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::DrawRuledLine(LONG, const std::string&, LONG, LONG, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::RotatePrint(LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::CutPaper(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::PrintImmediate(LONG, const std::string&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::PrintTwoNormal(LONG, const std::string&, const std::string&, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::PrintNormal(LONG, const std::string&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::MarkFeed(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ChangePrintSide(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ClearPrintArea(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::PageModePrint(LONG, LONG* ext) { return NotSupported(ext); }

void CPtrCommonCtl::AddTransactionData(LONG, const CStringEx&) {}

LONG CPtrCommonCtl::OutputAsync(LONG, const CStringEx&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::OutputSync(LONG, const CStringEx&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::EndTransaction(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::TurnSlipLedOn(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::TurnSlipLedOff(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::FeedOutSlip(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::GetPrintRoute(LONG) { return 0; }

}   // namespace posprinter
