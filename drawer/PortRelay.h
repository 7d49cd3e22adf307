// The drawer's port control: the port object, the kick and status commands, the port shared with
// the other service objects on the printer (through named objects), the device preparation, and the
// drawer operations behind Claim, Release, OpenDrawer, WaitForDrawerClose, CheckHealth and DirectIO.
#pragma once

#include "outside/IoCoreB/include/DevicePreparation.h"
#include "outside/IoCoreB/include/PtrStatistics.h"
#include "outside/IoCoreB/include/SoPort.h"
#include "posshared/CStringEx.h"

#include <atomic>
#include <mutex>
#include <string>

namespace drawer {

class CSoDrawerCtl;
class CDrawerSettingValues;

// What the drawer's preparation parts ask of the port control.
class IDrawerPreparation {
public:
    virtual LONG SetCapability(LONG id, LONG value) = 0;
    // 1 success, 0 failure (extended says why).
    virtual LONG RequestStatus(LONG& extended) = 0;
    // 0 when the status monitor's last cycle (or one run now) succeeded, else 106.
    virtual LONG CheckMonitor() = 0;

protected:
    ~IDrawerPreparation() = default;
};

// The drawer's part of the device preparation: the device check is a status request and a monitor
// cycle.
class CDrawerPreparationParts : public CDevicePreparationParts {
public:
    CDrawerPreparationParts();
    ~CDrawerPreparationParts() override;
    void Attach(CDrawerStatistics* statistics, IDrawerPreparation* port);
    LONG Initialize(LONG* extended) override;
    LONG Recover(LONG* extended) override;

private:
    CDrawerStatistics* m_statistics = nullptr;
    IDrawerPreparation* m_port = nullptr;
};

// The answers of ClaimPort.
enum class PortClaim {
    Failed,
    Held,
    // Without the wait flag, while another object uses the port: nothing claimed, nothing to do.
    Yielded,
};

// Whether ClaimPort may wait for the holder to give the port back, and whether it brings the
// device up after the claim.
enum class ClaimWait { No, Yes };
enum class ClaimPrepare { No, Yes };
// Whether a drawer operation checks the device's condition before it runs.
enum class CheckConditions { No, Yes };

class CPortRelay : public IDrawerPreparation {
public:
    // The shared objects, in order.
    enum Shared : int {
        ConnectionCount,
        PortConnect,
        PortNotUsed,
        ReleaseRequest,
        RecoveryNeeded,
        AsbReceived,
        ClosedLevel,
        ClaimedEvent,
        OpenLevel,
        RealtimeResponse,
        SharedCount
    };

    CPortRelay();
    virtual ~CPortRelay();
    CPortRelay(const CPortRelay&) = delete;
    CPortRelay& operator=(const CPortRelay&) = delete;

    LONG SetCapability(LONG id, LONG value) override;
    LONG RequestStatus(LONG& extended) override;
    LONG CheckMonitor() override;

    void SetOptions(LONG a, LONG b, LONG c);
    int Init(CSoDrawerCtl* owner, CCommonProperty* property);
    LONG PrepareObjects(CDrawerStatistics* statistics);
    PortClaim ClaimPort(LONG& extended, ClaimWait wait, LONG timeoutMs, ClaimPrepare prepare);
    int ReleasePort();
    LONG EnableDevice(LONG& extended);
    void StopPreparation();
    LONG ClaimDevice(LONG timeoutMs);
    LONG ReleaseDevice();
    LONG IsClaimedElsewhere();
    LONG KickDrawer();
    LONG WaitDrawerClose(LONG beepTimeout, LONG frequency, LONG duration, LONG delay);
    LONG ForcedKick(LONG& extended);
    LONG MapOfflineResult(LONG result, LONG extended) const;
    void Shutdown();

    // The printer check of the drawer operations: CheckError, then CheckCondition.
    LONG CheckPrinter(LONG& extended);
    int WaitActive();

    bool PortHeld();
    HANDLE SharedObject(Shared which) const { return m_shared[which]; }
    const posshared::CStringEx& KickCommand() const { return m_kick; }
    const posshared::CStringEx& StatusCommand() const { return m_status; }
    LONG GroupKind() const { return m_groupKind; }
    CSoPort& Port() { return m_port; }

private:
    void BuildCommands();
    void QueryCustomValue();
    void CloseShared();
    // The failure reasons of a port that did not start, and of a printer the claim did not reach.
    void tracePortFailure(const CDrawerSettingValues& settings) const;
    void traceUnreachable() const;
    const std::string& portName() const;
    LONG NextOutputId();
    // The bookkeeping of a claim that succeeded (under the port lock).
    void TakePort(bool announce);
    bool PreparationWanted(ClaimPrepare prepare) const;
    LONG StoreResult(LONG result, LONG extended);
    LONG ReportCheckFailure(LONG result, LONG extended, bool map);
    bool Claimed() const;
    // The start the drawer operations share: the port claimed, the device active, without error,
    // in condition (when asked) and initialised. 0 to go on, or the stored failure.
    LONG BeginDrawerOperation(CheckConditions conditions, LONG& ext);
    // Waits for the kick's send result: 0 to go on, or the stored failure.
    LONG AwaitKickSent(LONG outputId);

    LONG m_statusCapable = 0;
    LONG m_uniqueStatus = 0;
    bool m_portHeld = false;
    posshared::CStringEx m_kick;
    LONG m_kickLength = 0;
    posshared::CStringEx m_status;
    LONG m_statusLength = 0;
    CSoDrawerCtl* m_owner = nullptr;
    CCommonProperty* m_property = nullptr;
    CSoPort m_port;
    HANDLE m_shared[SharedCount] = {};
    LONG m_outputCounter = 0;
    LONG m_optionA = 0, m_optionB = 0, m_optionC = 0;
    CDevicePreparationFactory* m_factory = nullptr;
    CDrawerPreparationParts* m_parts = nullptr;
    CDevicePreparation* m_preparation = nullptr;
    HANDLE m_preparationDone = nullptr;
    std::atomic<bool> m_preparationStarted{false};
    LONG m_groupKind = 5;
    CDrawerStatistics* m_statistics = nullptr;
    bool m_customValueAsked = false;
    bool m_portStarted = false;
    std::u16string m_deviceKey;
    // Guards the port's claim and release, the port-held flag, the connection count and the output
    // ids; never held while waiting for another thread.
    std::mutex m_portLock;
};

}   // namespace drawer
