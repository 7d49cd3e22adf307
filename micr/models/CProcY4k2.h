// The hybrid slip printers of the legacy service: no type-ID query at claim, the MICR state asked
// of the device before each check step, the power-notify reply in a 0x5F block. QV-4333 differs
// only in its builder.
#pragma once

#include "micr/CProcCommon.h"

namespace micr {

class CProcY4k2 : public CProcCommon {
public:
    LONG InitClass() override;
    // A 3-byte block "1" or "0" is the power-notify reply; any other goes to the common handler.
    void PEData5FType(const std::string& block) override;
    LONG CheckMICRInfo(LONG& ext) override;
    void InitValue() override;
    LONG BI_CheckMicrState(LONG& ext) override;
    LONG EI_CheckMicrState(LONG& ext) override;
    LONG BR_CheckMicrState(LONG& ext) override;
    LONG ER_CheckMicrState(LONG& ext) override;
};

class CProcY4333 : public CProcY4k2 {
public:
    LONG InitClass() override;
};

}   // namespace micr
