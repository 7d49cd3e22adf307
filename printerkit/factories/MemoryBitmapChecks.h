// The checks of PrintMemoryBitmap's data that both factory-built controls make after the station's:
// the service reads the capability and the BinaryConversion in its own terms and passes them.
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"

namespace printerkit {

// The one data type PrintMemoryBitmap takes, a BMP picture.
inline constexpr LONG kMemoryBitmapBmp = 1;

// 0, or the refusal: another data type (114 with the bad-format code), a station without bitmaps
// (106 with no capability), or no BinaryConversion in force, without which the picture's bytes
// cannot be carried in the text (106 with a bad argument 2).
inline LONG CheckMemoryBitmapData(LONG type, LONG capBitmap, LONG binaryConversion, LONG* ext)
{
    using namespace plat::opos;
    if (type != kMemoryBitmapBmp) {
        *ext = OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }
    if (capBitmap == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (binaryConversion == 0) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    return 0;
}

}   // namespace printerkit
