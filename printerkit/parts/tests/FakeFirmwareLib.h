// The fault-injecting firmware library the control's tests load in place of FirmwareLib2.so: its
// script says what InitFirmware, Compare and Update answer and what Update reports as progress,
// and it keeps what it was asked. The library's export "FakeFirmwareScriptOf" gives its script;
// the test sets it before an operation and reads it once the operation has ended. It names no
// device core, so the tests of either printer service use it.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace printerkit::testing {

struct FakeFirmwareScript {
    LONG initResult = 0;      // what InitFirmware returns
    bool giveObject = true;   // whether InitFirmware hands out an object
    LONG compareResult = 0, compareValue = 0, compareExt = 0;
    LONG updateResult = 0, updateExt = 0;
    std::vector<LONG> progress;   // what Update reports, in order, before it returns
    int inits = 0, compares = 0, updates = 0, objectsAlive = 0;
    std::u16string file, device;   // the last file and device name
};

using FakeFirmwareScriptFunction = FakeFirmwareScript* (*)();

}   // namespace printerkit::testing
