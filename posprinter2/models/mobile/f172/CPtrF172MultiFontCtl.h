// The multi-font edition of the F172 family: the F172 mobile control (GS P, the paper layout, the
// mark feed with its mark-position check) with the printer in UTF-8 (command 121 in the
// initialisation), the multi-font output (the strike-through escapes removed, the font priorities
// in front of the text) and the options' default character set applied at open.
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileCtl.h"
#include "posprinter2/models/shared/MultiFontOutput.h"

namespace posprinter2 {

class CPtrF172MultiFontCtl : public CPtrMultiFontOutput<CPtrMobileCtl> {
public:
    // GS P, command 121, the paper layout, the mark feed.
    static constexpr MobileControlForm kForm{true, true, true, true};

    CPtrF172MultiFontCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CPtrMultiFontOutput(owner, baseProperty, events, kForm)
    {
    }

    LONG ApplyDefaultOptions() override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    void ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) override;
};

}   // namespace posprinter2
