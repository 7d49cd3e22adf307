// The fake printer of the device cores' doubles: records every write, answers scripted requests,
// plays queued send reports, sends data by itself, and drops or refuses the connection. Each double
// decides which fake a logical device reaches (IoCoreA: one per logical name; IoCoreB: one per port
// value). Usage: outside/IoCoreA/include/IoCoreDouble.h.
#pragma once

#include "outside/IoCoreCommon/PortLink.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace iocore::fake {

class FakePrinter {
public:
    // One per name (without regard to case), kept until resetAll.
    static std::shared_ptr<FakePrinter> get(const std::u16string& name);
    static void resetAll();

    // Every write, in order.
    std::vector<std::string> writes() const;
    void clearWrites();
    // Waits (really, briefly polling) until n writes arrived; false after realMs.
    bool waitWrites(size_t n, int realMs = 5000) const;

    // When a write contains request, reply is sent back (once, or every time with repeat).
    void script(const std::string& request, const std::string& reply, bool repeat = false);
    // The send reports of the next writes, one list per write ({0} sent, {1} failed, {100, 0}, {2}...).
    void queueSendKinds(std::vector<LONG> kinds);
    // What the printer sends by itself (automatic status, notices).
    void emitData(const std::string& bytes);
    // A notification of the port itself, which reaches the port's receiver as NotifyEvent.
    void notify(LONG code, const std::string& bytes);
    // Unreachable: the connection drops (the port reports power off) and opening fails until it is
    // reachable again.
    void setReachable(bool reachable);
    bool reachable() const;
    // A power value the line reports while connected (1 off, 3 off or offline, 0 on again); the
    // connection's reader hands it to its receivers as it would a lost connection's 2.
    void setPower(LONG state);
    void setPortKind(LONG kind);
    LONG portKind() const;
    unsigned opens() const;
    // The text the link reports as its USB identification (empty: no USB device).
    void setUsbIdentification(const std::u16string& text);

    struct State;
    // The link to this fake that the doubles' makeLink hands out.
    std::unique_ptr<PortLink> makeLink() const;
    explicit FakePrinter(std::u16string name);
    std::shared_ptr<State> state() const { return m_state; }

private:
    std::shared_ptr<State> m_state;
};

// What the port part handed the device core A double for each output since clearOutputCalls, in
// order: the output's id and mode (CSoPort::ModeReply, ModeImmediate), whether the port was held
// exclusively, and the state checks the same thread asked since its output before, in order ('E'
// CheckError, 'C' CheckCondition): the waits of that output's record, then this record's checks
// ("EC" at the end: both of its error and condition bits). Recorded once a fake printer exists.
struct OutputCall {
    LONG outputId = -1, mode = 0;
    bool exclusive = false;
    std::string checks;
};
std::vector<OutputCall> outputCalls();
void clearOutputCalls();

// The kinds state objects' CheckCondition was asked for since clearConditionKinds, in order (any
// thread). Recorded once a fake printer exists.
std::vector<LONG> conditionKinds();
void clearConditionKinds();

// The queue removals a port part asked of either core's double since clearRemoveCalls, in
// order (CSoPort::Remove's kind and output id). Recorded once a fake printer exists.
struct RemoveCall {
    LONG kind = 0, outputId = 0;
};
std::vector<RemoveCall> removeCalls();
void clearRemoveCalls();

// Sets a state item for every CPtrCommonState (station -1 matches every station); value -2 removes it.
void setStateItem(LONG item, LONG station, LONG value);
void clearStateItems();

}   // namespace iocore::fake
