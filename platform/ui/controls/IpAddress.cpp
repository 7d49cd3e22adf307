// The IP address control: four fields of 0 to 255, each of which may be blank.
#include "platform/ui/ControlsInternal.h"

#include "platform/base/Strings.h"

#include <algorithm>

namespace plat::ui::detail {

namespace {

void ipSyncText(HWND hwnd, const IpAddressState* s)
{
    std::u16string t;
    for (int i = 0; i < 4; ++i) {
        if (i) t += u'.';
        if (!s->blank[i]) t += plat::toUtf16(std::to_string(s->value[i]));
    }
    plat::win::setStoredText(hwnd, t);
    changed(hwnd);
}

}   // namespace

LRESULT ipProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<IpAddressState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        attachState<IpAddressState>(hwnd);
        plat::win::setStoredText(hwnd, u"...");
        return TRUE;
    case WM_CREATE: ipSyncText(hwnd, s); return 0;
    case IPM_CLEARADDRESS:
        for (int i = 0; i < 4; ++i) s->blank[i] = true;
        ipSyncText(hwnd, s);
        return 0;
    case IPM_SETADDRESS: {
        DWORD a = static_cast<DWORD>(lp);
        for (int i = 0; i < 4; ++i) {
            s->value[i] = static_cast<int>((a >> (24 - 8 * i)) & 0xFF);
            s->blank[i] = false;
        }
        ipSyncText(hwnd, s);
        return TRUE;
    }
    case IPM_GETADDRESS: {
        DWORD a = 0;
        int filled = 0;
        for (int i = 0; i < 4; ++i) {
            if (!s->blank[i]) {
                a |= static_cast<DWORD>(s->value[i] & 0xFF) << (24 - 8 * i);
                ++filled;
            }
        }
        if (lp) *reinterpret_cast<DWORD*>(lp) = a;
        return filled;
    }
    case IPM_SETRANGE: {
        int f = static_cast<int>(wp);
        if (f < 0 || f > 3) return FALSE;
        s->low[f] = static_cast<BYTE>(lp & 0xFF);
        s->high[f] = static_cast<BYTE>((lp >> 8) & 0xFF);
        return TRUE;
    }
    case IPM_SETFOCUS: SetFocus(hwnd); return 0;
    case IPM_ISBLANK: return s->blank[0] && s->blank[1] && s->blank[2] && s->blank[3];
    case WM_SETTEXT: {
        std::u16string t = textArg(lp);
        size_t start = 0;
        for (int i = 0; i < 4; ++i) {
            size_t dot = t.find(u'.', start);
            std::u16string part =
                t.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start);
            s->blank[i] = part.empty();
            s->value[i] = part.empty() ? 0 : std::clamp(plat::wtoi(part.c_str()), 0, 255);
            start = dot == std::u16string::npos ? t.size() : dot + 1;
        }
        ipSyncText(hwnd, s);
        return TRUE;
    }
    case WM_SETFOCUS: notifyCommand(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notifyCommand(hwnd, EN_KILLFOCUS); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool ipTypeField(HWND hwnd, int field, std::u16string_view text)
{
    auto* s = ipAddressState(hwnd);
    if (!s || field < 0 || field > 3) return false;
    for (char16_t c : text)
        if (c < u'0' || c > u'9') return false;   // the field takes digits only
    if (text.size() > 3) text = text.substr(0, 3);
    SetFocus(hwnd);
    NMIPADDRESS nm{};
    nm.iField = field;
    nm.iValue = text.empty() ? -1 : plat::wtoi(std::u16string(text).c_str());
    notifyParent(hwnd, &nm.hdr, IPN_FIELDCHANGED);
    s = ipAddressState(hwnd);
    if (!s) return false;
    if (nm.iValue < 0) {
        s->blank[field] = true;
    } else {
        // Out of its range a field takes the nearest bound.
        s->value[field] =
            std::clamp(nm.iValue, static_cast<int>(s->low[field]), static_cast<int>(s->high[field]));
        s->blank[field] = false;
    }
    ipSyncText(hwnd, s);
    notifyCommand(hwnd, EN_CHANGE);
    return true;
}

}   // namespace plat::ui::detail
