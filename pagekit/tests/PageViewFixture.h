// The host side of a page view, as doubles: a host window answering the messages views send, a
// message box and an engine manager with device-information and customize-value managers, a
// page pane, and a view whose port calls are scripted. Waits run on JumpClock while the test
// thread answers what the view's worker sends it.
#pragma once

#include "pagekit/CertSlots.h"
#include "pagekit/CommonFormView.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/FormViewCtrl.h"
#include "pagekit/QVJSONFormView.h"
#include "pagekit/tests/MapParser.h"
#include "utility/include/HostMessages.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/ui/Afx.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pvtest {

// One message box call as the view made it. The thread is kept because views work on a worker
// while boxes belong on the window's thread, and a test can tell the two apart only by this id.
struct BoxCall {
    HWND owner;
    unsigned kind;
    std::u16string text;
    DWORD thread;
};

class RecordingBox : public IMessageBox {
public:
    int Show(HWND owner, unsigned kind, const std::u16string& text, const std::u16string*) override
    {
        // Boxes may come from the worker and from the test thread, so additions are locked. Tests
        // read calls without the lock, which holds as long as they read once the worker has ended.
        std::lock_guard<std::mutex> g(m_lock);
        calls.push_back({owner, kind, text, GetCurrentThreadId()});
        // The kind is a set of bits, and the ones under 0xF0000 are compared to find Yes/No
        // questions. Other boxes get IDOK whatever questionAnswer holds.
        return (kind & 0xF0000) == msgbox::kQuestionYesNo ? questionAnswer : IDOK;
    }
    std::vector<BoxCall> calls;
    int questionAnswer = IDOK;   // what Yes/No questions are answered

private:
    std::mutex m_lock;
};

class FixedCommandLine : public ICommandLineInfo {
public:
    bool GetValue(int, char16_t*, unsigned*) override { return false; }
    int GetMode() override { return mode; }
    int mode = 0;
};

// Results a script gives in turn; the last repeats.
template <typename T> struct Script {
    std::vector<T> values;
    size_t used = 0;
    // With no values the fallback is returned and used stays put, so a script filled in after the
    // view was set up still starts at its first value. With {fail, fail, 0} the calls give fail,
    // fail, 0, 0 and so on, the index being held at the last element.
    T next(T otherwise)
    {
        if (values.empty()) return otherwise;
        const T v = values[std::min(used, values.size() - 1)];
        ++used;
        return v;
    }
};

// Records mode changes and applies in a log it shares with its owner, and returns results a test
// can set. Calls without a member behind them give a fixed number and leave their output arguments
// alone.
class DeviceInfoDouble : public IDeviceInfoManager {
public:
    int RegisterCallback(EngineCallback, void*) override { return 0; }
    int UnregisterCallback() override { return 0; }
    int GetJOSNParser(int, IDeviceJsonParser**) override { return kEngineNone; }
    int Load() override
    {
        // Counted before the sleep, so a load still in progress already shows in loads.
        ++loads;
        if (loadTakesMs) plat::sleepMs(loadTakesMs);
        const int r = loadResults.next(1);
        // A result other than 1 leaves loaded as it was; a failed reload does not unload.
        if (r == 1) loaded = true;
        return r;
    }
    void Unload() override { loaded = false; }
    bool IsLoad() override { return loaded; }
    int GetCommand(int, int, const void*, DWORD, BYTE*, DWORD*) override { return 0; }
    int ModeIn() override
    {
        log.push_back("info IN");
        return modeIn;
    }
    int ModeOut() override
    {
        log.push_back("info OUT");
        return 1;
    }
    int SetDeviceInfo(int) override
    {
        log.push_back("apply");
        return apply;
    }
    int GetValueLength(const char*, DWORD*) override { return 0; }
    int GetValueAsInt(const char*, int*) override { return 0; }
    // The buffer is zeroed before the lookup, so a missing or oversized value returns 0 with an
    // empty string in it.
    int GetValue(const char* key, char* buffer, DWORD size) override
    {
        if (!buffer || size == 0) return kEngineBadArgument;
        std::memset(buffer, 0, size);
        auto it = values.find(key);
        // The value must be shorter than the buffer so that one zero stays behind it as
        // terminator: a value of 4 characters needs a size of at least 5.
        if (it == values.end() || it->second.size() >= size) return 0;
        std::memcpy(buffer, it->second.data(), it->second.size());
        return 1;
    }
    int SetBlockData(const char*, const char*, const BYTE*, DWORD, int) override { return 0; }
    int GetBlockData(const char*, const char*, BYTE*, DWORD, DWORD*, int) override { return 0; }
    int DeleteBlockData(const char*, const char*) override { return 0; }
    int GetBlockDataInfo(IDeviceJsonParser**) override { return 0; }
    void SetLoadFlag(BYTE flag) override { loadFlag = flag; }
    int SetValue(const char*, const char*, int) override { return 0; }

    bool loaded = false;
    int loads = 0;
    // SetLoadFlag takes a BYTE, so -1 can come from no call and means the flag was never set.
    int loadFlag = -1;
    std::uint32_t loadTakesMs = 0;
    Script<int> loadResults;
    int modeIn = 1;
    int apply = 1;
    std::map<std::string, std::string> values;
    // A reference to the owner's log, so that the entries of several managers stand in one order;
    // the owner must outlive this double.
    std::vector<std::string>& log;
    explicit DeviceInfoDouble(std::vector<std::string>& l) : log(l) {}
};

// A device-information double, loaded, whose parsers are key maps: the data held (kind 0) and the
// request being built (kind 1).
class KeyMapDeviceInfo : public DeviceInfoDouble {
public:
    explicit KeyMapDeviceInfo(std::vector<std::string>& log) : DeviceInfoDouble(log) { loaded = true; }
    // Hands out pointers to the two members, so they stay valid as long as this double and the
    // caller must not delete them. Filling held before the call, or reading request after it,
    // works on the same maps the code under test uses.
    int GetJOSNParser(int kind, IDeviceJsonParser** parser) override
    {
        if (kind != 0 && kind != 1) return -5000;
        *parser = kind == 0 ? &held : &request;
        return 1;
    }
    MapParser held, request;
};

// The printer's "Network" block items as a device-information manager: upload commands are
// "UP item\n" and the sealed bytes; every write and deletion is logged ("set key", "delete key");
// the write of `failSet` fails once (-1008).
class BlockStore : public IDeviceInfoManager {
public:
    int RegisterCallback(EngineCallback, void*) override { return 0; }
    int UnregisterCallback() override { return 0; }
    int GetJOSNParser(int, IDeviceJsonParser**) override { return -5002; }
    int Load() override { return 1; }
    void Unload() override {}
    bool IsLoad() override { return true; }
    // Works in two calls. With no output, or one too small, it stores the needed size and returns
    // NeedsSize; the second call copies the bytes and stores their count. Item "AB" with 3 data
    // bytes gives "UP AB\n", 6 bytes, plus 3, so 9. A wrong command or input size is refused
    // before the request is read.
    int GetCommand(int command, int, const void* input, DWORD inputSize, BYTE* output, DWORD* size) override
    {
        if (command != pagekit::util::kUploadCommandId || inputSize != sizeof(pagekit::UploadRequest) ||
            !size)
            return -5000;
        const auto* r = static_cast<const pagekit::UploadRequest*>(input);
        std::string bytes = "UP " + std::string(r->item) + "\n";
        // Appended by length, as the data may contain zero bytes.
        bytes.append(reinterpret_cast<const char*>(r->data), r->dataLength);
        if (!output || *size < bytes.size()) {
            *size = DWORD(bytes.size());
            return pagekit::util::NeedsSize;
        }
        std::memcpy(output, bytes.data(), bytes.size());
        *size = DWORD(bytes.size());
        return 1;
    }
    int ModeIn() override { return 1; }
    int ModeOut() override { return 1; }
    int SetDeviceInfo(int) override { return 1; }
    int GetValueLength(const char*, DWORD*) override { return 0; }
    int GetValueAsInt(const char*, int*) override { return 0; }
    int GetValue(const char*, char*, DWORD) override { return 0; }
    int SetBlockData(const char* name, const char* key, const BYTE* data, DWORD length, int) override
    {
        // Logged before the checks, so writes that are refused or made to fail appear in the log
        // too.
        log.push_back(std::string("set ") + key);
        if (std::string(name) != "Network") return -5000;
        // The key is cleared as it is used, so a retry of the same item goes through. A write
        // under another block name returns earlier and does not use it up.
        if (failSet == key) {
            failSet.clear();
            return -1008;
        }
        items[key] = pagekit::Bytes(data, data + length);
        return 1;
    }
    // The stored length goes to needed on success as well as on NeedsSize, so a caller can ask
    // with size 0 first and allocate from the answer. For a missing item needed is left unwritten.
    int GetBlockData(const char*, const char* key, BYTE* buffer, DWORD size, DWORD* needed, int) override
    {
        auto it = items.find(key);
        if (it == items.end()) return pagekit::certslot::NotFound;
        *needed = DWORD(it->second.size());
        if (size < it->second.size()) return pagekit::util::NeedsSize;
        std::memcpy(buffer, it->second.data(), it->second.size());
        return 1;
    }
    int DeleteBlockData(const char*, const char* key) override
    {
        // Deletions of missing items are logged as well; the return value tells them apart, since
        // erase gives the number of entries removed.
        log.push_back(std::string("delete ") + key);
        return items.erase(key) ? 1 : pagekit::certslot::NotFound;
    }
    int GetBlockDataInfo(IDeviceJsonParser**) override { return -5002; }
    void SetLoadFlag(BYTE) override {}
    int SetValue(const char*, const char*, int) override { return 1; }

    // An item opened with the built-in pass phrase; "<none>" when it is missing or does not open.
    std::string plain(const std::string& key) const
    {
        pagekit::Bytes out;
        auto it = items.find(key);
        if (it == items.end() || !pagekit::DecryptWithBuiltInPassPhrase(it->second, out)) return "<none>";
        return std::string(out.begin(), out.end());
    }

    std::map<std::string, pagekit::Bytes> items;
    std::vector<std::string> log;
    std::string failSet;
};

// Logs its mode changes to the same log as the device-information double, so a test can check how
// the two managers' "IN" and "OUT" entries interleave. Setting modeIn makes entering the mode
// fail.
class CustomizeValueDouble : public ICustomizeValueManager {
public:
    explicit CustomizeValueDouble(std::vector<std::string>& l) : log(l) {}
    int RegisterCallback(EngineCallback, void*) override { return 0; }
    int UnregisterCallback() override { return 0; }
    int ModeIn() override
    {
        log.push_back("cv IN");
        return modeIn;
    }
    int ModeOut() override
    {
        log.push_back("cv OUT");
        return 1;
    }
    int Set(const void*, int) override { return 1; }
    int SetSP(const void*, int) override { return 1; }
    int Get(int, int*) override { return 1; }
    int GetSP(int, int*) override { return 1; }
    int IsSupport(int) override { return 1; }
    int IsSupportSP(int) override { return 1; }
    int GetCommand(int, int, int, BYTE*, DWORD*) override { return 0; }
    int modeIn = 1;
    std::vector<std::string>& log;
};

class EngineManagerDouble : public IEngineManager {
public:
    EngineManagerDouble() : info(log), values(log) {}
    // Success is 0 here, while the managers it hands out report success with 1. An unknown type
    // returns -2 without writing out or counting.
    int GetManager(int type, void** out) override
    {
        // Each pointer is converted to its interface before it becomes a void*, because the
        // receiver casts it straight back to that interface and no adjustment is possible
        // afterwards.
        if (type == enginetype::DeviceInfo)
            *out = static_cast<IDeviceInfoManager*>(&info);
        else if (type == enginetype::CustomizeValue)
            *out = static_cast<ICustomizeValueManager*>(&values);
        else
            return -2;
        ++held;
        return 0;
    }
    int ReleaseManager(int) override
    {
        --held;
        return 0;
    }
    // Declared before the two doubles, which keep references to it: members are built in this
    // order and destroyed in reverse, so the log outlasts both.
    std::vector<std::string> log;
    DeviceInfoDouble info;
    CustomizeValueDouble values;
    // Managers handed out and not yet released, of both types together; 0 after a balanced run.
    int held = 0;
};

// The main frame as a view sees it.
class HostWindow : public CWnd {
public:
    // The handlers capture this, so the window must stay at the address where it was built. They
    // run on the thread that owns the window, which is why a worker's messages need the test
    // thread to pump.
    HostWindow()
    {
        // The type comes in the first parameter and the address of the caller's pointer in the
        // second. A type not listed, or the engine manager while offerEngines is false, leaves
        // that pointer untouched, so the caller's initial value is its answer.
        on(WM_REQUEST_INTERFACE, [this](WPARAM type, LPARAM out) -> LRESULT {
            void** p = reinterpret_cast<void**>(out);
            if (type == reqif::MessageBox) *p = static_cast<IMessageBox*>(&box);
            if (type == reqif::CommandLine) *p = static_cast<ICommandLineInfo*>(&commandLine);
            if (type == reqif::EngineManager && offerEngines) *p = static_cast<IEngineManager*>(&engines);
            return 0;
        });
        on(WM_STATUS_QUERY, [this](WPARAM w, LPARAM) -> LRESULT {
            // With answerState off the caller's int is not written although the result is still 1,
            // which plays a host that replies without a state.
            if (answerState) *reinterpret_cast<int*>(w) = state;
            return 1;
        });
        // Writes the state and whether the printer is usable. With readyAfter 3 the first three
        // reports say no and the fourth yes, since the count is raised before it is compared. At
        // -1 the test stops at its first half, so readyAsked does not move.
        on(WM_STATUS_READY, [this](WPARAM w, LPARAM l) -> LRESULT {
            *reinterpret_cast<int*>(w) = state;
            *reinterpret_cast<bool*>(l) = readyAfter >= 0 && ++readyAsked > readyAfter;
            return 1;
        });
        on(WM_BATCH_SET_MODIFIED, [this](WPARAM, LPARAM) -> LRESULT {
            modified = true;
            return 1;
        });
        on(WM_BATCH_CLEAR_MODIFIED, [this](WPARAM, LPARAM) -> LRESULT {
            modified = false;
            return 1;
        });
        // Values are kept in the order they arrive, so a test sees a disable followed by an enable
        // and not just the final state.
        on(WM_BATCH_ENABLE, [this](WPARAM w, LPARAM) -> LRESULT {
            enabled.push_back(static_cast<int>(w));
            return 1;
        });
        // The handler counts the request and destroys nothing, so the window is still there for
        // the test to examine.
        on(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
            ++closes;
            return 0;
        });
    }
    RecordingBox box;
    FixedCommandLine commandLine;
    EngineManagerDouble engines;
    bool offerEngines = true;
    bool answerState = true;
    int state = 0;
    int readyAfter = 0;   // ready reports that say "not usable" first; -1 never usable
    int readyAsked = 0;
    bool modified = false;
    std::vector<int> enabled;
    int closes = 0;
};

// The port calls of a view, scripted; what was called is recorded with the clock's time.
template <typename Base> class PortScriptView : public Base {
public:
    template <typename... A> explicit PortScriptView(A&&... a) : Base(std::forward<A>(a)...) {}

    bool loaded = true;
    DWORD bindResult = 0;
    // An empty script means each open succeeds, while an empty commTests means each communication
    // test fails; a test that needs an answering printer has to fill the latter.
    Script<DWORD> opens;   // default 0
    DWORD initResult = 0;
    Script<DWORD> commTests;   // default failure
    DWORD statusResult = 0;
    // Neither this list nor commTestTimes is locked. They are filled on whichever thread runs the
    // port calls, so read them after runOnWorker has returned.
    std::vector<std::string> calls;
    std::vector<std::uint64_t> commTestTimes;
    // Atomic, unlike the lists, so it can be read while a worker is still calling the port.
    std::atomic<int> closes{0};

    using Base::ReopenPortMode;

protected:
    bool PortLoaded() override { return loaded; }
    DWORD PortClose() override
    {
        ++closes;
        calls.push_back("close");
        return 0;
    }
    DWORD PortOpen(DWORD mode) override
    {
        calls.push_back("open " + std::to_string(mode));
        return opens.next(0);
    }
    DWORD PortBind(const PortEntry&) override
    {
        calls.push_back("bind");
        return bindResult;
    }
    DWORD PortInitialize() override
    {
        calls.push_back("init");
        return initResult;
    }
    DWORD PortCommunicationTest(PortEntry&) override
    {
        // Taken from the installed clock, so under a JumpClock the differences between entries are
        // exactly the waits the view asked for.
        commTestTimes.push_back(plat::clock().nowMs());
        return commTests.next(0x80000001u);
    }
    DWORD PortStatus(DWORD* s) override
    {
        *s = 0;
        return statusResult;
    }
};

// The smallest template a view needs here: a child style, because the view sits inside the pane,
// and an id that can differ between views of one test.
inline plat::ui::DialogTemplate viewTemplate(UINT id = 101)
{
    plat::ui::DialogTemplate t;
    t.id = id;
    t.cx = 80;
    t.cy = 40;
    t.style = WS_CHILD;
    return t;
}

// A test clock whose timed waits end at once with the clock moved to their deadline, so that a
// worker's sleeps take no real time and every time it measures is exact. Untimed waits (a sent
// message's) wait for real.
class JumpClock final : public plat::Clock {
public:
    explicit JumpClock(std::uint64_t start = 1000) : m_now(start) {}
    std::uint64_t nowMs() const override { return m_now.load(); }
    // Returns true after an untimed wait and false for a deadline reached. The timed branch
    // neither blocks nor gives up the lock, so nothing can be signalled during it and each timed
    // wait ends as a timeout.
    bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                   std::uint64_t deadline) override
    {
        if (deadline == plat::kNever) {
            // Can wake without a cause, as condition variables may, so the caller has to check its
            // own condition again.
            cv.wait(lock);
            return true;
        }
        std::uint64_t now = m_now.load();
        // Moves the clock forward only. From 1000, a deadline of 1500 sets 1500, and another
        // thread's deadline of 1200 then changes nothing. When the exchange fails, now is reloaded
        // and compared again, so two threads cannot set the time back.
        while (now < deadline && !m_now.compare_exchange_weak(now, deadline)) {}
        return false;
    }
    // Timed waits never block on this clock, so there are none to wake.
    void wakeAll() override {}

private:
    std::atomic<std::uint64_t> m_now;
};

// Progress positions of a job, from any thread.
inline std::mutex g_stepLock;
// Shared by all tests of the program, because the progress callback is a plain function pointer
// with no place for a test's own data.
inline std::vector<int> g_steps;
inline void recordStep(int position, CEngineCommCtrl*)
{
    std::lock_guard<std::mutex> g(g_stepLock);
    g_steps.push_back(position);
}
// Swapping under the lock returns and empties the list in one step, so a position recorded
// meanwhile lands in this result or in the next one, never in both.
inline std::vector<int> takeSteps()
{
    std::lock_guard<std::mutex> g(g_stepLock);
    std::vector<int> s;
    s.swap(g_steps);
    return s;
}

// A controller with one view made by the test.
class OneViewCtrl : public CFormViewCtrl {
public:
    explicit OneViewCtrl(std::function<CPageView*()> make) : CFormViewCtrl(0x10100), m_make(std::move(make))
    {}
    // Called while the controller sets itself up, not when it is constructed, so the maker must
    // still be callable at that point.
    void CreateViews() override { AddView(m_make()); }

private:
    std::function<CPageView*()> m_make;
};

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        // Zeroing gives empty strings and a flag word of 0 in the port entry; tests rely on these
        // and set just what they need.
        std::memset(&m_block, 0, sizeof m_block);
        m_block.nLangId = 0x409;
        m_block.nInterfaceType = iftype::Usb;
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 500, 400}, nullptr, 0));
        ASSERT_TRUE(m_pane.CreateEx(0, nullptr, u"pane", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 400, 300},
                                    nullptr, 0));
        // Drops positions an earlier test left in the shared list.
        takeSteps();
    }
    void TearDown() override
    {
        // The controller was given the addresses of the host, the pane and the block, so it goes
        // first, while they all still exist.
        m_ctrl.reset();
        m_pane.DestroyWindow();
        m_host.DestroyWindow();
    }

    template <typename V> V* makeView(std::function<V*()> make)
    {
        V* made = nullptr;
        // The lambda refers to locals of makeView, so it may run during Initialize but not after
        // this function returns. If it is never run, made stays null, which is why tests check the
        // returned pointer.
        m_ctrl = std::make_unique<OneViewCtrl>([&]() -> CPageView* { return made = make(); });
        EXPECT_EQ(m_ctrl->Initialize(&m_host, &m_pane, &m_block), 0);
        return made;
    }

    // Runs fn on a worker while this thread answers what it sends (bounded in real time).
    template <typename Fn> int runOnWorker(Fn fn)
    {
        // Set after result is written. The result itself needs no lock, because it is read after
        // the join.
        std::atomic<bool> done{false};
        int result = 0;
        std::thread worker([&] {
            result = fn();
            done = true;
        });
        // Measured on the real clock: a JumpClock can leap a minute ahead in an instant and would
        // end the loop at once.
        const auto realLimit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < realLimit) {
            // A message sent by the worker blocks it until this thread, which owns the windows,
            // handles it; without pumping, both would wait for each other.
            plat::win::pumpUntilIdle();
            // A real sleep, so that the loop does not keep a processor busy; a wait on a JumpClock
            // would return immediately.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        worker.join();
        return result;
    }

    SharedAppInfo m_block;
    HostWindow m_host;
    CWnd m_pane;
    // Declared last and so destroyed first, the same order TearDown keeps.
    std::unique_ptr<OneViewCtrl> m_ctrl;
};

}   // namespace pvtest
