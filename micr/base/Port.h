// What the MICR core uses of a base's device port, and the receiver the port calls back (the core
// implements it; each base's port-event class forwards to it).
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace micr::base {

// The port's callbacks, on the base's threads with no lock of the base held.
class IPortReceiver {
public:
    virtual ~IPortReceiver() = default;
    virtual void DataEvent(const BYTE* data, LONG length) = 0;
    virtual void NotifyEvent(LONG code, const BYTE* data, LONG length) = 0;
    virtual void PortEvent(LONG code) = 0;
    // 0 online, 1 offline, 2 off, 3 off and offline.
    virtual void PowerEvent(LONG state) = 0;
    virtual void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) = 0;
};

class IPort {
public:
    // The port's property numbers the core reads.
    enum : LONG { kPowerState = 2, kPowerReporting = 3, kNotClaimedResult = 6 };
    // InitPort's mode for a MICR reader; Enable's mask of every callback kind the core takes.
    enum : LONG { kMicrMode = 3, kEnableMask = 15 };

    virtual ~IPort() = default;
    // 0, or non-zero with *extended 10002 when the device is not found.
    virtual LONG InitPort(const std::string& deviceKey, LONG mode, IPortReceiver* receiver, LONG* extended) = 0;
    virtual void ExitPort() = 0;
    // 0, 106, 111 or 112.
    virtual LONG Claim(LONG timeoutMs) = 0;
    virtual LONG Enable(LONG mask) = 0;
    virtual LONG Release() = 0;
    virtual LONG Output(const BYTE* data, LONG length, LONG outputId, LONG mode) = 0;
    virtual LONG Remove(LONG kind, LONG outputId) = 0;
    virtual LONG GetProperty(LONG id, LONG* value) = 0;
    virtual LONG Notify(LONG kind) = 0;
    virtual LONG Exclusive(LONG on) = 0;
};

}   // namespace micr::base
