// The engines' port double: a port wrapper whose reads follow a script, whose writes are recorded
// (one entry per Write call), and a manual clock that moves while the test waits on it.
#pragma once

#include "engines/common/Commands.h"
#include "platform/base/Clock.h"
#include "platform/testing/PlatformTesting.h"
#include "utility/include/IQVComm.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace enginestest {

using engines::Bytes;

struct ReadStep {
    DWORD result = 0;
    Bytes bytes;
};

class ScriptedPort final : public IQVCommEx {
public:
    // Called with the bytes of each Write call; returns the reads it makes available.
    using Responder = std::function<std::vector<ReadStep>(const Bytes& written)>;

    explicit ScriptedPort(plat::ManualClock& clock) : m_clock(clock) {}

    void queueRead(DWORD result, Bytes bytes) { m_reads.push_back({result, std::move(bytes)}); }
    void queueReply(Bytes bytes) { queueRead(0, std::move(bytes)); }
    void queueWriteResult(DWORD result, DWORD taken) { m_writeResults.push_back({result, taken}); }
    void setResponder(Responder r) { m_responder = std::move(r); }

    DWORD Read(BYTE* buffer, DWORD length, DWORD* received, DWORD timeoutMs) override
    {
        ++reads;
        *received = 0;
        if (m_reads.empty()) {
            m_clock.advance(timeoutMs);
            return 0x80000003u;
        }
        ReadStep step = std::move(m_reads.front());
        m_reads.pop_front();
        const DWORD n = std::min<DWORD>(length, DWORD(step.bytes.size()));
        std::copy_n(step.bytes.begin(), n, buffer);
        *received = n;
        return step.result;
    }
    DWORD Write(const BYTE* buffer, DWORD length, DWORD* written, DWORD) override
    {
        if (!m_writeResults.empty()) {
            const auto [result, taken] = m_writeResults.front();
            m_writeResults.pop_front();
            *written = std::min(taken, length);
            if (*written > 0) writes.emplace_back(buffer, buffer + *written);
            return result;
        }
        *written = length;
        writes.emplace_back(buffer, buffer + length);
        if (m_responder) {
            for (auto& step : m_responder(writes.back())) m_reads.push_back(std::move(step));
        }
        return 0;
    }
    DWORD Purge() override
    {
        ++purges;
        return 0;
    }
    DWORD SetFlowCtrlForced(DWORD on) override
    {
        flowControl.push_back(on);
        return 0;
    }
    DWORD RecoverySending() override
    {
        ++recoveries;
        return 0;
    }
    DWORD RegistReciveDataCallBack(const BYTE* prefix, DWORD prefixLength, QVC_RECEIVEDATA_PROC callback,
                                   void** registration, void* context) override
    {
        if (refuseRegistration) return 0x80000008u;
        prefixes.emplace_back(prefix, prefix + prefixLength);
        m_callback = callback;
        m_context = context;
        *registration = &m_handle;
        return 0;
    }
    DWORD UnregistReciveDataCallBack(void* registration) override
    {
        unregistered.push_back(registration);
        m_callback = nullptr;
        return 0;
    }
    bool GetPrinterDriverName(const char16_t*, char16_t*) override { return false; }

    // Hands a block to the registered receive procedure as the port library's thread would.
    BOOL deliver(const Bytes& block, void* handle = nullptr)
    {
        return m_callback
            ? m_callback(block.data(), DWORD(block.size()), handle ? handle : &m_handle, m_context)
            : FALSE;
    }
    void* handle() { return &m_handle; }
    // Every byte written, in order.
    Bytes allWritten() const
    {
        Bytes all;
        for (const auto& w : writes) all.insert(all.end(), w.begin(), w.end());
        return all;
    }

    std::vector<Bytes> writes;
    std::vector<Bytes> prefixes;
    std::vector<void*> unregistered;
    std::vector<DWORD> flowControl;
    int reads = 0;
    int purges = 0;
    int recoveries = 0;
    bool refuseRegistration = false;

private:
    plat::ManualClock& m_clock;
    std::deque<ReadStep> m_reads;
    std::deque<std::pair<DWORD, DWORD>> m_writeResults;
    Responder m_responder;
    QVC_RECEIVEDATA_PROC m_callback = nullptr;
    void* m_context = nullptr;
    int m_handle = 0;
};

// A manual clock for the whole test that moves on in 10 ms steps whenever the test thread, and
// every thread the code under test starts, waits on it.
class PumpedClock {
public:
    std::uint64_t now() const { return clock.nowMs(); }

    plat::ManualClock clock;

private:
    plat::ScopedClock m_scope{clock};
    plat::testing::RunningClock m_running{clock, 10};
};

inline std::string hex(const Bytes& b)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (BYTE c : b) {
        if (!s.empty()) s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

}   // namespace enginestest
