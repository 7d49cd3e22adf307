// The setting part the owners create while the printer's own setting part is not there: it builds
// no bytes and records nothing, so every output goes without setting commands and every station
// counts as stale.
#pragma once

#include "posprinter/parts/CPtrBaseSetting.h"

namespace posprinter {

class CPtrNoSetting final : public CPtrBaseSetting {
public:
    void SetSentSettings(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG) override {}
    void SelectStation(LONG) override {}
    void SetSentFromProperties(const PTR_DATA_INFO&) override {}
    void InvalidateAll() override {}
    CStringEx MakeSettingCommandFor(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG) override
    {
        return {};
    }
    CStringEx MakeSettingCommand(LONG, LONG, LONG) override { return {}; }
    CStringEx MakeFullSettingCommand(LONG, LONG, LONG) override { return {}; }
    LONG GetSentSettings(SettingValues* values) override;
    LONG GetSelectedStation() override { return -2; }
};

}   // namespace posprinter
