/*
 * Hands the ID 33 reply to StorePrinterId33 through the part's own port, result unchanged.
 */
#include "posprinter/models/slip/y8k5/CPtrY8k5Info.h"

#include "posprinter/models/slip/common/SlipPreparation.h"

namespace posprinter {

CPtrY8k5Info::~CPtrY8k5Info() = default;

LONG CPtrY8k5Info::KeepPrinterId33(const CStringEx& reply) { return StorePrinterId33(Io(), reply); }

}   // namespace posprinter
