// What the builders' tests of both services share: the scripted symbol-image library
// (FakeBarcodeImageLib.cpp) as a test reaches it, byte builders, and a forked process that holds
// the named barcode mutex.
#pragma once

#include "outside/BarcodeImageLib/BarcodeImageLib.h"
#include "platform/base/Module.h"
#include "platform/base/Sync.h"
#include "printerkit/barcode/CPtrBaseBarcode.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace printerkit::barcodetest {

inline const std::string kFakeFolder = std::string(POS_BIN_DIR) + "/tests/fakebarcode";

// The scripted library's own exports.
struct Fake {
    void (*reset)() = nullptr;
    void (*answer)(int32_t, int32_t, int32_t) = nullptr;
    void (*picture)(const uint8_t*, int32_t) = nullptr;
    int32_t (*calls)() = nullptr;
    int32_t (*call)(int32_t, int32_t*, int32_t*, MakeBarcodeOptions*, char*, char*) = nullptr;

    // Loads the library from folder; false when it or one of its exports is missing.
    bool load(const std::string& folder)
    {
        HMODULE m = plat::loadModuleFromFolder(folder, "BarcodeImageLib.so");
        if (!m) return false;
        reset = plat::symbol<void (*)()>(m, "FakeBil_Reset");
        answer = plat::symbol<void (*)(int32_t, int32_t, int32_t)>(m, "FakeBil_Answer");
        picture = plat::symbol<void (*)(const uint8_t*, int32_t)>(m, "FakeBil_Picture");
        calls = plat::symbol<int32_t (*)()>(m, "FakeBil_Calls");
        call = plat::symbol<int32_t (*)(int32_t, int32_t*, int32_t*, MakeBarcodeOptions*, char*, char*)>(
            m, "FakeBil_Call");
        return reset && answer && picture && calls && call;
    }
};

// One call the library recorded.
struct Recorded {
    int32_t code = 0, widthIn = 0, length = 0;
    MakeBarcodeOptions options{};
    std::string data, component;
};

inline std::vector<Recorded> recordedCalls(const Fake& fake)
{
    std::vector<Recorded> out;
    for (int32_t i = 0; i < fake.calls(); ++i) {
        Recorded r;
        char data[256], component[256];
        r.length = fake.call(i, &r.code, &r.widthIn, &r.options, data, component);
        r.data = data;
        r.component = component;
        out.push_back(r);
    }
    return out;
}

inline CStringEx bytes(std::initializer_list<int> b)
{
    CStringEx out;
    for (int v : b) out.push_back(static_cast<BYTE>(v));
    return out;
}
inline CStringEx text(const std::string& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }
inline CStringEx cat(std::initializer_list<CStringEx> parts)
{
    CStringEx out;
    for (const CStringEx& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline std::string hex(const CStringEx& b)
{
    std::string s;
    char buf[4];
    for (BYTE v : b) {
        std::snprintf(buf, sizeof buf, "%02X ", v);
        s += buf;
    }
    return s;
}
inline bool contains(const CStringEx& hay, const CStringEx& needle)
{
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// Another process that holds the named barcode mutex from start() until release().
class MutexHoldingProcess {
public:
    MutexHoldingProcess() = default;
    MutexHoldingProcess(const MutexHoldingProcess&) = delete;
    MutexHoldingProcess& operator=(const MutexHoldingProcess&) = delete;
    ~MutexHoldingProcess() { release(); }

    // True once the child reported that it owns the mutex.
    bool start()
    {
        int up[2], down[2];
        if (pipe(up) != 0) return false;
        if (pipe(down) != 0) return false;
        m_child = fork();
        if (m_child == 0) {
            ::close(up[0]);
            ::close(down[1]);
            HANDLE m = CreateMutexW(nullptr, TRUE, CPtrAbstractBarcode::kMutexName);
            char c = m ? 'o' : 'x';
            (void)!::write(up[1], &c, 1);
            (void)!::read(down[0], &c, 1);
            if (m) ReleaseMutex(m);
            _exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        m_down = down[1];
        char c = 0;
        const bool owned = ::read(up[0], &c, 1) == 1 && c == 'o';
        ::close(up[0]);
        return owned;
    }
    // Lets the child give the mutex back and end; true when it ended.
    bool release()
    {
        if (m_child <= 0) return false;
        char c = 'x';
        (void)!::write(m_down, &c, 1);
        ::close(m_down);
        int status = 0;
        const bool ended = waitpid(m_child, &status, 0) == m_child;
        m_child = -1;
        return ended;
    }

private:
    pid_t m_child = -1;
    int m_down = -1;
};

}   // namespace printerkit::barcodetest
