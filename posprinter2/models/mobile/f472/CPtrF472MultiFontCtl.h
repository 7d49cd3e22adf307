// The multi-font edition of the F472 family: the F472 control (no GS P, no paper layout or mark
// feed, the paper index 0 unasked, the default receipt font from the options) with the printer in
// UTF-8 (command 121 in the initialisation), the multi-font output and the options' default
// character set applied at open.
#pragma once

#include "posprinter2/models/mobile/f472/CPtrF472Ctl.h"
#include "posprinter2/models/shared/MultiFontOutput.h"

namespace posprinter2 {

class CPtrF472MultiFontCtl : public CPtrMultiFontOutput<CPtrF472Ctl> {
public:
    // Command 121 alone.
    static constexpr MobileControlForm kForm{false, true, false, false};

    CPtrF472MultiFontCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CPtrMultiFontOutput(owner, baseProperty, events, kForm)
    {
    }

    LONG ApplyDefaultOptions() override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    void ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) override;
};

}   // namespace posprinter2
