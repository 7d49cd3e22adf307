// The OPOS event queue of a service object: events are delivered in order on the queue's own thread
// to a delivery function; while frozen they wait. Both cores' COposEvent are faces of it.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <memory>
#include <string>

namespace iocore {

struct QueuedEvent {
    LONG type, n1, n2, n3;
    std::u16string text;
};

class EventQueue {
public:
    explicit EventQueue(std::function<void(const QueuedEvent&)> deliver);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    void queue(QueuedEvent e);
    // Drops the waiting events pred selects.
    void removeIf(const std::function<bool(const QueuedEvent&)>& pred);
    void freeze(bool on);
    bool frozen() const;
    // Waiting events, and the one being delivered.
    size_t pending() const;
    // While not accepting, queued and new events are dropped; the thread stays.
    void setAccepting(bool on);
    // Ends the thread (waiting events are dropped); from the queue's own thread it is left to end.
    void stop();

private:
    struct Impl;
    std::shared_ptr<Impl> m_d;
};

}   // namespace iocore
