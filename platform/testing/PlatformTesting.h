// What the platform's tests share: bounded waits for what other threads do, runs of a manual clock
// that move it while every thread of the test waits on it, folders of their own under the
// system's temporary folder, a fresh machine root per test, and byte builders.
// The outside stand-ins' and the suite's test helpers build on this header.
#pragma once

#include "platform/base/Clock.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plat::testing {

// Polls a condition that another thread or process makes true, in short real steps; false when
// it still does not hold after `realMs` of real time.
template <class P> bool eventually(P pred, int realMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The same for a condition that waits on the test clock: every look (5 ms of real time apart)
// moves `clock` by `stepMs`; false after `looks` looks. Only for code whose threads wait on real
// sockets between clock waits, which would hold a run of the clock still (runInSteps,
// RunningClock are the way for everything else).
template <class P> bool eventuallyAdvancing(plat::ManualClock& clock, DWORD stepMs, P pred, int looks = 400)
{
    for (int i = 0; i < looks; ++i) {
        if (pred()) return true;
        clock.advance(stepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

// Runs fn in a run of clock (ManualClock::run) that moves in whole steps of stepMs.
inline void runInSteps(plat::ManualClock& clock, std::uint64_t stepMs, const std::function<void()>& fn)
{
    plat::ManualClock::RunOptions options;
    options.stepMs = stepMs;
    clock.run(fn, options);
}

// Runs fn in a run of clock (ManualClock::run); the clock time fn took.
inline std::uint64_t clockTimeOf(plat::ManualClock& clock, const std::function<void()>& fn)
{
    const std::uint64_t start = clock.nowMs();
    std::uint64_t end = start;
    clock.run([&] {
        fn();
        end = clock.nowMs();
    });
    return end - start;
}

// Moves a manual clock by itself for as long as the object lives: the constructing thread (the
// test thread) takes part in a run of it, and so does every thread it starts through the platform;
// whenever all of them wait on the clock, the clock moves to the earliest deadline among them (or
// in whole steps of stepMs towards it). A thread that blocks outside the clock holds it still.
class RunningClock {
public:
    explicit RunningClock(plat::ManualClock& clock, std::uint64_t stepMs = 0)
        : m_clock(clock), m_part(clock.takePart())
    {
        // A thread of its own, not of the run: it only hosts the run's thread, which waits until
        // the object goes.
        m_runner = std::thread([this, stepMs] {
            plat::ManualClock::RunOptions options;
            options.stepMs = stepMs;
            m_clock.run(
                [this] {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    while (!m_stop) m_clock.waitUntil(m_stopped, lock, plat::kNever);
                },
                options);
        });
    }
    ~RunningClock()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_clock.notify(m_stopped);
        m_runner.join();
    }
    RunningClock(const RunningClock&) = delete;
    RunningClock& operator=(const RunningClock&) = delete;

private:
    plat::ManualClock& m_clock;
    plat::ClockPart m_part;
    std::mutex m_mutex;
    std::condition_variable_any m_stopped;
    bool m_stop = false;
    std::thread m_runner;
};

// The system's temporary folder: $TMPDIR, else /tmp. Never the machine root's Temp.
inline std::string systemTempFolder()
{
    std::string tmp = getEnv("TMPDIR", "/tmp");
    return tmp.empty() ? std::string("/tmp") : tmp;
}

// A folder of its own (0700, random name) under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "possuite-test")
    {
        std::string pattern = joinPath(systemTempFolder(), std::string(prefix) + "-XXXXXX");
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        m_path = pattern;
    }
    ~TempFolder()
    {
        if (!m_path.empty()) removeTree(m_path);
    }
    TempFolder(TempFolder&& other) noexcept : m_path(std::move(other.m_path)) { other.m_path.clear(); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;

    const std::string& path() const { return m_path; }
    // A path below the folder.
    std::string at(std::string_view rel) const { return joinPath(m_path, rel); }

private:
    std::string m_path;
};

// Names `path` as the machine root (POSSUITE_ROOT) for as long as the object lives; then the
// earlier value comes back.
class ScopedMachineRoot {
public:
    explicit ScopedMachineRoot(const std::string& path)
    {
        if (const char* before = std::getenv("POSSUITE_ROOT")) m_before = before;
        ::setenv("POSSUITE_ROOT", path.c_str(), 1);
        resetMachineRoot();
    }
    ~ScopedMachineRoot()
    {
        if (m_before)
            ::setenv("POSSUITE_ROOT", m_before->c_str(), 1);
        else
            ::unsetenv("POSSUITE_ROOT");
        resetMachineRoot();
    }
    ScopedMachineRoot(const ScopedMachineRoot&) = delete;
    ScopedMachineRoot& operator=(const ScopedMachineRoot&) = delete;

private:
    std::optional<std::string> m_before;
};

// A fresh machine root in a folder of its own, removed when the object goes.
class MachineRoot {
public:
    explicit MachineRoot(std::string_view prefix = "possuite-test")
        : m_folder(prefix), m_scope(m_folder.path())
    {}

    const std::string& path() const { return m_folder.path(); }
    std::string at(std::string_view rel) const { return m_folder.at(rel); }

private:
    TempFolder m_folder;
    ScopedMachineRoot m_scope;
};

// A fresh machine root for every test of a fixture; `m_root` is its path.
class MachineRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_machine.emplace();
        m_root = m_machine->path();
    }
    void TearDown() override { m_machine.reset(); }
    // A path below the root.
    std::string at(std::string_view rel) const { return joinPath(m_root, rel); }

    std::string m_root;

private:
    std::optional<MachineRoot> m_machine;
};

// Byte strings written as numbers ({0x1B, 0x40}) or as text, in the container a test compares.
using Bytes = std::vector<std::uint8_t>;

template <class Out = Bytes> Out bytes(std::initializer_list<int> v)
{
    Out out;
    for (int x : v) out.push_back(static_cast<typename Out::value_type>(x));
    return out;
}

template <class Out = Bytes> Out textBytes(std::string_view text) { return Out(text.begin(), text.end()); }

// One byte string after the other (bring it in with `using plat::testing::operator+`).
inline Bytes operator+(Bytes a, const Bytes& c)
{
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

}   // namespace plat::testing
