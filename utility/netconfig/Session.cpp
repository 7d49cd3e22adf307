#include "utility/netconfig/Session.h"

#include <atomic>
#include <sys/socket.h>
#include <unistd.h>

namespace ncf {

namespace {

Session& processSession()
{
    static Session s;
    return s;
}

// Read by the exchanges on whatever thread calls an export, so an atomic pointer.
std::atomic<Session*>& inForce()
{
    static std::atomic<Session*> p{&processSession()};
    return p;
}

}   // namespace

Session::~Session()
{
    for (int fd : protocol.interfaceSockets) {
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }
}

Session& Session::current() { return *inForce().load(); }

UseSession::UseSession(Session& session) : m_previous(inForce().exchange(&session)) {}

UseSession::~UseSession() { inForce().store(m_previous); }

State& state() { return Session::current().protocol; }

Counters& counters() { return Session::current().counters; }

}   // namespace ncf
