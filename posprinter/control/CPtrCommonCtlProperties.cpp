// The control's operations for properties, state checks and error events: the ones this service does not offer
// answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::ClearOutput(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::GetPropertyNumber(LONG) { return 0; }

std::u16string CPtrCommonCtl::GetPropertyString(LONG) { return {}; }

void CPtrCommonCtl::SetPropertyNumber(LONG, LONG) {}

void CPtrCommonCtl::SetPropertyString(LONG, const std::u16string&) {}

void CPtrCommonCtl::CopyProperties(CPtrBaseProperty*) {}

void CPtrCommonCtl::SetErrorResponse(LONG) {}

LONG CPtrCommonCtl::GetRealtimeStatus(LONG* ext) { return NotSupported(ext); }

void CPtrCommonCtl::PrepareErrorEvent(LONG, LONG, LONG) {}

LONG CPtrCommonCtl::CheckState(LONG) { return OPOS_E_ILLEGAL; }

LONG CPtrCommonCtl::CheckUnicodeFunction() { return 0; }

LONG CPtrCommonCtl::CheckStation(LONG, LONG, LONG* ext) { return NotSupported(ext); }

void CPtrCommonCtl::SetLetterQuality(LONG, LONG) {}

void CPtrCommonCtl::QueueOposEvent(LONG, LONG, LONG, LONG, const std::u16string&) {}

LONG CPtrCommonCtl::SelectCodePageCharacterSet(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::IsSharedJournalBusy() { return 0; }

LONG CPtrCommonCtl::CheckPrinterReady(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::GetCurrentStation() { return 0; }

void CPtrCommonCtl::InitDefaultOptions() {}

void CPtrCommonCtl::ApplyDefaultRecLineChars() {}

void CPtrCommonCtl::ApplyDefaultRecLineSpacing() {}

void CPtrCommonCtl::ApplyDefaultSlpLineChars() {}

void CPtrCommonCtl::ApplyDefaultSlpLineSpacing() {}

void CPtrCommonCtl::ApplyDefaultSlpBackLineChars() {}

void CPtrCommonCtl::ApplyDefaultSlpBackLineSpacing() {}

void CPtrCommonCtl::ApplyDefaultCharacterSet() {}

}   // namespace posprinter
