// The information part of the Y3k hybrid slip printers: the slip printers' printer ID 33 read
// (ESC = 1, GS I 33 as command 98 with 10, reply mode 9, 5000 ms) after the common reads; bit 5 of
// its fourth byte is the slip bit, answered as 6001 and 6002. 6000 is the common answer.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/slip/common/CPtrY8k2Info.h"

namespace posprinter {

class CPtrY3kInfo : public CPtrY8k2Info {
public:
    using CPtrY8k2Info::CPtrY8k2Info;
    ~CPtrY3kInfo() override;

    LONG GetInfoNumber(LONG type, LONG* value) override;

protected:
    CStringEx PrinterId33Request() override;
};

}   // namespace posprinter
