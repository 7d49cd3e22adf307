// The refusal of a printer-service operation that answers a result code and an extended code
// through an out-parameter: the extended code is stored (unless the caller passed no place for
// it) and the result code returned, so that a refusal is one return statement.
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"

namespace posshared {

// rc with `extended` stored in *ext.
inline LONG fail(LONG* ext, LONG rc, LONG extended)
{
    if (ext) *ext = extended;
    return rc;
}

// rc (by default OPOS_E_ILLEGAL) with the extended `code` stored in *ext.
inline LONG refuse(LONG* ext, LONG code, LONG rc = plat::opos::OPOS_E_ILLEGAL)
{
    return fail(ext, rc, code);
}

}   // namespace posshared
