// The printer's device-preparation parts, run by the device core's preparation thread: the device
// core's base behaviour, with no steps of the printer's own.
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

}   // namespace posprinter
