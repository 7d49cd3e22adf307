// The legacy printer service object: an automation object whose 41 methods the OPOS control object
// calls by name, on the legacy service base's CSoBase. It holds no printer knowledge: OpenService
// reads the logical device's "DeviceName", the model-family selection (FamilySelection.h) builds
// the model control, and from then on every call goes through the service-object frame's call
// wrapper (lock, trace, state check, the control's operation, result codes) to that control.
// Claim adds the claim-time device set-up when the base's convertible mode asks for it.
#pragma once

#include "posprinterlegacy/devcore/ServiceObjectL.h"
#include "platform/base/Sync.h"
#include "posprinterlegacy/FamilySelection.h"
#include "posshared/PrinterServiceMethods.h"
#include "posshared/ServiceCall.h"
#include "printerkit/parts/TraceNames.h"

#include <span>
#include <string>
#include <string_view>

namespace posprinterlegacy {

class CPtrCommonCtl;

class CReDovCtl : public CSoBase,
                  public posshared::PrinterServiceMethods<CReDovCtl>,
                  public printerkit::PrinterTraceNames {
public:
    // The dispatch table, one row per method; a method's dispatch id is its row number from 1.
    POSSHARED_PRINTER_SERVICE_MEMBERS(CReDovCtl, posshared::kOpenServiceRow)

    // The base's event hooks: refused with 106 while the device is disabled.
    LONG SOError(LONG resultCode, LONG extended, LONG locus) override;
    LONG SOStatusUpdate(LONG status) override;
    LONG CheckState(LONG flags) override { return checkServiceState(flags); }

    // Selects the model family for the device name and puts its control in place (one stored
    // before is left to the caller); its InitClass has run on success. 0, or an OPOS code with *ext.
    LONG CreateControl(const std::string& deviceName, LONG modelIndex, LONG* ext);
    // Waits while another program sets the device up: IsJournalBusy's last answer.
    LONG WaitWhileBusy();
    // The result of a failed claim-time initialisation.
    LONG MapDeviceSetupFailure(LONG ext) const { return setupFailureCode(ext); }

    // Replaces one family creator of the selection (tests, the test build of the module); a null
    // maker restores the family's own. False for a name that is none of the creators.
    static bool OverrideFamilyCreator(std::string_view name, FamilyCreator maker);

    CPtrCommonCtl* control() const { return m_control; }
    const std::string& deviceName() const { return m_deviceName; }
    // WaitWhileBusy's polls of 1000 ms before a claim gives up.
    static constexpr int kBusyPolls = 120;

private:
    POSSHARED_PRINTER_SERVICE_HOOKS(CReDovCtl)
    // The claim-time set-up runs when the base's convertible mode asks for it.
    bool claimSetupRuns() const { return m_claimSetup != 0; }
    bool firstSetupClaim() const { return m_claimSetup == 1 && m_convertibleModeC == 0; }

    plat::CriticalSection m_lock;
    CPtrCommonCtl* m_control = nullptr;
    std::string m_deviceName;
};

}   // namespace posprinterlegacy

extern template class posshared::PrinterServiceMethods<posprinterlegacy::CReDovCtl>;
