// The F172 mobile receipt family: the mobile control with GS P in the initialisation, the paper
// layout (DirectIO 700 and 701) and the mark feed. The leaves differ by their part factory; the
// multilingual leaf also checks the printer's multilingual font at enabling, applies the options'
// font at open and maps font names (the service's one font table).
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileCtl.h"

namespace posprinter2 {

class CPtrF172Ctl : public CPtrMobileCtl {
public:
    // GS P, no command 121, the paper layout, the mark feed.
    static constexpr MobileControlForm kForm{true, false, true, true};

    CPtrF172Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CPtrMobileCtl(owner, baseProperty, events, kForm)
    {
    }

    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    void ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) override;
};

class CPtrF172AnkCtl : public CPtrF172Ctl {
public:
    using CPtrF172Ctl::CPtrF172Ctl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

class CPtrF172MltCtl : public CPtrF172Ctl {
public:
    using CPtrF172Ctl::CPtrF172Ctl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    LONG VerifyDevice(LONG* otherModel, LONG* ext) override;
    void ApplyMultilingualFont() override;
    void SelectMultilingualFont(const std::u16string& name) override;
};

}   // namespace posprinter2
