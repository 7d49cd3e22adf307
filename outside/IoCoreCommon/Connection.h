// One connection per physical printer in the process, shared by every port object of either core:
// one reader thread hands every received byte to each receiver; writes of all objects go out one at
// a time. A lost connection is reported to every receiver as power 2, tried again every 500 ms on
// the platform clock, and reported as power 0 when the printer is back.
#pragma once

#include "outside/IoCoreCommon/PortLink.h"

#include <memory>
#include <string>
#include <vector>

namespace iocore {

class Connection {
public:
    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void connectionData(const BYTE* data, size_t n) = 0;
        // 0 online again, 2 lost.
        virtual void connectionPower(LONG state) = 0;
        // A notification of the port (PortLink::takeNotice).
        virtual void connectionNotice(LONG /*code*/, const BYTE* /*data*/, size_t /*n*/) {}
        // Whose output may go changed (setExclusive).
        virtual void connectionTurn() {}
    };

    // The process's connection to the printer behind link (its key); link is used when there is
    // none yet. Kept while somebody holds it.
    static std::shared_ptr<Connection> acquire(std::unique_ptr<PortLink> link);
    // The power of the process's connection to the printer with this key (0 connected, 2 lost), -1
    // while there is none.
    static LONG powerOf(const std::string& key);
    // Writes to the process's connection to the printer with this key: its send reports, empty
    // while there is none.
    static std::vector<LONG> writeTo(const std::string& key, const BYTE* data, size_t n);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the link unless it is open: 0, or OPOS_EX_PRINTER_OFF when the printer cannot be reached.
    LONG open();
    // The send reports of one write (empty nothing was written: never).
    std::vector<LONG> write(const BYTE* data, size_t n);
    // Writes what the line takes at once, without waiting (PortLink::writeNow): the count written;
    // *kinds gets the write's send reports when all of it went. Nothing while not connected.
    size_t writeNow(const BYTE* data, size_t n, std::vector<LONG>* kinds);
    // Receivers get data and power from the reader thread, without any lock of the caller held.
    // Bytes that arrived while nobody listened go to the first receiver. After unsubscribe returns,
    // no callback runs for that receiver (unless unsubscribe is called from within one).
    void subscribe(Receiver* r);
    void unsubscribe(Receiver* r);
    // While a receiver holds the connection exclusively only its output goes: the others' writers
    // ask mayWrite and wait. Every receiver hears connectionTurn when it changes; a receiver that
    // unsubscribes gives it up.
    void setExclusive(Receiver* owner, bool on);
    bool mayWrite(const Receiver* writer) const;
    // Drops the connection and connects again (reported as a loss).
    void reconnect();
    // 0 connected, 2 lost.
    LONG power() const;
    LONG kind() const;
    const std::string& key() const;
    std::u16string usbIdentification() const;

    struct State;

private:
    explicit Connection(std::unique_ptr<PortLink> link);
    std::shared_ptr<State> m_s;
};

}   // namespace iocore
