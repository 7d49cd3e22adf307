// The information part of the QV-Y8111V and QV-Y8111IV printers: the second Y8k generation's
// (printer ID 33 after the common reads, its fourth byte's bits 2 and 5 as information numbers 6000
// and 6001, 6002 a copy of 6001) that also keeps the reply for the printer's other service objects
// as "QV.PrinterID.33" (StorePrinterId33: up to the reply's first NUL).
#pragma once

#include "posprinter/models/slip/common/CPtrY8k2Info.h"

namespace posprinter {

class CPtrY8k5Info : public CPtrY8k2Info {
public:
    using CPtrY8k2Info::CPtrY8k2Info;
    ~CPtrY8k5Info() override;

    // The read's result is the store's (111 when it refused).
    LONG KeepPrinterId33(const CStringEx& reply) override;
};

using CPtrY8k4Info = CPtrY8k5Info;

}   // namespace posprinter
