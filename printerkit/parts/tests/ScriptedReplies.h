// A port part whose sends are answered from a script, one reply a send in order (none left: the
// reply never comes), for the information and real-time status tests of the kit and the services:
// what was sent and with which record, and a hook for the test's own log of each send. Its port
// has every property at 0.
#pragma once

#include "printerkit/parts/CPtrIO.h"

#include <deque>
#include <vector>

namespace printerkit::testing {

// One send's answer: whether it comes in time, and the three reply buffers.
struct Reply {
    bool arrives = true;
    CStringEx first, second, third;
};

class ScriptedReplies : public CPtrIO {
public:
    ScriptedReplies() : CPtrIO(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG*) override
    {
        sending(data);
        sent.push_back(data);
        records.push_back(info);
        current = replies.empty() ? Reply{false, {}, {}, {}} : replies.front();
        if (!replies.empty()) replies.pop_front();
        return 0;
    }
    LONG WaitForReply(DWORD) override { return current.arrives ? 0 : static_cast<LONG>(WAIT_TIMEOUT); }
    void GetReplies(CStringEx& a, CStringEx& b, CStringEx& c) override
    {
        a = current.first;
        b = current.second;
        c = current.third;
    }
    // The script is the only reply buffer: nothing to empty before a send.
    void PrepareReply(LONG, LONG) override {}
    // A port whose every property is 0 (no extended output, no immediate variant).
    LONG GetPortProperty(LONG, LONG* value) override
    {
        *value = 0;
        return 0;
    }

    std::vector<CStringEx> sent;
    std::vector<PTR_DATA_INFO> records;
    std::deque<Reply> replies;
    Reply current;

protected:
    // Each send's bytes, before its reply is taken.
    virtual void sending(const CStringEx&) {}
};

}   // namespace printerkit::testing
