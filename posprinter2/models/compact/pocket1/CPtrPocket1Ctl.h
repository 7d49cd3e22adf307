// The Pocket1 compact receipt family (the QV-q64 and QV-q64II models) and its 42-column mode
// (the "-42C" models): the compact control with the paper width 0..1 from value 112, no GS P, no
// cutter option and the print data as the common control takes it. The 42-column mode sends
// GS P 203 203 after every initialisation and fails the initialisation when that send fails; its
// 42 characters per line come from its own parts. The leaves differ by their part factory; the
// multilingual leaves also check the printer's multilingual font and apply the options' font.
#pragma once

#include "posprinter2/models/shared/CPtrCompactFamilyCtl.h"
#include "posprinter2/models/shared/MultilingualLeafCtl.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1InstanceFactory.h"

namespace posprinter2 {

class CPtrPocket1Ctl : public CompactFactoryCtl<CPtrCompactFamilyCtl, CPtrPocket1InstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::Narrow};

    CPtrPocket1Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}

protected:
    CPtrPocket1Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events,
                   const CompactControlForm& form)
        : CompactFactoryCtl(owner, baseProperty, events, form)
    {}
};

class CPtrPocket1AnkCtl : public CompactFactoryCtl<CPtrPocket1Ctl, CPtrPocket1AnkInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

class CPtrPocket1MltCtl
    : public CompactFactoryCtl<CPtrMultilingualLeafCtl<CPtrPocket1Ctl, mobile::FontSwitchTest::One>,
                               CPtrPocket1MltInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

class CPtrPocket1Mode42CCtl : public CompactFactoryCtl<CPtrPocket1Ctl, CPtrPocket1Mode42CInstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::Narrow,
                                              .motionUnitsSent = compact::MotionUnitsSent::AfterInitialize,
                                              .motionUnits = 203};

    CPtrPocket1Mode42CCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}
};

class CPtrPocket1Mode42CAnkCtl
    : public CompactFactoryCtl<CPtrPocket1Mode42CCtl, CPtrPocket1Mode42CAnkInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

class CPtrPocket1Mode42CMltCtl
    : public CompactFactoryCtl<CPtrMultilingualLeafCtl<CPtrPocket1Mode42CCtl, mobile::FontSwitchTest::One>,
                               CPtrPocket1Mode42CMltInstanceFactory> {
public:
    using CompactFactoryCtl::CompactFactoryCtl;
};

}   // namespace posprinter2
