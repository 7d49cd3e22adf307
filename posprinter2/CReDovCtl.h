// The service object of the second printer service: an automation object whose 43 methods (dispatch
// ids 0 to 42 by position) the OPOS control object calls by name. It holds no printer knowledge:
// OpenService reads the logical device's "DeviceName", has the model-family selection make the
// printer control, and from then on every call goes through the service-object frame's call
// wrapper (lock, trace, state check, the control's operation, result codes) to that control. The
// OPOS plumbing is device core B's CSoBase.
#pragma once

#include "posprinter2/devcore/ServiceObjectB.h"
#include "platform/base/Sync.h"
#include "posprinter2/ControlFace.h"
#include "posshared/PrinterServiceMethods.h"
#include "posshared/ServiceCall.h"
#include "printerkit/parts/TraceNames.h"

#include <optional>
#include <span>
#include <string>

namespace posprinter2 {

class CReDovCtl : public CSoBase,
                  public posshared::PrinterServiceExtensions<CReDovCtl>,
                  public printerkit::PrinterTraceNames {
public:
    // The dispatch table counts from 0.
    POSSHARED_PRINTER_SERVICE_MEMBERS(CReDovCtl, 0)

    // The base's error and status hooks: the control prepares the event, the base fires it.
    LONG FireError(LONG resultCode, LONG extended, LONG locus) override
    {
        return fireError(resultCode, extended, locus);
    }
    LONG FireStatusUpdate(LONG status) override { return fireStatusUpdate(status); }
    LONG CheckState(LONG flags) override { return checkServiceState(flags); }

    // Selects the model family for the model name and holds the control its creator makes in place
    // of the one held before (which stays with the caller). 0, or an OPOS code with *ext.
    LONG CreateControl(const std::string& modelName, LONG otherModel, LONG* ext);
    // Waits while the journal side is busy with the printer, at most the claim's time-out (a
    // negative one: the device core's longest wait). False when the time ran out.
    bool WaitWhileBusy(LONG timeout);
    // OPOS_E_FAILURE for a stand-alone device's real-time error while the second multi-interface
    // flag is off, OPOS_E_ILLEGAL otherwise.
    LONG MapClaimFailure(LONG ext) const { return setupFailureCode(ext); }
    // The control goes, and with it the arguments it was opened with.
    void DeleteControl();

    CPtrBaseCtl* control() const { return m_control; }
    const std::string& deviceName() const { return m_deviceName; }
    plat::CriticalSection& lock() { return m_lock; }
    // The second multi-interface flag: the base keeps one such flag of its own (from its registry
    // value), which stands for the first.
    LONG m_secondMultiInterfaceFlag = 0;

    // How long the claim sleeps between two asks whether the journal side is still busy.
    static constexpr DWORD kBusyPollMs = 1000;

private:
    friend struct posshared::ServiceCall;
    POSSHARED_PRINTER_SERVICE_HOOKS(CReDovCtl)
    friend class posshared::PrinterServiceExtensions<CReDovCtl>;
    // Every call's line is traced while tracing is on, PrintMemoryBitmap's too.
    CSoTrace* callTracer(const plat::com::DispatchEntry&) const { return tracing() ? m_trace : nullptr; }

    LONG openFailure(LONG openResult, LONG rc, LONG ext);
    // The claim's steps: a stand-alone device is prepared at claim, with the journal side asked to
    // keep off meanwhile; a shared one when it is enabled.
    bool claimSetupRuns() const { return m_standAloneFlag != 0; }
    std::optional<LONG> reselectControl(LONG timeout, LONG otherModel, LONG& ext);
    bool firstSetupClaim() const { return m_standAloneFlag == 1 && m_secondMultiInterfaceFlag == 0; }

    plat::CriticalSection m_lock;
    CPtrBaseCtl* m_control = nullptr;
    std::string m_deviceName;
    // OpenService's arguments, for a control made again at claim.
    std::string m_openClass, m_openName;
    IDispatch* m_openDispatch = nullptr;
};

}   // namespace posprinter2

extern template class posshared::PrinterServiceMethods<posprinter2::CReDovCtl>;
extern template class posshared::PrinterServiceExtensions<posprinter2::CReDovCtl>;
