// The multi-font compact family (the "_MltFont" models of the q64II, q64III, q72 and q98 lines and
// the JQ-q64 models): the compact control with the printer put into UTF-8 (command 121 (1) right
// after ESC @ in every initialisation), the multi-font output (the strike-through escapes taken out,
// the font priority in front of the text) and "OptionDefaultCharacterSet" handed to the receipt at
// open. The base reads the paper width 0..3 from value 112 and sends GS P 203 203 after the
// initialisation while "OptionPaperIndex" is 1 or 3; the q64III and JQ-q64 controls differ only by
// their parts; the q72 control sends GS P 180 180 and takes the cutter option; the q98 control
// reads no paper width, sends no GS P and answers DirectIO 2100 with the paper sensors.
#pragma once

#include "posprinter2/models/shared/CPtrCompactFamilyCtl.h"
#include "posprinter2/models/shared/MultiFontOutput.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontInstanceFactory.h"

namespace posprinter2 {

class CPtrPocketMultiFontCtl : public CompactFactoryCtl<CPtrMultiFontOutput<CPtrCompactFamilyCtl>,
                                                        CPtrPocketMultiFontInstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::Wide,
                                              .motionUnitsSent = compact::MotionUnitsSent::ByPaperIndex,
                                              .motionUnits = 203,
                                              .utf8Encoding = true,
                                              .defaultCharacterSet = true};

    CPtrPocketMultiFontCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}

protected:
    CPtrPocketMultiFontCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events,
                           const CompactControlForm& form)
        : CompactFactoryCtl(owner, baseProperty, events, form)
    {}
};

class CPtrq64IIICtl : public CompactFactoryCtl<CPtrPocketMultiFontCtl, CPtrq64IIIInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

class CPtrJ64Ctl : public CompactFactoryCtl<CPtrPocketMultiFontCtl, CPtrJ64InstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

class CPtrPocket2MultiFontCtl
    : public CompactFactoryCtl<CPtrPocketMultiFontCtl, CPtrPocket2MultiFontInstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::Wide,
                                              .motionUnitsSent = compact::MotionUnitsSent::ByPaperIndex,
                                              .motionUnits = 180,
                                              .cutterOption = true,
                                              .utf8Encoding = true,
                                              .defaultCharacterSet = true};

    CPtrPocket2MultiFontCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}
};

class CPtrPocket98MultiFontCtl
    : public CompactFactoryCtl<CPtrPocketMultiFontCtl, CPtrPocket98MultiFontInstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::NotRead,
                                              .motionUnitsSent = compact::MotionUnitsSent::Never,
                                              .motionUnits = 203,
                                              .sensorStatus = true,
                                              .utf8Encoding = true,
                                              .defaultCharacterSet = true};

    CPtrPocket98MultiFontCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}
};

}   // namespace posprinter2
