// The information part of the inkjet printers: with maker property 0x10000 at 2 it asks the five
// identification texts GS I 65 to 69 in one exchange (texts 9 to 13) and registers the first and
// the fifth with the device core's value store; the printers' ID numbers are not asked. With any
// other 0x10000 nothing is sent.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonInfo.h"

namespace posprinter {

class CPtrG9444Info : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;
    ~CPtrG9444Info() override;

    // 106 with 10007 when an answer is missing or has no NUL; a key registered before stays.
    LONG ReadPrinterInfo(LONG* ext) override;
    // No ID number is asked: every number is refused (106), so the identity check leaves the
    // model and maker numbers alone.
    LONG GetInfoNumber(LONG type, LONG* value) override;

protected:
    LONG TextCount() const override { return 5; }
};

}   // namespace posprinter
