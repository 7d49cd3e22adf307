// The scriptable double of the device core (library IoCoreA_double): the same classes as
// IoCoreA.so, with every port leading to a fake printer that the test drives.
//
//   auto p = iocore::fake::FakePrinter::get(u"Printer1");    // the logical device's fake
//   p->script({0x1D, 0x49, 0x01}, {0x20});                    // reply when a write contains GS I 1
//   p->queueSendKinds({1});                                   // the next write fails
//   ... the code under test opens "Printer1" and sends ...
//   p->waitWrites(1, 2000); EXPECT_EQ(p->writes()[0], ...);
//
// The logical device still needs its registry key (the "Port" value is not read).
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace iocore::fake {

class FakePrinter {
public:
    // One per logical device name (without regard to case), kept until resetAll.
    static std::shared_ptr<FakePrinter> get(const std::u16string& logicalName);
    static void resetAll();

    // Every write, in order.
    std::vector<CoreBytes> writes() const;
    void clearWrites();
    // Waits (really, briefly polling) until n writes arrived; false after realMs.
    bool waitWrites(size_t n, int realMs = 5000) const;

    // When a write contains request, reply is sent back (once, or every time with repeat).
    void script(const CoreBytes& request, const CoreBytes& reply, bool repeat = false);
    // The send reports of the next writes, one list per write ({0} sent, {1} failed, {100, 0}, {2}...).
    void queueSendKinds(std::vector<LONG> kinds);
    // What the printer sends by itself (automatic status, notices).
    void emitData(const CoreBytes& bytes);
    // Unreachable: the connection drops (the port reports power off) and opening fails until it is
    // reachable again.
    void setReachable(bool reachable);
    bool reachable() const;
    void setPortKind(LONG kind);
    LONG portKind() const;
    unsigned opens() const;

    struct State;
    explicit FakePrinter(std::u16string name);
    std::shared_ptr<State> state() const { return m_state; }

private:
    std::shared_ptr<State> m_state;
};

// Sets a state item for every CPtrCommonState (station -1 matches every station); value -2 removes it.
void setStateItem(LONG item, LONG station, LONG value);
void clearStateItems();

} // namespace iocore::fake
