// The control classes of the F47 mobile family (58 mm, paper with or without black marks). The
// device names and the classes they get are in the family list of posprinter/CPtrFamilyApps.cpp.
//
// The family is the F17 family with these differences: its part set (the F47 property classes,
// builder, options, port part, transactions, receipt rotation and page mode, preparation parts),
// the F47 layout rule (plain paper 48 or marks 51: value 1 0 or 284 to 3100, value 2 -39 to 3000,
// value 3 -118 to 50, width 58 mm; a printing width of 384 dots), MarkFeed without the
// mark-status check, the claim's settings check without the paper width but with customize
// value 7, the common verification (the multilingual leaf's without the autocutter) and default
// options, and option 1038 as the receipt's font index.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"

#include <string>

namespace posprinter {

namespace f47 {
// 0 when the layout is acceptable for the F47 models, 106 otherwise (also for no record).
LONG ValidatePaperLayout(const PaperLayoutInfo* layout);
}   // namespace f47

class CPtrF47Ctl : public CPtrF17Ctl {
public:
    using CPtrF17Ctl::CPtrF17Ctl;
    ~CPtrF47Ctl() override;

    // The property class of the set with the Unicode flag (the multilingual leaf's too), then the
    // family's parts.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;

    // The power-on switch read and, when it is off, the switch write; then the user setting and
    // customize value 7 (with option 1052). ext 1 when the printer restarted.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    void InitDefaultOptions() override;
    // "OptionDefaultRecFontIndex" (1038), when set, as the receipt's font index (a value not
    // below the RecLineCharsList's entry count becomes 0), with its line chars and height.
    void ApplyDefaultRecLineChars() override;
    // The feed of type 1, 2, 4 or 8 within CapRecMarkFeed: collected in an open receipt
    // transaction, queued in AsyncMode, else sent while idle (113 otherwise).
    LONG MarkFeed(LONG type, LONG* ext) override;
    LONG ValidatePaperLayout(const PaperLayoutInfo* layout) override;
    // 384 dots for the paper kinds 48 and 51, else 0.
    LONG GetPrintWidthForPaper(LONG layoutType, LONG paperWidth) override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;

protected:
    // The receipt's paper kind 0x80018 follows the layout, then the preparation's parts get it.
    void OnPaperLayoutSet(const PaperLayoutRef& layout) override;
};

class CPtrF47AnkCtl : public CPtrF47Ctl {
public:
    using CPtrF47Ctl::CPtrF47Ctl;
    ~CPtrF47AnkCtl() override;

protected:
    const F17Parts& Parts() const override { return f17parts::kAnk; }
};

class CPtrF47MltCtl : public CPtrF47Ctl {
public:
    using CPtrF47Ctl::CPtrF47Ctl;
    ~CPtrF47MltCtl() override;

protected:
    const F17Parts& Parts() const override { return f17parts::kMlt; }
};

}   // namespace posprinter
