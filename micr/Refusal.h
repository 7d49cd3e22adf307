// A refusal of the MICR core's steps: the extended code set, the result returned.
#pragma once

#include "platform/base/Types.h"

namespace micr {

inline LONG refuse(LONG& ext, LONG result, LONG extended)
{
    ext = extended;
    return result;
}

}   // namespace micr
