// The control's operations for slip insertion and removal: the ones this service does not offer
// answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::EndRemoval(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::BeginRemoval(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::EndInsertion(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::BeginInsertion(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::WaitForInsertion(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::CancelSlipWait(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::TakeInSlip(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::WaitForFormSet(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::WaitForRemoval(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SelectSlipFace(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::WaitForSlipOut(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::FlushSlipData(LONG* ext) { return NotSupported(ext); }

void CPtrCommonCtl::SetSlipPrintSide(LONG) {}

// A hook for model controls that prepare the slip path; the common printer needs nothing.
LONG CPtrCommonCtl::PrepareInsertion(LONG* ext)
{
    if (ext) *ext = 0;
    return OPOS_SUCCESS;
}

}   // namespace posprinter
