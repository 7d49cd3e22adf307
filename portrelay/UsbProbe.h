// USB probing for the standard port object: the maker's USB devices present, the model each one
// reports, matched against the logical device's name, and the record of how the match was made
// ("USBClassType" below "Software\TALVO\OPOS\USBPortListForNonHLK\<port name>").
#pragma once

#include <string>

namespace portrelay {

// Whether a model a device reports is the logical device's: both cut after their first run of
// digits (the device's from "KD-Q" on when it holds that), equal, or "QV-N576" served by "QV-N613".
// device is the logical device ("POSPrinter\QV-C47II"); a drawer, display or scanner is matched
// by its ConnectionDevice.
bool modelMatches(const std::u16string& reported, const std::string& device);

// The device path of the present device that matches (the last one listed), else of an interface
// board whose model holds "TALVO YQ-N"; empty when none. Each match is recorded (1 by the printer
// device id, 0 through a board). Devices that cannot be opened are skipped.
std::u16string probeUsb(const std::string& device);

void recordClass(int flag, const std::string& device);
// 1 unless the device's port has a record reading 0.
int readClassFlag(const std::string& device);

}   // namespace portrelay
