// The Pocket1 compact receipt family (the QV-q64 and QV-q64II models) and its 42-column mode
// (the "-42C" models): the compact control with the paper width 0..1 from value 112, no GS P, no
// cutter option and the print data as the common control takes it. The 42-column mode sends
// GS P 203 203 after every initialisation and fails the initialisation when that send fails; its
// 42 characters per line come from its own parts. The leaves differ by their part factory; the
// multilingual leaves also check the printer's multilingual font and apply the options' font.
#pragma once

#include "posprinter2/models/compact/CPtrCompactFamilyCtl.h"
#include "posprinter2/models/mobile/common/MultilingualLeafCtl.h"

namespace posprinter2 {

class CPtrPocket1Ctl : public CPtrCompactFamilyCtl {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::Narrow};

    CPtrPocket1Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CPtrCompactFamilyCtl(owner, baseProperty, events, kForm)
    {}

    CPtrBaseInstanceFactory* CreateInstanceFactory() override;

protected:
    CPtrPocket1Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events,
                   const CompactControlForm& form)
        : CPtrCompactFamilyCtl(owner, baseProperty, events, form)
    {}
};

class CPtrPocket1AnkCtl : public CPtrPocket1Ctl {
public:
    using CPtrPocket1Ctl::CPtrPocket1Ctl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

class CPtrPocket1MltCtl : public CPtrMultilingualLeafCtl<CPtrPocket1Ctl, mobile::FontSwitchTest::One> {
public:
    using CPtrMultilingualLeafCtl::CPtrMultilingualLeafCtl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

class CPtrPocket1Mode42CCtl : public CPtrPocket1Ctl {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::Narrow,
                                              .motionUnitsSent = compact::MotionUnitsSent::AfterInitialize,
                                              .motionUnits = 203};

    CPtrPocket1Mode42CCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CPtrPocket1Ctl(owner, baseProperty, events, kForm)
    {}

    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

class CPtrPocket1Mode42CAnkCtl : public CPtrPocket1Mode42CCtl {
public:
    using CPtrPocket1Mode42CCtl::CPtrPocket1Mode42CCtl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

class CPtrPocket1Mode42CMltCtl
    : public CPtrMultilingualLeafCtl<CPtrPocket1Mode42CCtl, mobile::FontSwitchTest::One> {
public:
    using CPtrMultilingualLeafCtl::CPtrMultilingualLeafCtl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

}   // namespace posprinter2
