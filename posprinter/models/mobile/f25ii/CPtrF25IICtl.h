// The control classes of the F25II mobile family and its label models. The device names and the
// classes they get are in the family list of posprinter/CPtrFamilyApps.cpp.
//
// The family is the F17 family with fewer features, so its classes are the F17 classes with the
// differences of CPtrF25IIFamily on top: the family's part set (F25II property classes, builder,
// port part and preparation parts), the user-setting read and paper-index step of the claim
// (F25IIUserSetting.h: no exclusive port, no switch write, no restart), the common verification
// (the multilingual models' without the autocutter) and default options, and the one battery
// table. The plain control adds: no paper layout (DirectIO 700 and 701 reach the common
// dispatcher), the common MarkFeed and the common SetupDevice. The label control is the F17 label
// control over the same differences.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"
#include "posprinter/models/mobile/common/CPtrF17LabelCtl.h"

#include <string>

namespace posprinter {

// The level bit of the family's battery table ('0' 0x10 full to '4' 0x01), added to bits.
LONG MapF25IIBatteryLevel(BYTE level, LONG bits);

template <class Base> class CPtrF25IIFamily : public Base {
public:
    using Base::Base;

    // The family's user-setting read and paper-index step in the claim's settings check.
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    LONG WritePaperWidth(LONG width, LONG* ext) override;
    // The common verification; the multilingual leaf the F17 one without the autocutter.
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    void InitDefaultOptions() override;
    // The F17 request and reply; the level by the family's one table, whatever 0x203EF holds.
    LONG GetBatteryStatus(LONG* bits, LONG* ext) override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

class CPtrF25IICtl : public CPtrF25IIFamily<CPtrF17Ctl> {
public:
    using CPtrF25IIFamily::CPtrF25IIFamily;
    ~CPtrF25IICtl() override;

    // 1000 the buzzer and 1100 the battery; every other command (700 and 701 too) the common one.
    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    // The common MarkFeed with the common page command.
    LONG MarkFeed(LONG type, LONG* ext) override;
    // The common set-up: there is no layout to send again.
    LONG SetupDevice(LONG* ext) override;

protected:
    const F17Parts& Parts() const override { return f17parts::kAnk; }
};

class CPtrF25IIMltCtl : public CPtrF25IICtl {
public:
    using CPtrF25IICtl::CPtrF25IICtl;
    ~CPtrF25IIMltCtl() override;

protected:
    const F17Parts& Parts() const override { return f17parts::kMlt; }
};

class CPtrF25IILabelCtl : public CPtrF25IIFamily<CPtrF17LabelCtl> {
public:
    using CPtrF25IIFamily::CPtrF25IIFamily;
    ~CPtrF25IILabelCtl() override;

    LONG GetRealtimeStatus(LONG* ext) override;
};

class CPtrF25IILabelAnkCtl : public CPtrF25IILabelCtl {
public:
    using CPtrF25IILabelCtl::CPtrF25IILabelCtl;
    ~CPtrF25IILabelAnkCtl() override;
};

extern template class CPtrF25IIFamily<CPtrF17Ctl>;
extern template class CPtrF25IIFamily<CPtrF17LabelCtl>;

}   // namespace posprinter
