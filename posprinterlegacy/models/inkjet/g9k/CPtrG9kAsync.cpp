/*
 * Turns the recovery hold into a refusal for both workers and defines their destructors.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kAsync.h"

#include "platform/opos/OposConstants.h"

namespace posprinterlegacy {

using namespace plat::opos;

LONG CPtrG9kHold::RefuseWhenHeld(LONG held, LONG* ext)
{
    // Without a hold *ext keeps what the caller had in it.
    if (held == 0) return OPOS_SUCCESS;
    *ext = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

CPtrG9kAsync::~CPtrG9kAsync() = default;
CPtrG9kAsyncProcessID::~CPtrG9kAsyncProcessID() = default;

}   // namespace posprinterlegacy
