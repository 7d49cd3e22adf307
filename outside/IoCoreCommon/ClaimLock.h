// The claim of a printer: an exclusive flock on <private>/IoCore-claim-<port>.lock, so every object
// of every process of one machine root competes for the same printer, whichever core it uses.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <string>

namespace iocore {

class ClaimLock {
public:
    explicit ClaimLock(std::string linkKey);
    ~ClaimLock();
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

    bool tryTake();
    void release();
    bool held() const { return m_fd >= 0; }
    // Whether somebody else holds the lock now.
    bool heldElsewhere();

private:
    std::string m_path;
    int m_fd = -1;
};

// Tries `take` until it succeeds or timeoutMs (negative or above an hour: an hour) passed on the
// platform clock, looking again every 50 ms.
enum class ClaimWait { Taken, TimedOut };
ClaimWait waitForClaim(const std::function<bool()>& take, LONG timeoutMs);

// A printer's link key as a file-name part: letters, digits, '.', '-', everything else '_'.
std::string fileNamePart(const std::string& linkKey);

}   // namespace iocore
