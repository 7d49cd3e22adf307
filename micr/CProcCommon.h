// The MICR processing core, the base of every model class: its members, the operations the service
// object forwards to it (in their slot order), and its life: Init, Open with the device
// preparation, Claim, the enabling of a shared device, Release, Close and Exit. It reaches its
// service base only through the service object (CSoMICRCtl) and the base's binding (micr/base/).
//
// The operations of the read cycle, the properties, the command exchange, the recovery, DirectIO
// and CheckHealth keep their slots here.
#pragma once

#include "micr/IMICRPreparation.h"
#include "micr/settings/MicrVariant.h"
#include "micr/base/Binding.h"
#include "micr/base/ServiceBase.h"
#include "platform/base/Sync.h"
#include "posshared/CheckFlags.h"
#include "posshared/CStringEx.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace posshared {
class CBaseStatistics;
}

namespace micr {

using posshared::CStringEx;

class CCmdCommon;
class CMicrCH3;
class CMicrData;
struct MicrFields;
class CRegistryInfo;
class CSoMICRCtl;

class CProcCommon : public base::IPortReceiver, public IMICRPreparation {
public:
    // CheckState flags.
    static constexpr LONG kMustBeOpen = posshared::kMustBeOpen, kMustBeClaimed = posshared::kMustBeClaimed,
                          kMustBeEnabled = posshared::kMustBeEnabled;
    // The MICR device kind of the service base, and the MICR category of the device sharing.
    static constexpr LONG kMicrDeviceKind = 23;
    static constexpr LONG kMicrCategory = 1;
    // The claim bit this service keeps in the shared record; the printer service's.
    static constexpr LONG kMicrClaimBit = 2, kPrinterClaimBit = 1;
    // The longest wait of an enabling for the shared device's preparation, in ms.
    static constexpr DWORD kPreparationWaitMs = 60000;
    // The longest wait of a read when the device key has no "DataWaitTime" (or 0), in ms.
    static constexpr DWORD kDefaultDataWaitMs = 30000;
    // Error loci of the error events.
    enum : LONG { kLocusInput = 2, kLocusInputData = 3 };
    // The MICR extended codes of a check's read and position.
    enum : LONG {
        kMicrNoCheck = 201,
        kMicrCheckPresent = 202,
        kMicrNoData = 203,
        kMicrBadData = 204,
        kMicrNoCheckMark = 205,
        kMicrBadSize = 206,
        kMicrCheckDigit = 207,
        kMicrCheckJam = 208,
    };
    // The base's event kinds.
    enum : LONG { kEventData = 1, kEventDirectIO = 2, kEventError = 4, kEventStatusUpdate = 16 };
    // The replies a caller waits for (m_eventFlag).
    enum : DWORD {
        kAwaitNone = 0,
        kAwaitAutoStatus = 1,
        kAwaitMicrState = 2,
        kAwaitPowerNotifySetting = 3,
        kAwaitPowerOn = 4,
        kAwaitTypeId = 5,
        kAwaitDirectIOStatus = 6,
        kAwaitRealtime = 9,
        kAwaitOfflineExecution = 10
    };
    // The reply limit of a query, in ms.
    static constexpr DWORD kReplyWaitMs = 3000;

    CProcCommon();
    ~CProcCommon() override;
    CProcCommon(const CProcCommon&) = delete;
    CProcCommon& operator=(const CProcCommon&) = delete;

    // ---- the port's callbacks
    void DataEvent(const BYTE* data, LONG length) override;
    void NotifyEvent(LONG code, const BYTE* data, LONG length) override;
    void PortEvent(LONG code) override;
    void PowerEvent(LONG state) override;
    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override;

    // ---- what the service object calls
    virtual LONG CheckState(LONG flags);
    // control: the service object (its base and binding); keyPath is not used.
    virtual void Init(CSoMICRCtl* control, const std::string& keyPath);
    virtual LONG GetPropertyNumber(LONG index, LONG& value, LONG& ext);
    virtual LONG GetPropertyString(LONG index, std::u16string& text, LONG& ext);
    // The text a trace line shows for a property's value (MICR data only scrambled).
    virtual std::u16string GetScramblePropertyString(LONG index, const std::u16string& text, LONG& ext);
    virtual LONG SetPropertyNumber(LONG index, LONG value, LONG& ext);
    virtual LONG SetPropertyString(LONG index, const std::u16string& text, LONG& ext);
    virtual LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control, LONG& ext);
    virtual LONG Claim(LONG timeout, LONG& ext);
    virtual LONG Release(LONG& ext);
    virtual LONG Close(LONG& ext);
    virtual LONG ClearInput(LONG& ext);
    virtual LONG DirectIO(LONG command, LONG& data, std::u16string& text, LONG& ext);
    virtual LONG CheckHealth(LONG level, LONG& ext);
    virtual LONG BeginRemoval(LONG timeout, LONG& ext);
    virtual LONG BeginInsertion(LONG timeout, LONG& ext);
    virtual LONG EndInsertion(LONG& ext);
    virtual LONG EndRemoval(LONG& ext);
    virtual LONG FireData(LONG status);
    virtual LONG FireError(LONG resultCode, LONG extended, LONG locus);
    virtual LONG SetRemoveMicr(LONG& ext);
    virtual LONG SetReleaseMicr(LONG& ext);
    virtual LONG CH_Interactive(LONG& ext);
    virtual LONG EI_ReleaseInsertWaitMode(LONG& ext);
    virtual LONG RL_ReleaseInsertWaitMode(LONG& ext);
    virtual LONG UpdateStatistics(const std::string& list, LONG& ext);
    virtual LONG RetrieveStatistics(std::string& buffer, LONG& ext);
    virtual LONG ResetStatistics(const std::string& list, LONG& ext);
    virtual LONG CompareFirmwareVersion(const std::string& fileName, LONG& result, LONG& ext);
    virtual LONG UpdateFirmware(const std::string& fileName, LONG& ext);
    virtual LONG ClearInputProperties(LONG& ext);
    virtual void InitConvertibleMode(DWORD first, DWORD second, DWORD third);
    // The A service: the base's USB-serial compatible setting is on.
    virtual void EnableUSBSerialCompatibleMode();
    // Sends command and waits for its send report (10 ms polls, 3000 ms, 15000 ms on a network
    // port): 0 (report 0 or 2, or 3 when lenient), the port's refusal, or 10015 (report 1 or
    // another, no report in time, or a port condition 0x40000 during a strict send).
    virtual LONG OutputSync(const CStringEx& command, LONG m3, LONG m4, LONG lenient);
    // The model makes its printer state and command builder: 0, or an OPOS code (106 here).
    virtual LONG InitClass();
    // The read command: a line feed (with the printer-select prefix), then the insertion command of
    // the read font.
    virtual LONG GetInsertionCmd(DWORD font, CStringEx& command);
    // The type-ID reply: TypeIdValidation is its bit 6.
    virtual void CheckTypeID(const std::string& block);
    // A read's failure, by the settings an error event (queued) or the pair EndInsertion returns;
    // locus 2 input, 3 input data.
    virtual void SetInsertionError(LONG result, LONG extended, LONG locus, const std::u16string& text);
    virtual void SetInsertionErrorEvent(LONG result, LONG extended, LONG locus, const std::u16string& text);
    virtual void SetInsertionResultCode(LONG result, LONG extended, LONG locus, const std::u16string& text);
    // Queues the data event of a read (status 0 a good read, 1 a raw record with a failure).
    virtual void SetDatEvent(LONG status);

    // ---- the received-data handlers (the four shared-body kinds do nothing)
    virtual void PEDataASBType(const std::string& block);
    virtual void PEData37Type(const std::string& block);
    virtual void PEData5FType(const std::string& block);
    virtual void PEDataASBInkType(const std::string& block);
    virtual void PEData53Type(const std::string& block);
    virtual void PEDataNoneType(const std::string& block);
    virtual void PEDataPowerType(const std::string& block);
    virtual void PEData7BType(const std::string& block);
    virtual void PEDataASBExtType(const std::string& block);
    // A block of kind 8 (the A service's models take their type-ID reply from it); nothing here.
    virtual void PEDataEqualType(const std::string& block);

    // ---- the steps of the read cycle, the exchange, the recovery and the checks
    // Judges one read result the receive side cut out (the status part and the characters).
    virtual void CheckDataAnalyze(const std::string& status, const std::string& data);
    virtual LONG CheckMICRInfo(LONG& ext);
    virtual LONG BR_CheckMicrCheckPlace(LONG& ext);
    virtual LONG EI_CheckSlipState(LONG& ext);
    virtual LONG Exit();
    virtual LONG BR_Wait(LONG timeout, LONG& ext);
    virtual LONG BR_Remove(LONG& ext);
    virtual LONG EI_CheckFinished(LONG& ext);
    virtual LONG BR_CheckPracticable(LONG& ext);
    virtual LONG BI_Wait(LONG timeout, LONG& ext);
    virtual LONG ID_SetPowerNotify(LONG& done, LONG& ext);
    virtual LONG EI_SetDSSInfo(LONG& ext);
    virtual LONG RecoverDevice(LONG& ext);
    virtual LONG RD_RetFromOffline(LONG& ext);
    virtual LONG LEDCtrl(LONG on, LONG& ext);
    // The model sets its capability flags, then calls this.
    virtual void InitValue();
    virtual LONG InitDevice(LONG& ext);
    virtual LONG ER_Remove(LONG& ext);
    virtual LONG ER_CheckPracticable(LONG& ext);
    virtual LONG EI_Wait(LONG& ext);
    virtual LONG EI_Ready(LONG& ext);
    virtual LONG EI_Insert(LONG& ext);
    virtual LONG EI_CheckPracticable(LONG& ext);
    virtual LONG DI_GetStatus(LONG& ext);
    virtual LONG DI_Reread(LONG& ext);
    // data 0: answers 1 (the dialog exists); 1: shows the setting dialog.
    virtual LONG DI_DSSetting(LONG& data, LONG& ext);
    virtual LONG DI_Clean(LONG& ext);
    virtual LONG DI_NoLoading(LONG& ext);
    virtual LONG CheckPtrError(LONG& ext);
    virtual LONG CH_Internal(LONG& ext);
    virtual LONG BI_Ready(LONG& ext);
    virtual LONG BI_Insert(LONG& ext);
    virtual LONG BI_CheckPracticable(LONG& ext);
    virtual LONG CheckMicrState(LONG& ext);
    virtual LONG BI_CheckMicrState(LONG& ext);
    virtual LONG EI_CheckMicrState(LONG& ext);
    virtual LONG BR_CheckMicrState(LONG& ext);
    virtual LONG ER_CheckMicrState(LONG& ext);
    // 113 while the printer service of master ("class\name") is busy (its ":State" or ":EJState"
    // event set) or recovering (":Recovering"); 0 otherwise, and for a name without a backslash.
    virtual LONG CheckAsyncMode(const std::string& master, LONG& ext);
    virtual LONG CheckRecovering(const std::string& master, LONG& ext);
    virtual LONG BE_CheckPtrError(LONG& ext);
    virtual LONG DI_RecoverError(LONG& ext);

    // ---- the A service's own
    virtual LONG DI_SelectCheckFont(LONG font, LONG& ext);
    // The port's power state (-1 unknown); 3 for any other than online in USB-serial compatible mode.
    virtual LONG CheckPowerState();
    virtual LONG IsUSBSerialCompatibleMode();
    // The device interface (0 serial, 1 parallel, 2 USB, 3 network, -1 other); a USB device in
    // USB-serial compatible mode counts as serial.
    virtual LONG GetDeviceIF();
    virtual LONG IsOfflineQueueEvent();

    // ---- the status queries and the hand-shake values
    virtual LONG GetStatusRealtime(LONG& ext);
    virtual LONG GetInkStatusRealtime(LONG& ext);
    virtual LONG GetOffline(LONG& ext);
    virtual LONG GetSlipState(LONG& ext);
    virtual LONG GetRollPaperState(LONG& ext);
    virtual LONG GetError(LONG& ext);
    // Sends a real-time status query (hand-shake 9) and waits for its byte in m_lastStatus.
    virtual LONG GetStatus(const CStringEx& command, LONG& ext);
    virtual LONG GetOfflineDetail(LONG& ext);
    virtual LONG GetInkState(LONG kind, LONG& ext);
    virtual LONG SetSlipPull(LONG& ext);
    // The printer service's claim bit of the shared record (0 without one).
    virtual LONG GetClaimedDevice();
    // 1 when the failure is reported as an error event.
    virtual int CheckIssueErrorEvent(LONG result, LONG extended);
    virtual void SetMicrMode(int mode);
    virtual int GetMicrMode();
    virtual void SetEventFlag(DWORD flag);
    virtual DWORD GetEventFlag();

    // ---- the A service's own
    virtual LONG GetCapPowerReporting();
    virtual LONG CheckOfflineExecution(LONG& ext);

    // ---- the sharing layer's calls
    LONG InitializeSpecific(LONG& ext) override;
    LONG SetNumberAll(LONG index, LONG value) override;

    // The sharing layer's objects made for this device; the preparation's state while an
    // enabling waits for it.
    virtual LONG InitPreparation();
    virtual LONG Enabled(LONG& ext);

    // The model's capability flags, as its InitValue sets them before the common InitValue.
    struct CapabilityFlags {
        LONG RemoveOnReadErrorAlways, WaitAfterRead, CapValidationDevice, AutoRemoveSelectable, ReturnFromOfflineAtInit,
            DefaultBackwardRemove, HasMicrStatusBack, HasPowerNotify, HasReadingDetails, HasBackwardRemove,
            TypeIdValidation;
        bool operator==(const CapabilityFlags&) const = default;
    };
    CapabilityFlags capabilityFlags() const
    {
        return {RemoveOnReadErrorAlways, WaitAfterRead,     CapValidationDevice, AutoRemoveSelectable,
                ReturnFromOfflineAtInit, DefaultBackwardRemove, HasMicrStatusBack,  HasPowerNotify,
                HasReadingDetails,       HasBackwardRemove, TypeIdValidation.load()};
    }

    // What the object holds (tests): events and mutexes open, and the objects Open makes.
    int OpenHandles() const;
    bool HoldsObjects() const;
    base::IPrinterState* printerState() const { return m_pState.get(); }
    base::IPreparation* preparation() const { return m_pPreparation; }
    base::IPreparationParts* preparationParts() const { return m_pPreparationParts.get(); }
    posshared::CBaseStatistics* statistics() const { return m_pStatistics.get(); }
    LONG prepared() const { return m_bPrepared; }

protected:
    // The service's variant, the service base and the base's binding (from Init on).
    MicrVariant variant() const;
    base::IServiceBase& serviceBase() const;
    base::IBinding& binding() const;
    LONG number(LONG index) const;
    void setNumber(LONG index, LONG value);
    // One more "CommunicationErrorCount" while statistics exist.
    void countCommunicationError();
    // Statistics given up: both capabilities 0, the object deleted.
    void dropStatistics();
    // The open failure: Exit, then OpenResult.
    LONG openFailure(LONG openResult, LONG rc, LONG extended, LONG& ext);
    // The receive side: the caller waiting for flag gets its reply (the flag cleared, the reply
    // event set); false when nobody waits for it.
    bool TakeReply(DWORD flag);
    // One delivery's blocks, each told to the printer state, then to its handler, under the delivery lock.
    void HandBlocks(const std::vector<std::string>& blocks);
    // A power report's state for the printer state, PowerState and the status update.
    void ReportPower(LONG report, LONG powerState, LONG stateValue);
    // A read result to the analysis (and the open check-health dialog's wait ended).
    void HandReadResult(const std::string& status, const std::string& data);
    // The hand-shake of a query: the flag set, the reply event reset; the wait for the reply: true
    // when it came, else the flag cleared and the event left set.
    void ArmReply(DWORD flag);
    bool AwaitReply(DWORD ms);
    // A query's send (mode 4) and its reply wait: 0, 106 with the send's code, or 106 with
    // timeoutExt when no reply came within ms.
    LONG SendAndAwait(const CStringEx& command, LONG lenient, DWORD ms, LONG timeoutExt, LONG& ext);
    // A decoder's query: builder (real-time or ink status) of kind n, its byte in m_lastStatus.
    LONG QueryStatus(DWORD builder, LONG n, LONG& ext);
    // The settings block's parts (the automatic-status part, the backward-remove part) appended.
    enum class WithStatus { No, Yes };
    enum class WithRemove { No, Yes };
    void BuildSettingsBlock(CStringEx& block, WithStatus status, WithRemove remove);
    // The text of a MICR data property (1006001 to 1006007) in fields, else null.
    static std::string* MicrText(MicrFields& fields, LONG index);
    // Queues the owed error event when events can be delivered and no data waits.
    void DeliverOwedError();
    // The statistics methods' checks: 0, or the refusal with ext.
    LONG StatisticsAllowed(LONG& ext);
    // The interactive check health's dialog, while it is open (not owned).
    std::atomic<CMicrCH3*> m_pCheckHealthDlg{nullptr};
    // The dialog is set and cleared, and a read's line handed to it, under one lock, so that the
    // receive thread never reaches a dialog that is being deleted.
    void setCheckHealthDialog(CMicrCH3* dialog);
    void showInCheckHealthDialog(const std::string& line);
    // The interactive check health runs: its reads release the check and queue no data event.
    virtual bool checkHealthDialogOpen() const { return m_pCheckHealthDlg != nullptr; }

    // ---- the read cycle's shared values
    // The pair EndInsertion returns, written and read whole (the receive side writes it too).
    void setInsertResult(LONG result, LONG extended);
    std::pair<LONG, LONG> insertResult() const;
    // An event of the read cycle is set (tested without waiting, through the base's wait).
    bool isSet(const plat::UniqueHandle& event) const;
    // Waits at most ms for the next report of the port (data, a send report, a port condition, a
    // power report); the polling loops look again when one came, ms being only their limit.
    void AwaitPortReport(DWORD ms);
    // Ends the read (m_hInsertDoneEvent) under the read's lock, so that a result the receive side
    // is deciding is either whole before it or ignored after it.
    void endRead();
    // The MICR data properties, read and written whole: the base delivers data events on its own
    // thread while a method may read them.
    MicrFields micrProperties() const;
    void setMicrProperties(const MicrFields& fields);
    // Statistics are kept: stand-alone with a statistics object, or shared with the preparation
    // parts' statistics ready. countStatistic adds 1 to one counter then.
    bool statisticsActive() const;
    void countStatistic(LONG id);
    // The printer's error or condition (kind 10) that stands in a read's way: 0, or its code.
    LONG printerFault(LONG& ext);
    // The cancel of the insertion wait (with the printer-select prefix only while MICR mode is
    // off).
    CStringEx insertCancelCommand();
    // A command of the model's builder.
    CStringEx command(DWORD id, LONG param, int noSelect);
    // The A service in offline execution.
    bool offlineExecution();
    // EI_Wait's end by a failure: the pair and the failure path, unless an event of the read is
    // queued already.
    void reportReadFailure(LONG result, LONG extended);
    // The power-off and recovery checks that open CheckPtrError and BE_CheckPtrError.
    LONG recoverIfRequired(LONG& ext);
    // The three guards of the check methods: the master printer busy, not ready, a check stuck half
    // way.
    LONG masterBusyGuard(LONG& ext);
    LONG notReadyGuard(LONG& ext);
    LONG stuckCheckGuard(LONG& ext);
    LONG stateErrorGuard(LONG& ext);
    // IsState(item, 1) holds.
    bool slip(LONG item);
    // Held while one read result is judged (a model's analysis holds it as the common one does).
    std::recursive_mutex m_readLock;
    // Held by the receive side for each delivery (all its blocks, or a power report) and by the
    // check cycle's waits while they look, so that a look never sees a delivery half told (a read's
    // result without the power report behind it, the read ended but its release not yet asked).
    std::mutex m_deliveryLock;
    // A model's InitClass: its family's printer state (the CapASB form) and its builder; 106 when
    // either is missing.
    LONG MakeModelObjects(base::StateModel family, std::unique_ptr<CCmdCommon> builder);
    void SetCapabilityFlags(const CapabilityFlags& flags)
    {
        RemoveOnReadErrorAlways = flags.RemoveOnReadErrorAlways;
        WaitAfterRead = flags.WaitAfterRead;
        CapValidationDevice = flags.CapValidationDevice;
        AutoRemoveSelectable = flags.AutoRemoveSelectable;
        ReturnFromOfflineAtInit = flags.ReturnFromOfflineAtInit;
        DefaultBackwardRemove = flags.DefaultBackwardRemove;
        HasMicrStatusBack = flags.HasMicrStatusBack;
        HasPowerNotify = flags.HasPowerNotify;
        HasReadingDetails = flags.HasReadingDetails;
        HasBackwardRemove = flags.HasBackwardRemove;
        TypeIdValidation = flags.TypeIdValidation;
    }

    // Written by the receive thread, polled or read by the caller's.
    std::atomic<LONG> m_lastStatus{0};
    std::unique_ptr<posshared::CBaseStatistics> m_pStatistics;
    LONG m_capUpdateStatistics = 1;
    LONG m_capStatisticsReporting = 1;
    LONG m_bRemovalPending = 0, m_bRemovalRefused = 0;
    LONG RemoveOnReadErrorAlways = 0, WaitAfterRead = 0, CapValidationDevice = 0;
    std::atomic<LONG> m_bErrorEventQueued{0};
    LONG AutoRemoveSelectable = 0, ReturnFromOfflineAtInit = 0, DefaultBackwardRemove = 0, HasMicrStatusBack = 0;
    std::atomic<LONG> m_bPortEventPending{0};
    LONG m_bRecoveryRequired = 0, m_bPowerOff = 0;
    LONG HasPowerNotify = 0, HasReadingDetails = 0, HasBackwardRemove = 0;
    std::atomic<LONG> TypeIdValidation{0};
    int m_micrMode = 0;
    // The MICR mode as the last extended status reported it: 0 none yet (or since a reread), 1 on, 2
    // off.
    std::atomic<LONG> m_micrExtStatus{0};
    std::atomic<LONG> m_sendStatus{0};
    std::atomic<LONG> m_bSendDone{0};
    std::atomic<LONG> m_bPowerNotifyActive{0};
    LONG m_capCompareFirmwareVersion = 0, m_capUpdateFirmware = 0;
    plat::UniqueHandle m_hReplyEvent;
    DWORD m_eventFlag = 0;
    plat::UniqueHandle m_hInsertDoneEvent, m_hReleaseEvent, m_hRemoveEvent, m_hDataQueuedEvent, m_hOfflineTimerEvent,
        m_hOnlineEvent;
    plat::UniqueHandle m_hMicrModeMutex, m_hEventFlagMutex, m_hPowerMutex;
    // Set by the receive thread after each report it handled; the object's own, for its whole life.
    plat::UniqueHandle m_hPortReport{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    // Set after each send report and port condition, for OutputSync alone; as long-lived.
    plat::UniqueHandle m_hSendReport{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    LONG m_insertResult = 0, m_insertResultEx = 0;
    std::string m_deviceKey;
    std::unique_ptr<CMicrData> m_pMicrData;
    std::unique_ptr<base::IInputData> m_pInputData;
    std::unique_ptr<CRegistryInfo> m_pRegistry;
    std::unique_ptr<CCmdCommon> m_pCmd;
    CSoMICRCtl* m_pControl = nullptr;
    std::unique_ptr<base::IPort> m_pPort;
    std::unique_ptr<base::IPrinterState> m_pState;
    std::unique_ptr<base::ISharedRecord> m_pInfo;
    DWORD m_convertibleMode1 = 0, m_convertibleMode2 = 0, m_convertibleMode3 = 0;
    std::atomic<LONG> m_lastErrorCode{0}, m_lastErrorCodeEx{0};
    std::string m_lastRawData;
    plat::UniqueHandle m_hPreparationEvent;
    BYTE m_bPrepared = 0;
    std::unique_ptr<base::IPreparationFactory> m_pPreparationFactory;
    std::unique_ptr<base::IPreparationParts> m_pPreparationParts;
    base::IPreparation* m_pPreparation = nullptr;
    LONG m_bUsbSerialCompatible = 0;
    std::string m_rawData, m_accountNumber, m_amount, m_bankNumber, m_serialNumber, m_epc, m_transitNumber;
    LONG m_checkType = 0, m_countryCode = 0;

private:
    mutable std::mutex m_insertResultLock, m_propertyLock, m_checkHealthDlgLock;
    // The service's two power-reporting readings.
    LONG PowerReportingL(LONG& asked);
    LONG m_capPowerReporting = 0;
};

}   // namespace micr
