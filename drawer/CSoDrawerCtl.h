// The OPOS CashDrawer service object: opens the drawer with a kick through the printer it hangs on
// and reads its state from the printer's automatic status. Twenty dispatch methods, ids 1 to 20 by
// position, the common rows first; every one takes the object's lock, and every call but open,
// close and the property calls goes through the service-object frame's call wrapper.
#pragma once

#include "drawer/CallbackHandler.h"
#include "drawer/DrawerSettingValues.h"
#include "drawer/PortRelay.h"
#include "drawer/StatusMonitor.h"
#include "outside/IoCoreB/include/PtrCommonState.h"
#include "outside/IoCoreB/include/PtrStatistics.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "posshared/DispatchRows.h"
#include "posshared/ServiceCall.h"

#include <atomic>
#include <mutex>
#include <span>

namespace drawer {

class CSoDrawerCtl : public CSoBase {
public:
    CSoDrawerCtl();
    ~CSoDrawerCtl() override;

    LONG OpenService(const char* deviceClass, const char* deviceName, IDispatch* control);
    LONG Close();
    LONG Claim(LONG timeout);
    LONG OposRelease();
    LONG CheckHealth(LONG level);
    LONG DirectIO(LONG command, LONG* data, BSTR* text);
    LONG GetPropertyNumber(LONG index);
    BSTR GetPropertyString(LONG index);
    void SetPropertyNumber(LONG index, LONG number);
    void SetPropertyString(LONG index, const char* text);
    LONG COFreezeEvents(LONG freeze);
    LONG OpenDrawer();
    LONG WaitForDrawerClose(LONG beepTimeout, LONG beepFrequency, LONG beepDuration, LONG beepDelay);
    LONG GetOpenResult();
    LONG CloseService();
    LONG ResetStatistics(const char* statistics);
    LONG RetrieveStatistics(BSTR* statistics);
    LONG UpdateStatistics(const char* statistics);
    LONG CompareFirmwareVersion(const char* fileName, LONG* result);
    LONG UpdateFirmware(const char* fileName);

    static std::span<const plat::com::DispatchEntry> dispatchMap();

    // Check health and the dialogs (with the lock held).
    LONG InternalCheckHealth();
    LONG ExternalCheckHealth();
    LONG InteractiveCheckHealth();
    LONG ShowSettingsDialog(LONG& extended);

    void StoreResult(LONG result, LONG extended);
    std::string DeviceKeyText() const;

    LONG m_capStatus = 0;
    std::atomic<LONG> m_drawerOpened{0};
    LONG m_capStatusMultiDrawerDetect = 0;
    std::atomic<LONG> m_capStatisticsReporting{1};
    std::atomic<LONG> m_capUpdateStatistics{1};
    LONG m_capCompareFirmwareVersion = 0;
    LONG m_capUpdateFirmware = 0;
    CPtrCommonState* m_state = nullptr;
    CPortRelay m_port;
    CStatusMonitor m_monitor;
    CCallbackHandler m_callbacks;
    CDrawerSettingValues m_settings;
    std::recursive_mutex m_lock;
    CDrawerStatistics* m_statistics = nullptr;

private:
    // The call wrapper's hooks.
    friend struct posshared::ServiceCall;
    static constexpr posshared::Refusal kRefusal = posshared::Refusal::Traced;
    std::recursive_mutex& callLock() { return m_lock; }
    CSoTrace* callTracer(const plat::com::DispatchEntry&) const { return tracing() ? m_trace : nullptr; }
    CSoTrace* resultTracer() const { return tracing() ? m_trace : nullptr; }
    LONG CheckCall(LONG flags) { return CheckState(flags); }

    bool tracing() const { return m_traceSwitch && m_trace; }
    // Traces the result codes stored last.
    LONG traced(LONG result);
    // A result whose codes the port or a dialog stored already: extended is the stored one.
    LONG stored(LONG result, LONG& extended);
    LONG failOpen(LONG openResult, LONG result, LONG extended);
    void startStatistics();
    void setDeviceEnabled(LONG value);
    // ResetStatistics or UpdateStatistics, by their dispatch row.
    LONG statisticsCall(posshared::StatisticsRow id, const std::u16string& text);
};

}   // namespace drawer
