// What the families' device-preparation tests share: byte strings, a preparation IO that answers
// each request by a script, and a printer state that is away for a while on the platform clock.
#pragma once

#include "posprinter/devcore/CoreA.h"

#include "outside/IoCoreA/include/PtrCommonState.h"

#include "platform/base/Clock.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace posprinter::preptest {

inline CoreBytes bytes(std::initializer_list<int> b)
{
    CoreBytes r;
    for (int x : b) r.push_back(static_cast<char>(x));
    return r;
}

// Answers each request whose end is a script's request (the reply goes to the kind the script
// names); every send and every stored number is kept.
class ScriptedIO : public CDevicePreparationIO {
public:
    struct Answer {
        LONG kind;
        CoreBytes reply;
    };
    std::vector<CoreBytes> sent;
    std::map<CoreBytes, Answer> script;
    std::map<std::u16string, DWORD> stored;
    int failFrom = -1;   // sends from this one on fail

    LONG Send(const CoreBytes& b) override
    {
        sent.push_back(b);
        if (failFrom >= 0 && static_cast<int>(sent.size()) > failFrom) return 1;
        m_replies.clear();
        for (const auto& [request, answer] : script)
            if (b.size() >= request.size() && b.compare(b.size() - request.size(), request.size(), request) == 0)
                m_replies.push_back(answer);
        return 0;
    }
    LONG WaitReply(LONG kind, DWORD) override
    {
        for (const Answer& a : m_replies)
            if (a.kind == kind) return 1;
        return 0;
    }
    CoreBytes TakeReply(LONG kind) override
    {
        for (auto it = m_replies.begin(); it != m_replies.end(); ++it)
            if (it->kind == kind) {
                CoreBytes r = it->reply;
                m_replies.erase(it);
                return r;
            }
        return {};
    }
    LONG StoreNumber(const std::u16string& name, DWORD value) override
    {
        stored[name] = value;
        return 0;
    }

private:
    std::deque<Answer> m_replies;
};

// A printer that is away from goneAt until backAt (platform clock), back afterwards.
class RestartingState : public CPtrCommonState {
public:
    RestartingState(std::uint64_t goneAt, std::uint64_t backAt)
        : CPtrCommonState(nullptr, nullptr, nullptr), m_goneAt(goneAt), m_backAt(backAt)
    {}
    LONG IsState(LONG item, LONG station) override
    {
        const std::uint64_t now = plat::clock().nowMs();
        const bool away = now >= m_goneAt && now < m_backAt;
        if (item == 4) return away ? 1 : 0;
        if (item == 5) return now >= m_backAt ? 1 : 0;
        if (item == 7 || item == 8) return 0;
        return CPtrCommonState::IsState(item, station);
    }

private:
    std::uint64_t m_goneAt, m_backAt;
};

}   // namespace posprinter::preptest
