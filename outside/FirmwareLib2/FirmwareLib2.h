// The face of the firmware library FirmwareLib2.so: the progress sink its caller hands in, the
// firmware object it makes, and its one export. The caller deletes the object after one
// operation; results are OPOS result codes with their extended codes.
#pragma once

#include "outside/IoCoreA/include/DevicePreparation.h"

// The progress sink is the device core's CSetProgressBase; the library reports per mille.

// The operations, in this order after the deleting destructor.
class CFirmwareObject {
public:
    virtual ~CFirmwareObject() = default;
    // Compares the file's firmware with the printer's: the UnifiedPOS compare result.
    virtual LONG Compare(const char16_t* fileName, LONG* result, LONG* extended) = 0;
    virtual LONG Update(const char16_t* fileName, LONG* extended) = 0;
};

// "InitFirmware": 0 and a firmware object for the logical device, or a failure and no object.
using InitFirmwareFunction = LONG (*)(CSetProgressBase* progress, CFirmwareObject** object,
                                      const char16_t* deviceName);
