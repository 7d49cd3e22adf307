// What the output parts' tests share, whichever device core's double they run on (the kit's own
// fixture, `IoFixture.h`, and a service's port fixture): byte strings written as lists, the
// machine root with the logical device "Printer1", runs of the test clock until a call returns,
// and the workers' helpers (a clock that moves while they run, a worker that says it ended).
#pragma once

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrRecords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace printerkit::testing {

inline CStringEx bytes(std::initializer_list<int> list)
{
    CStringEx s;
    for (int b : list) s.push_back(static_cast<BYTE>(b));
    return s;
}

inline CStringEx text(const char* t)
{
    return CStringEx(t, static_cast<int>(std::char_traits<char>::length(t)));
}

inline CStringEx cat(std::initializer_list<CStringEx> parts)
{
    CStringEx out;
    for (const auto& p : parts) out.Append(p);
    return out;
}

// One output row of a port-part table: the completion request (0x10003) and OptionSendSync set, and
// the writes the core's double has seen so far forgotten.
template <typename Fake>
void setOutputRow(CPtrBaseProperty& property, CPtrOptions& options, Fake& fake, LONG completion, LONG sendSync)
{
    property.SetPropertyNumber(pid::CompletionRequest, completion, -1, 1);
    options.SetOption(2, sendSync, 0);
    fake.clearWrites();
}

// The port part's OutputCommand of data with its record: success, no extended code, and the first
// write the core's double sees is the bytes expected.
template <typename IO, typename Fake>
void expectOutputWrites(IO& io, const Fake& fake, const CStringEx& data, const PTR_DATA_INFO& info, const CStringEx& expected)
{
    LONG ext = -1;
    EXPECT_EQ(io.OutputCommand(data, info, &ext), plat::opos::OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    ASSERT_TRUE(fake.waitWrites(1));
    EXPECT_EQ(fake.writes()[0], std::string(expected.begin(), expected.end()));
}

class NamedProperty : public PropertyDouble {
public:
    std::u16string GetDeviceName() override { return u"PRINTER1"; }
};

// A machine root of the test's own with the logical device Printer1, whose port is a TCP address
// nothing answers on (the core's double stands in for the printer). Gone with the object.
class PrinterOneRoot {
public:
    static constexpr const char16_t* kPort = u"TCP:127.0.0.1:9";

    explicit PrinterOneRoot(const char* prefix)
    {
        std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
        m_root = ::mkdtemp(tmpl.data());
        ::setenv("POSSUITE_ROOT", m_root.c_str(), 1);
        plat::resetMachineRoot();
        plat::resetRegistry();
    }
    ~PrinterOneRoot() { plat::removeTree(m_root); }
    PrinterOneRoot(const PrinterOneRoot&) = delete;
    PrinterOneRoot& operator=(const PrinterOneRoot&) = delete;
    const std::string& path() const { return m_root; }

    // The device's key with its Port value: whether it was written.
    static bool WriteDeviceKey()
    {
        HKEY key = nullptr;
        const std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1";
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        const std::u16string port = kPort;
        RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>((port.size() + 1) * 2));
        RegCloseKey(key);
        return true;
    }

private:
    std::string m_root;
};

// Runs fn on a run of the clock, which moves in steps of stepMs only while every thread of the
// test waits on it (fn's, the port part's and the core double's take part through the test
// thread). Returns fn's result and the clock time it took (each sleep costs at least one step).
// during runs once, when fn's output reached the printer (the fake's writes grew) and every
// thread waits.
template <typename Fake>
std::pair<LONG, std::uint64_t> DriveOnClock(plat::ManualClock& clock, Fake& fake, std::function<LONG()> fn,
                                            std::uint64_t stepMs, std::function<void()> during)
{
    const std::uint64_t start = clock.nowMs();
    std::uint64_t end = start;
    LONG r = 0;
    plat::ManualClock::RunOptions run;
    run.stepMs = stepMs;
    bool once = false;
    const size_t writesBefore = fake.writes().size();
    if (during)
        run.onIdle = [&] {
            if (once || fake.writes().size() <= writesBefore) return false;
            once = true;
            during();
            return true;
        };
    clock.run(
        [&] {
            r = fn();
            end = clock.nowMs();
        },
        run);
    return {r, end - start};
}

// Moves the manual clock while the workers run.
class Ticker {
public:
    Ticker(plat::ManualClock& clock, std::uint64_t stepMs)
        : m_thread([this, &clock, stepMs] {
              while (!m_stop) {
                  clock.advance(stepMs);
                  std::this_thread::sleep_for(std::chrono::microseconds(500));
              }
          })
    {}
    ~Ticker()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

template <typename P> bool eventually(P pred, int realMs = 10000)
{
    for (int i = 0; i < realMs; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

// A worker that records its end; it ends before this object's members go.
template <typename Base> class Worker : public Base {
public:
    using Base::Base;
    ~Worker() override { this->Stop(); }
    DWORD Run() override
    {
        const DWORD r = Base::Run();
        ended = true;
        return r;
    }
    void SetLastId(LONG id) { this->m_lastId = id; }
    std::atomic<bool> ended{false};
};

}   // namespace printerkit::testing
