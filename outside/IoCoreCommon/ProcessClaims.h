// The claims this process holds on its printers, for every port object of device core B and of the
// legacy service base: one claim lock per printer (ClaimLock), held while any of those objects
// claims it, and one object per logical device at a time. Found through plat::processObject, so the
// copies of this code in IoCoreB.so and ServiceBaseL.so keep one claim per printer: a core B object
// and a legacy object of one printer in one process share it (and the connection), while other
// processes and device core A, which keeps a claim lock of its own per object, are held off as ever.
#pragma once

#include "outside/IoCoreCommon/ClaimLock.h"

#include <string>

namespace iocore {

// Joins the claim this process holds on the printer, or waits in the printers' line for it
// (timeoutMs on the platform clock; negative or above an hour: an hour). A second object of the
// same logical device waits until the first gives it back.
ClaimWait takeProcessClaim(const std::string& linkKey, const std::u16string& device, LONG timeoutMs);
// Gives the device's share back; the last share releases the claim lock.
void giveProcessClaim(const std::string& linkKey, const std::u16string& device);
// The result while the device is not claimed: OPOS_E_CLAIMED when another object of this logical
// device or another process (or core A) holds the printer, OPOS_E_NOTCLAIMED when nobody does or
// this process does (a claim would join it).
LONG processClaimState(const std::string& linkKey, const std::u16string& device);

}   // namespace iocore
