/*
 * Answers the query for sent settings with a refusal, after giving the caller's record a defined
 * content.
 */
#include "posprinter/parts/CPtrNoSetting.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

LONG CPtrNoSetting::GetSentSettings(SettingValues* values)
{
    // A null pointer is accepted and gives the same result code.
    if (values) {
        *values = SettingValues{};
        // Must follow the reset, which overwrites the whole record.
        values->Station = -1;
    }
    return plat::opos::OPOS_E_ILLEGAL;
}

}   // namespace posprinter
