// The Pocket3 compact receipt family (the QV-q64III models, 203 dpi) and the multilingual Pocket98
// (the QV-q98M models) on its base. Pocket3 is the compact control with the paper width 0..3 from
// value 112 and GS P 203 203 after the initialisation while "OptionPaperIndex" is 1 or 3; its
// multilingual leaf checks the printer's multilingual font. Pocket98 reads no paper width and
// sends no GS P (0x40004 stays as the options set it), keeps the common check of the printer and
// answers DirectIO 2100 with the paper sensors of the automatic status.
#pragma once

#include "posprinter2/models/shared/CPtrCompactFamilyCtl.h"
#include "posprinter2/models/shared/MultilingualLeafCtl.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3InstanceFactory.h"

namespace posprinter2 {

class CPtrPocket3Ctl : public CompactFactoryCtl<CPtrCompactFamilyCtl, CPtrPocket3InstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::Wide,
                                              .motionUnitsSent = compact::MotionUnitsSent::ByPaperIndex,
                                              .motionUnits = 203};

    CPtrPocket3Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}

protected:
    CPtrPocket3Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events,
                   const CompactControlForm& form)
        : CompactFactoryCtl(owner, baseProperty, events, form)
    {}
};

class CPtrPocket3AnkCtl : public CompactFactoryCtl<CPtrPocket3Ctl, CPtrPocket3AnkInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

class CPtrPocket3MltCtl
    : public CompactFactoryCtl<CPtrMultilingualLeafCtl<CPtrPocket3Ctl, mobile::FontSwitchTest::One>,
                               CPtrPocket3MltInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

class CPtrPocket98MltCtl : public CompactFactoryCtl<CPtrPocket3Ctl, CPtrPocket98MltInstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::NotRead,
                                              .motionUnitsSent = compact::MotionUnitsSent::Never,
                                              .motionUnits = 203,
                                              .sensorStatus = true};

    CPtrPocket98MltCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}
};

}   // namespace posprinter2
