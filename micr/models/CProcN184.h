// The three-station printer of the legacy service: no type-ID query, the MICR state asked before
// each check step, its own judgement of a failed read (the line that came is kept) and of the
// roll paper's real-time status.
#pragma once

#include "micr/CProcCommon.h"

namespace micr {

class CProcN184 : public CProcCommon {
public:
    LONG SetRemoveMicr(LONG& ext) override;
    LONG InitClass() override;
    // A failed read (bit 5 of the status): no line 114/201, a partial line 114/203 with its raw
    // record in a data event. Any other result as the common analysis judges it.
    void CheckDataAnalyze(const std::string& status, const std::string& data) override;
    LONG CheckMICRInfo(LONG& ext) override;
    void InitValue() override;
    LONG BI_CheckMicrState(LONG& ext) override;
    LONG EI_CheckMicrState(LONG& ext) override;
    LONG BR_CheckMicrState(LONG& ext) override;
    LONG ER_CheckMicrState(LONG& ext) override;
    // The roll paper's real-time status: bit 0x20 114/202, bit 0x40 114/203.
    LONG GetRollPaperState(LONG& ext) override;
};

}   // namespace micr
