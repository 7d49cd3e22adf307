// The printer's device-preparation parts, run by the device core's preparation thread. So far the
// device core's base behaviour; the printer's own steps come with the preparation subsystem.
#pragma once

#include "outside/IoCoreA/include/DevicePreparation.h"

namespace posprinter {

class CPtrDevicePreparationParts : public CDevicePreparationParts {
public:
    CPtrDevicePreparationParts();
    ~CPtrDevicePreparationParts() override;
    CPtrDevicePreparationParts(const CPtrDevicePreparationParts&) = delete;
    CPtrDevicePreparationParts& operator=(const CPtrDevicePreparationParts&) = delete;
};

} // namespace posprinter
