// A model family's device preparation over a device core's preparation thread: the family's class
// derives from CPtrFamilyPreparation and overrides the hooks it changes; a hook it leaves runs the
// core's. The core's binding (PreparationBinding.h, instantiated in a service's devcore/ folder)
// makes the family's object inside the core's preparation, hands each of the core's hooks to it
// and answers the family's calls through FamilyPreparationCore; the command strings, flags and
// time limits a family fills are the core's own members, seen through references. Nothing here
// names a core.
//
// Threads: the hooks run on the core's preparation thread, as the core's own would.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"
#include "printerkit/devcore/CPtrBaseState.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace printerkit {

// The preparation's own exchange with its printer (the core's preparation IO). Reply kinds: 0 an
// automatic status, 2 a '7' block reply, 3 a '=' reply, 4 a '_' reply, 5 a single byte.
class PRINTERKIT_EXPORT CPtrPreparationIO {
public:
    enum : LONG { ReplyStatus = 0, ReplyBlock = 2, ReplyEqual = 3, ReplyInformation = 4, ReplyByte = 5 };
    virtual ~CPtrPreparationIO();
    // 0 when the bytes went to the printer.
    virtual LONG Send(const CoreBytes& bytes) = 0;
    // 1 when a reply of the kind is there within timeoutMs, else 0.
    virtual LONG WaitReply(LONG kind, DWORD timeoutMs) = 0;
    // The oldest reply of the kind, taken away; empty when none.
    virtual CoreBytes TakeReply(LONG kind) = 0;
    // A number into the printer's named value store: 0 when stored.
    virtual LONG StoreNumber(const std::u16string& name, DWORD value) = 0;
};

// What a family's preparation asks of a registered category's printer state.
class PRINTERKIT_EXPORT CPtrPreparationState {
public:
    virtual ~CPtrPreparationState();
    virtual LONG IsInitialized() = 0;
    virtual void SetState(LONG kind, const CoreBytes& record) = 0;
    virtual void EnableOfflineExecutionSetting() = 0;
};

// The core's members the hooks fill and read, as references into the core's preparation.
struct FamilyPreparationRecord {
    static constexpr int kFeatureFlags = 16;
    static constexpr int kPreparationFlags = 12;
    static constexpr int kInitBlocks = 7;
    CoreBytes& devicePrefix;
    CoreBytes& powerNotifyQuery;
    CoreBytes& powerNotifySetSequence;
    CoreBytes& settingQuery;
    DWORD& replyTimeoutMs;
    DWORD& resetWaitMs;
    LONG (&featureFlags)[kFeatureFlags];
    LONG (&preparationFlags)[kPreparationFlags];
    CoreBytes (&initBlocks)[kInitBlocks];
    CoreBytes& offlineExecutionBlock;
    CoreBytes& customValue12Request;
    LONG& offlineExecution;
};

// The printer's answers to the real-time status reads, one byte each as it came.
struct RealTimeStatus {
    BYTE printer;   // DLE EOT 1
    BYTE offline;   // DLE EOT 2: the offline cause
    BYTE error;     // DLE EOT 3: the error cause
    BYTE paper;     // DLE EOT 4: the roll paper
};

// A registered device category: its number, its bad-setting mark and its state (null for none).
struct PreparationCategory {
    LONG category;
    LONG flag;
    CPtrPreparationState* state;
};

// What the core's binding answers a family's preparation: the core's hooks as the core runs them
// (Base...) and the preparation's services.
class PRINTERKIT_EXPORT FamilyPreparationCore {
public:
    virtual ~FamilyPreparationCore();
    virtual void BaseSetupRcmdCommand() = 0;
    virtual LONG BaseSetupDeviceFeatureFlags() = 0;
    virtual LONG BaseInitializePreparationFlags() = 0;
    virtual LONG BaseGetCurrentPowerNotifySetting(LONG* on) = 0;
    virtual LONG BaseEnablePowerNotifySetting() = 0;
    virtual LONG BaseUpdateDeviceCapability() = 0;
    virtual LONG BaseInitializeForCoreDevice() = 0;
    virtual LONG BaseRecoverForCoreDevice() = 0;
    virtual void BaseSetRealTimeASBForAllDeviceCategory() = 0;
    virtual CoreBytes BaseCreateASBDataFromRealTimeStatus(const RealTimeStatus& status) = 0;
    virtual LONG BaseSetBaseInitializing() = 0;
    virtual LONG BaseCheckDeviceErrorRecovery() = 0;

    virtual FamilyPreparationRecord PreparationRecord() = 0;
    virtual const std::u16string& DeviceName() const = 0;
    virtual const std::u16string& LogicalDevice() const = 0;
    virtual CPtrPreparationIO& PreparationIO() = 0;
    virtual LONG SendWithPrefix(const CoreBytes& command) = 0;
    virtual bool PauseMs(DWORD ms) = 0;
    virtual LONG SetPowerNotify() = 0;
    virtual LONG WaitDeviceReturnFromReset(DWORD timeoutMs) = 0;
    virtual LONG GetRealTimeStatus(LONG* status, const CoreBytes& request) = 0;
    virtual LONG GetPrinterStatus(LONG* status) = 0;
    virtual LONG GetOfflineStatus(LONG* status) = 0;
    virtual LONG GetErrorStatus(LONG* status) = 0;
    virtual LONG GetPaperStatus(LONG* status) = 0;
    virtual LONG GetInkStatus(LONG* status) = 0;
    virtual LONG GetSecondInkStatus(LONG* status) = 0;
    virtual LONG GetTakenSensorStatus(LONG* status) = 0;
    virtual std::vector<PreparationCategory> Categories() = 0;
    virtual CPtrPreparationState* ReportBadDeviceSettings() = 0;
    virtual CPtrPreparationState* CategoryState() = 0;
};

class PRINTERKIT_EXPORT CPtrFamilyPreparation {
public:
    static constexpr int kFeatureFlags = FamilyPreparationRecord::kFeatureFlags;
    static constexpr int kPreparationFlags = FamilyPreparationRecord::kPreparationFlags;
    static constexpr int kInitBlocks = FamilyPreparationRecord::kInitBlocks;
    using CategoryEntry = PreparationCategory;

    explicit CPtrFamilyPreparation(FamilyPreparationCore& core);
    virtual ~CPtrFamilyPreparation();
    CPtrFamilyPreparation(const CPtrFamilyPreparation&) = delete;
    CPtrFamilyPreparation& operator=(const CPtrFamilyPreparation&) = delete;

    // The hooks, with the core's of the same names (each left one runs the core's).
    virtual void SetupRcmdCommand();
    virtual LONG SetupDeviceFeatureFlags();
    virtual LONG InitializePreparationFlags();
    virtual LONG GetCurrentPowerNotifySetting(LONG* on);
    virtual LONG EnablePowerNotifySetting();
    virtual LONG UpdateDeviceCapability();
    virtual LONG InitializeForCoreDevice();
    virtual LONG RecoverForCoreDevice();
    virtual void SetRealTimeASBForAllDeviceCategory();
    // The automatic-status bytes the core makes of the real-time status for a category that has
    // heard none; empty on a core that makes none.
    virtual CoreBytes CreateASBDataFromRealTimeStatus(const RealTimeStatus& status);
    virtual LONG SetBaseInitializing();
    virtual LONG CheckDeviceErrorRecovery();

    const std::u16string& DeviceName() const { return m_core.DeviceName(); }
    const std::u16string& LogicalDevice() const { return m_core.LogicalDevice(); }
    const CoreBytes& DevicePrefix() const { return m_devicePrefix; }
    const CoreBytes& PowerNotifyQuery() const { return m_powerNotifyQuery; }
    const CoreBytes& PowerNotifySetSequence() const { return m_powerNotifySetSequence; }
    const CoreBytes& SettingQuery() const { return m_settingQuery; }
    DWORD ReplyTimeoutMs() const { return m_replyTimeoutMs; }
    DWORD ResetWaitMs() const { return m_resetWaitMs; }
    LONG FeatureFlag(int i) const { return i >= 0 && i < kFeatureFlags ? m_featureFlags[i] : 0; }
    LONG PreparationFlag(int i) const { return i >= 0 && i < kPreparationFlags ? m_preparationFlags[i] : 0; }
    LONG OfflineExecutionFlag() const { return m_offlineExecution; }

protected:
    // The services the hooks use, the core's of the same names.
    CPtrPreparationIO& PreparationIO() { return m_core.PreparationIO(); }
    LONG SendWithPrefix(const CoreBytes& command) { return m_core.SendWithPrefix(command); }
    bool PauseMs(DWORD ms) { return m_core.PauseMs(ms); }
    LONG SetPowerNotify() { return m_core.SetPowerNotify(); }
    LONG WaitDeviceReturnFromReset(DWORD timeoutMs) { return m_core.WaitDeviceReturnFromReset(timeoutMs); }
    LONG GetRealTimeStatus(LONG* status, const CoreBytes& request) { return m_core.GetRealTimeStatus(status, request); }
    LONG GetPrinterStatus(LONG* status) { return m_core.GetPrinterStatus(status); }
    LONG GetOfflineStatus(LONG* status) { return m_core.GetOfflineStatus(status); }
    LONG GetErrorStatus(LONG* status) { return m_core.GetErrorStatus(status); }
    LONG GetPaperStatus(LONG* status) { return m_core.GetPaperStatus(status); }
    LONG GetInkStatus(LONG* status) { return m_core.GetInkStatus(status); }
    LONG GetSecondInkStatus(LONG* status) { return m_core.GetSecondInkStatus(status); }
    LONG GetTakenSensorStatus(LONG* status) { return m_core.GetTakenSensorStatus(status); }
    std::vector<CategoryEntry> Categories() { return m_core.Categories(); }
    CPtrPreparationState* ReportBadDeviceSettings() { return m_core.ReportBadDeviceSettings(); }
    CPtrPreparationState* CategoryState() { return m_core.CategoryState(); }

    // A query sent with the device prefix and its information reply taken: 1 with a reply of at
    // least minimumSize bytes, 0 when the send failed or the reply is shorter, else the wait's
    // result.
    LONG AskInformation(const CoreBytes& query, CoreBytes* reply, std::size_t minimumSize);
    // The power-notify setting a family reads from byte 1 of the information reply to its
    // power-notify query: 1 with *on 0 for '0' and 1 for anything else, else AskInformation's result.
    LONG ReadPowerNotifySetting(std::size_t minimumSize, LONG* on);

    CoreBytes& m_devicePrefix;
    CoreBytes& m_powerNotifyQuery;
    CoreBytes& m_powerNotifySetSequence;
    CoreBytes& m_settingQuery;
    DWORD& m_replyTimeoutMs;
    DWORD& m_resetWaitMs;
    LONG (&m_featureFlags)[kFeatureFlags];
    LONG (&m_preparationFlags)[kPreparationFlags];
    CoreBytes (&m_initBlocks)[kInitBlocks];
    CoreBytes& m_offlineExecutionBlock;
    CoreBytes& m_customValue12Request;
    LONG& m_offlineExecution;

private:
    CPtrFamilyPreparation(FamilyPreparationCore& core, const FamilyPreparationRecord& record);

    FamilyPreparationCore& m_core;
};

// What makes a family's preparation over the core's, and the choice of a family's class by the
// device's model name (null: not the family's).
using FamilyPreparationFactory = std::unique_ptr<CPtrFamilyPreparation> (*)(FamilyPreparationCore& core);
using FamilyPreparationChooser = FamilyPreparationFactory (*)(const std::u16string& deviceName);
template <class Preparation>
std::unique_ptr<CPtrFamilyPreparation> MakeFamilyPreparation(FamilyPreparationCore& core)
{
    return std::make_unique<Preparation>(core);
}

}   // namespace printerkit
