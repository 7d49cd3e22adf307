// The F172 mobile receipt family: the mobile control with GS P in the initialisation, the paper
// layout (DirectIO 700 and 701) and the mark feed. The leaves differ by their part factory; the
// multilingual leaf also checks the printer's multilingual font at enabling, applies the options'
// font at open and maps font names (the service's one font table).
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileCtl.h"
#include "posprinter2/models/shared/MultilingualLeafCtl.h"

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

// The options' font applies with 0x1000D non-zero.
class CPtrF172MltCtl : public CPtrMultilingualLeafCtl<CPtrF172Ctl, mobile::FontSwitchTest::NonZero> {
public:
    using CPtrMultilingualLeafCtl::CPtrMultilingualLeafCtl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

}   // namespace posprinter2
