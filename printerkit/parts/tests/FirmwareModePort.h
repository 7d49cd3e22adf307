// A port part whose port may refuse the firmware mode, for the firmware tests of the services:
// IO is the service's port part, whose makers it keeps.
#pragma once

#include "printerkit/devcore/DevicePort.h"

#include <atomic>

namespace printerkit::testing {

template <class IO> class FirmwareModePort : public IO {
public:
    using IO::IO;
    LONG GetPortProperty(LONG id, LONG* value) override
    {
        const LONG r = IO::GetPortProperty(id, value);
        if (id == printerkit::CSoPort::PropFirmwareMode && refuseFirmwareMode) *value = 0;
        return r;
    }
    std::atomic<bool> refuseFirmwareMode{false};
};

}   // namespace printerkit::testing
