// The N613 family's device preparation: what the device core's preparation thread asks of an N613
// printer before the parts initialise or recover it. It asks the power-on notification (GS I q)
// and, when it is off, switches it on in the printer's user-memory record 0x80 0x23 0x34: the
// record is read inside the setting mode, its byte written back with the notification bits (OR
// 0x42), and the setting mode left, after which the printer restarts.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/FamilyPreparation.h"

#include <string>

namespace posprinter {

class CDevicePreparationN613 : public printerkit::CPtrFamilyPreparation {
public:
    explicit CDevicePreparationN613(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationN613() override;

    void SetupRcmdCommand() override;
    LONG SetupDeviceFeatureFlags() override;
    LONG GetCurrentPowerNotifySetting(LONG* on) override;
    LONG EnablePowerNotifySetting() override;

    // The bits the record byte gets: the power-on notification (0x02) and the record's 0x40.
    static constexpr BYTE kPowerOnBits = 0x42;
    // The pause after the record is stored, before the restart wait.
    static constexpr DWORD kAfterRecordMs = 1000;

protected:
    // Sends command (with the prefix when asked), waits for the '_' reply and takes it: 1 with a
    // reply that holds byte 1, 0 when the send failed or the reply is shorter, else the wait's
    // result.
    LONG AskRecord(const CoreBytes& command, CoreBytes* reply);
};

// The family's chooser: a model name holding "QV-N613" (letter case counts) gives the class,
// anything else none.
printerkit::FamilyPreparationFactory ChooseN613DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
