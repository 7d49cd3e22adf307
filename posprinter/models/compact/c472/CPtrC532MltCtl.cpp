/*
 * Compiles the shared multilingual code once for each C472 base, matching the header's extern
 * template declarations.
 */
#include "posprinter/models/compact/c472/CPtrC532MltCtl.h"

#include "posprinter/models/shared/CompactMultilingualImpl.h"

namespace posprinter {

template class CompactMultilingual<CPtrC472Ctl, MultilingualPulse::AnyPort>;
template class CompactMultilingual<CPtrC472Mode42CCtl, MultilingualPulse::AnyPort>;

}   // namespace posprinter
