// Flags that every service object of one printer sees, in every process: one object per logical
// device in a process (Instance counts its users, ReleaseInstance gives one back), whose flags live
// in the printer's named value store (the store the port's IOCtl reads and writes).
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "platform/base/Types.h"

#include <string>

class IOCORE_EXPORT CQVInfo {
public:
    // The object of the logical device (as "POSPrinter\\Printer1"); null when the device names no
    // usable port.
    static CQVInfo* Instance(const std::u16string& deviceName);
    static void ReleaseInstance(const std::u16string& deviceName);

    // Sets the bits of mask (on 1) or clears them (on 0); the flags after it.
    LONG SetFlag(LONG mask, LONG on);
    // The printer's flags, 0 before any was set.
    LONG GetFlags() const;

    explicit CQVInfo(std::string linkKey) : m_linkKey(std::move(linkKey)) {}

private:
    std::string m_linkKey;
};
