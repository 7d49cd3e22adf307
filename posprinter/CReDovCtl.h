// The service object of the first printer service: an automation object whose 43 methods the OPOS
// control object calls by name. It holds no printer knowledge: OpenService reads the logical
// device's "DeviceName", has the model-family selection build the printer control, and from then on
// every call goes through the service-object frame's call wrapper (lock, trace, state check, the
// control's operation, result codes) to that control. The OPOS plumbing comes from the device
// core's CSoBase.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/devcore/ServiceObjectA.h"
#include "platform/base/Sync.h"
#include "posprinter/CPtrFamilyApps.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "posshared/PrinterServiceMethods.h"
#include "posshared/ServiceCall.h"
#include "printerkit/parts/TraceNames.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace posprinter {

class CReDovCtl : public CSoBase,
                  public posshared::PrinterServiceExtensions<CReDovCtl>,
                  public printerkit::PrinterTraceNames {
public:
    // The dispatch table, one row per method; a method's dispatch id is its row number from 1.
    POSSHARED_PRINTER_SERVICE_MEMBERS(CReDovCtl, posshared::kOpenServiceRow)

    LONG FireError(LONG resultCode, LONG extended, LONG locus) override
    {
        return fireError(resultCode, extended, locus);
    }
    LONG FireStatusUpdate(LONG status) override { return fireStatusUpdate(status); }
    virtual LONG CheckState(LONG flags) { return checkServiceState(flags); }

    // Selects the model family for the device name and builds its control into the control member
    // (a control stored before is left to the caller). 0, or an OPOS code with *ext.
    LONG CreateControl(const std::u16string& deviceName, LONG* ext);

    // The service object's folder from the device core; non-zero when it cannot tell.
    virtual LONG QueryServiceFolder(std::u16string& folder) { return GetSoPath(folder); }

    // Replaces the maker of one control class of the model-family selection (a test build's control
    // in place of a family's); a null maker restores the class's own. False for an unknown class.
    static bool OverrideControlClass(std::string_view className, ControlMaker maker);

    CPtrBaseCtl* control() const { return m_control; }
    plat::CriticalSection& lock() { return m_lock; }
    const std::u16string& deviceName() const { return m_deviceName; }
    // How long Claim waits for another program's set-up before it gives up (polls of 1000 ms).
    static constexpr int kSetupBusyPolls = 120;

private:
    POSSHARED_PRINTER_SERVICE_HOOKS(CReDovCtl)
    friend class posshared::PrinterServiceExtensions<CReDovCtl>;
    std::optional<LONG> claimOtherModel(LONG timeout, LONG* ext);
    // The claim's set-up runs when the device core runs it.
    bool claimSetupRuns() const { return m_claimSetup != 0; }
    // A failed set-up at claim is a failure only when the device core runs the set-up and this is
    // not a second claim; otherwise the device is merely not usable as configured.
    bool firstSetupClaim() const { return m_claimSetup == 1 && m_secondClaim == 0; }
    LONG MapClaimFailure(LONG ext) const { return setupFailureCode(ext); }

    plat::CriticalSection m_lock;
    CPtrBaseCtl* m_control = nullptr;
    std::u16string m_deviceName;
};

}   // namespace posprinter

extern template class posshared::PrinterServiceMethods<posprinter::CReDovCtl>;
extern template class posshared::PrinterServiceExtensions<posprinter::CReDovCtl>;
