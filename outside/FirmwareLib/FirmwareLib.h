// The face of the firmware library FirmwareLib.so of the legacy service: the progress sink its
// caller hands in, the firmware object it makes, and its one export. The caller deletes the object
// after one operation; results are OPOS result codes with their extended codes.
#pragma once

#include "platform/base/Types.h"

// The progress sink: the library reports per mille.
class CSetProgressBase {
public:
    virtual ~CSetProgressBase() = default;
    virtual LONG SetProgress(LONG perMille) = 0;
};

// The operations, in this order after the deleting destructor.
class CFirmwareObject {
public:
    virtual ~CFirmwareObject() = default;
    // Compares the file's firmware with the printer's: the UnifiedPOS compare result.
    virtual LONG Compare(const char16_t* fileName, LONG* result, LONG* extended) = 0;
    virtual LONG Update(const char16_t* fileName, LONG* extended) = 0;
};

// "InitFirmware": 0 and a firmware object for the logical device's key ("POSPrinter\<name>"), or a
// failure and no object.
using InitFirmwareFunction = LONG (*)(CSetProgressBase* progress, CFirmwareObject** object,
                                      const char16_t* deviceKey);
