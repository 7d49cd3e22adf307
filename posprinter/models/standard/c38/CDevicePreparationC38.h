// The C38 and C382 families' device preparation: what the device core's preparation thread asks
// of the printer before the parts initialise or recover it. The power-on notification is asked with
// GS I q (byte 1 of the information reply, '0' off); when it is off the setting record (model byte
// 0x68) switches it on with the paper width the printer reports in its GS I n setting reply (bit 0
// of byte 2: 58 mm). Both generations are the same; the family's creator makes them by name.
#pragma once

#include "posprinter/devcore/CoreA.h"

#include <string>

namespace posprinter {

class CDevicePreparationC38 : public ::CDevicePreparation {
public:
    explicit CDevicePreparationC38(const std::u16string& deviceName) : ::CDevicePreparation(deviceName) {}
    ~CDevicePreparationC38() override;

    void SetupRcmdCommand() override;
    LONG SetupDeviceFeatureFlags() override;
    LONG GetCurrentPowerNotifySetting(LONG* on) override;
    LONG EnablePowerNotifySetting() override;
    // 1 with 58 or 80 when the printer answered; 0 (millimetres 0) or the wait's result on failure.
    virtual LONG GetPaperWidthSetting(LONG* millimetres);

    // The byte of the set sequence that carries the paper width ('B' 80 mm, 'C' 58 mm).
    static constexpr size_t kWidthByte = 19;
};

class CDevicePreparationC382 : public CDevicePreparationC38 {
public:
    explicit CDevicePreparationC382(const std::u16string& deviceName) : CDevicePreparationC38(deviceName) {}
    ~CDevicePreparationC382() override;
};

// The family's creator: "QV-C38II" in the name (letter case counts) gives the C382 class, any other
// name with "QV-C38" the C38 class, anything else none. The caller owns the object.
::CDevicePreparation* CreateC38DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
