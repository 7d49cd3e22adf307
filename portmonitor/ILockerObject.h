// The lock interface of the monitor's logging: every locked operation enters a lock through it.
#pragma once

namespace portmonitor {

class ILockerObject {
public:
    virtual ~ILockerObject() = default;
    // True when the lock was entered.
    virtual bool Lock() = 0;
    // True when the lock was left.
    virtual bool Unlock() = 0;
};

}   // namespace portmonitor
