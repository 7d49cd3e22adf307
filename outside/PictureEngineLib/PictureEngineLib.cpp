// The picture library over the host's port object. Handles are slots of one table, so that a stale
// or foreign pointer given to Finalize is recognised and refused.
#include "outside/PictureEngineLib/PictureEngineLib.h"

#include "outside/EngineAbi/EngineAbi.h"
#include "outside/EngineKit/HandleTable.h"

#include <mutex>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
// Given to each port write, so a buffer sent in pieces gets it afresh per piece.
constexpr DWORD kWriteMs = 5000;

// The port is borrowed: no code here deletes it. The lock keeps callback and context a matching
// pair.
struct Slot {
    bool used = false;
    engineabi::IPortIo* port = nullptr;
    std::mutex lock;
    PEL_CALLBACK callback = nullptr;
    void* context = nullptr;
};

enginekit::HandleTable<Slot, 16> g_handles;

Slot* live(void* handle) { return g_handles.Live(handle); }

// Copies the pair under the lock but calls after releasing it, so a callback may itself register
// or unregister on this handle without deadlocking.
void progress(Slot& s, int percent)
{
    PEL_CALLBACK cb;
    void* ctx;
    {
        std::lock_guard hold(s.lock);
        cb = s.callback;
        ctx = s.context;
    }
    if (cb) cb(percent, ctx);
}

// Resumes after partial writes: if 4 of 11 bytes go, the next call starts at offset 4 with 7 left.
// A successful call that moved nothing counts as failure, or the loop might never end.
int write(Slot& s, const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD count = 0;
        const DWORD r = s.port->Write(bytes.data() + done, DWORD(bytes.size() - done), &count, kWriteMs);
        if (r != 0 || count == 0) return PEL_WRITE_FAILED;
        done += count;
    }
    return PEL_OK;
}

bool validScale(int v) { return v == 1 || v == 2; }

// Arguments are checked before any progress is reported. The length 06 00 counts the six bytes
// after it, from 0x30 to y. Progress reaches 100 even when the write fails, so only the return
// value tells success.
int printNvGraphic(Slot& s, const BYTE* key, int x, int y)
{
    if (!key || !validScale(x) || !validScale(y)) return PEL_BAD_ARGUMENT;
    progress(s, 0);
    // GS ( L pL pH m fn kc1 kc2 x y, function 69.
    const int r = write(s, {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, key[0], key[1], BYTE(x), BYTE(y)});
    progress(s, 100);
    return r;
}

// The sheet travels as one byte, hence the upper bound of 255; zero is refused too.
int selectSheet(Slot& s, int sheet)
{
    if (sheet < 1 || sheet > 255) return PEL_BAD_ARGUMENT;
    return write(s, {0x1B, 0x63, 0x30, BYTE(sheet)});
}

}   // namespace

// The caller must keep the port alive until Finalize.
ENGINE_EXPORT void* Initialize(void* port)
{
    if (!port) return nullptr;
    return g_handles.Take([port](Slot& s) {
        s.port = static_cast<engineabi::IPortIo*>(port);
        s.callback = nullptr;
        s.context = nullptr;
    });
}

ENGINE_EXPORT void Finalize(void* handleOrAddress)
{
    // The table holds the slot's lock while it clears it.
    g_handles.Release(handleOrAddress, [](Slot& s) {
        s.port = nullptr;
        s.callback = nullptr;
        s.context = nullptr;
    });
}

// A print under way may already have copied the old pair, so the old context must outlive it.
ENGINE_EXPORT int RegisterCallback(void* handle, PEL_CALLBACK callback, void* context)
{
    Slot* s = live(handle);
    if (!s) return PEL_BAD_ARGUMENT;
    std::lock_guard hold(s->lock);
    s->callback = callback;
    s->context = context;
    return PEL_OK;
}

// A null callback makes progress do nothing.
ENGINE_EXPORT int UnregisterCallback(void* handle) { return RegisterCallback(handle, nullptr, nullptr); }

// x and y are scales of 1 or 2, not positions; the unnamed arguments are ignored.
ENGINE_EXPORT int TestPrintNVG(void* handle, int, const BYTE* key, int x, int, int y, int)
{
    Slot* s = live(handle);
    return s ? printNvGraphic(*s, key, x, y) : PEL_BAD_ARGUMENT;
}

ENGINE_EXPORT int SendPartialCut(void* handle)
{
    Slot* s = live(handle);
    return s ? write(*s, {0x1D, 0x56, 0x01}) : PEL_BAD_ARGUMENT;
}

ENGINE_EXPORT int TestPrintNVBI(void* handle, int n, int m)
{
    Slot* s = live(handle);
    if (!s || n < 1 || n > 255 || m < 0 || m > 3) return PEL_BAD_ARGUMENT;
    return write(*s, {0x1C, 0x70, BYTE(n), BYTE(m)});
}

// The sheet command goes out before key and scales are checked, so a null key returns
// PEL_BAD_ARGUMENT with the sheet already selected.
ENGINE_EXPORT int ExTestPrintNVG(void* handle, int sheet, int, const BYTE* key, int x, int, int y, int)
{
    Slot* s = live(handle);
    if (!s) return PEL_BAD_ARGUMENT;
    const int r = selectSheet(*s, sheet);
    return r == PEL_OK ? printNvGraphic(*s, key, x, y) : r;
}

// No cut is sent unless the sheet selection was written.
ENGINE_EXPORT int ExSendPartialCut(void* handle, int sheet)
{
    Slot* s = live(handle);
    if (!s) return PEL_BAD_ARGUMENT;
    const int r = selectSheet(*s, sheet);
    return r == PEL_OK ? write(*s, {0x1D, 0x56, 0x01}) : r;
}

#ifndef PEL_WITHOUT_SELECT_SHEET
ENGINE_EXPORT int ExSelectSheet(void* handle, int sheet)
{
    Slot* s = live(handle);
    return s ? selectSheet(*s, sheet) : PEL_BAD_ARGUMENT;
}
#endif
