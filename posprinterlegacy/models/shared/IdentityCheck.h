// The printer's identity check after the information read, which the hybrid slip family and the
// QV-N184 make at the claim.
#pragma once

#include "posprinterlegacy/output/CPtrCommonInfo.h"

namespace posprinterlegacy {

// The identity checks (information number 8 not 0, number 1 not 0x10001: 106/10003) after the
// information read; 0 when 0x10000 is 0 (*checked false), else the read's failure.
LONG CheckIdentity(printerkit::CPtrBaseProperty& property, CPtrCommonInfo& info, bool* checked, LONG* ext);

}   // namespace posprinterlegacy
