/*
 * Turns a recovering flag into a job's refusal code; when the flag is clear, success is returned
 * and ext stays untouched.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444Async.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

LONG CPtrG9444RecoveringFlag::RefuseWhileRecovering(LONG* ext) const
{
    if (!m_recovering) return plat::opos::OPOS_SUCCESS;
    *ext = plat::opos::OPOS_EX_NOT_READY;
    return plat::opos::OPOS_E_ILLEGAL;
}

CPtrG9444Async::~CPtrG9444Async() = default;
CPtrG9444AsyncProcessID::~CPtrG9444AsyncProcessID() = default;

}   // namespace posprinter
