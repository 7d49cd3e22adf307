// The C38 and C382 families' device preparation: what the device core's preparation thread asks
// of the printer before the parts initialise or recover it. The power-on notification is asked with
// GS I q (byte 1 of the information reply, '0' off); when it is off the setting record (model byte
// 0x68) switches it on with the paper width the printer reports in its GS I n setting reply (bit 0
// of byte 2: 58 mm). Both generations are the same; the family's chooser makes them by name.
#pragma once

#include "posprinter/models/standard/common/CDevicePreparationC46x.h"

#include <string>

namespace posprinter {

// The C464 generation's preparation with the family's model byte and setting query.
class CDevicePreparationC38 : public CDevicePreparationC464 {
public:
    explicit CDevicePreparationC38(printerkit::FamilyPreparationCore& core) : CDevicePreparationC464(core) {}
    ~CDevicePreparationC38() override;

    void SetupRcmdCommand() override;
    LONG GetPaperWidthSetting(LONG* millimetres) override;
};

class CDevicePreparationC382 : public CDevicePreparationC38 {
public:
    explicit CDevicePreparationC382(printerkit::FamilyPreparationCore& core) : CDevicePreparationC38(core) {}
    ~CDevicePreparationC382() override;
};

// The family's chooser: "QV-C38II" in the name (letter case counts) gives the C382 class, any other
// name with "QV-C38" the C38 class, anything else none.
printerkit::FamilyPreparationFactory ChooseC38DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
