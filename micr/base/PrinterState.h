// What the MICR core uses of a base's printer-state object and received-data classifier. The state
// is the printer's that holds the reader, fed with the status blocks the core receives.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace micr::base {

class IPrinterState {
public:
    virtual ~IPrinterState() = default;
    virtual void InitInstance() = 0;
    // Forgets every status: the state again counts as having received none.
    virtual void Release() = 0;
    // 1 holds, 0 not, -1 unknown (not initialised, no such station or item).
    virtual LONG IsState(LONG item, LONG station) = 0;
    virtual LONG CheckError(LONG* extended) = 0;
    virtual LONG CheckCondition(LONG kind, LONG* extended) = 0;
    // One classified block with its kind byte (1 automatic status, 2 0x35, 3 0x39, 5 0x3B, 6 0x37).
    virtual void SetState(LONG kind, const std::string& block) = 0;
    // Item 5: the power state (0 online, 2 off, 3 offline); other items ignored.
    virtual void SetState(LONG item, LONG value) = 0;
    virtual LONG IsInitialized() = 0;
    virtual LONG IsRecovering() = 0;
    virtual LONG IsOfflineExecution() = 0;
    // The printer's offline execution was found set (the A service's models ask it).
    virtual void EnableOfflineExecutionSetting() = 0;
};

class IInputData {
public:
    virtual ~IInputData() = default;
    // Appends every complete block, its kind byte in front; an incomplete block waits for the next
    // call.
    virtual void ClassifyData(const BYTE* data, LONG length, std::vector<std::string>& blocks) = 0;
};

}   // namespace micr::base
