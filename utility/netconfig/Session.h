// The state the exports work on: the protocol state, what the last interface query said about
// its printer, the found-printer list, the progress control and the setting file. The exports use
// the process's own session, which lives as long as the process; a program that wants a state of
// its own (a test, say) makes a Session and puts it in force with UseSession for a scope, while no
// export runs.
#pragma once

#include "utility/netconfig/Protocol.h"
#include "utility/netconfig/Replies.h"

#include <functional>
#include <string>
#include <vector>

namespace ncf {

struct ModuleState {
    std::vector<ListEntry> found;
    InterfaceFlags flags;
    std::function<void(int)> progress;
    std::string settingFile;   // empty: SETTING.INI beside the library
    int startups = 0;
};

struct Session {
    Session() = default;
    ~Session();   // closes the interface sockets still open
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The process's session unless a UseSession is in force.
    static Session& current();

    State protocol;
    ModuleState module;
    Counters counters;
};

// Puts a session in force for the exports until it ends, then the one before it again.
class UseSession {
public:
    explicit UseSession(Session& session);
    ~UseSession();
    UseSession(const UseSession&) = delete;
    UseSession& operator=(const UseSession&) = delete;

private:
    Session* m_previous;
};

}   // namespace ncf
