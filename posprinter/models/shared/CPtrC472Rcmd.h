// The C472 family's command builder: the compact families' one.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactRcmd.h"

namespace posprinter {

// The framing of the setting-record write, under the family's name.
inline constexpr const CompactSettingModeCodes& kC472SettingModeCodes = kCompactSettingModeCodes;

class CPtrC472Rcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrC472Rcmd() override;
};

}   // namespace posprinter
