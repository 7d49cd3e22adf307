// Shared between the registry of windows and the message queues; not part of the public face.
#pragma once

#include "platform/base/KernelObject.h"
#include "platform/window/Window.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::win::detail {

class ThreadQueue;

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT periodMs;
    std::uint64_t dueMs;
    TIMERPROC proc;
};

struct SentMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;               // guarded by the sender's queue mutex
    ThreadQueue* sender = nullptr;   // null for notify messages; holds a reference while pending
};

// The message queue of one thread, waitable as a kernel object (signalled while it has input).
class ThreadQueue final : public plat::KernelObject {
public:
    explicit ThreadQueue(DWORD threadId) : tid(threadId) {}
    AcquireResult tryAcquire() override
    {
        return isSignalled() ? AcquireResult::Acquired : AcquireResult::NotSignalled;
    }
    bool isSignalled() override;
    // Wakes the thread after input was added (lock not held).
    void signal();

    const DWORD tid;
    std::mutex m;
    std::condition_variable_any cv;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    std::vector<Timer> timers;
    std::vector<HWND> dirty;   // windows waiting for WM_PAINT
    bool quit = false;
    int quitCode = 0;
    bool alive = true;
    // Only touched by the owning thread.
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    int sendDepth = 0;
    DWORD lastTime = 0;
    UINT_PTR nextTimerId = 0x7F00;
};

struct ClassInfo {
    std::u16string name;
    WNDCLASSW wc;
};

struct WindowData {
    HWND handle = nullptr;
    DWORD tid = 0;
    ThreadQueue* queue = nullptr;   // referenced
    std::u16string className;
    WNDPROC proc = nullptr;
    std::u16string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};             // in the parent's client coordinates (screen for top-level)
    HWND parent = nullptr;   // WS_CHILD parent
    HWND owner = nullptr;    // owner of a top-level window
    bool messageOnly = false;
    std::vector<HWND> children;   // z-order, top first; creation order for dialogs
    UINT_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::map<int, LONG_PTR> extra;
    std::vector<std::pair<std::u16string, HANDLE>> props;
    void* object = nullptr;
    void* state = nullptr;
    void (*stateDeleter)(void*) = nullptr;
    std::vector<UINT> systemMenu{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    HMENU menu = nullptr;   // the menu bar (SetMenu); its row is above the client area
    void* surface = nullptr;
    void (*surfaceDeleter)(void*) = nullptr;
    bool destroying = false;
};

struct Registry {
    // Hooks of the presentation and the class library.
    std::atomic<WindowObserver*> observer{nullptr};
    std::atomic<EventPump*> pump{nullptr};
    std::atomic<DWORD> pumpThread{0};
    std::atomic<MessageFilter> filter{nullptr};
    std::mutex m;
    std::unordered_map<std::uintptr_t, std::shared_ptr<WindowData>> windows;
    std::vector<HWND> topLevel;   // front to back
    std::uintptr_t nextHandle = 0x20000;
    std::vector<ClassInfo> classes;
    std::unordered_map<DWORD, ThreadQueue*> queues;
    HWND foreground = nullptr;
    std::atomic<std::uint32_t> keysDown[8] = {};   // 256 virtual keys
    int screenWidth = 1920;
    int screenHeight = 1080;
};

// Process-wide state: one registry, one queue per thread. The library is a shared object; these stay
// exported even in a build that hides its symbols.
#define POS_PROCESS_WIDE __attribute__((visibility("default")))

POS_PROCESS_WIDE Registry& registry();
// The system menu's side of the menu calls (Menus.cpp holds the program's menus).
BOOL removeSystemMenuItem(HMENU menu, UINT item, UINT flags);
int systemMenuItemCount(HMENU menu);
std::shared_ptr<WindowData> find(HWND hwnd);
// The calling thread's queue, created on first use.
POS_PROCESS_WIDE ThreadQueue* currentQueue();
// The queue of a thread, referenced (release it), or null.
ThreadQueue* queueOfThread(DWORD tid);
// A counted reference to a queue for the span of one call.
struct QueueRef {
    explicit QueueRef(ThreadQueue* queue) : q(queue) {}
    ~QueueRef()
    {
        if (q) q->release();
    }
    QueueRef(const QueueRef&) = delete;
    QueueRef& operator=(const QueueRef&) = delete;
    ThreadQueue* q;
};
LRESULT callProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Drops the window's timers and paint request (it is being destroyed).
void forgetWindow(ThreadQueue* q, HWND hwnd);
void addDirty(ThreadQueue* q, HWND hwnd);
bool removeDirty(ThreadQueue* q, HWND hwnd);
// Windows of a thread that ended: removed without messages.
void dropThreadWindows(DWORD tid);

inline const HWND kDesktop = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10000));

}   // namespace plat::win::detail
