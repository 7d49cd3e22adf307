// What the control procedures share: notifications to the parent, text copies, owner drawing.
#include "platform/ui/ControlsInternal.h"

#include <algorithm>
#include <cstring>

namespace plat::ui::detail {

LRESULT notifyCommand(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent) return 0;
    return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                        reinterpret_cast<LPARAM>(control));
}

LRESULT notifyParent(HWND control, NMHDR* hdr, UINT code)
{
    hdr->hwndFrom = control;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    hdr->code = code;
    HWND parent = GetParent(control);
    if (!parent) return 0;
    return SendMessageW(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

void changed(HWND hwnd) { plat::win::notifyChange(hwnd, plat::win::Change::State); }

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

LRESULT notifyFocus(HWND hwnd, UINT msg)
{
    NMHDR h{};
    notifyParent(hwnd, &h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

int textLength(HWND hwnd) { return static_cast<int>(plat::win::windowText(hwnd).size()); }

LRESULT copyOut(const std::u16string& text, WPARAM max, LPARAM buffer)
{
    if (!buffer || max == 0) return 0;
    size_t n = std::min<size_t>(text.size(), max - 1);
    auto* out = reinterpret_cast<char16_t*>(buffer);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT copyUnbounded(const std::u16string& text, LPARAM buffer)
{
    if (!buffer) return static_cast<LRESULT>(text.size());
    auto* out = reinterpret_cast<char16_t*>(buffer);
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    out[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
}

std::u16string textArg(LPARAM l)
{
    return l ? std::u16string(reinterpret_cast<LPCWSTR>(l)) : std::u16string();
}

void ownerDraw(HWND hwnd, UINT ctlType, UINT itemId, ULONG_PTR data, UINT state)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    DRAWITEMSTRUCT dis{
        ctlType, static_cast<UINT>(GetDlgCtrlID(hwnd)), itemId, ODA_DRAWENTIRE, state, hwnd, dc, ps.rcPaint,
        data};
    if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    if (GetFocus() == hwnd) dis.itemState |= ODS_FOCUS;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    EndPaint(hwnd, &ps);
}

}   // namespace plat::ui::detail
