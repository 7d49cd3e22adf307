// The claim of a printer: an exclusive flock on <private>/IoCore-claim-<port>.lock, so every object
// of every process of one machine root competes for the same printer, whichever core it uses.
//
// Claims that find the printer held wait in line (<private>/IoCore-claim-<port>.queue, changed
// only under its own flock): each takes a ticket when it begins and waits on a named event of its
// own ("IoCore claim <port> <ticket>"). A release wakes the first in line, so the printer goes to
// the claims in the order they began, never straight back to the one that let it go. Each waiter
// also waits on the process ahead of it (the holder, for the first), so that a process that ends
// without releasing (killed) hands the printer on at once: the kernel drops its flock, and the
// end of its process wakes the one behind it. With tracing on, each claim says when it waits and
// when it took the printer, with its ticket.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <string>

namespace iocore {

enum class ClaimWait { Taken, TimedOut };

class ClaimLock {
public:
    explicit ClaimLock(std::string linkKey);
    ~ClaimLock();
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

    // Waits in line until the claim is this object's or timeoutMs passed on the platform clock
    // (negative or above an hour: an hour; 0: one look, taken only when nobody holds or waits).
    ClaimWait take(LONG timeoutMs);
    // Gives the claim back and wakes the first in line; nothing when not held.
    void release();
    bool held() const { return m_fd >= 0; }
    // Whether somebody else holds the claim now.
    bool heldElsewhere();

private:
    void traceTaken(std::uint64_t ticket) const;

    std::string m_path, m_queuePath, m_eventPrefix;
    int m_fd = -1;
    std::uint64_t m_ticket = 0;   // the ticket the claim was taken with
};

// A printer's link key as a file-name part: letters, digits, '.', '-', everything else '_'.
std::string fileNamePart(const std::string& linkKey);

}   // namespace iocore
