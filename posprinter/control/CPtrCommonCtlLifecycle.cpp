// The control's operations for open, claim, enable, release, close, device set-up and the status thread: the ones this
// service does not offer answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::Release(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::Claim(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::Close() { return OPOS_E_ILLEGAL; }

LONG CPtrCommonCtl::Open(const std::string&, const std::string&, IDispatch*) { return OPOS_E_ILLEGAL; }

LONG CPtrCommonCtl::CheckDeviceSettings(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::InitializeDevice(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::VerifyDevice(LONG*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetupDevice(LONG* ext) { return NotSupported(ext); }

void CPtrCommonCtl::StartStatusThread() {}

void CPtrCommonCtl::EnterClaimSetup() {}

void CPtrCommonCtl::LeaveClaimSetup() {}

void CPtrCommonCtl::AfterClaim() {}

void CPtrCommonCtl::AfterRelease() {}

LONG CPtrCommonCtl::IsSetupBusy() { return 0; }

void CPtrCommonCtl::RunStatusThread() {}

void CPtrCommonCtl::UpdatePowerState(LONG) {}

LONG CPtrCommonCtl::CheckMemorySwitch(LONG*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::WriteMemorySwitch(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ReadPaperWidth(LONG*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::WritePaperWidth(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ShowFirmwareNewer() { return 0; }

LONG CPtrCommonCtl::ShowFirmwareOlder() { return 0; }

LONG CPtrCommonCtl::FlushPrinterBuffer(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::WaitForPrinterReady(DWORD, LONG* ext) { return NotSupported(ext); }

void CPtrCommonCtl::SetDeviceEnabled(LONG) {}

LONG CPtrCommonCtl::StartDevicePreparation(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::IsAutoPowerPort() { return 0; }

LONG CPtrCommonCtl::WritePaperType(LONG* ext) { return NotSupported(ext); }

void CPtrCommonCtl::ApplyCustomValue() {}

void CPtrCommonCtl::ApplyGroupSharing() {}

void CPtrCommonCtl::UpdateCapPowerReporting() {}

LONG CPtrCommonCtl::GetPowerState() { return 0; }

LONG CPtrCommonCtl::IsAdapterGroup() { return 0; }

LONG CPtrCommonCtl::CheckOfflineExecution() { return 0; }

}   // namespace posprinter
