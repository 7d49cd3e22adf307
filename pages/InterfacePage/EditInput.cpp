#include "pages/InterfacePage/EditInput.h"

namespace interfacepage {

namespace {
constexpr UINT kBackspace = 8;
}

bool FilterInputChar(int mode, UINT& ch)
{
    switch (mode) {
    case kInputHexDigits:
        if (ch >= 'a' && ch <= 'f') ch = ch - 'a' + 'A';
        return ch == kBackspace || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F');
    case kInputPrintableText: return ch == kBackspace || (ch >= 32 && ch <= 126 && ch != '"');
    default: return true;
    }
}

CEditInput::CEditInput()
{
    on(WM_CHAR, [this](WPARAM wp, LPARAM lp) {
        UINT ch = static_cast<UINT>(wp);
        if (!FilterChar(ch)) return LRESULT{0};
        // The key data go on as they came; only the character may have changed.
        return DefWindowProc(WM_CHAR, ch, lp);
    });
}

}   // namespace interfacepage
