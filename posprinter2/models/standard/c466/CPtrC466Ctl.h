// The C466 standard family (the QV-C46VI and QV-C46VII models): the compact control body in its
// standard form. At enabling the printer's value 113 tells whether its paper-width setting is
// made; when it is not, value 112 gives the paper and the setting is written with the port held,
// the restart awaited 10000 ms (30000 ms for the "Ptrs_E" group); value 112 is then read for the
// paper index where 0x4002A asks it. DirectIO 1001 is answered on any configured port. The leaves
// differ by their part factory; the multilingual leaf also checks the printer's multilingual font
// at enabling and applies the options' font at open.
#pragma once

#include "posprinter2/models/standard/c466/CPtrC466InstanceFactory.h"
#include "posprinter2/models/shared/CPtrCompactFamilyCtl.h"
#include "posprinter2/models/shared/MultilingualLeafCtl.h"
#include "posprinter2/models/standard/common/StandardPortCtl.h"

namespace posprinter2 {

class CPtrC466Ctl : public CompactFactoryCtl<CPtrStandardPortCtl<CPtrCompactFamilyCtl>, CPtrC466InstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::NotRead,
                                              .motionUnitsSent = compact::MotionUnitsSent::Never,
                                              .settingSteps = compact::SettingSteps::Standard,
                                              .defaultOptions = compact::DefaultOptions::Common};

    CPtrC466Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}
};

class CPtrC466AnkCtl : public CompactFactoryCtl<CPtrC466Ctl, CPtrC466AnkInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

// The options' font applies with 0x1000D exactly 1.
class CPtrC466MltCtl
    : public CompactFactoryCtl<CPtrMultilingualLeafCtl<CPtrC466Ctl, mobile::FontSwitchTest::One>,
                               CPtrC466MltInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

}   // namespace posprinter2
