// Device preparation: a thread per device that brings the printer into its working state with the
// service object's preparation parts (Initialize), again after it came back from power off
// (Recover), and lets go at the end (Release).
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "outside/IoCoreA/include/PtrCommonState.h"

#include <memory>
#include <string>
#include <vector>

// Handed to the firmware library: the progress of a long operation.
class IOCORE_EXPORT CSetProgressBase {
public:
    virtual ~CSetProgressBase();
    virtual void SetProgress(LONG percent) = 0;
};

class IOCORE_EXPORT CBaseDevicePreparationParts {
public:
    virtual ~CBaseDevicePreparationParts();
    virtual LONG SetParameter(LONG id, void* value) = 0;
    virtual LONG Initialize(LONG* extended) = 0;
    virtual LONG Release(LONG* extended) = 0;
    virtual LONG Recover(LONG* extended) = 0;
    virtual LONG IsThisDeviceCategory(LONG category) = 0;
    virtual LONG GetRecoveringDummyDataSize() = 0;
};

// Base of the service object's parts: keeps the category and the parameters handed to it.
class IOCORE_EXPORT CDevicePreparationParts : public CBaseDevicePreparationParts {
public:
    explicit CDevicePreparationParts(LONG category = 0);
    ~CDevicePreparationParts() override;
    CDevicePreparationParts(const CDevicePreparationParts&);
    CDevicePreparationParts& operator=(const CDevicePreparationParts&);

    LONG SetParameter(LONG id, void* value) override;
    LONG Initialize(LONG* extended) override;
    LONG Release(LONG* extended) override;
    LONG Recover(LONG* extended) override;
    LONG IsThisDeviceCategory(LONG category) override;
    LONG GetRecoveringDummyDataSize() override;
    void* GetParameter(LONG id) const;

protected:
    static constexpr LONG kParameters = 32;
    LONG m_category;
    void* m_parameters[kParameters] = {};
};

class IOCORE_EXPORT CBaseDevicePreparation {
public:
    virtual ~CBaseDevicePreparation();
    virtual LONG StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                                CPtrCommonState* state) = 0;
    virtual LONG Stop(LONG category) = 0;
    virtual LONG Suspend(LONG category) = 0;
    virtual LONG Resume(LONG category) = 0;
    virtual LONG IsRunning() = 0;
    virtual LONG GetLastResult(LONG* extended) = 0;
    virtual void SetPollInterval(DWORD ms) = 0;
    virtual LONG Initializations() = 0;
};

// The preparation's own exchange with its printer. The core's one runs on the printer's one
// connection of the process (the connection the claimed port holds); tests hand a scripted one.
// Reply kinds: 0 an automatic status, 2 a '7' block reply, 3 a '=' reply, 4 a '_' reply, 5 a single
// byte (a real-time status).
class IOCORE_EXPORT CDevicePreparationIO {
public:
    enum : LONG { ReplyStatus = 0, ReplyBlock = 2, ReplyEqual = 3, ReplyInformation = 4, ReplyByte = 5 };
    virtual ~CDevicePreparationIO();
    // Between Attach and Detach the IO may hold the connection (the core's takes it at the first
    // send) and keeps what the printer sends.
    virtual void Attach() {}
    virtual void Detach() {}
    // 0 when the bytes went to the printer. Replies kept from before are dropped first.
    virtual LONG Send(const CoreBytes& bytes) = 0;
    // 1 when a reply of the kind is there within timeoutMs (platform clock), else 0.
    virtual LONG WaitReply(LONG kind, DWORD timeoutMs) = 0;
    // The oldest reply of the kind (as sent: header and NUL included), taken away; empty when none.
    virtual CoreBytes TakeReply(LONG kind) = 0;
    // Stores a number in the printer's named value store (as the port's IoSetNumber does): 0 when
    // stored. Here: nothing is stored (1).
    virtual LONG StoreNumber(const std::u16string& name, DWORD value);
};

// The preparation thread: waits (on the platform clock) for the printer to be there (state item 4,
// 7 and 8 clear), calls Initialize and signals the done event; afterwards it watches for a return
// from power off (item 5) and calls Recover; Stop calls Release and ends the thread.
//
// A model family derives from it and answers the hooks (the base's send nothing, so a device
// without a family class keeps its bytes): at the start SetupRcmdCommand, SetupDeviceFeatureFlags
// and InitializePreparationFlags; each time the printer is there, before Initialize the core's
// initialisation InitializeForCoreDevice, before Recover its recovery RecoverForCoreDevice (a
// family's object only; both: the printer initialised by the prepared blocks, then with the fifth
// parameter the power query GetCurrentPowerNotifySetting and EnablePowerNotifySetting when the
// printer's power-on notice is off); when that answered 1 the automatic status is on and
// SetRealTimeASBForAllDeviceCategory runs (a state still without an automatic status gets one made
// by CreateASBDataFromRealTimeStatus); then UpdateDeviceCapability. While the state reports an
// error (items 0, 1, 3, 10, 11), CheckDeviceErrorRecovery at each poll until it answers 1, then
// Recover.
//
// The registered device categories: one entry per category StartWithParts (or UseState, as
// category 0) was given, with its state and its mark. The mark is set when the category's parts
// ended a course with the wrong-printer code (106 with 10003): a family that reads the printer's
// settings tells those states of the bad setting again in the next course. Stop(category) removes
// the category's entry (-1 every entry).
class IOCORE_EXPORT CDevicePreparation : public CBaseDevicePreparation {
public:
    static constexpr int kFeatureFlags = 16;
    static constexpr int kPreparationFlags = 12;
    struct CategoryEntry {
        LONG category;
        LONG flag;   // the mark: a bad device setting found
        CPtrCommonState* state;
    };
    static constexpr DWORD kDefaultReplyTimeoutMs = 5000;
    static constexpr DWORD kDefaultResetWaitMs = 30000;
    // The prepared initialisation blocks: ESC = 1, DLE ENQ 2, ESC @, GS ( B (sent with the first
    // parameter only), the automatic-status enable, ESC c 4, ESC c 3.
    static constexpr int kInitBlocks = 7;
    static constexpr size_t kInitNuls = 64;
    // The printer's answers to the real-time status reads, one byte each as it came.
    struct RealTimeStatus {
        BYTE printer;   // DLE EOT 1
        BYTE offline;   // DLE EOT 2: the offline cause
        BYTE error;     // DLE EOT 3: the error cause
        BYTE paper;     // DLE EOT 4: the roll paper
    };

    explicit CDevicePreparation(const std::u16string& deviceName);
    ~CDevicePreparation() override;
    CDevicePreparation(const CDevicePreparation&) = delete;
    CDevicePreparation& operator=(const CDevicePreparation&) = delete;

    // category -1 and 0 match every part; the event is signalled after the first Initialize (also
    // after a failed one, or when stopped before).
    LONG StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                        CPtrCommonState* state) override;
    LONG Stop(LONG category) override;
    LONG Suspend(LONG category) override;
    LONG Resume(LONG category) override;
    LONG IsRunning() override;
    LONG GetLastResult(LONG* extended) override;
    void SetPollInterval(DWORD ms) override;
    LONG Initializations() override;
    const std::u16string& DeviceName() const { return m_name; }

    // The family's hooks.
    // Fills the command strings: the device-select prefix ESC = 1, the power query GS I q, the
    // setting query GS I p; the set sequence is the family's (empty here: nothing is sent).
    virtual void SetupRcmdCommand();
    // Sets the feature flags (all 0 here); 0.
    virtual LONG SetupDeviceFeatureFlags();
    // Sets the twelve preparation flags (all 0 here; the family's values, kept for its own steps);
    // 1.
    virtual LONG InitializePreparationFlags();
    // 1 with *on when the printer answered; 0 on failure. Here: on, without asking.
    virtual LONG GetCurrentPowerNotifySetting(LONG* on);
    // 1 when the notice is on (the printer back from its restart), 0 on failure. Here: 1.
    virtual LONG EnablePowerNotifySetting();
    // Here: nothing; 0.
    virtual LONG UpdateDeviceCapability();
    // The core's initialisation before the parts: SetBaseInitializing, then, with the fifth
    // parameter 1, SetPowerNotify. 1 when done, else the failing step's result. The plain object
    // (no family class) runs none of it.
    virtual LONG InitializeForCoreDevice();
    // The core's recovery after a return from power off or an error: the same steps as its
    // initialisation (a family's checks before the first initialisation are not repeated).
    virtual LONG RecoverForCoreDevice();
    // Once the automatic status is on for the registered categories: every registered state that
    // has not had an automatic status yet (its active event clear) gets the one
    // CreateASBDataFromRealTimeStatus builds from the printer's real-time status, read once for
    // all of them. Nothing is asked when every state has one, or when the reads fail.
    virtual void SetRealTimeASBForAllDeviceCategory();
    // The four automatic-status bytes that say what the real-time status says: b0 0x10 with the
    // drawer (0x04), offline (0x08), cover (0x20) and feed button (0x40); b1 the mechanical
    // (0x04), cutter (0x08), unrecoverable (0x20) and auto-recoverable (0x40) errors; b2 the
    // receipt's near end (0x03) and end (0x0C); b3 0 (the reads carry no slip or sensor bits).
    virtual CoreBytes CreateASBDataFromRealTimeStatus(const RealTimeStatus& status);
    // One send of 64 NUL bytes and the prepared blocks; with the second parameter 1 the wait for an
    // automatic status (reply kind 0) within the reply time-out; then, with the offline-execution
    // flag set, the prefix and the offline-execution block with the same wait. 1 when done, 0 when a
    // send failed, else the wait's result.
    virtual LONG SetBaseInitializing();
    // The power query and, when the notice is off, its switch-on: the query's result when it did
    // not answer 1, the switch-on's when it ran, else 1.
    LONG SetPowerNotify();
    // 1 when the printer has left its error state and is to be recovered. Here: 0 (never).
    virtual LONG CheckDeviceErrorRecovery();

    // The services the hooks use.
    // Waits (platform clock, at most timeoutMs) for the printer to go away and come back after a
    // restart (state items 4, 7 or 8, then 5 or 6); 1 when back, 0 when not (or without a state).
    LONG WaitDeviceReturnFromReset(DWORD timeoutMs);
    // Sends request as it stands and waits for the one-byte answer: 1 with *status, else 0 (or the
    // wait's result).
    LONG GetRealTimeStatus(LONG* status, const CoreBytes& request);
    // The real-time status reads, each with the device-select prefix: DLE EOT 1 (printer), 2
    // (offline cause), 3 (error cause), 4 (roll paper), 7 1 (ink), 7 2 (second ink), 8 3 (taken
    // sensor).
    LONG GetPrinterStatus(LONG* status);
    LONG GetOfflineStatus(LONG* status);
    LONG GetErrorStatus(LONG* status);
    LONG GetPaperStatus(LONG* status);
    LONG GetInkStatus(LONG* status);
    LONG GetSecondInkStatus(LONG* status);
    LONG GetTakenSensorStatus(LONG* status);
    // The printer, offline, error and paper reads in this order: 1 when each answered with a
    // real-time status byte, else 0 (status then as far as it came).
    LONG ReadRealTimeStatus(RealTimeStatus* status);

    // The preparation IO: the connection's unless a test put another.
    CDevicePreparationIO& PreparationIO();
    void SetPreparationIO(std::unique_ptr<CDevicePreparationIO> io);
    // The state WaitDeviceReturnFromReset watches (StartWithParts hands it over too).
    void UseState(CPtrCommonState* state);
    // The logical device whose connection the IO uses (the factory's name; DeviceName by default).
    void SetLogicalDevice(const std::u16string& key) { m_logicalDevice = key; }
    const std::u16string& LogicalDevice() const { return m_logicalDevice; }

    // What the hooks filled (read by tests and by the course).
    const CoreBytes& DevicePrefix() const { return m_devicePrefix; }
    const CoreBytes& PowerNotifyQuery() const { return m_powerNotifyQuery; }
    const CoreBytes& PowerNotifySetSequence() const { return m_powerNotifySetSequence; }
    const CoreBytes& SettingQuery() const { return m_settingQuery; }
    DWORD ReplyTimeoutMs() const { return m_replyTimeoutMs; }
    DWORD ResetWaitMs() const { return m_resetWaitMs; }
    LONG FeatureFlag(int i) const { return i >= 0 && i < kFeatureFlags ? m_featureFlags[i] : 0; }
    LONG PreparationFlag(int i) const { return i >= 0 && i < kPreparationFlags ? m_preparationFlags[i] : 0; }
    // The registered categories, in the order registered.
    std::vector<CategoryEntry> Categories() const;
    // Tells every marked category's state of the bad device setting; the last entry's state (null
    // without entries), which a family's settings read reports to.
    CPtrCommonState* ReportBadDeviceSettings();
    const CoreBytes& InitBlock(int i) const;
    // FS ( e 2 0 0x33 0xFF, the extended automatic status with the offline-execution bits.
    const CoreBytes& OfflineExecutionBlock() const { return m_offlineExecutionBlock; }
    // GS ( E 2 0 6 12, the custom value 12 (offline execution) request.
    const CoreBytes& CustomValue12Request() const { return m_customValue12Request; }
    LONG OfflineExecutionFlag() const { return m_offlineExecution; }
    // The state of the category the preparation serves (the one StartWithParts or UseState handed
    // over last), null before.
    CPtrCommonState* CategoryState() const;

protected:
    // Whether the printer can be prepared now.
    virtual bool IsDeviceReady(CPtrCommonState* state);
    // Whether the printer came back from power off and needs Recover.
    virtual bool NeedsRecovery(CPtrCommonState* state);
    // Sends the prefix followed by command: 0 when sent.
    LONG SendWithPrefix(const CoreBytes& command);
    // Waits ms on the platform clock (ends early at Stop); false when stopped.
    bool PauseMs(DWORD ms);

    CoreBytes m_devicePrefix;
    CoreBytes m_powerNotifyQuery;
    CoreBytes m_powerNotifySetSequence;
    CoreBytes m_settingQuery;
    DWORD m_replyTimeoutMs = kDefaultReplyTimeoutMs;
    DWORD m_resetWaitMs = kDefaultResetWaitMs;
    LONG m_featureFlags[kFeatureFlags] = {};
    LONG m_preparationFlags[kPreparationFlags] = {};
    CoreBytes m_initBlocks[kInitBlocks];
    CoreBytes m_offlineExecutionBlock;
    CoreBytes m_customValue12Request;
    // 1 when the printer runs in offline-execution mode (a family's read sets it).
    LONG m_offlineExecution = 0;

private:
    enum class Course { Initialization, Recovery };
    // The course before Initialize and Recover.
    void PreparePrinter(Course course);
    // The core's steps of InitializeForCoreDevice and RecoverForCoreDevice.
    LONG InitializeCore();
    void StopCourse();
    void RegisterCategory(LONG category, CPtrCommonState* state);
    void MarkCategory(LONG category, LONG flag);
    bool ErrorReported(CPtrCommonState* state);

    struct Data;
    std::unique_ptr<Data> m_d;
    std::u16string m_name;
    std::u16string m_logicalDevice;
};

// One preparation object per device name, shared by every service object of the device.
// A service module registers its families' creators: each is asked, in the order registered, with
// the device's model name (the key's "DeviceName", else the name itself) and gives an object or
// none; when none gives one, the base class runs.
class IOCORE_EXPORT CDevicePreparationFactory {
public:
    using Creator = CDevicePreparation* (*)(const std::u16string& deviceName);
    static void RegisterCreator(Creator creator);
    static void UnregisterCreator(Creator creator);

    CDevicePreparationFactory();
    virtual ~CDevicePreparationFactory();
    CDevicePreparationFactory(const CDevicePreparationFactory&);
    CDevicePreparationFactory& operator=(const CDevicePreparationFactory&);

    CDevicePreparation* CreateInstance(const std::u16string& deviceName);
    // The object goes when its last user released it.
    void ReleaseInstance(const std::u16string& deviceName);
};
