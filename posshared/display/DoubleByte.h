// The double-byte code pages both displays take (932 and 936) and the bytes of their characters,
// which the windows and the teletypes test while they walk a text.
#pragma once

#include "platform/base/Types.h"

namespace posshared::display {

constexpr bool isDoubleByteCodePage(LONG codePage) { return codePage == 932 || codePage == 936; }

constexpr bool isLeadByte(LONG codePage, BYTE b)
{
    switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936: return b >= 0xA1 && b <= 0xFE;
    default: return false;
    }
}

constexpr bool isTrailByte(LONG codePage, BYTE b)
{
    switch (codePage) {
    case 932: return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    case 936: return b >= 0xA1 && b <= 0xFE;
    default: return false;
    }
}

}   // namespace posshared::display
