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
    // The shortest record reply that answers: header, byte 1 and NUL.
    static constexpr std::size_t kRecordReplySize = 3;
    // The user-memory record stored with the power-on bits: the record asked between enter (the
    // setting mode's) and the store, then leave, the pause and the restart wait. modelRead is the
    // model read before it (1 when none is read): any other value ends it once the record was
    // asked.
    LONG StorePowerOnRecord(const CoreBytes& enter, const CoreBytes& leave, LONG modelRead = 1);
};

// The family's chooser: a model name holding "QV-N613" (letter case counts) gives the class,
// anything else none.
printerkit::FamilyPreparationFactory ChooseN613DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
