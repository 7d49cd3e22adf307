// The Pocket2 compact receipt family (the QV-q72 models, 180 dpi): the compact control with the
// paper width 0..3 from value 112, GS P 180 180 after the initialisation while "OptionPaperIndex"
// is 1 or 3, the cutter command type from "OptionCutterCmdType" and the strike-through escapes
// taken out of the print data. The leaves differ by their part factory; the multilingual leaf
// also checks the printer's multilingual font at enabling and applies the options' font at open.
#pragma once

#include "posprinter2/models/shared/CPtrCompactFamilyCtl.h"
#include "posprinter2/models/shared/MultilingualLeafCtl.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2InstanceFactory.h"

namespace posprinter2 {

class CPtrPocket2Ctl : public CompactFactoryCtl<CPtrCompactFamilyCtl, CPtrPocket2InstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::Wide,
                                              .motionUnitsSent = compact::MotionUnitsSent::ByPaperIndex,
                                              .motionUnits = 180,
                                              .cutterOption = true,
                                              .strikeThrough = true};

    CPtrPocket2Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}
};

class CPtrPocket2AnkCtl : public CompactFactoryCtl<CPtrPocket2Ctl, CPtrPocket2AnkInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

// The options' font applies with 0x1000D exactly 1.
class CPtrPocket2MltCtl
    : public CompactFactoryCtl<CPtrMultilingualLeafCtl<CPtrPocket2Ctl, mobile::FontSwitchTest::One>,
                               CPtrPocket2MltInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

}   // namespace posprinter2
