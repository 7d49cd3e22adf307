// The slip printer of the legacy service without a validation bit: no type-ID query at claim, and
// its own test of the slip path before an eject.
#pragma once

#include "micr/CProcCommon.h"

namespace micr {

class CProcN219 : public CProcCommon {
public:
    LONG InitClass() override;
    LONG CheckMICRInfo(LONG& ext) override;
    LONG BR_CheckPracticable(LONG& ext) override;
    void InitValue() override;
};

}   // namespace micr
