// The F17 family's device preparation: what the device core's preparation thread asks of an F17
// printer. Before the core initialises the device it reads the printer's offline-execution setting
// (customize value 12); after automatic status is on it reads the battery (DLE DC4 7 5) and hands
// the reply to the category's state. The 42-column models send their motion units (GS P 203 203)
// after each initialisation and recovery. The family's chooser is the only place that makes them.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/FamilyPreparation.h"

#include <string>

namespace posprinter {

class CDevicePreparationF17 : public printerkit::CPtrFamilyPreparation {
public:
    explicit CDevicePreparationF17(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationF17() override;

    void SetupRcmdCommand() override;
    // The core's feature flags: only the wait for the automatic status after the initialisation
    // blocks (no GS ( B, no power-on notice).
    LONG SetupDeviceFeatureFlags() override;
    // Sets the preparation flags 1 1 0 1 1 1 1 1 0 0 0 1; 1.
    LONG InitializePreparationFlags() override;
    // The offline-execution read, then the core's initialisation when the printer answered; else 0.
    LONG InitializeForCoreDevice() override;
    // The core's version, then the battery read: every category state not yet initialised takes
    // the reply (kind 6).
    void SetRealTimeASBForAllDeviceCategory() override;
    // 1 with the reply bytes, else 0 (or the wait's result).
    virtual LONG ReadBatteryStatus(CoreBytes* reply);
    // 1 when the printer answered its customize value 12, else 0. Sets the offline-execution flag
    // from byte 6 of the reply and keeps that byte in the printer's value store.
    virtual LONG CheckOfflineExecutionSetting();

    // What SetupRcmdCommand filled (the core's course does not send these itself).
    const CoreBytes& MemorySwitchRequest() const { return m_memorySwitchRequest; }
    const CoreBytes& MemorySwitchSetSequence() const { return m_memorySwitchSetSequence; }
    const CoreBytes& EscParenSTemplate() const { return m_escParenSTemplate; }
    const CoreBytes& BatteryStatusRequest() const { return m_batteryStatusRequest; }

    // The value-store name of the kept customize value 12.
    static constexpr const char16_t* kCustomValue12Name = u"QV.CustomValue.12";

protected:
    CoreBytes m_memorySwitchRequest;
    CoreBytes m_memorySwitchSetSequence;
    CoreBytes m_escParenSTemplate;
    CoreBytes m_batteryStatusRequest;
};

class CDevicePreparationF17Mode42C : public CDevicePreparationF17 {
public:
    explicit CDevicePreparationF17Mode42C(printerkit::FamilyPreparationCore& core) : CDevicePreparationF17(core) {}
    ~CDevicePreparationF17Mode42C() override;

    void SetupRcmdCommand() override;
    LONG InitializeForCoreDevice() override;
    // The core's recovery (no customize value 12 read), then the motion units.
    LONG RecoverForCoreDevice() override;
    // 1 when GS P 203 203 (with the prefix) was written, else 0.
    virtual LONG SendMotionUnits();

    const CoreBytes& MotionUnitCommand() const { return m_motionUnitCommand; }

protected:
    CoreBytes m_motionUnitCommand;
};

// The label models' preparation: a printer error counts as cleared only when the printer's status
// reads show none and no label waits at the peeler (the label status DLE EOT 8 3, bit 0x04).
class CDevicePreparationF17Label : public CDevicePreparationF17 {
public:
    explicit CDevicePreparationF17Label(printerkit::FamilyPreparationCore& core) : CDevicePreparationF17(core) {}
    ~CDevicePreparationF17Label() override;

    // 1 when every read answered and shows no error: printer status bit 0x08, offline cause 0x0C,
    // error cause 0x6C, roll paper 0x60, then the label status 0x04; else 0. The family's printers
    // have neither a slip nor an ink status to read.
    LONG CheckDeviceErrorRecovery() override;
    // 1 with the label status byte, else 0 (or the wait's result).
    virtual LONG GetLabelStatus(LONG& status);
};

// The family's chooser: "QV-F17-42C" or "QV-F17M-42C" in the name gives the 42-column class, a
// "QV-F17PEELER" name the label class, another "QV-F17" name the F17 class, anything else none.
// Letter case counts.
printerkit::FamilyPreparationFactory ChooseF17DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
