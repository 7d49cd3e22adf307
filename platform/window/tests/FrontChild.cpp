// window_front_child: a program with one window for the front-request test. It shows the window
// named by its argument, runs its message loop and ends 200 ms after it was brought to the front
// (30 s at the most without).
#include "platform/window/ReadyForInput.h"
#include "platform/window/Window.h"

#include "platform/base/Strings.h"

#include <string>

namespace {

void endLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

LRESULT plainWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool registerWindowClass()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainWindow;
    wc.lpszClassName = u"FrontChild";
    return RegisterClassW(&wc) != 0;
}

}   // namespace

int main(int argc, char** argv)
{
    const std::u16string caption = plat::toUtf16(argc > 1 ? argv[1] : "Front child");
    if (!registerWindowClass()) return 1;
    // A window of its own in front of the one asked for, so that the request has something to do.
    HWND asked = CreateWindowExW(0, u"FrontChild", caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, u"FrontChild", u"Other", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    if (!asked || !other) return 1;
    SetTimer(nullptr, 0, 30000, endLoop);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        DispatchMessageW(&m);
        if (!m.hwnd && m.message == plat::win::kBringToFrontMessage && GetForegroundWindow() == asked)
            SetTimer(nullptr, 0, 200, endLoop);
    }
    return 0;
}
