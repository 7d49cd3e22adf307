// The control's operations for the DirectIO commands: the ones this service does not offer
// answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::DirectIO(LONG, LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SendDirectData(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::PrintNvBitImage(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ResetMaintenanceCounter(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ReadMaintenanceCounter(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SelectInternationalSet(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::WaitOutputComplete(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::EnablePanelButtons(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::OpenDrawer(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SoundBuzzer(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::BuildBuzzerCommand(LONG, LONG, CStringEx&, LONG* ext) { return NotSupported(ext); }

}   // namespace posprinter
