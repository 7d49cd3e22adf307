/*
 * Hands a file drop to a window as a heap-allocated record whose pointer travels in the wParam of
 * a posted WM_DROPFILES. Once the post succeeds the receiver owns the record, and DragFinish
 * deletes it and lowers the open count that dropFiles raised.
 */
#include "platform/ui/Drop.h"

#include "platform/ui/UserInput.h"

#include <algorithm>
#include <atomic>

struct HDROP__ {
    std::vector<std::u16string> files;
    POINT point{};
};

namespace plat::ui {

namespace {
std::atomic<int> g_open{0};
}

int openDrops() { return g_open.load(); }

HWND dropTarget(HWND hwnd)
{
    for (HWND h = hwnd; h && IsWindow(h); h = GetParent(h))
        if (static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES) return h;
    return nullptr;
}

namespace user {

bool dropFiles(HWND hwnd, const std::vector<std::u16string>& files, POINT at)
{
    HWND target = dropTarget(hwnd);
    // A disabled accepting window refuses the drop; the search does not go on to its ancestors.
    if (!target || !IsWindowEnabled(target) || files.empty()) return false;
    auto* drop = new HDROP__{files, at};
    ++g_open;
    if (!PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
        // Nothing was queued, so no receiver will free the record; DragFinish also undoes the
        // increment above.
        DragFinish(drop);
        return false;
    }
    plat::win::pumpUntilIdle();
    return true;
}

}   // namespace user

}   // namespace plat::ui

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    if (!IsWindow(hwnd)) return;
    DWORD ex = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    ex = accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES);
    SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(ex));
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size)
{
    if (!drop) return 0;
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size()) return 0;
    const std::u16string& name = drop->files[index];
    if (!buffer) return static_cast<UINT>(name.size());
    if (size == 0) return 0;
    // One slot is kept for the terminator: a 10-character name with size 5 copies and returns 4.
    // Size 0 has already returned, since size - 1 would wrap around.
    const size_t n = std::min<size_t>(name.size(), size - 1);
    std::copy_n(name.data(), n, buffer);
    buffer[n] = 0;
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    if (!drop || !point) return FALSE;
    *point = drop->point;
    return TRUE;
}

void DragFinish(HDROP drop)
{
    if (!drop) return;
    delete drop;
    --plat::ui::g_open;
}
